/*
 * Checks how a time stamp is filled from calendar fields or a time_t and how it is turned into
 * text. Regional texts depend on a shared format source and local conversions on the TZ variable,
 * so the fixture fixes the zone before each test, then restores it and drops the format source
 * afterwards. The tests run tables of cases through a loop, comparing texts, derived fields or
 * converted values with the row.
 */
#include "model/TimeStamp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

// Answers each Read with the same formats, which keeps the expected texts independent of the
// regional settings of the machine.
class FixedFormats : public IRegionalFormats {
public:
    explicit FixedFormats(CRegionalFormats formats) : m_formats(std::move(formats)) {}
    CRegionalFormats Read() const override { return m_formats; }

private:
    CRegionalFormats m_formats;
};

// Makes no range check, so the tests can build impossible times such as month 13 or hour 24.
// wDayOfWeek is not filled in and keeps its default; a test that compares it has to set it.
CSystemTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    CSystemTime t;
    t.wYear = static_cast<std::uint16_t>(y);
    t.wMonth = static_cast<std::uint16_t>(mo);
    t.wDay = static_cast<std::uint16_t>(d);
    t.wHour = static_cast<std::uint16_t>(h);
    t.wMinute = static_cast<std::uint16_t>(mi);
    t.wSecond = static_cast<std::uint16_t>(s);
    t.wMilliseconds = static_cast<std::uint16_t>(ms);
    return t;
}

CTimeStamp Stamp(const CSystemTime& t)
{
    CTimeStamp stamp;
    // Without the second argument the derived fields follow the new time; passing false leaves
    // them as they were.
    stamp.SetSystemTime(t);
    return stamp;
}

// Order 1 puts the day first, and "dd" and "MM" ask for leading zeros: 5 March 2024 becomes
// 05.03.2024. The time separator is not set, so the default colon stays.
CRegionalFormats German()
{
    CRegionalFormats f;
    f.nDateOrder = 1;
    f.b24Hour = true;
    f.bHourLeadingZero = true;
    f.strDateSeparator = ".";
    f.strShortDate = "dd.MM.yyyy";
    return f;
}

class TimeStampTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied into m_oldTz before setenv runs, because changing the variable may
        // invalidate the pointer that getenv returned.
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz)
            m_oldTz = tz;
        setenv("TZ", "Europe/Berlin", 1);
        // The C library need not notice a changed TZ by itself, so tzset has to follow each change
        // of the variable.
        tzset();
    }
    void TearDown() override
    {
        // A variable that was not set is removed again; leaving it as an empty text would select
        // UTC instead of the system's zone.
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SetRegionalFormatSource(nullptr);
    }
    static void UseFormats(const CRegionalFormats& f) { SetRegionalFormatSource(std::make_shared<FixedFormats>(f)); }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// CSystemTime and not in the unnamed one above.
void PrintTo(const CSystemTime& t, std::ostream* os)
{
    *os << t.wYear << '-' << t.wMonth << '-' << t.wDay << " (" << t.wDayOfWeek << ") " << t.wHour << ':' << t.wMinute
        << ':' << t.wSecond << '.' << t.wMilliseconds;
}

TEST_F(TimeStampTest, RegionalDateAndTimeForms)
{
    CRegionalFormats ymd;
    ymd.nDateOrder = 2;
    // Two characters on purpose: the expected 2009/11/25 shows that only the first one is used.
    ymd.strDateSeparator = "/x";
    ymd.strShortDate = "yyyy/MM/dd";
    ymd.b24Hour = true;
    ymd.strTimeSeparator = ".";
    CRegionalFormats unknownOrder;
    // With this order the row expects 3-05-24: month first as in the defaults, but with the day
    // padded to two digits.
    unknownOrder.nDateOrder = 7;
    CRegionalFormats twelveZero;
    twelveZero.bHourLeadingZero = true;
    twelveZero.strMorning = "vorm.";
    twelveZero.strAfternoon = "nachm.";
    // The pattern decides neither order nor separator. Both are left at their defaults here, so
    // the date still comes out month first and with dashes, 3-5-2024.
    twelveZero.strShortDate = "d/M/y";

    // On the 12-hour clock, hour 14 becomes 2 with a leading space, and hours 0 and 12 both become
    // 12, told apart by am and pm. With bHourLeadingZero, hour 13 becomes 01 instead.
    struct Case {
        const char* label;
        CRegionalFormats formats;
        CSystemTime time;
        const char* date;
        const char* time12;   // without seconds
        const char* timeSec;  // with seconds
    } cases[] = {
        {"defaults", CRegionalFormats(), At(2024, 3, 5, 14, 7, 9), "3-5-24", " 2:07 pm", " 2:07:09 pm"},
        {"defaults noon", CRegionalFormats(), At(2024, 3, 5, 12, 30, 0), "3-5-24", "12:30 pm", "12:30:00 pm"},
        {"defaults after midnight", CRegionalFormats(), At(2024, 3, 5, 0, 15, 0), "3-5-24", "12:15 am", "12:15:00 am"},
        {"day-month-year", German(), At(2024, 3, 5, 9, 7, 9), "05.03.2024", "09:07", "09:07:09"},
        {"year-month-day", ymd, At(2009, 11, 25, 23, 1, 2), "2009/11/25", "23.01", "23.01.02"},
        {"unknown order", unknownOrder, At(2024, 3, 5, 1, 2, 3), "3-05-24", " 1:02 am", " 1:02:03 am"},
        {"no year letters", twelveZero, At(2024, 3, 5, 13, 2, 3), "3-5-2024", "01:02 nachm.", "01:02:03 nachm."},
    };
    for (const Case& c : cases) {
        UseFormats(c.formats);
        const CTimeStamp stamp = Stamp(c.time);
        EXPECT_EQ(stamp.FormatDate(), c.date) << c.label;
        EXPECT_EQ(stamp.FormatTime(false), c.time12) << c.label;
        EXPECT_EQ(stamp.FormatTime(true), c.timeSec) << c.label;
    }
}

