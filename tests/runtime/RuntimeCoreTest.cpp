// The gateway stand-in's simulation core: project reading, live values, messages, history,
// settings and the command line.
#include "runtime/RuntimeOptions.h"
#include "runtime/RuntimeState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <fstream>
#include <iterator>

namespace {

// This fixture feeds both the parsing tests and the state test at the end, and its contents are
// spelled out in the expectations: two drivers, the Pump and Robot devices, their tags and the
// variable Counter. A tag added to it, moved or renamed changes the item indexes and the message
// and history counts checked below.
const std::string kPlant = VELMORA_FIXTURE_DIR "/Plant.vmp";

// Keeps the order of the items, so comparing the result with a list checks in one step which items
// exist and where they stand.
std::vector<std::string> Names(const std::vector<CRuntimeItem>& items)
{
    std::vector<std::string> names;
    for (const CRuntimeItem& item : items)
        names.push_back(item.Name);
    return names;
}

} // namespace

// Parses the fixture once and checks it twice: first the nested drivers, channels, devices and
// tags, then the flat list that Items() makes of them.
TEST(RuntimeProjectTest, ReadsTheProjectFileIntoItemsInTreeOrder)
{
    CRuntimeProject project;
    const Result result = ReadRuntimeProjectFile(kPlant, project);
    ASSERT_TRUE(result.m_ok) << result.m_error;
    EXPECT_EQ(project.WhichPort, 1);
    EXPECT_EQ(project.UpdateInterval, 5);
    EXPECT_EQ(project.BaudRate, 5);
    ASSERT_EQ(project.Drivers.size(), 2u);
    EXPECT_EQ(project.Drivers[0].PluginType, 2);
    EXPECT_EQ(project.Drivers[0].Channels[0].Baud, 9600);
    EXPECT_EQ(project.Drivers[1].Channels[0].IP, "127.0.0.1");
    // The script and the description below contain characters that have a meaning in XML (&, < and
    // >); both must arrive as plain text, with no entities left in them.
    EXPECT_EQ(project.ScriptCode, "var x = 1 && 2;");
    const CRuntimeTag& speed = project.Drivers[0].Channels[0].Devices[0].Tags[1];
    EXPECT_EQ(speed.Description, "Motor <speed>");
    EXPECT_EQ(speed.Scaling.MaxEngRange, 1000);

    const std::vector<CRuntimeItem> items = project.Items();
    // The order is part of the contract: the tags device by device, a device's own tags before
    // those of its groups, then one status item for each device, and the variables last.
    EXPECT_EQ(Names(items), (std::vector<std::string>{
                                "Line1.Port1.Pump.Running", "Line1.Port1.Pump.Speed", "Line1.Port1.Pump.Flow",
                                "Line1.Port1.Pump.Setpoint", "Line1.Port1.Pump.Total", "Line1.Port1.Pump.Alarms.Label",
                                "Line1.Port1.Pump.Alarms.Since", "Cell.Net.Robot.Angle", "$.Line1.Port1.Pump.CommStatus",
                                "$.Cell.Net.Robot.CommStatus", "Counter"}));
    // Index 8 is the Pump's CommStatus and index 10 is Counter, so the flag tells status items
    // from variables although both follow the tags.
    EXPECT_TRUE(items[8].Status);
    EXPECT_FALSE(items[10].Status);
    EXPECT_EQ(items[1].SaveToHistory, 1);
    EXPECT_FALSE(items[4].Writable);
}

// The device X has neither tags nor a status entry, so the only item must be made from its place
// in the tree: "$." followed by driver, channel and device, then ".CommStatus".
TEST(RuntimeProjectTest, DeviceWithoutStatusEntryStillHasItsStatusItem)
{
    CRuntimeProject project;
    ASSERT_TRUE(ReadRuntimeProject("<VMP><Driver Name=\"D\" PluginType=\"1\"><Channels><Channel Name=\"C\">"
                                   "<Devices><Device Name=\"X\"/></Devices></Channel></Channels></Driver></VMP>",
                                   project)
                    .m_ok);
    const std::vector<CRuntimeItem> items = project.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, "$.D.C.X.CommStatus");
    EXPECT_TRUE(items[0].Status);
}

