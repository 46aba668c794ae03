/*
 * Runs real child processes to check how they are started, read, timed out and ended. CRedirector
 * is opened with an argument list, collects both output streams, and gives text and exit code
 * after Close; RunAndCapture does all of this in one call with a time limit. The free process
 * functions are tested on a sleeping child that is found through /proc and then terminated.
 */
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace std::chrono_literals;

TEST(Redirector, CollectsOutputAndErrorWithoutLoss)
{
    // 100,000 bytes on standard output and a line on standard error, in many chunks.
    std::string out = RunAndCapture(
        {"/bin/sh", "-c", "i=0; while [ $i -lt 1000 ]; do printf '%099d\\n' $i; i=$((i+1)); done; echo oops >&2"},
        10s);
    // 1000 lines of 99 digits and a newline make 100,000 bytes, and "oops" with its newline adds
    // 5.
    EXPECT_EQ(out.size(), 100000u + 5u);
    EXPECT_NE(out.find("oops\n"), std::string::npos);
    EXPECT_NE(out.find(std::string(96, '0') + "999\n"), std::string::npos);
}

TEST(Redirector, ArgumentsAreNeverInterpretedByAShell)
{
    std::string out = RunAndCapture({"/bin/echo", "a; rm -rf /", "$(id)", "`x`"}, 5s);
    // echo joins its arguments with one blank, so each of them must come back literally; a shell
    // would have replaced $(id) and `x`.
    EXPECT_EQ(out, "a; rm -rf / $(id) `x`\n");
}

TEST(Redirector, AMissingProgramGivesUnableToStart)
{
    CRedirector r;
    EXPECT_FALSE(r.Open({"/nonexistent/ping", "-c", "4"}));
    // The failure is told in the output as well, with the arguments joined by blanks.
    EXPECT_EQ(r.Output(), "Unable to start /nonexistent/ping -c 4\n");
}

TEST(Redirector, SilentChildEndsAtOnceWithEmptyOutput)
{
    CRedirector r;
    ASSERT_TRUE(r.Open({"/bin/true"}));
    // Close ends a child that still runs and makes the exit code 1, so the test waits for the
    // child's own end to see 0.
    while (r.IsChildRunning())
        std::this_thread::sleep_for(1ms);
    r.Close();
    EXPECT_EQ(r.Output(), "");
    EXPECT_EQ(r.ExitCode(), 0);
}

TEST(Redirector, CloseEndsARunningChild)
{
    CRedirector r;
    ASSERT_TRUE(r.Open({"/bin/sleep", "30"}));
    EXPECT_TRUE(r.IsChildRunning());
    r.Close();
    EXPECT_FALSE(r.IsChildRunning());
    EXPECT_EQ(r.ExitCode(), 1);
}

TEST(Process, SpawnFindAndTerminate)
{
    pid_t pid = SpawnProcess({"/bin/sleep", "30"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(IsProcessRunning(pid));
    char exe[4096];
    // readlink adds no terminator, so one byte is kept back for it. The resolved path is needed
    // because /bin/sleep may itself be a link.
    ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    // /proc shows the exec'd file once the child has left the spawn; wait briefly for it.
    std::vector<pid_t> found;
    // At most 200 tries of 5 ms, about a second. A list without our pid is cleared, or another
    // process running the same file would end the loop too early.
    for (int i = 0; i < 200 && found.empty(); ++i) {
        found = FindProcessesByExecutable(exe);
        if (std::find(found.begin(), found.end(), pid) == found.end()) {
            found.clear();
            std::this_thread::sleep_for(5ms);
        }
    }
    EXPECT_NE(std::find(found.begin(), found.end(), pid), found.end());
    EXPECT_TRUE(TerminateProcess(pid, 2s));
    EXPECT_FALSE(IsProcessRunning(pid));
    EXPECT_EQ(SpawnProcess({"/nonexistent/VelmoraRunTime"}), -1);
}

TEST(Redirector, PingRunsFourEchoesWithinTenSecondsAndTakesTheHostAsNoOption)
{
    struct Case {
        const char* host;
    } cases[] = {{"127.0.0.1"}, {"-f"}, {"127.0.0.1; reboot"}};
    for (const auto& c : cases) {
        // The "--" ends the options, so "-f" is taken as a host, and the text with the semicolon
        // stays a single argument.
        const std::vector<std::string> expected = {"ping", "-c", "4", "-w", "10", "--", c.host};
        EXPECT_EQ(PingArguments(c.host), expected) << c.host;
    }
}

TEST(Redirector, TheLastBytesOfAChildThatHasJustEndedAreKept)
{
    // The child fills the pipe and ends at once: what is still in the pipe belongs to the output.
    std::string out = RunAndCapture({"/bin/sh", "-c", "head -c 300000 /dev/zero | tr '\\0' x; printf END"}, 10s);
    ASSERT_EQ(out.size(), 300003u);
    EXPECT_EQ(out.substr(out.size() - 3), "END");
}

TEST(Redirector, ACharacterSplitBetweenTwoReadsIsDecodedWhole)
{
    // U+00E4 as C3 A4, its two bytes written apart so that they arrive in two reads.
    std::string out = RunAndCapture({"/bin/sh", "-c", "printf 'a\\303'; sleep 0.2; printf '\\244b'"}, 10s);
    // The literal is split because b is a hex digit and would otherwise become part of the \xA4
    // escape.
    EXPECT_EQ(out, "a\xC3\xA4" "b");
}

namespace {

// True when the process is gone or only waits to be reaped.
bool ProcessGone(pid_t pid)
{
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (f == nullptr)
        return true;
    int id = 0;
    char name[256] = {}, state = 0;
    // The fields are the pid, the name in parentheses and the state. %255s stops at white space,
    // so this suits names without blanks, such as sleep.
    const int n = std::fscanf(f, "%d %255s %c", &id, name, &state);
    std::fclose(f);
    return n == 3 && (state == 'Z' || state == 'X');
}

} // namespace

TEST(Redirector, AChildThatNeverEndsIsEndedWithEverythingItStarted)
{
    // Each script prints the pid of its background sleep and waits for it. An ignored signal stays
    // ignored in the programs a shell starts, so in the second case the sleep ignores SIGTERM too.
    struct Case {
        const char* name;
        const char* script;
    } cases[] = {
        {"ends on SIGTERM", "sleep 100 & echo $!; wait"},
        {"ignores SIGTERM and gets SIGKILL", "trap '' TERM; sleep 100 & echo $!; wait"},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        CRedirector r;
        ASSERT_TRUE(r.Open({"/bin/sh", "-c", c.script})) << c.name;
        pid_t grandchild = 0;
        // Waits up to 5 seconds for the whole line, since a pid without its newline might be cut
        // short.
        for (int i = 0; i < 500 && grandchild == 0; ++i) {
            const std::string out = r.Output();
            if (out.find('\n') != std::string::npos)
                grandchild = std::atoi(out.c_str());
            else
                std::this_thread::sleep_for(10ms);
        }
        ASSERT_GT(grandchild, 0) << c.name;
        EXPECT_FALSE(r.WaitForEnd(100ms)) << c.name;
        r.Close();
        EXPECT_FALSE(r.IsChildRunning()) << c.name;
        EXPECT_EQ(r.ExitCode(), 1) << c.name;
        EXPECT_TRUE(ProcessGone(grandchild)) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.name;
    }
    // The time-out of RunAndCapture ends such a child and returns what it wrote.
    EXPECT_EQ(RunAndCapture({"/bin/sh", "-c", "trap '' TERM; echo started; sleep 100"}, 200ms), "started\n");
}
