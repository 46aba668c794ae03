// Conversions between UTF-8 (the program's text), UTF-16 and the file-API code page, which on
// this system is the character set of the C library's locale (normally UTF-8 itself).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 to UTF-16; nullopt when the input is not valid UTF-8.
std::optional<std::u16string> Utf8ToWide(std::string_view utf8);

// UTF-16 to UTF-8; nullopt when the input holds an unpaired surrogate.
std::optional<std::string> WideToUtf8(std::u16string_view wide);

// UTF-16 to the file-API code page; nullopt when the input is invalid or a character has no
// counterpart in that code page.
std::optional<std::string> WideToFileApiCodePage(std::u16string_view wide);

// UTF-8 to the file-API code page; nullopt when the input is invalid or not representable.
std::optional<std::string> Utf8ToFileApiCodePage(std::string_view utf8);

// The file-API code page to UTF-8; nullopt when the bytes are not valid in that code page.
std::optional<std::string> FileApiCodePageToUtf8(std::string_view bytes);

// The name of the file-API code page as ICU knows it ("UTF-8", "ISO-8859-1", ...).
std::string FileApiCodePageName();

// Tests and the application may fix the code page instead of taking the locale's; an empty
// name returns to the locale's character set.
void SetFileApiCodePageName(std::string_view name);

// Converts bytes of any ICU-known code page to UTF-8 and back; nullopt on failure
// (unknown code page, invalid input, or a character the target cannot hold).
std::optional<std::string> CodePageToUtf8(std::string_view bytes, std::string_view codePage);
std::optional<std::string> Utf8ToCodePage(std::string_view utf8, std::string_view codePage);

// Number of UTF-16 units that the UTF-8 text takes (invalid sequences count one unit each).
std::size_t Utf16Length(std::string_view utf8);

// The longest prefix of the UTF-8 text that fits in the given number of UTF-16 units,
// never splitting a character.
std::string Utf16Prefix(std::string_view utf8, std::size_t units);

// Appends the code point (at most U+10FFFF, not a surrogate) to the UTF-8 text.
void AppendUtf8(std::string& out, char32_t codePoint);
