// Encoding names as XML declarations give them, the code pages behind them and the conversions
// between those code pages and the program's UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code page of an encoding name ("gb2312" -> 936, "UTF-8" -> 65001); letters A to Z compare
// without regard to case. 0 for the empty name (the local code page); kXmlUnknownCodePage for a
// name that the table does not hold or that is longer than 99 characters.
constexpr int kXmlUnknownCodePage = -1;
int XmlEncodingToCodePage(std::string_view name);

// Converter name of a code page ("windows-936"); 0 gives the local code page's. Empty when no
// converter exists for that code page on this system (the encoding is unsupported).
std::string XmlCodePageConverter(int codePage);

// Converter name of an encoding name: unknown names stand for the local code page, as the empty
// name does. Empty when the name is known but its code page has no converter.
std::string XmlEncodingConverter(std::string_view name);

// Number of names in the table (every name the declarations may use).
std::size_t XmlEncodingNameCount();

// Bytes of the converter's code page to UTF-8. Invalid or unmapped bytes become U+FFFD and are
// counted in lost. False (out empty) when the converter cannot be opened.
bool XmlDecodeToUtf8(std::string_view bytes, const std::string& converter, std::string& out,
                     std::size_t& lost);

// UTF-8 to the converter's code page. Characters the code page cannot hold become its
// substitute character and invalid UTF-8 becomes U+FFFD first; both are counted in lost. False
// (out empty) when the converter cannot be opened.
bool XmlEncodeFromUtf8(std::string_view utf8, const std::string& converter, std::string& out,
                       std::size_t& lost);

// True when the bytes are valid UTF-8 (an all-ASCII text is).
bool XmlIsValidUtf8(std::string_view bytes);
