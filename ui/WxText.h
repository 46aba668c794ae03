// The one pair of conversions between the program's UTF-8 text and wxString.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

inline wxString ToWx(std::string_view utf8)
{
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

inline std::string FromWx(const wxString& s)
{
    const wxScopedCharBuffer utf8 = s.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
