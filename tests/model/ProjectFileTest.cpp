/*
 * Builds a project in memory, saves it and compares the bytes with stored fixture files, then
 * opens a fixture and checks the model that comes out. The builder, the fixture SmallProject.vmp
 * and the read-back test describe the same project, so a change to one has to be carried into the
 * others. Server settings live outside the document in one shared object, which is why each test
 * starts and ends by resetting them.
 */
#include "DocTestSupport.h"

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/ServerSettings.h"
#include "model/xml/XmlDoc.h"

#include <gtest/gtest.h>

namespace {

// Contains & and <, which cannot stand bare in XML text, and a line feed, so saving and reading
// must both treat the script as data.
const char* const kSmallScript = "var a = 1 & 3;\nif (a < 2) { a = 0; }";

std::unique_ptr<CTagItem> MakeTag(const std::string& name, int dataType, int area, int address)
{
    // Only fills in fields. The tag takes no slot in a slave table until it is linked, so area and
    // address are just the wanted place.
    auto tag = std::make_unique<CTagItem>();
    tag->ItemID = name;
    tag->DataType = dataType;
    tag->ModbusType = area;
    tag->ModbusAddr = address;
    return tag;
}

// The project of the SmallProject fixture, built the way the dialogs build one.
void BuildSmallProject(CDoc& doc)
{
    // Works on the shared settings by reference. They are reset first because they are saved with
    // the project, and a leftover value would change the bytes.
    CServerSettings& server = ServerSettings();
    server = CServerSettings{};
    server.Port = 5020;
    server.DeviceID = 7;
    server.ComPort = 1;
    server.BaudRate = 6;
    server.Paritybits = 2;
    server.WhichPort = 1;
    doc.ShowASCII = 1;
    doc.UpdateInterval = 250;

    auto plc1 = std::make_unique<CDriver>();
    plc1->SetName("PLC1");
    plc1->PluginName = "Tamrick R9 PLC";
    // The template is looked up by PluginName, so the name has to be set before this call. A
    // failing ASSERT leaves only this helper; the calling test runs on with a half-built project.
    ASSERT_TRUE(plc1->LoadProtocol());
    plc1->PollingTime = 500;
    auto eth = std::make_unique<CNetWorkChannel>();
    eth->SetName("Eth");
    eth->IP = "127.0.0.1";
    eth->Port = 5020;
    eth->TimeOut = 300;
    auto dev1 = std::make_unique<CDevice>();
    dev1->SetName("Dev1");
    dev1->WordSwap = 1;
    auto run = MakeTag("Run", 1, 0, 1);
    run->RegisterID = 2;
    run->RegisterName = "Y";
    run->Address = "0";
    run->Writable = true;
    run->Digital = true;
    run->Description = "Run command";
    dev1->AddTag(std::move(run));
    auto group = std::make_unique<CGroup>();
    group->SetName("Grp");
    auto speed = MakeTag("Speed", 6, 3, 1);
    speed->RegisterID = 6;
    speed->RegisterName = "D";
    speed->Address = "100";
    speed->Writable = true;
    // Angle brackets and quotes make this attribute value depend on escaping. The read-back test
    // expects the same characters again.
    speed->Description = "Speed <rpm> \"set\"";
    speed->SaveToHistory = 1;
    speed->EnableScaling = true;
    // The order is MinEngRange, MaxEngRange, MinRawRange, MaxRawRange: raw 0.5 to 12.5 stands
    // against 0 to 1500. The file writes the raw pair first.
    speed->Scaling = {0, 1500, 0.5, 12.5};
    group->AddTag(std::move(speed));
    dev1->AddGroup(std::move(group));
    eth->AddDevice(std::move(dev1));
    plc1->AddChannel(std::move(eth));
    // The tree is built from the inside out: each part is filled in, then moved into its parent,
    // after which the local pointer is empty. release() hands the finished driver to the document,
    // which frees its tags when it is destroyed.
    doc.AddDriver(plc1.release(), false);

    auto plc2 = std::make_unique<CDriver>();
    plc2->SetName("PLC2");
    plc2->PluginName = "Tamrick R7 PLC";
    ASSERT_TRUE(plc2->LoadProtocol());
    auto com = std::make_unique<CSerialPortChannel>();
    com->SetName("COM");
    com->Port = 1;
    com->Baud = 19200;
    com->DataBits = 7;
    com->Parity = 2;
    auto dev2 = std::make_unique<CDevice>();
    dev2->SetName("Dev2");
    dev2->StationID = "2";
    dev2->IntervalDelay = 50;
    dev2->WordMaxSpan = 16;
    dev2->BitMaxSpan = 32;
    auto level = MakeTag("Level", 2, 2, 1);
    level->RegisterID = 5;
    level->RegisterName = "D";
    level->Address = "20";
    level->EnableSubAddr = true;
    level->SubAddress = 3;
    level->Description = "Tank level";
    dev2->AddTag(std::move(level));
    com->AddDevice(std::move(dev2));
    plc2->AddChannel(std::move(com));
    doc.AddDriver(plc2.release(), false);

    auto counter = MakeTag("Counter", 4, 3, 10);
    counter->Writable = true;
    counter->Description = "Cycle counter";
    // Keep the raw pointer, since counter is empty after release() and the tag still has to be
    // linked once the document holds it.
    CTagItem* added = counter.get();
    doc.AddVariable(counter.release());
    added->LinkByArea(doc.SlaveTable());
    doc.SetScript(kSmallScript);
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // Stepping on by to.size() skips the text just put in, so a replacement that contains the
    // searched text is not replaced again. The searched text must not be empty, or the loop would
    // find a match at every position.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override { ServerSettings() = CServerSettings{}; }
    void TearDown() override { ServerSettings() = CServerSettings{}; }

    CShippedProgramDirectory m_programDirectory;
    RecordingSink m_sink;
    CScratchDir m_dir;
};

} // namespace

