/*
 * Shares a cancelled flag and the current call's socket between threads under one mutex, while a
 * thread-local pointer tells each thread which canceller its calls answer to.
 */
#include "gateway/GatewayCancel.h"

#include "platform/TcpConnect.h"

namespace {

thread_local CGatewayCanceller* t_pCurrent = nullptr;

} // namespace

void CGatewayCanceller::Cancel()
{
    std::lock_guard lock(m_mutex);
    // Setting the flag and shutting the socket under one lock leaves no gap for Attach to slip
    // through.
    m_bCancelled = true;
    ShutDownSocket(m_nSocket);
}

void CGatewayCanceller::CutCallInFlight()
{
    std::lock_guard lock(m_mutex);
    ShutDownSocket(m_nSocket);
}

void CGatewayCanceller::Resume()
{
    std::lock_guard lock(m_mutex);
    m_bCancelled = false;
}

bool CGatewayCanceller::IsCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_bCancelled;
}

bool CGatewayCanceller::Attach(int socket)
{
    std::lock_guard lock(m_mutex);
    if (m_bCancelled)
        return false;
    m_nSocket = socket;
    return true;
}

void CGatewayCanceller::Detach(int socket)
{
    std::lock_guard lock(m_mutex);
    // A late Detach of an older socket must not clear a newer one.
    if (m_nSocket == socket)
        m_nSocket = -1;
}

CGatewayCancelScope::CGatewayCancelScope(CGatewayCanceller& canceller)
    : m_pPrevious(t_pCurrent)
{
    t_pCurrent = &canceller;
}

CGatewayCancelScope::~CGatewayCancelScope()
{
    t_pCurrent = m_pPrevious;
}

CGatewayCanceller* CGatewayCancelScope::Current()
{
    return t_pCurrent;
}
