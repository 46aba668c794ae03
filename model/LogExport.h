// The saved form of the event log: UTF-16 little-endian with a byte-order mark, one line
// "date,time,text" ended by CR LF per entry, texts as they stand (commas included).
#pragma once

#include <string>
#include <vector>

struct CEventLine;

// The bytes of the file for the lines. Invalid UTF-8 in a text is replaced by U+FFFD.
std::string EncodeLogExport(const std::vector<CEventLine>& lines);

// Creates or truncates the file and writes the lines through the UTF-16 text file (the bytes of
// EncodeLogExport); false when it cannot be created or a write fails (the file may then be
// partly written).
bool WriteLogFile(const std::string& path, const std::vector<CEventLine>& lines);
