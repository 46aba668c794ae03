// The tool's gateway calls against the running stand-in on loopback, and projects that the
// stand-in serves coming back through the configuration download record for record.
#include "support/GatewayCalls.h"
#include "RunningRuntime.h"
#include "support/ProjectComparison.h"
#include "support/RecordingSink.h"

#include "gateway/ConfigDownload.h"
#include "gateway/GatewayClient.h"
#include "gateway/ProductIdentity.h"
#include "model/Doc.h"
#include "model/ProgramDirectory.h"
#include "model/ServerSettings.h"
#include "model/xml/XmlDoc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char kSpeed[] = "Line1.Port1.Pump.Speed"; // a tag of Plant.vmp whose history is saved

// Owns the texts that SetNetwork lends to the request by pointer, so it has to live until the call
// is over.
struct CAdapter {
    std::string m_strName, m_strIP, m_strMask, m_strGateway, m_strDns;
};

// SetNetWorkParameter as the Ethernet page sends it: one NetWork element holding one adapter
// with the four address settings and nothing else.
int SetNetwork(const CGatewayEndpoint& endpoint, const CAdapter& a)
{
    // Declared before the call because the request only points to them; they must not go out of
    // scope while it is in use.
    NetWorkList list;
    NetWork adapter;
    const CServiceCall call(endpoint, "SetNetWorkParameter", &XmlDaWebServiceProxy::SetNetWorkParameter,
                            [&](_SetNetWorkParameter& request, soap* context) {
                                // Sets all members to their defaults first, so the ones not filled
                                // below are null pointers and are left out of the request.
                                list.soap_default(context);
                                adapter.soap_default(context);
                                // gSOAP holds strings as char*, which is why const is cast away.
                                // The text is borrowed and not copied here.
                                adapter.Name = const_cast<char*>(a.m_strName.c_str());
                                adapter.IP = const_cast<char*>(a.m_strIP.c_str());
                                adapter.Mask = const_cast<char*>(a.m_strMask.c_str());
                                adapter.Gateway = const_cast<char*>(a.m_strGateway.c_str());
                                adapter.PrimaryDNS = const_cast<char*>(a.m_strDns.c_str());
                                list.Items.push_back(&adapter);
                                request.NetWork_.push_back(&list);
                            });
    return call.Status();
}

// SetSerialPortParameter as the serial-port page sends it: one element holding COM1 and COM2.
int SetSerialModes(const CGatewayEndpoint& endpoint, int com1, int com2)
{
    return SetSerialPorts(endpoint, {{"COM1", com1}, {"COM2", com2}});
}

// The recorded values of the tag from start to end, as the history data dialog asks for them.
std::vector<std::time_t> HistoryTimes(const CGatewayEndpoint& endpoint, const char* name, std::time_t start,
                                      std::time_t end)
{
    std::vector<std::time_t> times;
    for (const CHistoryReply& point : HistoryPoints(endpoint, name, start, end, 1000))
        times.push_back(point.m_time);
    return times;
}

// DeleteHistoryList with one SQL query, as the deletion dialog sends it; the names answered, or
// {"status N"} on failure.
std::vector<std::string> DeleteHistory(const CGatewayEndpoint& endpoint, const char* name, std::time_t start,
                                       std::time_t end)
{
    // The request holds only a pointer to this query, so it is declared outside the lambda and
    // ahead of the call.
    SQLQuery query;
    const CServiceCall call(endpoint, "DeleteHistoryList", &XmlDaWebServiceProxy::DeleteHistoryList,
                            [&](_DeleteHistoryList& request, soap* context) {
                                SetHistoryRange(query, context, name, start, end);
                                request.SQL.push_back(&query);
                            });
    // Puts a failure into the returned list, so that it can be mistaken neither for an empty
    // answer nor for a tag name. A status of 12, for instance, gives {"status 12"}.
    if (call.Status() != SOAP_OK)
        return {"status " + std::to_string(call.Status())};
    std::vector<std::string> names;
    // An answer without a result element is treated like an empty list.
    if (call.Reply().DeleteHistoryListResult)
        for (const char* item : call.Reply().DeleteHistoryListResult->Items)
            names.push_back(Str(item));
    return names;
}

} // namespace

