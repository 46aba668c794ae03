/*
 * Turns event-log lines into UTF-16 little-endian text, one "date,time,text" row each after a byte
 * order mark, and writes the bytes to a file.
 */
#include "ui/LogExport.h"

#include "platform/CodePage.h"
#include "ui/EventLogModel.h"

#include <fstream>

namespace {

void AppendUtf16Le(std::string& out, std::string_view utf8)
{
    std::u16string wide;
    if (auto w = Utf8ToWide(utf8)) {
        wide = std::move(*w);
    } else {
        // Keep what is valid: convert character by character, replacing what is not.
        for (std::size_t i = 0; i < utf8.size();) {
            // The lead byte gives the expected length. In 'A', 0x80, 'B' the stray byte becomes
            // U+FFFD and reading resumes at 'B'; a sequence cut off by the end of the text is
            // replaced byte by byte.
            std::size_t len = 1;
            const auto lead = static_cast<unsigned char>(utf8[i]);
            if (lead >= 0xF0) len = 4;
            else if (lead >= 0xE0) len = 3;
            else if (lead >= 0xC0) len = 2;
            auto piece = Utf8ToWide(utf8.substr(i, len));
            if (piece && i + len <= utf8.size()) {
                wide += *piece;
                i += len;
            } else {
                wide += u'\uFFFD';
                i += 1;
            }
        }
    }
    for (char16_t c : wide) {
        // Low byte first: 'A' becomes 0x41, 0x00.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
    }
}

} // namespace

std::string EncodeLogExport(const std::vector<SEventLine>& lines)
{
    std::string out = "\xFF\xFE";
    for (const auto& line : lines) {
        AppendUtf16Le(out, line.date);
        AppendUtf16Le(out, ",");
        AppendUtf16Le(out, line.time);
        AppendUtf16Le(out, ",");
        AppendUtf16Le(out, line.text);
        AppendUtf16Le(out, "\r\n");
    }
    return out;
}

bool WriteLogFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so that an error while flushing the last bytes also makes the result
    // false.
    file.close();
    return !file.fail();
}
