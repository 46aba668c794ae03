// Polling and writing against a fake gateway: which items a Read carries, how replies reach the
// tags, failures, late replies, messages and writes, and the thread's hand-over.
#include "support/MonitorFakes.h"
#include "support/RecordingSink.h"

#include "model/Device.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/TagItem.h"
#include "monitor/MonitorThread.h"
#include "monitor/Monitoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace {

// Gives each test a sample project and a fake gateway, with monitoring switched on. The flag and
// the message count are globals, so they are set before each test and the flag is cleared
// afterwards.
class MonitoringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ApplyReadOutcome drops outcomes while this is false, and the thread sends nothing.
        g_bMonitoring = true;
        g_nMessageCount = 0;
    }
    void TearDown() override { g_bMonitoring = false; }

    // Reaches the device as the parent of one of its tags. The cast is unchecked and holds because
    // this tag sits directly under the device, not in a subgroup such as Hydraulics.
    CDevice& Press() { return *static_cast<CDevice*>(m_sample.m_doc.FindItem("Line1.Ethernet.Press.Running")->GetParent()); }
    std::vector<CTagItem*> TagsOf(const CGroup& group)
    {
        // Borrowed pointers: they are good just as long as the group keeps its tags, so they must
        // not be used after DeleteContents.
        std::vector<CTagItem*> tags;
        for (const auto& t : group.GetTags())
            tags.push_back(t.get());
        return tags;
    }
    // The id must exist in the sample project, since the result of FindItem is dereferenced
    // unchecked.
    CTagItem& Tag(const std::string& id) { return *m_sample.m_doc.FindItem(id); }

    CSampleDocument m_sample;
    // Lives in the fixture so that it outlasts the worker threads, which the tests create as
    // locals and which call into it.
    CFakeGateway m_gateway;
};

} // namespace

TEST_F(MonitoringTest, ReadCarriesTheListedTagsThenTheVariablesThenEveryStatusTag)
{
    CDoc& doc = m_sample.m_doc;
    const std::vector<CTagItem*> listed = TagsOf(Press());
    const std::vector<std::string> names = BuildReadItemNames(doc, listed);

    // The extra 1 demands at least one status tag, and the check guards the indexing below.
    ASSERT_GE(names.size(), listed.size() + doc.Variables().GetCount() + 1);
    EXPECT_EQ("Line1.Ethernet.Press.Running", names[0]);
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i]->GetFullName(), names[i]);
    // Runs on through the three sections: it starts behind the listed tags, passes the variables,
    // and then covers the rest of the names.
    std::size_t at = listed.size();
    for (const auto& variable : doc.Variables())
        EXPECT_EQ(variable->ItemID, names[at++]);
    ASSERT_LT(at, names.size());
    for (; at < names.size(); ++at) {
        // Searching backwards from position 0 can match just at the start, so this is a test for
        // the prefix "$.".
        EXPECT_EQ(0u, names[at].rfind("$.", 0)) << names[at];
        EXPECT_NE(std::string::npos, names[at].find("CommStatus")) << names[at];
        EXPECT_NE(nullptr, doc.FindItem(names[at])) << names[at];
    }

    // An empty list still carries the variables and status tags; an empty project carries nothing.
    EXPECT_EQ(names.size() - listed.size(), BuildReadItemNames(doc, {}).size());
    CDoc empty;
    EXPECT_TRUE(BuildReadItemNames(empty, {}).empty());
}

