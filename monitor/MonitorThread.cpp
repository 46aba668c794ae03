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
    if (m_worker.joinable())
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_stop = false;
    }
    try {
        m_worker = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CMonitorThread::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void CMonitorThread::SetItems(std::vector<std::string> itemNames)
{
    std::lock_guard lock(m_mutex);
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

bool CMonitorThread::WaitStopped(std::chrono::milliseconds time)
{
    std::unique_lock lock(m_mutex);
    return m_wake.wait_for(lock, time, [this] { return m_stop; });
}

void CMonitorThread::Cycle()
{
    SReadOutcome outcome;
    std::chrono::milliseconds afterCall;
    {
        std::lock_guard lock(m_mutex);
        outcome.requested = m_items;
        outcome.listVersion = m_listVersion;
        afterCall = m_afterCall;
    }
    outcome.session = Session();
    // Nothing is sent when there is no item (a list nobody can see hands over none).
    if (!outcome.requested.empty()) {
        outcome.status = m_client.Read(outcome.requested, outcome.readings);
        if (m_deliver)
            m_deliver(std::move(outcome));
    }
    if (WaitStopped(afterCall))
        return;
    const std::uint64_t session = Session();
    SoapGetMessages(m_client, [this, session] { return g_bMonitoring && Session() == session; });
    WaitStopped(afterCall);
}

void CMonitorThread::Run()
{
    for (;;) {
        std::chrono::milliseconds idle;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            idle = m_idle;
        }
        if (g_bMonitoring)
            Cycle();
        else if (WaitStopped(idle))
            return;
    }
}
