/*
 * Drives CUploadTransfer over loopback UDP against a receiver in the same process and checks the
 * outcome, the number of acknowledged packets and the number that reached the receiver. A test
 * lists how packets are to be answered, QueueOf turns a generated file into packets, To aims the
 * options at the receiver's port, and Run or Start sends them. The receiver answers from a thread
 * of its own, so its counters are shared under a mutex, and a test that needs a packet's answer to
 * be finished calls WaitAnswered first.
 */
#include "support/UploadPacketPeer.h"

#include "gateway/Md5.h"
#include "gateway/UploadTransfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Drop sends nothing and AckTwice sends two good acknowledgements; the four between them each
// spoil one property of the answer that the sender has to check.
enum class Answer { Ack, Drop, WrongKind, WrongMark, ShortDatagram, OtherPort, AckTwice };

// A gateway's receiver on 127.0.0.1: acknowledges each packet as told, collects the file and
// checks its size and digest when the end packet arrives.
class FakeGateway {
public:
    // answers[i] answers packet i; packets beyond the list are acknowledged.
    explicit FakeGateway(std::vector<Answer> answers = {}) : m_answers(std::move(answers)), m_peer(true)
    {
        std::string error;
        // Port 0 lets the system pick a free port, so answers sent through this socket come from a
        // port the sender did not address.
        EXPECT_TRUE(m_other.Open(error) && m_other.Bind({kLoopbackAddress, 0}, error)) << error;
        m_peer.Start([this](const CUploadPacketFields& f, const CUdpEndpoint& from) { Reply(f, from); });
    }
    // The handler uses members declared after m_peer, which are destroyed before it, so the peer
    // has to stop first.
    ~FakeGateway() { m_peer.Stop(); }
    std::uint16_t Port() const { return m_peer.Port(); }

