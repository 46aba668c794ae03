/*
 * Drives the event list model from outside and checks what comes out. An entry goes in through
 * Post, waits in a pending store, and reaches the shown list when MovePending is called; Shown,
 * Line, CopyText and ExportLines then read it back. The export tests hand such lines to
 * EncodeLogExport or WriteLogFile and compare the result byte by byte. A test therefore has to
 * move before it can see what it posted, and it replaces clock and formatters where a date or time
 * would reach an expected value.
 */
#include "model/EventLog.h"
#include "model/EventLogModel.h"
#include "model/LogExport.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Entries stamped one second apart from a fixed start, dates and times as plain numbers.
void FixTime(CEventLogModel& model)
{
    // The counter is held by a shared pointer because the clock runs long after this function has
    // returned, and because copies of the lambda must go on with the same count.
    auto tick = std::make_shared<int>(0);
    model.SetClock([tick] { return std::chrono::system_clock::time_point(std::chrono::seconds((*tick)++)); });
    auto seconds = [](std::chrono::system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    };
    // Date and time carry the same number only if the clock is read once per entry: the first
    // entry gives D0 and T0, the second D1 and T1. A second reading for the time would give D0 and
    // T1.
    model.SetFormatters([seconds](auto t) { return "D" + std::to_string(seconds(t)); },
                        [seconds](auto t) { return "T" + std::to_string(seconds(t)); });
}

std::vector<std::string> Texts(const CEventLogModel& model)
{
    std::vector<std::string> texts;
    for (const auto& e : model.Shown())
        texts.push_back(e.text);
    return texts;
}

} // namespace

TEST(EventLogModel, KeepsTheNewest1024InPostingOrder)
{
    CEventLogModel model;
    for (int i = 0; i < 1024; ++i)
        model.Post(EVENT_INFO, std::to_string(i));
    EXPECT_EQ(model.ShownCount(), 0u);  // nothing shown before the move
    EXPECT_TRUE(model.MovePending());
    EXPECT_EQ(model.ShownCount(), 1024u);
    // Entry 1025 pushes out the oldest one, "0", so the list now runs from "1" to "1024".
    model.Post(EVENT_ERROR, "1024");
    model.MovePending();
    ASSERT_EQ(model.ShownCount(), 1024u);
    EXPECT_EQ(model.Shown().front().text, "1");
    EXPECT_EQ(model.Shown().back().text, "1024");

    // A burst bigger than the whole list keeps only its own newest entries.
    for (int i = 0; i < 3000; ++i)
        model.Post(EVENT_INFO, "b" + std::to_string(i));
    model.MovePending();
    ASSERT_EQ(model.ShownCount(), 1024u);
    // 3000 - 1024 = 1976, so b1976 is the oldest entry of the burst that still fits.
    EXPECT_EQ(model.Shown().front().text, "b1976");
    EXPECT_EQ(model.Shown().back().text, "b2999");
    // The result tells whether anything was waiting; the move above took it all.
    EXPECT_FALSE(model.MovePending());
}

TEST(EventLogModel, ErrorsOnlyDropsAtPostingAndClearKeepsPending)
{
    CEventLogModel model;
    model.SetErrorsOnly(true);
    model.Post(EVENT_SENT, "frame out");
    model.Post(EVENT_ERROR, "bad");
    model.Post(EVENT_INFO, "info");
    // The filter acts inside Post, so lifting it does not bring back "frame out" and "info"; only
    // entries posted from here on pass whatever their type.
    model.ToggleErrorsOnly();
    EXPECT_FALSE(model.ErrorsOnly());
    model.Post(EVENT_RECEIVED, "frame in");
    model.MovePending();
    EXPECT_EQ(Texts(model), (std::vector<std::string>{"bad", "frame in"}));

    model.Post(EVENT_INFO, "pending");
    // Clear empties the shown list alone. The entry still waiting turns up with the next move.
    model.Clear();
    EXPECT_EQ(model.ShownCount(), 0u);
    model.MovePending();
    EXPECT_EQ(Texts(model), (std::vector<std::string>{"pending"}));
}

