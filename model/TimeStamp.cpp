/*
 * Converts between time_t and calendar time, derives day-of-year and millisecond counts, and turns
 * a stamp into regional or fixed text. The regional forms live in one process-wide record guarded
 * by a mutex: the first use reads them from the current source and later uses take copies until
 * SetRegionalFormatSource drops them. FormatDate and FormatTime first check the buffer against a
 * length derived with those forms, then round to the second and compose the text. Format uses
 * neither the regional forms nor rounding.
 */
#include "model/TimeStamp.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <mutex>

namespace {

// The regional forms as the formatters use them, derived once from the source.
struct CIntlFormats {
    bool bLoaded = false;
    int nDateOrder = 0;
    bool b24Hour = false;
    bool bHourLeadingZero = false;
    std::string strDateSeparator;
    std::string strTimeSeparator;
    std::string strMorning;
    std::string strAfternoon;
    int nDayWidth = 1;
    int nMonthWidth = 1;
    int nYearWidth = 2;
    bool bFourDigitYear = false;
    std::size_t nDateLength = 0;
    std::size_t nTimeLength = 0;
};

std::mutex g_intlMutex;
CIntlFormats g_intl;
std::shared_ptr<const IRegionalFormats> g_intlSource;

// The first character (code point) of a UTF-8 text.
std::string FirstCharacter(const std::string& text)
{
    if (text.empty())
        return text;
    std::size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return text.substr(0, n);
}

// Must be called with g_intlMutex held. The forms are built in a local copy and stored last, so a
// source that throws leaves them unloaded and the next use tries again.
void LoadLocked()
{
    if (g_intl.bLoaded)
        return;
    if (!g_intlSource)
        g_intlSource = std::make_shared<CLocaleRegionalFormats>();
    // The source is read under the lock, so its Read must not call back into the formatters,
    // LoadIntlFormats or SetRegionalFormatSource: the mutex is not recursive.
    const CRegionalFormats raw = g_intlSource->Read();

    CIntlFormats f;
    f.nDateOrder = raw.nDateOrder;
    f.b24Hour = raw.b24Hour;
    f.bHourLeadingZero = raw.bHourLeadingZero;
    f.strDateSeparator = FirstCharacter(raw.strDateSeparator);
    f.strTimeSeparator = FirstCharacter(raw.strTimeSeparator);
    // The settings are held in fixed fields: 15 units of pattern, 7 of each suffix.
    const std::string pattern = Utf16Prefix(raw.strShortDate, 15);
    f.strMorning = Utf16Prefix(raw.strMorning, 7);
    f.strAfternoon = Utf16Prefix(raw.strAfternoon, 7);

    int days = 0, months = 0, years = 0;
    for (char c : pattern) {
        if (c == 'd' || c == 'D')
            ++days;
        else if (c == 'M' || c == 'm')
            ++months;
        else if (c == 'y' || c == 'Y')
            ++years;
    }
    // Only a lone letter gives an unpadded day or month; any other count, including none, gives
    // two digits. "M/d/yy" yields widths 1, 1 and 2 and length 8, "dd.MM.yyyy" yields 2, 2 and 4
    // and length 10.
    f.nDayWidth = days == 1 ? 1 : 2;
    f.nMonthWidth = months == 1 ? 1 : 2;
    f.nYearWidth = years == 2 ? 2 : 4;
    f.bFourDigitYear = f.nYearWidth == 4;
    f.nDateLength = f.bFourDigitYear ? 10 : 8;
    f.nTimeLength = 5;
    // Five covers HH:MM; a 12-hour form adds a space and the longer suffix, so AM and PM give 5 +
    // 2 + 1 = 8.
    if (!f.b24Hour)
        f.nTimeLength += std::max(Utf16Length(f.strMorning), Utf16Length(f.strAfternoon)) + 1;
    f.bLoaded = true;
    g_intl = std::move(f);
}

// Returns a copy, so formatting runs without the lock and a change of source midway cannot mix two
// sets of forms.
CIntlFormats CurrentFormats()
{
    std::lock_guard lock(g_intlMutex);
    LoadLocked();
    return g_intl;
}

std::string Number(unsigned value, int minDigits)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string digits(buffer, result.ptr);
    if (digits.size() < static_cast<std::size_t>(minDigits))
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return digits;
}

// The result has at least two characters, as the length check in FormatTime counts on: 7 gives
// "07" or " 7".
std::string HourNumber(unsigned value, bool leadingZero)
{
    std::string digits = Number(value, leadingZero ? 2 : 1);
    if (digits.size() < 2)
        digits.insert(0, 1, ' ');
    return digits;
}

