// The system's time value: a calendar time with its derived day of the year and milliseconds
// of the day, the regional display forms and the fixed stored form.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "platform/RegionalFormats.h"

// A calendar time; all zero is "no time" (what a failed conversion gives).
struct CSystemTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;      // 1-12
    std::uint16_t wDayOfWeek = 0;  // 0 Sunday
    std::uint16_t wDay = 0;        // 1-31
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
    bool operator==(const CSystemTime&) const = default;
};

// True for a calendar time of the years 1601 to 30827 with every field in range.
bool IsValidSystemTime(const CSystemTime& time);

// The local calendar time of the instant (seconds since 1970 UTC) with the given milliseconds.
// A value that the C library cannot convert, or whose year lies outside 1601 to 30827, gives
// the all-zero CSystemTime.
CSystemTime TimeTToSystemTime(std::time_t value, std::uint16_t milliseconds = 0);

// The seconds since 1970 of the calendar reading taken as UTC (no time-zone conversion: a
// local time gives the seconds of that local reading). An invalid calendar time, or one
// outside 1970 to 2106, gives 0.
std::uint32_t SystemTimeToUnixTime(const CSystemTime& time);

class CTimeStamp {
public:
    CSystemTime m_time;
    std::uint32_t m_nMsOfDay = 0;   // ((hour * 60 + minute) * 60 + second) * 1000 + milliseconds
    std::int32_t m_nDayOfYear = 0;  // 0 for 1 January

    // Copies the time; with recompute also the derived fields.
    void SetSystemTime(const CSystemTime& time, bool recompute = true);
    // The current local time, to the millisecond.
    void SetNow();
    // Nothing when value is null; else the local time of the instant (milliseconds 0).
    void SetTimeT(const std::time_t* value, bool recompute = true);

    // The date in the regional form, rounded to the nearest second like FormatTime so that a
    // time that rounds past midnight shows the next day. bufferSize counts UTF-16 units with
    // the terminator; when it does not exceed the regional date length the text is
    // bufferSize - 1 "#" characters.
    std::string FormatDate(std::size_t bufferSize = 64) const;
    // The time in the regional form, rounded to the nearest second; "#" characters as above
    // when bufferSize does not exceed the regional time length (+3 with seconds).
    std::string FormatTime(bool withSeconds, std::size_t bufferSize = 64) const;
    // "2024-03-05 14:07:09", with milliseconds "2024-03-05 14:07:09:045" (no rounding).
    std::string Format(bool withMilliseconds = false) const;
    void Format(std::string& out, bool withMilliseconds) const { out = Format(withMilliseconds); }

    void CalcDayOfYear();  // 0 for a month outside 1-12 or day 0
    void CalcMsOfDay();
};

// Loads the regional forms when they are not loaded yet; the formatters call it themselves.
// The forms are read once and kept until the source is replaced.
void LoadIntlFormats();

// Replaces the source of the regional forms (null: the C library's locale of the environment)
// and drops the loaded forms, so that the next use reads the new source.
void SetRegionalFormatSource(std::shared_ptr<const IRegionalFormats> source);
