/*
 * Starts real pings through the runner, which checks the address first and returns 0 or the string
 * id of the refusal. Output comes back through the poster, so a test has to run the posted work
 * before its callback fires.
 */
#include "ui/gateway/PingRunner.h"

#include "support/PostedWork.h"
#include "support/RecordingSink.h"

#include "model/StringIds.h"

#include <gtest/gtest.h>

TEST(PingRunner, AnAddressThatIsNoHostRunsNothing)
{
    RecordingSink sink;
    CPostedWork gui;
    CPingRunner runner(gui.Poster());
    struct Case {
        const char* address;
        unsigned refusal;
    } cases[] = {
        {"", IDS_PLEASE_INPUT_IP_ADDRESS},
        {"-f", IDS_NOT_AN_IPV4_ADDRESS},
        {"127.0.0.1 -f", IDS_NOT_AN_IPV4_ADDRESS},
        {"localhost", IDS_NOT_AN_IPV4_ADDRESS},
        {"224.0.0.1", IDS_IP_ADDRESS_IS_MULTICAST},
        {"10.1.1.255", IDS_IP_ADDRESS_IS_BROADCAST},
    };
    // The callback fails the test if it is ever called, since a refused address must start no
    // process.
    for (const auto& c : cases)
        EXPECT_EQ(runner.Start(c.address, [](const std::string&, bool) { ADD_FAILURE(); }), c.refusal) << c.address;
    EXPECT_TRUE(sink.Entries().empty());
}

TEST(PingRunner, PingsTheHostOffTheGuiThreadAndHandsOverItsWholeOutput)
{
    RecordingSink sink;
    CPostedWork gui;
    CPingRunner runner(gui.Poster());
    std::string output;
    bool finished = false;
    // A stand-in's address carries its web port; the ping goes to the host.
    ASSERT_EQ(runner.Start("127.0.0.1:8080", [&](const std::string& text, bool end) {
        // Assigned and not appended: each call carries the whole output so far.
        output = text;
        finished = end;
    }), 0u);
    ASSERT_EQ(sink.Entries().size(), 1u);
    // "--" ends ping's options, so the host can't be taken for one.
    EXPECT_EQ(sink.Entries()[0], RecordingSink::Entry(EVENT_INFO, "ping -c 4 -w 10 -- 127.0.0.1"));
    ASSERT_TRUE(gui.RunUntil([&] { return finished; }));
    EXPECT_NE(output.find("127.0.0.1"), std::string::npos) << output;
}

TEST(PingRunner, StoppingEndsAPingThatStillRuns)
{
    CPostedWork gui;
    const auto start = std::chrono::steady_clock::now();
    {
        CPingRunner runner(gui.Poster());
        ASSERT_EQ(runner.Start("127.0.0.1", [](const std::string&, bool) {}), 0u);
        runner.Stop();
    }
    // Four echoes take three seconds; the stop ends the child long before.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
