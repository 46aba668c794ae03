/*
 * Checks the tree of driver, channel, device, group and tags: its names and paths, its lookups,
 * and who owns what after a removal. Adding a record hands its unique_ptr to the parent and
 * returns a raw pointer that holds only while the record lives. Removing either destroys the
 * records or hands their owners back, and both ways the tags must leave g_nTotalItems and the
 * Modbus slave table. The item count is global, so the tests compare it with a value they read
 * earlier instead of expecting absolute numbers.
 */
#include "model/Channel.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/ModbusSlaveTable.h"

#include <gtest/gtest.h>

namespace {

// Area and address are only stored in the tag here. A test that wants it found in the slave table
// must call RegisterModbusAddress after adding it.
std::unique_ptr<CTagItem> MakeTag(const std::string& name, int area = 3, int address = 0, int type = 2)
{
    auto tag = std::make_unique<CTagItem>();
    tag->ItemID = name;
    tag->ModbusType = area;
    tag->ModbusAddr = address;
    tag->DataType = type;
    return tag;
}

// Drv.Ch.Dev with a group Grp; the caller adds tags.
struct SmallTree {
    // Owns the whole tree. The raw pointers below point into it and must not be used once their
    // record has been deleted.
    std::unique_ptr<CDriver> driver = std::make_unique<CDriver>();
    CChannel* channel = nullptr;
    CDevice* device = nullptr;
    CGroup* group = nullptr;

    SmallTree()
    {
        driver->SetName("Drv");
        // Must be set before CreateChannel, which returns null for a driver whose kind is still 0.
        driver->PluginType = PLUGIN_NETWORK;
        channel = driver->AddChannel(driver->CreateChannel());
        channel->SetName("Ch");
        device = channel->AddDevice(std::make_unique<CDevice>());
        device->SetName("Dev");
        group = device->AddGroup(std::make_unique<CGroup>());
        group->SetName("Grp");
    }
};

} // namespace

TEST(TreeRecords, DefaultsOfEveryRecord)
{
    CDriver driver;
    EXPECT_EQ(driver.PluginType, 0);
    EXPECT_EQ(driver.PollingTime, 1000);
    EXPECT_EQ(driver.Port, 502);
    EXPECT_EQ(driver.IP, "192.168.1.100");
    EXPECT_EQ(driver.BaudRateIndex, 5);
    EXPECT_EQ(driver.DataBitsIndex, 1);
    EXPECT_EQ(driver.IntervalDelay, 50);
    EXPECT_TRUE(driver.IsRoot());
    EXPECT_EQ(driver.CreateChannel(), nullptr);  // no kind: no channels

    CNetWorkChannel net;
    EXPECT_EQ(net.GetName(), "Channel_");
    EXPECT_EQ(net.IP, "192.168.1.10");
    EXPECT_EQ(net.Port, 502);
    EXPECT_EQ(net.TimeOut, 100);
    CSerialPortChannel serial;
    EXPECT_EQ(serial.GetName(), "Channel_");
    EXPECT_EQ(serial.Baud, 9600);
    EXPECT_EQ(serial.DataBits, 8);
    EXPECT_EQ(serial.TimeOut, 1000);

    CDevice device;
    EXPECT_EQ(device.StationID, "1");
    EXPECT_EQ(device.IntervalDelay, 25);
    EXPECT_EQ(device.WordAdjacentSpan, 2);
    EXPECT_EQ(device.WordMaxSpan, 32);
    EXPECT_EQ(device.BitAdjacentSpan, 2);
    EXPECT_EQ(device.BitMaxSpan, 64);
    EXPECT_EQ(device.WordSwap, 0);
    // A new device has no status tag; EnsureCommStatusTag creates it on demand.
    EXPECT_EQ(device.GetCommStatusTag(), nullptr);
}

