// The decisions of the internal-tag dialogs: the new/edit rules of one internal tag, and the
// list of status and internal tags with its columns, sort, delete, clipboard and picker text.
#pragma once

#include "ui/edit/ObjectDialogRules.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDoc;
class CTagItem;
class IRecordClipboard;

inline constexpr CIntRange kVariableAddressRange{1, 10000};
// The profile section of the internal-tag dialog.
inline constexpr char kVariableProfileSection[] = "ItemProperties";

class CNewVariableLogic {
public:
    // New mode (the tag is a fresh record whose parent is the document's internal-tag device):
    // name, data type, Modbus area and address from "ItemProperties", description empty. Edit
    // mode: the tag's fields; the tag may be an internal tag or a device's status tag.
    CNewVariableLogic(CDoc& doc, CTagItem& tag, bool isNew);

    // A device's status tag: its name is shown but cannot be changed.
    bool IsStatusTag() const { return m_statusTag; }

    std::string name;
    int dataType = 1;           // data type code; a code the list does not offer stays
    int modbusType = 0;         // 0..3
    long long modbusAddress = 1;
    std::string description;

    // The address range (1 to 10000), empty name (130); for internal tags a "." (183), the
    // length and another internal tag of that name (114). Then stores the fields, links the
    // Modbus register (the search moves an address beyond 1024 and logs 153) and writes the four
    // profile entries. False, nothing changed, on a refusal. The new tag is not added to the
    // document here.
    bool Accept();

private:
    CDoc& m_doc;
    CTagItem& m_tag;
    bool m_isNew;
    bool m_statusTag = false;
};

// The rows of the internal-tag list: each device's status tag in tree order, then the internal
// tags in the document's order. Rows are tag records; cells are read on demand.
class CVariableList {
public:
    static constexpr int kColumnCount = 7;

    // Fills the rows at once (making missing status tags).
    explicit CVariableList(CDoc& doc);

    // The column's title and width.
    static std::string ColumnTitle(int column);
    static int ColumnWidth(int column);

    std::size_t Count() const { return m_rows.size(); }
    CTagItem* Row(std::size_t row) const { return row < m_rows.size() ? m_rows[row] : nullptr; }
    // The cell's text; empty outside the rows and columns. The value is read under the tag's lock.
    std::string CellText(std::size_t row, int column) const;
    // What a pick of the row gives the script editor: the tag's name as a script literal
    // (QuoteScriptName); empty outside the rows.
    std::string PickText(std::size_t row) const;
    // True for a tag of the document's internal tags (not a status tag).
    bool IsInternal(const CTagItem* tag) const;

    // Rebuilds the rows in tree order (the sort order is dropped).
    void Refill();
    // A click on the column's title: the same column reverses the direction, another becomes
    // the sort column with the direction kept; then the rows are sorted.
    void ClickColumn(int column);
    int SortColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_sortDirection; }

    // Adopts a new internal tag: added to the document and listed last. Marks the project
    // modified. Returns its row.
    std::size_t AddNew(std::unique_ptr<CTagItem> tag);
    // The internal tags of the rows, in row order; status tags are passed over.
    std::vector<CTagItem*> InternalTagsOf(const std::vector<std::size_t>& rows) const;
    // Deletes the internal tags of the rows whatever their order, keeps the status tags (saying
    // so when any was among the rows), rebuilds the list and marks the project modified when any
    // was deleted. Returns the number deleted.
    std::size_t Delete(const std::vector<std::size_t>& rows);
    // Puts the rows' internal tags on the clipboard as one "QxItem" block; false (nothing put)
    // when there is none or the clipboard refuses.
    bool Copy(const std::vector<std::size_t>& rows, IRecordClipboard& clipboard) const;
    // Copy, then Delete only when the copy reached the clipboard (otherwise the user is told
    // and nothing is deleted). Returns the number deleted.
    std::size_t Cut(const std::vector<std::size_t>& rows, IRecordClipboard& clipboard);
    // Reads the clipboard's "QxItem" block into new internal tags (names made unique, registers
    // linked), lists them and marks the project modified. A missing or malformed block adds
    // nothing and leaves the clipboard as it is. Returns the number added.
    std::size_t Paste(IRecordClipboard& clipboard);

private:
    void Sort();

    CDoc& m_doc;
    std::vector<CTagItem*> m_rows;
    int m_sortColumn = 0;
    int m_sortDirection = 0;
};