TEST_F(MonitoringTest, ReplyValuesReachTheirTagsByName)
{
    const std::time_t stamp = 1700000000;
    const std::string utf8Value = "\xC3\x9C" "ber 40 \xC2\xB0" "C";  // "Über 40 °C"
    // Session and list version keep their defaults, which match the zeros passed to
    // ApplyReadOutcome; otherwise the outcome would be dropped as late.
    CReadOutcome outcome;
    outcome.status = 0;
    outcome.readings = {
        {"Line1.Ethernet.Press.Running", std::string("1"), 14, stamp},
        {"Line1.Ethernet.Press.Fault", std::nullopt, 14, stamp},                   // no Value: skipped
        {"Line1.Ethernet.Press.StrokeCount", std::string("17"), 0, std::nullopt},  // no Quality, no time
        {"Line1.Ethernet.Press.Hydraulics.OilTemp", utf8Value, 9, stamp},
        {"No.Such.Tag.Anywhere", std::string("5"), 14, stamp},                     // names no tag
    };
    // Taken before the call because a reading without a time gets the current one. The clock may
    // tick over in between, so the check below accepts this second or the next.
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(ApplyReadOutcome(m_sample.m_doc, outcome, 0, 0));

    EXPECT_EQ("1", Tag("Line1.Ethernet.Press.Running").GetValue());
    EXPECT_EQ(14, Tag("Line1.Ethernet.Press.Running").GetQuality());
    EXPECT_EQ(StoredTimeText(stamp), Tag("Line1.Ethernet.Press.Running").GetTimestamp());
    EXPECT_EQ(0, Tag("Line1.Ethernet.Press.Fault").GetUpdateCount());
    // The reading had quality 14 but no value, so it is skipped as a whole and the tag keeps the 9
    // it had.
    EXPECT_EQ(9, Tag("Line1.Ethernet.Press.Fault").GetQuality());
    // A value without a quality is still stored, with quality 0.
    EXPECT_EQ(0, Tag("Line1.Ethernet.Press.StrokeCount").GetQuality());
    const std::string now = Tag("Line1.Ethernet.Press.StrokeCount").GetTimestamp();
    EXPECT_TRUE(now == StoredTimeText(before) || now == StoredTimeText(before + 1)) << now;
    EXPECT_EQ(utf8Value, Tag("Line1.Ethernet.Press.Hydraulics.OilTemp").GetValue());
    EXPECT_EQ(1, Tag("Line1.Ethernet.Press.Running").GetUpdateCount());
}

TEST_F(MonitoringTest, StoredTimeHasTheFixedForm)
{
    const std::string text = StoredTimeText(1700000000);
    // Four digits for the year, two for each of the other five fields and five separators make 19
    // characters, which puts the separators at 4, 7, 10, 13 and 16.
    ASSERT_EQ(19u, text.size()) << text;
    EXPECT_EQ('-', text[4]);
    EXPECT_EQ('-', text[7]);
    EXPECT_EQ(' ', text[10]);
    EXPECT_EQ(':', text[13]);
    EXPECT_EQ(':', text[16]);
}

TEST_F(MonitoringTest, AFailedReadTakesTheRequestedTagsOffline)
{
    CTagItem& running = Tag("Line1.Ethernet.Press.Running");
    // Gives the tag a good reading first, so that the change made by the failure can be seen.
    running.SetValue("1", 14, "2024-01-01 00:00:00");
    CReadOutcome outcome;
    outcome.status = -1;
    // A failed Read has no readings, so the tags are found through the names that were asked for.
    // A name that no longer exists is passed over and does not make the call fail.
    outcome.requested = {"Line1.Ethernet.Press.Running", "Gone.Tag.Name.X"};
    ASSERT_TRUE(ApplyReadOutcome(m_sample.m_doc, outcome, 0, 0));
    EXPECT_EQ(9, running.GetQuality());
    EXPECT_EQ("", running.GetTimestamp());
}

TEST_F(MonitoringTest, LateRepliesAreDropped)
{
    // The current state passed below is session 3 and list version 5. Each row departs from it in
    // a single point, so each reason for dropping is shown to be enough by itself.
    struct Case {
        const char* what;
        bool monitoring;
        std::uint64_t session, listVersion;
    };
    const Case cases[] = {
        {"monitoring stopped", false, 3, 5},
        {"an earlier session", true, 2, 5},
        {"an earlier item list", true, 3, 4},
    };
    CTagItem& running = Tag("Line1.Ethernet.Press.Running");
    for (const Case& c : cases) {
        g_bMonitoring = c.monitoring;
        // Failures must be dropped as well as successes, or a late one would take tags offline
        // that the current session has just read.
        for (int status : {0, -1}) {
            CReadOutcome outcome;
            outcome.session = c.session;
            outcome.listVersion = c.listVersion;
            outcome.status = status;
            outcome.requested = {"Line1.Ethernet.Press.Running"};
            outcome.readings = {{"Line1.Ethernet.Press.Running", std::string("1"), 14, std::nullopt}};
            EXPECT_FALSE(ApplyReadOutcome(m_sample.m_doc, outcome, 3, 5)) << c.what;
        }
        EXPECT_EQ(0, running.GetUpdateCount()) << c.what;
    }
}

