// How a driver reads its protocol template from the program's Protocol directory.
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/NumberFormat.h"
#include "model/ProgramDirectory.h"
#include "model/StringTable.h"
#include "model/xml/XmlDoc.h"
#include "platform/TextUtil.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace {

// A template name must name a file inside Protocol/ and nothing else.
bool IsPlainTemplateName(const std::string& name)
{
    // Two dots are refused anywhere, even inside a name such as A..B, and a null character is
    // refused because it would cut the path short at the system call.
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

int ReadInt(const CXmlDoc& xml, const char* name) { return ReadLeadingInt(xml.GetAttr(name)); }

// Only TRUE, in any letter case, gives 1; the text 1 or an empty text gives 0.
int ReadFlag(const CXmlDoc& xml, const char* name)
{
    int flag = 0;
    ParseTrueFlag(xml.GetAttr(name), flag);
    return flag;
}

// The list index of a baud rate; -1 for a rate not in the list.
int FindBaudRateIndex(int baudRate)
{
    // The position, not the rate, is stored in BaudRateIndex, so reordering the list changes its
    // meaning; 9600 has index 5.
    static constexpr int kRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 56000, 57600, 115200};
    for (int i = 0; i < static_cast<int>(std::size(kRates)); ++i)
        if (kRates[i] == baudRate)
            return i;
    return -1;
}

} // namespace

std::string CDriver::GetProtocolPath() const
{
    if (!IsPlainTemplateName(PluginName))
        return {};
    const std::filesystem::path directory = std::filesystem::path(GetProgramDirectory()) / "Protocol";
    const std::string wanted = PluginName + ".xml";
    std::error_code error;
    // The exact spelling wins; the directory is walked only when it is missing, and then the first
    // match in directory order is taken.
    if (std::filesystem::is_regular_file(directory / wanted, error))
        return (directory / wanted).string();
    // File names match without regard to case, as they do where the templates come from.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (EqualsNoCase(name, wanted) && it->is_regular_file(error))
            return it->path().string();
    }
    return {};
}

bool CDriver::LoadProtocol()
{
    const std::string path = GetProtocolPath();
    CXmlDoc xml;
    // LoadFile's result is dropped by the comma; the missing PLC element is what reports a bad
    // file, before any field of the driver has changed here.
    if (path.empty() || (xml.LoadFile(path), !xml.FindNextElem("PLC"))) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_LOAD_PROTOCOL_TEMPLATE), {PluginName}));
        return false;
    }
    // Cleared ahead of the search for Regs, so loading again does not double the registers, and a
    // template without Regs leaves an empty list and still succeeds.
    RegDefs.clear();

    const std::string driverType = xml.GetAttr("DriverType");
    if (EqualsNoCase(driverType, "NetWork")) {
        PluginType = PLUGIN_NETWORK;
        IP = xml.GetAttr("IP");
        Port = ReadInt(xml, "Port");
        TimeOut = ReadInt(xml, "TimeOuts");
    } else if (EqualsNoCase(driverType, "SerialPort")) {
        PluginType = PLUGIN_SERIAL;
        TimeOut = ReadInt(xml, "TimeOuts");
        // A rate outside the list keeps the present index, and so do data bits other than 7 and 8
        // below.
        if (const int index = FindBaudRateIndex(ReadInt(xml, "BaudRate")); index >= 0)
            BaudRateIndex = index;
        const auto dataBits = static_cast<std::int16_t>(ReadInt(xml, "DataBit"));
        if (dataBits == 7)
            DataBitsIndex = 0;
        else if (dataBits == 8)
            DataBitsIndex = 1;
        // 0 stays 0; 1 and 2 both become 1.
        StopBit = static_cast<std::int16_t>(ReadInt(xml, "StopBit")) == 0 ? 0 : 1;
        Parity = ReadInt(xml, "Parity");
        FlowCtrl = ReadInt(xml, "FlowCtrl");
    }

    xml.EnterElem();
    if (!xml.FindNextElem("Regs"))
        return true;
    // Attributes are read while Regs is the current element; entering it comes after, for its Reg
    // children.
    StationID = xml.GetAttr("StationID");
    ShowWordSwap = ReadFlag(xml, "ShowWordSwap");
    IntervalDelay = ReadInt(xml, "IntervalDelay");
    AnalaogAdjacent = ReadInt(xml, "AnalaogAdjacent");
    AnalaogMax = ReadInt(xml, "AnalaogMax");
    BinaryAdjacent = ReadInt(xml, "BinaryAdjacent");
    BinaryMax = ReadInt(xml, "BinaryMax");
    xml.EnterElem();
    while (xml.FindNextElem("Reg")) {
        CRegDef reg;
        reg.RegName = xml.GetAttr("RegName");
        reg.RegID = ReadInt(xml, "RegID");
        reg.IsDigital = ReadFlag(xml, "IsDigital") != 0;
        reg.Writable = ReadFlag(xml, "Writable") != 0;
        reg.Description = xml.GetAttr("Description");
        RegDefs.push_back(std::move(reg));
    }
    return true;
}