TEST_F(ProjectFile, EmptyProjectIsWrittenByteForByte)
{
    CDoc doc;
    const std::string path = m_dir.File("empty.vmp");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture("EmptyProject.vmp")));
}

TEST_F(ProjectFile, SmallProjectIsWrittenByteForByte)
{
    // The item count is global, so only the difference counts. The inner block destroys the
    // document before the last check, which shows that every item it added is gone.
    const int itemsBefore = g_nTotalItems;
    {
        CDoc doc;
        BuildSmallProject(doc);
        const std::string path = m_dir.File("small.vmp");
        ASSERT_TRUE(doc.OnSaveDocument(path));
        EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture("SmallProject.vmp")));
        // Run, Speed, Level and Counter, plus one status tag each for Dev1 and Dev2.
        EXPECT_EQ(g_nTotalItems - itemsBefore, 6);  // four tags and two status tags
    }
    EXPECT_EQ(g_nTotalItems, itemsBefore);
}

TEST_F(ProjectFile, SmallProjectReadsBackToTheSameModel)
{
    CDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Fixture("SmallProject.vmp")));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_sink.Errors().empty()) << m_sink.Errors().front();
    EXPECT_EQ(doc.ShowASCII, 1);
    EXPECT_EQ(doc.UpdateInterval, 250);
    EXPECT_EQ(ServerSettings().Port, 5020);
    EXPECT_EQ(ServerSettings().WhichPort, 1);
    ASSERT_EQ(doc.Drivers().GetCount(), 2u);

    CDriver* plc1 = doc.FindDriver("PLC1");
    ASSERT_NE(plc1, nullptr);
    EXPECT_EQ(plc1->PluginType, 1);
    EXPECT_EQ(plc1->PollingTime, 500);
    // Register definitions come from the template found through PluginName, so the count also
    // shows that the template was loaded on opening.
    EXPECT_EQ(plc1->RegDefs.size(), 9u);
    auto* eth = dynamic_cast<CNetWorkChannel*>(plc1->FindChannel("Eth"));
    ASSERT_NE(eth, nullptr);
    EXPECT_EQ(eth->IP, "127.0.0.1");
    EXPECT_EQ(eth->Port, 5020);
    EXPECT_EQ(eth->TimeOut, 300);

    CTagItem* speed = doc.FindItem("PLC1.Eth.Dev1.Grp.Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->Description, "Speed <rpm> \"set\"");
    EXPECT_EQ(speed->DataType, 6);
    EXPECT_EQ(speed->ModbusType, 3);
    EXPECT_EQ(speed->ModbusAddr, 1);
    EXPECT_EQ(speed->Scaling.MinRawRange, 0.5);
    EXPECT_EQ(speed->Scaling.MaxRawRange, 12.5);
    EXPECT_EQ(speed->Scaling.MaxEngRange, 1500);
    EXPECT_EQ(doc.SlaveTable().GetTagHandle(3, 1), speed);

    CTagItem* level = doc.FindItem("PLC2.COM.Dev2.Level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->EnableSubAddr);
    EXPECT_EQ(level->SubAddress, 3);
    auto* com = dynamic_cast<CSerialPortChannel*>(doc.FindDriver("PLC2")->FindChannel("COM"));
    ASSERT_NE(com, nullptr);
    EXPECT_EQ(com->Baud, 19200);
    EXPECT_EQ(com->DataBits, 7);

    // A status tag is found by its driver, channel and device; the last part of the name is not
    // compared, so "anything" works.
    CTagItem* status = doc.FindItem("$.PLC2.COM.Dev2.anything");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->ModbusAddr, 2);
    EXPECT_EQ(status->Description, "");
    EXPECT_EQ(doc.SlaveTable().GetTagHandle(1, 2), status);
    ASSERT_NE(doc.FindItem("Counter"), nullptr);
    EXPECT_EQ(doc.FindItem("Counter")->ModbusAddr, 10);
    EXPECT_EQ(doc.GetScript(), kSmallScript);

    // Saved again, only the status tags' descriptions differ: the file does not keep them.
    const std::string again = m_dir.File("again.vmp");
    // Saving what was just read must give the fixture again, which catches fields that are written
    // but not read back.
    ASSERT_TRUE(doc.OnSaveDocument(again));
    std::string expected = ReadBytes(Fixture("SmallProject.vmp"));
    expected = Replace(expected, "Description=\"PLC1.Eth.Dev1.CommStatus\"", "Description=\"\"");
    expected = Replace(expected, "Description=\"PLC2.COM.Dev2.CommStatus\"", "Description=\"\"");
    EXPECT_EQ(ReadBytes(again), expected);
}

TEST_F(ProjectFile, ConversionNumbersKeepEveryDigit)
{
    CDoc doc;
    auto tag = MakeTag("Ratio", 6, 3, 1);
    // 0.1 + 0.2 and 1.0 / 3 need 17 and 16 digits. Six digits would give 0.3 and 0.333333, and the
    // exact comparisons after rereading would fail.
    tag->Scaling = {0.1 + 0.2, 1.0 / 3, 1e-7, 1234567.25};
    doc.AddVariable(tag.release());
    const std::string path = m_dir.File("ratio.vmp");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_NE(ReadBytes(path).find("MinRawRange=\"1e-07\" MaxRawRange=\"1234567.25\" MinEngRange=\"0.30000000000000004\" "
                                   "MaxEngRange=\"0.3333333333333333\""),
              std::string::npos);

    CDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    CTagItem* ratio = reread.FindItem("Ratio");
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->Scaling.MinEngRange, 0.1 + 0.2);
    EXPECT_EQ(ratio->Scaling.MaxEngRange, 1.0 / 3);
    EXPECT_EQ(ratio->Scaling.MinRawRange, 1e-7);
    EXPECT_EQ(ratio->Scaling.MaxRawRange, 1234567.25);
}
