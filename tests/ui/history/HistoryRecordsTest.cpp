/*
 * Exercises the history dialogs' logic against an in-memory client: loading tags and points, time
 * and quality texts, row lists, export, deletion and the remembered time range. CFakeHistoryClient
 * answers from its public fields and records what it was asked, so a test sets the fields, calls a
 * function and inspects both sides. Log entries and messages reach RecordingSink and
 * CFakeUserInterface without being passed to the tested functions, so these objects must exist
 * before the call they observe. The stop tests cover a cancel between two deliveries and one
 * during a blocked call.
 */
#include "ui/history/HistoryRecords.h"

#include "model/EventLog.h"
#include "model/workbook/Workbook.h"
#include "support/FakeUserInterface.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"
#include "support/ScratchDir.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

class CFakeHistoryClient : public IHistoryClient {
public:
    // Only the return value follows this flag. The lists are handed out even when it is false, so
    // a caller that ignored the result would be caught delivering them.
    bool ok = true;
    std::vector<CHistoryTag> tags;
    std::vector<CHistoryItem> items;
    std::vector<std::string> names;
    CHistoryQuery lastQuery;
    std::string lastName;
    std::uint32_t lastStart = 0, lastEnd = 0;
    // Only the two delete calls add to this, one token each, so comparing it with "all;" also
    // proves that the range call was not made.
    std::string calls;

    bool GetBrowseList(std::vector<CHistoryTag>& out, std::string& url) override
    {
        // Filled in on failure too, because the error entry quotes the address that was called.
        url = "http://127.0.0.1:8080/soap/GetBrowseList";
        out = tags;
        return ok;
    }
    bool GetHistoryList(const CHistoryQuery& query, std::vector<CHistoryItem>& out, std::string& url) override
    {
        url = "http://127.0.0.1:8080/soap/GetHistoryList";
        lastQuery = query;
        out = items;
        return ok;
    }
    bool DeleteHistoryList(const std::string& name, std::uint32_t start, std::uint32_t end,
                           std::vector<std::string>& deleted, std::string&) override
    {
        calls += "range;";
        lastName = name;
        lastStart = start;
        lastEnd = end;
        deleted = names;
        return ok;
    }
    bool DeleteAllHistory(const std::string& name, std::vector<std::string>& cleared, std::string&) override
    {
        calls += "all;";
        lastName = name;
        cleared = names;
        return ok;
    }
};

// Runs the test body under the time zone; the rule must give the same texts in every zone.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
    {
        // The value is copied into m_old before setenv, which may invalidate the pointer from
        // getenv.
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Puts TZ back and calls tzset so that the C library takes up the change. The environment
    // belongs to the whole process, so a zone left behind would reach later tests.
    ~TimeZoneScope()
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Tells an unset TZ from an empty one: the first has to be removed again, not set to "".
    bool m_had = false;
    std::string m_old;
};

} // namespace

TEST(HistoryQuality, Texts)
{
    EXPECT_EQ(HistoryQualityText(192), "OPC_QUALITY_GOOD");
    EXPECT_EQ(HistoryQualityText(0), "OPC_QUALITY_BAD");
    EXPECT_EQ(HistoryQualityText(64), "OPC_QUALITY_UNCERTAIN");
    // Codes are compared whole: 216 contains the bits of 192 but is not reported as good. A value
    // without a name is shown in hex, 13 * 16 + 8 being 0xd8.
    EXPECT_EQ(HistoryQualityText(216), "0xd8");
}

TEST(HistoryTime, WallClockRuleIsTheSameInEveryZone)
{
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        TimeZoneScope tz(zone);
        std::uint32_t seconds = 0;
        ASSERT_TRUE(HistorySecondsOf("2026-12-19 12:00:00", seconds));
        // A local-time conversion in Asia/Shanghai would come out 8 hours, or 28800 seconds,
        // lower; the equal number in both zones shows that none takes place.
        EXPECT_EQ(seconds, 1797681600u) << zone;  // the wall reading's seconds, not shifted by the zone
        EXPECT_EQ(HistoryStampText(seconds), "2026-12-19 12:00:00") << zone;
        EXPECT_EQ(ToHistoryPoint(CHistoryItem{"T", "Word", "1", 192, static_cast<std::time_t>(seconds)}).timestamp,
                  "2026-12-19 12:00:00") << zone;
    }
    std::uint32_t t = 0;
    EXPECT_FALSE(HistorySecondsOf("2026-13-01 00:00:00", t));
    EXPECT_FALSE(HistorySecondsOf("yesterday", t));
    // The whole text has to be used up; one character after a valid time is enough to refuse it.
    EXPECT_FALSE(HistorySecondsOf("2026-12-19 12:00:00x", t));
}

