/*
 * Checks the rules behind the device and group dialogs without a window. A logic object is built
 * over a record that already has its parent, its fields are set, and Accept either refuses with
 * one message or stores them. Device values are also remembered in the profile under the driver
 * type's name and become the defaults of the next new device of that type; groups remember
 * nothing. Names must be unique among siblings, without regard to case.
 */
#include "ui/edit/DeviceDialogLogic.h"

#include "EditFixture.h"
#include "model/StringIds.h"

namespace {

using DeviceDialogTest = EditFixture;

TEST_F(DeviceDialogTest, WordSwapOnlyWhereTheTemplateOffersIt)
{
    CDriver& plc = AddDriver("Plc", "Tamrick R7 PLC");  // offers no word swap
    CChannel& line = AddChannel<CSerialPortChannel>(plc, "Line");
    // A remembered 1 must not get through for a type whose template does not offer the option.
    m_profile->WriteInt("Tamrick R7 PLC", "WordSwap", 1);
    CDevice device;
    device.SetParent(&line);
    CDeviceDialogLogic logic(device, true);
    EXPECT_FALSE(logic.WordSwapOffered());
    EXPECT_FALSE(logic.wordSwap);
    // Set although not offered: Accept stores 0 in the device and also replaces the remembered 1
    // with 0.
    logic.wordSwap = true;
    ASSERT_TRUE(logic.Accept());
    EXPECT_EQ(device.WordSwap, 0);
    EXPECT_EQ(CProfile(m_profile->Path()).GetInt("Tamrick R7 PLC", "WordSwap", -1), 0);

    CDriver& tcp = AddDriver("Tcp", "Modbus TCP Device");
    CChannel& net = AddChannel<CNetWorkChannel>(tcp, "Net");
    CDevice swapped;
    swapped.SetParent(&net);
    CDeviceDialogLogic offered(swapped, true);
    EXPECT_TRUE(offered.WordSwapOffered());
    offered.wordSwap = true;
    ASSERT_TRUE(offered.Accept());
    EXPECT_EQ(swapped.WordSwap, 1);
    CDevice next;
    next.SetParent(&net);
    // The choice is remembered per driver type, so this new Modbus TCP device starts with the swap
    // on although the PLC type remembers 0.
    EXPECT_TRUE(CDeviceDialogLogic(next, true).wordSwap);
}

TEST_F(DeviceDialogTest, DefaultsFromTheTemplateThenTheProfile)
{
    CDriver& tcp = AddDriver("Tcp", "Modbus TCP Device");
    CChannel& net = AddChannel<CNetWorkChannel>(tcp, "Net");
    CDevice device;
    device.SetParent(&net);
    CDeviceDialogLogic logic(device, true);
    EXPECT_EQ(logic.name, "Device_");
    EXPECT_EQ(logic.stationId, "1");
    EXPECT_EQ(logic.wordAdjacentSpan, 2);
    EXPECT_EQ(logic.wordMaxSpan, 125);
    EXPECT_EQ(logic.bitAdjacentSpan, 8);
    EXPECT_EQ(logic.bitMaxSpan, 2000);
    EXPECT_EQ(logic.delay, 25);

    logic.stationId = "";
    logic.wordAdjacentSpan = -3;  // negative spans and an empty station pass unchanged
    // Each span gets a different number, so two fields mixed up while saving or loading would show
    // in the second dialog.
    logic.wordMaxSpan = 7;
    logic.bitAdjacentSpan = 9;
    logic.bitMaxSpan = 11;
    logic.delay = 60000;
    ASSERT_TRUE(logic.Accept());
    EXPECT_EQ(device.StationID, "");
    EXPECT_EQ(device.WordAdjacentSpan, -3);
    EXPECT_EQ(device.IntervalDelay, 60000);

    CDevice next;
    next.SetParent(&net);
    CDeviceDialogLogic again(next, true);
    // An empty station is a remembered value like any other; the template's "1" must not take its
    // place.
    EXPECT_EQ(again.stationId, "");
    EXPECT_EQ(again.wordAdjacentSpan, -3);
    EXPECT_EQ(again.wordMaxSpan, 7);
    EXPECT_EQ(again.bitAdjacentSpan, 9);
    EXPECT_EQ(again.bitMaxSpan, 11);
    EXPECT_EQ(again.delay, 60000);
}

TEST_F(DeviceDialogTest, OkSequences)
{
    CDriver& tcp = AddDriver("Tcp", "Modbus TCP Device");
    CChannel& net = AddChannel<CNetWorkChannel>(tcp, "Net");
    CChannel& other = AddChannel<CNetWorkChannel>(tcp, "Other");
    CDevice& taken = AddDevice(net, "Device_");
    // "device_" collides with "Device_" under the same channel, while the same name under Other is
    // free. The delay accepts 0 and refuses 60001, one above its limit.
    struct Row {
        CChannel* channel;
        std::string name;
        long long delay;
        std::string message;
    } rows[] = {
        {&net, "", 0, Text(IDS_EDIT_INPUT_DEVICE_NAME)},
        {&net, "a.", 0, Text(IDS_NAME_DOES_NOT_ACCEPT_DOTS)},
        {&net, "device_", 0, Text(IDS_EDIT_NAME_EXISTS)},
        {&other, "Device_", 0, ""},
        {&net, "Free", 60001, Text(IDS_EDIT_NUMBER_OUT_OF_RANGE, {"0", "60000"})},
        {&net, "Free", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The device is given a parent but not added to it, so a row that succeeds does not occupy
        // the name for later rows.
        CDevice device;
        device.SetParent(row.channel);
        CDeviceDialogLogic logic(device, true);
        logic.name = row.name;
        logic.delay = row.delay;
        EXPECT_EQ(logic.Accept(), row.message.empty());
        EXPECT_EQ(TakeMessages(), row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
    }
    // Editing keeps its own name in another case.
    CDeviceDialogLogic edit(taken, false);
    edit.name = "DEVICE_";
    EXPECT_TRUE(edit.Accept());
    EXPECT_EQ(taken.GetName(), "DEVICE_");
}

TEST_F(DeviceDialogTest, GroupOkSequenceWritesNoProfile)
{
    CDriver& tcp = AddDriver("Tcp", "Modbus TCP Device");
    CDevice& device = AddDevice(AddChannel<CNetWorkChannel>(tcp, "Net"), "Dev");
    auto first = std::make_unique<CGroup>();
    first->SetName("Alpha");
    device.AddGroup(std::move(first));
    CGroup& beta = *device.AddGroup(std::make_unique<CGroup>());
    beta.SetName("Beta");

    CGroup fresh;
    fresh.SetParent(&device);
    CGroupDialogLogic logic(fresh, true);
    EXPECT_EQ(logic.name, "Group_");
    for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
             {"", Text(IDS_EDIT_INPUT_GROUP_NAME)}, {"x.y", Text(IDS_NAME_DOES_NOT_ACCEPT_DOTS)}, {"ALPHA", Text(IDS_EDIT_NAME_EXISTS)}}) {
        logic.name = name;
        EXPECT_FALSE(logic.Accept());
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{message});
    }
    // Leaving out the edited group must not hide its siblings: Beta cannot become "alpha" while
    // Alpha exists, but may become "Gamma".
    CGroupDialogLogic rename(beta, false);
    rename.name = "alpha";
    EXPECT_FALSE(rename.Accept());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_NAME_EXISTS)});
    rename.name = "Gamma";
    EXPECT_TRUE(rename.Accept());
    EXPECT_EQ(beta.GetName(), "Gamma");
    // The file does not exist even after an accepted rename, so neither the dialog nor the setup
    // above wrote to the profile.
    EXPECT_FALSE(std::filesystem::exists(m_profile->Path()));
}

} // namespace
