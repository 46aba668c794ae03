// The steps that the CSV and the Excel import share: finding or making the tag of a row,
// registering it, and handing the new tags to the group at the end.
#pragma once

#include "model/TagRows.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CGroup;
class CModbusSlaveTable;
class CTagItem;

class CTagRowImporter {
public:
    CTagRowImporter(CGroup& group, CModbusSlaveTable& table) : m_group(group), m_table(table) {}

    // The tag for a row's name: a dotted name logs IDS_NAME_DOES_NOT_ACCEPT_DOTS and gives null, an empty name gives
    // null silently; a tag of that name (of the group, or made by an earlier row) leaves the
    // slave table and is reused; otherwise a new tag with the group as parent.
    CTagItem* TagForName(const std::string& name);
    // Registers the row's tag at its Modbus area and address.
    void Register(CTagItem& tag);
    // Appends the new tags to the group and gives the result (its result ok).
    CTagImport Finish();

private:
    struct CNoCaseLess {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    CGroup& m_group;
    CModbusSlaveTable& m_table;
    std::vector<std::unique_ptr<CTagItem>> m_new;
    // The group's tags and the new ones by name, so that a file of many rows is not read in
    // quadratic time; on equal names the first tag is kept, as a search from the front finds it.
    std::map<std::string, CTagItem*, CNoCaseLess> m_byName;
    bool m_indexed = false;
    std::size_t m_updated = 0;
};

// Fills Writable, Digital and Description from the first register type of the tag's driver
// whose RegID is the tag's RegisterID; nothing when there is none.
void ApplyRegisterType(CTagItem& tag);