// One stand-in for the suite, in a zone east of UTC so that a time written or read in local
// time instead of UTC shows as an offset.
class GatewayOperations : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Copied into a string before setenv, which may invalidate the pointer. The flag keeps an
        // unset variable apart from an empty one, so that tear-down can restore either.
        const char* zone = std::getenv("TZ");
        s_savedZone = zone ? zone : "";
        s_hadZone = zone != nullptr;
        ::setenv("TZ", "CET-1", 1);
        ::tzset();
        s_runtime = std::make_unique<CRunningRuntime>(VELMORA_FIXTURE_DIR "/Plant.vmp");
    }
    static void TearDownTestSuite()
    {
        s_runtime.reset();
        if (s_hadZone)
            ::setenv("TZ", s_savedZone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Valid only between set-up and tear-down of the suite, because it dereferences the shared
    // pointer.
    static const CGatewayEndpoint& Endpoint() { return s_runtime->Endpoint(); }

    // Shared by the tests of this suite, so clock, messages and settings carry over from one to
    // the next. The tests therefore set what they need or count from what they find.
    static std::unique_ptr<CRunningRuntime> s_runtime;
    static std::string s_savedZone;
    static bool s_hadZone;
};
std::unique_ptr<CRunningRuntime> GatewayOperations::s_runtime;
std::string GatewayOperations::s_savedZone;
bool GatewayOperations::s_hadZone = false;

TEST_F(GatewayOperations, NetworkSettingsAreKeptAndAnsweredWithoutTheMembersNotSent)
{
    // The four addresses all differ, so that members swapped on the way would be noticed.
    const CAdapter sent{"NetWork1", "127.0.0.23", "255.255.255.0", "127.0.0.1", "127.0.0.53"};
    ASSERT_EQ(SetNetwork(Endpoint(), sent), SOAP_OK);

    const CServiceCall call(Endpoint(), "GetNetWorkParameter", &XmlDaWebServiceProxy::GetNetWorkParameter);
    ASSERT_EQ(call.Status(), SOAP_OK);
    ASSERT_NE(call.Reply().GetNetWorkParameterResult, nullptr);
    ASSERT_EQ(call.Reply().GetNetWorkParameterResult->Items.size(), 1u) << "the adapter is replaced, not added";
    const NetWork& got = *call.Reply().GetNetWorkParameterResult->Items[0];
    EXPECT_EQ(Str(got.Name), sent.m_strName);
    EXPECT_EQ(Str(got.IP), sent.m_strIP);
    EXPECT_EQ(Str(got.Mask), sent.m_strMask);
    EXPECT_EQ(Str(got.Gateway), sent.m_strGateway);
    EXPECT_EQ(Str(got.PrimaryDNS), sent.m_strDns);
    // Members that were not sent come back as null, not as empty text.
    EXPECT_EQ(got.SecondardDNS, nullptr);
    EXPECT_EQ(got.PrimaryWINS, nullptr);
    EXPECT_EQ(got.SecondardWINS, nullptr);
}

TEST_F(GatewayOperations, SerialPortModesAreReadBackByName)
{
    // The unequal pairs would show the two ports being mixed up, which equal modes could not.
    const std::pair<int, int> cases[] = {{1, 0}, {0, 1}, {1, 1}};
    for (const auto& [com1, com2] : cases) {
        SCOPED_TRACE(std::to_string(com1) + "/" + std::to_string(com2));
        ASSERT_EQ(SetSerialModes(Endpoint(), com1, com2), SOAP_OK);
        const CServiceCall call(Endpoint(), "GetSerialPortParameter", &XmlDaWebServiceProxy::GetSerialPortParameter);
        ASSERT_EQ(call.Status(), SOAP_OK);
        ASSERT_NE(call.Reply().GetSerialPortParameterResult, nullptr);
        const auto& ports = call.Reply().GetSerialPortParameterResult->Items;
        // Still two after every round: setting the ports replaces them and does not add to the
        // list. The size also has to be right before the items are indexed.
        ASSERT_EQ(ports.size(), 2u);
        EXPECT_EQ(Str(ports[0]->Name), "COM1");
        EXPECT_EQ(ports[0]->Mode, com1);
        EXPECT_EQ(Str(ports[1]->Name), "COM2");
        EXPECT_EQ(ports[1]->Mode, com2);
    }
}

TEST_F(GatewayOperations, ClockKeepsTheOffsetItWasSetToAndTheUpdateInterval)
{
    // Offsets from the PC clock; the answer may lag by the time the calls take (generously).
    const std::pair<long, unsigned> cases[] = {{-7 * 3600, 3}, {2 * 86400 + 1800, 60}, {0, 1}};
    for (const auto& [offset, interval] : cases) {
        SCOPED_TRACE(offset);
        // Taken before the call, so it is a lower bound for the answer. The pairs move the clock
        // back 25,200 seconds, then ahead 174,600, and finally return it to the PC time.
        const std::time_t set = std::time(nullptr) + offset;
        ASSERT_EQ(SetClock(Endpoint(), set, interval), SOAP_OK);
        const CServiceCall call(Endpoint(), "GetSystemTime", &XmlDaWebServiceProxy::GetSystemTime);
        ASSERT_EQ(call.Status(), SOAP_OK);
        ASSERT_NE(call.Reply().GetSystemTimeResult, nullptr);
        EXPECT_EQ(call.Reply().GetSystemTimeResult->UpdateInterval, interval);
        const std::time_t got = call.Reply().GetSystemTimeResult->DateTime;
        EXPECT_GE(got, set);
        // The allowance of 60 seconds is far below the 3600 that a mix-up of local time and UTC
        // would add in this zone.
        EXPECT_LE(got, set + 60);
    }
}

TEST_F(GatewayOperations, MemoryFiguresAgreeWithEachOther)
{
    const CServiceCall call(Endpoint(), "GetMemoryInfo", &XmlDaWebServiceProxy::GetMemoryInfo);
    ASSERT_EQ(call.Status(), SOAP_OK);
    ASSERT_NE(call.Reply().GetMemoryInfoResult, nullptr);
    const Memory& m = *call.Reply().GetMemoryInfoResult;
    // An assertion and not an expectation, because the load check below divides by this value.
    ASSERT_GT(m.TotalPhys, 0u);
    EXPECT_GT(m.UsedPhys, 0u);
    EXPECT_LE(m.UsedPhys, m.TotalPhys);
    EXPECT_LE(m.MemoryLoad, 100u);
    // Sizes beyond 32 bits are reported as the largest value; the load stays exact.
    if (m.TotalPhys < 4294967295u) {
        // Allows two percentage points, so half the memory in use may be reported as 48 to 52.
        // Used memory is at most the total, so when the total is below the limit neither figure
        // has been cut.
        EXPECT_NEAR(static_cast<double>(m.MemoryLoad), 100.0 * m.UsedPhys / m.TotalPhys, 2.0);
    }
}

TEST_F(GatewayOperations, MessagesContinueFromTheNumberAlreadyReceived)
{
    // Setting the clock adds a message, so the test does not rely on what earlier tests have left.
    ASSERT_EQ(SetClock(Endpoint(), std::time(nullptr), 1), SOAP_OK); // one more message at least
    const auto all = Alarms(Endpoint(), 0);
    // With at least two messages, all.size() - 1 is 1 or more and a valid index. With exactly two,
    // both rounds below ask for number 1.
    ASSERT_GE(all.size(), 2u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].m_strActor, std::to_string(i)) << "numbered from 0 without gaps";
        EXPECT_GT(all[i].m_active, 0);
        EXPECT_NE(all[i].m_strSource, "(absent)");
        EXPECT_NE(all[i].m_strMessage, "(absent)");
    }
    // What the monitoring thread asks for next: the number it has received so far.
    for (const std::size_t received : {std::size_t{1}, all.size() - 1}) {
        // The number of messages received is also the number of the next one, since counting
        // starts at 0. After receiving only message 0 the thread asks from 1 and gets all[1]
        // first.
        const auto later = Alarms(Endpoint(), static_cast<unsigned>(received));
        ASSERT_FALSE(later.empty());
        EXPECT_EQ(later[0].m_strActor, std::to_string(received));
        EXPECT_EQ(later[0].m_strMessage, all[received].m_strMessage);
    }
}