TEST_F(TimeStampTest, ShortBuffersHoldOnlyHashes)
{
    UseFormats(CRegionalFormats()); // date length 8, time length 5 + 2 + 1
    const CTimeStamp stamp = Stamp(At(2024, 3, 5, 14, 7, 9));
    // A text appears only if the size is at least its full length plus one; a smaller buffer gets
    // size - 1 hashes, and sizes 0 and 1 give an empty text. The reserved length counts, not the
    // actual one: 3-5-24 has six characters but needs 9. Seconds add three to the time length, 8 +
    // 3 = 11, so that form first fits at 12.
    struct Case {
        std::size_t size;
        const char* date;
        const char* time;
        const char* timeSec;
    } cases[] = {
        {0, "", "", ""},
        {1, "", "", ""},
        {8, "#######", "#######", "#######"},
        {9, "3-5-24", " 2:07 pm", "########"},
        {11, "3-5-24", " 2:07 pm", "##########"},
        {12, "3-5-24", " 2:07 pm", " 2:07:09 pm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stamp.FormatDate(c.size), c.date) << c.size;
        EXPECT_EQ(stamp.FormatTime(false, c.size), c.time) << c.size;
        EXPECT_EQ(stamp.FormatTime(true, c.size), c.timeSec) << c.size;
    }
    UseFormats(German()); // four-digit year: date length 10
    EXPECT_EQ(stamp.FormatDate(10), "#########");
    EXPECT_EQ(stamp.FormatDate(11), "05.03.2024");
}

// From 500 ms on, the text shows the next second, and the carry runs through minute, hour, day,
// month and year; 499 ms are dropped. The date must be rounded together with the clock:
// 23:59:59.700 on 5 March would otherwise show midnight of the wrong day.
TEST_F(TimeStampTest, RoundingToTheSecondCarriesIntoTheDate)
{
    UseFormats(German());
    struct Case {
        CSystemTime at;
        const char* date;
        const char* clock;
    } cases[] = {
        {At(2024, 3, 5, 23, 59, 59, 700), "06.03.2024", "00:00:00"},
        {At(2024, 12, 31, 23, 59, 59, 500), "01.01.2025", "00:00:00"},
        {At(2024, 2, 28, 23, 59, 59, 999), "29.02.2024", "00:00:00"},
        {At(2024, 3, 5, 23, 59, 59, 499), "05.03.2024", "23:59:59"},
        {At(2024, 3, 5, 14, 7, 9, 500), "05.03.2024", "14:07:10"},
    };
    for (const Case& c : cases) {
        const CTimeStamp stamp = Stamp(c.at);
        EXPECT_EQ(stamp.FormatDate(), c.date) << c.clock;
        EXPECT_EQ(stamp.FormatTime(true), c.clock) << c.date;
    }
    // The form without seconds is rounded to the second too; simply cutting the seconds off would
    // give 23:59.
    EXPECT_EQ(Stamp(At(2024, 3, 5, 23, 59, 59, 700)).FormatTime(false), "00:00");
}

TEST_F(TimeStampTest, FixedFormAndDerivedFields)
{
    const CTimeStamp stamp = Stamp(At(2024, 3, 5, 9, 7, 3, 45));
    EXPECT_EQ(stamp.Format(true), "2024-03-05 09:07:03:045");
    EXPECT_EQ(stamp.Format(false), "2024-03-05 09:07:03");
    // 9:07:03.045 is 547 minutes, then 32823 seconds, then 32823045 ms since midnight.
    EXPECT_EQ(stamp.m_nMsOfDay, ((9u * 60 + 7) * 60 + 3) * 1000 + 45);

    // Days count from 0, so 1 January is 0. 29 February 2000 is 31 + 28 = 59, and so is 1 March
    // 1900, because 1900 was no leap year. An unset time gives 0.
    struct Case {
        CSystemTime time;
        int dayOfYear;
    } cases[] = {
        {At(2000, 2, 29, 0, 0, 0), 59}, {At(1900, 3, 1, 0, 0, 0), 59}, {At(2024, 1, 1, 0, 0, 0), 0},
        {At(2023, 12, 31, 0, 0, 0), 364}, {At(2024, 12, 31, 0, 0, 0), 365}, {CSystemTime(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stamp(c.time).m_nDayOfYear, c.dayOfYear) << c.time.wYear << '-' << c.time.wMonth;

    CTimeStamp now;
    now.SetNow();
    // The current time differs on each run, so only its validity can be checked.
    EXPECT_TRUE(IsValidSystemTime(now.m_time));

    CTimeStamp unchanged = stamp;
    unchanged.SetSystemTime(At(2020, 1, 1, 0, 0, 0), false);
    // 5 March 2024 is day 31 + 29 + 4 = 64; had the field been derived again, it would be 0 for 1
    // January.
    EXPECT_EQ(unchanged.m_nDayOfYear, stamp.m_nDayOfYear);
}

TEST_F(TimeStampTest, TimeTGivesTheLocalCalendarTimeWithItsOwnMilliseconds)
{
    // -1 is a real time, one second before the epoch, and not an error mark. Values that cannot be
    // represented give an unset time.
    struct Case {
        std::time_t value;
        std::uint16_t ms;
        CSystemTime expected;
        int dayOfWeek;
    } cases[] = {
        {1709644029, 0, At(2024, 3, 5, 14, 7, 9), 2},        // winter: UTC+1
        {1719835200, 250, At(2024, 7, 1, 14, 0, 0, 250), 1}, // summer: UTC+2
        {0, 0, At(1970, 1, 1, 1, 0, 0), 4},
        {-1, 0, At(1970, 1, 1, 0, 59, 59), 4},
        {std::numeric_limits<std::time_t>::max(), 0, CSystemTime(), 0},
        {std::numeric_limits<std::time_t>::min(), 0, CSystemTime(), 0},
        {-12000000000LL, 0, CSystemTime(), 0}, // the year 1589
    };
    for (const Case& c : cases) {
        CSystemTime expected = c.expected;
        // At leaves the day of the week unset, so it comes from the row, with Sunday as 0: 5 March
        // 2024 is a Tuesday, 2.
        expected.wDayOfWeek = static_cast<std::uint16_t>(c.dayOfWeek);
        EXPECT_EQ(TimeTToSystemTime(c.value, c.ms), expected) << c.value;
    }

    CTimeStamp stamp;
    const std::time_t value = 1709644029;
    stamp.SetTimeT(&value);
    EXPECT_EQ(stamp.m_time.wMilliseconds, 0);
    EXPECT_EQ(stamp.Format(true), "2024-03-05 14:07:09:000");
    // A null pointer leaves the stamp unchanged, as the text on the next line shows.
    stamp.SetTimeT(nullptr);
    EXPECT_EQ(stamp.Format(), "2024-03-05 14:07:09");

    // The value is 13:07:09 UTC; New York is five hours behind in March before summer time starts,
    // which gives 8. TearDown puts the zone back.
    setenv("TZ", "America/New_York", 1);
    tzset();
    EXPECT_EQ(TimeTToSystemTime(value).wHour, 8);
}

TEST_F(TimeStampTest, UnixTimeReadsTheCalendarFieldsAsUtc)
{
    // The result has 32 bits, so 2106-02-07 06:28:15 is the last second that fits, and one second
    // later gives 0 instead of wrapping. Times before 1970 and impossible dates give 0 too, which
    // makes them indistinguishable from the epoch itself. Milliseconds are dropped, not rounded.
    struct Case {
        CSystemTime time;
        std::uint32_t seconds;
    } cases[] = {
        {At(1970, 1, 1, 0, 0, 0), 0},
        {At(2024, 3, 5, 14, 7, 9, 999), 1709647629},
        {At(2106, 2, 7, 6, 28, 15), 0xFFFFFFFFu},
        {At(2106, 2, 7, 6, 28, 16), 0},
        {At(1969, 12, 31, 23, 59, 59), 0},
        {At(2023, 2, 29, 0, 0, 0), 0},
        {At(2024, 13, 1, 0, 0, 0), 0},
        {At(2024, 1, 1, 24, 0, 0), 0},
        {CSystemTime(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemTimeToUnixTime(c.time), c.seconds) << c.time.wYear << '-' << c.time.wMonth << '-' << c.time.wDay;
}