TEST(HistoryWorkers, DeliverInOrderOrLogTheUrl)
{
    RecordingSink sink;
    CFakeHistoryClient client;
    client.tags = {{"A", "Word", "a"}, {"B", "Float", "b"}};
    std::vector<std::string> got;
    LoadBrowseList(client, {}, [&](CHistoryTag tag) { got.push_back(tag.name); });
    EXPECT_EQ(got, (std::vector<std::string>{"A", "B"}));

    // The second item has an unnamed quality and a time of 60 seconds, which become "0xd8" and one
    // minute past midnight below.
    client.items = {{"A", "Word", "5", 192, 0}, {"A", "Word", "6", 216, 60}};
    CHistoryQuery query{"A", 10, 20, 50, true};
    std::vector<CHistoryPoint> points;
    LoadHistoryPoints(client, query, {}, [&](CHistoryPoint p) { points.push_back(p); });
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].quality, "0xd8");
    EXPECT_EQ(points[1].timestamp, "1970-01-01 00:01:00");
    EXPECT_EQ(client.lastQuery.numValues, 50);
    EXPECT_TRUE(client.lastQuery.includeBounds);

    // The client still holds both tags and hands them out, so the empty result below comes from
    // the failed return value alone.
    client.ok = false;
    got.clear();
    LoadBrowseList(client, {}, [&](CHistoryTag tag) { got.push_back(tag.name); });
    EXPECT_TRUE(got.empty());
    ASSERT_FALSE(sink.Entries().empty());
    EXPECT_EQ(sink.Entries().back().second, "Failed to call 'http://127.0.0.1:8080/soap/GetBrowseList' WEB Service!");
    EXPECT_EQ(sink.Entries().back().first, EVENT_ERROR);
}

TEST(HistoryWorkers, AStopEndsDelivery)
{
    CFakeHistoryClient client;
    client.tags = {{"A", "", ""}, {"B", "", ""}, {"C", "", ""}};
    std::stop_source stop;
    int delivered = 0;
    LoadBrowseList(client, stop.get_token(), [&](CHistoryTag) {
        ++delivered;
        // Stopping from inside the first delivery means the token is looked at again before the
        // next tag; otherwise the count would reach 3.
        stop.request_stop();
    });
    EXPECT_EQ(delivered, 1);
}

TEST(HistoryRows, IdsStayAfterRemovalAndPointsOfOtherTagsAreNotShown)
{
    CHistoryTagRows rows;
    rows.Add({"A", "", ""});
    rows.Add({"A", "", ""});  // twice: two rows with consecutive IDs
    rows.Add({"B", "", ""});
    // Remove takes row positions, not IDs. Position 0 given twice removes one row, not two, and
    // the rows left keep IDs 2 and 3 instead of being renumbered.
    rows.Remove({0, 0});
    ASSERT_EQ(rows.Rows().size(), 2u);
    EXPECT_EQ(rows.Rows()[0].id, 2);
    EXPECT_EQ(rows.Rows()[1].id, 3);

    CHistoryPointRows points("Tank.Level");
    // The tag name is matched without regard to case. Points of other tags are refused but still
    // counted as received, hence two shown and three received.
    EXPECT_TRUE(points.Add({"tank.level", "", "1", "", ""}));
    EXPECT_FALSE(points.Add({"Other", "", "2", "", ""}));
    EXPECT_TRUE(points.Add({"Tank.Level", "", "3", "", ""}));
    EXPECT_EQ(points.Shown().size(), 2u);
    EXPECT_EQ(points.Received(), 3u);
}