TEST(EventLogModel, EntriesOfEachThreadKeepTheirOrder)
{
    CEventLogModel model;
    // 4 * 200 = 800 entries stay below the limit of 1024. With a larger product the oldest entries
    // would be dropped and the count below would no longer hold.
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&model, t] {
            for (int i = 0; i < kEach; ++i)
                model.Post(t, std::to_string(t) + ":" + std::to_string(i));
        });
    // The GUI side moves while the others post.
    for (int round = 0; round < 50; ++round)
        model.MovePending();
    for (auto& th : threads)
        th.join();
    // With the posting threads joined, this last move collects whatever the moves during the run
    // missed.
    model.MovePending();
    ASSERT_EQ(model.ShownCount(), static_cast<std::size_t>(kThreads * kEach));
    // Holds the number expected next from each thread. Threads may interleave in any way, but the
    // numbers of one thread must rise without a gap.
    std::vector<int> next(kThreads, 0);
    for (const auto& e : model.Shown()) {
        const int t = std::stoi(e.text.substr(0, e.text.find(':')));
        EXPECT_EQ(e.type, t);
        EXPECT_EQ(std::stoi(e.text.substr(e.text.find(':') + 1)), next[t]++);
    }
}

TEST(EventLogModel, ExportBytesAndCopyText)
{
    CEventLogModel model;
    FixTime(model);
    model.Post(EVENT_INFO, "a,b");
    model.Post(EVENT_ERROR, "\xC3\xA9\xF0\x9F\x98\x80");  // e-acute, then a character beyond the BMP
    model.MovePending();

    const std::string bytes = EncodeLogExport(model.ExportLines());
    // The lengths are given because the zero bytes would end a plain C string, and the literals
    // are split so that a digit after \0 is not read as part of the escape. Each line has 11
    // UTF-16 units, 22 bytes; the last character of the second line is the surrogate pair D83D
    // DE00, low byte first. The comma inside "a,b" is written without quotes.
    const std::string expected = std::string("\xFF\xFE", 2) +
        std::string("D\0" "0\0" ",\0" "T\0" "0\0" ",\0" "a\0" ",\0" "b\0" "\r\0" "\n\0", 22) +
        std::string("D\0" "1\0" ",\0" "T\0" "1\0" ",\0" "\xE9\0" "\x3D\xD8" "\x00\xDE" "\r\0" "\n\0", 22);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(EncodeLogExport({}), std::string("\xFF\xFE", 2));

    EXPECT_EQ(model.CopyText(0), "a,b");
    // An index past the last entry gives an empty text.
    EXPECT_EQ(model.CopyText(5), "");
    EXPECT_EQ(model.Line(1).date, "D1");
}

TEST(EventLogModel, LongDateTextsAreCutAndInvalidTextIsReplaced)
{
    CEventLogModel model;
    model.SetFormatters([](auto) { return std::string(300, 'd'); }, [](auto) { return std::string("t"); });
    model.Post(EVENT_INFO, "x\xFFy");
    model.MovePending();
    const auto lines = model.ExportLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].date.size(), 256u);
    const std::string bytes = EncodeLogExport(lines);
    // The last ten bytes are five units: x, U+FFFD in place of the byte FF, y, CR and LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 10), std::string("x\0" "\xFD\xFF" "y\0" "\r\0" "\n\0", 10));
}

TEST(EventLogModel, WriteLogFileWritesTheExportBytesAndReportsFailure)
{
    const CScratchDir scratch("velmora-log");
    const std::string path = scratch.File("events.log");
    const auto fileBytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<CEventLine> lines = {{"D0", "T0", "a,b"}, {"D1", "T1", "x\xFFy \xF0\x9F\x98\x80"}};
    ASSERT_TRUE(WriteLogFile(path, lines));
    EXPECT_EQ(fileBytes(), EncodeLogExport(lines));  // one mark, CR LF not doubled, bad bytes as U+FFFD
    ASSERT_TRUE(WriteLogFile(path, {}));               // truncated; an empty log is still a UTF-16 file
    EXPECT_EQ(fileBytes(), std::string("\xFF\xFE", 2));
    std::filesystem::remove(path);
    EXPECT_FALSE(WriteLogFile("/nonexistent-dir/velmora.log", lines));
}
