// Gateway / Download and Upload without their dialogs: the question before a download, the worker
// hand-over to the GUI thread, and uploads to a receiver on loopback.
#include "support/MonitorFakes.h"
#include "support/PostedWork.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"
#include "support/UploadPacketPeer.h"

#include "gateway/UploadPacket.h"
#include "model/Globals.h"
#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "platform/UdpSocket.h"
#include "ui/GatewayCommands.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

// Answers questions as told and records what it is shown.
class CFakeUi : public IUserInterface {
public:
    void ShowMessage(const std::string& text, UiIcon) override { messages.push_back(text); }
    UiAnswer Ask(const std::string& text, UiButtons) override
    {
        questions.push_back(text);
        // The preset answer comes back at once, so a test must set it before the command that
        // asks.
        return answer;
    }
    void AddErrorEntry(const std::string&) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    UiAnswer answer = UiAnswer::No;
    std::vector<std::string> questions, messages;
};

// The GUI thread of the tests: posted work waits here until the test runs it.
class CGuiQueue : public CPostedWork {
public:
    // Runs posted work until the commands are idle again (bounded wait for each piece).
    bool RunUntilIdle(const CGatewayCommands& commands)
    {
        // Busy is the stop condition because one command may post several pieces of work, such as
        // status texts before its outcome, so running a single piece would not be enough.
        return RunUntil([&] { return !commands.Busy(); }, std::chrono::seconds(30));
    }
};

// Acknowledges every upload packet on a loopback port and tells whether an end packet came.
class CLoopbackReceiver {
public:
    // With answer false the packets still arrive but get no acknowledgement, which drives the
    // sender into its AckTimeout.
    explicit CLoopbackReceiver(bool answer)
    {
        m_peer.Start([this, answer](const CUploadPacketFields& f, const CUdpEndpoint& from) {
            if (!answer)
                return;
            // There is no check for one particular end kind: whatever is neither start nor data
            // sets the flag.
            if (f.Kind != UPLOAD_START && f.Kind != UPLOAD_DATA)
                m_gotEnd = true;
            // The flag is set before the acknowledgement goes out, so a sender that has seen its
            // last packet acknowledged can rely on GotEnd being true already.
            m_peer.Acknowledge(f, from);
        });
    }
    std::uint16_t Port() const { return m_peer.Port(); }
    bool GotEnd() const { return m_gotEnd; }

private:
    // Declared before m_peer so that it is destroyed after it: the peer's handler writes this flag
    // through the captured this pointer.
    std::atomic<bool> m_gotEnd{false};
    CUploadPacketPeer m_peer;
};

class GatewayCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_profile = std::make_unique<CProfile>(m_scratch.File("Velmora.ini"));
        // This address includes a port. The upload test overwrites it with a bare address, because
        // there the port comes from the upload options.
        m_profile->WriteString("Adapter", "IP", "127.0.0.1:9");
        // The global gets a plain pointer while m_profile stays the owner, so TearDown has to
        // clear it before the members are destroyed.
        SetAppProfile(m_profile.get());
        SetUserInterface(&m_ui);
        m_commands.SetPostToGui(m_gui.Poster());
    }
    void TearDown() override
    {
        SetUserInterface(nullptr);
        SetAppProfile(nullptr);
    }
    // Gives the sample document a real file and path name. The check is an EXPECT because the
    // fatal ASSERT macros can't be used in a function that returns a value.
    std::string SavedSample()
    {
        const std::string path = m_scratch.File("Saved.vmp");
        EXPECT_TRUE(m_sample.m_doc.OnSaveDocument(path));
        return path;
    }

    CScratchDir m_scratch{"velmora-gateway-commands"};
    std::unique_ptr<CProfile> m_profile;
    CFakeUi m_ui;
    CGuiQueue m_gui;
    CSampleDocument m_sample;
    int m_saves = 0;
    bool m_saveSucceeds = true;
    // The save hook writes nothing; it counts the call and reports the outcome the test chose.
    // m_commands is declared after the document, the queue and both save members, so it is
    // destroyed before them.
    CGatewayCommands m_commands{m_sample.m_doc, [this] { ++m_saves; return m_saveSucceeds; }};
    RecordingSink m_sink;
};

