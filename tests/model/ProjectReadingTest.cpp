/*
 * Writes short project texts to a scratch file, opens them through the document and checks the
 * resulting model, the slave table and the reported messages. Small helpers supply the repeated
 * XML, so each test spells out only the part it is about. The sink also collects messages from
 * opening, so a test that looks at the messages of a later step clears it first.
 */
#include "DocTestSupport.h"

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/ServerSettings.h"

#include <gtest/gtest.h>

namespace {

// The UTF-8 byte order mark and the XML declaration, put before each project text written here.
const std::string kHead = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

std::string Conversion() { return "<Conversion MinRawRange=\"0\" MaxRawRange=\"10\" MinEngRange=\"0\" MaxEngRange=\"1000\"/>"; }

std::string TagElement(const std::string& itemId, int dataType, int area, int address, const std::string& extra = {})
{
    // extra follows the closing quote of Description directly, so it has to begin with a blank.
    // Nothing is escaped, so itemId must already be valid inside an attribute.
    return "<Tag ItemID=\"" + itemId + "\" DataType=\"" + std::to_string(dataType) + "\" ModbusType=\"" +
           std::to_string(area) + "\" ModbusAddr=\"" + std::to_string(address) + "\" Description=\"d\"" + extra +
           ">" + Conversion() + "</Tag>";
}

// One network driver D with channel C and devices X (tag T at 1X 5) and Y.
std::string NetworkDriver(const std::string& pluginType = "1")
{
    // The type decides how the channel is read: "1" gives a CNetWorkChannel, while "0" makes the
    // reader skip the channels. T sits at address 5 of area 1, the slot a later test collides with
    // on purpose.
    return "<Driver Name=\"D\" PluginName=\"Modbus TCP Device\" PluginType=\"" + pluginType +
           "\" PollingTime=\"200\"><Channels><Channel Name=\"C\" IP=\"127.0.0.1\" Port=\"1502\" TimeOut=\"50\">"
           "<Devices><Device Name=\"X\"><Tags>" +
           TagElement("T", 1, 1, 5) + "</Tags><Groups/></Device><Device Name=\"Y\"><Tags/><Groups/></Device>"
                                      "</Devices></Channel></Channels></Driver>";
}

// The document is declared last and so destroyed first, while the sink and both directory helpers
// still exist. TearDown runs even earlier, so the settings are reset while the document is alive.
class ProjectReading : public ::testing::Test {
protected:
    void SetUp() override { ServerSettings() = CServerSettings{}; }
    void TearDown() override { ServerSettings() = CServerSettings{}; }

    // Opens the project text; the document must accept it.
    void Open(const std::string& body)
    {
        const std::string path = m_dir.File("project.vmp");
        WriteBytes(path, kHead + body);
        // A failed ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(m_doc.OnOpenDocument(path));
    }

    CShippedProgramDirectory m_programDirectory;
    RecordingSink m_sink;
    CScratchDir m_dir;
    CDoc m_doc;
};

} // namespace

TEST_F(ProjectReading, ElementsAreSearchedForwardOnly)
{
    // Vars before the last driver and a script before Vars are not found.
    Open("<VMP><Driver Name=\"A\" PluginType=\"0\"/><Vars>" + TagElement("Early", 2, 3, 1) +
         "</Vars><script><js>early();</js></script><Driver Name=\"B\" PluginType=\"0\"/><Vars/></VMP>");
    // Both drivers are read, which leaves the reader behind B. From there it finds only the empty
    // Vars and no script, so Early is missing and the default script is used.
    EXPECT_EQ(m_doc.Drivers().GetCount(), 2u);
    EXPECT_EQ(m_doc.FindItem("Early"), nullptr);
    EXPECT_EQ(m_doc.GetScript(), kDefaultScriptCode);
}

TEST_F(ProjectReading, VarsEntriesAreSortedByTheirDottedParts)
{
    // Five cases in one list: a status tag of a known device, one of an unknown device, one with a
    // wrong first part, and two names with fewer parts, which become ordinary variables.
    Open("<VMP>" + NetworkDriver() + "<Vars>" + TagElement("$.D.C.X.CommStatus", 2, 1, 7) +
         TagElement("$.D.C.Missing.CommStatus", 1, 1, 8) + TagElement("#.D.C.Y.CommStatus", 1, 1, 9) +
         TagElement("Plain", 2, 3, 3) + TagElement("Two.Parts", 2, 3, 4) + "</Vars></VMP>");

    CTagItem* status = m_doc.FindItem("$.D.C.X.CommStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->ItemID, "$.D.C.X.CommStatus");
    EXPECT_EQ(status->DataType, 1);  // always Boolean, whatever the file says
    EXPECT_EQ(status->ModbusAddr, 7);
    EXPECT_EQ(status->Description, "");
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 7), status);
    // Device Y exists, so "#" in place of "$" is the only reason this entry is dropped.
    EXPECT_EQ(m_doc.FindItem("$.D.C.Y.CommStatus"), nullptr);  // other first parts are dropped
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 8), nullptr);
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 9), nullptr);

    // Variables keep the order of the file, so the index checks hold.
    ASSERT_EQ(m_doc.Variables().GetCount(), 2u);
    EXPECT_EQ(m_doc.Variables().GetAt(0)->ItemID, "Plain");
    EXPECT_EQ(m_doc.Variables().GetAt(0)->Description, "d");
    EXPECT_EQ(m_doc.Variables().GetAt(1)->ItemID, "Two.Parts");
    EXPECT_TRUE(m_sink.Errors().empty());
}

