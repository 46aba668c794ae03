/*
 * Passes entries to a single sink under one mutex. Holding it during AddEvent makes
 * UnregisterEventSink wait for a running call, and is why a sink that posts would lock itself out.
 */
#include "model/EventLog.h"

#include "model/StringTable.h"

#include <mutex>

namespace {
std::mutex g_sinkMutex;
IEventSink* g_sink = nullptr;
} // namespace

void RegisterEventSink(IEventSink* sink)
{
    std::lock_guard lock(g_sinkMutex);
    g_sink = sink;
}

void UnregisterEventSink(IEventSink* sink)
{
    std::lock_guard lock(g_sinkMutex);
    // A sink already replaced must not withdraw its successor.
    if (g_sink == sink)
        g_sink = nullptr;
}

void LogEvent(int type, std::string_view text)
{
    std::lock_guard lock(g_sinkMutex);
    if (g_sink != nullptr)
        g_sink->AddEvent(type, std::string(text));
}

void LogEventRes(int type, StringId id)
{
    LogEvent(type, LoadResString(id));
}