    // Counts packets whose handling is over, dropped ones included, since Reply raises the count
    // as its last step.
    std::size_t Received()
    {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    bool Verified()
    {
        std::lock_guard lock(m_mutex);
        return m_verified;
    }
    // Waits until the packet of the index has been answered.
    void WaitAnswered(std::size_t index)
    {
        std::unique_lock lock(m_mutex);
        // Indexes start at 0, so index 0 needs a count of 1. There is no timeout: waiting for a
        // packet that never comes hangs the test.
        m_changed.wait(lock, [&] { return m_received > index; });
    }

private:
    // The packet is stored under the lock, the answer is sent without it, and the count goes up
    // last, so a waiter that sees the new count knows the answer is already out.
    void Reply(const CUploadPacketFields& f, const CUdpEndpoint& from)
    {
        std::size_t index;
        {
            std::lock_guard lock(m_mutex);
            index = m_received;
            Collect(f);
        }
        // Answers go by order of arrival and not by sequence number, so a second run on the same
        // gateway carries on in the list where the first one stopped.
        const Answer answer = index < m_answers.size() ? m_answers[index] : Answer::Ack;
        CUploadPacket ack = MakeAcknowledgement(f.Kind, f.Sequence);
        CUdpBuffer bytes(ack.Data(), ack.Data() + ack.Length());
        CUdpSocket* via = &m_peer.Socket();
        std::string error;
        switch (answer) {
        // An empty buffer makes the common send below skip this packet.
        case Answer::Drop: bytes.clear(); break;
        // The replacement differs from the packet's own kind in either branch: a start packet is
        // answered as data, anything else as start.
        case Answer::WrongKind: bytes[0] = f.Kind == UPLOAD_START ? UPLOAD_DATA : UPLOAD_START; break;
        case Answer::WrongMark: bytes[3] = 5; break;
        case Answer::ShortDatagram: bytes.pop_back(); break;
        case Answer::OtherPort: via = &m_other; break;
        // This is the extra copy; the common send below sends the other one.
        case Answer::AckTwice: EXPECT_TRUE(via->SendTo(from, bytes.data(), bytes.size(), error)); break;
        case Answer::Ack: break;
        }
        if (!bytes.empty()) {
            EXPECT_TRUE(via->SendTo(from, bytes.data(), bytes.size(), error)) << error;
        }
        std::lock_guard lock(m_mutex);
        ++m_received;
        m_changed.notify_all();
    }
    // Must be called with m_mutex held. A start packet discards what an earlier run collected, and
    // a kind that is neither start nor data is taken as the end.
    void Collect(const CUploadPacketFields& f)
    {
        if (f.Kind == UPLOAD_START) {
            m_size = f.FileSize;
            std::copy(f.Digest, f.Digest + 16, m_digest);
            m_file.clear();
        } else if (f.Kind == UPLOAD_DATA) {
            m_file.insert(m_file.end(), f.Payload, f.Payload + f.PayloadLength);
        } else {
            CFileDigest check;
            check.ComputeDigest(m_file.data(), static_cast<std::uint32_t>(m_file.size()));
            m_verified = m_file.size() == m_size && std::equal(m_digest, m_digest + 16, check.Digest());
        }
    }

    const std::vector<Answer> m_answers;
    CUploadPacketPeer m_peer;
    CUdpSocket m_other;
    // Guards m_received and the members after it, which the handler writes while the test thread
    // reads the count and the verdict.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_received = 0;
    std::uint32_t m_size = 0;
    std::uint8_t m_digest[16] = {};
    std::vector<std::uint8_t> m_file;
    bool m_verified = false;
};

// Byte i is i * 31 + 3 modulo 256, so the file runs 3, 34, 65 and repeats after 256 bytes; data
// packets put together in the wrong order change the digest. Size 0 leaves the file without a
// buffer or a computed digest.
CUploadQueue QueueOf(std::size_t size)
{
    CFileDigest file;
    if (size > 0) {
        file.AllocBuffer(static_cast<std::uint32_t>(size));
        for (std::size_t i = 0; i < size; ++i)
            file.Buffer()[i] = std::uint8_t(i * 31 + 3);
        file.ComputeDigest(file.Buffer(), file.Length());
    }
    CUploadQueue queue;
    std::string error;
    EXPECT_TRUE(queue.Build(file, error)) << error;
    return queue;
}

// Tests that expect an answer to be missing pass a short timeout, because they have to sit through
// it.
CUploadOptions To(const FakeGateway& gateway, int ackTimeoutMs = 5000)
{
    CUploadOptions options;
    options.Port = gateway.Port();
    options.AckTimeout = std::chrono::milliseconds(ackTimeoutMs);
    return options;
}

TEST(UploadTransfer, SendsTheWholeFileAndReportsProgress)
{
    // At 1018 bytes per data packet, 3000 bytes need three of them, the last holding 964 bytes.
    for (std::size_t size : {0u, 3000u}) {
        SCOPED_TRACE(std::to_string(size) + " bytes");
        FakeGateway gateway;
        const CUploadQueue queue = QueueOf(size);
        std::vector<std::size_t> progress;
        CUploadTransfer transfer;
        const CUploadOutcome result = transfer.Run(queue, "127.0.0.1", To(gateway),
                                                  [&](std::size_t done, std::size_t total) {
                                                      EXPECT_EQ(total, queue.Packets().size());
                                                      progress.push_back(done);
                                                  });
        EXPECT_TRUE(result.m_result.m_ok) << result.m_result.m_error;
        EXPECT_TRUE(result.m_result.m_error.empty());
        EXPECT_EQ(result.m_acknowledged, queue.Packets().size());
        EXPECT_EQ(progress.size(), queue.Packets().size());
        // Run can return before the receiver has raised its count for the last packet. The
        // subtraction needs a queue of at least one packet, which even the empty file has to
        // produce.
        gateway.WaitAnswered(queue.Packets().size() - 1);
        // QueueOf computes no digest for an empty file, so the receiver's verdict is not demanded
        // there.
        EXPECT_TRUE(gateway.Verified() || size == 0);

        // A second run sends the same packets again, from the start packet.
        EXPECT_TRUE(transfer.Run(queue, "127.0.0.1", To(gateway)).m_result.m_ok);
        // The receiver's count goes on across both runs: with 5 packets the last one of the second
        // run has index 9.
        gateway.WaitAnswered(2 * queue.Packets().size() - 1);
        EXPECT_EQ(gateway.Received(), 2 * queue.Packets().size());
    }
}

TEST(UploadTransfer, FailsWhenAPacketIsNotProperlyAcknowledged)
{
    const struct {
        const char* what;
        Answer answer;
    } cases[] = {
        {"acknowledgement dropped", Answer::Drop},
        {"acknowledgement of another kind", Answer::WrongKind},
        {"byte 3 not 6", Answer::WrongMark},
        {"datagram of 3 bytes", Answer::ShortDatagram},
        {"answer from another port", Answer::OtherPort},
    };
    for (const auto& c : cases) {
        // The index of the spoiled answer is also the number of packets acknowledged before it: 0
        // hits the start packet, 1 the first data packet.
        for (std::size_t at : {0u, 1u}) {
            SCOPED_TRACE(std::string(c.what) + " at packet " + std::to_string(at));
            // For index 1 the list is Ack followed by the bad answer. Later packets would be
            // acknowledged, so a sender that carried on would show up in both counts.
            std::vector<Answer> answers(at + 1, Answer::Ack);
            answers[at] = c.answer;
            FakeGateway gateway(answers);
            const CUploadQueue queue = QueueOf(2000);
            CUploadTransfer transfer;
            const CUploadOutcome result = transfer.Run(queue, "127.0.0.1", To(gateway, 300));
            EXPECT_FALSE(result.m_result.m_ok);
            EXPECT_FALSE(result.m_cancelled);
            EXPECT_FALSE(result.m_result.m_error.empty());
            EXPECT_EQ(result.m_acknowledged, at);
            // Nothing is sent again after the failure.
            EXPECT_EQ(gateway.Received(), at + 1);
        }
    }
}

// A repeated acknowledgement of one packet must not stand in for the next one's.
TEST(UploadTransfer, RepeatedAcknowledgementDoesNotReleaseTheNextPacket)
{
    // Start, two data packets, end: the first data packet is acknowledged twice, the second not.
    FakeGateway gateway({Answer::Ack, Answer::AckTwice, Answer::Drop});
    // Fills exactly two data packets, which makes the dropped answer fall on the second one.
    const CUploadQueue queue = QueueOf(1018 * 2);
    CUploadTransfer transfer;
    const CUploadOutcome result =
        transfer.Run(queue, "127.0.0.1", To(gateway, 300), [&](std::size_t acknowledged, std::size_t) {
            // Both answers to the first data packet are out before the second one is sent.
            if (acknowledged == 2)
                gateway.WaitAnswered(1);
        });
    EXPECT_FALSE(result.m_result.m_ok);
    // Taking the spare acknowledgement for the second data packet would give 3 here and let the
    // end packet out as a fourth.
    EXPECT_EQ(result.m_acknowledged, 2u);
    EXPECT_EQ(gateway.Received(), 3u);
}

TEST(UploadTransfer, RefusesAddressesThatAreNotOneHost)
{
    const CUploadQueue queue = QueueOf(10);
    // The list covers malformed text, a number above 255, a trailing space, a host name, IPv6,
    // broadcast, multicast and the unspecified address.
    for (const char* ip : {"", "192.168.1", "10.0.0.256", "127.0.0.1 ", "localhost", "::1", "255.255.255.255",
                           "224.0.0.1", "239.255.255.250", "0.0.0.0"}) {
        CUploadTransfer transfer;
        const CUploadOutcome result = transfer.Run(queue, ip);
        EXPECT_FALSE(result.m_result.m_ok) << ip;
        EXPECT_EQ(result.m_acknowledged, 0u) << ip;
        EXPECT_FALSE(result.m_result.m_error.empty()) << ip;
    }
}

TEST(UploadTransfer, RefusesAnEmptyQueue)
{
    CUploadQueue queue;
    std::string error;
    // The path does not exist, so the failed Build leaves a queue with nothing to send.
    EXPECT_FALSE(queue.Build("/nonexistent-velmora-dir/project.vmp", error));
    CUploadTransfer transfer;
    const CUploadOutcome result = transfer.Run(queue, "127.0.0.1");
    EXPECT_FALSE(result.m_result.m_ok);
    EXPECT_FALSE(result.m_result.m_error.empty());
}

TEST(UploadTransfer, WorkerReportsAndCanBeCancelled)
{
    const CUploadQueue queue = QueueOf(100);
    {
        FakeGateway gateway;
        CUploadTransfer transfer;
        CUploadOutcome done;
        ASSERT_TRUE(transfer.Start(queue, "127.0.0.1", To(gateway), {}, [&](const CUploadOutcome& r) { done = r; }));
        // done is filled in by the callback, so it is read only after Join.
        transfer.Join();
        EXPECT_TRUE(done.m_result.m_ok) << done.m_result.m_error;
    }
    {
        FakeGateway gateway({Answer::Drop});
        CUploadTransfer transfer;
        CUploadOutcome done;
        // Ten minutes of timeout mean that the run can only end soon through Cancel.
        ASSERT_TRUE(transfer.Start(queue, "127.0.0.1", To(gateway, 600000), {},
                                   [&](const CUploadOutcome& r) { done = r; }));
        // Once the start packet has been handled and left unanswered, the worker has begun
        // sending, so Cancel reaches a transfer that is under way.
        gateway.WaitAnswered(0);
        transfer.Cancel();
        transfer.Join();
        EXPECT_TRUE(done.m_cancelled);
        EXPECT_FALSE(done.m_result.m_ok);
    }
}

}  // namespace