TEST(RuntimeProjectTest, UnreadableTextIsAFailureWithItsLine)
{
    struct Case {
        const char* text;
        std::size_t line;
    };
    const Case cases[] = {
        {"<VMP>\n<Driver>\n</VMP>", 3},
        {"<?xml version=\"1.0\"?>\r\n<Other/>\r\n", 0},
        {"", 1},
    };
    for (const Case& c : cases) {
        CRuntimeProject project;
        // A marker that differs from the value expected after the failure. Finding 2 afterwards
        // shows that a failed read overwrites the caller's project instead of leaving the old
        // content in it.
        project.WhichPort = 7;
        const Result result = ReadRuntimeProject(c.text, project);
        EXPECT_FALSE(result.m_ok) << c.text;
        EXPECT_FALSE(result.m_error.empty());
        EXPECT_EQ(result.m_where, c.line) << c.text;
        EXPECT_EQ(project.WhichPort, 2) << "left empty";
    }
    CRuntimeProject project;
    EXPECT_FALSE(ReadRuntimeProjectFile(VELMORA_FIXTURE_DIR "/missing.vmp", project).m_ok);
}

// Feeds the same bytes in pieces of different sizes and expects the project that reading the file
// in one go gives. One reader serves all rounds, so Finish must also leave it ready for the next
// document.
TEST(RuntimeProjectTest, ReadingInPiecesGivesTheWholeFilesProject)
{
    CRuntimeProject whole;
    ASSERT_TRUE(ReadRuntimeProjectFile(kPlant, whole).m_ok);
    std::ifstream file(kPlant, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << "the fixture has a byte-order mark to be split";
    CRuntimeProjectReader reader;
    reader.Feed("<VMP><Driver>"); // a file given up half-way leaves nothing behind
    reader.Reset();
    // Pieces of one and two bytes cut through the three-byte mark, through tags and through
    // entities; with 1018 the mark arrives whole and the cuts fall elsewhere.
    for (const std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(1018)}) {
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            reader.Feed(std::string_view(bytes).substr(at, piece));
        CRuntimeProject project;
        const Result result = reader.Finish(project);
        ASSERT_TRUE(result.m_ok) << "pieces of " << piece << ": " << result.m_error;
        EXPECT_EQ(Names(project.Items()), Names(whole.Items())) << "pieces of " << piece;
        EXPECT_EQ(project.ScriptCode, whole.ScriptCode);
        EXPECT_EQ(project.Drivers[0].Channels[0].Devices[0].Tags[1].Description, "Motor <speed>");
    }
    reader.Feed("<VMP>\n<Driver>\n</VMP>");
    reader.Feed("<VMP/>");
    CRuntimeProject project;
    const Result failed = reader.Finish(project);
    EXPECT_FALSE(failed.m_ok);
    EXPECT_EQ(failed.m_where, 3u) << "the first error is kept";
}

