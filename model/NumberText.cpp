#include "model/NumberText.h"

#include "platform/CodePage.h"

#include <charconv>
#include <cmath>
#include <string>

double WideToDouble(std::string_view text)
{
    const std::string limited = Utf16Prefix(text, 255);
    const char* p = limited.data();
    const char* const end = p + limited.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes no sign of its own here, so "+-1" and "--1" read as no number, as atof.
    if (p == end || *p == '+' || *p == '-')
        return 0.0;
    double value = 0.0;
    const auto [stop, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec == std::errc::invalid_argument)
        return 0.0;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small: the exponent's sign tells which.
        const std::string_view matched(p, static_cast<std::size_t>(stop - p));
        const auto e = matched.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < matched.size() && matched[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

bool IsDigitString(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
