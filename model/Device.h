// A device: one station on a channel; owns groups, tags and its communication status tag.
// The members are defined in Device.cpp, the project-file records in RecordXml.cpp and the
// clipboard records in ClipboardRecords.cpp.
#pragma once

#include "model/Group.h"

#include <memory>
#include <string>
#include <string_view>

class CModbusSlaveTable;

class CDevice : public CGroup {
public:
    CDevice() = default;
    // Deletes the status tag (item count -1 when counted), then the groups, then the own tags.
    ~CDevice() override;

    int GetType() const override { return NODE_DEVICE; }
    CDevice* GetDevice() const override { return const_cast<CDevice*>(this); }

    std::string StationID = "1";
    int IntervalDelay = 25;
    int WordAdjacentSpan = 2;
    int WordMaxSpan = 32;
    int BitAdjacentSpan = 2;
    int BitMaxSpan = 64;
    int WordSwap = 0;

    // Project file: the device's attributes before those of its group part, its Tags, Groups.
    void LoadXml(CXmlDoc& xml, CModbusSlaveTable& table) override;
    void SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const override;

    // Makes the device the group's parent and appends it, counting its tags; null for null.
    CGroup* AddGroup(std::unique_ptr<CGroup> group);
    std::size_t GetGroupCount() const { return m_children.GetCount(); }
    // The group at the index, in insertion order; null for an index outside the list.
    CGroup* GetGroup(std::size_t index) const;
    // The first group with exactly that name; null when none.
    CGroup* FindGroup(std::string_view name) const;
    // Deletes the group and removes its entry; false when it is not one of the device's.
    bool RemoveGroup(CGroup* group);

    // The communication status tag; null until made.
    CTagItem* GetCommStatusTag() const { return m_pCommStatus.get(); }
    // Adopts a status tag read from a file or a clipboard record (replacing any earlier one),
    // counts it and makes the device its parent; registering it is the reader's step.
    CTagItem* SetCommStatusTag(std::unique_ptr<CTagItem> tag);
    // Makes the status tag when the device has none (Boolean in area 1, linked by the bit search
    // from the status address of the first device of the channel that has one, counted), and in
    // every call renames it "$." + path + "CommStatus". Returns the status tag.
    CTagItem* EnsureCommStatusTag(CModbusSlaveTable& table);

    // As CGroup, and without bDelete also resets the status tag's value (it is never deleted here).
    void ClearTags(bool bDelete) override;
    void ForEachTag(const std::function<void(CTagItem&)>& visit) const override;

    void SaveBinary(CByteWriter& out) const override;
    bool LoadBinary(CByteReader& in) override;

private:
    std::unique_ptr<CTagItem> m_pCommStatus;
};