TEST_F(GatewayCommandsTest, DownloadAsksToSaveAModifiedProjectThenReplacesItOnTheGuiThread)
{
    struct Case {
        const char* name;
        bool modified;
        UiAnswer answer;
        bool saveSucceeds;
        int saves;
        bool started;
    } cases[] = {
        {"clean project: no question", false, UiAnswer::Yes, true, 0, true},
        {"Yes saves first", true, UiAnswer::Yes, true, 1, true},
        {"No downloads without saving", true, UiAnswer::No, true, 0, true},
        {"a failed save keeps the project", true, UiAnswer::Yes, false, 1, false},
    };
    for (const auto& c : cases) {
        m_saves = 0;
        m_saveSucceeds = c.saveSucceeds;
        m_ui.questions.clear();
        m_ui.answer = c.answer;
        m_sample.m_doc.SetModified(c.modified);
        std::string address;
        std::thread::id fetchedOn, appliedOn;
        bool replaced = false;
        // Stands in for the network in two stages: the outer function runs on the worker and
        // returns the inner one, which is applied to the document later. Both hold references to
        // locals of this iteration, so the work must be finished before the next case begins.
        m_commands.SetFetch([&](const CGatewayEndpoint& endpoint) {
            address = endpoint.m_strRemoteAddress;
            fetchedOn = std::this_thread::get_id();
            return std::function<bool(CDoc&)>([&](CDoc&) {
                appliedOn = std::this_thread::get_id();
                // The assignment is also the return value: it records that the replacement ran and
                // reports success with the same true.
                return replaced = true;
            });
        });
        // Download returns whether a transfer began. In the last case the answer is Yes but the
        // hook returns false, so the result is false after one save and the fetch is never
        // applied.
        EXPECT_EQ(c.started, m_commands.Download()) << c.name;
        EXPECT_EQ(c.modified ? 1u : 0u, m_ui.questions.size()) << c.name;
        if (c.modified) {
            EXPECT_EQ("Are you sure to save project?", m_ui.questions.front());
        }
        EXPECT_EQ(c.saves, m_saves) << c.name;
        ASSERT_TRUE(m_gui.RunUntilIdle(m_commands));
        EXPECT_EQ(c.started, replaced) << c.name;
        // Without a start, the address and both thread ids keep their initial values, so comparing
        // them would say nothing.
        if (c.started) {
            EXPECT_EQ("127.0.0.1:9", address) << c.name;  // the gateway address of the profile
            EXPECT_NE(std::this_thread::get_id(), fetchedOn) << c.name;
            EXPECT_EQ(std::this_thread::get_id(), appliedOn) << c.name;
        }
    }
}

TEST_F(GatewayCommandsTest, AFailedDownloadLeavesTheOpenProjectAsItWas)
{
    // Nothing listens on the discard port of the loopback address.
    const std::string path = SavedSample();
    const int items = g_nTotalItems;
    ASSERT_TRUE(m_commands.Download());
    // Checked before the queue is run: the commands have to count as busy until the outcome has
    // been handled on this thread, however quickly the connection fails.
    EXPECT_TRUE(m_commands.Busy());
    ASSERT_TRUE(m_gui.RunUntilIdle(m_commands));
    EXPECT_EQ(path, m_sample.m_doc.GetPathName());
    EXPECT_FALSE(m_sample.m_doc.IsModified());
    EXPECT_EQ(items, g_nTotalItems);
    EXPECT_TRUE(m_sink.Contains("Failed to download project!"));
}

TEST_F(GatewayCommandsTest, UploadSendsTheSavedProjectAndReportsTheOutcome)
{
    const std::string path = SavedSample();
    for (const bool answering : {true, false}) {
        // Both rounds share one sink, so the success entry of the first must not remain when the
        // second looks for its failure.
        m_sink.Clear();
        CLoopbackReceiver receiver(answering);
        m_profile->WriteString("Adapter", "IP", "127.0.0.1");
        CUploadOptions options;
        options.Port = receiver.Port();
        // The long limit keeps a slow machine from failing the answered round; the short one keeps
        // the silent round from waiting long for acknowledgements that never come.
        options.AckTimeout = std::chrono::milliseconds(answering ? 5000 : 100);
        m_commands.SetUploadOptions(options);
        std::vector<std::string> status;
        // The hook refers to this round's vector, so it is set anew each time instead of pointing
        // at the one from the round before.
        m_commands.SetShowStatus([&](const std::string& text) { status.push_back(text); });

        ASSERT_TRUE(m_commands.Upload()) << answering;
        ASSERT_TRUE(m_gui.RunUntilIdle(m_commands));
        EXPECT_EQ(1, m_saves > 0 ? 1 : 0);  // the gate saved the project
        EXPECT_TRUE(m_ui.messages.empty());
        ASSERT_FALSE(status.empty());
        EXPECT_EQ("", status.back());  // "Ready" again
        if (answering) {
            EXPECT_TRUE(receiver.GotEnd());
            EXPECT_TRUE(m_sink.ContainsPart(EVENT_INFO, "Succeed to upload '" + path + "' project!"));
            // More than two means at least three texts: the final empty one and two or more before
            // it.
            EXPECT_GT(status.size(), 2u);  // progress was shown
        } else {
            EXPECT_TRUE(m_sink.ContainsPart(EVENT_ERROR, "Failed to upload '" + path + "' project!"));
        }
    }
}

TEST_F(GatewayCommandsTest, AnUnsavedProjectIsRefusedWithItsMessage)
{
    m_sample.m_doc.SetPathName("");
    // The refusal comes from the call itself, before any work is handed over, so the queue need
    // not be run here.
    ASSERT_FALSE(m_commands.Upload());
    EXPECT_EQ((std::vector<std::string>{"Please save project firstly!"}), m_ui.messages);
    EXPECT_FALSE(m_commands.Busy());
}

} // namespace
