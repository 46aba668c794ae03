/*
 * Manages the channels of one driver: creates the kind that PluginType selects, appends, finds and
 * removes them, and passes the start and end of monitoring down to each. The static casts rely on
 * the child list holding nothing but channels.
 */
#include "model/Driver.h"

#include "model/Channel.h"
#include "model/Device.h"
#include "platform/TextUtil.h"

CDriver::CDriver()
{
    SetParent(this);
}

CDriver::~CDriver()
{
    // The channels are deleted while this object is still a complete CDriver; left to the base
    // class, they would go after the driver's own fields.
    RegDefs.clear();
    m_children.DeleteAll();
}

std::unique_ptr<CChannel> CDriver::CreateChannel() const
{
    if (PluginType == PLUGIN_NETWORK)
        return std::make_unique<CNetWorkChannel>();
    if (PluginType == PLUGIN_SERIAL)
        return std::make_unique<CSerialPortChannel>();
    return nullptr;
}

CChannel* CDriver::AddChannel(std::unique_ptr<CChannel> channel)
{
    if (!channel)
        return nullptr;
    // Kept because the move below empties the unique_ptr.
    CChannel* added = channel.get();
    added->SetParent(this);
    m_children.AddChild(std::move(channel));
    return added;
}

CChannel* CDriver::GetChannel(std::size_t index) const
{
    return static_cast<CChannel*>(m_children.GetAt(index));
}

CChannel* CDriver::FindChannel(std::string_view name) const
{
    return static_cast<CChannel*>(m_children.FindByExactName(name));
}

int CDriver::FindRegID(std::string_view registerName) const
{
    // A result of 0 cannot be told apart from a register type whose RegID is 0.
    for (const CRegDef& def : RegDefs)
        if (EqualsNoCase(def.RegName, registerName))
            return def.RegID;
    return 0;
}

std::vector<std::unique_ptr<CDevice>> CDriver::RemoveChannel(CChannel* channel, bool bDelete)
{
    if (!channel || !m_children.Contains(channel))
        return {};
    // The devices come out first, since the channel pointer is dead after Delete.
    auto devices = channel->RemoveAllDevices(bDelete);
    if (bDelete)
        m_children.Delete(channel);
    return devices;
}

void CDriver::BeginMonitor()
{
    for (const auto& node : m_children)
        static_cast<CChannel*>(node.get())->SetMonitorFlag();
}

void CDriver::EndMonitor()
{
    for (const auto& node : m_children)
        static_cast<CChannel*>(node.get())->ClearMonitorFlag();
}
