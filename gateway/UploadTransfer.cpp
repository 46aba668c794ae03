/*
 * Carries a packet queue to the gateway in lockstep: send one packet, wait for its
 * acknowledgement, go on to the next, and stop at the first failure. Run and Start both take a
 * fresh stop token and end in Transfer, which checks the input, opens the socket and leaves the
 * exchange to SendAll. Cancel works through the shared stop source, whose callback wakes the
 * socket. A finished worker must be joined before Start accepts another transfer.
 */
#include "gateway/UploadTransfer.h"

#include <system_error>

namespace {

const char* KindName(std::uint8_t kind)
{
    switch (kind) {
    case UPLOAD_START: return "start";
    case UPLOAD_DATA: return "data";
    case UPLOAD_END: return "end";
    default: return "unknown";
    }
}

void MarkCancelled(CUploadOutcome& outcome, std::string& error)
{
    outcome.m_cancelled = true;
    error = "the upload was cancelled";
}

// Sends the packets one after another, each after the acknowledgement of the one before; records
// how far it got in the outcome and why it stopped in the error.
void SendAll(const std::stop_token& cancel, CUdpSocket& socket, const CUdpEndpoint& target,
             const std::vector<CUploadPacket>& packets, const CUploadOptions& options,
             const CUploadTransfer::ProgressFn& progress, CUploadOutcome& outcome, std::string& error)
{
    // A cancel wakes the wait for an acknowledgement (the callback ends before the socket closes).
    std::stop_callback wakeOnCancel(cancel, [&socket] { socket.Wake(); });

    // Sending and awaiting run on this thread: each acknowledgement is taken where it is awaited,
    // without a hand-over between threads per packet.
    CUdpBuffer datagram;
    CUdpEndpoint from;
    for (const CUploadPacket& packet : packets) {
        // Answers to an earlier packet (late or repeated) must not count for this one.
        UdpReceive left;
        // The zero timeout takes what has already arrived without waiting; discarded datagrams do
        // not end the draining either.
        do {
            left = socket.ReceiveFrom(datagram, from, std::chrono::milliseconds(0));
        } while (left == UdpReceive::Datagram || left == UdpReceive::Discarded);
        if (cancel.stop_requested()) {
            MarkCancelled(outcome, error);
            break;
        }
        if (!socket.SendTo(target, packet.Data(), packet.Length(), error))
            break;
        // Fixed once per packet, so stray datagrams use up the waiting time instead of extending
        // it.
        const auto deadline = std::chrono::steady_clock::now() + options.AckTimeout;
        bool acknowledged = false;
        bool failed = false;
        while (!acknowledged && !cancel.stop_requested()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                break;
            // Rounded up: with 0.4 ms left the wait is 1 ms, where rounding down would give 0 and
            // spin until the deadline.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            const UdpReceive got = socket.ReceiveFrom(datagram, from, wait);
            if (got == UdpReceive::Failed) {
                failed = true;
                break;
            }
            // A datagram from another endpoint, or one that is no acknowledgement, leaves this
            // false and the wait goes on for the time that remains.
            acknowledged = got == UdpReceive::Datagram && from == target &&
                           IsAcknowledgement(datagram.data(), datagram.size(), packet.Kind());
        }
        // An acknowledgement that did arrive counts even if a cancel came meanwhile; the check
        // before the next send then ends the transfer. After the end packet there is no next send,
        // so the transfer succeeds.
        if (!acknowledged) {
            if (cancel.stop_requested()) {
                MarkCancelled(outcome, error);
            } else if (failed) {
                error = "receiving the acknowledgement failed";
            } else {
                error = std::string("the gateway did not acknowledge the ") + KindName(packet.Kind()) +
                               " packet " + std::to_string(packet.Sequence()) + " within " +
                               std::to_string(options.AckTimeout.count()) + " ms";
            }
            break;
        }
        ++outcome.m_acknowledged;
        if (progress)
            progress(outcome.m_acknowledged, outcome.m_total);
    }
}

}  // namespace

CUploadTransfer::CUploadTransfer() = default;

// The join must happen here: the worker reads m_workerQueue, which is declared after m_worker and
// so would be destroyed before it.
CUploadTransfer::~CUploadTransfer()
{
    Cancel();
    Join();
}

CUploadOutcome CUploadTransfer::Run(const CUploadQueue& queue, const std::string& ipText,
                                   const CUploadOptions& options, const ProgressFn& progress)
{
    return Transfer(NewTransfer(), queue, ipText, options, progress);
}

bool CUploadTransfer::Start(const CUploadQueue& queue, const std::string& ipText, const CUploadOptions& options,
                            ProgressFn progress, DoneFn done)
{
    if (m_worker.joinable())
        return false;
    m_workerQueue = queue;
    try {
        // The token is made on the calling thread, before the worker exists, so a Cancel right
        // after Start returns already reaches this transfer.
        m_worker = std::jthread([this, cancel = NewTransfer(), ipText, options, progress = std::move(progress),
                                 done = std::move(done)] {
            const CUploadOutcome result = Transfer(cancel, m_workerQueue, ipText, options, progress);
            if (done)
                done(result);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

std::stop_token CUploadTransfer::NewTransfer()
{
    // Replacing the source keeps an earlier Cancel from ending the new transfer; from here on
    // Cancel reaches the new one alone.
    std::lock_guard lock(m_mutex);
    m_cancel = std::stop_source();
    return m_cancel.get_token();
}

void CUploadTransfer::Cancel()
{
    std::lock_guard lock(m_mutex);
    m_cancel.request_stop();
}

void CUploadTransfer::Join()
{
    // The id check lets the done or progress callback call Join on the worker itself without
    // waiting for its own end.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

CUploadOutcome CUploadTransfer::Transfer(const std::stop_token& cancel, const CUploadQueue& queue,
                                         const std::string& ipText, const CUploadOptions& options,
                                         const ProgressFn& progress)
{
    CUploadOutcome outcome;
    const auto& packets = queue.Packets();
    outcome.m_total = packets.size();
    std::string error;
    const auto failed = [&outcome, &error] {
        outcome.m_result = Result::Failure(std::move(error));
        return outcome;
    };
    // Without this check an empty queue would pass the final comparison, 0 acknowledged of 0, as a
    // success.
    if (packets.empty()) {
        error = "there is nothing to upload";
        return failed();
    }
    std::uint32_t address = 0;
    if (!ParseUnicastIPv4(ipText, address, error))
        return failed();
    CUdpSocket socket;
    if (!socket.Open(error))
        return failed();
    if (cancel.stop_requested()) {
        MarkCancelled(outcome, error);
        return failed();
    }
    SendAll(cancel, socket, CUdpEndpoint{address, options.Port}, packets, options, progress, outcome, error);
    socket.Close();
    // The counts decide: SendAll leaves them unequal whenever it stopped early, and then the error
    // holds the reason.
    if (outcome.m_acknowledged != outcome.m_total)
        return failed();
    outcome.m_result = Result::Success();
    return outcome;
}
