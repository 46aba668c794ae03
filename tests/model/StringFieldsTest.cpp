/*
 * Checks how text is cut into fields and how those fields are read as numbers. The first two tests
 * run tables of cases through Split and the typed getters. The last one switches the whole process
 * to a locale with a decimal comma, where it can get one, and reads the same fields from several
 * threads before it restores the old locale.
 */
#include "model/StringFields.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <thread>
#include <vector>

TEST(StringFields, SplitKeepsEveryFieldBetweenSeparators)
{
    // A text with n separators gives n + 1 fields, so "a," has two and the empty text has one.
    // Blanks are kept, and an empty separator leaves the text whole.
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"abc", ",", {"abc"}},
        {"", ",", {""}},
        {"a,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},
        {" a , b ", ",", {" a ", " b "}},
        {"$.Modbus.COM1.Dev1.CommStatus", ".", {"$", "Modbus", "COM1", "Dev1", "CommStatus"}},
        {"x::y::", "::", {"x", "y", ""}},
        {"x:y", "::", {"x:y"}},
        {"a,b", "", {"a,b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<const std::vector<std::string>&>(CStringFields(c.text, c.separator)), c.fields)
            << '"' << c.text << "\" at \"" << c.separator << '"';

    CStringFields fields("a,b", ",");
    // Splitting again replaces the earlier fields instead of adding to them.
    fields.Split("c", ",");
    EXPECT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields.GetString(0), "c");
}

TEST(StringFields, TypedGettersReadLikeTheCLibraryAndTreatMissingFieldsAsEmpty)
{
    // Thirteen fields, numbered 0 to 12, so the indexes -1 and 13 below fall just outside.
    const CStringFields fields(" 42x|x|-17|+8|65537|99999999999|-99999999999|1.5e3||  -2.25abc|.5|1,5|0x10", "|");
    struct IntCase {
        int index;
        std::int32_t value;
        // The low 16 bits of the int value: 65537 is 0x10001 and gives 1, -17 gives 0xFFEF, and
        // the clamped INT32_MIN gives 0.
        std::uint16_t shortValue;
    } ints[] = {
        {0, 42, 42},          {1, 0, 0},
        {2, -17, 0xFFEF},     {3, 8, 8},
        {4, 65537, 1},        {5, INT32_MAX, 0xFFFF},
        {6, INT32_MIN, 0},    {7, 1, 1},
        {8, 0, 0},            {12, 0, 0},
        {-1, 0, 0},           {13, 0, 0},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(fields.GetInt(c.index), c.value) << c.index;
        EXPECT_EQ(fields.GetShort(c.index), c.shortValue) << c.index;
    }
    struct DoubleCase {
        int index;
        double value;
    } doubles[] = {
        {7, 1500.0}, {8, 0.0}, {9, -2.25}, {10, 0.5}, {11, 1.0}, {1, 0.0}, {0, 42.0}, {-5, 0.0}, {100, 0.0},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(fields.GetDouble(c.index), c.value) << c.index;
    EXPECT_EQ(fields.GetString(8), "");
    EXPECT_EQ(fields.GetString(99), "");
    EXPECT_TRUE(std::isinf(TextToDouble("1e999")));
}

// A locale with a decimal comma: an installed one, or one built into a scratch directory of the
// test process (kept until it ends) when the locale sources are there. Null when neither is possible.
const char* SwitchToCommaLocale()
{
    // A successful call has already switched the process, so the caller must restore the locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name) != nullptr)
            return name;
    // Static, so the directory outlives this call and the locale can still be loaded from it.
    static const CScratchDir scratch("velmora-locales");
    const std::string dir = scratch.Path().string();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + dir +
                                "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return nullptr;
    // Has to be set before the next setlocale, which searches this directory for the locale just
    // built.
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ? "de_DE.UTF-8" : nullptr;
}

// A program locale with a decimal comma must not change how numbers are read, on any thread.
TEST(StringFields, NumbersReadTheSameInEveryLocaleAndThread)
{
    // Copied at once, because a later setlocale may overwrite the text behind the returned
    // pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* comma = SwitchToCommaLocale();
    if (comma != nullptr)
        EXPECT_EQ(std::localeconv()->decimal_point, std::string(",")) << comma;
    else
        std::printf("note: no locale with a decimal comma; numbers read on threads only\n");

    const CStringFields fields("1.5;-0.25e2;7", ";");
    std::vector<std::thread> threads;
    // Each thread counts in an element of its own, so no lock is needed; the counts are read after
    // the joins.
    std::vector<int> wrong(4, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                if (fields.GetDouble(0) != 1.5 || fields.GetDouble(1) != -25.0 || fields.GetInt(2) != 7)
                    ++wrong[t];
        });
    for (std::thread& t : threads)
        t.join();
    // Only after the joins, since changing the locale while other threads read numbers would be a
    // race.
    std::setlocale(LC_ALL, previous.c_str());
    for (int w : wrong)
        EXPECT_EQ(w, 0);
}
