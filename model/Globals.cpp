/*
 * Keeps the shared monitoring flags and counters as atomics, plus a generation number reached only
 * through the functions below.
 */
#include "model/Globals.h"

std::atomic<bool> g_bMonitoring{false};
std::atomic<MonitorMode> g_nMonitorMode{MONITOR_REMOTE};
std::atomic<int> g_nTotalItems{0};
std::atomic<int> g_nMessageCount{0};

namespace {
std::atomic<unsigned> g_nMonitorGeneration{0};
}

unsigned CurrentMonitorGeneration()
{
    return g_nMonitorGeneration.load();
}

unsigned NewMonitorGeneration()
{
    // fetch_add returns the old value: from 4 it returns 4, hence the + 1.
    return g_nMonitorGeneration.fetch_add(1) + 1;
}

bool IsMonitorGenerationCurrent(unsigned generation)
{
    return g_bMonitoring.load() && generation == g_nMonitorGeneration.load();
}

void AdjustTotalItems(int delta)
{
    g_nTotalItems.fetch_add(delta);
}
