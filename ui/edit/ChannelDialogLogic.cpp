/*
 * Holds the values behind the network and serial channel dialogs and carries out their OK. A
 * constructor fills the fields, for a new channel from the driver type's profile section with the
 * driver's template as fallback, otherwise from the channel itself. Accept first runs its checks
 * and returns false at the first refusal with the channel unchanged; only then does it store the
 * fields and remember them in the profile. The next new channel of that driver type starts from
 * these remembered values.
 */
#include "ui/edit/ChannelDialogLogic.h"

#include "model/Channel.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/ServerSettings.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"

#include <climits>

namespace {

const std::string& Section(const CChannel& channel)
{
    // Static, because the function returns a reference and needs a string that outlives the call
    // when the channel has no driver.
    static const std::string none;
    const CDriver* driver = channel.GetDriver();
    return driver ? driver->PluginName : none;
}

// The index of the value among `count` list entries 0 .. count - 1; -1 outside them.
int InList(int value, int count) { return value >= 0 && value < count ? value : -1; }

// Maps a stored rate to its list position, for example 9600 to 5; a rate not in the list gives -1.
int BaudIndexOf(int baudRate)
{
    for (int i = 0; i < static_cast<int>(std::size(kBaudRates)); ++i)
        if (kBaudRates[i] == baudRate)
            return i;
    return -1;
}

// Ports are counted from 0 inside and from 1 in the message, so port 2 is reported as 3.
void RefuseComPort(int port, const std::string& user)
{
    ShowRefusalText(FormatText(LoadResString(IDS_COM_ALREADY_OCCUPIED_BY), {IntToText(port + 1), user}));
}

} // namespace

// --- network ---------------------------------------------------------------------------------

CNetworkChannelLogic::CNetworkChannelLogic(CNetWorkChannel& channel, bool isNew) : m_channel(channel)
{
    name = channel.GetName();
    if (isNew) {
        const CDriver* driver = channel.GetDriver();
        const std::string& section = Section(channel);
        ip = ProfileText(section, "IP", driver ? driver->IP : channel.IP);
        port = ProfileInt(section, "Port", driver ? driver->Port : channel.Port);
        timeOut = ProfileInt(section, "NetWorkTimeOuts", driver ? driver->TimeOut : channel.TimeOut);
    } else {
        ip = channel.IP;
        port = channel.Port;
        timeOut = channel.TimeOut;
    }
}

bool CNetworkChannelLogic::Accept()
{
    // The fields are long long; the upper limit of INT_MAX keeps the casts to int below from
    // changing a value.
    if (!CheckRange(port, {0, INT_MAX}) || !CheckRange(timeOut, {0, INT_MAX}) ||
        !CheckNameText(name, IDS_EDIT_INPUT_CHANNEL_NAME))
        return false;
    if (ip.empty()) {
        ShowRefusal(IDS_PLEASE_INPUT_IP_ADDRESS);
        return false;
    }
    const CDriver* driver = m_channel.GetDriver();
    // The channel itself is passed along so that keeping its own name is not taken for a
    // duplicate.
    if (driver && NameTakenByOther(driver->GetChildren(), name, &m_channel)) {
        ShowRefusal(IDS_EDIT_NAME_EXISTS);
        return false;
    }
    // Done only after the checks have passed, so a refused OK leaves the entered number as it was;
    // 50 becomes 100 here.
    if (timeOut < kMinNetworkTimeOut)
        timeOut = kMinNetworkTimeOut;
    m_channel.SetName(name);
    m_channel.IP = ip;
    m_channel.Port = static_cast<int>(port);
    m_channel.TimeOut = static_cast<int>(timeOut);
    const std::string& section = Section(m_channel);
    WriteProfileText(section, "IP", ip);
    WriteProfileInt(section, "Port", m_channel.Port);
    WriteProfileInt(section, "NetWorkTimeOuts", m_channel.TimeOut);
    return true;
}

// --- serial ------------------------------------------------------------------------------------