// The text cut to what a buffer of bufferSize units (terminator included) holds.
std::string FitBuffer(std::string text, std::size_t bufferSize)
{
    if (bufferSize == 0)
        return {};
    if (Utf16Length(text) > bufferSize - 1)
        return Utf16Prefix(text, bufferSize - 1);
    return text;
}

std::string Hashes(std::size_t bufferSize)
{
    return std::string(bufferSize > 1 ? bufferSize - 1 : 0, '#');
}

// The time rounded to the nearest second; a carry past midnight moves the date too.
CSystemTime RoundToSecond(CSystemTime t)
{
    if (t.wMilliseconds >= 500) {
        // Each field carries into the next: 2024-12-31 23:59:59.500 becomes 2025-01-01 00:00:00.
        // An invalid date keeps its date fields while the clock wraps to zero.
        if (++t.wSecond >= 60) {
            t.wSecond = 0;
            if (++t.wMinute >= 60) {
                t.wMinute = 0;
                if (++t.wHour >= 24) {
                    t.wHour = 0;
                    using namespace std::chrono;
                    const year_month_day date{year{t.wYear}, month{t.wMonth}, day{t.wDay}};
                    if (date.ok()) {
                        const sys_days next = sys_days{date} + days{1};
                        const year_month_day nextDate{next};
                        t.wYear = static_cast<std::uint16_t>(static_cast<int>(nextDate.year()));
                        t.wMonth = static_cast<std::uint16_t>(static_cast<unsigned>(nextDate.month()));
                        t.wDay = static_cast<std::uint16_t>(static_cast<unsigned>(nextDate.day()));
                        t.wDayOfWeek = static_cast<std::uint16_t>(weekday{next}.c_encoding());
                    }
                }
            }
        }
    }
    t.wMilliseconds = 0;
    return t;
}

} // namespace

bool IsValidSystemTime(const CSystemTime& t)
{
    using namespace std::chrono;
    if (t.wYear < 1601 || t.wYear > 30827)
        return false;
    const year_month_day date{year{t.wYear}, month{t.wMonth}, day{t.wDay}};
    return date.ok() && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

CSystemTime TimeTToSystemTime(std::time_t value, std::uint16_t milliseconds)
{
    std::tm local{};
    if (localtime_r(&value, &local) == nullptr)
        return {};
    // The year is checked at full width before the cast to 16 bits, which could otherwise wrap a
    // large year into the accepted range.
    const long long fullYear = static_cast<long long>(local.tm_year) + 1900;
    if (fullYear < 1601 || fullYear > 30827)
        return {};
    CSystemTime t;
    t.wYear = static_cast<std::uint16_t>(fullYear);
    t.wMonth = static_cast<std::uint16_t>(local.tm_mon + 1);
    t.wDayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    t.wDay = static_cast<std::uint16_t>(local.tm_mday);
    t.wHour = static_cast<std::uint16_t>(local.tm_hour);
    t.wMinute = static_cast<std::uint16_t>(local.tm_min);
    // A leap second reads as the last second of its minute.
    t.wSecond = static_cast<std::uint16_t>(std::min(local.tm_sec, 59));
    t.wMilliseconds = std::min<std::uint16_t>(milliseconds, 999);
    return t;
}

std::uint32_t SystemTimeToUnixTime(const CSystemTime& t)
{
    if (!IsValidSystemTime(t))
        return 0;
    using namespace std::chrono;
    const sys_days date{year_month_day{year{t.wYear}, month{t.wMonth}, day{t.wDay}}};
    // Whole days times 86400 plus the time of day: 1970-01-02 01:00:00 gives 86400 + 3600 = 90000.
    // A result of 0 therefore means either the epoch itself or a failure.
    const long long seconds = static_cast<long long>(date.time_since_epoch().count()) * 86400 +
                              t.wHour * 3600LL + t.wMinute * 60LL + t.wSecond;
    if (seconds < 0 || seconds > 0xFFFFFFFFLL)
        return 0;
    return static_cast<std::uint32_t>(seconds);
}

// With recompute false the derived fields keep the values of the previous time until the caller
// runs the two Calc methods.
void CTimeStamp::SetSystemTime(const CSystemTime& time, bool recompute)
{
    m_time = time;
    if (recompute) {
        CalcDayOfYear();
        CalcMsOfDay();
    }
}

void CTimeStamp::SetNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Both parts come from one clock reading, so the milliseconds belong to the second; floor
    // keeps them within 0 to 999 even before 1970.
    const auto whole = floor<seconds>(now);
    const auto ms = duration_cast<milliseconds>(now - whole).count();
    SetSystemTime(TimeTToSystemTime(system_clock::to_time_t(whole), static_cast<std::uint16_t>(ms)), true);
}

