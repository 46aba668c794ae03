// Posting entries to the event log from any thread.
#pragma once

#include "model/StringIds.h"

#include <string>
#include <string_view>

enum EventType : int { EVENT_INFO = 0, EVENT_ERROR = 1, EVENT_SENT = 2, EVENT_RECEIVED = 3 };

// Receives posted entries; the event log view implements it. AddEvent is called on the posting
// thread and must not post entries itself.
class IEventSink {
public:
    virtual ~IEventSink() = default;
    virtual void AddEvent(int type, const std::string& text) = 0;
};

// Makes the sink the receiver of every entry; replaces an earlier one.
void RegisterEventSink(IEventSink* sink);

// Withdraws the sink if it is the registered one; returns once no call into it is under way,
// so the sink may be destroyed afterwards.
void UnregisterEventSink(IEventSink* sink);

// Hands the entry to the registered sink; without one the entry is dropped silently.
void LogEvent(int type, std::string_view text);

// Posts the string-table text of the identifier (empty text when the table lacks it).
void LogEventRes(int type, StringId id);
