/*
 * Checks the rules behind the network and serial channel dialogs without opening a window. A test
 * gives a channel its parent driver, wraps it in a logic object, sets fields as a user would and
 * calls Accept. For a new channel the fields start from the driver type's template or from values
 * remembered in the profile; for an existing one they come from the channel. Accept either refuses
 * with one message, or stores into the channel and remembers the values under the driver type's
 * name, where the next new dialog finds them.
 */
#include "ui/edit/ChannelDialogLogic.h"

#include "EditFixture.h"
#include "model/StringIds.h"

namespace {

using ChannelDialogTest = EditFixture;

TEST_F(ChannelDialogTest, NetworkDefaultsComeFromTheTemplateThenFromTheProfile)
{
    CDriver& driver = AddDriver("Drv", "Modbus TCP Device");
    CNetWorkChannel channel;
    // The parent has to be set before the logic is built, because the defaults depend on the
    // driver's type.
    channel.SetParent(&driver);
    CNetworkChannelLogic first(channel, true);
    EXPECT_EQ(first.name, "Channel_");
    EXPECT_EQ(first.ip, "192.168.1.100");
    EXPECT_EQ(first.port, 502);
    EXPECT_EQ(first.timeOut, 1000);

    first.ip = "127.0.0.1";
    first.port = 0;  // any port is accepted
    // 99 lies below the minimum and is raised to 100 rather than refused. The raised value goes to
    // the channel, back into the field and into the profile.
    first.timeOut = 99;
    ASSERT_TRUE(first.Accept());
    EXPECT_EQ(channel.TimeOut, 100);
    EXPECT_EQ(first.timeOut, 100);
    // A second profile object on the same path shows that the values reached the file, not only
    // the memory of m_profile.
    CProfile reread(m_profile->Path());
    EXPECT_EQ(reread.GetString("Modbus TCP Device", "IP"), "127.0.0.1");
    EXPECT_EQ(reread.GetInt("Modbus TCP Device", "Port", -1), 0);
    EXPECT_EQ(reread.GetInt("Modbus TCP Device", "NetWorkTimeOuts", -1), 100);

    CNetWorkChannel next;
    next.SetParent(&driver);
    CNetworkChannelLogic again(next, true);
    EXPECT_EQ(again.ip, "127.0.0.1");
    EXPECT_EQ(again.port, 0);
    EXPECT_EQ(again.timeOut, 100);
}

TEST_F(ChannelDialogTest, NetworkOkSequence)
{
    CDriver& driver = AddDriver("Drv", "Modbus TCP Device");
    AddChannel<CNetWorkChannel>(driver, "Line");
    // One attempt to add a channel beside "Line". "LINE" collides because names are compared
    // without case. The address is refused only when empty, so "x" passes. Timeouts of 0 and 100
    // both store 100, while 101 stays 101.
    struct Row {
        std::string name, ip;
        long long timeOut;
        std::string message;
        int stored;
    } rows[] = {
        {"", "1.2.3.4", 500, Text(IDS_EDIT_INPUT_CHANNEL_NAME), 0},
        {"A.B", "1.2.3.4", 500, Text(IDS_NAME_DOES_NOT_ACCEPT_DOTS), 0},
        {"New", "", 500, Text(IDS_PLEASE_INPUT_IP_ADDRESS), 0},
        {"LINE", "1.2.3.4", 500, Text(IDS_EDIT_NAME_EXISTS), 0},
        {"New", "x", 0, "", 100},
        {"New", "x", 100, "", 100},
        {"New", "x", 101, "", 101},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + "/" + row.ip + "/" + std::to_string(row.timeOut));
        CNetWorkChannel channel;
        channel.SetParent(&driver);
        CNetworkChannelLogic logic(channel, true);
        logic.name = row.name;
        logic.ip = row.ip;
        logic.timeOut = row.timeOut;
        EXPECT_EQ(logic.Accept(), row.message.empty());
        EXPECT_EQ(TakeMessages(), row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
        if (row.message.empty())
            EXPECT_EQ(channel.TimeOut, row.stored);
        else
            EXPECT_EQ(channel.GetName(), "Channel_");
    }
}

// A COM port may belong to one channel across all drivers, or to the RTU server while that is
// enabled. Ports count from 0 inside and from 1 in messages: Port 2 is reported as "3".
TEST_F(ChannelDialogTest, SerialComPortHasOneUser)
{
    CDriver& rtu = AddDriver("Rtu", "Modbus RTU Device");
    CDriver& plc = AddDriver("Plc", "Tamrick R7 PLC");
    CSerialPortChannel& onCom3 = AddChannel<CSerialPortChannel>(plc, "Line");
    onCom3.Port = 2;
    CSerialPortChannel& onCom2 = AddChannel<CSerialPortChannel>(rtu, "Two");
    onCom2.Port = 1;
    const std::string rtuServer = Text(IDS_COM_ALREADY_OCCUPIED_BY, {"2", "Modbus RTU Slave"});
    // Being the present user of a port does not help against the server: onCom2 is refused its own
    // Port 1 while the server is on and accepted once it is off.
    struct Row {
        const char* what;
        bool serverOnCom2;
        CSerialPortChannel* edited;  // null: a new channel of Rtu
        int port;
        std::string message;
    } rows[] = {
        {"free port", true, nullptr, 3, ""},
        {"port of a channel of another driver", false, nullptr, 2, Text(IDS_COM_ALREADY_OCCUPIED_BY, {"3", "Plc.Line"})},
        {"the RTU server's port", true, nullptr, 1, rtuServer},
        {"the RTU server's port, editing its old user", true, &onCom2, 1, rtuServer},
        {"own port while the server is off", false, &onCom2, 1, ""},
        {"another channel's port while editing", false, &onCom2, 2, Text(IDS_COM_ALREADY_OCCUPIED_BY, {"3", "Plc.Line"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ServerSettings().EnablePort = row.serverOnCom2 ? 1 : 0;
        ServerSettings().ComPort = 1;
        // Gets a parent but is never added to the driver, so the port accepted in one row is not
        // occupied in the next.
        CSerialPortChannel fresh;
        fresh.SetParent(&rtu);
        fresh.SetName("Fresh");
        CSerialPortChannel& channel = row.edited ? *row.edited : fresh;
        CSerialChannelLogic logic(m_doc, channel, row.edited == nullptr);
        logic.portIndex = row.port;
        EXPECT_EQ(logic.Accept(), row.message.empty());
        EXPECT_EQ(TakeMessages(), row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
    }
    EXPECT_EQ(onCom2.Port, 1);
}

TEST_F(ChannelDialogTest, SerialValuesOutsideTheListsAreKeptNeverStoredAsMinusOne)
{
    CDriver& driver = AddDriver("Rtu", "Modbus RTU Device");
    CSerialPortChannel& channel = AddChannel<CSerialPortChannel>(driver, "Line");
    channel.Port = 25;  // beyond COM20
    channel.Baud = 14400;
    channel.DataBits = 6;
    channel.Flow = 5;
    channel.Parity = 7;
    channel.Stop = 1;
    // An index of -1 means that the list has no entry for the stored value. Accept must then leave
    // the channel's value alone instead of translating -1.
    CSerialChannelLogic logic(m_doc, channel, false);
    EXPECT_EQ(logic.portIndex, -1);
    EXPECT_EQ(logic.baudIndex, -1);
    EXPECT_EQ(logic.dataBitsIndex, -1);
    EXPECT_EQ(logic.flowIndex, -1);
    EXPECT_EQ(logic.parityIndex, -1);
    EXPECT_EQ(logic.stopBitsIndex, 1);  // any stop value other than 0 shows "2"
    ASSERT_TRUE(logic.Accept());
    EXPECT_EQ(channel.Port, 25);
    EXPECT_EQ(channel.Baud, 14400);
    EXPECT_EQ(channel.DataBits, 6);
    EXPECT_EQ(channel.Flow, 5);
    EXPECT_EQ(channel.Parity, 7);
    // Stop is the exception: 1 is shown as index 1, and accepting stores that entry's value 2. The
    // profile keeps the index, hence 1 below.
    EXPECT_EQ(channel.Stop, 2);
    // Only what the lists showed is remembered.
    CProfile reread(m_profile->Path());
    EXPECT_FALSE(reread.HasEntry("Modbus RTU Device", "Baud"));
    EXPECT_FALSE(reread.HasEntry("Modbus RTU Device", "Flow"));
    EXPECT_EQ(reread.GetInt("Modbus RTU Device", "StopBits", -1), 1);
}

TEST_F(ChannelDialogTest, SerialDefaultsWrittenAndReadBack)
{
    CDriver& driver = AddDriver("Rtu", "Modbus RTU Device");
    CSerialPortChannel channel;
    channel.SetParent(&driver);
    CSerialChannelLogic first(m_doc, channel, true);
    EXPECT_EQ(first.portIndex, 0);
    EXPECT_EQ(first.baudIndex, 6);  // the template's 19200
    EXPECT_EQ(first.dataBitsIndex, 1);
    EXPECT_EQ(first.timeOut, 500);

    // The fields are list positions, not values: baud position 10 stores 115200, data bits
    // position 0 stores 7 and stop bits position 1 stores 2. Flow and parity store the position
    // itself.
    first.portIndex = 4;
    first.baudIndex = 10;
    first.dataBitsIndex = 0;
    first.flowIndex = 1;
    first.stopBitsIndex = 1;
    first.parityIndex = 2;
    first.timeOut = 60000;
    ASSERT_TRUE(first.Accept());
    EXPECT_EQ(channel.Port, 4);
    EXPECT_EQ(channel.Baud, 115200);
    EXPECT_EQ(channel.DataBits, 7);
    EXPECT_EQ(channel.Flow, 1);
    EXPECT_EQ(channel.Stop, 2);
    EXPECT_EQ(channel.Parity, 2);

    CSerialPortChannel next;
    next.SetParent(&driver);
    CSerialChannelLogic again(m_doc, next, true);
    EXPECT_EQ(again.portIndex, 0);  // the port is never remembered
    EXPECT_EQ(again.baudIndex, 10);
    EXPECT_EQ(again.dataBitsIndex, 0);
    EXPECT_EQ(again.flowIndex, 1);
    EXPECT_EQ(again.stopBitsIndex, 1);
    EXPECT_EQ(again.parityIndex, 2);
    EXPECT_EQ(again.timeOut, 60000);

    // One below and one above the permitted range of 10 to 60000; 60000 itself was accepted above.
    // Unlike the network timeout, a low value is refused here, not raised.
    for (long long timeOut : {9LL, 60001LL}) {
        again.timeOut = timeOut;
        EXPECT_FALSE(again.Accept());
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_NUMBER_OUT_OF_RANGE, {"10", "60000"})});
    }
}

} // namespace
