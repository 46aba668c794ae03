/*
 * Checks the binary blocks in which tags, groups, devices, channels and drivers are copied and
 * pasted. Blocks are made with SaveTagsBlock or SaveRecordBlock and read back against a target
 * node and a paste context, which gives the reader the slave table, the project's drivers and the
 * RTU server's port. Reading also changes shared state, since tags are linked in the table and
 * counted in g_nTotalItems, so tests look at both around a read. The cases cover exact bytes,
 * round trips, renaming on a clash and refusal of damaged input.
 */
#include "model/ByteStream.h"
#include "model/Channel.h"
#include "model/ClipboardRecords.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/ModbusLinking.h"
#include "model/ModbusSlaveTable.h"
#include "model/NodeList.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Drops spaces and newlines first and then takes the digits in pairs, so grouping is free: "4100
// 6200" gives the bytes 41 00 62 00. An odd digit at the end is ignored.
Bytes FromHex(std::string_view hex)
{
    Bytes bytes;
    std::string digits;
    for (char c : hex)
        if (c != ' ' && c != '\n')
            digits += c;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Sets the register area and address on the tag only. To occupy that register in a slave table the
// tag still has to be registered there.
std::unique_ptr<CTagItem> MakeTag(const std::string& name, int area, int address, int type = 2,
                                  const std::string& fieldAddress = "1")
{
    auto tag = std::make_unique<CTagItem>();
    tag->ItemID = name;
    tag->ModbusType = area;
    tag->ModbusAddr = address;
    tag->DataType = type;
    tag->Address = fieldAddress;
    return tag;
}

// A project of drivers held the way the document holds them, with its own slave table.
struct Project {
    CNodeList drivers;
    CModbusSlaveTable table;
    // Ports count from 0 for COM1, so -1 matches no port and reserves none for the server.
    int rtuServerPort = -1;

    // Built anew for each read, so a port set on the project after construction is taken up.
    CPasteContext Context() { return CPasteContext{table, &drivers, rtuServerPort}; }

    CDriver* AddDriver(const std::string& name, int kind)
    {
        auto driver = std::make_unique<CDriver>();
        driver->SetName(name);
        driver->PluginType = kind;
        // The pointer is taken before the move and stays usable because the list keeps the driver
        // object itself.
        CDriver* added = driver.get();
        drivers.AddChild(std::move(driver));
        return added;
    }
    // The driver may also lie outside the project, as the source of a paste does. The downcast
    // relies on AddChannel handing back the channel it was given.
    CSerialPortChannel* AddSerial(CDriver& driver, const std::string& name, int port)
    {
        auto channel = std::make_unique<CSerialPortChannel>();
        channel->SetName(name);
        channel->Port = port;
        return static_cast<CSerialPortChannel*>(driver.AddChannel(std::move(channel)));
    }
};

// Integers are 32-bit little-endian and flags take a full integer. A text is its number of UTF-16
// units followed by the units, so "Ab" is 2, 0041, 0062. The scaling limits are 64-bit doubles:
// the bytes ending in 24 40 are 10. Any change in field order or width breaks this record.
const char* const kTagRecordHex =
    "02000000 4100 6200"        // name "Ab"
    "03000000"                  // RegisterID
    "01000000 4400"             // RegisterName "D"
    "01000000 3700"             // Address "7"
    "01000000 0200"             // EnableSubAddr, SubAddress
    "02000000 03000000 05000000" // DataType, ModbusType, ModbusAddr
    "5F00"                      // marker
    "01000000 7800"             // Description "x"
    "00000000"                  // EnableScaling
    "0000000000000000 0000000000002440"  // raw 0 .. 10
    "0000000000000000 0000000000408F40"  // engineering 0 .. 1000
    "01000000 01000000 00000000";        // SaveToHistory, Writable, Digital

// Has to agree with kTagRecordHex field by field. What is not set here, such as the scaling limits
// 0 to 10 and 0 to 1000, comes from the tag's defaults, so changing a default breaks the
// comparison too.
std::unique_ptr<CTagItem> GoldenTag()
{
    auto tag = MakeTag("Ab", 3, 5, 2, "7");
    tag->RegisterID = 3;
    tag->RegisterName = "D";
    tag->EnableSubAddr = true;
    tag->SubAddress = 2;
    tag->Description = "x";
    tag->SaveToHistory = 1;
    tag->Writable = true;
    return tag;
}

TEST(ClipboardRecords, TagRecordAndItemBlockHaveTheirExactBytes)
{
    auto golden = GoldenTag();
    CByteWriter out;
    golden->WriteBinary(out);
    EXPECT_EQ(out.Bytes(), FromHex(kTagRecordHex));

    CTagItem plain;
    plain.ItemID = "\xC3\x84\xF0\x9D\x84\x9E";  // one BMP character and a surrogate pair: 3 units
    const CTagItem* tags[] = {golden.get(), &plain};
    // The block opens with the number of tags, and the records follow with nothing between them.
    Bytes expected = FromHex("02000000");
    const Bytes first = FromHex(kTagRecordHex);
    expected.insert(expected.end(), first.begin(), first.end());
    // U+00C4 is stored as C4 00 and U+1D11E as the pair D834 DD1E, low byte first. The length 3
    // counts units, not characters. The remaining bytes are the defaults of an untouched tag.
    const Bytes second = FromHex(
        "03000000 C400 34D8 1EDD 00000000 00000000 00000000 00000000 0000 01000000 00000000 00000000 5F00"
        "00000000 00000000 0000000000000000 0000000000002440 0000000000000000 0000000000408F40"
        "00000000 00000000 00000000");
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(SaveTagsBlock(tags), expected);

    // The flags travel as the numbers the tag holds.
    CTagItem flagged;
    // -1 and 3 both count as true, and writing either as 1 would lose the number the tag held.
    flagged.Writable = CFlag32(-1);
    flagged.EnableSubAddr = CFlag32(3);
    CByteWriter flaggedOut;
    flagged.WriteBinary(flaggedOut);
    CByteReader in(flaggedOut.Bytes());
    CTagItem read;
    ASSERT_TRUE(read.ReadBinary(in));
    EXPECT_EQ(read.Writable.Value(), -1);
    EXPECT_EQ(read.EnableSubAddr.Value(), 3);
    EXPECT_TRUE(read.Writable);
    EXPECT_FALSE(read.Digital);
}

// A device with own tags, two groups and spans away from the defaults.
std::unique_ptr<CDevice> SampleDevice()
{
    // Holds four tags: two of its own and two in the group Hot. The group Empty makes the round
    // trip cover a tag count of zero.
    auto device = std::make_unique<CDevice>();
    device->SetName("Press");
    device->StationID = "17";
    device->IntervalDelay = 80;
    device->WordAdjacentSpan = 5;
    device->WordMaxSpan = 60;
    device->BitAdjacentSpan = 7;
    device->BitMaxSpan = 99;
    device->WordSwap = 1;
    // The registers used in this device do not collide with one another, so pasting into an empty
    // table moves none of them and the bytes can be compared whole.
    device->AddTag(GoldenTag());
    device->AddTag(MakeTag("Speed", 2, 10, 6, "40001"));
    CGroup* hot = device->AddGroup(std::make_unique<CGroup>());
    hot->SetName("Hot");
    auto scaled = MakeTag("Temp", 2, 20, 7, "40010");
    scaled->EnableScaling = true;
    // The last of the four numbers is MaxRawRange, which the round trip looks up as 20.
    scaled->Scaling = CTagScaling{-5, 50, 4, 20};
    hot->AddTag(std::move(scaled));
    hot->AddTag(MakeTag("Alarm", 0, 3, 1, "00001"));
    CGroup* empty = device->AddGroup(std::make_unique<CGroup>());
    empty->SetName("Empty");
    return device;
}

TEST(ClipboardRecords, DeviceWithTagsGroupsAndSpansRoundTrips)
{
    Project project;
    CDriver* driver = project.AddDriver("Drv", PLUGIN_NETWORK);
    CChannel* channel = driver->AddChannel(driver->CreateChannel());
    const Bytes block = SaveRecordBlock(*SampleDevice());

    // Taken after the temporary sample device is gone, so the difference holds only the tags made
    // by the read.
    const int itemsBefore = g_nTotalItems;
    auto read = ReadDeviceBlock(block, *channel, project.Context());
    ASSERT_TRUE(read) << read.m_result.m_error;
    EXPECT_EQ(g_nTotalItems - itemsBefore, 4);  // every tag read is counted
    CDevice& device = *read.m_value;
    // The reader sets the parent although the device has not been added to the channel; the result
    // still owns it.
    EXPECT_EQ(device.GetParent(), channel);
    EXPECT_EQ(SaveRecordBlock(device), block);  // every field, child order and span came back
    ASSERT_EQ(device.GetGroupCount(), 2u);
    EXPECT_EQ(device.GetGroup(0)->GetTags().GetAt(0)->Scaling.MaxRawRange, 20);
    // each tag is linked at its stored address in the empty table
    EXPECT_EQ(project.table.GetTagHandle(2, 20), device.GetGroup(0)->GetTags().GetAt(0));
    EXPECT_EQ(project.table.GetTagHandle(3, 5), device.GetTags().GetAt(0));
}

TEST(ClipboardRecords, PastedNamesFieldAddressesAndRegistersAreMadeUnique)
{
    RecordingSink sink;
    Project project;
    CDriver* driver = project.AddDriver("Drv", PLUGIN_NETWORK);
    CChannel* channel = driver->AddChannel(driver->CreateChannel());
    channel->SetName("Ch");
    CDevice* device = channel->AddDevice(std::make_unique<CDevice>());
    device->SetName("Dev");
    // With Grp and Grp1 both taken, the first free name for a pasted Grp is Grp2.
    for (const char* name : {"Grp", "Grp1"})
        device->AddGroup(std::make_unique<CGroup>())->SetName(name);
    CGroup* group = device->GetGroup(0);
    CTagItem* pump = group->AddTag(MakeTag("Pump", 3, 1, 2, "7"));
    // Without this the table would not know that register 1 is taken, and the pasted tag would
    // keep it.
    pump->RegisterModbusAddress(project.table);

    // A group named Grp becomes Grp2.
    CGroup copy;
    copy.SetName("Grp");
    auto pastedGroup = ReadGroupBlock(SaveRecordBlock(copy), *device, project.Context());
    ASSERT_TRUE(pastedGroup);
    EXPECT_EQ(pastedGroup.m_value->GetName(), "Grp2");

    // Pump into its own group: Pump1, then Pump2; field address 7 moves on for the same register
    // id; the taken 4X register 1 moves to a free one with a message.
    const CTagItem* one[] = {pump};
    const Bytes block = SaveTagsBlock(one);
    auto first = ReadTagsBlock(block, *group, project.Context());
    ASSERT_TRUE(first);
    ASSERT_EQ(first.m_value.size(), 1u);
    EXPECT_EQ(first.m_value[0]->ItemID, "Pump1");
    EXPECT_EQ(first.m_value[0]->Address, "8");
    EXPECT_EQ(first.m_value[0]->ModbusAddr, 2);
    EXPECT_TRUE(sink.Contains("'Drv.Ch.Dev.Grp.Pump1'modbus register type 4X(Holding Register) address adjust to 2."));
    // The pasted tags join the group only here. From now on Pump1 and field address 8 are taken as
    // well, which pushes the second paste on to Pump2 and 9.
    group->AddTags(std::move(first.m_value));
    auto second = ReadTagsBlock(block, *group, project.Context());
    ASSERT_TRUE(second);
    EXPECT_EQ(second.m_value[0]->ItemID, "Pump2");
    EXPECT_EQ(second.m_value[0]->Address, "9");

    // Two tags of one block that share a name and an address do not clash with each other.
    const CTagItem* twice[] = {pump, pump};
    // This group has no tags, so the first copy keeps the name Pump and only the second has to
    // give way.
    CGroup* other = device->GetGroup(1);
    auto both = ReadTagsBlock(SaveTagsBlock(twice), *other, project.Context());
    ASSERT_TRUE(both);
    EXPECT_EQ(both.m_value[0]->ItemID, "Pump");
    EXPECT_EQ(both.m_value[1]->ItemID, "Pump1");
    EXPECT_EQ(both.m_value[1]->Address, "8");
    // Earlier pastes have taken registers as well, so only the difference between the two is
    // checked.
    EXPECT_NE(both.m_value[0]->ModbusAddr, both.m_value[1]->ModbusAddr);
}

TEST(ClipboardRecords, PastedSerialPortsKeepOneUserPerPort)
{
    struct Case {
        const char* what;
        std::vector<int> projectPorts;
        int rtuServerPort;
        std::vector<int> pastedPorts;  // one channel: a channel block; more: a driver block
        std::vector<int> expected;
    };
    // Ports are zero-based in these lists. In the fourth case port 0 is used by the project and
    // port 1 by the other pasted channel, so the first one moves to 2. In the last case both want
    // 4; the first gives way to 5 and the later one keeps 4.
    const Case cases[] = {
        {"COM1 with COM1 and COM2 used gets COM3", {0, 1}, -1, {0}, {2}},
        {"a free port stays", {0}, -1, {3}, {3}},
        {"the enabled RTU server's port is skipped", {0, 1}, 2, {0}, {3}},
        {"the driver's other pasted channel keeps its port", {0}, -1, {0, 1}, {2, 1}},
        {"two pasted channels on a free port", {}, -1, {4, 4}, {5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        project.rtuServerPort = c.rtuServerPort;
        CDriver* existing = project.AddDriver("Serial", PLUGIN_SERIAL);
        for (int port : c.projectPorts)
            project.AddSerial(*existing, "Ch", port);
        // The source driver stays out of the project's list, so its own ports do not count as
        // used. It shares the existing driver's name, which is why a pasted driver comes back as
        // Serial1.
        CDriver source;
        source.SetName("Serial");
        source.PluginType = PLUGIN_SERIAL;
        for (int port : c.pastedPorts)
            project.AddSerial(source, "Ch", port);
        std::vector<int> got;
        if (c.pastedPorts.size() == 1) {
            auto read = ReadChannelBlock(SaveRecordBlock(*source.GetChannel(0)), true, *existing, project.Context());
            ASSERT_TRUE(read);
            got.push_back(static_cast<CSerialPortChannel&>(*read.m_value).Port);
        } else {
            auto read = ReadDriverBlock(SaveRecordBlock(source), project.Context());
            ASSERT_TRUE(read);
            EXPECT_EQ(read.m_value->GetName(), "Serial1");
            // Both source channels are called Ch, so the second is renamed inside the pasted
            // driver.
            EXPECT_EQ(read.m_value->GetChannel(1)->GetName(), "Ch1");
            for (std::size_t i = 0; i < read.m_value->GetChannelCount(); ++i)
                got.push_back(static_cast<CSerialPortChannel*>(read.m_value->GetChannel(i))->Port);
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ClipboardRecords, DriverWithoutChannelKindReadsNoChannels)
{
    Project project;
    for (const char* count : {"00000000", "05000000"}) {
        // The fields are the name "D", two zero numbers, the polling time E8030000, which is 1000,
        // and the channel count. The second block promises 5 channels and then ends, so it can
        // only be read if that count is ignored for this driver.
        const Bytes block = FromHex(std::string("01000000 4400 00000000 00000000 E8030000") + count);
        auto read = ReadDriverBlock(block, project.Context());
        ASSERT_TRUE(read) << count;
        EXPECT_EQ(read.m_value->GetChannelCount(), 0u);
        EXPECT_EQ(read.m_value->GetName(), "D");
        EXPECT_EQ(read.m_value->PollingTime, 1000);
        // A driver is the top of its tree and names itself as its parent.
        EXPECT_EQ(read.m_value->GetParent(), read.m_value.get());
    }
}

// A highest register of 0 means that no register of the area is in use.
bool TableIsEmpty(const CModbusSlaveTable& table)
{
    for (int area = 0; area < kModbusAreaCount; ++area)
        if (GetHighestRegister(table, area) != 0)
            return false;
    return true;
}

TEST(ClipboardRecords, DamagedBlocksAreRefusedWhole)
{
    Project project;
    CDriver source;
    source.SetName("Net");
    source.PluginType = PLUGIN_NETWORK;
    CChannel* channel = source.AddChannel(source.CreateChannel());
    // Two equal devices give the block 8 tags, with every name and register occurring twice.
    channel->AddDevice(SampleDevice());
    channel->AddDevice(SampleDevice());
    const Bytes block = SaveRecordBlock(source);
    const int itemsBefore = g_nTotalItems;

    // Cuts the block at each possible length. Many cuts fall after complete tags, so a failed read
    // has to undo the counting and linking it has already done.
    for (std::size_t length = 0; length < block.size(); ++length) {
        auto read = ReadDriverBlock(std::span(block.data(), length), project.Context());
        ASSERT_FALSE(read) << "prefix of " << length << " bytes";
        // The reported position must lie within the bytes that were handed over.
        EXPECT_LE(read.m_result.m_where, length);
    }
    EXPECT_EQ(g_nTotalItems, itemsBefore);
    EXPECT_TRUE(TableIsEmpty(project.table));
    // The result is kept to the end of the test, so its 8 tags are still counted in the last
    // check.
    auto whole = ReadDriverBlock(block, project.Context());
    EXPECT_TRUE(whole);

    // Counts and text lengths that promise more than the block holds, negative counts and
    // text that is not UTF-16.
    CDriver netDriver;
    netDriver.PluginType = PLUGIN_NETWORK;
    CNetWorkChannel netChannel;
    netChannel.SetParent(&netDriver);
    CDevice device;
    device.SetParent(&netChannel);
    // In order: a tag count of -1, a count of 2147483647 followed by one empty name, a name length
    // of -1, and a name consisting of the lone surrogate D800.
    const Bytes hostileTags[] = {
        FromHex("FFFFFFFF"), FromHex("FFFFFF7F 00000000"), FromHex("01000000 FFFFFFFF 4100"),
        FromHex("01000000 01000000 00D8"),  // an unpaired surrogate as the name
    };
    for (const Bytes& hostile : hostileTags)
        EXPECT_FALSE(ReadTagsBlock(hostile, device, project.Context()));
    const Bytes hostileDevices[] = {
        FromHex("00000000 FFFFFF7F"),                   // tag count
        FromHex("00000000 FFFFFFFF"),                   // negative tag count
        FromHex("00000000 00000000 00000000 19000000 FFFFFF7F"),  // group count
    };
    for (const Bytes& hostile : hostileDevices)
        EXPECT_FALSE(ReadDeviceBlock(hostile, netChannel, project.Context()));
    // These two differ from the accepted block without channels in their third number, 1 and 2 in
    // place of 0. Here the channel count is used, so 2147483647 and -1 must both be refused.
    EXPECT_FALSE(ReadDriverBlock(FromHex("00000000 00000000 01000000 E8030000 FFFFFF7F"), project.Context()));
    EXPECT_FALSE(ReadDriverBlock(FromHex("00000000 00000000 02000000 E8030000 FFFFFFFF"), project.Context()));
    EXPECT_EQ(g_nTotalItems, itemsBefore + 8);  // only the whole block's tags
}

} // namespace
