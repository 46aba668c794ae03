// The steps that the CSV and the Excel import share: finding or making the tag of a row,
// registering it, and handing the new tags to the group at the end.
#pragma once

#include "model/TagRows.h"

#include <memory>
#include <string>
#include <vector>

class CGroup;
class CModbusSlaveTable;
class CTagItem;

class CTagRowImporter {
public:
    CTagRowImporter(CGroup& group, CModbusSlaveTable& table) : m_group(group), m_table(table) {}

    // The tag for a row's name: a dotted name logs error 183 and gives null, an empty name gives
    // null silently; a tag of that name (of the group, or made by an earlier row) leaves the
    // slave table and is reused; otherwise a new tag with the group as parent.
    CTagItem* TagForName(const std::string& name);
    // Registers the row's tag at its Modbus area and address.
    void Register(CTagItem& tag);
    // Appends the new tags to the group and gives the result (m_read true).
    CTagImportResult Finish();

private:
    CGroup& m_group;
    CModbusSlaveTable& m_table;
    std::vector<std::unique_ptr<CTagItem>> m_new;
    std::size_t m_updated = 0;
};

// Fills Writable, Digital and Description from the first register type of the tag's driver
// whose RegID is the tag's RegisterID; nothing when there is none.
void ApplyRegisterType(CTagItem& tag);
