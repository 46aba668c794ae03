/*
 * Reads and writes text files line by line or string by string, with UTF-8 in memory and UTF-16 or
 * a code page on disk. Open fixes the flags and, through ProcessFlags, notes whether the file
 * starts with a UTF-16 mark; ReadString follows that note, while WriteString follows the
 * modeWriteUnicode flag. Conversions go through UTF-16 as the middle form, with ICU doing the
 * code-page side. Streams are opened in binary, so line ends are written as given and trimmed here
 * on reading.
 */
#include "model/UnicodeTextFile.h"

#include "platform/CodePage.h"

#include <unicode/ucnv.h>

#include <cerrno>
#include <memory>

namespace {

struct CConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, CConverterCloser>;

ConverterPtr OpenConverter(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(name.c_str(), &status));
    return U_FAILURE(status) ? nullptr : std::move(conv);
}

// Code-page bytes to UTF-16, invalid bytes substituted; nullopt for an unknown code page.
std::optional<std::u16string> ToUtf16Substituting(std::string_view bytes, const std::string& codePage)
{
    // Opened before the empty-input return, so an unknown code page is reported even for empty
    // text.
    ConverterPtr conv = OpenConverter(codePage);
    if (!conv)
        return std::nullopt;
    if (bytes.empty())
        return std::u16string();
    UErrorCode status = U_ZERO_ERROR;
    // The first pass only measures: with no buffer ICU returns the needed length and sets
    // U_BUFFER_OVERFLOW_ERROR, which is expected here.
    const int32_t needed = ucnv_toUChars(conv.get(), nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    // ICU calls do nothing when entered with a failure status, so the overflow from measuring must
    // be cleared first.
    status = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    const int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()), needed, bytes.data(),
                                    static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// UTF-16 to code-page bytes, with "#" for each character the code page cannot hold.
std::optional<std::string> FromUtf16Substituting(std::u16string_view wide, const std::string& codePage)
{
    ConverterPtr conv = OpenConverter(codePage);
    if (!conv)
        return std::nullopt;
    if (wide.empty())
        return std::string();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstString(conv.get(), reinterpret_cast<const UChar*>(u"#"), 1, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    const auto* source = reinterpret_cast<const UChar*>(wide.data());
    const auto length = static_cast<int32_t>(wide.size());
    const int32_t needed = ucnv_fromUChars(conv.get(), nullptr, 0, source, length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    std::string out(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(conv.get());
    const int32_t n = ucnv_fromUChars(conv.get(), out.data(), needed, source, length, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// UTF-16 to UTF-8 with U+FFFD for unpaired surrogates.
std::string Utf16ToUtf8Substituting(std::u16string units)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // A valid pair is stepped over as a whole, so its low half is not taken for an unpaired
        // one; D83D 0041 becomes FFFD 0041.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            ++i;
        else if (u >= 0xD800 && u <= 0xDFFF)
            units[i] = 0xFFFD;
    }
    return WideToUtf8(units).value_or(std::string());
}

// The trimming of a line that was read with its end: CR LF goes, else a final CR or LF.
template <typename Text>
void TrimLineEnd(Text& line)
{
    // At most one line end is removed: CR CR LF leaves a CR, and CR LF alone leaves an empty line.
    if (line.size() > 1 && line[line.size() - 2] == '\r' && line[line.size() - 1] == '\n')
        line.resize(line.size() - 2);
    else if (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
}

} // namespace

std::string CUnicodeTextFile::CodePageName(int codePage)
{
    switch (codePage) {
    case kAnsiCodePage: return FileApiCodePageName();
    case kUtf8CodePage: return "UTF-8";
    case 1200: return "UTF-16LE";
    default: return "cp" + std::to_string(codePage);
    }
}

std::optional<std::u16string> CUnicodeTextFile::MultiByteToWide(std::string_view bytes, int codePage)
{
    return ToUtf16Substituting(bytes, CodePageName(codePage));
}

std::string CUnicodeTextFile::WideToMultiByte(std::u16string_view wide, int codePage)
{
    return FromUtf16Substituting(wide, CodePageName(codePage)).value_or(std::string());
}

// Runs the whole conversion to learn the size and adds one for a terminator: "abc" in UTF-8 gives
// 4, and a failed conversion gives 1.
std::size_t CUnicodeTextFile::RequiredMultiByteLength(std::u16string_view wide, int codePage)
{
    return WideToMultiByte(wide, codePage).size() + 1;
}

bool CUnicodeTextFile::IsFileUnicode(const std::string& fileName)
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;
    unsigned char mark[2] = {0, 0};
    const std::size_t n = std::fread(mark, 1, 2, file);
    std::fclose(file);
    return n == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
}

std::uint32_t CUnicodeTextFile::ProcessFlags(const std::string& fileName, std::uint32_t& flags)
{
    m_bIsUnicodeText = false;
    // The mark is looked for just in text files opened without create or write. A hit swaps
    // typeText for typeBinary in the caller's flags as well as in m_nFlags.
    if ((flags & typeText) != 0 && (flags & (modeCreate | modeWrite)) == 0 && IsFileUnicode(fileName)) {
        m_bIsUnicodeText = true;
        flags = (flags & ~typeText) | typeBinary;
    }
    m_nFlags = flags;
    return flags;
}

bool CUnicodeTextFile::Open(const std::string& fileName, std::uint32_t flags, std::error_code* error)
{
    Close();
    ProcessFlags(fileName, flags);
    const std::uint32_t access = flags & 0x3;
    const bool create = (flags & modeCreate) != 0;
    const bool truncate = create && (flags & modeNoTruncate) == 0;
    const char* mode = "rb";
    if (access != modeRead)
        mode = truncate ? (access == modeWrite ? "wb" : "w+b") : "r+b";
    errno = 0;
    m_file = std::fopen(fileName.c_str(), mode);
    // Only a missing file is created here: w+b would empty an existing file that failed to open
    // for another reason.
    if (m_file == nullptr && create && !truncate && errno == ENOENT)
        m_file = std::fopen(fileName.c_str(), "w+b");
    if (m_file == nullptr) {
        if (error != nullptr)
            *error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
        return false;
    }
    return true;
}

bool CUnicodeTextFile::Close()
{
    if (m_file == nullptr)
        return true;
    // fclose writes out buffered data, so a false result can mean lost output. The stream is gone
    // either way, hence the pointer is cleared.
    const bool flushed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return flushed;
}

bool CUnicodeTextFile::WriteBytes(const void* data, std::size_t size)
{
    // A stream that switches between reading and writing must be positioned in between.
    std::fseek(m_file, 0, SEEK_CUR);
    return size == 0 || std::fwrite(data, 1, size, m_file) == size;
}

bool CUnicodeTextFile::WriteString(std::string_view text)
{
    if (m_file == nullptr)
        return false;
    const std::optional<std::u16string> wide = Utf8ToWide(text);
    if (!wide)
        return false;
    if ((m_nFlags & modeWriteUnicode) != 0) {
        std::string bytes;
        // The mark goes out just when writing starts at offset 0, so later strings carry none.
        if (std::ftell(m_file) == 0)
            bytes = "\xFF\xFE";
        bytes.reserve(bytes.size() + wide->size() * 2);
        for (char16_t unit : *wide) {
            // Low byte first: U+20AC is written as AC 20.
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return WriteBytes(bytes.data(), bytes.size());
    }
    const std::optional<std::string> bytes = FromUtf16Substituting(*wide, CodePageName(m_nFileCodePage));
    return bytes && WriteBytes(bytes->data(), bytes->size());
}

bool CUnicodeTextFile::ReadString(std::string& line)
{
    if (m_file == nullptr)
        return false;
    std::fseek(m_file, 0, SEEK_CUR);
    if (m_bIsUnicodeText) {
        // A read from the start steps over the two-byte mark so that it does not appear in the
        // first line.
        if (std::ftell(m_file) == 0) {
            unsigned char mark[2];
            if (std::fread(mark, 1, 2, m_file) != 2)
                return false;
        }
        std::u16string units;
        unsigned char pair[2];
        // Stops after a line feed or at the end of the file; a last line without one is still
        // returned, and an odd trailing byte is dropped.
        while (std::fread(pair, 1, 2, m_file) == 2) {
            units += static_cast<char16_t>(pair[0] | (pair[1] << 8));
            if (units.back() == u'\n')
                break;
        }
        if (units.empty())
            return false;
        TrimLineEnd(units);
        line = Utf16ToUtf8Substituting(std::move(units));
        return true;
    }
    std::string bytes;
    for (int c = std::getc(m_file); c != EOF; c = std::getc(m_file)) {
        bytes += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    // Nothing read means end of file; an empty line still holds its line end here, so it returns
    // true with empty text.
    if (bytes.empty())
        return false;
    TrimLineEnd(bytes);
    const std::optional<std::u16string> wide = ToUtf16Substituting(bytes, CodePageName(m_nFileCodePage));
    // An unknown code page gives an empty line but still true, so a caller's reading loop goes on.
    line = wide ? Utf16ToUtf8Substituting(*wide) : std::string();
    return true;
}
