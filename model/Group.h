// A group of tags within a device (and the base of the device, which owns tags too).
// The members are defined in Group.cpp, the project-file records in RecordXml.cpp, the clipboard
// records in ClipboardRecords.cpp and the tag imports in TagRowsCsv.cpp and TagRowsExcel.cpp.
#pragma once

#include "model/TagList.h"
#include "model/TreeNode.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CDevice;
class CModbusSlaveTable;
class CWorkbookReader;
struct CTagImport;

class CGroup : public CTreeNode {
public:
    CGroup() = default;
    // Deletes each tag (each counted tag lowers the item count by 1).
    ~CGroup() override;

    int GetType() const override { return NODE_GROUP; }
    // The device the record belongs to: a group's parent device; null when the parent is none.
    virtual CDevice* GetDevice() const;

    // Project file: Name and the Tags element (each tag placed in the table).
    void LoadXml(CXmlDoc& xml, CModbusSlaveTable& table) override;
    void SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const override;

    const CTagList& GetTags() const { return m_tags; }
    // The tag of the own list with exactly that name; null when none.
    CTagItem* FindTag(std::string_view name) const;

    // Makes the group the tag's parent, appends it and counts it among the project's items;
    // null (nothing added) for null.
    CTagItem* AddTag(std::unique_ptr<CTagItem> tag);
    // AddTag for each tag, in order.
    void AddTags(std::vector<std::unique_ptr<CTagItem>> tags);
    // With bDelete deletes each of the tags found in the own list (item count -1 each) and
    // returns nothing. Without it takes them out and hands them back, no longer counted, out of
    // the slave table and without parent. Tags not in the list are passed over.
    std::vector<std::unique_ptr<CTagItem>> RemoveTags(std::span<CTagItem* const> tags, bool bDelete);

    // A tag with that register id whose Address equals the text without regard to case: the
    // first of the own tags, else the match of the last child group that has one; null when none.
    CTagItem* FindTagByRegister(int registerId, std::string_view address) const;
    // Makes the field register address unique for the register id within the group and its
    // child groups (MakeUniqueText with FindTagByRegister); false, unchanged, when impossible.
    bool MakeUniqueAddress(std::string& address, int registerId) const;
    // Notes the addresses of the tags that MakeUniqueAddress looks at (own tags and those of
    // the child groups), by register id.
    void NoteAddresses(CUniqueAddresses& addresses) const;

    // Without bDelete resets every tag's live value (quality 9, empty time stamp); with it deletes
    // every tag (item count -1 each); then the same for each child group.
    virtual void ClearTags(bool bDelete);

    // Visits every tag the record owns: its own tags, then those of each child group (and, for
    // a device, its status tag last).
    virtual void ForEachTag(const std::function<void(CTagItem&)>& visit) const;
    // Counts every owned tag among the project's items, or stops counting them.
    void CountTags(bool counted) const;
    // Takes the record out of the project: no parent, every owned tag uncounted and out of the
    // slave table (stored areas and addresses are kept).
    void Detach();

    void SaveBinary(CByteWriter& out) const override;
    bool LoadBinary(CByteReader& in) override;
    // Imports tag rows into this group (TagRows.h): updates tags of the same name in place,
    // appends new ones in file order, registers each at its Modbus address. Nothing changes
    // when the header (the first sheet) is missing or differs, or a CSV text has no line end;
    // the result says so.
    CTagImport ImportCsv(std::string_view fileBytes, CModbusSlaveTable& table);
    CTagImport ImportExcel(const CWorkbookReader& book, CModbusSlaveTable& table);

protected:
    CTagList m_tags;
};
