// VelmoraRunTime as the tool meets it: started on free loopback ports with a project, called
// through the client proxy, sent a project by the upload transfer, and stopped.
#include "support/GatewayCalls.h"
#include "RunningRuntime.h"

#include "gateway/GatewayClient.h"
#include "gateway/ProductIdentity.h"
#include "gateway/UploadTransfer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The two fixtures have no tag in common among those read here, so a read shows which of them the
// process is running. Tests that only need a running gateway share one process on Plant.vmp; those
// that replace its project or end it start their own. All of them talk to it through its loopback
// ports, as a real client does.
const std::string kPlant = VELMORA_FIXTURE_DIR "/Plant.vmp";
const std::string kBoiler = VELMORA_FIXTURE_DIR "/Boiler.vmp";

// Writes one value; the ResultID of the reply item ("" when none), or "status N".
std::string WriteItem(const CGatewayEndpoint& endpoint, const std::string& name, const std::string& value)
{
    // The request's objects and strings are allocated from the soap context, which owns them, so
    // nothing is freed here. The call has been made once the object is built, and its status can
    // be read at once.
    const CServiceCall call(endpoint, "Write", &XmlDaWebServiceProxy::Write, [&](_Write& request, soap* ctx) {
        request.Options = soap_new_RequestOptions(ctx);
        request.ItemList = soap_new_WriteRequestItemList(ctx);
        ItemValue* item = soap_new_ItemValue(ctx);
        item->ItemName = soap_strdup(ctx, name.c_str());
        item->Value = soap_strdup(ctx, value.c_str());
        request.ItemList->Items.push_back(item);
    });
    if (call.Status() != SOAP_OK)
        return "status " + std::to_string(call.Status());
    const auto* reply = call.Reply().RItemList;
    // The failure texts are never empty, so a caller that expects "" for a successful write also
    // notices a failed call or a reply without its item.
    if (!reply || reply->Items.size() != 1)
        return "no reply item";
    EXPECT_STREQ(reply->Items[0]->ItemName, name.c_str());
    // Returned as a string of its own, because the reply's text belongs to the call object, which
    // ends with this function.
    return reply->Items[0]->ResultID ? reply->Items[0]->ResultID : "";
}

// Returns only the status of the call. What the command did has to be checked by a read
// afterwards.
int SendCommand(const CGatewayEndpoint& endpoint, unsigned action)
{
    const CServiceCall call(endpoint, "SetCommand", &XmlDaWebServiceProxy::SetCommand,
                            [&](_SetCommand& request, soap*) {
                                // The generated request field is a plain char pointer, hence the
                                // cast.
                                request.szFirmWare = const_cast<char*>(kProductIdentifier);
                                request.nActionID = action;
                            });
    return call.Status();
}

} // namespace

// Starts the process once for the whole suite. Its state carries over from test to test: written
// values, port modes and the moved clock stay in force, so a new test must not count on a fresh
// gateway, nor stop this one.
class RuntimeServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_runtime = std::make_unique<CRunningRuntime>(kPlant); }
    // Ends the process when the suite is done instead of leaving it to the destruction of statics
    // at program exit.
    static void TearDownTestSuite() { s_runtime.reset(); }
    // Valid only between the suite's set-up and tear-down; outside them the pointer is null.
    static const CGatewayEndpoint& Endpoint() { return s_runtime->Endpoint(); }
    static std::unique_ptr<CRunningRuntime> s_runtime;
};
std::unique_ptr<CRunningRuntime> RuntimeServiceTest::s_runtime;

// Asks for a tag, a status tag, a variable, a tag in a group and a misspelt name in one request.
// The bad name must spoil its own item only, not the whole reply.
TEST_F(RuntimeServiceTest, ReadAnswersTagsStatusTagsVariablesAndUnknownNames)
{
    int status = -1;
    const auto items = ReadItems(Endpoint(), {"Line1.Port1.Pump.Speed", "$.Line1.Port1.Pump.CommStatus", "Counter",
                                              "Line1.Port1.Pump.Alarms.Label", "line1.port1.pump.speed"},
                                 &status);
    ASSERT_EQ(status, SOAP_OK);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].m_strName, "Line1.Port1.Pump.Speed");
    // Covers the first four names; the fifth, which differs from the first only in case, is
    // checked separately below.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(items[i].m_bHasValue) << i;
        EXPECT_EQ(items[i].m_nQuality, static_cast<int>(qualityBits__good)) << i;
        EXPECT_TRUE(items[i].m_bHasTime) << i;
        EXPECT_TRUE(items[i].m_strResult.empty()) << i;
    }
    EXPECT_EQ(items[1].m_strValue, "1");
    // rfind with position 0 can only match at the start, so this checks the prefix and leaves the
    // changing number open.
    EXPECT_EQ(items[3].m_strValue.rfind("Text ", 0), 0u);
    EXPECT_FALSE(items[4].m_bHasValue) << "names are matched exactly";
    EXPECT_EQ(items[4].m_nQuality, static_cast<int>(qualityBits__bad));
    EXPECT_NE(items[4].m_strResult.find("E_UNKNOWNITEMNAME"), std::string::npos);
}

