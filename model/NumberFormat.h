// Number texts of the project and template files, independent of the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads an integer the way the C run-time's _wtol does: leading white space, an optional sign,
// decimal digits up to the first other character. No number gives 0; values beyond the 32-bit
// range are clamped to it.
std::int32_t ReadLeadingInt(std::string_view text);

// "%g" text of the value when that reads back to the same double; otherwise the shortest text
// that does, shaped like "%g": exponent
// form when the decimal exponent is below -4 or at least max(6, digits), else positional, no
// trailing zeros. For values of at most six significant digits the text equals "%g"'s.
std::string FormatDoubleG(double value);

// The flag rule of the template and project files: flag = 1 when the text is "TRUE" regardless
// of case, else 0; returns FALSE for an empty text (flag 0), TRUE otherwise.
bool ParseTrueFlag(std::string_view text, int& flag);
