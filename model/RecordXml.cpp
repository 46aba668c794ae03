// How the project tree records read and write their elements of the project file.
#include "model/Channel.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Group.h"
#include "model/NumberFormat.h"
#include "model/NumberText.h"
#include "model/TagItem.h"
#include "model/TagScaling.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlIdCounter.h"
#include "model/xml/XmlWriter.h"

#include <cstdint>

namespace {

// Takes the value from the element the document currently stands on, so callers read an element's
// attributes before entering its children.
int ReadInt(const CXmlDoc& xml, const char* name) { return ReadLeadingInt(xml.GetAttr(name)); }
// Serves CTagItem::LoadXml, which picks all its attributes out of a single reader.
int ReadInt(const CXmlAttrReader& attrs, const char* name) { return ReadLeadingInt(attrs.Get(name)); }

// Enters the first child of that name of the current element; FALSE (nothing entered) when
// there is none.
bool EnterFirstChild(CXmlDoc& xml, const char* name)
{
    // The search runs among the children, so the element is entered first. On success the caller
    // owes one LeaveElem; on failure the level is left again and the caller owes nothing.
    xml.EnterElem();
    if (xml.FindNextElem(name))
        return true;
    xml.LeaveElem();
    return false;
}

// Reads the tags of the current "Tags" element into the group, placing each in the table.
void ReadTags(CXmlDoc& xml, CGroup& group, CModbusSlaveTable& table)
{
    // Expects "Tags" itself to be the current element. The level entered here is left at the end,
    // so the caller gets its position back.
    xml.EnterElem();
    while (xml.FindNextElem("Tag")) {
        auto tag = std::make_unique<CTagItem>();
        tag->SetParent(&group);
        tag->LoadXml(xml);
        // The area is known only after LoadXml has filled ModbusType. A tag with another value,
        // such as -1 or 4, still joins the group but is not linked.
        if (tag->ModbusType >= 0 && tag->ModbusType <= 3)
            tag->LinkByArea(table);
        // The pointer is empty after the move, so linking has to come before it.
        group.AddTag(std::move(tag));
    }
    xml.LeaveElem();
}

// Building a path for each tag would repeat the same work, so the owner's path is kept and rebuilt
// only when the parent changes. Parents A, A, B cost two GetPath calls.
void WriteTags(CXmlWriter& out, const CGroup& group, CXmlIdCounter& ids)
{
    out.StartElem("Tags");
    const CTreeNode* owner = nullptr;
    std::string ownerPath;
    for (const auto& tag : group.GetTags()) {
        // A tag without a parent also comes in here and gets an empty path, so the path of the tag
        // before it is not carried over.
        if (!owner || tag->GetParent() != owner) {
            owner = tag->GetParent();
            ownerPath = owner ? owner->GetPath() : std::string();
        }
        out.StartElem("Tag");
        tag->SaveXmlUnder(out, ids, ownerPath);
        out.EndElem();
    }
    out.EndElem();
}

} // namespace

// --- tree records ---------------------------------------------------------------------------

void CTreeNode::LoadXml(CXmlDoc& xml, CModbusSlaveTable&) { SetName(xml.GetAttr("Name")); }

// The ID comes from the counter shared by the whole save, a parent taking its number before its
// children. Loading does not read it back, so it says nothing about the record in the next save.
void CTreeNode::SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const
{
    out.AttrInt("ID", ids.Next());
    out.Attr("Name", GetName());
}

// LoadProtocol gets no argument, so PluginName is stored before the call. PluginType and
// PollingTime are read after it, so the values of the project file are the ones that stay.
void CDriver::LoadXml(CXmlDoc& xml, CModbusSlaveTable& table)
{
    CTreeNode::LoadXml(xml, table);
    PluginName = xml.GetAttr("PluginName");
    LoadProtocol();
    PluginType = ReadInt(xml, "PluginType");
    PollingTime = ReadInt(xml, "PollingTime");
    // A driver without "Channels" is complete at this point, with no level left to close.
    if (!EnterFirstChild(xml, "Channels"))
        return;
    // The first level entered was the driver's content; this one is the content of "Channels",
    // hence the two LeaveElem calls at the end.
    xml.EnterElem();
    while (xml.FindNextElem("Channel")) {
        std::unique_ptr<CChannel> channel = CreateChannel();
        // When CreateChannel gives nothing, the element is passed over with all its devices and
        // tags, and the next save no longer writes it.
        if (!channel)
            continue;
        channel->SetParent(this);
        channel->LoadXml(xml, table);
        AddChannel(std::move(channel));
    }
    xml.LeaveElem();
    xml.LeaveElem();
}

