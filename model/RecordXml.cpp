// How the project tree records read and write their elements of the project file.
#include "model/Channel.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Group.h"
#include "model/NumberFormat.h"
#include "model/NumberText.h"
#include "model/TagItem.h"
#include "model/TagScaling.h"
#include "model/XmlDoc.h"
#include "model/XmlIdCounter.h"

#include <cstdint>

namespace {

int ReadInt(const CXmlDoc& xml, const char* name) { return ReadLeadingInt(xml.GetAttr(name)); }
int ReadInt(const CXmlAttrReader& attrs, const char* name) { return ReadLeadingInt(attrs.Get(name)); }

// Appends an element as the next child of the current one and makes it current.
void EnterNewChild(CXmlDoc& xml, const char* name)
{
    xml.AppendChildElem(name);
    xml.EnterElem();
}

// Enters the first child of that name of the current element; FALSE (nothing entered) when
// there is none.
bool EnterFirstChild(CXmlDoc& xml, const char* name)
{
    xml.EnterElem();
    if (xml.FindNextElem(name))
        return true;
    xml.LeaveElem();
    return false;
}

// Reads the tags of the current "Tags" element into the group, placing each in the table.
void ReadTags(CXmlDoc& xml, CGroup& group, CModbusSlaveTable& table)
{
    xml.EnterElem();
    while (xml.FindNextElem("Tag")) {
        auto tag = std::make_unique<CTagItem>();
        tag->SetParent(&group);
        tag->LoadXml(xml);
        if (tag->ModbusType >= 0 && tag->ModbusType <= 3)
            tag->LinkByArea(table);
        group.AddTag(std::move(tag));
    }
    xml.LeaveElem();
}

void WriteTags(CXmlDoc& xml, const CGroup& group, CXmlIdCounter& ids)
{
    EnterNewChild(xml, "Tags");
    const CTreeNode* owner = nullptr;
    std::string ownerPath;
    for (const auto& tag : group.GetTags()) {
        if (!owner || tag->GetParent() != owner) {
            owner = tag->GetParent();
            ownerPath = owner ? owner->GetPath() : std::string();
        }
        EnterNewChild(xml, "Tag");
        tag->SaveXmlUnder(xml, ids, ownerPath);
        xml.LeaveElem();
    }
    xml.LeaveElem();
}

} // namespace

// --- tree records ---------------------------------------------------------------------------

void CTreeNode::LoadXml(CXmlDoc& xml, CModbusSlaveTable&) { SetName(xml.GetAttr("Name")); }

void CTreeNode::SaveXml(CXmlDoc& xml, CXmlIdCounter& ids) const
{
    xml.SetAttrInt("ID", ids.Next());
    xml.SetAttr("Name", GetName());
}

void CDriver::LoadXml(CXmlDoc& xml, CModbusSlaveTable& table)
{
    CTreeNode::LoadXml(xml, table);
    PluginName = xml.GetAttr("PluginName");
    LoadProtocol();
    PluginType = ReadInt(xml, "PluginType");
    PollingTime = ReadInt(xml, "PollingTime");
    if (!EnterFirstChild(xml, "Channels"))
        return;
    xml.EnterElem();
    while (xml.FindNextElem("Channel")) {
        std::unique_ptr<CChannel> channel = CreateChannel();
        if (!channel)
            continue;
        channel->SetParent(this);
        channel->LoadXml(xml, table);
        AddChannel(std::move(channel));
    }
    xml.LeaveElem();
    xml.LeaveElem();
}

void CDriver::SaveXml(CXmlDoc& xml, CXmlIdCounter& ids) const
{
    CTreeNode::SaveXml(xml, ids);
    xml.SetAttr("PluginName", PluginName);
    xml.SetAttrInt("PluginType", PluginType);
    xml.SetAttrInt("PollingTime", PollingTime);
    EnterNewChild(xml, "Channels");
    for (const auto& channel : GetChildren()) {
        EnterNewChild(xml, "Channel");
        channel->SaveXml(xml, ids);
        xml.LeaveElem();
    }
    xml.LeaveElem();
}

void CChannel::LoadXml(CXmlDoc& xml, CModbusSlaveTable& table)
{
    LoadChannelAttributes(xml);
    if (!EnterFirstChild(xml, "Devices"))
        return;
    xml.EnterElem();
    while (xml.FindNextElem("Device")) {
        auto device = std::make_unique<CDevice>();
        device->SetParent(this);
        device->LoadXml(xml, table);
        AddDevice(std::move(device));
    }
    xml.LeaveElem();
    xml.LeaveElem();
}

