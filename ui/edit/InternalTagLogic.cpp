/*
 * Holds the rules behind the internal-tag dialogs. CNewVariableLogic loads its public fields from
 * a tag or the profile, lets the dialog edit them and stores them in Accept once the tests have
 * passed. CVariableList keeps plain pointers to tags it does not own, so after tags are removed
 * Refill must run before a row is read again. Delete, Copy and Cut reduce the given rows through
 * InternalTagsOf, which keeps status tags out of them, while AddNew and Paste hand new tags to the
 * document and append them as rows.
 */
#include "ui/edit/InternalTagLogic.h"

#include "model/ClipboardRecords.h"
#include "model/DataTypes.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "platform/TextUtil.h"
#include "model/UserInterface.h"
#include "ui/TagColumns.h"
#include "ui/RecordClipboard.h"
#include "ui/script/ScriptPickers.h"

#include <algorithm>

// --- one internal tag ----------------------------------------------------------------------------

CNewVariableLogic::CNewVariableLogic(CDoc& doc, CTagItem& tag, bool isNew) : m_doc(doc), m_tag(tag), m_isNew(isNew)
{
    if (isNew) {
        name = ProfileText(kVariableProfileSection, "Name", "TagName");
        dataType = ProfileInt(kVariableProfileSection, "DataType", 1);
        modbusType = ProfileInt(kVariableProfileSection, "ObjType", 0);
        modbusAddress = ProfileInt(kVariableProfileSection, "InstanceNum", 1);
    } else {
        // Any parent other than the document's internal-tag device marks a status tag. Accept then
        // skips the tests for internal names and leaves ItemID alone.
        m_statusTag = tag.GetParent() != &doc.VariableDevice();
        name = tag.ItemID;
        dataType = tag.DataType;
        modbusType = tag.ModbusType;
        modbusAddress = tag.ModbusAddr;
        description = tag.Description;
    }
    // Values from the profile and from the tag both pass through here, so a code such as 7 becomes
    // 0 before the dialog uses it.
    if (modbusType < 0 || modbusType > 3)
        modbusType = 0;
}

bool CNewVariableLogic::Accept()
{
    if (!CheckRange(modbusAddress, kVariableAddressRange))
        return false;
    if (name.empty()) {
        ShowRefusal(IDS_EDIT_INPUT_TAG_NAME);
        return false;
    }
    if (!m_statusTag) {
        if (!CheckNameText(name, IDS_EDIT_INPUT_TAG_NAME))
            return false;
        // Finding the edited tag itself is no clash, so saving it under its old name passes.
        if (const CTagItem* same = m_doc.Variables().FindByName(name); same && same != &m_tag) {
            ShowRefusal(IDS_EDIT_NAME_EXISTS);
            return false;
        }
    }
    // Nothing below can refuse any more. An edited tag is unregistered while it still carries its
    // old name, area and address, so this has to come before the assignments.
    if (!m_isNew)
        m_tag.Unregister();
    if (!m_statusTag)
        m_tag.ItemID = name;
    m_tag.DataType = dataType;
    m_tag.ModbusType = modbusType;
    m_tag.ModbusAddr = static_cast<int>(modbusAddress);
    m_tag.Description = description;
    // Linking works from the area and address just stored, so it follows them. It may move the
    // tag's address, but the profile below receives the address as entered.
    m_tag.LinkByArea(m_doc.SlaveTable());
    WriteProfileText(kVariableProfileSection, "Name", name);
    WriteProfileInt(kVariableProfileSection, "DataType", dataType);
    WriteProfileInt(kVariableProfileSection, "ObjType", modbusType);
    WriteProfileInt(kVariableProfileSection, "InstanceNum", static_cast<int>(modbusAddress));
    return true;
}

// --- the list --------------------------------------------------------------------------------------

CVariableList::CVariableList(CDoc& doc) : m_doc(doc)
{
    Refill();
}

std::string CVariableList::ColumnTitle(int column)
{
    // The 0 only fills the place of column 0, whose fixed title is returned before the table is
    // read. The order of the entries has to match CellText and ColumnWidth.
    static constexpr unsigned kTitleIds[] = {0, IDS_ITEM_ID, IDS_DATATYPE, IDS_VALUE, IDS_MODBUS_REGISTER_TYPE,
                                             IDS_MODBUS_REGISTER_ADDRESS, IDS_DESCRIPTION};
    if (column == 0)
        return "ID";
    return column > 0 && column < kColumnCount ? LoadResString(kTitleIds[column]) : std::string();
}

int CVariableList::ColumnWidth(int column)
{
    static constexpr int kWidths[] = {60, 250, 100, 80, 150, 150, 200};
    return column >= 0 && column < kColumnCount ? kWidths[column] : 0;
}

std::string CVariableList::CellText(std::size_t row, int column) const
{
    const CTagItem* tag = Row(row);
    if (!tag)
        return {};
    switch (column) {
    // The number is the row's present position, not a property of the tag, so it still runs 1, 2,
    // 3 from the top after a sort.
    case 0: return IntToText(static_cast<long long>(row) + 1);
    case 1: return tag->ItemID;
    case 2: return tag->GetDataTypeText();
    case 3: return tag->GetValue();
    case 4: return tag->GetModbusTypeText();
    case 5: return IntToText(tag->ModbusAddr);
    case 6: return tag->Description;
    default: return {};
    }
}

std::string CVariableList::PickText(std::size_t row) const
{
    const CTagItem* tag = Row(row);
    return tag ? QuoteScriptName(tag->ItemID) : std::string();
}

bool CVariableList::IsInternal(const CTagItem* tag) const
{
    return tag && tag->GetParent() == &m_doc.VariableDevice();
}