// The value depends on the data type and the step count alone, except for type 9, which shows the
// time passed in. That makes each expectation exact and repeatable.
TEST(LiveValuesTest, SimulatedValuesFollowTheirDataType)
{
    struct Case {
        int dataType;
        std::uint64_t step;
        const char* value;
    };
    // Type 2 wraps like a 16-bit count: 65537 - 65536 = 1. Type 6 gives 0, 100 and type 7 gives
    // -100 at steps 0, 15 and 45, as a sine of period 60 would. The types 0 and 42 have no
    // simulation of their own and give "0".
    const Case cases[] = {
        {1, 0, "0"},     {1, 1, "1"},       {2, 65537, "1"},      {3, 0, "-100"},      {3, 200, "100"},
        {4, 7, "7"},     {5, 2000, "1000"}, {6, 15, "100"},       {7, 45, "-100"},     {6, 0, "0"},
        {8, 3, "Text 3"}, {0, 9, "0"},      {42, 9, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SimulatedValue(c.dataType, c.step, 0, 0), c.value) << c.dataType << " at " << c.step;
    // The time is written in local time, so the zone is fixed first; tzset makes the C library
    // take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    // 86400 seconds are one day and 3661 are one hour, one minute and one second, counted from
    // 1970-01-01 00:00:00.
    EXPECT_EQ(SimulatedValue(9, 0, 0, 86400 + 3661), "1970-01-02 01:01:01");
}

// Read takes a step and a time. An item that was never written follows the step; a written one
// keeps its text and the time of the write.
TEST(LiveValuesTest, WritesAreReadBackAndRefusedWhereTheyMustBe)
{
    CLiveValues values;
    // After the name and the data type come the writable flag and the status flag: W can be
    // written, R cannot, and the third is a status item.
    values.Reset({{"A.B.C.W", 2, true, false, 0, {}}, {"A.B.C.R", 2, false, false, 0, {}},
                  {"$.A.B.C.CommStatus", 1, false, true, 0, {}}});
    EXPECT_EQ(values.Write("A.B.C.W", "1234 <&>", 10), WriteOutcome::Written);
    EXPECT_EQ(values.Read("A.B.C.W", 99, 20)->m_strValue, "1234 <&>");
    // The read happens at time 20, but the time returned is that of the write, 10.
    EXPECT_EQ(values.Read("A.B.C.W", 99, 20)->m_time, 10);
    EXPECT_EQ(values.Write("A.B.C.R", "1", 10), WriteOutcome::ReadOnly);
    // Names are compared with their case, so the lower-case spelling is an unknown item for
    // writing as well as for reading.
    EXPECT_EQ(values.Write("a.b.c.w", "1", 10), WriteOutcome::UnknownItem);
    EXPECT_FALSE(values.Read("a.b.c.w", 0, 0));
    EXPECT_EQ(values.Read("$.A.B.C.CommStatus", 5, 0)->m_strValue, "1");
    EXPECT_NE(values.Read("A.B.C.R", 1, 0)->m_strValue, values.Read("A.B.C.R", 2, 0)->m_strValue);
    // Loading the same items again stands for a project reload: W goes back to its simulated
    // value, which can never be the text written above.
    values.Reset(values.Items());
    EXPECT_NE(values.Read("A.B.C.W", 99, 20)->m_strValue, "1234 <&>") << "a reload forgets writes";
}

TEST(MessageLogTest, IdsGrowAndTheLogIsBounded)
{
    // The log holds four messages and From returns at most three of them. After six additions the
    // ids 2 to 5 remain, and From(0) gives 2, 3 and 4.
    CMessageLog log(4, 3);
    EXPECT_TRUE(log.From(0).empty());
    for (int i = 0; i < 6; ++i)
        log.AddInformation("m" + std::to_string(i), i);
    EXPECT_EQ(log.NextId(), 6u);
    const auto fromStart = log.From(0); // ids 0 and 1 were dropped
    ASSERT_EQ(fromStart.size(), 3u);
    EXPECT_EQ(fromStart[0].m_nId, 2u);
    EXPECT_EQ(fromStart[0].m_strMessage, "m2");
    EXPECT_EQ(fromStart[0].m_strSource, "Information");
    EXPECT_EQ(log.From(5).size(), 1u);
    EXPECT_EQ(log.From(5)[0].m_nId, 5u);
    EXPECT_TRUE(log.From(6).empty());
    // This id fits an unsigned 32-bit number but not a signed one. Treated as signed it would turn
    // negative and seem to lie before the oldest message, returning the whole log instead of
    // nothing.
    EXPECT_TRUE(log.From(4000000000u).empty());
}

TEST(MessageLogTest, ModbusFramesInRtuAndTcpForm)
{
    const std::uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x01};
    // The checksum goes out low byte first, so 0x0A84 appears as "84 0A" at the end of the RTU
    // request below.
    EXPECT_EQ(ModbusCrc(request, sizeof request), 0x0A84);
    const CFramePair rtu = MakeModbusFrames(true, 1, 9, 0, {0x1234});
    EXPECT_EQ(rtu.m_strRequest, "01 03 00 00 00 01 84 0A");
    // Fourteen characters cover the five bytes before the checksum: unit, function, byte count 2
    // and the register value 0x1234.
    EXPECT_EQ(rtu.m_strResponse.substr(0, 14), "01 03 02 12 34");
    const CFramePair tcp = MakeModbusFrames(false, 1, 0x0102, 0, {0x1234});
    // The TCP form has no checksum but a header: transaction 0x0102, protocol 0, then the count of
    // bytes that follow. That is 6 for unit, function, address and quantity, and 5 in the answer
    // for unit, function, byte count and two data bytes.
    EXPECT_EQ(tcp.m_strRequest, "01 02 00 00 00 06 01 03 00 00 00 01");
    EXPECT_EQ(tcp.m_strResponse, "01 02 00 00 00 05 01 03 02 12 34");
}

