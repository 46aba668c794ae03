/*
 * Tables of inputs and expected results pin down how numbers and flags turn into text and back.
 * printf serves as the reference for doubles that six digits can hold, while longer ones are
 * parsed again and compared by value. The cases share no state.
 */
#include "model/NumberFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string PrintfG(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

double ReadBack(const std::string& text)
{
    // from_chars ignores the locale. It leaves value at 0 when nothing parses, so unreadable text
    // fails the comparison for a nonzero input.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

TEST(NumberFormat, ReadLeadingIntReadsLikeTheRuntimeLibrary)
{
    // Leading white space and one sign are accepted, and reading stops at the first character that
    // does not fit: "12.9" gives 12. No digits give 0, and values beyond int stop at its limits.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42}, {"  -17x", -17}, {"+5", 5}, {"\t\n 8", 8}, {"", 0}, {"abc", 0}, {"-", 0},
        {"12.9", 12}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"1 2", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLeadingInt(c.text), c.expected) << c.text;
}

TEST(NumberFormat, ShortValuesAreWrittenExactlyAsPrintfG)
{
    // Six significant digits are enough to read each of these back, even 5e-324, which %g writes
    // as 4.94066e-324.
    const double values[] = {0,     -0.0,    0.5,     12.5,    1000,     10,       100000,  1e6,  1234560,
                             -3.25, 0.0001,  0.00001, 1.5e-7,  123456,   0.1,      1e100,   1e-300, 65535,
                             2.5e15, -1e-5,  999999,  0.333333, 5e-324, -999999, -1e6, -7};
    for (double v : values)
        EXPECT_EQ(FormatDoubleG(v), PrintfG(v)) << v;
}

TEST(NumberFormat, LongValuesKeepEveryDigit)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.1 + 0.2, "0.30000000000000004"}, {1234567.5, "1234567.5"}, {1.0 / 3, "0.3333333333333333"},
        {12345678, "12345678"},            {1.2345678e-7, "1.2345678e-07"}, {1.234567e20, "1.234567e+20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDoubleG(c.value), c.expected);

    // The fixed seed repeats the same values on every run. Exponents from -30 to 30 keep
    // magnitudes at or below 2^30.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        const std::string text = FormatDoubleG(v);
        EXPECT_EQ(ReadBack(text), v) << text;
    }
}

TEST(NumberFormat, TrueFlagIgnoresCaseAndNothingElse)
{
    const struct {
        const char* text;
        bool result;
        int flag;
    } cases[] = {{"TRUE", true, 1}, {"true", true, 1}, {"True", true, 1}, {"yes", true, 0},
                 {"1", true, 0},    {"FALSE", true, 0}, {"", false, 0},   {"TRUE ", true, 0}};
    for (const auto& c : cases) {
        // 7 is no valid result, so the empty text shows that flag is set to 0 even when the call
        // returns false.
        int flag = 7;
        EXPECT_EQ(ParseTrueFlag(c.text, flag), c.result) << c.text;
        EXPECT_EQ(flag, c.flag) << c.text;
    }
}