TEST_F(RuntimeServiceTest, WrittenValuesAreReadBackAndReadOnlyTagsRefuseWrites)
{
    // The characters <, & and > have to survive the XML of the request and, in the read below,
    // that of the reply.
    EXPECT_EQ(WriteItem(Endpoint(), "Line1.Port1.Pump.Setpoint", "-42 <&>"), "");
    EXPECT_EQ(WriteItem(Endpoint(), "Counter", "7"), "");
    // A refused write is still a successful call; the reason comes in the ResultID of the item.
    EXPECT_NE(WriteItem(Endpoint(), "Line1.Port1.Pump.Total", "1").find("E_BADRIGHTS"), std::string::npos);
    EXPECT_NE(WriteItem(Endpoint(), "No.Such", "1").find("E_UNKNOWNITEMNAME"), std::string::npos);
    int status = -1;
    const auto items = ReadItems(Endpoint(), {"Line1.Port1.Pump.Setpoint", "Counter"}, &status);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].m_strValue, "-42 <&>");
    EXPECT_EQ(items[1].m_strValue, "7");
}

TEST_F(RuntimeServiceTest, ParallelReadsAreAllAnswered)
{
    std::vector<std::thread> threads;
    // The threads only count their successes, which needs an atomic; the result is compared in the
    // main thread after all have been joined.
    std::atomic<int> answered{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            int status = -1;
            if (ReadItems(Endpoint(), {"Cell.Net.Robot.Angle"}, &status).size() == 1 && status == SOAP_OK)
                ++answered;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(answered, 8);
}

TEST_F(RuntimeServiceTest, MessagesComeInOrderFromTheFirstOneWanted)
{
    // The stand-in adds messages as it runs: wait (bounded) until there are two to compare.
    auto all = Alarms(Endpoint(), 0);
    // At most 500 rounds with a pause of 20 ms, about 10 seconds plus the time of the calls.
    for (int i = 0; i < 500 && all.size() < 2; ++i) {
        std::this_thread::sleep_for(20ms);
        all = Alarms(Endpoint(), 0);
    }
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].m_strSource, "Information");
    EXPECT_NE(all[0].m_strMessage.find("Plant.vmp"), std::string::npos);
    // Asking from id 1 must skip just the message with id 0, so the first one returned is the
    // second of the full list. This needs a log that has not yet dropped its oldest messages.
    const auto later = Alarms(Endpoint(), 1);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(later[0].m_strMessage, all[1].m_strMessage);
    // An id far beyond the newest gives an empty list, not the whole log.
    EXPECT_TRUE(Alarms(Endpoint(), 4000000000u).empty());
    // The devices' frames: a port name, then "TX:" or "RX:".
    std::vector<CAlarm> frames;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Frames appear only once the devices have been polled, so the log is asked again until one is
    // there or 30 seconds have passed. The loop ends after the first round that finds some, so no
    // frame is collected twice.
    while (frames.empty() && std::chrono::steady_clock::now() < deadline) {
        for (const CAlarm& m : Alarms(Endpoint(), 0))
            if (m.m_strSource.find("TX:") != std::string::npos)
                frames.push_back(m);
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].m_strSource, "COM1 TX:");
    EXPECT_EQ(frames[0].m_strMessage.substr(0, 5), "03 03");
}

