// What the script editor's pickers decide, without a window: the function picker's filter, sort
// and result, and the quoted tag names that the tag pickers insert.
#pragma once

#include "ui/script/FunctionConfig.h"

#include <string>
#include <string_view>
#include <vector>

class CTagItem;
class CNodeList;
class CTreeNode;

// A name as a script string literal in single quotes, with ' and \ escaped, so that any name
// gives a valid literal.
std::string QuoteScriptName(std::string_view name);
// The external tag picker's result for a tag: its owner's dotted path and its name, quoted
// ('Driver.Channel.Device.Tag', 'Driver.Channel.Device.Group.Tag').
std::string ExternalTagLiteral(const CTagItem& tag);
// The full name the external picker shows for the chosen tag, unquoted.
std::string ExternalTagName(const CTagItem& tag);

// Records of one tree level as the external tag picker lists them: sorted by name.
std::vector<const CTreeNode*> SortedByName(const CNodeList& nodes);

class CFunctionPicker {
public:
    // The list must outlive the picker.
    explicit CFunctionPicker(const CFunctionList& list);

    // The type combo's entries: "All", then every type name, sorted.
    std::vector<std::string> TypeChoices() const;
    // Lists the functions whose type, name or description contains the text (case-sensitive;
    // the output is not searched); "All" and an empty text list every function. The rows come
    // out sorted ascending by name, and the next header click sorts descending.
    void Refill(const std::string& filter);
    // A click on the "Function Name" header: reverses the sort order of the rows.
    void ToggleNameSort();
    // The listed functions in row order.
    const std::vector<const CFunctionInfo*>& Rows() const { return m_rows; }
    // The first function whose name equals the text without regard to case; null when none.
    const CFunctionInfo* FindByName(const std::string& name) const;
    // What OK inserts for the row: the variable name, the function name and "();\r\n"; empty for
    // a row outside the list (OK then does nothing).
    std::string ResultFor(std::size_t row) const;

private:
    void SortRows(bool descending);

    const CFunctionList& m_list;
    std::vector<const CFunctionInfo*> m_rows;
    bool m_descendingNext = true;
};