TEST_F(GatewayOperations, HistoryRangeIsDeletedAndAnUnrecordedTagIsNotNamed)
{
    std::vector<std::time_t> times;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Values are recorded as time passes, so the query is repeated for up to 30 seconds. The range
    // ends a day ahead, so a point stamped a little later than the PC clock is still found.
    while ((times = HistoryTimes(Endpoint(), kSpeed, 0, std::time(nullptr) + 86400)).empty()
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_FALSE(times.empty());
    // Ends the ranges below at a point already seen. Values recorded while the test goes on lie
    // after it and cannot upset the check that the range is empty.
    const std::time_t newest = times.back();

    EXPECT_EQ(DeleteHistory(Endpoint(), kSpeed, 0, newest), std::vector<std::string>{kSpeed});
    EXPECT_TRUE(HistoryTimes(Endpoint(), kSpeed, 0, newest).empty());
    // A failed call would give a "status" entry, so an empty list also shows that the request
    // itself succeeded.
    EXPECT_TRUE(DeleteHistory(Endpoint(), "Line1.Port1.Pump.Running", 0, newest).empty())
        << "a tag without history is not reported as deleted";
}

TEST_F(GatewayOperations, RebootKeepsTheConfigurationAndIsReported)
{
    // Messages are numbered from 0, so this count is the number the next one will get. With five
    // present, 0 to 4, the query after the reboot starts at 5.
    const std::size_t before = Alarms(Endpoint(), 0).size();
    const CServiceCall reboot(Endpoint(), "SetCommand", &XmlDaWebServiceProxy::SetCommand,
                              [](_SetCommand& request, soap*) {
                                  request.szFirmWare = const_cast<char*>(kProductIdentifier);
                                  request.nActionID = 1;
                              });
    ASSERT_EQ(reboot.Status(), SOAP_OK);

    const auto after = Alarms(Endpoint(), static_cast<unsigned>(before));
    // Finding a message under that number shows that the reboot does not restart the numbering.
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].m_strMessage, "Gateway restarted");

    const CServiceCall config(Endpoint(), "GetConfigFile", &XmlDaWebServiceProxy::GetConfigFile);
    ASSERT_EQ(config.Status(), SOAP_OK);
    ASSERT_NE(config.Reply().GetConfigFileResult, nullptr);
    // Both drivers of the project are still served after the restart.
    EXPECT_EQ(config.Reply().GetConfigFileResult->Driver_.size(), 2u);
}

