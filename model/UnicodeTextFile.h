// A line-oriented text file that writes UTF-16LE with a byte-order mark or text in a code
// page, and reads both, telling a UTF-16 file by its byte-order mark.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

class CUnicodeTextFile {
public:
    // Open flags.
    static constexpr std::uint32_t modeRead = 0x0000;
    static constexpr std::uint32_t modeWrite = 0x0001;
    static constexpr std::uint32_t modeReadWrite = 0x0002;
    static constexpr std::uint32_t modeCreate = 0x1000;   // create, or truncate an existing file
    static constexpr std::uint32_t modeNoTruncate = 0x2000;
    static constexpr std::uint32_t typeText = 0x4000;
    static constexpr std::uint32_t typeBinary = 0x8000;
    static constexpr std::uint32_t modeWriteUnicode = 0x20000; // WriteString writes UTF-16LE

    static constexpr int kAnsiCodePage = -1; // the file-API code page
    static constexpr int kUtf8CodePage = 65001;

    CUnicodeTextFile() = default;
    ~CUnicodeTextFile() { Close(); }
    CUnicodeTextFile(const CUnicodeTextFile&) = delete;
    CUnicodeTextFile& operator=(const CUnicodeTextFile&) = delete;

    // Opens the file (UTF-8 path) after ProcessFlags; false with the reason in *error (when
    // given) when it cannot be opened. The position is 0.
    bool Open(const std::string& fileName, std::uint32_t flags, std::error_code* error = nullptr);
    // Closes the file; false when it was open and its last buffered bytes could not be written.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }

    // Writes the UTF-8 text unchanged (the caller supplies "\r\n"): as UTF-16LE, after the
    // byte-order mark FF FE at position 0, with modeWriteUnicode; else in the file's code page
    // with "#" for each character it cannot hold. False when the file is not open or the
    // write fails.
    bool WriteString(std::string_view text);

    // The next line as UTF-8, without its line end (CR LF, CR or LF); false at the end of the
    // file or when it is not open. Lines of any length are read whole; bytes that are invalid
    // in the code page read as U+FFFD.
    bool ReadString(std::string& line);

    // Clears m_bIsUnicodeText and, for a text-mode read of an existing file that starts with
    // the UTF-16 byte-order mark, marks it UTF-16 and turns typeText into typeBinary.
    // Returns the adjusted flags, which it also stores in m_nFlags.
    std::uint32_t ProcessFlags(const std::string& fileName, std::uint32_t& flags);
    // True when the file can be opened and its first two bytes are FF FE.
    static bool IsFileUnicode(const std::string& fileName);

    bool IsUnicodeText() const { return m_bIsUnicodeText; }
    std::uint32_t GetFlags() const { return m_nFlags; }
    int GetFileCodePage() const { return m_nFileCodePage; }
    void SetFileCodePage(int codePage) { m_nFileCodePage = codePage; }

    // Code-page text to UTF-16; nullopt for an unknown code page (invalid bytes read as U+FFFD).
    static std::optional<std::u16string> MultiByteToWide(std::string_view bytes, int codePage = kAnsiCodePage);
    // UTF-16 to the code page with "#" for what it cannot hold; empty for an unknown code page.
    static std::string WideToMultiByte(std::u16string_view wide, int codePage = kAnsiCodePage);
    // The bytes WideToMultiByte gives, plus one for a terminator.
    static std::size_t RequiredMultiByteLength(std::u16string_view wide, int codePage = kAnsiCodePage);
    // The converter name of a code page number: -1 the file-API code page, 65001 UTF-8,
    // 1200 UTF-16LE, others "cp<number>".
    static std::string CodePageName(int codePage);

private:
    bool WriteBytes(const void* data, std::size_t size);

    std::FILE* m_file = nullptr;
    bool m_bIsUnicodeText = false;
    std::uint32_t m_nFlags = 0;
    int m_nFileCodePage = kAnsiCodePage;
};
