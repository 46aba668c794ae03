// An event sink for tests: registers itself for its lifetime and records every entry.
#pragma once

#include "model/EventLog.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class RecordingSink : public IEventSink {
public:
    using Entry = std::pair<int, std::string>;

    RecordingSink() { RegisterEventSink(this); }
    ~RecordingSink() override { UnregisterEventSink(this); }
    RecordingSink(const RecordingSink&) = delete;
    RecordingSink& operator=(const RecordingSink&) = delete;

    void AddEvent(int type, const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_entries.emplace_back(type, text);
    }

    std::vector<Entry> Entries() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

    // The texts of the error entries, in order.
    std::vector<std::string> Errors() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> errors;
        for (const Entry& e : m_entries)
            if (e.first == EVENT_ERROR)
                errors.push_back(e.second);
        return errors;
    }

    // True when some entry's text is exactly the text.
    bool Contains(const std::string& text) const
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.second == text; });
    }

    // True when some entry of the type holds the text as a part.
    bool ContainsPart(int type, const std::string& text) const
    {
        std::lock_guard lock(m_mutex);
        return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
            return e.first == type && e.second.find(text) != std::string::npos;
        });
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};
