// The clipboard forms of the records and the block readers that settle a paste.
#include "model/ClipboardRecords.h"

#include "model/ByteStream.h"
#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Group.h"
#include "model/ServerSettings.h"
#include "model/TagItem.h"
#include "model/UniqueName.h"
#include "platform/TextUtil.h"

#include <climits>
#include <unordered_map>

namespace {

// The fewest bytes a record of each kind takes (all texts empty, no children); a count that
// promises more records than the remaining bytes could hold is refused at once.
constexpr std::size_t kMinTagRecord = 88;
// Name and tag count at 4 bytes apiece; an empty text counts 4 in these sums, so a tag is 72 fixed
// bytes plus four empty texts, 88.
constexpr std::size_t kMinGroupRecord = 8;
// The 8 of the group part, StationID and IntervalDelay 8, the group count 4 and five trailing
// settings 20. A field added to SaveBinary must be added here too.
constexpr std::size_t kMinDeviceRecord = 40;
constexpr std::size_t kMinNetWorkRecord = 20;
// Four bytes each for name, Port, Baud, Flow, TimeOut and device count make 24; the three 16-bit
// line settings add 6.
constexpr std::size_t kMinSerialRecord = 30;

// Stands between ModbusAddr and Description in a tag record.
constexpr std::uint16_t kTagRecordMarker = 0x005F;

// Each tag of a record read from a block, in record order: its name is made unique against the
// tags before it (and the tags of the paste target), its field address for its register id
// likewise, then it is linked.
class CTagSettler {
public:
    // `outside`: the group the tags are pasted into (its tags and those of its child groups
    // count as taken), or null.
    explicit CTagSettler(const CGroup* outside)
    {
        if (outside) {
            // Names are compared with the target's own list, while NoteAddresses fills the address
            // sets that Settle looks up by register id.
            m_names = outside->GetTags().TakenNames();
            outside->NoteAddresses(m_addresses);
        }
    }

    void Settle(CTagItem& tag, CModbusSlaveTable& table)
    {
        // Claim changes the text in place when it is taken and notes the result, so the order of
        // the calls decides which of two equal tags keeps its name: the earlier one.
        m_names.Claim(tag.ItemID);
        m_addresses[tag.RegisterID].Claim(tag.Address);
        // Areas 0 and 1 hold single bits, 2 and 3 hold registers, so each pair has its own search.
        // A tag with another ModbusType is left unlinked.
        if (tag.ModbusType == 0 || tag.ModbusType == 1)
            tag.LinkBitAddress(table);
        else if (tag.ModbusType == 2 || tag.ModbusType == 3)
            tag.LinkRegisterAddress(table);
    }

private:
    CUniqueNames m_names;
    // Keyed by register id: the same address text under two different ids is no clash.
    CUniqueAddresses m_addresses;
};

// Settles one freshly read list. It starts with nothing taken, so the tags are compared with each
// other and not with those of another list; two groups may both hold a tag "T1".
void SettleTagList(const CTagList& list, CModbusSlaveTable& table)
{
    CTagSettler settler(nullptr);
    for (const auto& tag : list)
        settler.Settle(*tag, table);
}

// Makes the record's name unique among `taken` and notes it there.
void SettleName(CTreeNode& node, CUniqueNames& taken)
{
    // Claim needs a text it may change, so it works on a copy, and the node is renamed when Claim
    // reports a change.
    std::string name = node.GetName();
    if (taken.Claim(name))
        node.SetName(std::move(name));
}

void SettleGroup(CGroup& group, CModbusSlaveTable& table)
{
    SettleTagList(group.GetTags(), table);
}

// The device's own tags are linked before those of its groups, and the groups follow in order. As
// linking takes places in the shared table, this order decides who gets to choose first.
void SettleDevice(CDevice& device, CModbusSlaveTable& table)
{
    SettleTagList(device.GetTags(), table);
    // A new set for this device, so groups of different devices may share a name.
    CUniqueNames groups;
    for (std::size_t i = 0; i < device.GetGroupCount(); ++i) {
        SettleName(*device.GetGroup(i), groups);
        SettleGroup(*device.GetGroup(i), table);
    }
}

// The COM ports a pasted serial channel must keep clear of: those of the project and of the
// RTU server, which stay as they are, and those of the other pasted channels as they stand.
class CComPortsInUse {
public:
    // Gathers the ports once, before a channel is moved. `pasted` must hold every channel later
    // given to MoveOffTakenPort, because that method takes the channel out of the count first.
    CComPortsInUse(const CPasteContext& context, std::vector<CSerialPortChannel*> pasted)
    {
        // A negative port means the server is off. INT_MAX is left out because its successor would
        // overflow.
        if (context.m_nRtuServerComPort >= 0 && context.m_nRtuServerComPort < INT_MAX)
            m_fixed.emplace(context.m_nRtuServerComPort, context.m_nRtuServerComPort + 1);
        if (context.m_pDrivers)
            for (const auto& driverNode : *context.m_pDrivers)
                for (const auto& channelNode : driverNode->GetChildren()) {
                    // The cast relies on a driver's children being channels; the kind test below
                    // then justifies the second cast.
                    const auto* channel = static_cast<const CChannel*>(channelNode.get());
                    if (channel->GetChannelKind() == PLUGIN_SERIAL) {
                        const int port = static_cast<const CSerialPortChannel*>(channel)->Port;
                        // A port used twice in the project is entered once, since emplace keeps
                        // the first entry.
                        if (port < INT_MAX)
                            m_fixed.emplace(port, port + 1);
                    }
                }
        // Counts instead of a set, because several pasted channels can stand on the same port: two
        // channels on 5 give m_pasted[5] = 2.
        for (const CSerialPortChannel* channel : pasted)
            ++m_pasted[channel->Port];
    }