// A project file opened by the tool and served by the stand-in (which reads the file on its own)
// comes back through the download as the same project.
class ConfigurationRoundTrip : public ::testing::TestWithParam<std::string> {
protected:
    // Set before any document is opened, and taken back by the destructor.
    ConfigurationRoundTrip() { SetProgramDirectory(VELMORA_BIN_DIR); }
    ~ConfigurationRoundTrip() override
    {
        // The settings belong to the process and not to a document, so they are reset for whatever
        // test runs next.
        ServerSettings() = CServerSettings{};
        SetProgramDirectory({});
    }
};

TEST_P(ConfigurationRoundTrip, DownloadedProjectEqualsTheServedFile)
{
    const std::string& path = GetParam();
    CDoc original;
    ASSERT_TRUE(original.OnOpenDocument(path));
    // Opening the document fills the global settings. This has to be a copy, because the original
    // is reset before the download.
    const CServerSettings opened = ServerSettings();
    CRunningRuntime runtime(path);
    ServerSettings() = CServerSettings{};

    // Has to exist before the download starts in order to record what it logs.
    RecordingSink sink;
    CDoc received;
    ASSERT_TRUE(DownloadProject(received, runtime.Endpoint()));
    // front() is evaluated only if the expectation fails, that is, when there is at least one
    // error.
    EXPECT_TRUE(sink.Errors().empty()) << sink.Errors().front();

    ExpectSameProject(original, received);
    const CServerSettings& got = ServerSettings();
    EXPECT_EQ(std::make_tuple(opened.Port, opened.DeviceID, opened.EnablePort, opened.ComPort, opened.BaudRate,
                              opened.DataBits, opened.StopBits, opened.Paritybits, opened.WhichPort),
              std::make_tuple(got.Port, got.DeviceID, got.EnablePort, got.ComPort, got.BaudRate, got.DataBits,
                              got.StopBits, got.Paritybits, got.WhichPort));

    // Every tag, status tag and internal variable of the downloaded project is read live under
    // the name the tool builds for it.
    std::vector<std::string> names;
    // Walks driver, channel and device, then takes the tags of the device itself, those of its
    // groups and, where there is one, its status tag.
    for (const auto& driver : received.Drivers())
        for (const auto& channel : driver->GetChildren())
            for (const auto& node : channel->GetChildren()) {
                // The cast is unchecked and relies on the children of a channel being devices.
                const auto& device = static_cast<const CDevice&>(*node);
                for (const auto& tag : device.GetTags())
                    names.push_back(tag->GetFullName());
                for (std::size_t g = 0; g < device.GetGroupCount(); ++g)
                    for (const auto& tag : device.GetGroup(g)->GetTags())
                        names.push_back(tag->GetFullName());
                if (device.GetCommStatusTag())
                    names.push_back(device.GetCommStatusTag()->GetFullName());
            }
    for (const auto& tag : received.Variables())
        names.push_back(tag->GetFullName());
    // Starts as a value other than SOAP_OK, so the assertion fails if the call leaves it
    // untouched.
    int status = -1;
    const std::vector<CReadItem> items = ReadItems(runtime.Endpoint(), names, &status);
    ASSERT_EQ(status, SOAP_OK);
    // Checked before the loop, which indexes both lists together and expects the answers in the
    // order of the names.
    ASSERT_EQ(items.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(items[i].m_strName, names[i]);
        EXPECT_TRUE(items[i].m_bHasValue) << names[i];
    }

    // The configuration carries everything that the project file holds.
    CXmlDoc originalXml, receivedXml;
    // Both projects are saved by the same code and compared as text, so the order of the records
    // counts as well as their values.
    original.SaveXml(originalXml);
    received.SaveXml(receivedXml);
    EXPECT_EQ(originalXml.GetDocText(), receivedXml.GetDocText());
}

INSTANTIATE_TEST_SUITE_P(Projects, ConfigurationRoundTrip,
                         ::testing::Values(std::string(VELMORA_BIN_DIR "/Sample.vmp"),
                                           std::string(VELMORA_FIXTURE_DIR "/International.vmp")),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the path cannot serve. The index follows the list above: a third
                             // project would need its own name here, since duplicates are
                             // rejected.
                             return info.index == 0 ? std::string("Sample") : std::string("International");
                         });
