// The queue of writes to the gateway, served one after another by a worker thread so that the
// user interface never waits for the network.
#pragma once

#include "monitor/Jobs.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

class CWriteQueue {
public:
    // The writer performs one write (on the worker thread) and reports its own result.
    explicit CWriteQueue(CTagWriteJob::Writer writer);
    ~CWriteQueue();
    CWriteQueue(const CWriteQueue&) = delete;
    CWriteQueue& operator=(const CWriteQueue&) = delete;

    // Starts the worker; does nothing when it already runs. Writes posted before are kept. When
    // no thread can be started the writes stay queued (IsRunning says so) until Stop.
    void Start();
    // Stops the worker after the write in progress, joins it, and logs every write still queued
    // as not sent. Safe to call again.
    void Stop();
    // Asks the worker to end after the write in progress and returns at once; Stop then joins
    // it and logs what is left. Writes posted later stay queued until Stop.
    void RequestStop() { m_worker.request_stop(); }
    bool IsRunning() const { return m_worker.joinable(); }

    // Queues one write; callable from any thread, never blocks on the network. Writes are
    // performed in the order they were posted, none is dropped.
    void PostWrite(std::string itemId, std::string value);

    std::size_t QueuedCount() const;

private:
    void Run(std::stop_token stop);
    // Takes the oldest write; nothing when none is queued.
    std::optional<CTagWriteJob> Pop();
    static void LogNotSent(const CTagWriteJob& job);

    CTagWriteJob::Writer m_writer;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<CTagWriteJob> m_jobs;
    std::jthread m_worker;
};