void CChannel::SaveXml(CXmlDoc& xml, CXmlIdCounter& ids) const
{
    CTreeNode::SaveXml(xml, ids);
    SaveChannelAttributes(xml);
    EnterNewChild(xml, "Devices");
    for (const auto& device : GetChildren()) {
        EnterNewChild(xml, "Device");
        device->SaveXml(xml, ids);
        xml.LeaveElem();
    }
    xml.LeaveElem();
}

void CNetWorkChannel::LoadChannelAttributes(CXmlDoc& xml)
{
    SetName(xml.GetAttr("Name"));
    IP = xml.GetAttr("IP");
    Port = ReadInt(xml, "Port");
    TimeOut = ReadInt(xml, "TimeOut");
}

void CNetWorkChannel::SaveChannelAttributes(CXmlDoc& xml) const
{
    xml.SetAttr("IP", IP);
    xml.SetAttrInt("Port", Port);
    xml.SetAttrInt("TimeOut", TimeOut);
}

void CSerialPortChannel::LoadChannelAttributes(CXmlDoc& xml)
{
    SetName(xml.GetAttr("Name"));
    Port = ReadInt(xml, "Port");
    Baud = ReadInt(xml, "Baud");
    DataBits = static_cast<std::uint16_t>(ReadInt(xml, "DataBits"));
    Parity = static_cast<std::uint16_t>(ReadInt(xml, "Parity"));
    Stop = static_cast<std::uint16_t>(ReadInt(xml, "Stop"));
    Flow = ReadInt(xml, "Flow");
    TimeOut = ReadInt(xml, "TimeOut");
}

void CSerialPortChannel::SaveChannelAttributes(CXmlDoc& xml) const
{
    xml.SetAttrInt("Port", Port);
    xml.SetAttrInt("Baud", Baud);
    xml.SetAttrInt("DataBits", DataBits);
    xml.SetAttrInt("Parity", Parity);
    xml.SetAttrInt("Stop", Stop);
    xml.SetAttrInt("Flow", Flow);
    xml.SetAttrInt("TimeOut", TimeOut);
}

void CGroup::LoadXml(CXmlDoc& xml, CModbusSlaveTable& table)
{
    CTreeNode::LoadXml(xml, table);
    if (EnterFirstChild(xml, "Tags")) {
        ReadTags(xml, *this, table);
        xml.LeaveElem();
    }
}

void CGroup::SaveXml(CXmlDoc& xml, CXmlIdCounter& ids) const
{
    CTreeNode::SaveXml(xml, ids);
    WriteTags(xml, *this, ids);
}

void CDevice::LoadXml(CXmlDoc& xml, CModbusSlaveTable& table)
{
    StationID = xml.GetAttr("StationID");
    IntervalDelay = ReadInt(xml, "IntervalDelay");
    WordSwap = ReadInt(xml, "WordSwap");
    WordAdjacentSpan = ReadInt(xml, "WordAdjacentSpan");
    WordMaxSpan = ReadInt(xml, "WordMaxSpan");
    BitAdjacentSpan = ReadInt(xml, "BitAdjacentSpan");
    BitMaxSpan = ReadInt(xml, "BitMaxSpan");
    CTreeNode::LoadXml(xml, table);
    // Tags, then Groups, searched forward from the start of the device's content.
    xml.EnterElem();
    if (xml.FindNextElem("Tags"))
        ReadTags(xml, *this, table);
    if (xml.FindNextElem("Groups")) {
        xml.EnterElem();
        while (xml.FindNextElem("Group")) {
            auto group = std::make_unique<CGroup>();
            group->SetParent(this);
            group->LoadXml(xml, table);
            AddGroup(std::move(group));
        }
        xml.LeaveElem();
    }
    xml.LeaveElem();
}

void CDevice::SaveXml(CXmlDoc& xml, CXmlIdCounter& ids) const
{
    xml.SetAttr("StationID", StationID);
    xml.SetAttrInt("IntervalDelay", IntervalDelay);
    xml.SetAttrInt("WordSwap", WordSwap);
    xml.SetAttrInt("WordAdjacentSpan", WordAdjacentSpan);
    xml.SetAttrInt("WordMaxSpan", WordMaxSpan);
    xml.SetAttrInt("BitAdjacentSpan", BitAdjacentSpan);
    xml.SetAttrInt("BitMaxSpan", BitMaxSpan);
    CTreeNode::SaveXml(xml, ids);
    WriteTags(xml, *this, ids);
    EnterNewChild(xml, "Groups");
    for (const auto& group : GetChildren()) {
        EnterNewChild(xml, "Group");
        group->SaveXml(xml, ids);
        xml.LeaveElem();
    }
    xml.LeaveElem();
}

