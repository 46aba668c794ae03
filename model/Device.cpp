/*
 * Manages a device's groups and its communication status tag, which is kept apart from the normal
 * tag list. Because of that, operations over all tags first run the CGroup version and then, or
 * before it, treat the status tag separately. The status tag is made on demand and its Modbus
 * search starts from that of an earlier device on the channel.
 */
#include "model/Device.h"

#include "model/Channel.h"
#include "model/DataTypes.h"

CDevice::~CDevice()
{
    m_pCommStatus.reset();
    m_children.DeleteAll();
}

CGroup* CDevice::AddGroup(std::unique_ptr<CGroup> group)
{
    if (!group)
        return nullptr;
    CGroup* added = group.get();
    added->SetParent(this);
    added->CountTags(true);
    m_children.AddChild(std::move(group));
    return added;
}

// The cast relies on AddGroup being the way children get in.
CGroup* CDevice::GetGroup(std::size_t index) const
{
    return static_cast<CGroup*>(m_children.GetAt(index));
}

CGroup* CDevice::FindGroup(std::string_view name) const
{
    return static_cast<CGroup*>(m_children.FindByExactName(name));
}

bool CDevice::RemoveGroup(CGroup* group)
{
    return m_children.Delete(group);
}

CTagItem* CDevice::SetCommStatusTag(std::unique_ptr<CTagItem> tag)
{
    m_pCommStatus = std::move(tag);
    if (m_pCommStatus) {
        m_pCommStatus->SetParent(this);
        m_pCommStatus->SetCounted(true);
    }
    return m_pCommStatus.get();
}

CTagItem* CDevice::EnsureCommStatusTag(CModbusSlaveTable& table)
{
    if (!m_pCommStatus) {
        auto tag = std::make_unique<CTagItem>();
        tag->SetParent(this);
        tag->ItemID = "CommStatus";
        tag->Description = GetPath() + "CommStatus";
        tag->DataType = DATATYPE_BOOLEAN;
        tag->ModbusType = 1;
        // Starts the search at 0 unless a device ahead of this one has a status tag: if the first
        // such tag is at 10, the search starts from 10.
        int wanted = 0;
        CTreeNode* parent = GetParent();
        if (parent && parent != this && parent->GetType() == NODE_CHANNEL) {
            const auto* channel = static_cast<const CChannel*>(parent);
            for (std::size_t i = 0; i < channel->GetDeviceCount(); ++i) {
                const CDevice* device = channel->GetDevice(i);
                if (device == this)
                    break;  // this device comes first: no earlier status address
                if (const CTagItem* status = device->GetCommStatusTag()) {
                    wanted = status->ModbusAddr;
                    break;
                }
            }
        }
        tag->ModbusAddr = wanted;
        m_pCommStatus = std::move(tag);
        m_pCommStatus->LinkBitAddress(table);
        m_pCommStatus->SetCounted(true);
    }
    // Renamed on each call, since the path changes when the device or a parent is renamed.
    m_pCommStatus->ItemID = "$." + GetPath() + "CommStatus";
    return m_pCommStatus.get();
}

void CDevice::ClearTags(bool bDelete)
{
    if (!bDelete && m_pCommStatus)
        m_pCommStatus->SetOnline(false);
    CGroup::ClearTags(bDelete);
}

void CDevice::ForEachTag(const std::function<void(CTagItem&)>& visit) const
{
    CGroup::ForEachTag(visit);
    if (m_pCommStatus)
        visit(*m_pCommStatus);
}