void CTimeStamp::SetTimeT(const std::time_t* value, bool recompute)
{
    if (value == nullptr)
        return;
    SetSystemTime(TimeTToSystemTime(*value, 0), recompute);
}

void CTimeStamp::CalcDayOfYear()
{
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const unsigned y = m_time.wYear;
    if (m_time.wMonth < 1 || m_time.wMonth > 12 || m_time.wDay == 0) {
        m_nDayOfYear = 0;
        return;
    }
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    // Counts from 0, so 1 March is 0 + 31 + 29 = 60 in a leap year and 59 otherwise.
    int day = m_time.wDay - 1;
    for (int m = 1; m < m_time.wMonth; ++m)
        day += (m == 2 && leap) ? 29 : kMonthDays[m - 1];
    m_nDayOfYear = day;
}

void CTimeStamp::CalcMsOfDay()
{
    // 14:07:09.045 gives 847 minutes, 50829 seconds and 50829045 milliseconds.
    m_nMsOfDay = ((static_cast<std::uint32_t>(m_time.wHour) * 60 + m_time.wMinute) * 60 + m_time.wSecond) * 1000 +
                 m_time.wMilliseconds;
}

std::string CTimeStamp::FormatDate(std::size_t bufferSize) const
{
    const CIntlFormats f = CurrentFormats();
    // With a four-digit year a size of 10 gives nine # characters and 11 admits the text; a date
    // that would come out shorter is held to the same limit.
    if (bufferSize <= f.nDateLength)
        return Hashes(bufferSize);
    const CSystemTime t = RoundToSecond(m_time);
    const unsigned year = f.bFourDigitYear ? t.wYear : t.wYear % 100u;
    const std::string& sep = f.strDateSeparator;
    const std::string d = Number(t.wDay, f.nDayWidth);
    const std::string m = Number(t.wMonth, f.nMonthWidth);
    const std::string y = Number(year, f.nYearWidth);
    std::string text;
    switch (f.nDateOrder) {
    case 0: text = m + sep + d + sep + y; break;
    case 1: text = d + sep + m + sep + y; break;
    case 2: text = y + sep + m + sep + d; break;
    default: text = Number(t.wMonth, 1) + "-" + Number(t.wDay, 2) + "-" + Number(t.wYear % 100u, 2); break;
    }
    return FitBuffer(std::move(text), bufferSize);
}

std::string CTimeStamp::FormatTime(bool withSeconds, std::size_t bufferSize) const
{
    const CIntlFormats f = CurrentFormats();
    if (bufferSize <= f.nTimeLength + (withSeconds ? 3 : 0))
        return Hashes(bufferSize);
    const CSystemTime t = RoundToSecond(m_time);
    unsigned hour = t.wHour;
    // Taken from the 24-hour value after rounding and before the conversion below, so 11:59:59.500
    // shows 12:00 with the afternoon suffix. Hour 0 becomes 12 and 13 becomes 1.
    const bool afternoon = hour >= 12;
    if (!f.b24Hour) {
        if (hour > 12)
            hour -= 12;
        else if (hour == 0)
            hour = 12;
    }
    std::string text = HourNumber(hour, f.bHourLeadingZero) + f.strTimeSeparator + Number(t.wMinute, 2);
    if (withSeconds)
        text += f.strTimeSeparator + Number(t.wSecond, 2);
    if (!f.b24Hour)
        text += " " + (afternoon ? f.strAfternoon : f.strMorning);
    return FitBuffer(std::move(text), bufferSize);
}

std::string CTimeStamp::Format(bool withMilliseconds) const
{
    std::string text = Number(m_time.wYear, 2) + "-" + Number(m_time.wMonth, 2) + "-" + Number(m_time.wDay, 2) + " " +
                       Number(m_time.wHour, 2) + ":" + Number(m_time.wMinute, 2) + ":" + Number(m_time.wSecond, 2);
    if (withMilliseconds)
        text.append(":").append(Number(m_time.wMilliseconds, 3));
    return text;
}

void LoadIntlFormats()
{
    std::lock_guard lock(g_intlMutex);
    LoadLocked();
}

void SetRegionalFormatSource(std::shared_ptr<const IRegionalFormats> source)
{
    std::lock_guard lock(g_intlMutex);
    g_intlSource = std::move(source);
    // Clears bLoaded under the same lock that changes the source, so no reader can pair the new
    // source with old forms.
    g_intl = CIntlFormats();
}
