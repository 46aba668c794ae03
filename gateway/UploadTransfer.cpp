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

void MarkCancelled(CUploadResult& result)
{
    result.Cancelled = true;
    result.Error = "the upload was cancelled";
}

// Sends the packets one after another, each after the acknowledgement of the one before; records
// how far it got and why it stopped in the result.
void SendAll(const std::stop_token& cancel, CUdpSocket& socket, const CUdpEndpoint& target,
             const std::vector<CUploadPacket>& packets, const CUploadOptions& options,
             const CUploadTransfer::ProgressFn& progress, CUploadResult& result)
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
        do {
            left = socket.ReceiveFrom(datagram, from, std::chrono::milliseconds(0));
        } while (left == UdpReceive::Datagram || left == UdpReceive::Discarded);
        if (cancel.stop_requested()) {
            MarkCancelled(result);
            break;
        }
        if (!socket.SendTo(target, packet.Data(), packet.Length(), result.Error))
            break;
        const auto deadline = std::chrono::steady_clock::now() + options.AckTimeout;
        bool acknowledged = false;
        bool failed = false;
        while (!acknowledged && !cancel.stop_requested()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline)
                break;
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            const UdpReceive got = socket.ReceiveFrom(datagram, from, wait);
            if (got == UdpReceive::Failed) {
                failed = true;
                break;
            }
            acknowledged = got == UdpReceive::Datagram && from == target &&
                           IsAcknowledgement(datagram.data(), datagram.size(), packet.Kind());
        }
        if (!acknowledged) {
            if (cancel.stop_requested()) {
                MarkCancelled(result);
            } else if (failed) {
                result.Error = "receiving the acknowledgement failed";
            } else {
                result.Error = std::string("the gateway did not acknowledge the ") + KindName(packet.Kind()) +
                               " packet " + std::to_string(packet.Sequence()) + " within " +
                               std::to_string(options.AckTimeout.count()) + " ms";
            }
            break;
        }
        ++result.Acknowledged;
        if (progress)
            progress(result.Acknowledged, result.Total);
    }
}

}  // namespace

CUploadTransfer::CUploadTransfer() = default;

CUploadTransfer::~CUploadTransfer()
{
    Cancel();
    Join();
}

CUploadResult CUploadTransfer::Run(const CUploadQueue& queue, const std::string& ipText,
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
        m_worker = std::jthread([this, cancel = NewTransfer(), ipText, options, progress = std::move(progress),
                                 done = std::move(done)] {
            const CUploadResult result = Transfer(cancel, m_workerQueue, ipText, options, progress);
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
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

CUploadResult CUploadTransfer::Transfer(const std::stop_token& cancel, const CUploadQueue& queue,
                                        const std::string& ipText, const CUploadOptions& options,
                                        const ProgressFn& progress)
{
    CUploadResult result;
    const auto& packets = queue.Packets();
    result.Total = packets.size();
    if (packets.empty()) {
        result.Error = "there is nothing to upload";
        return result;
    }
    std::uint32_t address = 0;
    if (!ParseUnicastIPv4(ipText, address, result.Error))
        return result;

    CUdpSocket socket;
    if (!socket.Open(result.Error))
        return result;
    const CUdpEndpoint target{address, options.Port};
    if (cancel.stop_requested()) {
        MarkCancelled(result);
        return result;
    }
    SendAll(cancel, socket, target, packets, options, progress, result);
    socket.Close();
    result.Succeeded = result.Acknowledged == result.Total;
    if (result.Succeeded)
        result.Error.clear();
    return result;
}