    // Raises the channel's port while the project, the RTU server or another pasted channel
    // uses it.
    void MoveOffTakenPort(CSerialPortChannel& channel)
    {
        // Example with project ports 2 and 3 and two pasted channels on 2. The first skips to 4
        // and is noted there. The second also reaches 4, finds it occupied by the first, tries 5
        // and stays.
        int port = channel.Port;
        --m_pasted[port];  // the channel does not stand in its own way
        for (;;) {
            // Runs again after each step, since the port after a pasted channel's may belong to
            // the project.
            port = FirstNotFixed(port);
            // Channels not yet moved block too: of two pasted on a free port 5, the first still
            // sees the second there and goes to 6, then the second finds 5 empty and keeps it. At
            // INT_MAX the search ends even if the port is taken, as it cannot go higher.
            if (port == INT_MAX || m_pasted[port] == 0)
                break;
            ++port;
        }
        channel.Port = port;
        // Noted at the new port so that the channels settled next keep off it.
        ++m_pasted[port];
    }

private:
    // The first port from `port` on that the project and the RTU server leave free (INT_MAX at
    // most); the runs passed over lead straight to their end afterwards.
    int FirstNotFixed(int port)
    {
        // First follows the links from taken port to later port until one has no entry: with 2->3
        // and 3->4, starting at 2 gives 4.
        int found = port;
        for (auto it = m_fixed.find(found); it != m_fixed.end() && found < INT_MAX; it = m_fixed.find(found))
            found = it->second;
        // Second pass over the same links, pointing each at the end just found. In the example
        // 2->3 becomes 2->4, so the next search from 2 takes one step. It stops at the link that
        // already leads to `found`.
        for (auto it = m_fixed.find(port); it != m_fixed.end() && it->second != found; it = m_fixed.find(port)) {
            port = it->second;
            it->second = found;
        }
        return found;
    }

