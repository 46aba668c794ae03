#include "model/Globals.h"

std::atomic<bool> g_bMonitoring{false};
std::atomic<int> g_nMonitorMode{0};
std::atomic<int> g_nTotalItems{0};
std::atomic<int> g_nMessageCount{0};

void AdjustTotalItems(int delta)
{
    g_nTotalItems.fetch_add(delta);
}