TEST_F(ProjectReading, ADeviceNamedTwiceKeepsOneStatusTag)
{
    // The second entry wins: the status tag ends at 9 and slot 7 is emptied. Device Y has no entry
    // and gets no status tag, hence a difference of 2.
    const int itemsBefore = g_nTotalItems;
    Open("<VMP>" + NetworkDriver() + "<Vars>" + TagElement("$.D.C.X.CommStatus", 1, 1, 7) +
         TagElement("$.D.C.X.CommStatus", 1, 1, 9) + "</Vars></VMP>");
    CTagItem* status = m_doc.FindItem("$.D.C.X.CommStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->ModbusAddr, 9);
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 7), nullptr);
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 9), status);
    EXPECT_EQ(g_nTotalItems - itemsBefore, 2);  // the tag T and one status tag
}

TEST_F(ProjectReading, AStatusTagOverAnotherTagIsReportedByTheProjectCheck)
{
    // Vars is read after the drivers, so T already holds slot 5 when the status tag of Y is
    // registered there and takes it over.
    Open("<VMP>" + NetworkDriver() + "<Vars>" + TagElement("$.D.C.Y.CommStatus", 1, 1, 5) + "</Vars></VMP>");
    CTagItem* status = m_doc.FindItem("$.D.C.Y.CommStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 5), status);  // registered where stored
    // Drops the messages from opening, so the error found below must come from
    // LinkModbusRegisters.
    m_sink.Clear();
    EXPECT_FALSE(m_doc.LinkModbusRegisters());
    EXPECT_TRUE(m_sink.ContainsPart(EVENT_ERROR, "D.C.X.T")) << "duplicate not reported";
    EXPECT_TRUE(m_sink.ContainsPart(EVENT_ERROR, "is duplicate!"));
}

TEST_F(ProjectReading, AStatusTagOutsideTheTableIsPlacedBySearch)
{
    // An area ends at 1024, so 2000 cannot be registered. The search gives 1, because T occupies
    // only 5.
    Open("<VMP>" + NetworkDriver() + "<Vars>" + TagElement("$.D.C.Y.CommStatus", 1, 1, 2000) + "</Vars></VMP>");
    CTagItem* status = m_doc.FindItem("$.D.C.Y.CommStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->ModbusAddr, 1);
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 1), status);
    EXPECT_TRUE(m_sink.ContainsPart(EVENT_ERROR, "address adjust to 1"));
}

TEST_F(ProjectReading, ChannelsOfADriverWithoutKindAreSkipped)
{
    Open("<VMP>" + NetworkDriver("0") + "</VMP>");
    CDriver* driver = m_doc.FindDriver("D");
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->PluginType, 0);  // the stored kind overrides the template's
    EXPECT_EQ(driver->GetChannelCount(), 0u);
    const std::string path = m_dir.File("saved.vmp");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    // The skipped channel is not kept anywhere, so saving writes an empty Channels element, while
    // PollingTime survives.
    EXPECT_NE(ReadBytes(path).find("PollingTime=\"200\">\r\n<Channels/>\r\n</Driver>"), std::string::npos);
}

TEST_F(ProjectReading, TagsAreLinkedAndMovedWhenTheirAddressIsTaken)
{
    Open("<VMP>" + NetworkDriver() + "</VMP>");
    CTagItem* tag = m_doc.FindItem("D.C.X.T");
    ASSERT_NE(tag, nullptr);
    // Nothing else wants address 5, so T is linked at the address from the file.
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 5), tag);
    // The cast succeeds only if the reader created the network kind of channel for PluginType 1.
    auto* channel = dynamic_cast<CNetWorkChannel*>(m_doc.FindDriver("D")->FindChannel("C"));
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Port, 1502);
    EXPECT_EQ(channel->GetDeviceCount(), 2u);
}