    // An entry starts as port -> port + 1 and is later moved forward; it must not point past a
    // port that is still free.
    std::unordered_map<int, int> m_fixed;   // a taken port -> a later port worth trying
    std::unordered_map<int, int> m_pasted;  // port -> pasted channels on it
};

// The channel's port (when serial), then its devices in order; its own name is settled by the caller.
void SettleChannel(CChannel& channel, CComPortsInUse& ports, CModbusSlaveTable& table)
{
    // The kind decides the cast, so a network channel passes through without touching `ports`.
    if (channel.GetChannelKind() == PLUGIN_SERIAL)
        ports.MoveOffTakenPort(static_cast<CSerialPortChannel&>(channel));
    // Device names need to differ within this channel, not across channels.
    CUniqueNames devices;
    for (std::size_t i = 0; i < channel.GetDeviceCount(); ++i) {
        SettleName(*channel.GetDevice(i), devices);
        SettleDevice(*channel.GetDevice(i), table);
    }
}

// The record's name made unique among the target's children.
void SettleNameUnder(CTreeNode& node, const CTreeNode& target)
{
    // The node has its parent set but is not yet in the target's list, so it does not clash with
    // itself.
    CUniqueNames taken = target.GetChildren().TakenNames();
    SettleName(node, taken);
}

// The result of a failed read. The value stays as made by default, a null pointer or an empty
// vector, and the offset is where the reader stands, so this must be called before anything else
// is read.
template <class T>
CPasted<T> Refused(const CByteReader& in)
{
    CPasted<T> result;
    result.m_result = Result::Failure(
        "damaged clipboard block at offset " + IntToText(static_cast<long long>(in.Offset())), in.Offset());
    return result;
}

// Leaves m_result as it is made by default, which CPasted's bool conversion must read as success.
template <class T>
CPasted<T> Accepted(T value)
{
    CPasted<T> result;
    result.m_value = std::move(value);
    return result;
}

// Reads `count` device records into the channel.
bool LoadDevices(CChannel& channel, CByteReader& in)
{
    std::int32_t count = 0;
    // With 100 bytes left, 40 for the smallest device allows a count of 2 at most, so a damaged
    // count cannot start a huge loop.
    if (!in.ReadCount(count, kMinDeviceRecord))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        auto device = std::make_unique<CDevice>();
        device->SetParent(&channel);
        // A device that fails is freed here by its unique_ptr. Those already added stay with the
        // channel and go when the reader drops the whole record.
        if (!device->LoadBinary(in))
            return false;
        channel.AddDevice(std::move(device));
    }
    return true;
}

void SaveDevices(const CChannel& channel, CByteWriter& out)
{
    // Must stay a signed 32-bit count directly before the records, as LoadDevices expects it.
    out.WriteI32(static_cast<std::int32_t>(channel.GetDeviceCount()));
    for (std::size_t i = 0; i < channel.GetDeviceCount(); ++i)
        channel.GetDevice(i)->SaveBinary(out);
}

// Reads `count` tag records into the group's list.
bool LoadTags(CGroup& group, CByteReader& in)
{
    std::int32_t count = 0;
    if (!in.ReadCount(count, kMinTagRecord))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        auto tag = std::make_unique<CTagItem>();
        tag->SetParent(&group);
        // The parent is already set, and the tag joins the list after a complete read, so the
        // group does not hold a half-filled tag.
        if (!tag->ReadBinary(in))
            return false;
        group.AddTag(std::move(tag));
    }
    return true;
}

void SaveTags(const CGroup& group, CByteWriter& out)
{
    out.WriteI32(static_cast<std::int32_t>(group.GetTags().GetCount()));
    for (const auto& tag : group.GetTags())
        tag->WriteBinary(out);
}

} // namespace

// --- the records' own forms ---

void CTagScaling::Write(CByteWriter& out) const
{
    out.WriteDouble(MinRawRange);
    out.WriteDouble(MaxRawRange);
    out.WriteDouble(MinEngRange);
    out.WriteDouble(MaxEngRange);
}

bool CTagScaling::Read(CByteReader& in)
{
    // Asks for all four doubles, 4 x 8 = 32 bytes, before reading one, so a short block leaves the
    // ranges as they were instead of replacing some of them. Fail marks the reader as failed for
    // the callers.
    if (in.Failed() || in.Remaining() < 32) {
        in.Fail();
        return false;
    }
    return in.ReadDouble(MinRawRange) && in.ReadDouble(MaxRawRange) && in.ReadDouble(MinEngRange) &&
           in.ReadDouble(MaxEngRange);
}

// The record carries no field names or lengths of its own, so ReadBinary must take the same fields
// in the same order and width. A change here also changes kMinTagRecord.
void CTagItem::WriteBinary(CByteWriter& out) const
{
    out.WriteText(ItemID);
    out.WriteI32(RegisterID);
    out.WriteText(RegisterName);
    out.WriteText(Address);
    out.WriteI32(EnableSubAddr.Value());
    out.WriteU16(SubAddress);
    out.WriteI32(DataType);
    out.WriteI32(ModbusType);
    out.WriteI32(ModbusAddr);
    out.WriteU16(kTagRecordMarker);
    out.WriteText(Description);
    out.WriteI32(EnableScaling.Value());
    Scaling.Write(out);
    out.WriteI32(SaveToHistory);
    out.WriteI32(Writable.Value());
    out.WriteI32(Digital.Value());
}