TEST_F(MonitoringTest, MessagesBecomeEntriesAndCountOnlyWhileStillWanted)
{
    RecordingSink sink;
    m_gateway.m_messages = {{"Information", "Runtime started"}, {"COM1 TX:", "01 03"}};
    // The count goes out with the request, as the recorded 4 shows, and grows by the messages
    // received: 4 + 2 = 6.
    g_nMessageCount = 4;
    EXPECT_EQ(0, SoapGetMessages(m_gateway, [] { return true; }));
    EXPECT_EQ(std::vector<std::uint32_t>{4}, m_gateway.m_messageRequests);
    EXPECT_EQ(6, g_nMessageCount);
    EXPECT_TRUE(sink.Contains("Runtime started"));
    // The message type decides the kind of entry: "COM1 TX:" becomes EVENT_SENT, with type and
    // text joined without a space.
    EXPECT_TRUE(sink.ContainsPart(EVENT_SENT, "COM1 TX:01 03"));

    sink.Clear();
    // The request still goes out and brings messages, but the callback says they are no longer
    // wanted, so neither the log nor the count changes.
    SoapGetMessages(m_gateway, [] { return false; });  // monitoring stopped meanwhile
    EXPECT_EQ(6, g_nMessageCount);
    EXPECT_TRUE(sink.Entries().empty());

    // A stop and a new start while the call was open reset the count: the old session's
    // messages are neither posted nor counted into the new one.
    SoapGetMessages(m_gateway, [] {
        // Stands in for a restart during the call. The callback answers true, so the drop rests on
        // the count, which is no longer the 6 it was when the request went out.
        g_nMessageCount = 0;
        return true;
    });
    EXPECT_EQ(0, g_nMessageCount);
    EXPECT_TRUE(sink.Entries().empty());

    m_gateway.m_messageStatus = 28;
    SoapGetMessages(m_gateway, [] { return true; });
    EXPECT_EQ(std::vector<std::string>{"Failed to call 'http://127.0.0.1:9/soap/GetMessages' WEB Service!"}, sink.Errors());
}

TEST_F(MonitoringTest, WritesReportSuccessAndFailure)
{
    RecordingSink sink;
    SoapWrite(m_gateway, "Line1.Ethernet.Press.Running", "1");
    m_gateway.m_writeStatus = -1;
    SoapWrite(m_gateway, "Line1.Ethernet.Press.StrokeCount", "7");
    // Comparing the whole list also proves that each write leaves exactly one entry, in the order
    // of the calls.
    const std::vector<RecordingSink::Entry> expected = {
        {EVENT_INFO, "'Line1.Ethernet.Press.Running' succeed to write value!"},
        {EVENT_ERROR, "'Line1.Ethernet.Press.StrokeCount' failed to write value!"},
    };
    EXPECT_EQ(expected, sink.Entries());
}

TEST(MonitorReply, ReadingsKeepTheWireFormsAndTheQualityPosition)
{
    // The reply structures hold plain pointers, so the strings, the time and the quality are
    // locals that stay in place until the readings have been taken.
    std::string name = "A.B.C.D";
    std::string value = "\xE6\xB8\xA9";
    std::time_t when = 1234;
    OPCQuality quality;
    quality.QualityField = qualityBits__goodLocalOverride;
    ItemValue full;
    full.ItemName = name.data();
    full.Value = value.data();
    full.Quality = &quality;
    full.Timestamp = &when;
    // Nothing is filled in here. It must still give a reading, so that readings and reply items
    // keep the same positions.
    ItemValue bare;
    ReplyItemList list;
    list.Items = {&full, &bare};
    _ReadResponse reply;
    // A reply without an item list gives no readings rather than failing.
    EXPECT_TRUE(ReadingsOfReply(reply).empty());
    reply.RItemList = &list;

    const std::vector<CGatewayReading> readings = ReadingsOfReply(reply);
    ASSERT_EQ(2u, readings.size());
    EXPECT_EQ(name, readings[0].itemName);
    EXPECT_EQ(value, readings[0].value.value_or(""));
    // The quality is passed on as a number, and goodLocalOverride becomes 15. The bare item, which
    // has no quality, gives 0.
    EXPECT_EQ(15, readings[0].quality);
    EXPECT_EQ(when, readings[0].timestamp.value_or(0));
    EXPECT_EQ("", readings[1].itemName);
    EXPECT_FALSE(readings[1].value.has_value());
    EXPECT_EQ(0, readings[1].quality);
    EXPECT_FALSE(readings[1].timestamp.has_value());
}