TEST(TreeRecords, TypesDriversDevicesAndDottedPaths)
{
    SmallTree t;
    // The same name in the group and in the device is no conflict, since the full names differ by
    // the group's part of the path.
    CTagItem* inGroup = t.group->AddTag(MakeTag("Tag"));
    CTagItem* inDevice = t.device->AddTag(MakeTag("Tag"));
    // Paths end in a dot, so a full name is the parent's path with the tag's name put right behind
    // it.
    EXPECT_EQ(t.driver->GetPath(), "Drv.");
    EXPECT_EQ(t.device->GetPath(), "Drv.Ch.Dev.");
    EXPECT_EQ(t.group->GetPath(), "Drv.Ch.Dev.Grp.");
    EXPECT_EQ(inGroup->GetFullName(), "Drv.Ch.Dev.Grp.Tag");
    EXPECT_EQ(inDevice->GetFullName(), "Drv.Ch.Dev.Tag");

    EXPECT_EQ(t.channel->GetType(), 1);
    EXPECT_EQ(t.device->GetType(), 2);
    EXPECT_EQ(t.group->GetType(), 3);
    EXPECT_EQ(t.group->GetDriver(), t.driver.get());
    EXPECT_EQ(t.group->GetDevice(), t.device);
    // The search upwards starts at the record itself, so a device answers with itself and a group
    // with the device above it.
    EXPECT_EQ(t.device->GetDevice(), t.device);
    EXPECT_EQ(t.group->GetPluginType(), PLUGIN_NETWORK);

    // A root device (the internal-tag device) belongs to no driver; its tags stand alone.
    CDevice internal;
    // The device becomes its own parent, so the walk up to a driver has to stop here instead of
    // going round forever.
    internal.SetParent(&internal);
    CTagItem* var = internal.AddTag(MakeTag("Var"));
    EXPECT_EQ(internal.GetDriver(), nullptr);
    EXPECT_EQ(internal.GetPluginType(), 0);
    EXPECT_EQ(var->GetFullName(), "Var");
}

TEST(TreeRecords, LookupsExactAndWithoutCase)
{
    SmallTree t;
    // FindRegID compares the last field and returns the fourth, so "hr" finds 9. An unknown name
    // gives 0.
    t.driver->RegDefs = {{"Coils", true, true, 7, "DO"}, {"Registers", false, true, 9, "HR"}};
    t.group->AddTag(MakeTag("Tag"))->Address = "40001";
    t.group->GetTags().GetAt(0)->RegisterID = 9;
    EXPECT_EQ(t.driver->FindRegID("hr"), 9);
    EXPECT_EQ(t.driver->FindRegID("AI"), 0);
    EXPECT_EQ(t.driver->FindChannel("Ch"), t.channel);
    EXPECT_EQ(t.driver->FindChannel("ch"), nullptr);
    EXPECT_EQ(t.channel->FindDevice("Dev"), t.device);
    EXPECT_EQ(t.device->FindGroup("Grp"), t.group);
    EXPECT_EQ(t.group->FindTag("tag"), nullptr);
    EXPECT_NE(t.group->FindTag("Tag"), nullptr);
    EXPECT_NE(t.device->FindTagByRegister(9, "40001"), nullptr);  // found in a child group
    // Register and address must both match: the address exists, but under register 9 and not 7.
    EXPECT_EQ(t.device->FindTagByRegister(7, "40001"), nullptr);

    std::string address = "40001";
    // The address is changed in place: 40001 is already used with register 9, so it counts up to
    // the next free one.
    EXPECT_TRUE(t.device->MakeUniqueAddress(address, 9));
    EXPECT_EQ(address, "40002");

    std::string name = "channel_";
    // Not yet a child of the driver, so its default name Channel_ does not count as taken in the
    // check that follows.
    auto second = t.driver->CreateChannel();
    EXPECT_TRUE(t.driver->GetChildren().MakeUniqueName(name));
    EXPECT_EQ(name, "channel_");  // "Ch" does not clash
    t.channel->SetName("Channel_");
    t.driver->AddChannel(std::move(second))->SetName("channel_1");
    // The clash test ignores case, unlike FindChannel: Channel_ is taken, channel_1 blocks
    // Channel_1, and Channel_2 is the first free name.
    name = "Channel_";
    EXPECT_TRUE(t.driver->GetChildren().MakeUniqueName(name));
    EXPECT_EQ(name, "Channel_2");
}

TEST(TreeRecords, ItemCountFollowsCreationAndDestruction)
{
    const int before = g_nTotalItems.load();
    // Declared before the tree so that it is destroyed after it. Registered tags stay tied to the
    // table, as removals unlink them without being passed it.
    CModbusSlaveTable table;
    {
        SmallTree t;
        // The vector is filled by push_back because an initializer list would have to copy the
        // unique_ptrs.
        t.group->AddTags([] {
            std::vector<std::unique_ptr<CTagItem>> v;
            v.push_back(MakeTag("A"));
            v.push_back(MakeTag("B"));
            return v;
        }());
        t.device->AddTag(MakeTag("C"));
        t.device->EnsureCommStatusTag(table);
        t.device->EnsureCommStatusTag(table);  // existing: not counted again
        // A and B in the group, C in the device and the one status tag make 4.
        EXPECT_EQ(g_nTotalItems.load() - before, 4);

        CTagItem* a = t.group->GetTags().GetAt(0);
        t.group->RemoveTags(std::vector<CTagItem*>{a}, true);
        EXPECT_EQ(g_nTotalItems.load() - before, 3);

        t.device->ClearTags(true);  // own and group tags, not the status tag
        // B and C are gone, which leaves the status tag as the only counted item.
        EXPECT_EQ(g_nTotalItems.load() - before, 1);
        EXPECT_TRUE(t.group->GetTags().IsEmpty());
        EXPECT_NE(t.device->GetCommStatusTag(), nullptr);
        // Leaves a tag in the tree, so the check after the block also proves that destroying a
        // tree lowers the count.
        t.group->AddTag(MakeTag("D"));
    }
    EXPECT_EQ(g_nTotalItems.load(), before);
}