// The && chain stops at the first field that fails and leaves the tag partly filled; the callers
// then discard it.
bool CTagItem::ReadBinary(CByteReader& in)
{
    // Read to step over the marker's two bytes; its value does not affect the result.
    std::uint16_t marker = 0;
    return in.ReadText(ItemID) && in.ReadI32(RegisterID) && in.ReadText(RegisterName) && in.ReadText(Address) &&
           in.ReadFlag(EnableSubAddr) && in.ReadU16(SubAddress) && in.ReadI32(DataType) && in.ReadI32(ModbusType) &&
           in.ReadI32(ModbusAddr) && in.ReadU16(marker) && in.ReadText(Description) && in.ReadFlag(EnableScaling) &&
           Scaling.Read(in) && in.ReadI32(SaveToHistory) && in.ReadFlag(Writable) && in.ReadFlag(Digital);
}

// Each record kind below begins with this name, so derived classes call it first.
void CTreeNode::SaveBinary(CByteWriter& out) const
{
    out.WriteText(m_strName);
}

bool CTreeNode::LoadBinary(CByteReader& in)
{
    return in.ReadText(m_strName);
}

// Also forms the head of a device record, as CDevice calls it before writing its own fields.
void CGroup::SaveBinary(CByteWriter& out) const
{
    CTreeNode::SaveBinary(out);
    SaveTags(*this, out);
}

bool CGroup::LoadBinary(CByteReader& in)
{
    return CTreeNode::LoadBinary(in) && LoadTags(*this, in);
}

// The groups stand in the middle of the record, between IntervalDelay and the span settings, so a
// reader must get through every group to find the rest. The communication status tag is not
// written.
void CDevice::SaveBinary(CByteWriter& out) const
{
    CGroup::SaveBinary(out);
    out.WriteText(StationID);
    out.WriteI32(IntervalDelay);
    out.WriteI32(static_cast<std::int32_t>(GetGroupCount()));
    for (std::size_t i = 0; i < GetGroupCount(); ++i)
        GetGroup(i)->SaveBinary(out);
    out.WriteI32(WordAdjacentSpan);
    out.WriteI32(WordMaxSpan);
    out.WriteI32(BitAdjacentSpan);
    out.WriteI32(BitMaxSpan);
    out.WriteI32(WordSwap);
}

bool CDevice::LoadBinary(CByteReader& in)
{
    if (!CGroup::LoadBinary(in) || !in.ReadText(StationID) || !in.ReadI32(IntervalDelay))
        return false;
    std::int32_t groups = 0;
    // Checked against 8 bytes per group, the size of a nameless group without tags.
    if (!in.ReadCount(groups, kMinGroupRecord))
        return false;
    for (std::int32_t i = 0; i < groups; ++i) {
        auto group = std::make_unique<CGroup>();
        group->SetParent(this);
        if (!group->LoadBinary(in))
            return false;
        // AddGroup counts the group's tags as it adopts it, so the group is read completely first.
        AddGroup(std::move(group));
    }
    return in.ReadI32(WordAdjacentSpan) && in.ReadI32(WordMaxSpan) && in.ReadI32(BitAdjacentSpan) &&
           in.ReadI32(BitMaxSpan) && in.ReadI32(WordSwap);
}

// The devices come last, after the fixed settings, since their length varies.
void CNetWorkChannel::SaveBinary(CByteWriter& out) const
{
    CTreeNode::SaveBinary(out);
    out.WriteText(IP);
    out.WriteI32(Port);
    out.WriteI32(TimeOut);
    SaveDevices(*this, out);
}

bool CNetWorkChannel::LoadBinary(CByteReader& in)
{
    return CTreeNode::LoadBinary(in) && in.ReadText(IP) && in.ReadI32(Port) && in.ReadI32(TimeOut) &&
           LoadDevices(*this, in);
}

