// An event sink that keeps every entry, registered for the lifetime of the object.
#pragma once

#include "model/EventLog.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class RecordingEventSink : public IEventSink {
public:
    // The members are already built when the body runs, so an event that arrives at once from
    // another thread finds a usable mutex and list.
    RecordingEventSink() { RegisterEventSink(this); }
    ~RecordingEventSink() override { UnregisterEventSink(this); }

    void AddEvent(int type, const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_entries.emplace_back(type, text);
    }
    // Returns a copy, so callers walk the entries without holding the lock. Errors and Contains go
    // through here and must not lock m_mutex themselves: it is not recursive, and a second lock on
    // the same thread would hang.
    std::vector<std::pair<int, std::string>> Entries()
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    std::vector<std::string> Errors()
    {
        std::vector<std::string> errors;
        for (auto& [type, text] : Entries())
            if (type == EVENT_ERROR)
                errors.push_back(text);
        return errors;
    }
    bool Contains(const std::string& text)
    {
        for (auto& entry : Entries())
            if (entry.second == text)
                return true;
        return false;
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> m_entries;
};