// --- tags -----------------------------------------------------------------------------------

void TagScaling::LoadXml(const CXmlDoc& xml)
{
    const CXmlAttrReader attrs = xml.GetAttrs();
    MinRawRange = WideToDouble(attrs.Get("MinRawRange"));
    MaxRawRange = WideToDouble(attrs.Get("MaxRawRange"));
    MinEngRange = WideToDouble(attrs.Get("MinEngRange"));
    MaxEngRange = WideToDouble(attrs.Get("MaxEngRange"));
}

void TagScaling::SaveXml(CXmlDoc& xml) const
{
    xml.SetAttr("MinRawRange", FormatDoubleG(MinRawRange));
    xml.SetAttr("MaxRawRange", FormatDoubleG(MaxRawRange));
    xml.SetAttr("MinEngRange", FormatDoubleG(MinEngRange));
    xml.SetAttr("MaxEngRange", FormatDoubleG(MaxEngRange));
}

void CTagItem::LoadXml(CXmlDoc& xml)
{
    const CXmlAttrReader attrs = xml.GetAttrs();
    ItemID = attrs.Get("ItemID");
    RegisterID = ReadInt(attrs, "RegisterID");
    RegisterName = attrs.Get("RegisterName");
    Address = attrs.Get("Address");
    EnableSubAddr = ReadInt(attrs, "EnableSubAddr") != 0;
    SubAddress = static_cast<std::uint16_t>(ReadInt(attrs, "SubAddress"));
    DataType = ReadInt(attrs, "DataType");
    ModbusType = ReadInt(attrs, "ModbusType");
    ModbusAddr = ReadInt(attrs, "ModbusAddr");
    Writable = ReadInt(attrs, "Writable") != 0;
    Digital = ReadInt(attrs, "Digital") != 0;
    Description = attrs.Get("Description");
    SaveToHistory = ReadInt(attrs, "SaveToHistory");
    EnableScaling = ReadInt(attrs, "EnableScaling") != 0;
    if (xml.FindChild("Conversion")) {
        xml.EnterElem();
        Scaling.LoadXml(xml);
        xml.LeaveElem();
    }
}

void CTagItem::SaveXmlAs(CXmlDoc& xml, CXmlIdCounter& ids, const std::string& itemName) const
{
    xml.SetAttrInt("ID", ids.Next());
    xml.SetAttr("ItemName", itemName);
    xml.SetAttr("ItemID", ItemID);
    xml.SetAttrInt("RegisterID", RegisterID);
    xml.SetAttr("RegisterName", RegisterName);
    xml.SetAttr("Address", Address);
    xml.SetAttrInt("EnableSubAddr", EnableSubAddr ? 1 : 0);
    xml.SetAttrInt("SubAddress", SubAddress);
    xml.SetAttrInt("DataType", DataType);
    xml.SetAttrInt("ModbusType", ModbusType);
    xml.SetAttrInt("ModbusAddr", ModbusAddr);
    xml.SetAttrInt("Writable", Writable ? 1 : 0);
    xml.SetAttrInt("Digital", Digital ? 1 : 0);
    xml.SetAttr("Description", Description);
    xml.SetAttrInt("SaveToHistory", SaveToHistory);
    xml.SetAttrInt("EnableScaling", EnableScaling ? 1 : 0);
    EnterNewChild(xml, "Conversion");
    Scaling.SaveXml(xml);
    xml.LeaveElem();
}

void CTagItem::SaveXml(CXmlDoc& xml, CXmlIdCounter& ids) const
{
    SaveXmlAs(xml, ids, (GetParent() ? GetParent()->GetPath() : std::string()) + ItemID);
}

void CTagItem::SaveXmlUnder(CXmlDoc& xml, CXmlIdCounter& ids, const std::string& ownerPath) const
{
    SaveXmlAs(xml, ids, ownerPath + ItemID);
}

void CTagItem::SaveXmlFlat(CXmlDoc& xml, CXmlIdCounter& ids) const { SaveXmlAs(xml, ids, ItemID); }