// The sort column and direction keep their values although the rows return to tree order. A
// further click on that column therefore reverses the direction instead of repeating the last
// sort.
void CVariableList::Refill()
{
    m_rows.clear();
    for (const auto& driver : m_doc.Drivers())
        for (const auto& channel : driver->GetChildren())
            for (const auto& device : channel->GetChildren())
                m_rows.push_back(static_cast<CDevice&>(*device).EnsureCommStatusTag(m_doc.SlaveTable()));
    for (const auto& tag : m_doc.Variables())
        m_rows.push_back(tag.get());
}

void CVariableList::ClickColumn(int column)
{
    if (column < 0 || column >= kColumnCount)
        return;
    // From the initial state, a click on column 1 sorts upwards and a second click sorts
    // downwards; a click on column 3 after that sorts downwards too, as the direction carries
    // over.
    if (column == m_sortColumn)
        m_sortDirection = m_sortDirection == 0 ? 1 : 0;
    else
        m_sortColumn = column;
    Sort();
}

// Both sorts are stable, so rows with equal keys keep their present order. Sorting by one column
// and then by another leaves the first as the tie-breaker.
void CVariableList::Sort()
{
    const int column = m_sortColumn;
    const bool ascending = m_sortDirection == 0;
    if (column == 0)
        return;  // every row compares equal
    if (column == 5) {
        // Addresses: the highest first on the first click.
        std::stable_sort(m_rows.begin(), m_rows.end(), [ascending](const CTagItem* a, const CTagItem* b) {
            // With direction 0 the addresses 3, 10, 7 become 10, 7, 3; with direction 1 they
            // become 3, 7, 10.
            return ascending ? a->ModbusAddr > b->ModbusAddr : a->ModbusAddr < b->ModbusAddr;
        });
        return;
    }
    // The texts are taken once per row, not once per comparison.
    std::vector<std::pair<std::string, CTagItem*>> keyed;
    // Fixed keys also keep the comparisons consistent when live values in column 3 change during
    // the sort. CellText reads through m_rows, so the rows are overwritten only after the sorting
    // is done.
    keyed.reserve(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        keyed.emplace_back(CellText(i, column), m_rows[i]);
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        const int order = CollateTexts(a.first, b.first);
        return ascending ? order < 0 : order > 0;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_rows[i] = keyed[i].second;
}

// Ownership leaves the unique_ptr for the document, and the row keeps a plain pointer. The tag is
// appended without sorting, which is why the last index is its row.
std::size_t CVariableList::AddNew(std::unique_ptr<CTagItem> tag)
{
    CTagItem* added = tag.release();
    m_doc.AddVariable(added);
    m_rows.push_back(added);
    m_doc.SetModified(true);
    return m_rows.size() - 1;
}

// Callers may pass a selection in any order and with repeats: rows 4, 2, 4 give the tags of rows 2
// and 4, once each. An index past the end yields null from Row and is dropped by IsInternal.
std::vector<CTagItem*> CVariableList::InternalTagsOf(const std::vector<std::size_t>& rows) const
{
    std::vector<std::size_t> ordered = rows;
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    std::vector<CTagItem*> tags;
    for (std::size_t row : ordered)
        if (CTagItem* tag = Row(row); IsInternal(tag))
            tags.push_back(tag);
    return tags;
}

std::size_t CVariableList::Delete(const std::vector<std::size_t>& rows)
{
    CWaitCursor wait;
    const std::vector<CTagItem*> tags = InternalTagsOf(rows);
    // This has to be worked out before the removal, because afterwards m_rows still points to the
    // removed tags until Refill has run.
    const bool statusSelected = std::any_of(rows.begin(), rows.end(), [this](std::size_t row) {
        return Row(row) != nullptr && !IsInternal(Row(row));
    });
    // One pass over the internal tags, however many are deleted (each counted tag lowers the
    // item count as it goes).
    m_doc.VariableDevice().RemoveTags(tags, true);
    if (!tags.empty()) {
        Refill();
        m_doc.SetModified(true);
    }
    if (statusSelected)
        ShowRefusal(IDS_EDIT_STATUS_TAGS_STAY);
    return tags.size();
}

bool CVariableList::Copy(const std::vector<std::size_t>& rows, IRecordClipboard& clipboard) const
{
    CWaitCursor wait;
    const std::vector<CTagItem*> tags = InternalTagsOf(rows);
    if (tags.empty())
        return false;
    const std::vector<const CTagItem*> constTags(tags.begin(), tags.end());
    return clipboard.Put(kClipboardFormatItem, SaveTagsBlock(constTags));
}

std::size_t CVariableList::Cut(const std::vector<std::size_t>& rows, IRecordClipboard& clipboard)
{
    if (InternalTagsOf(rows).empty())
        return Delete(rows);  // nothing to copy: only the word about status tags
    if (!Copy(rows, clipboard)) {
        ShowRefusal(IDS_EDIT_CLIPBOARD_FAILED);
        return 0;
    }
    return Delete(rows);
}

std::size_t CVariableList::Paste(IRecordClipboard& clipboard)
{
    CWaitCursor wait;
    const std::optional<std::vector<std::uint8_t>> block = clipboard.Get(kClipboardFormatItem);
    if (!block)
        return 0;
    auto read = ReadTagsBlock(*block, m_doc.VariableDevice(), MakePasteContext(m_doc));
    if (!read)
        return 0;
    // Releasing the pointers empties the elements but does not shrink the vector, so the emptiness
    // test and the returned size below still count the pasted tags.
    for (auto& tag : read.m_value) {
        CTagItem* added = tag.release();
        m_doc.AddVariable(added);
        m_rows.push_back(added);
    }
    if (!read.m_value.empty())
        m_doc.SetModified(true);
    return read.m_value.size();
}
