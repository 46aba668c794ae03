/*
 * Checks the process-wide event log, which hands each entry to the registered sink, and the string
 * table that supplies the text of resource entries. A sink hears what is posted between its
 * registration and its withdrawal, and is read or destroyed after that. The threaded tests check
 * that no entry is lost, that each thread's order is kept, and that a withdrawn sink can be
 * destroyed while others still post.
 */
#include "model/EventLog.h"
#include "model/StringTable.h"

#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

TEST(EventLog, WithoutASinkEntriesAreDropped)
{
    // Declared outside the block because the old sink is destroyed at its end, before the
    // comparison.
    std::vector<RecordingSink::Entry> heardByOld;
    {
        // Constructing a RecordingSink is enough to make it listen; no separate registration is
        // needed here.
        RecordingSink old;
        LogEvent(EVENT_INFO, "before");
        UnregisterEventSink(&old);
        LogEvent(EVENT_ERROR, "nobody listens");
        LogEventRes(EVENT_INFO, IDS_SUCCEED_TO_LINK_MODBUS_REGISTER);
        heardByOld = old.Entries();
    }
    // Nothing is kept for a sink that registers later, and a withdrawn sink hears nothing more.
    RecordingSink later;
    LogEvent(EVENT_INFO, "after");
    const std::vector<RecordingSink::Entry> before = {{EVENT_INFO, "before"}};
    const std::vector<RecordingSink::Entry> after = {{EVENT_INFO, "after"}};
    EXPECT_EQ(heardByOld, before);
    EXPECT_EQ(later.Entries(), after);
}

TEST(EventLog, ResourceEntriesCarryTheTableText)
{
    RecordingSink sink;
    RegisterEventSink(&sink);
    LogEventRes(EVENT_INFO, IDS_SUCCEED_TO_LINK_MODBUS_REGISTER);
    LogEventRes(EVENT_ERROR, static_cast<StringId>(999999));  // unknown identifier: empty text
    UnregisterEventSink(&sink);
    LogEvent(EVENT_INFO, "after");
    auto e = sink.Entries();
    // Two entries show both that the explicit registration does not deliver an entry twice and
    // that "after" is not heard.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0], std::make_pair(0, std::string("Succeed to link Modbus Register!")));
    EXPECT_EQ(e[1], std::make_pair(1, std::string()));
}

TEST(EventLog, EntriesFromManyThreadsAllArriveInPerThreadOrder)
{
    RecordingSink sink;
    RegisterEventSink(&sink);
    constexpr int kThreads = 8, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Eight threads share the four types 0 to 3, so thread 5 posts type 1 with texts such
            // as "5:0". The text still names the thread, which the check below needs.
            for (int i = 0; i < kEach; ++i)
                LogEvent(t % 4, std::to_string(t) + ":" + std::to_string(i));
        });
    for (auto& th : threads)
        th.join();
    UnregisterEventSink(&sink);

    auto e = sink.Entries();
    ASSERT_EQ(e.size(), static_cast<size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& [type, text] : e) {
        int t = std::stoi(text.substr(0, text.find(':')));
        int i = std::stoi(text.substr(text.find(':') + 1));
        EXPECT_EQ(type, t % 4);
        EXPECT_EQ(i, next[t]++);
    }
}

TEST(EventLog, UnregisteringWhileOthersPostNeverReachesAGoneSink)
{
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop)
            LogEvent(EVENT_INFO, "tick");
    });
    for (int round = 0; round < 200; ++round) {
        auto sink = std::make_unique<RecordingSink>();
        RegisterEventSink(sink.get());
        // Gives the posting thread a chance to be in the middle of a post when the sink is
        // withdrawn.
        std::this_thread::yield();
        // Must not return while a post is still using the sink, because the sink is destroyed
        // right after it.
        UnregisterEventSink(sink.get());
        sink.reset();  // ASan reports a use after free if a post were still inside
    }
    // Has to come before the join, or the posting loop would never end.
    stop = true;
    poster.join();
}

TEST(StringTable, TranslationsOverrideAndFallBackToEnglish)
{
    SetStringCatalog({{IDS_SUCCEED_TO_LINK_MODBUS_REGISTER, "Registre Modbus li\xC3\xA9 !"}});
    EXPECT_EQ(LoadResString(IDS_SUCCEED_TO_LINK_MODBUS_REGISTER), "Registre Modbus li\xC3\xA9 !");
    EXPECT_EQ(LoadResString(IDS_VELMORARUNTIME_IS_STOP), "VelmoraRunTime is stop!");
    // An empty catalog brings the English texts back. The catalog outlives this test, so the reset
    // also keeps the translation away from tests that run later.
    SetStringCatalog({});
    EXPECT_EQ(LoadResString(IDS_SUCCEED_TO_LINK_MODBUS_REGISTER), "Succeed to link Modbus Register!");
}
