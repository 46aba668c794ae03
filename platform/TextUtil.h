// Small text helpers shared by every subsystem. Text is UTF-8 in std::string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Compares two names without regard to case (Unicode case folding); the one function every
// case-insensitive name comparison uses. Invalid UTF-8 compares byte by byte after folding ASCII.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }
// The name folded as CompareNoCase folds it: two names have the same key exactly when
// EqualsNoCase holds, so the key serves hash tables of names. Not meant for display.
std::string NoCaseKey(std::string_view name);

// Fills a message of the string table: each "%s", "%d", "%u", "%g", "%f", "%x" (with or without "l")
// takes the next argument as it stands, "%%" gives "%". Missing arguments give empty text; a
// format can never read beyond the arguments given.
std::string FormatText(std::string_view format, const std::vector<std::string>& args);

// Decimal text of an integer, as "%d" writes it.
std::string IntToText(long long value);