TEST(HistoryStoreTest, QueriesRangesBoundsAndLimits)
{
    // Five records are kept for an item; the sixth and seventh push out the oldest.
    CHistoryStore history(5);
    history.Declare({{"T", "Word", ""}});
    // Only declared items are recorded, so a record for an unknown name is refused.
    EXPECT_FALSE(history.Record("U", {1, "x", 192}));
    for (int t = 1; t <= 7; ++t)
        history.Record("T", {t * 10, std::to_string(t), 192}); // 10..70; 10 and 20 dropped
    auto times = [&](std::time_t start, std::time_t end, int max, bool bounds) {
        std::vector<std::time_t> result;
        for (const CHistoryRecord& r : history.Query("T", start, end, max, bounds))
            result.push_back(r.m_time);
        return result;
    };
    EXPECT_EQ(times(0, 100, 0, false), (std::vector<std::time_t>{30, 40, 50, 60, 70}));
    EXPECT_EQ(times(40, 50, 0, false), (std::vector<std::time_t>{40, 50}));
    // Only 50 lies between 41 and 59; asking for bounds adds the nearest record on each side, 40
    // and 60.
    EXPECT_EQ(times(41, 59, 0, true), (std::vector<std::time_t>{40, 50, 60}));
    // A limit keeps the earliest records of the range, while 0 means no limit.
    EXPECT_EQ(times(0, 100, 2, false), (std::vector<std::time_t>{30, 40}));
    EXPECT_TRUE(times(71, 100, 0, false).empty());
    EXPECT_TRUE(history.Query("Other", 0, 100, 0, false).empty());

    // Both ends of the deleted range are included.
    EXPECT_TRUE(history.Delete("T", 40, 50));
    EXPECT_EQ(times(0, 100, 0, false), (std::vector<std::time_t>{30, 60, 70}));
    history.Declare({{"T", "Word", "kept"}, {"V", "Float", ""}});
    EXPECT_EQ(times(0, 100, 0, false).size(), 3u) << "records of a declared item survive";
    EXPECT_TRUE(history.DeleteAll("T"));
    EXPECT_TRUE(times(0, 100, 0, false).empty());
    EXPECT_FALSE(history.DeleteAll("Gone"));
    // Deleting all records of T does not take back its declaration, so T and V are both still
    // listed.
    EXPECT_EQ(history.Items().size(), 2u);
    EXPECT_EQ(DataTypeName(6), "Float");
}

TEST(GatewayParametersTest, TheClockStartsAtTheLocalWallTime)
{
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    // Afterwards the old pointer only tells whether the variable was set at all, which an empty
    // copy could not.
    const std::string saved = old != nullptr ? old : "";
    for (const auto& [zone, offset] : {std::pair{"UTC", 0L}, std::pair{"Asia/Shanghai", 8 * 3600L}}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        // Made anew for each zone, after tzset, because the clock takes the local offset when it
        // starts: 0 seconds for UTC, 28800 for Shanghai. The second of tolerance covers a tick
        // between the two clock readings.
        CGatewayParameters parameters;
        const long difference = static_cast<long>(parameters.Now() - std::time(nullptr));
        EXPECT_GE(difference, offset - 1) << zone;
        EXPECT_LE(difference, offset + 1) << zone;
    }
    if (old != nullptr)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(GatewayParametersTest, SettingsAreKeptAndMemoryFiguresRead)
{
    CGatewayParameters parameters;
    // Port names are turned to upper case, and the list is filled up to the highest number given:
    // COM1 and COM3 make three entries, with COM2 between them in mode 0.
    parameters.SetSerialPorts({{"com1", 1}, {"COM3", 1}});
    const auto ports = parameters.SerialPorts();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].Name, "COM1");
    EXPECT_EQ(ports[0].Mode, 1);
    EXPECT_EQ(ports[1].Mode, 0);
    CNetworkSettings adapter;
    adapter.Name = "NetWork1";
    adapter.IP = "127.0.0.2";
    parameters.SetNetwork({adapter});
    ASSERT_EQ(parameters.Network().size(), 1u);
    EXPECT_EQ(*parameters.Network()[0].IP, "127.0.0.2");
    // A field the caller did not set stays absent instead of becoming an empty text.
    EXPECT_FALSE(parameters.Network()[0].Mask);
    parameters.SetClock(std::time(nullptr) + 3600);
    EXPECT_GE(parameters.Now() - std::time(nullptr), 3599);

    struct Case {
        const char* text;
        std::uint32_t load, total, used;
    };
    // In the first case 1000 kB are 1024000 bytes, and 750 of them are in use, which is 75
    // percent; MemFree does not count. In the second both sizes exceed 32 bits and stop at
    // 4294967295, but the load of 50 shows that it is worked out before that cut. Without MemTotal
    // all figures are 0.
    const Case cases[] = {
        {"MemTotal:  1000 kB\nMemFree: 1 kB\nMemAvailable:  250 kB\n", 75, 1024000, 768000},
        {"MemTotal: 16000000 kB\nMemAvailable: 8000000 kB\n", 50, 4294967295u, 4294967295u},
        {"MemFree: 5 kB\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CMemoryFigures figures = ParseMemInfo(c.text);
        EXPECT_EQ(figures.MemoryLoad, c.load) << c.text;
        EXPECT_EQ(figures.TotalPhys, c.total) << c.text;
        EXPECT_EQ(figures.UsedPhys, c.used) << c.text;
    }
    EXPECT_GT(ReadMemoryFigures().TotalPhys, 0u);
}

