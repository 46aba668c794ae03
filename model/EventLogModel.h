// The event log's entries: posted from any thread into a pending list under a lock, moved into
// the shown list by the GUI thread's timer, at most 1024 shown. Widget-free.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct CEventEntry {
    int type = 0;  // EVENT_INFO, EVENT_ERROR, EVENT_SENT, EVENT_RECEIVED
    std::string text;
    std::chrono::system_clock::time_point time;
};

// One line of the log as the list and the export show it.
struct CEventLine {
    std::string date;
    std::string time;
    std::string text;
};

class CEventLogModel {
public:
    static constexpr std::size_t kMaxShown = 1024;
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    using Formatter = std::function<std::string(std::chrono::system_clock::time_point)>;

    // Local date and time in the user's locale forms (time with seconds).
    static std::string LocaleDate(std::chrono::system_clock::time_point t);
    static std::string LocaleTime(std::chrono::system_clock::time_point t);

    CEventLogModel();

    // Any thread: queues an entry stamped with the clock; dropped at once when errors-only is
    // on and the type is not an error.
    void Post(int type, std::string text);

    // GUI thread: moves the pending entries into the shown list in posting order, dropping the
    // oldest shown entries beyond 1024. True when anything was pending.
    bool MovePending();

    // GUI thread: forgets the shown entries; pending ones stay for the next move.
    void Clear();

    bool ErrorsOnly() const;
    void SetErrorsOnly(bool on);
    void ToggleErrorsOnly();

    const std::vector<CEventEntry>& Shown() const { return m_shown; }
    std::size_t ShownCount() const { return m_shown.size(); }

    // The row's date, time and text; empty texts for a row out of range.
    CEventLine Line(std::size_t row) const;
    std::string DateText(std::size_t row) const;
    std::string TimeText(std::size_t row) const;

    // Every shown entry as a line, oldest first (date and time cut to 256 characters).
    std::vector<CEventLine> ExportLines() const;

    // The text Copy puts on the clipboard: the entry's text alone; empty for no row.
    std::string CopyText(std::size_t row) const;

    // Tests fix the clock and the date and time forms.
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetFormatters(Formatter date, Formatter time);

private:
    mutable std::mutex m_mutex;  // guards m_pending and m_errorsOnly
    std::vector<CEventEntry> m_pending;
    bool m_errorsOnly = false;
    std::vector<CEventEntry> m_shown;  // GUI thread only
    Clock m_clock;
    Formatter m_date, m_time;
};
