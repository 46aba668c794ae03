/*
 * Turns number texts into integers and flags, and finite doubles into text that reads back to the
 * same value. FormatDoubleG tries the cheapest form first: plain digits for small whole numbers,
 * then six significant digits, and only when those lose the value the shortest exact digits, laid
 * out by hand.
 */
#include "model/NumberFormat.h"

#include "platform/TextUtil.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

std::int32_t ReadLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at 2147483648, one above the 32-bit maximum, so that long digit strings cannot
        // overflow and -2147483648 stays exact; 99999999999 ends as 2147483647, with a minus as
        // -2147483648.
        if (value > static_cast<long long>(INT32_MAX) + 1)
            value = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}

std::string FormatDoubleG(double value)
{
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // Whole numbers below a million (the usual ranges) are their digits in "%g".
    if (std::fabs(value) < 1e6 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        // Negative zero is kept out of this path, since the cast would drop its sign and give 0
        // instead of -0.
        const auto digits = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long>(value));
        return std::string(buffer, digits.ptr);
    }
    // "%g" itself whenever it keeps the value; only values that need more digits get them.
    const auto sixDigits = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    double readBack = 0;
    std::from_chars(buffer, sixDigits.ptr, readBack);
    if (readBack == value)
        return std::string(buffer, sixDigits.ptr);

    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));

    std::string sign;
    if (!scientific.empty() && scientific.front() == '-') {
        sign = "-";
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), scientific.data() + scientific.size(),
                    exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // For 1234567.5 the digits are 12345675 and the exponent is 6; precision is 8, so the text is
    // positional: 7 whole digits, then .5.
    const int precision = std::max<int>(6, static_cast<int>(digits.size()));
    std::string text = sign;
    if (exponent < -4 || exponent >= precision) {
        text += digits[0];
        if (digits.size() > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += exponent < 0 ? "e-" : "e+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            text += '0';
        text += IntToText(magnitude);
    } else if (exponent < 0) {
        text += "0.";
        // 0.00012345678 has exponent -4, hence three zeros after the point.
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text += digits;
            text.append(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole);
            text += '.';
            text += digits.substr(whole);
        }
    }
    return text;
}

// Sets flag on both paths, so a caller may ignore the result.
bool ParseTrueFlag(std::string_view text, int& flag)
{
    if (text.empty()) {
        flag = 0;
        return false;
    }
    flag = EqualsNoCase(text, "TRUE") ? 1 : 0;
    return true;
}
