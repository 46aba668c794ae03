/*
 * Derives date and time settings from strftime-style locale patterns, first from literal patterns
 * in a table and then from locales looked up by name. The table covers the three date orders,
 * hours with and without a leading zero, and patterns that give nothing usable.
 */
#include "platform/RegionalFormats.h"

#include <gtest/gtest.h>

TEST(CRegionalFormats, DerivedFromLocalePatterns)
{
    struct Case {
        const char* date;
        const char* time;
        // Decides the time format when the time pattern is "%r" or empty, as in the first and
        // fifth rows.
        const char* time12;
        const char* am;
        const char* pm;
        // 0 is month first, 1 day first and 2 year first; a pattern with no usable date, such as
        // "%A", gives 0.
        int order;
        const char* dateSeparator;
        const char* shortDate;
        bool hour24;
        bool leadingZero;
        const char* timeSeparator;
        // With no text from the locale this becomes "am".
        const char* morning;
    } cases[] = {
        {"%m/%d/%y", "%r", "%I:%M:%S %p", "AM", "PM", 0, "/", "MM/dd/yy", false, true, ":", "AM"},
        {"%d.%m.%Y", "%T", "", "", "", 1, ".", "dd.MM.yyyy", true, true, ":", "am"},
        {"%F", "%H.%M.%S", "", "", "", 2, "-", "yyyy-MM-dd", true, true, ".", "am"},
        {"%e/%m/%y", "%l:%M:%S %p", "", "a. m.", "p. m.", 1, "/", "d/MM/yy", false, false, ":", "a. m."},
        {"%D", "", "%I:%M:%S %p", "", "", 0, "/", "MM/dd/yy", false, true, ":", "am"},
        {"%A", "%S", "", "", "", 0, "-", "M/d/yy", false, false, ":", "am"},
    };
    for (const Case& c : cases) {
        const CRegionalFormats f = RegionalFormatsFromPatterns(c.date, c.time, c.time12, c.am, c.pm);
        EXPECT_EQ(f.nDateOrder, c.order) << c.date;
        EXPECT_EQ(f.strDateSeparator, c.dateSeparator) << c.date;
        EXPECT_EQ(f.strShortDate, c.shortDate) << c.date;
        EXPECT_EQ(f.b24Hour, c.hour24) << c.time;
        EXPECT_EQ(f.bHourLeadingZero, c.leadingZero) << c.time;
        EXPECT_EQ(f.strTimeSeparator, c.timeSeparator) << c.time;
        EXPECT_EQ(f.strMorning, c.morning) << c.am;
    }
}

TEST(CRegionalFormats, CLocaleAndUnknownLocale)
{
    for (const char* name : {"C", "no_SUCH.locale"}) {
        const CRegionalFormats f = CLocaleRegionalFormats(name).Read();
        EXPECT_EQ(f.nDateOrder, 0) << name;
        EXPECT_EQ(f.strShortDate, "MM/dd/yy") << name;
        EXPECT_TRUE(f.b24Hour) << name;
        EXPECT_EQ(f.strMorning, "AM") << name;
    }
}
