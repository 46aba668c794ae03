// Monitoring paused for the life of a modal edit: g_bMonitoring is cleared at construction and
// set again at destruction when it was set, whichever way the edit ends.
#pragma once

#include "model/Globals.h"

class CMonitoringPause {
public:
    CMonitoringPause() : m_wasMonitoring(g_bMonitoring.exchange(false)) {}
    ~CMonitoringPause()
    {
        if (m_wasMonitoring)
            g_bMonitoring = true;
    }
    CMonitoringPause(const CMonitoringPause&) = delete;
    CMonitoringPause& operator=(const CMonitoringPause&) = delete;

    bool WasMonitoring() const { return m_wasMonitoring; }

private:
    bool m_wasMonitoring;
};
