// Reading numbers typed or stored as text, independently of the locale and safe on any thread.
#pragma once

#include <string_view>

// Reads the leading decimal number of the text as the C library's atof does in the "C" locale:
// leading white space, an optional sign, digits with an optional decimal point and exponent;
// reading stops at the first character that does not fit. Only the first 255 characters
// (UTF-16 units) are looked at. No number gives 0.0; a value beyond the double range gives
// plus or minus HUGE_VAL, one too small gives 0.0.
double WideToDouble(std::string_view text);

// True when every character is a decimal digit 0 to 9, and for the empty text.
bool IsDigitString(std::string_view text);