// DataBits, Stop and Parity take 16 bits and the other numbers 32; LoadBinary must keep the same
// widths or all later fields shift.
void CSerialPortChannel::SaveBinary(CByteWriter& out) const
{
    CTreeNode::SaveBinary(out);
    out.WriteI32(Port);
    out.WriteI32(Baud);
    out.WriteU16(DataBits);
    out.WriteU16(Stop);
    out.WriteU16(Parity);
    out.WriteI32(Flow);
    out.WriteI32(TimeOut);
    SaveDevices(*this, out);
}

bool CSerialPortChannel::LoadBinary(CByteReader& in)
{
    return CTreeNode::LoadBinary(in) && in.ReadI32(Port) && in.ReadI32(Baud) && in.ReadU16(DataBits) &&
           in.ReadU16(Stop) && in.ReadU16(Parity) && in.ReadI32(Flow) && in.ReadI32(TimeOut) && LoadDevices(*this, in);
}

void CDriver::SaveBinary(CByteWriter& out) const
{
    CTreeNode::SaveBinary(out);
    // PluginType has to precede the channels: the reader chooses their layout by it, as the
    // channel records do not name their kind.
    out.WriteText(PluginName);
    out.WriteI32(PluginType);
    out.WriteI32(PollingTime);
    out.WriteI32(static_cast<std::int32_t>(GetChannelCount()));
    for (std::size_t i = 0; i < GetChannelCount(); ++i)
        GetChannel(i)->SaveBinary(out);
}

bool CDriver::LoadBinary(CByteReader& in)
{
    if (!CTreeNode::LoadBinary(in) || !in.ReadText(PluginName) || !in.ReadI32(PluginType) || !in.ReadI32(PollingTime))
        return false;
    if (PluginType != PLUGIN_NETWORK && PluginType != PLUGIN_SERIAL) {
        std::int32_t ignored = 0;
        return in.ReadI32(ignored);  // a driver without a channel kind reads no channels
    }
    std::int32_t count = 0;
    // The smallest size follows the kind: 100 remaining bytes allow 5 network channels (20 each)
    // but 3 serial ones (30 each).
    if (!in.ReadCount(count, PluginType == PLUGIN_NETWORK ? kMinNetWorkRecord : kMinSerialRecord))
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        // Used without a null check, which relies on the test above having let through the two
        // kinds that have a channel class.
        std::unique_ptr<CChannel> channel = CreateChannel();
        channel->SetParent(this);
        if (!channel->LoadBinary(in))
            return false;
        AddChannel(std::move(channel));
    }
    return true;
}

// --- blocks ---

CPasteContext MakePasteContext(CDoc& doc)
{
    const CServerSettings& server = ServerSettings();
    // The port is passed on when the server is enabled; -1 makes CComPortsInUse ignore it.
    return CPasteContext{doc.SlaveTable(), &doc.Drivers(), server.EnablePort ? server.ComPort : -1};
}

// SaveBinary is virtual, so the record's real class decides the layout. The block does not say
// which kind it holds; the reader has to be chosen to match.
std::vector<std::uint8_t> SaveRecordBlock(const CTreeNode& record)
{
    CByteWriter out;
    record.SaveBinary(out);
    return out.TakeBytes();
}

// The pointers must not be null, as each is dereferenced. The count is unsigned here, unlike the
// signed counts nested in group records.
std::vector<std::uint8_t> SaveTagsBlock(std::span<const CTagItem* const> tags)
{
    CByteWriter out;
    out.WriteU32(static_cast<std::uint32_t>(tags.size()));
    for (const CTagItem* tag : tags)
        tag->WriteBinary(out);
    return out.TakeBytes();
}

CPasted<std::unique_ptr<CDriver>> ReadDriverBlock(std::span<const std::uint8_t> block, const CPasteContext& context)
{
    CByteReader in(block);
    auto driver = std::make_unique<CDriver>();
    // The whole driver is read before anything is settled, so a refused block has linked no tag in
    // the slave table.
    if (!driver->LoadBinary(in))
        return Refused<std::unique_ptr<CDriver>>(in);
    CUniqueNames drivers = context.m_pDrivers ? context.m_pDrivers->TakenNames() : CUniqueNames();
    SettleName(*driver, drivers);
    // All serial channels are collected before the first is moved, because a channel must also see
    // the ports of those that follow it.
    std::vector<CSerialPortChannel*> serial;
    for (std::size_t i = 0; i < driver->GetChannelCount(); ++i)
        if (driver->GetChannel(i)->GetChannelKind() == PLUGIN_SERIAL)
            serial.push_back(static_cast<CSerialPortChannel*>(driver->GetChannel(i)));
    CComPortsInUse ports(context, std::move(serial));
    // The channels arrive with a new driver, so their names are compared among themselves.
    CUniqueNames channels;
    for (std::size_t i = 0; i < driver->GetChannelCount(); ++i) {
        SettleName(*driver->GetChannel(i), channels);
        SettleChannel(*driver->GetChannel(i), ports, context.m_table);
    }
    return Accepted(std::move(driver));
}