TEST(RuntimeOptionsTest, CommandLines)
{
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int port; // -1: absent
        int uploadPort;
        const char* firmware = kProductIdentifier;
    };
    // Options may stand before or after the project, of which there must be exactly one. 21818 is
    // the upload port when none is given, and 65536 is one above the highest port. The ports in
    // rows that fail are not compared.
    const Case cases[] = {
        {{"a.vmp"}, true, -1, 21818},
        {{"--firmware", "OtherGate", "a.vmp"}, true, -1, 21818, "OtherGate"},
        {{"a.vmp", "--firmware"}, false, -1, 0},
        {{"--port", "0", "--upload-port", "0", "a.vmp"}, true, 0, 0},
        {{"a.vmp", "--port", "8080"}, true, 8080, 21818},
        {{"--port", "65536", "a.vmp"}, false, -1, 0},
        {{"--port", "8x", "a.vmp"}, false, -1, 0},
        {{"--port"}, false, -1, 0},
        {{"--verbose", "a.vmp"}, false, -1, 0},
        {{}, false, -1, 0},
        {{"a.vmp", "b.vmp"}, false, -1, 0},
    };
    for (const Case& c : cases) {
        CRuntimeOptions options;
        std::string error;
        EXPECT_EQ(ParseRuntimeOptions(c.args, options, error), c.ok) << c.args.size();
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.m_nPort.value_or(-1), c.port);
        EXPECT_EQ(options.m_nUploadPort, c.uploadPort);
        EXPECT_EQ(options.m_strProject, "a.vmp");
        EXPECT_EQ(options.m_strFirmware, c.firmware);
    }
}

TEST(RuntimeStateTest, StepsRecordHistoryAndFramesAndCommandsChangeTheProject)
{
    CRuntimeState state;
    std::string error;
    ASSERT_TRUE(state.LoadProjectFile(kPlant, error)) << error;
    // Taken after loading, so that messages logged by the load itself are left out of the count
    // below.
    const std::uint32_t before = state.Messages().NextId();
    state.Tick();
    state.Tick();
    // Each Tick adds one record to every item marked for history, hence two for Speed and Counter;
    // Flow is not marked and gets none.
    EXPECT_EQ(state.History().Query("Line1.Port1.Pump.Speed", 0, 4102444800, 0, false).size(), 2u);
    EXPECT_EQ(state.History().Query("Counter", 0, 4102444800, 0, false).size(), 2u);
    EXPECT_TRUE(state.History().Query("Line1.Port1.Pump.Flow", 0, 4102444800, 0, false).empty());
    const auto messages = state.Messages().From(before);
    ASSERT_EQ(messages.size(), 8u); // two devices, a request and an answer each, twice
    EXPECT_EQ(messages[0].m_strSource, "COM1 TX:");
    EXPECT_EQ(messages[1].m_strSource, "COM1 RX:");
    EXPECT_EQ(messages[2].m_strSource, "TCP TX:");
    // The first byte is the address of the device, the second the Modbus function 3, read holding
    // registers.
    EXPECT_EQ(messages[0].m_strMessage.substr(0, 5), "03 03");

    // Command 2 drops the project along with its values, command 3 brings both back, and an
    // unknown number is refused without effect on the checks that follow.
    ASSERT_TRUE(state.Command(2));
    EXPECT_FALSE(state.Values().Read("Counter", 0, 0));
    EXPECT_TRUE(state.Project().Drivers.empty());
    ASSERT_TRUE(state.Command(3));
    EXPECT_TRUE(state.Values().Read("Counter", 0, 0));
    EXPECT_FALSE(state.Command(9));

    int stops = 0;
    // However often a stop is asked for, the hook runs once.
    state.SetStopHook([&] { ++stops; });
    state.RequestStop();
    state.RequestStop();
    EXPECT_TRUE(state.StopRequested());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(state.LoadProjectFile(VELMORA_FIXTURE_DIR "/missing.vmp", error));
    EXPECT_TRUE(state.Values().Read("Counter", 0, 0)) << "a failed load keeps the running project";
}
