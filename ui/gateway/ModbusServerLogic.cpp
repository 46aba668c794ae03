/*
 * Judges the typed Modbus settings and writes accepted ones into the project's settings. The
 * checks, ModbusTcpPort and ModbusRtuOk, change nothing and only show a message on refusal. The
 * Store functions validate nothing, so a caller runs the check first.
 */
#include "ui/gateway/ModbusServerLogic.h"

#include "model/Channel.h"
#include "model/Doc.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/TextUtil.h"

#include <charconv>

std::optional<int> ModbusTcpPort(const std::string& text)
{
    int port = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars stops at the first character that is no digit without an error, so the end
    // pointer must be compared to refuse "502x". A leading blank or plus sign fails the
    // conversion, while "70000" and "-5" convert and fail the range.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || port < 1 || port > 65535) {
        UserInterface().ShowMessage(LoadResString(IDS_MODBUS_TCP_PORT_RANGE), UiIcon::Warning);
        return std::nullopt;
    }
    return port;
}

CModbusRtuChoice CurrentModbusRtuChoice(const CServerSettings& s)
{
    return {s.DeviceID, s.ComPort, s.BaudRate, s.DataBits, s.StopBits, s.Paritybits, s.EnablePort};
}

bool ModbusRtuOk(const CDoc& doc, const CModbusRtuChoice& choice)
{
    if (choice.EnablePort == 0)
        return true;
    const CSerialPortChannel* channel = doc.FindSerialChannelByPort(choice.ComPort);
    if (channel == nullptr)
        return true;
    const std::string owner = channel->GetParent() != nullptr ? channel->GetParent()->GetName() + "." : std::string();
    // ComPort counts from 0, so a 2 is reported as port 3.
    UserInterface().ShowMessage(
        FormatText(LoadResString(IDS_COM_ALREADY_OCCUPIED_BY), {IntToText(choice.ComPort + 1), owner + channel->GetName()}), UiIcon::Warning);
    return false;
}

int WebServerChoiceOf(int whichPort)
{
    return whichPort == 1 ? 0 : whichPort == 2 ? 1 : 2;
}

int WhichPortOfWebServerChoice(int choice)
{
    return choice == 0 ? 1 : choice == 1 ? 2 : 0;
}

void StoreWebServerPort(CDoc& doc, CServerSettings& settings, int choice)
{
    const int whichPort = WhichPortOfWebServerChoice(choice);
    // Both sides are compared as list positions because several WhichPort values share the last
    // one: a stored 7 and choice 2 both give 2, so the 7 stays and the project is not marked.
    if (WebServerChoiceOf(settings.WhichPort) == WebServerChoiceOf(whichPort))
        return;
    settings.WhichPort = whichPort;
    doc.SetModified(true);
}

void StoreModbusTcp(CDoc& doc, CServerSettings& settings, int port)
{
    // Unlike the web server port, this marks the project modified even when the value is the same.
    settings.Port = port;
    doc.SetModified(true);
}

void StoreModbusRtu(CDoc& doc, CServerSettings& settings, const CModbusRtuChoice& c)
{
    settings.DeviceID = c.DeviceID;
    settings.ComPort = c.ComPort;
    settings.BaudRate = c.BaudRate;
    settings.DataBits = c.DataBits;
    settings.StopBits = c.StopBits;
    settings.Paritybits = c.Paritybits;
    settings.EnablePort = c.EnablePort;
    doc.SetModified(true);
}
