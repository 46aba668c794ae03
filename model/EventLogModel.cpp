/*
 * Takes entries through two lists. Post stamps them and appends to the pending list under the
 * lock; MovePending swaps that list out and appends it to the shown list, trimmed to the limit.
 * The row and export methods read the shown list without a lock, so they belong on the GUI thread
 * too.
 */
#include "model/EventLogModel.h"

#include "model/EventLog.h"
#include "platform/CodePage.h"

#include <ctime>

namespace {

std::string Strftime(std::chrono::system_clock::time_point t, const char* format)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    // Fills the caller's own struct, whereas localtime would use a buffer shared between threads.
    localtime_r(&seconds, &local);
    char buffer[256];
    // Returns 0 when the text does not fit, which yields an empty string.
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

std::string Cut256(std::string text)
{
    return Utf16Length(text) > 256 ? Utf16Prefix(text, 256) : text;
}

} // namespace

std::string CEventLogModel::LocaleDate(std::chrono::system_clock::time_point t)
{
    return Strftime(t, "%x");
}

std::string CEventLogModel::LocaleTime(std::chrono::system_clock::time_point t)
{
    return Strftime(t, "%X");
}

CEventLogModel::CEventLogModel()
    : m_clock([] { return std::chrono::system_clock::now(); }), m_date(&LocaleDate), m_time(&LocaleTime)
{
}

void CEventLogModel::SetFormatters(Formatter date, Formatter time)
{
    m_date = std::move(date);
    m_time = std::move(time);
}

void CEventLogModel::Post(int type, std::string text)
{
    // The clock is read before the lock is taken, so entries of two threads may be queued in a
    // slightly different order than their stamps. It is also read unguarded: SetClock must not run
    // while another thread posts.
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    // Filtering happens on posting, so dropped entries do not return when errors-only is switched
    // off, and entries already queued or shown stay when it is switched on.
    if (m_errorsOnly && type != EVENT_ERROR)
        return;
    m_pending.push_back(CEventEntry{type, std::move(text), now});
}

bool CEventLogModel::MovePending()
{
    std::vector<CEventEntry> incoming;
    {
        std::lock_guard lock(m_mutex);
        // Only the swap needs the lock; posting threads do not wait for the trimming below.
        incoming.swap(m_pending);
    }
    if (incoming.empty())
        return false;
    const std::size_t total = m_shown.size() + incoming.size();
    if (total > kMaxShown) {
        // With 1000 shown and 100 incoming, drop is 76 and 924 old entries remain beside the 100.
        // With 10 shown and 1100 incoming, drop is 86: all 10 shown go, and so do the 76 oldest
        // incoming.
        const std::size_t drop = total - kMaxShown;
        if (drop >= m_shown.size()) {
            incoming.erase(incoming.begin(), incoming.begin() + static_cast<std::ptrdiff_t>(drop - m_shown.size()));
            m_shown.clear();
        } else {
            m_shown.erase(m_shown.begin(), m_shown.begin() + static_cast<std::ptrdiff_t>(drop));
        }
    }
    for (auto& e : incoming)
        m_shown.push_back(std::move(e));
    return true;
}

void CEventLogModel::Clear()
{
    m_shown.clear();
}

bool CEventLogModel::ErrorsOnly() const
{
    std::lock_guard lock(m_mutex);
    return m_errorsOnly;
}

void CEventLogModel::SetErrorsOnly(bool on)
{
    std::lock_guard lock(m_mutex);
    m_errorsOnly = on;
}

void CEventLogModel::ToggleErrorsOnly()
{
    std::lock_guard lock(m_mutex);
    // Reading and writing under one lock keeps two toggles from cancelling into one.
    m_errorsOnly = !m_errorsOnly;
}

std::string CEventLogModel::DateText(std::size_t row) const
{
    return row < m_shown.size() ? m_date(m_shown[row].time) : std::string();
}

std::string CEventLogModel::TimeText(std::size_t row) const
{
    return row < m_shown.size() ? m_time(m_shown[row].time) : std::string();
}

CEventLine CEventLogModel::Line(std::size_t row) const
{
    if (row >= m_shown.size())
        return {};
    return {DateText(row), TimeText(row), m_shown[row].text};
}

std::vector<CEventLine> CEventLogModel::ExportLines() const
{
    std::vector<CEventLine> lines;
    lines.reserve(m_shown.size());
    for (std::size_t row = 0; row < m_shown.size(); ++row) {
        CEventLine line = Line(row);
        // Only date and time are cut; the entry's text is exported at full length.
        line.date = Cut256(std::move(line.date));
        line.time = Cut256(std::move(line.time));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string CEventLogModel::CopyText(std::size_t row) const
{
    return row < m_shown.size() ? m_shown[row].text : std::string();
}
