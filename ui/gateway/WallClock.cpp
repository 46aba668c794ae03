/*
 * Turns an instant into the seconds of its local wall-clock reading taken as UTC, and formats such
 * seconds for display.
 */
#include "ui/gateway/WallClock.h"

#include "model/TimeStamp.h"

std::time_t LocalWallClockSeconds(std::time_t instant)
{
    CTimeStamp local;
    local.SetTimeT(&instant);
    // At two hours ahead of UTC, the instant 36000 (10:00 UTC) reads 12:00 and gives 43200.
    return static_cast<std::time_t>(SystemTimeToUnixTime(local.m_time));
}

std::string FormatWallClock(std::time_t wallSeconds)
{
    // The local offset is already in the seconds, so localtime_r here would apply it twice.
    std::tm reading{};
    if (::gmtime_r(&wallSeconds, &reading) == nullptr)
        return {};
    CSystemTime time;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    time.wYear = static_cast<std::uint16_t>(reading.tm_year + 1900);
    time.wMonth = static_cast<std::uint16_t>(reading.tm_mon + 1);
    time.wDayOfWeek = static_cast<std::uint16_t>(reading.tm_wday);
    time.wDay = static_cast<std::uint16_t>(reading.tm_mday);
    time.wHour = static_cast<std::uint16_t>(reading.tm_hour);
    time.wMinute = static_cast<std::uint16_t>(reading.tm_min);
    time.wSecond = static_cast<std::uint16_t>(reading.tm_sec);
    if (!IsValidSystemTime(time))
        return {};
    CTimeStamp stamp;
    stamp.SetSystemTime(time);
    return stamp.FormatDate() + " " + stamp.FormatTime(true);
}

