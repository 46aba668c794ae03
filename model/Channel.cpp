/*
 * Devices are held in the child list as tree nodes and cast back to CDevice on the way out, which
 * relies on AddDevice being the way in. Removal calls ClearTags while the device still exists,
 * then deletes it or hands it back.
 */
#include "model/Channel.h"

#include "model/Device.h"

CChannel::~CChannel()
{
    // Must precede DeleteAll, since it walks the devices.
    ClearMonitorFlag();
    m_children.DeleteAll();
}

CDevice* CChannel::AddDevice(std::unique_ptr<CDevice> device)
{
    if (!device)
        return nullptr;
    // Kept because the move below empties the unique_ptr.
    CDevice* added = device.get();
    added->SetParent(this);
    added->CountTags(true);
    m_children.AddChild(std::move(device));
    return added;
}

CDevice* CChannel::GetDevice(std::size_t index) const
{
    return static_cast<CDevice*>(m_children.GetAt(index));
}

CDevice* CChannel::FindDevice(std::string_view name) const
{
    return static_cast<CDevice*>(m_children.FindByExactName(name));
}

bool CChannel::RemoveDevice(CDevice* device, bool bDelete)
{
    if (!device || !m_children.Contains(device))
        return false;
    device->ClearTags(bDelete);
    if (bDelete)
        m_children.Delete(device);
    return true;
}

std::vector<std::unique_ptr<CDevice>> CChannel::RemoveAllDevices(bool bDelete)
{
    std::vector<std::unique_ptr<CDevice>> handedBack;
    while (!m_children.IsEmpty()) {
        std::unique_ptr<CTreeNode> node = m_children.Take(m_children.GetAt(0));
        // A unique_ptr to the base does not convert to one of the derived type, so ownership
        // passes through release().
        std::unique_ptr<CDevice> device(static_cast<CDevice*>(node.release()));
        device->ClearTags(bDelete);
        if (bDelete)
            continue;  // deleted here
        device->Detach();
        handedBack.push_back(std::move(device));
    }
    return handedBack;
}

void CChannel::ClearMonitorFlag()
{
    m_bMonitor = false;
    for (const auto& node : m_children)
        static_cast<CDevice*>(node.get())->ClearTags(false);
}
