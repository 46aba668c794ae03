// The program-wide state that several threads read.
#pragma once

#include <atomic>

// Where monitoring reads: the local runtime started by the tool, or the remote gateway.
enum MonitorMode : int { MONITOR_REMOTE = 0, MONITOR_LOCAL = 1 };

extern std::atomic<bool> g_bMonitoring;     // monitoring runs (cleared while a modal edit dialog is open)
extern std::atomic<MonitorMode> g_nMonitorMode;  // MONITOR_REMOTE at every start
extern std::atomic<int> g_nTotalItems;      // tags and linked status items in the project
extern std::atomic<int> g_nMessageCount;    // gateway messages received since monitoring started

// The monitoring generation: a new number every time monitoring starts or stops. The monitoring
// thread takes CurrentMonitorGeneration() before each request and hands it to the GUI thread with
// the reply; the GUI thread applies the reply only while IsMonitorGenerationCurrent(it) holds, so
// no reply of a stopped (or restarted) session sets values again.
unsigned CurrentMonitorGeneration();
// Starts a new generation (GUI thread, whenever monitoring is started or stopped); returns it.
unsigned NewMonitorGeneration();
// True while monitoring runs and the generation is the current one.
bool IsMonitorGenerationCurrent(unsigned generation);

// The one way g_nTotalItems changes: +1 for every tag or status tag created in the tree, -1 for
// every one destroyed.
void AdjustTotalItems(int delta);