TEST_F(MonitoringTest, TheThreadReadsNamesOnlyAndTagsMayGoWhileACallIsOpen)
{
    // Declared before the thread, so that they are destroyed after it: its callback locks the
    // mutex and fills the list from the worker.
    std::mutex outcomesMutex;
    std::vector<CReadOutcome> outcomes;
    CMonitorThread thread(m_gateway, [&](CReadOutcome o) {
        std::lock_guard lock(outcomesMutex);
        outcomes.push_back(std::move(o));
    });
    thread.SetWaits(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
    thread.SetItems(BuildReadItemNames(m_sample.m_doc, TagsOf(Press())));
    m_gateway.m_readings = {{"Line1.Ethernet.Press.Running", std::string("1"), 14, std::nullopt}};
    // Held before Start, so that the very first Read stays open until it is released below.
    m_gateway.Hold(true);
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(m_gateway.WaitFor([](CFakeGateway& g) { return !g.m_reads.empty(); }));
    EXPECT_EQ("Line1.Ethernet.Press.Running", m_gateway.m_reads[0][0]);

    // While the Read is open the GUI deletes the whole tree: the worker holds no record.
    m_sample.m_doc.DeleteContents();
    // With the flag off the thread would idle and the wait below would not see a message request,
    // so it is set again whatever the deletion did to it.
    g_bMonitoring = true;
    m_gateway.Hold(false);
    ASSERT_TRUE(m_gateway.WaitFor([](CFakeGateway& g) { return !g.m_messageRequests.empty(); }));
    // Stops the worker before the outcomes are looked at, so none can arrive during the checks.
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());

    std::lock_guard lock(outcomesMutex);
    ASSERT_FALSE(outcomes.empty());
    // Emptying the project began a new monitoring generation: the outcome of the Read that was
    // open then is dropped.
    EXPECT_NE(outcomes.front().session, thread.Session());
    EXPECT_FALSE(ApplyReadOutcome(m_sample.m_doc, outcomes.front(), thread.Session(), thread.ListVersion()));
    // Applied as current, any outcome only looks names up, and finds nothing.
    for (const CReadOutcome& o : outcomes)
        EXPECT_TRUE(ApplyReadOutcome(m_sample.m_doc, o, o.session, o.listVersion));
}

TEST_F(MonitoringTest, TheThreadSendsNoReadWithoutItemsAndIdlesWhileMonitoringIsOff)
{
    CMonitorThread thread(m_gateway, {});
    thread.SetWaits(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
    ASSERT_TRUE(thread.Start());
    // Two message requests mean that the loop has gone round, so a Read would have shown up by now
    // if one were sent.
    ASSERT_TRUE(m_gateway.WaitFor([](CFakeGateway& g) { return g.m_messageRequests.size() >= 2; }));
    EXPECT_TRUE(m_gateway.m_reads.empty());
    thread.Stop();
    thread.Stop();  // a second stop finds nothing to join

    g_bMonitoring = false;
    // Cleared after the first thread has stopped, so that anything found at the end must come from
    // the idle one.
    m_gateway.m_messageRequests.clear();
    CMonitorThread idle(m_gateway, {});
    // This thread does have an item, so the flag being off is the one thing that keeps it from
    // reading.
    idle.SetItems({"Line1.Ethernet.Press.Running"});
    idle.SetWaits(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
    ASSERT_TRUE(idle.Start());
    idle.Stop();
    EXPECT_TRUE(m_gateway.m_reads.empty());
    EXPECT_TRUE(m_gateway.m_messageRequests.empty());
}

TEST_F(MonitoringTest, AHiddenListSendsNoReadButMessagesAreStillPolled)
{
    // The callback is empty although a Read is sent at the end, so the thread has to cope with
    // having no receiver.
    CMonitorThread thread(m_gateway, {});
    thread.SetItems({});  // what a hidden list hands over
    thread.SetWaits(std::chrono::milliseconds(1), std::chrono::milliseconds(1));
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(m_gateway.WaitFor([](CFakeGateway& g) { return g.m_messageRequests.size() >= 2; }));
    EXPECT_TRUE(m_gateway.m_reads.empty());
    // The running thread takes up the new list without a restart.
    thread.SetItems({"Line1.Ethernet.Press.Running"});
    ASSERT_TRUE(m_gateway.WaitFor([](CFakeGateway& g) { return !g.m_reads.empty(); }));
    thread.Stop();
}

// The thread is never started here; versions and sessions are counted by the calls themselves.
TEST(MonitorThreadItems, ANewListGetsANewVersionAndSessionsCount)
{
    CFakeGateway gateway;
    CMonitorThread thread(gateway, {});
    thread.SetItems({"a"});
    const std::uint64_t v = thread.ListVersion();
    // Setting an equal list keeps the version, so a Read already under way for it is not dropped
    // as late.
    thread.SetItems({"a"});
    EXPECT_EQ(v, thread.ListVersion());
    thread.SetItems({"a", "b"});
    EXPECT_EQ(v + 1, thread.ListVersion());
    const std::uint64_t s = thread.Session();
    thread.NewSession();
    EXPECT_EQ(s + 1, thread.Session());
}
