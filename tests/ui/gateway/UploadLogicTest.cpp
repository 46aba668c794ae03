// The upload dialog's decisions: the firmware handshake, and that nothing is sent unless the
// gateway has named the product.
#include "ui/gateway/UploadLogic.h"

#include "FakeSettingsClient.h"
#include "support/FakeUserInterface.h"
#include "support/PostedWork.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"
#include "support/UploadPacketPeer.h"

#include "gateway/ProductIdentity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

// A status other than 0 gives NoAnswer before the name counts: the failed call carries the right
// name and still does not pass. With status 0 the whole name must match, ignoring case, so the
// name plus "2" is OtherFirmware, as are an empty and an absent name.
TEST(Handshake, TheDecisionOnTheFirmwareAnswer)
{
    struct Case {
        const char* name;
        int status;
        std::optional<std::string> firmware;
        HandshakeOutcome outcome;
    } cases[] = {
        {"the product's name", 0, std::string(kProductIdentifier), HandshakeOutcome::Passed},
        {"the same name in other case", 0, std::string("vELMORAmg"), HandshakeOutcome::Passed},
        {"another name", 0, std::string("OtherGate"), HandshakeOutcome::OtherFirmware},
        {"a longer name", 0, std::string(kProductIdentifier) + "2", HandshakeOutcome::OtherFirmware},
        {"an empty name", 0, std::string(), HandshakeOutcome::OtherFirmware},
        {"no record", 0, std::nullopt, HandshakeOutcome::OtherFirmware},
        {"a failed call", -1, std::string(kProductIdentifier), HandshakeOutcome::NoAnswer},
        {"an HTTP error", 404, std::nullopt, HandshakeOutcome::NoAnswer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideHandshake(c.status, c.firmware, "VelmoraMG"), c.outcome) << c.name;
}

namespace {

class UploadLogicTest : public ::testing::Test {
protected:
    UploadLogicTest()
    {
        std::ofstream file(m_path, std::ios::binary);
        // 2500 bytes take three data packets, which with the start and end packets make the five
        // counted in the upload test. Changing the size changes those expected numbers.
        file << std::string(2500, 'p');
        // A packet is counted before it is acknowledged. The sender can finish as soon as the last
        // acknowledgement arrives, so counting afterwards could leave the total one short when the
        // test reads it.
        m_peer.Start([this](const CUploadPacketFields& f, const CUdpEndpoint& from) {
            ++m_packets;
            m_peer.Acknowledge(f, from);
        });
        m_options.Port = m_peer.Port();
        m_options.AckTimeout = std::chrono::milliseconds(3000);
    }
    // Must stay declared before m_path, whose initializer calls m_dir.File; members are built in
    // declaration order.
    CScratchDir m_dir{"velmora-upload-logic"};
    std::string m_path = m_dir.File("Project.vmp");
    CUploadPacketPeer m_peer;
    std::atomic<int> m_packets{0};
    CUploadOptions m_options;
    CFakeSettingsClient m_client;
    CFakeUserInterface m_ui;
    RecordingSink m_sink;
    CPostedWork m_gui;
};

} // namespace

TEST_F(UploadLogicTest, OnlyAGatewayThatNamesTheProductReceivesTheProject)
{
    const std::string path = m_path;
    struct Case {
        const char* name;
        int status;
        std::optional<std::string> firmware;
        bool sent;
        std::string message;
    } cases[] = {
        {"same name in other case", 0, std::string("VELMORAMG"), true, "Succeed to upload '" + path + "' project!"},
        {"other name", 0, std::string("OtherGate"), false, "Firmawre name is 'OtherGate'!"},
        {"empty name", 0, std::string(), false, "Firmawre name is ''!"},
        {"no answer", -1, std::nullopt, false,
         "The gateway at 127.0.0.1 did not tell its firmware: nothing was sent."},
    };
    for (const auto& c : cases) {
        // The peer, the user interface and the client are shared by all rows, so their records are
        // emptied here. Otherwise the exact counts below would include earlier rows.
        m_packets = 0;
        m_ui.messages.clear();
        m_client.calls.clear();
        m_client.status = c.status;
        m_client.firmwareName = c.firmware;
        CUploadDialogLogic logic(m_path, m_client, m_options, m_gui.Poster());
        std::size_t lastProgress = 0, total = 0;
        bool done = false;
        const bool started = logic.Upload(
            "127.0.0.1", [&](std::size_t a, std::size_t t) { lastProgress = a, total = t; },
            [&](const CUploadOutcome&) { done = true; });
        // The return value says whether sending began, which for a refused gateway is false. The
        // end of a started upload is reported through the second callback.
        EXPECT_EQ(started, c.sent) << c.name;
        ASSERT_EQ(m_client.calls.size(), 1u) << c.name;
        EXPECT_EQ(m_client.calls[0].operation, "GetFirmWareInfo");
        EXPECT_EQ(m_client.calls[0].address, "127.0.0.1");
        if (started) {
            // Runs the work posted through m_gui until the completion callback sets done; the
            // packet and progress checks are only meaningful after that.
            ASSERT_TRUE(m_gui.RunUntil([&] { return done; })) << c.name;
            EXPECT_EQ(m_packets, 5) << c.name;  // start, three data packets, end
            // Progress is counted in packets, not bytes: it ends at 5 of 5, the same five the peer
            // saw.
            EXPECT_EQ(lastProgress, 5u);
            EXPECT_EQ(total, 5u);
            // m_sink is not emptied between rows, so front() is the first entry of the whole test.
            // It fits here because the one row that sends comes first; refused rows look at back()
            // instead.
            EXPECT_EQ(m_sink.Entries().front().second, "Succeed to handshake!");
        } else {
            EXPECT_EQ(m_packets, 0) << c.name;
            EXPECT_EQ(m_sink.Errors().back(), c.message) << c.name;
        }
        ASSERT_EQ(m_ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(m_ui.messages[0], c.message) << c.name;
    }
}

TEST_F(UploadLogicTest, AnAddressThatIsNoHostIsRefusedBeforeTheHandshake)
{
    struct Case {
        const char* ip;
        const char* message;
    } cases[] = {
        {"", "Please input IP address"},
        {"224.0.0.5", "IP address is multicast!"},
        {"192.168.1.255", "IP address is broastcast!"},
        {"192.168.1", "'192.168.1' is not an IP address: four numbers from 0 to 255 separated by dots."},
    };
    // One logic object serves all rows, so a refusal must leave it able to judge the next address.
    CUploadDialogLogic logic(m_path, m_client, m_options, m_gui.Poster());
    for (const auto& c : cases) {
        m_ui.messages.clear();
        EXPECT_FALSE(logic.Upload(c.ip, {}, {})) << c.ip;
        ASSERT_EQ(m_ui.messages.size(), 1u) << c.ip;
        EXPECT_EQ(m_ui.messages[0], c.message) << c.ip;
    }
    // The calls are not cleared in the loop, so this covers all four rows: no refused address led
    // to a firmware request.
    EXPECT_TRUE(m_client.calls.empty());
    EXPECT_EQ(m_packets, 0);
}