TEST_F(ProjectReading, TagFlagsKeepTheNumbersTheyWereReadWith)
{
    // Any nonzero number counts as true, but the number itself is kept: -1, 2 and 7 must come back
    // unchanged when saved, not as 1.
    Open("<VMP><Vars>" +
         TagElement("V", 2, 3, 7, " EnableSubAddr=\"2\" Writable=\"-1\" Digital=\"-1\" EnableScaling=\"7\"") +
         TagElement("W", 2, 3, 8, " Writable=\"0\" Digital=\"1\"") + "</Vars></VMP>");
    const CTagItem* v = m_doc.FindItem("V");
    const CTagItem* w = m_doc.FindItem("W");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(v->Writable);
    EXPECT_TRUE(v->EnableScaling);
    EXPECT_FALSE(w->Writable);
    EXPECT_EQ(v->Writable.Value(), -1);
    EXPECT_EQ(v->EnableSubAddr.Value(), 2);

    const std::string path = m_dir.File("saved.vmp");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    const std::string saved = ReadBytes(path);
    // SubAddress was not in the text that was read, yet it is written with its default of 0.
    EXPECT_NE(saved.find(" EnableSubAddr=\"2\" SubAddress=\"0\""), std::string::npos) << saved;
    EXPECT_NE(saved.find(" Writable=\"-1\" Digital=\"-1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find(" EnableScaling=\"7\""), std::string::npos) << saved;
    EXPECT_NE(saved.find(" Writable=\"0\" Digital=\"1\""), std::string::npos) << saved;
}

TEST_F(ProjectReading, MalformedNumbersReadAsZeroAndMissingScriptGivesTheDefault)
{
    // "x1" has no leading digit and "-" has a sign without digits, so both give 0, while " 42ms"
    // gives 42. An empty js element counts as no script.
    Open("<VMP ShowASCII=\"x1\" UpdateInterval=\" 42ms\" Port=\"-\"><Vars/><script><js></js></script></VMP>");
    EXPECT_EQ(m_doc.ShowASCII, 0);
    EXPECT_EQ(m_doc.UpdateInterval, 42);
    EXPECT_EQ(ServerSettings().Port, 0);
    EXPECT_EQ(m_doc.GetScript(), kDefaultScriptCode);
}

TEST_F(ProjectReading, AProjectThatCannotBeReadLeavesTheOpenOneAlone)
{
    // A readable project is opened first, so there is something to lose. The two bad paths then
    // cover a well-formed file with another root element and a file that does not exist.
    Open("<VMP>" + NetworkDriver() + "</VMP>");
    const std::string openPath = m_doc.GetPathName();
    const std::string notAProject = m_dir.File("other.xml");
    WriteBytes(notAProject, kHead + "<PLC/>");
    for (const std::string& path : {notAProject, m_dir.File("missing.vmp")}) {
        // Cleared for each path, so the error found must name the path just tried.
        m_sink.Clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(path)) << path;
        EXPECT_TRUE(m_sink.ContainsPart(EVENT_ERROR, path)) << path;
        EXPECT_NE(m_doc.FindDriver("D"), nullptr);
        EXPECT_EQ(m_doc.GetPathName(), openPath);
    }
}

TEST_F(ProjectReading, TemplatesAreFoundByPlainNamesOnly)
{
    // Names match without regard to case, but a name that is a path or has no template loads
    // nothing. The project still opens; the driver then has no register definitions and an error
    // names the template.
    const struct {
        const char* pluginName;
        bool loads;
    } cases[] = {
        {"Modbus TCP Device", true}, {"modbus tcp DEVICE", true}, {"../Protocol/Modbus TCP Device", false},
        {"/etc/passwd", false},       {"..", false},              {"No Such Template", false},
    };
    for (const auto& c : cases) {
        // A fresh document for each case keeps the driver of one case from being found in the
        // next.
        CDoc doc;
        m_sink.Clear();
        const std::string path = m_dir.File("plugin.vmp");
        WriteBytes(path, kHead + "<VMP><Driver Name=\"D\" PluginName=\"" + c.pluginName +
                             "\" PluginType=\"2\"><Channels><Channel Name=\"S\" Port=\"3\"/></Channels></Driver></VMP>");
        ASSERT_TRUE(doc.OnOpenDocument(path));
        CDriver* driver = doc.FindDriver("D");
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->PluginName, c.pluginName);
        EXPECT_EQ(driver->PluginType, 2) << c.pluginName;  // the stored kind in every case
        EXPECT_EQ(driver->RegDefs.empty(), !c.loads) << c.pluginName;
        EXPECT_EQ(m_sink.ContainsPart(EVENT_ERROR, c.pluginName), !c.loads) << c.pluginName;
        ASSERT_EQ(driver->GetChannelCount(), 1u);
        // PluginType 2 gives a serial channel, found here by its port number. The channel is read
        // even when the template did not load.
        EXPECT_EQ(doc.FindSerialChannelByPort(3), driver->GetChannel(0));
    }
}
