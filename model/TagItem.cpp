/*
 * Keeps a tag's live value behind a mutex and ties the tag's lifetime to two outside records, its
 * slave table slot and the project's item count. SetValue and SetOnline write the value state that
 * the getters copy out under the same lock. Destruction gives up both the slot and the count.
 */
#include "model/TagItem.h"

#include "model/DataTypes.h"
#include "model/Device.h"
#include "model/Globals.h"
#include "model/ModbusSlaveTable.h"
#include "platform/TextUtil.h"

CTagItem::~CTagItem()
{
    Unregister();
    SetCounted(false);
}

std::string CTagItem::GetFullName() const
{
    if (!m_pParent)
        return ItemID;
    if (m_pParent->IsRoot() && !m_pParent->GetDriver())
        return ItemID;  // an internal variable
    if (m_pParent->GetType() == NODE_DEVICE && static_cast<const CDevice*>(m_pParent)->GetCommStatusTag() == this)
        return ItemID;  // a status tag carries its whole dotted name
    return m_pParent->GetPath() + ItemID;
}

std::string CTagItem::GetPathAndName() const
{
    return m_pParent ? m_pParent->GetPath() + ItemID : ItemID;
}

void CTagItem::SetValue(std::string value, std::uint16_t quality, std::string timestamp)
{
    // One lock covers all four fields, but each getter locks anew, so two getter calls in a row
    // may straddle an update.
    std::lock_guard lock(m_lock);
    m_strValue = std::move(value);
    m_nQuality = quality;
    m_strTimestamp = std::move(timestamp);
    ++m_nUpdateCount;
}

void CTagItem::SetOnline(bool online)
{
    if (online)
        return;
    std::lock_guard lock(m_lock);
    m_nQuality = kQualityOffline;
    m_strTimestamp.clear();
}

int CTagItem::GetUpdateCount() const
{
    std::lock_guard lock(m_lock);
    return m_nUpdateCount;
}

std::string CTagItem::GetValue() const
{
    std::lock_guard lock(m_lock);
    return m_strValue;
}

std::string CTagItem::GetTimestamp() const
{
    std::lock_guard lock(m_lock);
    return m_strTimestamp;
}

std::uint16_t CTagItem::GetQuality() const
{
    std::lock_guard lock(m_lock);
    return m_nQuality;
}

std::string CTagItem::GetQualityText() const
{
    // m_lock is not recursive: GetQuality takes it, so holding it here would deadlock.
    return QualityText(GetQuality());
}

std::string CTagItem::GetDataTypeText() const
{
    return DataTypeText(DataType);
}

std::string CTagItem::GetModbusTypeText() const
{
    return ModbusAreaText(ModbusType);
}

std::string CTagItem::GetModbusAddrText() const
{
    return IntToText(ModbusAddr);
}

int CTagItem::GetRegisterCount() const
{
    return DataTypeRegisterCount(DataType);
}

void CTagItem::Unregister()
{
    // Goes by the recorded slot because ModbusType and ModbusAddr may have changed since
    // registering; another tag may hold that slot by now and must stay.
    if (m_pSlaveTable && m_pSlaveTable->GetTagHandle(m_nSlotArea, m_nSlotAddr) == this)
        m_pSlaveTable->SetTagHandle(m_nSlotArea, m_nSlotAddr, nullptr);
    m_pSlaveTable = nullptr;
}

void CTagItem::SetCounted(bool counted)
{
    // Makes repeated calls harmless, so the destructor's call lowers nothing for an uncounted tag.
    if (counted == m_bCounted)
        return;
    m_bCounted = counted;
    AdjustTotalItems(counted ? 1 : -1);
}
