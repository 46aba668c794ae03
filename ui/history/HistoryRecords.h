// What the history dialogs work with, without a window: the gateway's history tags and points,
// the calls that fetch and delete them, the rows the lists show, the export and the time rule.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

// One history tag as the gateway lists it (its unit is not kept).
struct CHistoryTag {
    std::string name, dataType, description;
};

// One history point as received.
struct CHistoryPoint {
    std::string itemName, dataType, value, quality, timestamp;
};

// A point on the wire: quality as a number, time stamp as wall-clock seconds.
struct CHistoryItem {
    std::string itemName, dataType, value;
    unsigned quality = 0;
    std::time_t timestamp = 0;
};

struct CHistoryQuery {
    std::string itemName;
    std::uint32_t start = 0, end = 0;
    int numValues = 100;
    bool includeBounds = false;
};

// The gateway's history operations; the program's implementation calls the web service at the
// monitoring endpoint with the call time-outs, tests fake it. Each returns false (and leaves the
// URL it called in url) when the call failed.
class IHistoryClient {
public:
    virtual ~IHistoryClient() = default;
    virtual bool GetBrowseList(std::vector<CHistoryTag>& tags, std::string& url) = 0;
    virtual bool GetHistoryList(const CHistoryQuery& query, std::vector<CHistoryItem>& items, std::string& url) = 0;
    virtual bool DeleteHistoryList(const std::string& name, std::uint32_t start, std::uint32_t end,
                                   std::vector<std::string>& deleted, std::string& url) = 0;
    virtual bool DeleteAllHistory(const std::string& name, std::vector<std::string>& cleared, std::string& url) = 0;
};

// The quality texts: 192 "OPC_QUALITY_GOOD", 0 "OPC_QUALITY_BAD", 64 "OPC_QUALITY_UNCERTAIN",
// anything else "0x%x".
std::string HistoryQualityText(unsigned quality);

// The one time rule of the gateway's history (the rule of its clock): a range the user picks is
// sent as the seconds of its wall-clock reading, and a received stamp is shown as that reading,
// with no time-zone conversion either way, so a delete removes exactly the range the user saw.
// "%Y-%m-%d %H:%M:%S" of the seconds as a wall-clock reading; empty when they cannot be broken down.
std::string HistoryStampText(std::time_t seconds);
// The seconds of a wall-clock reading written so; false for a text that is not such a date and
// time (or one before 1970).
bool HistorySecondsOf(const std::string& text, std::uint32_t& seconds);

// Worker of the history tag list: fetches the tags and hands each to deliver (on the worker's
// thread) unless a stop was requested; a failure is logged as "Failed to call '%s' WEB Service!"
// with the URL.
void LoadBrowseList(IHistoryClient& client, std::stop_token stop, const std::function<void(CHistoryTag)>& deliver);
// Worker of the data list: fetches the points of the query and hands each, converted, to deliver.
void LoadHistoryPoints(IHistoryClient& client, const CHistoryQuery& query, std::stop_token stop,
                       const std::function<void(CHistoryPoint)>& deliver);
CHistoryPoint ToHistoryPoint(const CHistoryItem& item);

// The rows of the query list: each row keeps the ID it was given when added (the row number
// from 1 at that moment); removing rows renumbers nothing.
class CHistoryTagRows {
public:
    struct CRow {
        int id;
        CHistoryTag tag;
    };
    void Add(const CHistoryTag& tag);
    // Removes the rows at the positions (any order, duplicates ignored).
    void Remove(std::vector<std::size_t> positions);
    const std::vector<CRow>& Rows() const { return m_rows; }

private:
    std::vector<CRow> m_rows;
};

// The rows of the data list: only points of the list's tag (by name, ignoring case) are shown,
// each with the next ID.
class CHistoryPointRows {
public:
    explicit CHistoryPointRows(std::string tagName) : m_tagName(std::move(tagName)) {}
    // False when the point belongs to another tag (it is kept, not shown).
    bool Add(const CHistoryPoint& point);
    const std::vector<CHistoryPoint>& Shown() const { return m_shown; }
    std::size_t Received() const { return m_received; }

private:
    std::string m_tagName;
    std::vector<CHistoryPoint> m_shown;
    std::size_t m_received = 0;
};

// The export: one sheet, row 0 the headings, then the rows, every cell text. False with the
// message "Failed to export '%s' file!" shown when the workbook cannot be written.
bool ExportHistoryWorkbook(const std::string& path, const std::vector<std::string>& headings,
                           const std::vector<std::vector<std::string>>& rows);

// The delete dialog's Delete: all of the tag's history (clear) or the range; each outcome as an
// entry in the event log. A success that names no tag still leaves an information entry with
// the tag and the range.
void DeleteHistory(IHistoryClient& client, const std::string& tagName, bool clear, std::uint32_t start, std::uint32_t end);

// The read-points dialog's checks: the number of points lies in 1..1000.
bool ValidHistoryPointCount(int points);

// A range the user picked ("%Y-%m-%d %H:%M:%S" texts): its seconds by the time rule, and the
// texts written to the profile section "History" ("StartTime", "EndTime") where the next
// read-points or delete dialog finds them. Texts that do not parse give 0.
struct CHistoryRange {
    std::uint32_t start = 0, end = 0;
};
CHistoryRange TakeHistoryRange(const std::string& startText, const std::string& endText);
