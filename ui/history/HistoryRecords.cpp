/*
 * Does the window-free work behind the history dialogs: converting qualities and time stamps,
 * keeping the rows, calling the gateway through IHistoryClient and exporting. The two loaders make
 * one blocking call and then deliver record by record, checking for a stop in between. Times are
 * the seconds of a wall-clock reading, so HistorySecondsOf and HistoryStampText must stay inverses
 * of each other.
 */
#include "ui/history/HistoryRecords.h"

#include "model/EventLog.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"
#include "model/TimeStamp.h"
#include "model/UserInterface.h"
#include "model/workbook/Workbook.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cstdio>

namespace {

void LogCallFailed(const std::string& url)
{
    LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_CALL_WEB_SERVICE), {url}));
}

} // namespace

std::string HistoryQualityText(unsigned quality)
{
    switch (quality) {
    case 192: return "OPC_QUALITY_GOOD";
    case 0: return "OPC_QUALITY_BAD";
    case 64: return "OPC_QUALITY_UNCERTAIN";
    // An unlisted code is shown in hexadecimal, so 216 gives "0xd8"; a 32-bit value needs at most
    // ten characters and the terminator.
    default: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", quality);
        return text;
    }
    }
}

std::string HistoryStampText(std::time_t seconds)
{
    std::tm reading{};
    // gmtime_r applies no zone offset; localtime_r would shift the reading the user picked.
    if (::gmtime_r(&seconds, &reading) == nullptr)
        return {};
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", reading.tm_year + 1900, reading.tm_mon + 1,
                  reading.tm_mday, reading.tm_hour, reading.tm_min, reading.tm_sec);
    return text;
}

bool HistorySecondsOf(const std::string& text, std::uint32_t& seconds)
{
    int y, mo, d, h, mi, s;
    char tail;
    // The trailing %c catches leftover text: an exact reading converts 6 fields, while "2024-03-05
    // 14:07:09Z" converts 7 and is refused.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    CSystemTime t;
    t.wYear = static_cast<std::uint16_t>(y);
    t.wMonth = static_cast<std::uint16_t>(mo);
    t.wDay = static_cast<std::uint16_t>(d);
    t.wHour = static_cast<std::uint16_t>(h);
    t.wMinute = static_cast<std::uint16_t>(mi);
    t.wSecond = static_cast<std::uint16_t>(s);
    // The year is tested as an int because the cast keeps 16 bits: 67560 would become 2024 in
    // wYear and pass.
    if (y < 1970 || y > 30827 || !IsValidSystemTime(t))
        return false;
    seconds = SystemTimeToUnixTime(t);
    return true;
}

CHistoryPoint ToHistoryPoint(const CHistoryItem& item)
{
    return CHistoryPoint{item.itemName, item.dataType, item.value, HistoryQualityText(item.quality),
                         HistoryStampText(item.timestamp)};
}

void LoadBrowseList(IHistoryClient& client, std::stop_token stop, const std::function<void(CHistoryTag)>& deliver)
{
    std::vector<CHistoryTag> tags;
    std::string url;
    if (!client.GetBrowseList(tags, url)) {
        LogCallFailed(url);
        return;
    }
    for (CHistoryTag& tag : tags) {
        if (stop.stop_requested())
            return;
        deliver(std::move(tag));
    }
}

void LoadHistoryPoints(IHistoryClient& client, const CHistoryQuery& query, std::stop_token stop,
                       const std::function<void(CHistoryPoint)>& deliver)
{
    std::vector<CHistoryItem> items;
    std::string url;
    if (!client.GetHistoryList(query, items, url)) {
        LogCallFailed(url);
        return;
    }
    for (const CHistoryItem& item : items) {
        if (stop.stop_requested())
            return;
        deliver(ToHistoryPoint(item));
    }
}

// The ID comes from the current row count, so after removing one row of three the next tag gets 3.
// Callers address rows by position, not by ID.
void CHistoryTagRows::Add(const CHistoryTag& tag)
{
    m_rows.push_back(CRow{static_cast<int>(m_rows.size()) + 1, tag});
}

// Erases from the highest position down, so that no erasure shifts a position still to come: {2,
// 0, 2} becomes {0, 2}, then 2 goes before 0. Positions past the end are skipped.
void CHistoryTagRows::Remove(std::vector<std::size_t> positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        if (*it < m_rows.size())
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*it));
}

bool CHistoryPointRows::Add(const CHistoryPoint& point)
{
    // Counted before the name test: of five points with two from another tag, Received gives 5 and
    // Shown holds three.
    ++m_received;
    if (!EqualsNoCase(point.itemName, m_tagName))
        return false;
    m_shown.push_back(point);
    return true;
}

bool ExportHistoryWorkbook(const std::string& path, const std::vector<std::string>& headings,
                           const std::vector<std::vector<std::string>>& rows)
{
    CWorkbookWriter workbook;
    const int sheet = workbook.AddSheet("Sheet1");
    for (std::size_t c = 0; c < headings.size(); ++c)
        workbook.SetText(sheet, 0, static_cast<int>(c), headings[c]);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            workbook.SetText(sheet, static_cast<int>(r) + 1, static_cast<int>(c), rows[r][c]);
    if (workbook.Save(path))
        return true;
    UserInterface().ShowMessage(FormatText(LoadResString(IDS_FAILED_TO_EXPORT_FILE), {path}), UiIcon::Information);
    return false;
}

// Clear makes its own call and returns before the range is used. A successful call logs one entry
// per returned name, or a single one for the requested tag when none came back.
void DeleteHistory(IHistoryClient& client, const std::string& tagName, bool clear, std::uint32_t start, std::uint32_t end)
{
    std::vector<std::string> names;
    std::string url;
    if (clear) {
        if (!client.DeleteAllHistory(tagName, names, url)) {
            LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_HISTORY_CLEAR_FAILED), {tagName}));
            return;
        }
        for (const std::string& name : names)
            LogEvent(EVENT_INFO, FormatText(LoadResString(IDS_HISTORY_CLEARED), {name}));
        if (names.empty())
            LogEvent(EVENT_INFO, FormatText(LoadResString(IDS_HISTORY_CLEARED_NONE_NAMED), {tagName}));
        return;
    }
    if (!client.DeleteHistoryList(tagName, start, end, names, url)) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_HISTORY_DELETE_FAILED), {tagName}));
        return;
    }
    for (const std::string& name : names)
        LogEvent(EVENT_INFO, FormatText(LoadResString(IDS_HISTORY_DELETED), {name}));
    if (names.empty())
        LogEvent(EVENT_INFO, FormatText(LoadResString(IDS_HISTORY_DELETED_NONE_NAMED),
                                        {tagName, HistoryStampText(start), HistoryStampText(end)}));
}

bool ValidHistoryPointCount(int points)
{
    return points >= 1 && points <= 1000;
}

CHistoryRange TakeHistoryRange(const std::string& startText, const std::string& endText)
{
    CHistoryRange range;
    // The results need no check: HistorySecondsOf writes only on success, so a refused text leaves
    // the 0 set by CHistoryRange. The texts are stored either way, if there is a profile.
    HistorySecondsOf(startText, range.start);
    HistorySecondsOf(endText, range.end);
    if (CProfile* profile = AppProfile()) {
        profile->WriteString("History", "StartTime", startText);
        profile->WriteString("History", "EndTime", endText);
    }
    return range;
}
