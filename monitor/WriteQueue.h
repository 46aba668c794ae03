// The queue of writes to the gateway, served one after another by a worker thread so that the
// user interface never waits for the network.
#pragma once

#include "monitor/Jobs.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class CWriteQueue {
public:
    // The writer performs one write (on the worker thread) and reports its own result.
    explicit CWriteQueue(CTagWriteJob::Writer writer);
    ~CWriteQueue();
    CWriteQueue(const CWriteQueue&) = delete;
    CWriteQueue& operator=(const CWriteQueue&) = delete;

    // Starts the worker; does nothing when it already runs. Writes posted before are kept. TRUE
    // even when no thread can be started (IsRunning then says so).
    bool Start();
    // Stops the worker after the write in progress, joins it, and logs every write still queued
    // as not sent. Safe to call again.
    bool Stop();
    // Asks the worker to end after the write in progress and returns at once; Stop then joins
    // it and logs what is left. Writes posted later stay queued until Stop.
    void RequestStop();
    bool IsRunning() const { return m_worker.joinable(); }

    // Queues one write; callable from any thread, never blocks on the network. Writes are
    // performed in the order they were posted.
    void PostWrite(std::string itemId, std::string value);

    // Takes the oldest job; false when none is queued. Beyond 256 queued jobs, tag-value jobs at
    // the front are dropped unexecuted (writes are never dropped).
    bool Pop(std::unique_ptr<CJob>& job);

    std::size_t QueuedCount() const;

private:
    void Run();
    void LogNotSent(const CJob& job);

    CTagWriteJob::Writer m_writer;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<CJob>> m_jobs;
    bool m_stop = false;
    std::thread m_worker;
};
