/*
 * Checks how a CDriver fills itself from an XML template chosen by its PluginName. The fixture
 * points the program directory at a scratch directory with a Protocol folder, and a test writes a
 * template there, loads it and compares the driver's fields. The program directory is shared by
 * the whole process, so whoever sets it here also puts it back with an empty string. The last test
 * looks at that setting on its own, without the fixture.
 */
#include "DocTestSupport.h"

#include "model/Driver.h"

#include <gtest/gtest.h>

namespace {

class ProtocolTemplate : public ::testing::Test {
protected:
    // Both members are built before this body runs, so the scratch directory exists when its path
    // is used.
    ProtocolTemplate()
    {
        std::filesystem::create_directory(m_dir.Path() / "Protocol");
        SetProgramDirectory(m_dir.Path().string());
    }
    // The body of a destructor runs before the members are destroyed, so the setting is dropped
    // while the scratch directory is still there.
    ~ProtocolTemplate() override { SetProgramDirectory({}); }

    void WriteTemplate(const std::string& name, const std::string& body)
    {
        // The byte-order mark and the XML declaration go in front of every body, so the reader has
        // to accept both. The hex escape ends at the '<', which is not a hex digit.
        WriteBytes((m_dir.Path() / "Protocol" / (name + ".xml")).string(),
                   "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body);
    }

    RecordingSink m_sink;
    CScratchDir m_dir;
};

} // namespace

TEST_F(ProtocolTemplate, SerialTemplateFillsTheDriver)
{
    // The driver type is matched without regard to case. Of the flag spellings used here only
    // "true" counts: "yes" and "1" are read as false. The Other element between the two registers
    // is passed over.
    WriteTemplate("Serial", "<PLC DriverType=\"serialport\" BaudRate=\"19200\" DataBit=\"7\" StopBit=\"2\" Parity=\"2\" "
                            "FlowCtrl=\"0\" TimeOuts=\"500\" IP=\"10.0.0.1\"><Regs StationID=\"3\" ShowWordSwap=\"true\" "
                            "IntervalDelay=\"9\" AnalaogMax=\"16\"><Reg RegName=\"D\" RegID=\"5\" IsDigital=\"true\" "
                            "Writable=\"yes\" Description=\"data\"/><Other/><Reg RegName=\"M\" RegID=\"2\" "
                            "IsDigital=\"1\"/></Regs></PLC>");
    CDriver driver;
    driver.PluginName = "Serial";
    ASSERT_TRUE(driver.LoadProtocol());
    EXPECT_EQ(driver.PluginType, 2);
    // The combo fields hold positions, not the values themselves: 19200 becomes 6, 7 data bits
    // become 0 and 2 stop bits become 1.
    EXPECT_EQ(driver.BaudRateIndex, 6);
    EXPECT_EQ(driver.DataBitsIndex, 0);
    EXPECT_EQ(driver.StopBit, 1);
    EXPECT_EQ(driver.Parity, 2);
    EXPECT_EQ(driver.TimeOut, 500);
    EXPECT_EQ(driver.IP, "192.168.1.100");  // network attributes are not read for a serial template
    EXPECT_EQ(driver.StationID, "3");
    EXPECT_EQ(driver.ShowWordSwap, 1);
    EXPECT_EQ(driver.IntervalDelay, 9);
    EXPECT_EQ(driver.AnalaogMax, 16);
    ASSERT_EQ(driver.RegDefs.size(), 2u);
    EXPECT_TRUE(driver.RegDefs[0].IsDigital);
    EXPECT_FALSE(driver.RegDefs[0].Writable);
    EXPECT_EQ(driver.RegDefs[0].Description, "data");
    EXPECT_FALSE(driver.RegDefs[1].IsDigital);
    EXPECT_EQ(driver.FindRegID("m"), 2);

    ASSERT_TRUE(driver.LoadProtocol());  // a second load replaces the table
    EXPECT_EQ(driver.RegDefs.size(), 2u);
}

TEST_F(ProtocolTemplate, UnknownValuesLeaveTheFieldsAlone)
{
    const struct {
        const char* plc;
        int pluginType;
        int baudIndex;
        int dataBitsIndex;
    } cases[] = {
        {"<PLC DriverType=\"SerialPort\" BaudRate=\"0\" DataBit=\"6\"/>", 2, 5, 1},
        {"<PLC DriverType=\"SerialPort\" BaudRate=\"fast\" DataBit=\"65543\"/>", 2, 5, 0},  // low 16 bits: 7
        {"<PLC DriverType=\"Radio\" BaudRate=\"300\"/>", 0, 5, 1},
        {"<PLC DriverType=\"NETWORK\" Port=\"1502\"/>", 1, 5, 1},
    };
    // Each case starts from a new driver, so a value that is not recognised shows the default:
    // plugin type 0, baud index 5, data bits index 1.
    for (const auto& c : cases) {
        WriteTemplate("Case", c.plc);
        CDriver driver;
        driver.PluginName = "Case";
        EXPECT_TRUE(driver.LoadProtocol()) << c.plc;
        EXPECT_EQ(driver.PluginType, c.pluginType) << c.plc;
        EXPECT_EQ(driver.BaudRateIndex, c.baudIndex) << c.plc;
        EXPECT_EQ(driver.DataBitsIndex, c.dataBitsIndex) << c.plc;
        EXPECT_TRUE(driver.RegDefs.empty());
    }
}

TEST_F(ProtocolTemplate, AnUnreadableTemplateKeepsTheRegisterTable)
{
    WriteTemplate("Good", "<PLC DriverType=\"NetWork\" Port=\"1502\"><Regs><Reg RegName=\"D\" RegID=\"1\"/></Regs></PLC>");
    WriteTemplate("NoPlc", "<Other DriverType=\"SerialPort\"/>");
    CDriver driver;
    driver.PluginName = "Good";
    ASSERT_TRUE(driver.LoadProtocol());
    // The third name leads to a template that exists, so it is the path inside the name that gets
    // it refused, not a missing file.
    for (const char* name : {"NoPlc", "Missing", "../Protocol/Good"}) {
        // Without this an error left by the previous name could satisfy the check below.
        m_sink.Clear();
        driver.PluginName = name;
        EXPECT_FALSE(driver.LoadProtocol()) << name;
        EXPECT_TRUE(m_sink.ContainsPart(EVENT_ERROR, name)) << name;
        EXPECT_EQ(driver.RegDefs.size(), 1u) << name;
        EXPECT_EQ(driver.PluginType, 1) << name;
        EXPECT_EQ(driver.Port, 1502) << name;
    }
}

TEST_F(ProtocolTemplate, PathIsInTheProgramsProtocolDirectory)
{
    WriteTemplate("Modbus TCP Device", "<PLC/>");
    CDriver driver;
    driver.PluginName = "MODBUS tcp device";
    // The result has the spelling of the file on disk, not that of PluginName.
    EXPECT_EQ(driver.GetProtocolPath(), (m_dir.Path() / "Protocol" / "Modbus TCP Device.xml").string());
    driver.PluginName = "sub/Modbus TCP Device";
    EXPECT_EQ(driver.GetProtocolPath(), "");
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryUnlessSet)
{
    EXPECT_EQ(GetProgramDirectory(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
    // The trailing slash is dropped when the directory is read back.
    SetProgramDirectory("/opt/velmora/");
    EXPECT_EQ(GetProgramDirectory(), "/opt/velmora");
    SetProgramDirectory({});
    EXPECT_NE(GetProgramDirectory(), "/opt/velmora");
}
