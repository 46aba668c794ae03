/*
 * Runs the polling loop on a worker thread and hands each read outcome on, stamped with the
 * session and list version it was asked under. Other threads change the items and waits under the
 * mutex; the worker copies them out and releases the lock before it calls the gateway.
 */
#include "monitor/MonitorThread.h"

#include "model/Globals.h"

#include <system_error>

CMonitorThread::CMonitorThread(IGatewayClient& client, Deliver deliver)
    : m_client(client), m_deliver(std::move(deliver))
{
}

CMonitorThread::~CMonitorThread()
{
    Stop();
}

bool CMonitorThread::Start()
{
    // Stop joins the worker and so makes it unjoinable, which lets Start succeed again.
    if (m_worker.joinable())
        return false;
    try {
        m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CMonitorThread::Stop()
{
    if (!m_worker.joinable())
        return;
    m_worker.request_stop();  // wakes the waits of the worker
    m_worker.join();
}

void CMonitorThread::SetItems(std::vector<std::string> itemNames)
{
    std::lock_guard lock(m_mutex);
    // An equal list keeps its version, so a reply already under way for it still counts.
    if (itemNames == m_items)
        return;
    m_items = std::move(itemNames);
    ++m_listVersion;
}

std::uint64_t CMonitorThread::ListVersion() const
{
    std::lock_guard lock(m_mutex);
    return m_listVersion;
}

std::vector<std::string> CMonitorThread::Items() const
{
    std::lock_guard lock(m_mutex);
    return m_items;
}

void CMonitorThread::SetWaits(std::chrono::milliseconds afterCall, std::chrono::milliseconds idle)
{
    std::lock_guard lock(m_mutex);
    m_afterCall = afterCall;
    m_idle = idle;
}

bool CMonitorThread::WaitStopped(const std::stop_token& stop, std::chrono::milliseconds time)
{
    std::unique_lock lock(m_mutex);
    // The predicate is constantly false, so a spurious wake-up goes back to waiting; only the stop
    // request or the elapsed time ends it.
    m_wake.wait_for(lock, stop, time, [] { return false; });
    return stop.stop_requested();
}

void CMonitorThread::Cycle(const std::stop_token& stop)
{
    CReadOutcome outcome;
    std::chrono::milliseconds afterCall;
    {
        // Items and version are copied under one lock, or a reply could carry the version of
        // another list.
        std::lock_guard lock(m_mutex);
        outcome.requested = m_items;
        outcome.listVersion = m_listVersion;
        afterCall = m_afterCall;
    }
    // Read before the call: a session begun during it leaves the outcome with the old number, and
    // ApplyReadOutcome drops it.
    outcome.session = Session();
    // Nothing is sent when there is no item (a list nobody can see hands over none).
    if (!outcome.requested.empty()) {
        outcome.status = m_client.Read(outcome.requested, outcome.readings);
        if (m_deliver)
            m_deliver(std::move(outcome));
    }
    if (WaitStopped(stop, afterCall))
        return;
    const std::uint64_t session = Session();
    SoapGetMessages(m_client, [this, session] { return g_bMonitoring && Session() == session; });
    // The result can be ignored, as Run tests the stop request before the next cycle.
    WaitStopped(stop, afterCall);
}

void CMonitorThread::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        // Copied out because WaitStopped locks the same non-recursive mutex; waiting inside this
        // block would deadlock.
        std::chrono::milliseconds idle;
        {
            std::lock_guard lock(m_mutex);
            idle = m_idle;
        }
        if (g_bMonitoring)
            Cycle(stop);
        else if (WaitStopped(stop, idle))
            return;
    }
}