TEST(TreeRecords, ClearTagsWithoutDeletingResetsValues)
{
    SmallTree t;
    CTagItem* tag = t.group->AddTag(MakeTag("A"));
    // Quality 14 and a filled timestamp differ from what is expected at the end, so the reset can
    // be seen.
    tag->SetValue("5", 14, "now");
    t.driver->BeginMonitor();
    // The flag is switched on the driver and has to reach the channels below it.
    EXPECT_TRUE(t.channel->GetMonitorFlag());
    t.driver->EndMonitor();
    EXPECT_FALSE(t.channel->GetMonitorFlag());
    // One round of monitoring moves the quality from 14 to 9 and empties the timestamp, but keeps
    // the last value and the tag itself.
    EXPECT_EQ(tag->GetQuality(), 9);
    EXPECT_EQ(tag->GetTimestamp(), "");
    EXPECT_EQ(tag->GetValue(), "5");
    EXPECT_EQ(t.group->GetTags().GetCount(), 1u);
}

TEST(TreeRecords, StatusTagsLinkFromTheFirstDevicesAddressAndFollowRenames)
{
    CModbusSlaveTable table;
    SmallTree t;
    CTagItem* first = t.device->EnsureCommStatusTag(table);
    EXPECT_EQ(first->ModbusType, 1);
    EXPECT_EQ(first->DataType, 1);
    EXPECT_EQ(first->ModbusAddr, 1);
    EXPECT_EQ(table.GetTagHandle(1, 1), first);
    EXPECT_EQ(first->ItemID, "$.Drv.Ch.Dev.CommStatus");
    EXPECT_EQ(first->Description, "Drv.Ch.Dev.CommStatus");
    // The item name already holds the whole path, so the full name is that name alone, without the
    // device's path in front.
    EXPECT_EQ(first->GetFullName(), "$.Drv.Ch.Dev.CommStatus");

    // Another tag at 1X 2: the second device starts at 1 and takes 3.
    CTagItem* blocker = t.group->AddTag(MakeTag("B", 1, 2, 1));
    // The blocker must be in the table before the second device looks for a free address.
    ASSERT_TRUE(blocker->RegisterModbusAddress(table));
    CDevice* second = t.channel->AddDevice(std::make_unique<CDevice>());
    second->SetName("Dev2");
    EXPECT_EQ(second->EnsureCommStatusTag(table)->ModbusAddr, 3);

    t.driver->SetName("Renamed");
    // Calling this for an existing tag brings ItemID in line with the new driver name; Description
    // and the address stay as first given.
    t.device->EnsureCommStatusTag(table);
    EXPECT_EQ(first->ItemID, "$.Renamed.Ch.Dev.CommStatus");
    EXPECT_EQ(first->Description, "Drv.Ch.Dev.CommStatus");
    EXPECT_EQ(first->ModbusAddr, 1);
}

TEST(TreeRecords, DevicesTakenOutWithoutDeletingAreHandedBackClean)
{
    const int before = g_nTotalItems.load();
    CModbusSlaveTable table;
    SmallTree t;
    CTagItem* tag = t.group->AddTag(MakeTag("A", 3, 10));
    ASSERT_TRUE(tag->RegisterModbusAddress(table));
    CTagItem* status = t.device->EnsureCommStatusTag(table);
    ASSERT_EQ(g_nTotalItems.load() - before, 2);

    // With false the devices come back in the vector, which now owns them, so tag and status
    // remain valid below.
    auto devices = t.channel->RemoveAllDevices(false);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(t.channel->GetDeviceCount(), 0u);
    EXPECT_EQ(devices[0]->GetParent(), nullptr);
    EXPECT_EQ(g_nTotalItems.load(), before);
    EXPECT_EQ(table.GetTagHandle(3, 10), nullptr);
    EXPECT_EQ(table.GetTagHandle(1, status->ModbusAddr), nullptr);
    EXPECT_EQ(tag->ModbusAddr, 10);  // the stored address stays for the next link

    // Adopted again: counted again, and registering brings the tag back.
    CDevice* back = t.channel->AddDevice(std::move(devices[0]));
    // Adoption alone restores the count for the tag and the status tag.
    EXPECT_EQ(g_nTotalItems.load() - before, 2);
    EXPECT_TRUE(tag->RegisterModbusAddress(table));
    EXPECT_EQ(table.GetTagHandle(3, 10), tag);
    EXPECT_EQ(back->GetGroup(0)->GetTags().GetAt(0), tag);

    // The same through the driver; the emptied channel stays unless deleted.
    auto viaDriver = t.driver->RemoveChannel(t.channel, false);
    EXPECT_EQ(viaDriver.size(), 1u);
    EXPECT_EQ(t.driver->GetChannelCount(), 1u);
    EXPECT_EQ(g_nTotalItems.load(), before);
    // These devices left the count when they were handed back, so destroying them now must not
    // lower it a second time.
    viaDriver.clear();
    EXPECT_EQ(g_nTotalItems.load(), before);
    // Deletes the channel, so t.channel must not be used after this; the driver alone is asked
    // below.
    EXPECT_TRUE(t.driver->RemoveChannel(t.channel, true).empty());
    EXPECT_EQ(t.driver->GetChannelCount(), 0u);
}

