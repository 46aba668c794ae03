#include "monitor/WriteQueue.h"

#include "model/EventLog.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"

#include <system_error>

namespace {
constexpr std::size_t kTrimThreshold = 256;
}

CWriteQueue::CWriteQueue(CTagWriteJob::Writer writer) : m_writer(std::move(writer)) {}

CWriteQueue::~CWriteQueue()
{
    Stop();
}

bool CWriteQueue::Start()
{
    if (m_worker.joinable())
        return true;
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
    }
    try {
        m_worker = std::thread(&CWriteQueue::Run, this);
    } catch (const std::system_error&) {
        // No worker: the writes stay queued, and Stop logs them as not sent.
    }
    return true;
}

void CWriteQueue::RequestStop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
}

bool CWriteQueue::Stop()
{
    RequestStop();
    if (m_worker.joinable())
        m_worker.join();
    std::deque<std::unique_ptr<CJob>> left;
    {
        std::lock_guard lock(m_mutex);
        left.swap(m_jobs);
    }
    for (const auto& job : left)
        LogNotSent(*job);
    return true;
}

void CWriteQueue::PostWrite(std::string itemId, std::string value)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::make_unique<CTagWriteJob>(m_writer, std::move(itemId), std::move(value)));
    }
    m_wake.notify_one();
}

bool CWriteQueue::Pop(std::unique_ptr<CJob>& job)
{
    std::lock_guard lock(m_mutex);
    while (m_jobs.size() > kTrimThreshold && m_jobs.front()->GetKind() == JOB_TAG_VALUE)
        m_jobs.pop_front();
    if (m_jobs.empty())
        return false;
    job = std::move(m_jobs.front());
    m_jobs.pop_front();
    return true;
}

std::size_t CWriteQueue::QueuedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void CWriteQueue::Run()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop)
                return;
        }
        std::unique_ptr<CJob> job;
        while (Pop(job)) {
            bool stop;
            {
                std::lock_guard lock(m_mutex);
                stop = m_stop;
            }
            if (stop) {
                LogNotSent(*job);
                return;
            }
            job->Execute();
            job.reset();
        }
    }
}

void CWriteQueue::LogNotSent(const CJob& job)
{
    if (job.GetKind() != JOB_TAG_WRITE)
        return;
    const auto& write = static_cast<const CTagWriteJob&>(job);
    LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_WAS_NOT_WRITTEN_STILL_QUEUED_WHEN_THE_TOOL_CLOSED),
                                     {write.ItemId()}));
}