CSerialChannelLogic::CSerialChannelLogic(CDoc& doc, CSerialPortChannel& channel, bool isNew)
    : m_doc(doc), m_channel(channel)
{
    name = channel.GetName();
    if (isNew) {
        const CDriver* driver = channel.GetDriver();
        // Stands in for the template of a missing driver. It must live as long as source, which
        // may refer to it.
        const CDriver defaults;
        const CDriver& source = driver ? *driver : defaults;
        const std::string& section = Section(channel);
        portIndex = 0;
        // The profile keeps list indexes, not line values: 5 selects 9600, while 11 lies past the
        // last index, 10, and selects nothing.
        baudIndex = InList(ProfileInt(section, "Baud", source.BaudRateIndex), static_cast<int>(std::size(kBaudRates)));
        dataBitsIndex = InList(ProfileInt(section, "DataBits", source.DataBitsIndex), 2);
        flowIndex = InList(ProfileInt(section, "Flow", source.FlowCtrl), 2);
        stopBitsIndex = InList(ProfileInt(section, "StopBits", source.StopBit), 2);
        parityIndex = InList(ProfileInt(section, "Parity", source.Parity), 3);
        timeOut = ProfileInt(section, "TimeOuts", source.TimeOut);
    } else {
        // A stored port of 25 has no entry and gives -1; EffectivePort then hands back 25, so OK
        // does not move the channel to another port.
        portIndex = InList(channel.Port, kSerialPortCount);
        baudIndex = BaudIndexOf(channel.Baud);
        dataBitsIndex = channel.DataBits == 7 ? 0 : channel.DataBits == 8 ? 1 : -1;
        flowIndex = InList(channel.Flow, 2);
        stopBitsIndex = channel.Stop == 0 ? 0 : 1;
        parityIndex = InList(channel.Parity, 3);
        timeOut = channel.TimeOut;
    }
}

int CSerialChannelLogic::EffectivePort() const
{
    return portIndex >= 0 ? portIndex : m_channel.Port;
}

bool CSerialChannelLogic::Accept()
{
    if (!CheckRange(timeOut, kSerialTimeOutRange) || !CheckNameText(name, IDS_EDIT_INPUT_CHANNEL_NAME))
        return false;
    // The checks and the store below use this one value, so the port tested is the port saved.
    const int port = EffectivePort();
    const CServerSettings& server = ServerSettings();
    // The server's port uses the same count from 0 as port, and it blocks the channel only while
    // the server is enabled.
    if (server.EnablePort == 1 && server.ComPort == port) {
        RefuseComPort(port, "Modbus RTU Slave");
        return false;
    }
    const CDriver* driver = m_channel.GetDriver();
    if (driver && NameTakenByOther(driver->GetChildren(), name, &m_channel)) {
        ShowRefusal(IDS_EDIT_NAME_EXISTS);
        return false;
    }
    // Finding this very channel is no conflict; otherwise an edit that keeps the port would be
    // refused.
    if (const CSerialPortChannel* user = m_doc.FindSerialChannelByPort(port); user && user != &m_channel) {
        const CDriver* userDriver = user->GetDriver();
        RefuseComPort(port, (userDriver ? userDriver->GetName() : std::string()) + "." + user->GetName());
        return false;
    }
    m_channel.SetName(name);
    m_channel.Port = port;
    if (baudIndex >= 0 && baudIndex < static_cast<int>(std::size(kBaudRates)))
        m_channel.Baud = kBaudRates[baudIndex];
    if (dataBitsIndex == 0 || dataBitsIndex == 1)
        m_channel.DataBits = dataBitsIndex == 0 ? 7 : 8;
    if (flowIndex >= 0)
        m_channel.Flow = flowIndex;
    // Index 1 is stored as 2, not 1; the constructor maps 0 to the first entry and other values to
    // the second.
    if (stopBitsIndex == 0 || stopBitsIndex == 1)
        m_channel.Stop = stopBitsIndex == 0 ? 0 : 2;
    if (parityIndex >= 0)
        m_channel.Parity = static_cast<std::uint16_t>(parityIndex);
    m_channel.TimeOut = static_cast<int>(timeOut);

    const std::string& section = Section(m_channel);
    // Indexes are written, as the constructor expects them: 9600 baud is remembered as 5. A list
    // with nothing selected is skipped, so its earlier remembered choice stays. The COM port is
    // not remembered, since a new channel starts at COM1.
    const struct {
        const char* entry;
        int index;
    } remembered[] = {{"Baud", baudIndex}, {"DataBits", dataBitsIndex}, {"Flow", flowIndex},
                      {"StopBits", stopBitsIndex}, {"Parity", parityIndex}};
    for (const auto& r : remembered)
        if (r.index >= 0)
            WriteProfileInt(section, r.entry, r.index);
    WriteProfileInt(section, "TimeOuts", m_channel.TimeOut);
    return true;
}
