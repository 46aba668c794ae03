/*
 * Turns event log lines into UTF-16 text, either as bytes in memory or written to a file. Both
 * ways build each line with ExportLine, which repairs invalid UTF-8 first, so one bad text cannot
 * spoil the whole export.
 */
#include "model/LogExport.h"

#include "model/EventLogModel.h"
#include "model/UnicodeTextFile.h"
#include "platform/CodePage.h"
#include "platform/TextUtil.h"


namespace {

// The text as UTF-16, invalid UTF-8 sequences replaced by U+FFFD, what is valid kept.
std::u16string ToUtf16Repaired(std::string_view utf8)
{
    if (auto w = Utf8ToWide(utf8))
        return std::move(*w);
    std::u16string wide;
    for (std::size_t i = 0; i < utf8.size();) {
        // The lead byte gives the expected length. A text ending in E2 82 expects 3 bytes but has
        // 2, so each of the two becomes one U+FFFD.
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0) len = 4;
        else if (lead >= 0xE0) len = 3;
        else if (lead >= 0xC0) len = 2;
        auto piece = i + len <= utf8.size() ? Utf8ToWide(utf8.substr(i, len)) : std::nullopt;
        if (piece) {
            wide += *piece;
            i += len;
        } else {
            wide += u'\uFFFD';
            i += 1;
        }
    }
    return wide;
}

// One line of the file, "date,time,text\r\n", as valid UTF-8.
std::string ExportLine(const CEventLine& line)
{
    const std::string text = FormatText("%s,%s,%s\r\n", {line.date, line.time, line.text});
    return WideToUtf8(ToUtf16Repaired(text)).value_or(std::string());
}

} // namespace

std::string EncodeLogExport(const std::vector<CEventLine>& lines)
{
    std::string out = "\xFF\xFE";
    for (const auto& line : lines)
        for (char16_t c : ToUtf16Repaired(ExportLine(line))) {
            // Low byte first: U+0041 is stored as 41 00.
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>((c >> 8) & 0xFF);
        }
    return out;
}

bool WriteLogFile(const std::string& path, const std::vector<CEventLine>& lines)
{
    CUnicodeTextFile file;
    if (!file.Open(path, CUnicodeTextFile::modeCreate | CUnicodeTextFile::modeWrite | CUnicodeTextFile::modeWriteUnicode))
        return false;
    bool ok = file.WriteString({});  // the byte-order mark, also for an empty log
    // After the first failed write ok stays false and no further line is written.
    for (const auto& line : lines)
        ok = ok && file.WriteString(ExportLine(line));
    // Close stands first so that it runs even after a failed write.
    return file.Close() && ok;
}
