// Sends a queue of upload packets to a gateway, one at a time, each after the acknowledgement of
// the one before.
#pragma once

#include "gateway/UploadPacket.h"
#include "platform/Result.h"
#include "platform/UdpSocket.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

struct CUploadOptions {
    std::uint16_t Port = kUploadPort;
    // How long each packet waits for its acknowledgement.
    std::chrono::milliseconds AckTimeout{5000};
};

// How a transfer ended: ok only when the end packet was acknowledged, otherwise why not.
struct CUploadOutcome {
    Result m_result = Result::Failure({});  // until a transfer ran: failed, without a reason
    bool m_cancelled = false;
    std::size_t m_acknowledged = 0;  // packets acknowledged
    std::size_t m_total = 0;         // packets in the queue
};

// One transfer at a time. Run performs it on the calling thread; Start performs it on a worker
// thread of the object. Cancel ends either at once: it wakes the wait for an acknowledgement.
class CUploadTransfer {
public:
    // Called after each acknowledged packet, on the thread that runs the transfer.
    using ProgressFn = std::function<void(std::size_t acknowledged, std::size_t total)>;
    // Called once with the outcome, on the worker thread.
    using DoneFn = std::function<void(const CUploadOutcome&)>;

    CUploadTransfer();
    ~CUploadTransfer();  // Cancel, then joins the worker
    CUploadTransfer(const CUploadTransfer&) = delete;
    CUploadTransfer& operator=(const CUploadTransfer&) = delete;

    // Sends every packet of the queue to ipText (a unicast dotted IPv4 address) at the options'
    // port. Fails with an error, sending nothing, for an empty queue or an address that is not
    // unicast IPv4; fails at the first packet whose send fails or that is not acknowledged in
    // time (nothing is sent again); succeeds only when the end packet was acknowledged.
    CUploadOutcome Run(const CUploadQueue& queue, const std::string& ipText, const CUploadOptions& options = {},
                      const ProgressFn& progress = {});

    // Starts Run on a worker thread with a copy of the queue. False (and done is not called)
    // while the worker of an earlier Start has not been joined, or when the thread cannot be
    // started.
    bool Start(const CUploadQueue& queue, const std::string& ipText, const CUploadOptions& options,
               ProgressFn progress, DoneFn done);
    // Asks the running transfer to end; its outcome then says m_cancelled. Safe from any thread.
    void Cancel();
    // Waits for the worker of Start to end.
    void Join();

private:
    // A fresh cancel source for the transfer about to begin; its token ends that transfer.
    std::stop_token NewTransfer();
    static CUploadOutcome Transfer(const std::stop_token& cancel, const CUploadQueue& queue, const std::string& ipText,
                                  const CUploadOptions& options, const ProgressFn& progress);

    std::mutex m_mutex;        // guards m_cancel
    std::stop_source m_cancel; // of the transfer that runs or ran last
    std::jthread m_worker;
    CUploadQueue m_workerQueue;
};
