// The document's monitoring commands and the local runtime.
#include "model/Doc.h"

#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Globals.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/TextUtil.h"

bool CDoc::OnStartMonitor()
{
    if (g_bMonitoring)
        return true;
    CWaitCursor wait;
    if (g_nMonitorMode == MONITOR_LOCAL && !StartLocalRuntime())
        return false;
    BeginMonitorDrivers();
    NewMonitorGeneration();
    g_bMonitoring = true;
    UpdateAllViews(nullptr, HINT_MONITORING);
    return true;
}

void CDoc::OnStopMonitor()
{
    CWaitCursor wait;
    g_bMonitoring = false;
    // Replies still on their way carry the old generation and are dropped by the GUI thread, so
    // the values reset below stay reset.
    NewMonitorGeneration();
    EndMonitorDrivers();
    if (g_nMonitorMode == MONITOR_LOCAL)
        StopLocalRuntime();
    UpdateAllViews(nullptr, HINT_MONITORING);
}

void CDoc::OnMonitorModeLocal()
{
    g_nMonitorMode = MONITOR_LOCAL;
}

void CDoc::OnMonitorModeRemote()
{
    g_nMonitorMode = MONITOR_REMOTE;
}

void CDoc::BeginMonitorDrivers()
{
    g_nMessageCount = 0;
    for (const auto& driver : m_drivers)
        static_cast<CDriver*>(driver.get())->BeginMonitor();
}

void CDoc::EndMonitorDrivers()
{
    for (const auto& driver : m_drivers)
        static_cast<CDriver*>(driver.get())->EndMonitor();
    m_variables.ClearTags(false);
}

bool CDoc::StartLocalRuntime()
{
    const std::string executable = CLocalRuntime::ExecutablePath();
    LogEvent(EVENT_INFO, kLocalRuntimeName);
    if (!CLocalRuntime::CheckExecutable())
        return false;
    // The runtime runs the saved file: a failed or cancelled save leaves everything as it was.
    SetModified(true);
    if (!DoFileSave()) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_THE_PROJECT_WAS_NOT_SAVED_IS_NOT_STARTED), {executable}));
        return false;
    }
    if (!m_localRuntime.Stop()) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_THE_RUNNING_DID_NOT_END_IS_NOT_STARTED_AGAIN), {executable}));
        return false;
    }
    LogEventRes(EVENT_INFO, IDS_VELMORARUNTIME_IS_STOP);
    if (!m_localRuntime.Start(GetPathName()))
        return false;
    LogEventRes(EVENT_INFO, IDS_VELMORARUNTIME_IS_RUNNING_NOW);
    return true;
}

bool CDoc::StopLocalRuntime()
{
    return m_runtimeStop && m_runtimeStop();
}
