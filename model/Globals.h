// The program-wide state that several threads read.
#pragma once

#include <atomic>

extern std::atomic<bool> g_bMonitoring;     // monitoring runs (cleared while a modal edit dialog is open)
extern std::atomic<int> g_nMonitorMode;     // 1 local runtime, 0 remote gateway; 0 at every start
extern std::atomic<int> g_nTotalItems;      // tags and linked status items in the project
extern std::atomic<int> g_nMessageCount;    // gateway messages received since monitoring started

// The one way g_nTotalItems changes: +1 for every tag or status tag created in the tree, -1 for
// every one destroyed.
void AdjustTotalItems(int delta);