// "Channels" is written even when the driver has none.
void CDriver::SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const
{
    CTreeNode::SaveXml(out, ids);
    out.Attr("PluginName", PluginName);
    out.AttrInt("PluginType", PluginType);
    out.AttrInt("PollingTime", PollingTime);
    out.StartElem("Channels");
    for (const auto& channel : GetChildren()) {
        out.StartElem("Channel");
        channel->SaveXml(out, ids);
        out.EndElem();
    }
    out.EndElem();
}

// The name is read by LoadChannelAttributes, not by CTreeNode::LoadXml, while saving writes it
// through CTreeNode::SaveXml. A new kind of channel must therefore set its name when loading but
// not write it in SaveChannelAttributes.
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

void CChannel::SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const
{
    CTreeNode::SaveXml(out, ids);
    SaveChannelAttributes(out);
    out.StartElem("Devices");
    for (const auto& device : GetChildren()) {
        out.StartElem("Device");
        device->SaveXml(out, ids);
        out.EndElem();
    }
    out.EndElem();
}

void CNetWorkChannel::LoadChannelAttributes(CXmlDoc& xml)
{
    SetName(xml.GetAttr("Name"));
    IP = xml.GetAttr("IP");
    Port = ReadInt(xml, "Port");
    TimeOut = ReadInt(xml, "TimeOut");
}

void CNetWorkChannel::SaveChannelAttributes(CXmlWriter& out) const
{
    out.Attr("IP", IP);
    out.AttrInt("Port", Port);
    out.AttrInt("TimeOut", TimeOut);
}

void CSerialPortChannel::LoadChannelAttributes(CXmlDoc& xml)
{
    SetName(xml.GetAttr("Name"));
    Port = ReadInt(xml, "Port");
    Baud = ReadInt(xml, "Baud");
    // The cast keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535.
    DataBits = static_cast<std::uint16_t>(ReadInt(xml, "DataBits"));
    Parity = static_cast<std::uint16_t>(ReadInt(xml, "Parity"));
    Stop = static_cast<std::uint16_t>(ReadInt(xml, "Stop"));
    Flow = ReadInt(xml, "Flow");
    TimeOut = ReadInt(xml, "TimeOut");
}

void CSerialPortChannel::SaveChannelAttributes(CXmlWriter& out) const
{
    out.AttrInt("Port", Port);
    out.AttrInt("Baud", Baud);
    out.AttrInt("DataBits", DataBits);
    out.AttrInt("Parity", Parity);
    out.AttrInt("Stop", Stop);
    out.AttrInt("Flow", Flow);
    out.AttrInt("TimeOut", TimeOut);
}

void CGroup::LoadXml(CXmlDoc& xml, CModbusSlaveTable& table)
{
    CTreeNode::LoadXml(xml, table);
    if (EnterFirstChild(xml, "Tags")) {
        ReadTags(xml, *this, table);
        // Closes the level opened by EnterFirstChild; ReadTags has already closed its own.
        xml.LeaveElem();
    }
}

void CGroup::SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const
{
    CTreeNode::SaveXml(out, ids);
    WriteTags(out, *this, ids);
}

// Reads its tags itself instead of through CGroup::LoadXml, because tags and groups are found in
// one pass over the device's content. All attributes, the name included, are read before that
// content is entered.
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

// Attributes belong to the start tag, so they are written before the first child element. "Tags"
// must stay ahead of "Groups", the order in which LoadXml searches for them.
void CDevice::SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const
{
    out.Attr("StationID", StationID);
    out.AttrInt("IntervalDelay", IntervalDelay);
    out.AttrInt("WordSwap", WordSwap);
    out.AttrInt("WordAdjacentSpan", WordAdjacentSpan);
    out.AttrInt("WordMaxSpan", WordMaxSpan);
    out.AttrInt("BitAdjacentSpan", BitAdjacentSpan);
    out.AttrInt("BitMaxSpan", BitMaxSpan);
    CTreeNode::SaveXml(out, ids);
    WriteTags(out, *this, ids);
    out.StartElem("Groups");
    for (const auto& group : GetChildren()) {
        out.StartElem("Group");
        group->SaveXml(out, ids);
        out.EndElem();
    }
    out.EndElem();
}

// --- tags -----------------------------------------------------------------------------------

