/*
 * Drives the write queue with a fake writer that can be held in the middle of a write, so each
 * test decides when the worker is busy and what is still waiting behind it. Posts come from the
 * test thread, the writer runs on the queue's worker, and both meet in the fake's mutex and
 * condition variable. A last test checks how the kind of a message decides the type and text of
 * its log entry.
 */
#include "monitor/WriteQueue.h"

#include "model/EventLog.h"

#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// A writer that records what it writes and can be held up to keep the worker busy.
struct FakeGateway {
    // Guards the three members below while the worker runs. The tests touch them without it only
    // before Start and after Stop.
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::pair<std::string, std::string>> written;
    bool hold = false;
    bool busy = false;

    // The writer keeps a pointer to this object, so the gateway must outlive the queue; the tests
    // declare it first.
    CTagWriteJob::Writer Writer()
    {
        return [this](const std::string& id, const std::string& value) {
            std::unique_lock lock(mutex);
            // Announced before the wait on hold, so that WaitBusy can return while the write is
            // still stuck here.
            busy = true;
            cv.notify_all();
            cv.wait(lock, [this] { return !hold; });
            written.emplace_back(id, value);
            busy = false;
            cv.notify_all();
        };
    }
    void WaitForWrites(std::size_t n)
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return written.size() >= n; });
    }
    void WaitBusy()
    {
        std::unique_lock lock(mutex);
        // Dependable only with hold set: otherwise the write may begin and end before this thread
        // looks.
        cv.wait(lock, [&] { return busy; });
    }
    void Release()
    {
        std::lock_guard lock(mutex);
        hold = false;
        cv.notify_all();
    }
};

} // namespace

TEST(WriteQueue, WritesAreSentInTheOrderTheyWerePosted)
{
    FakeGateway gw;
    gw.hold = true;
    CWriteQueue queue(gw.Writer());
    queue.Start();
    queue.PostWrite("Drv.Ch.Dev.Pump", "1");
    gw.WaitBusy();  // the first write is in progress; the next two wait
    queue.PostWrite("Drv.Ch.Dev.Pump", "0");
    queue.PostWrite("Drv.Ch.Dev.Valve", "42");
    gw.Release();
    gw.WaitForWrites(3);
    queue.Stop();
    using W = std::pair<std::string, std::string>;
    EXPECT_EQ(gw.written, (std::vector<W>{{"Drv.Ch.Dev.Pump", "1"}, {"Drv.Ch.Dev.Pump", "0"}, {"Drv.Ch.Dev.Valve", "42"}}));
}

TEST(WriteQueue, WritesPostedBeforeStartAreServedAndNoneIsDroppedBeyond256)
{
    FakeGateway gw;
    CWriteQueue queue(gw.Writer());
    for (int i = 0; i < 300; ++i)
        queue.PostWrite("T" + std::to_string(i), std::to_string(i));
    queue.Start();
    gw.WaitForWrites(300);
    queue.Stop();
    ASSERT_EQ(gw.written.size(), 300u);
    EXPECT_EQ(gw.written.front().first, "T0");
    EXPECT_EQ(gw.written.back().first, "T299");
}

TEST(WriteQueue, StopFinishesTheWriteInProgressAndLogsTheRestAsNotSent)
{
    RecordingSink sink;
    FakeGateway gw;
    gw.hold = true;
    CWriteQueue queue(gw.Writer());
    queue.Start();
    queue.PostWrite("A", "1");
    gw.WaitBusy();
    queue.PostWrite("B", "2");
    queue.PostWrite("C", "3");
    // Requested before the release: the other way round the worker could finish A and take B
    // before it saw the stop.
    queue.RequestStop();  // while A is still being written
    gw.Release();
    queue.Stop();
    EXPECT_EQ(gw.written.size(), 1u);
    EXPECT_FALSE(queue.IsRunning());
    EXPECT_EQ(queue.QueuedCount(), 0u);
    auto entries = sink.Entries();
    // One error entry for each write left over, in the order of posting.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, EVENT_ERROR);
    EXPECT_NE(entries[0].second.find("'B'"), std::string::npos);
    EXPECT_NE(entries[1].second.find("'C'"), std::string::npos);
    queue.Stop();  // a second stop finds no worker
}

TEST(MessageJob, KindDecidesTheEntryType)
{
    struct Case {
        const char* kind;
        int type;
        const char* text;
    } cases[] = {
        {"COM1 TX:", EVENT_SENT, "COM1 TX:01 03 00 00"},
        {"COM1 RX:", EVENT_RECEIVED, "COM1 RX:01 03 00 00"},
        {"TX", EVENT_ERROR, "01 03 00 00"},  // at index 0 it counts as neither
        {"RX", EVENT_ERROR, "01 03 00 00"},
        {"Information", EVENT_INFO, "01 03 00 00"},
        {"information", EVENT_ERROR, "01 03 00 00"},
        {"", EVENT_ERROR, "01 03 00 00"},
    };
    for (const Case& c : cases) {
        // A kind with TX or RX after index 0 is put in front of the text; for the others the text
        // stays alone.
        auto [type, text] = CMessageJob::EntryFor(c.kind, "01 03 00 00");
        EXPECT_EQ(type, c.type) << c.kind;
        EXPECT_EQ(text, c.text) << c.kind;
    }
}
