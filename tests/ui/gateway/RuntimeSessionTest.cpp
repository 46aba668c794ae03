// The gateway dialogs' logic against the gateway stand-in on loopback: a whole settings session,
// and an upload after the firmware handshake (refused when the stand-in names another firmware).
#include "ui/gateway/GatewaySettingsLogic.h"
#include "ui/gateway/UploadLogic.h"
#include "ui/gateway/WallClock.h"

#include "runtime/RunningRuntime.h"
#include "support/FakeUserInterface.h"
#include "support/PostedWork.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

#include "gateway/ConfigDownload.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kProject = std::string(VELMORA_BIN_DIR) + "/Sample.vmp";

class RuntimeSessionTest : public ::testing::Test {
protected:
    // The application's profile is set by pointer. It is taken back in the destructor's body,
    // which runs before m_profile is destroyed, so no later code sees a dangling one.
    RuntimeSessionTest() { SetAppProfile(&m_profile); }
    ~RuntimeSessionTest() override { SetAppProfile(nullptr); }
    static std::string AddressOf(const CRunningRuntime& runtime)
    {
        return "127.0.0.1:" + std::to_string(runtime.Endpoint().m_nLocalPort);
    }
    static std::size_t DriversAt(const std::string& address)
    {
        auto received = FetchConfiguration(GatewayEndpointAt(address));
        return received && received->Root() ? received->Root()->Driver_.size() : 0;
    }

    CScratchDir m_dir{"velmora-session"};
    CProfile m_profile{m_dir.File("Velmora.ini")};
    CSoapGatewaySettingsClient m_client;
    CFakeUserInterface m_ui;
    RecordingSink m_sink;
};

} // namespace

TEST_F(RuntimeSessionTest, AWholeSettingsSession)
{
    CRunningRuntime runtime(kProject);
    const std::string address = AddressOf(runtime);
    m_profile.WriteString("Adapter", "IP", address);

    // Network: the gateway keeps its address here (the question is answered Yes).
    CEthernetPageLogic ethernet(m_client, m_profile);
    // The new address is the host already in use, which is why the page asks its question. The
    // port belongs to the current address only.
    ethernet.Fields() = {address, "127.0.0.1", "255.255.0.0", "127.0.0.254", "127.0.0.253"};
    m_ui.answer = UiAnswer::Yes;
    ASSERT_TRUE(ethernet.Setting()) << m_sink.Errors().size();
    EXPECT_EQ(ethernet.Fields().currentIp, address);  // the web port stays with the address
    EXPECT_EQ(m_profile.GetString("Adapter", "Mask"), "255.255.0.0");

    // Serial ports: set, then read back.
    CSerialPageLogic serial(m_client, m_profile);
    serial.SetModes(1, 0);
    ASSERT_TRUE(serial.Setting());
    // Swaps the modes after sending, so that Refresh really has to fetch 1 and 0; leftover values
    // would fail the checks.
    serial.SetModes(0, 1);
    ASSERT_TRUE(serial.Refresh());
    EXPECT_EQ(serial.Com1Mode(), 1);
    EXPECT_EQ(serial.Com2Mode(), 0);

    // Clock: written from the PC's wall clock, read back as that reading.
    const std::time_t written = std::time(nullptr);
    // The clock is fixed to one instant, so the expected text can be worked out from the same
    // value below.
    CTimePageLogic time(m_client, m_profile, 25, [written] { return written; });
    ASSERT_TRUE(time.Write());
    // Starts with interval 0, so the 25 expected below can only come from the gateway's answer.
    CTimePageLogic reader(m_client, m_profile, 0);
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.UpdateInterval(), 25u);
    const std::time_t wall = LocalWallClockSeconds(written);
    const std::string shown = reader.GatewayClockText();
    // The gateway's clock may move on between writing and reading, so up to two seconds more are
    // accepted.
    EXPECT_TRUE(shown == FormatWallClock(wall) || shown == FormatWallClock(wall + 1) || shown == FormatWallClock(wall + 2))
        << shown << " / " << FormatWallClock(wall);

    // Memory, reboot, and the configuration file deleted and recovered.
    CSystemPageLogic system(m_client, m_profile);
    ASSERT_TRUE(system.ReadMemoryStatus());
    EXPECT_EQ(system.LoadText().back(), '%');
    EXPECT_EQ(system.TotalText().back(), 'K');
    EXPECT_TRUE(system.RunCommand(GatewayCommand::Reboot));
    // Counted before the deletion, as the number that recovery has to bring back.
    const std::size_t drivers = DriversAt(address);
    ASSERT_GT(drivers, 0u);
    EXPECT_TRUE(system.RunCommand(GatewayCommand::DeleteConfigFile));
    EXPECT_EQ(DriversAt(address), 0u);
    EXPECT_TRUE(system.RunCommand(GatewayCommand::RecoverConfigFile));
    EXPECT_EQ(DriversAt(address), drivers);

    // Streaming front() is fine here, because gtest evaluates the message only when the list isn't
    // empty.
    EXPECT_TRUE(m_sink.Errors().empty()) << m_sink.Errors().front();
    EXPECT_EQ(m_ui.messages.size(), 0u);
    // The reboot adds no question to the count.
    EXPECT_EQ(m_ui.questions.size(), 3u);  // reset address, delete, recover
}

TEST_F(RuntimeSessionTest, AnUploadGoesOutAfterTheHandshakeOnly)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool sent;
        std::string message;
    } cases[] = {
        {"the stand-in names the product", {}, true, "Succeed to upload '" + kProject + "' project!"},
        {"the stand-in names another firmware", {"--firmware", "OtherGate"}, false, "Firmawre name is 'OtherGate'!"},
    };
    for (const auto& c : cases) {
        CRunningRuntime runtime(kProject, c.options);
        m_ui.messages.clear();
        CUploadOptions options;
        // The upload has a port of its own, apart from the web port in the address, which serves
        // the handshake.
        options.Port = static_cast<std::uint16_t>(runtime.UploadPort());
        CPostedWork gui;
        CUploadDialogLogic logic(kProject, m_client, options, gui.Poster());
        bool done = false;
        CUploadOutcome outcome;
        // The return value tells only whether the upload was started. Its result arrives later
        // through the posted callback, which a refused upload is not waited for.
        EXPECT_EQ(logic.Upload(AddressOf(runtime), {}, [&](const CUploadOutcome& r) { done = true, outcome = r; }), c.sent)
            << c.name;
        if (c.sent) {
            ASSERT_TRUE(gui.RunUntil([&] { return done; })) << c.name;
            EXPECT_TRUE(outcome.m_result.m_ok) << outcome.m_result.m_error;
        }
        // Success and refusal each end in one message to the user, so the count is checked for
        // both rows.
        ASSERT_EQ(m_ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(m_ui.messages[0], c.message) << c.name;
    }
}