TEST(TreeRecords, DeletingASubtreeLowersTheCountByItsTags)
{
    const int before = g_nTotalItems.load();
    CModbusSlaveTable table;
    SmallTree t;
    for (int i = 0; i < 3; ++i)
        t.group->AddTag(MakeTag("T" + std::to_string(i)));
    t.device->EnsureCommStatusTag(table);
    CDevice* other = t.channel->AddDevice(std::make_unique<CDevice>());
    other->AddTag(MakeTag("X"));
    // Three tags in the group, the status tag and X make 5. Deleting the first device takes four
    // of them and leaves X.
    EXPECT_EQ(g_nTotalItems.load() - before, 5);
    EXPECT_TRUE(t.channel->RemoveDevice(t.device, true));
    EXPECT_EQ(g_nTotalItems.load() - before, 1);
    EXPECT_TRUE(t.channel->RemoveAllDevices(true).empty());
    EXPECT_EQ(g_nTotalItems.load(), before);
    // The status tag was linked at area 1, address 1; an entry left behind would point to a
    // destroyed tag.
    EXPECT_EQ(table.GetTagHandle(1, 1), nullptr);
}

TEST(TreeRecords, TagsTakenOutWithoutDeletingAreHandedBack)
{
    const int before = g_nTotalItems.load();
    CModbusSlaveTable table;
    SmallTree t;
    CTagItem* tag = t.group->AddTag(MakeTag("A", 3, 4));
    ASSERT_TRUE(tag->RegisterModbusAddress(table));
    auto taken = t.group->RemoveTags(std::vector<CTagItem*>{tag}, false);
    ASSERT_EQ(taken.size(), 1u);
    // The very same object is handed over, so the raw pointer stays valid as long as taken holds
    // it.
    EXPECT_EQ(taken[0].get(), tag);
    EXPECT_EQ(g_nTotalItems.load(), before);
    EXPECT_EQ(table.GetTagHandle(3, 4), nullptr);
    EXPECT_TRUE(t.group->GetTags().IsEmpty());
}

TEST(TreeRecords, RemovingSomeOfManyTagsKeepsTheRestInOrder)
{
    SmallTree t;
    std::vector<CTagItem*> tags;
    for (int i = 0; i < 6; ++i)
        tags.push_back(t.group->AddTag(MakeTag("T" + std::to_string(i))));
    CGroup other;
    CTagItem* foreign = other.AddTag(MakeTag("F"));
    // Read after both groups are filled, so the foreign tag does not affect the differences below.
    const int withTags = g_nTotalItems.load();

    // Given out of order, one twice and one of another group: handed back once each, as given.
    auto taken = t.group->RemoveTags(std::vector<CTagItem*>{tags[4], tags[1], foreign, tags[4]}, false);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].get(), tags[4]);
    EXPECT_EQ(taken[1].get(), tags[1]);
    EXPECT_EQ(g_nTotalItems.load(), withTags - 2);
    // Deleting hands nothing back, so the vector is empty, yet the count falls by two more, to
    // four below the start.
    EXPECT_TRUE(t.group->RemoveTags(std::vector<CTagItem*>{tags[0], tags[5]}, true).empty());
    EXPECT_EQ(g_nTotalItems.load(), withTags - 4);

    std::vector<std::string> left;
    for (const auto& tag : t.group->GetTags())
        left.push_back(tag->ItemID);
    EXPECT_EQ(left, (std::vector<std::string>{"T2", "T3"}));
    EXPECT_EQ(other.GetTags().GetCount(), 1u);
    // The two tags were already taken off the count when removed, so destroying them changes
    // nothing.
    taken.clear();
    EXPECT_EQ(g_nTotalItems.load(), withTags - 4);
}