void CTagScaling::LoadXml(const CXmlDoc& xml)
{
    // Expects "Conversion" to be the current element; CTagItem::LoadXml enters it before the call
    // and leaves it afterwards.
    const CXmlAttrReader attrs = xml.GetAttrs();
    MinRawRange = WideToDouble(attrs.Get("MinRawRange"));
    MaxRawRange = WideToDouble(attrs.Get("MaxRawRange"));
    MinEngRange = WideToDouble(attrs.Get("MinEngRange"));
    MaxEngRange = WideToDouble(attrs.Get("MaxEngRange"));
}

void CTagScaling::SaveXml(CXmlWriter& out) const
{
    out.Attr("MinRawRange", FormatDoubleG(MinRawRange));
    out.Attr("MaxRawRange", FormatDoubleG(MaxRawRange));
    out.Attr("MinEngRange", FormatDoubleG(MinEngRange));
    out.Attr("MaxEngRange", FormatDoubleG(MaxEngRange));
}

// ID and ItemName are written by SaveXmlAs but not read here: the first is numbered anew and the
// second rebuilt from the path at each save.
void CTagItem::LoadXml(CXmlDoc& xml)
{
    const CXmlAttrReader attrs = xml.GetAttrs();
    ItemID = attrs.Get("ItemID");
    RegisterID = ReadInt(attrs, "RegisterID");
    RegisterName = attrs.Get("RegisterName");
    Address = attrs.Get("Address");
    EnableSubAddr = CFlag32(ReadInt(attrs, "EnableSubAddr"));
    SubAddress = static_cast<std::uint16_t>(ReadInt(attrs, "SubAddress"));
    DataType = ReadInt(attrs, "DataType");
    ModbusType = ReadInt(attrs, "ModbusType");
    ModbusAddr = ReadInt(attrs, "ModbusAddr");
    Writable = CFlag32(ReadInt(attrs, "Writable"));
    Digital = CFlag32(ReadInt(attrs, "Digital"));
    Description = attrs.Get("Description");
    SaveToHistory = ReadInt(attrs, "SaveToHistory");
    EnableScaling = CFlag32(ReadInt(attrs, "EnableScaling"));
    // Without a "Conversion" child the scaling keeps the values it already had. EnterElem makes
    // the child found the current element, so that its attributes can be read.
    if (xml.FindChild("Conversion")) {
        xml.EnterElem();
        Scaling.LoadXml(xml);
        xml.LeaveElem();
    }
}

// The common body of the three ways to save a tag, which differ only in ItemName. "Conversion" is
// written whether or not scaling is enabled.
void CTagItem::SaveXmlAs(CXmlWriter& out, CXmlIdCounter& ids, const std::string& itemName) const
{
    out.AttrInt("ID", ids.Next());
    out.Attr("ItemName", itemName);
    out.Attr("ItemID", ItemID);
    out.AttrInt("RegisterID", RegisterID);
    out.Attr("RegisterName", RegisterName);
    out.Attr("Address", Address);
    out.AttrInt("EnableSubAddr", EnableSubAddr.Value());
    out.AttrInt("SubAddress", SubAddress);
    out.AttrInt("DataType", DataType);
    out.AttrInt("ModbusType", ModbusType);
    out.AttrInt("ModbusAddr", ModbusAddr);
    out.AttrInt("Writable", Writable.Value());
    out.AttrInt("Digital", Digital.Value());
    out.Attr("Description", Description);
    out.AttrInt("SaveToHistory", SaveToHistory);
    out.AttrInt("EnableScaling", EnableScaling.Value());
    out.StartElem("Conversion");
    Scaling.SaveXml(out);
    out.EndElem();
}

void CTagItem::SaveXml(CXmlWriter& out, CXmlIdCounter& ids) const
{
    // Nothing is put between path and ItemID, so any separator has to be the end of the path:
    // "Dev." and "T1" give "Dev.T1".
    SaveXmlAs(out, ids, (GetParent() ? GetParent()->GetPath() : std::string()) + ItemID);
}

// For writing many tags of one owner: WriteTags works out the path once and passes it in.
void CTagItem::SaveXmlUnder(CXmlWriter& out, CXmlIdCounter& ids, const std::string& ownerPath) const
{
    SaveXmlAs(out, ids, ownerPath + ItemID);
}

void CTagItem::SaveXmlFlat(CXmlWriter& out, CXmlIdCounter& ids) const { SaveXmlAs(out, ids, ItemID); }
