/*
 * Hands writes from posting threads to one worker thread that executes them in order. PostWrite
 * appends under the mutex and wakes Run, which takes one job at a time through Pop and executes it
 * with the mutex released. A stop makes the worker leave after its current write, and what remains
 * is logged rather than sent.
 */
#include "monitor/WriteQueue.h"

#include "model/EventLog.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"

#include <system_error>

CWriteQueue::CWriteQueue(CTagWriteJob::Writer writer) : m_writer(std::move(writer)) {}

CWriteQueue::~CWriteQueue()
{
    Stop();
}

void CWriteQueue::Start()
{
    if (m_worker.joinable())
        return;
    try {
        m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
    } catch (const std::system_error&) {
        // No worker: the writes stay queued, and Stop logs them as not sent.
    }
}

void CWriteQueue::Stop()
{
    if (m_worker.joinable()) {
        m_worker.request_stop();  // wakes the wait of the worker
        m_worker.join();
    }
    std::deque<CTagWriteJob> left;
    {
        std::lock_guard lock(m_mutex);
        left.swap(m_jobs);
    }
    // Logged after the swap, so the mutex is not held while the event log is written.
    for (const CTagWriteJob& job : left)
        LogNotSent(job);
}

void CWriteQueue::PostWrite(std::string itemId, std::string value)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace_back(m_writer, std::move(itemId), std::move(value));
    }
    m_wake.notify_one();
}

std::optional<CTagWriteJob> CWriteQueue::Pop()
{
    std::lock_guard lock(m_mutex);
    if (m_jobs.empty())
        return std::nullopt;
    std::optional<CTagWriteJob> job(std::move(m_jobs.front()));
    m_jobs.pop_front();
    return job;
}

std::size_t CWriteQueue::QueuedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void CWriteQueue::Run(std::stop_token stop)
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // The wait returns whether jobs are queued, even on a stop; a stop with jobs waiting
            // therefore goes on to the loop below.
            if (!m_wake.wait(lock, stop, [this] { return !m_jobs.empty(); }))
                return;  // stopped
        }
        while (std::optional<CTagWriteJob> job = Pop()) {
            // Pop has already removed this job, so it must be logged here; Stop logs only those
            // still in the queue.
            if (stop.stop_requested()) {
                LogNotSent(*job);
                return;
            }
            job->Execute();
        }
    }
}

void CWriteQueue::LogNotSent(const CTagWriteJob& job)
{
    LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_WAS_NOT_WRITTEN_STILL_QUEUED_WHEN_THE_TOOL_CLOSED),
                                     {job.ItemId()}));
}
