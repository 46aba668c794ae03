/*
 * Turns import rows into tags of one group. For each row TagForName finds or makes the tag, the
 * caller fills its fields, and Register then places it by the Modbus area and address just read.
 * Finish comes last: until then the importer owns the new tags and the group does not list them.
 */
#include "model/TagRowImporter.h"

#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Group.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "platform/TextUtil.h"

namespace {
}

CTagItem* CTagRowImporter::TagForName(const std::string& name)
{
    if (name.find('.') != std::string::npos) {
        LogEventRes(EVENT_ERROR, IDS_NAME_DOES_NOT_ACCEPT_DOTS);
        return nullptr;
    }
    if (name.empty())
        return nullptr;
    if (!m_indexed) {
        for (const auto& own : m_group.GetTags())
            m_byName.emplace(own->ItemID, own.get());
        m_indexed = true;
    }
    const auto found = m_byName.find(name);
    CTagItem* tag = found == m_byName.end() ? nullptr : found->second;
    if (tag) {
        tag->Unregister();
        ++m_updated;
    } else {
        m_new.push_back(std::make_unique<CTagItem>());
        tag = m_new.back().get();
        tag->SetParent(&m_group);
        // Lets a later row reuse this tag: with Pump then PUMP in an empty group, one tag is
        // added, m_updated is 1 and the name ends as PUMP.
        m_byName.emplace(name, tag);
    }
    tag->ItemID = name;
    return tag;
}

void CTagRowImporter::Register(CTagItem& tag)
{
    tag.RegisterModbusAddress(m_table);
}

bool CTagRowImporter::CNoCaseLess::operator()(std::string_view a, std::string_view b) const
{
    return CompareNoCase(a, b) < 0;
}

CTagImport CTagRowImporter::Finish()
{
    CTagImport result;
    result.m_updated = m_updated;
    // The raw pointers must be taken before m_new is handed to the group.
    for (const auto& tag : m_new)
        result.m_added.push_back(tag.get());
    m_group.AddTags(std::move(m_new));
    m_new.clear();
    return result;
}

void ApplyRegisterType(CTagItem& tag)
{
    const CTreeNode* parent = tag.GetParent();
    const CDriver* driver = parent ? parent->GetDriver() : nullptr;
    if (!driver)
        return;
    for (const CRegDef& def : driver->RegDefs)
        if (def.RegID == tag.RegisterID) {
            tag.Writable = def.Writable;
            tag.Digital = def.IsDigital;
            // ReadCsvRow later overwrites this with the row's own description.
            tag.Description = def.Description;
            return;
        }
}
