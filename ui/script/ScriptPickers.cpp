/*
 * Holds the pickers' logic: quoting and composing tag names, ordering tree nodes, and filtering
 * and sorting functions. CFunctionPicker keeps pointers into the caller's list, so that list's
 * functions must not be added, removed or moved while the picker is in use. Refill rebuilds the
 * rows and resets the sort order, ToggleNameSort only reorders them, and ResultFor takes an index
 * into the current order.
 */
#include "ui/script/ScriptPickers.h"

#include "model/TagItem.h"
#include "platform/TextUtil.h"
#include "model/TreeNode.h"
#include "model/NodeList.h"

#include <algorithm>

std::string QuoteScriptName(std::string_view name)
{
    std::string literal = "'";
    for (char c : name) {
        // The name a'b becomes 'a\'b', so the inner quote does not end the literal.
        if (c == '\'' || c == '\\')
            literal += '\\';
        literal += c;
    }
    literal += '\'';
    return literal;
}

std::string ExternalTagName(const CTagItem& tag)
{
    const CTreeNode* owner = tag.GetParent();
    // No separator is added here, so the path has to bring its own final dot.
    return owner != nullptr ? owner->GetPath() + tag.ItemID : tag.ItemID;
}

std::string ExternalTagLiteral(const CTagItem& tag)
{
    return QuoteScriptName(ExternalTagName(tag));
}

std::vector<const CTreeNode*> SortedByName(const CNodeList& nodes)
{
    std::vector<const CTreeNode*> children;
    for (const auto& child : nodes)
        children.push_back(child.get());
    std::stable_sort(children.begin(), children.end(), [](const CTreeNode* a, const CTreeNode* b) {
        return CompareNoCase(a->GetName(), b->GetName()) < 0;
    });
    return children;
}

CFunctionPicker::CFunctionPicker(const CFunctionList& list) : m_list(list)
{
    Refill({});
}

std::vector<std::string> CFunctionPicker::TypeChoices() const
{
    std::vector<std::string> choices{"All"};
    choices.insert(choices.end(), m_list.typeNames.begin(), m_list.typeNames.end());
    return choices;
}

void CFunctionPicker::Refill(const std::string& filter)
{
    m_rows.clear();
    const bool all = filter.empty() || filter == "All";
    for (const CFunctionInfo& f : m_list.functions) {
        if (all || f.type.find(filter) != std::string::npos || f.method.find(filter) != std::string::npos ||
            f.description.find(filter) != std::string::npos)
            m_rows.push_back(&f);
    }
    // Stays in step with the flag below: after each refill the first header click sorts
    // descending, the second ascending.
    SortRows(false);
    m_descendingNext = true;
}

void CFunctionPicker::SortRows(bool descending)
{
    std::stable_sort(m_rows.begin(), m_rows.end(), [descending](const CFunctionInfo* a, const CFunctionInfo* b) {
        // Swapping the operands keeps the comparison strict, as stable_sort requires; negating it
        // would not. Case counts, so "Zeta" sorts before "alpha".
        return descending ? b->method < a->method : a->method < b->method;
    });
}

void CFunctionPicker::ToggleNameSort()
{
    SortRows(m_descendingNext);
    m_descendingNext = !m_descendingNext;
}

const CFunctionInfo* CFunctionPicker::FindByName(const std::string& name) const
{
    // Searches the whole list, not just the filtered rows.
    for (const CFunctionInfo& f : m_list.functions)
        if (EqualsNoCase(f.method, name))
            return &f;
    return nullptr;
}

std::string CFunctionPicker::ResultFor(std::size_t row) const
{
    if (row >= m_rows.size())
        return {};
    return m_rows[row]->variableName + m_rows[row]->method + "();\r\n";
}