// Each call sits in a block of its own because the reply's pointers lead into the call object and
// are valid only as long as it lives.
TEST_F(RuntimeServiceTest, ConfigurationFirmwareAndMemoryAreReported)
{
    {
        const CServiceCall call(Endpoint(), "GetConfigFile", &XmlDaWebServiceProxy::GetConfigFile);
        ASSERT_EQ(call.Status(), SOAP_OK);
        const CRoot* root = call.Reply().GetConfigFileResult;
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->WhichPort, 1);
        EXPECT_EQ(root->UpdateInterval, 5u);
        ASSERT_EQ(root->Driver_.size(), 2u);
        EXPECT_STREQ(root->Driver_[0]->Name, "Line1");
        const Device* pump = root->Driver_[0]->Channels_->Channel_[0]->Devices_->Device_[0];
        EXPECT_STREQ(pump->Tags_->Tag_[1]->Description, "Motor <speed>");
        // ItemName carries the full path of a tag, while ItemID, checked next for a tag in a
        // group, is only its own short name.
        EXPECT_STREQ(pump->Tags_->Tag_[1]->ItemName, "Line1.Port1.Pump.Speed");
        EXPECT_STREQ(pump->Groups_->Group_[0]->Tags_->Tag_[0]->ItemID, "Label");
        ASSERT_NE(root->Vars, nullptr);
        // The status tags travel in the list of variables: one for each of the two devices, then
        // Counter.
        ASSERT_EQ(root->Vars->Tag_.size(), 3u);
        EXPECT_STREQ(root->Vars->Tag_[0]->ItemID, "$.Line1.Port1.Pump.CommStatus");
        ASSERT_NE(root->script_, nullptr);
        EXPECT_STREQ(root->script_->js, "var x = 1 && 2;");
    }
    {
        const CServiceCall call(Endpoint(), "GetFirmWareInfo", &XmlDaWebServiceProxy::GetFirmWareInfo);
        ASSERT_EQ(call.Status(), SOAP_OK);
        ASSERT_NE(call.Reply().GetFirmWareInfoResult, nullptr);
        EXPECT_STREQ(call.Reply().GetFirmWareInfoResult->Name, kProductIdentifier);
    }
    {
        const CServiceCall call(Endpoint(), "GetMemoryInfo", &XmlDaWebServiceProxy::GetMemoryInfo);
        ASSERT_EQ(call.Status(), SOAP_OK);
        ASSERT_NE(call.Reply().GetMemoryInfoResult, nullptr);
        EXPECT_GT(call.Reply().GetMemoryInfoResult->TotalPhys, 0u);
        // The load is a percentage.
        EXPECT_LE(call.Reply().GetMemoryInfoResult->MemoryLoad, 100u);
    }
}