TEST(HistoryExport, WorkbookReadsBackAsText)
{
    const auto path = std::filesystem::temp_directory_path() / ("history-" + std::to_string(::getpid()) + ".xls");
    ASSERT_TRUE(ExportHistoryWorkbook(path.string(), {"ID", "Timestamp", "Value", "Quality"},
                                      {{"1", "2026-12-19 12:00:00", "3.5", "OPC_QUALITY_GOOD"}}));
    CWorkbookReader reader;
    ASSERT_TRUE(reader.Open(path.string()));
    EXPECT_EQ(reader.RowCount(0), 2);
    // Cells are addressed by sheet, row and column, so this is the value of the first data row. It
    // is stored as text and comes back as "3.5" exactly.
    EXPECT_TRUE(reader.Cell(0, 1, 2).IsText());
    EXPECT_EQ(reader.Cell(0, 1, 2).Text(), "3.5");
    EXPECT_EQ(reader.Cell(0, 0, 3).Text(), "Quality");

    // Writes to the same path again; the single row read afterwards shows that the earlier
    // contents were replaced.
    ASSERT_TRUE(ExportHistoryWorkbook(path.string(), {"ID", "Timestamp"}, {}));
    ASSERT_TRUE(reader.Open(path.string()));
    EXPECT_EQ(reader.RowCount(0), 1);  // an empty list: the header row only
    std::filesystem::remove(path);

    CFakeUserInterface ui;
    EXPECT_FALSE(ExportHistoryWorkbook("/nonexistent-folder/h.xls", {"ID"}, {}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Failed to export '/nonexistent-folder/h.xls' file!");
}

TEST(HistoryDelete, DecisionsAndEntries)
{
    // The clear flag picks the call and ok its result. On success the names returned by the client
    // are reported; if there are none, one general sentence is logged, with the range when only a
    // range was deleted. A failure names the requested tag.
    struct Case {
        bool clear, ok;
        std::vector<std::string> names;
        const char* calls;
        std::vector<std::string> entries;
    } cases[] = {
        {true, true, {"T1"}, "all;", {"Succeed to clear history data of 'T1'!"}},
        {true, false, {}, "all;", {"Failed to clear history data of 'T1'!"}},
        {false, true, {"T1"}, "range;", {"Succeed to delete history data of 'T1'!"}},
        {false, false, {}, "range;", {"Failed to delete history data of 'T1'!"}},
        {false, true, {}, "range;", {"The history data of 'T1' from 1970-01-01 00:00:10 to 1970-01-01 00:00:20 was deleted."}},
        {true, true, {}, "all;", {"The history data of 'T1' was cleared."}},
    };
    for (const Case& c : cases) {
        // A new sink and client for each row, so the texts compared below are those of this
        // deletion alone.
        RecordingSink sink;
        CFakeHistoryClient client;
        client.ok = c.ok;
        client.names = c.names;
        DeleteHistory(client, "T1", c.clear, 10, 20);
        EXPECT_EQ(client.calls, c.calls);
        std::vector<std::string> texts;
        for (const auto& e : sink.Entries())
            texts.push_back(e.second);
        EXPECT_EQ(texts, c.entries);
        // Clearing everything has no range to pass, so the recorded start and end only mean
        // something for the other call.
        if (!c.clear) {
            EXPECT_EQ(client.lastStart, 10u);
            EXPECT_EQ(client.lastEnd, 20u);
        }
    }
}

TEST(HistoryReadPoints, PointCountRange)
{
    // Both ends of the range, 1 and 1000, are allowed.
    EXPECT_FALSE(ValidHistoryPointCount(0));
    EXPECT_TRUE(ValidHistoryPointCount(1));
    EXPECT_TRUE(ValidHistoryPointCount(1000));
    EXPECT_FALSE(ValidHistoryPointCount(1001));
}

TEST(HistoryWorkers, AStopWhileTheCallBlocksDeliversNothing)
{
    // The call blocks until released; the dialog closes meanwhile.
    class CBlockingClient : public CFakeHistoryClient {
    public:
        std::mutex mutex;
        std::condition_variable cv;
        bool entered = false, released = false;
        // Reports that the call has begun, then holds it until the test releases it. It then
        // succeeds with one tag, so only the stop can keep that tag from being delivered.
        bool GetBrowseList(std::vector<CHistoryTag>& out, std::string& url) override
        {
            std::unique_lock lock(mutex);
            entered = true;
            cv.notify_all();
            // Waiting gives up the mutex, which lets the test take it to see entered and set
            // released. The predicate covers spurious wakeups.
            cv.wait(lock, [&] { return released; });
            out = {{"A", "", ""}};
            url.clear();
            return true;
        }
    } client;
    std::atomic<int> delivered{0};
    // jthread passes its own stop token to the function, so request_stop on the worker reaches
    // LoadBrowseList. The client and the counter are declared earlier and therefore outlive the
    // thread.
    std::jthread worker([&](std::stop_token stop) { LoadBrowseList(client, stop, [&](CHistoryTag) { ++delivered; }); });
    {
        std::unique_lock lock(client.mutex);
        // Without this wait the stop could come before the call had started, and the test would no
        // longer cover a blocked call.
        client.cv.wait(lock, [&] { return client.entered; });
    }
    // Has to come before the release: the other way round, the worker could deliver the tag before
    // it saw the stop.
    worker.request_stop();
    {
        std::lock_guard lock(client.mutex);
        // Set under the mutex so that the change cannot fall between the worker's check and its
        // sleep, where the wakeup would be lost.
        client.released = true;
    }
    client.cv.notify_all();
    // The count is final only once the worker has ended; read earlier, 0 would prove nothing.
    worker.join();
    EXPECT_EQ(delivered, 0);
}

TEST(HistoryReadPoints, TheRangeGoesToTheProfileAndBackAsSeconds)
{
    CScratchDir dir;
    CProfile profile((dir.Path() / "Velmora.ini").string());
    // The application profile now points at a local object, so it is reset to null below before
    // that object goes. The checks between are EXPECT, which do not leave the test early and skip
    // the reset.
    SetAppProfile(&profile);
    const CHistoryRange range = TakeHistoryRange("2026-12-19 12:00:00", "2026-12-19 13:00:00");
    EXPECT_EQ(range.end - range.start, 3600u);
    EXPECT_EQ(profile.GetString("History", "StartTime"), "2026-12-19 12:00:00");
    EXPECT_EQ(profile.GetString("History", "EndTime"), "2026-12-19 13:00:00");
    // Text that is not a time gives a start of 0 instead of an error.
    EXPECT_EQ(TakeHistoryRange("garbage", "").start, 0u);
    SetAppProfile(nullptr);
}
