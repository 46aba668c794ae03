// A driver: one field protocol, described by its protocol template; owns channels.
// The members are defined in Driver.cpp, the template loading in ProtocolTemplate.cpp, the
// project-file records in RecordXml.cpp and the clipboard records in ClipboardRecords.cpp.
#pragma once

#include "model/PluginKind.h"
#include "model/TreeNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CChannel;
class CDevice;

// One register type of a driver's template.
struct CRegDef {
    std::string Description;
    bool IsDigital = false;
    bool Writable = false;
    int RegID = 0;
    std::string RegName;
};

class CDriver : public CTreeNode {
public:
    // A root record: its parent is itself.
    CDriver();
    // Frees the register table, then deletes the channels from the head.
    ~CDriver() override;

    int GetType() const override { return NODE_DRIVER; }
    CDriver* GetDriver() const override { return const_cast<CDriver*>(this); }

    std::string PluginName;              // the protocol template's name
    int PluginType = PLUGIN_NONE;        // PLUGIN_NETWORK, PLUGIN_SERIAL; other values none
    std::vector<CRegDef> RegDefs;         // the template's register types
    int PollingTime = 1000;              // milliseconds
    int Port = 502;                      // template defaults of a new channel ...
    std::string IP = "192.168.1.100";
    int TimeOut = 1000;
    int BaudRateIndex = 5;               // into 300 .. 115200; 5 = 9600
    int DataBitsIndex = 1;               // 0 = 7 bits, 1 = 8 bits
    int FlowCtrl = 0;
    int StopBit = 0;
    int Parity = 0;
    std::string StationID;               // ... and of a new device
    int ShowWordSwap = 0;
    int IntervalDelay = 50;
    int AnalaogAdjacent = 0;
    int AnalaogMax = 0;
    int BinaryAdjacent = 0;
    int BinaryMax = 0;

    // Project file: Name, PluginName, the template, then the stored PluginType and PollingTime
    // and the channels of the stored kind (none for another PluginType).
    void LoadXml(CXmlDoc& xml, CModbusSlaveTable& table) override;
    void SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const override;
    // The template file: Protocol/ of the program directory, PluginName and ".xml", the file
    // name matched without regard to case. Empty when PluginName is not a plain file name or
    // no such file exists.
    std::string GetProtocolPath() const;
    // Reads the template into the driver's template fields and register table. FALSE, with an
    // error entry naming the template and every field kept, when it cannot be read or holds no
    // PLC element.
    bool LoadProtocol();

    // A new channel of the driver's kind; null when PluginType names no kind.
    std::unique_ptr<CChannel> CreateChannel() const;
    // Makes the driver the channel's parent and appends it; null (nothing added) for null.
    CChannel* AddChannel(std::unique_ptr<CChannel> channel);
    std::size_t GetChannelCount() const { return m_children.GetCount(); }
    // The channel at the index, in insertion order; null for an index outside the list.
    CChannel* GetChannel(std::size_t index) const;
    // The first channel with exactly that name; null when none.
    CChannel* FindChannel(std::string_view name) const;
    // The RegID of the first register type whose RegName equals the text without regard to
    // case; 0 when none.
    int FindRegID(std::string_view registerName) const;

    // Takes every device out of the channel (RemoveAllDevices); with bDelete also deletes the
    // channel and removes its entry. Without it the devices are handed back (see
    // CChannel::RemoveAllDevices) and the emptied channel stays. Nothing happens, and nothing is
    // returned, when the channel is not one of the driver's.
    std::vector<std::unique_ptr<CDevice>> RemoveChannel(CChannel* channel, bool bDelete);

    // Raises every channel's monitor flag.
    void BeginMonitor();
    // Clears every channel's monitor flag and resets every tag value below it.
    void EndMonitor();

    void SaveBinary(CByteWriter& out) const override;
    bool LoadBinary(CByteReader& in) override;
};