// The steps build on each other: the clock is moved a day ahead before history is read, so the
// range asked for must reach past that.
TEST_F(RuntimeServiceTest, SettingsAreKeptAndHistoryIsBrowsedReadAndDeleted)
{
    ASSERT_EQ(SetSerialPorts(Endpoint(), {{"com2", 1}}), SOAP_OK);
    {
        const CServiceCall call(Endpoint(), "GetSerialPortParameter", &XmlDaWebServiceProxy::GetSerialPortParameter);
        ASSERT_EQ(call.Status(), SOAP_OK);
        const SerialPortList* ports = call.Reply().GetSerialPortParameterResult;
        ASSERT_NE(ports, nullptr);
        // Only COM2 was sent; the entry for COM1 is filled in before it, and the name comes back
        // in upper case.
        ASSERT_EQ(ports->Items.size(), 2u);
        EXPECT_STREQ(ports->Items[1]->Name, "COM2");
        EXPECT_EQ(ports->Items[1]->Mode, 1);
    }
    ASSERT_EQ(SetClock(Endpoint(), std::time(nullptr) + 86400, 9), SOAP_OK);
    {
        const CServiceCall call(Endpoint(), "GetSystemTime", &XmlDaWebServiceProxy::GetSystemTime);
        ASSERT_EQ(call.Status(), SOAP_OK);
        ASSERT_NE(call.Reply().GetSystemTimeResult, nullptr);
        EXPECT_EQ(call.Reply().GetSystemTimeResult->UpdateInterval, 9u);
        // One second less than the day added, since the two clocks may tick at slightly different
        // moments.
        EXPECT_GE(call.Reply().GetSystemTimeResult->DateTime - std::time(nullptr), 86399);
    }
    {
        const CServiceCall call(Endpoint(), "GetBrowseList", &XmlDaWebServiceProxy::GetBrowseList);
        ASSERT_EQ(call.Status(), SOAP_OK);
        const auto* browsed = call.Reply().GetBrowseListResult;
        ASSERT_NE(browsed, nullptr);
        // Only items marked for history can be browsed, which in this project are Speed and
        // Counter.
        ASSERT_EQ(browsed->Items.size(), 2u);
        EXPECT_STREQ(browsed->Items[0]->ItemName, "Line1.Port1.Pump.Speed");
        EXPECT_STREQ(browsed->Items[0]->DataType, "Word");
        EXPECT_STREQ(browsed->Items[1]->ItemName, "Counter");
    }
    // The range ends ten days ahead so that records stamped after the clock was moved a day
    // forward still lie in it. Every point is checked on each call, also while waiting.
    auto historyPoints = [&] {
        const auto points =
            HistoryPoints(Endpoint(), "Line1.Port1.Pump.Speed", 0, std::time(nullptr) + 10 * 86400, 100);
        for (const CHistoryReply& point : points) {
            EXPECT_EQ(point.m_strName, "Line1.Port1.Pump.Speed");
            EXPECT_EQ(point.m_nQuality, 192u);
        }
        return points.size();
    };
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // History fills up as the process runs, so the first point may take a while; the assertion
    // after the loop decides whether it came in time.
    while (historyPoints() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    ASSERT_GT(historyPoints(), 0u);
    {
        const CServiceCall call(Endpoint(), "DeleteAllHistory", &XmlDaWebServiceProxy::DeleteAllHistory,
                                [](_DeleteAllHistory& request, soap*) {
                                    request.ItemName = const_cast<char*>("Line1.Port1.Pump.Speed");
                                });
        ASSERT_EQ(call.Status(), SOAP_OK);
        // The reply names the items whose history was deleted. Reading the points again would
        // prove little, as the process goes on recording.
        const auto* deleted = call.Reply().DeleteAllHistoryResult;
        ASSERT_NE(deleted, nullptr);
        ASSERT_EQ(deleted->Items.size(), 1u);
        EXPECT_STREQ(deleted->Items[0], "Line1.Port1.Pump.Speed");
    }
}

// Uses its own process, because the upload replaces the project and the signal ends the process.
TEST(RuntimeLifecycleTest, UploadedProjectIsLoadedAndSigtermEndsCleanly)
{
    CRunningRuntime runtime(kPlant);
    CUploadQueue queue;
    std::string error;
    ASSERT_TRUE(queue.Build(kBoiler, error)) << error;
    CUploadTransfer transfer;
    CUploadOptions options;
    options.Port = static_cast<std::uint16_t>(runtime.UploadPort());
    const CUploadOutcome result = transfer.Run(queue, "127.0.0.1", options);
    ASSERT_TRUE(result.m_result.m_ok) << result.m_result.m_error;
    // The transfer counts as complete only when each packet of the queue was acknowledged.
    EXPECT_EQ(result.m_acknowledged, queue.Packets().size());

    int status = -1;
    // Read straight after the transfer without waiting, so the new project has to be in force by
    // the time Run returns.
    const auto items = ReadItems(runtime.Endpoint(), {"Boiler.Eth.Burner.Flame", "Line1.Port1.Pump.Speed"}, &status);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].m_bHasValue) << "a tag only the uploaded project has";
    EXPECT_FALSE(items[1].m_bHasValue) << "the earlier project is gone";

    // Guards the kill below: a pid of 0 would signal the whole process group of the test, and -1
    // every process it may signal.
    ASSERT_GT(runtime.Pid(), 0);
    ASSERT_EQ(::kill(runtime.Pid(), SIGTERM), 0);
    // 0 means that the process handled the signal and ended normally; -1 would mean that it was
    // still running after 30 seconds.
    EXPECT_EQ(runtime.WaitForExit(), 0);
}

// Sends three commands to one process: 2 deletes the configuration, 3 recovers it and 0 stops the
// process. The first two must leave it answering calls.
TEST(RuntimeLifecycleTest, StopCommandEndsTheProcess)
{
    CRunningRuntime runtime(kPlant);
    EXPECT_EQ(SendCommand(runtime.Endpoint(), 2), SOAP_OK);
    int status = -1;
    // ReadItems returns no items when the call fails, and at(0) then throws, which the test
    // reports as a failure; an index would read past the end.
    EXPECT_FALSE(ReadItems(runtime.Endpoint(), {"Counter"}, &status).at(0).m_bHasValue) << "configuration deleted";
    EXPECT_EQ(SendCommand(runtime.Endpoint(), 3), SOAP_OK);
    EXPECT_TRUE(ReadItems(runtime.Endpoint(), {"Counter"}, &status).at(0).m_bHasValue) << "configuration recovered";
    // The stop has to be answered before the process ends, or the call would report an error.
    EXPECT_EQ(SendCommand(runtime.Endpoint(), 0), SOAP_OK);
    EXPECT_EQ(runtime.WaitForExit(), 0);
}