// `serial` must match the kind the block was saved from, since it alone picks the record layout.
// The target's existing channels need no separate port check when the target is among the
// context's drivers.
CPasted<std::unique_ptr<CChannel>> ReadChannelBlock(std::span<const std::uint8_t> block, bool serial,
                                                         CDriver& target, const CPasteContext& context)
{
    CByteReader in(block);
    std::unique_ptr<CChannel> channel;
    if (serial)
        channel = std::make_unique<CSerialPortChannel>();
    else
        channel = std::make_unique<CNetWorkChannel>();
    channel->SetParent(&target);
    if (!channel->LoadBinary(in))
        return Refused<std::unique_ptr<CChannel>>(in);
    SettleNameUnder(*channel, target);
    std::vector<CSerialPortChannel*> pasted;
    if (serial)
        pasted.push_back(static_cast<CSerialPortChannel*>(channel.get()));
    // For a network channel `pasted` is empty and the ports go unused.
    CComPortsInUse ports(context, std::move(pasted));
    SettleChannel(*channel, ports, context.m_table);
    return Accepted(std::move(channel));
}

CPasted<std::unique_ptr<CDevice>> ReadDeviceBlock(std::span<const std::uint8_t> block, CChannel& target,
                                                       const CPasteContext& context)
{
    CByteReader in(block);
    auto device = std::make_unique<CDevice>();
    device->SetParent(&target);
    if (!device->LoadBinary(in))
        return Refused<std::unique_ptr<CDevice>>(in);
    // The device's own name is checked against the target's devices; SettleDevice then handles the
    // tags and groups inside it.
    SettleNameUnder(*device, target);
    SettleDevice(*device, context.m_table);
    return Accepted(std::move(device));
}

CPasted<std::unique_ptr<CGroup>> ReadGroupBlock(std::span<const std::uint8_t> block, CDevice& target,
                                                     const CPasteContext& context)
{
    CByteReader in(block);
    auto group = std::make_unique<CGroup>();
    group->SetParent(&target);
    if (!group->LoadBinary(in))
        return Refused<std::unique_ptr<CGroup>>(in);
    // Same order as for a device: the name against the target's groups, then the tags among
    // themselves.
    SettleNameUnder(*group, target);
    SettleGroup(*group, context.m_table);
    return Accepted(std::move(group));
}

CPasted<std::vector<std::unique_ptr<CTagItem>>> ReadTagsBlock(std::span<const std::uint8_t> block,
                                                                   CGroup& target, const CPasteContext& context)
{
    CByteReader in(block);
    std::uint32_t count = 0;
    if (!in.ReadU32(count))
        return Refused<std::vector<std::unique_ptr<CTagItem>>>(in);
    // Dividing avoids the overflow that count * 88 could have: with 200 bytes left, 200 / 88 = 2,
    // so a count of 3 is refused.
    if (count > in.Remaining() / kMinTagRecord) {
        in.Fail();
        return Refused<std::vector<std::unique_ptr<CTagItem>>>(in);
    }
    // Two passes: all tags are read first and settled afterwards, so damage in the last record is
    // found before the first one is linked.
    std::vector<std::unique_ptr<CTagItem>> tags;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto tag = std::make_unique<CTagItem>();
        tag->SetParent(&target);
        if (!tag->ReadBinary(in))
            return Refused<std::vector<std::unique_ptr<CTagItem>>>(in);
        tags.push_back(std::move(tag));
    }
    // Unlike the lists inside a pasted record, these tags join an existing group, so its names and
    // addresses count as taken from the start.
    CTagSettler settler(&target);
    for (const auto& tag : tags)
        settler.Settle(*tag, context.m_table);
    return Accepted(std::move(tags));
}
