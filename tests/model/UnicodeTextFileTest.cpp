/*
 * Checks CUnicodeTextFile against real files in a scratch directory. Tests write with the class
 * and compare the raw bytes, or write raw bytes and read them back as UTF-8 lines, so an error on
 * one side cannot hide behind the same error on the other. A file's encoding comes from its byte
 * order mark when it is read in text mode, and otherwise from the code page, which is set before
 * Open. The last test covers the static conversion helpers and what a file object does after a
 * failed Open.
 */
#include "model/UnicodeTextFile.h"

#include "platform/CodePage.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using File = CUnicodeTextFile;

// A file in the test's own scratch directory (one per test process).
std::string TempPath(const char* name)
{
    // Built on the first call and kept until the process ends, so the tests share one directory
    // and each uses file names of its own.
    static const CScratchDir scratch("velmora-text");
    return scratch.File(name);
}

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are on disk; a text stream on Windows would fold them
    // and the byte comparisons would fail.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // a reader opens the path. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> ReadLines(const std::string& path, std::uint32_t flags, int codePage = File::kAnsiCodePage)
{
    File file;
    file.SetFileCodePage(codePage);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed Open the loop ends at once and the result is empty.
    EXPECT_TRUE(file.Open(path, flags));
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadString(line))
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(UnicodeTextFile, WritesUtf16LittleEndianWithOneByteOrderMark)
{
    const std::string path = TempPath("velmora_log.txt");
    {
        File file;
        ASSERT_TRUE(file.Open(path, File::modeCreate | File::modeWrite | File::modeWriteUnicode | File::typeText));
        EXPECT_TRUE(file.WriteString("A,\xC3\x84\r\n"));          // A,Ä
        EXPECT_TRUE(file.WriteString("\xF0\x9F\x98\x80\r\n"));   // U+1F600
    }
    // The length is given because the literal holds zero bytes: 2 for the mark, 5 units (10 bytes)
    // for the first line and 4 units (8 bytes) for the second make 20. U+1F600 is the pair D83D
    // DE00, low byte first. The second WriteString adds no further mark.
    EXPECT_EQ(ReadBytes(path), std::string("\xFF\xFE" "A\0,\0\xC4\0\r\0\n\0" "\x3D\xD8\x00\xDE\r\0\n\0", 20));

    File reader;
    ASSERT_TRUE(reader.Open(path, File::modeRead | File::typeText));
    EXPECT_TRUE(reader.IsUnicodeText());
    // Opened with typeText, but once the mark is found the flags report typeBinary instead.
    EXPECT_EQ(reader.GetFlags(), File::modeRead | File::typeBinary);
    std::string line;
    ASSERT_TRUE(reader.ReadString(line));
    EXPECT_EQ(line, "A,\xC3\x84");
    ASSERT_TRUE(reader.ReadString(line));
    EXPECT_EQ(line, "\xF0\x9F\x98\x80");
    EXPECT_FALSE(reader.ReadString(line));
}

TEST(UnicodeTextFile, LineEndsAreTrimmedAndTheLastLineNeedsNone)
{
    // A line ends at LF, and a CR just before it goes too. A CR at the end of the file is also
    // trimmed, so the second row gives three empty lines, while the CR inside "a\rb" stays. An
    // empty file, or one with just the mark, has no lines.
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\r\ntwo\nthree", {"one", "two", "three"}},
        {"\r\n\n\r", {"", "", ""}},
        {"a\rb\r\n", {"a\rb"}},
        {"", {}},
        {std::string("\xFF\xFE" "x\0\r\0\n\0" "y\0", 10), {"x", "y"}},
        {std::string("\xFF\xFE", 2), {}},
        {std::string("\xFF\xFE" "\x00\xD8" "z\0", 6), {"\xEF\xBF\xBDz"}}, // unpaired surrogate
    };
    const std::string path = TempPath("velmora_lines.txt");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadLines(path, File::modeRead | File::typeText, File::kUtf8CodePage), c.lines) << c.bytes;
    }
    // Without text mode the mark is not looked for and reads as code-page text.
    WriteBytes(path, std::string("\xFF\xFE" "x\0", 4));
    File binary;
    ASSERT_TRUE(binary.Open(path, File::modeRead | File::typeBinary));
    EXPECT_FALSE(binary.IsUnicodeText());
}

TEST(UnicodeTextFile, CodePageTextPutsHashForWhatTheCodePageCannotHold)
{
    const std::string path = TempPath("velmora_cp.txt");
    {
        File file;
        file.SetFileCodePage(1252);
        ASSERT_TRUE(file.Open(path, File::modeCreate | File::modeWrite | File::typeText));
        // The literal is split before "e" because a hex escape takes in all hex digits that follow
        // it.
        EXPECT_TRUE(file.WriteString("Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC \xE4\xB8\xAD\xF0\x9F\x98\x80\r\n")); // Größe € 中😀
        EXPECT_TRUE(file.WriteString("ok"));
    }
    // One # stands for each character, not for each UTF-16 unit: the emoji takes two units but
    // gives a single #.
    EXPECT_EQ(ReadBytes(path), "Gr\xF6\xDF" "e \x80 ##\r\nok");
    EXPECT_EQ(ReadLines(path, File::modeRead | File::typeText, 1252),
              (std::vector<std::string>{"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC ##", "ok"}));

    // ReadLines is called without a code page below, so the name set here decides: byte 80 now
    // reads as U+0080 instead of the euro sign.
    SetFileApiCodePageName("ISO-8859-1");
    EXPECT_EQ(ReadLines(path, File::modeRead | File::typeText), (std::vector<std::string>{"Gr\xC3\xB6\xC3\x9F" "e \xC2\x80 ##", "ok"}));
    SetFileApiCodePageName("");
}

TEST(UnicodeTextFile, LongCodePageLinesAreReadWholeWithoutSplittingCharacters)
{
    struct Case {
        int codePage;
        std::string utf8Char;
    } cases[] = {
        {File::kUtf8CodePage, "\xE2\x82\xAC"}, // 3 bytes: 4095 is a multiple, so start one byte in
        {936, "\xE4\xB8\xAD"},                 // 2 bytes in GBK
    };
    const std::string path = TempPath("velmora_long.txt");
    for (const Case& c : cases) {
        // The leading "x" shifts the characters off the block boundary. A cut after 4095 bytes
        // falls two bytes into a euro sign (4094 = 3 * 1364 + 2), and a cut after 4096 splits a
        // GBK pair.
        std::string line = "x";
        for (int i = 0; i < 3000; ++i)
            line += c.utf8Char;
        {
            File file;
            file.SetFileCodePage(c.codePage);
            ASSERT_TRUE(file.Open(path, File::modeCreate | File::modeWrite));
            ASSERT_TRUE(file.WriteString(line + "\r\n" + line));
        }
        // The sizes are 2 * 9001 + 2 = 18004 bytes for UTF-8 and 2 * 6001 + 2 = 12004 for GBK, so
        // each line alone is longer than 4096 bytes.
        EXPECT_GT(ReadBytes(path).size(), 2 * 4096u);
        EXPECT_EQ(ReadLines(path, File::modeRead | File::typeText, c.codePage), (std::vector<std::string>{line, line}))
            << c.codePage;
    }
}

TEST(UnicodeTextFile, ConversionHelpersAndOpenFailures)
{
    EXPECT_EQ(File::MultiByteToWide("\xC4" "b", 1252), std::u16string(u"\u00C4b"));
    // An unknown code page gives no value, which differs from an empty text.
    EXPECT_EQ(File::MultiByteToWide("x", 424242), std::nullopt);
    EXPECT_EQ(File::WideToMultiByte(u"\u00C4\u4E2D", 1252), "\xC4#");
    EXPECT_EQ(File::WideToMultiByte(u"\u4E2D", File::kUtf8CodePage), "\xE4\xB8\xAD");
    // The length counts one byte beyond the text: 2 + 1 + 1 = 4 here, and 1 for an empty string.
    EXPECT_EQ(File::RequiredMultiByteLength(u"\u4E2Dx", 936), 4u);
    EXPECT_EQ(File::RequiredMultiByteLength(u"", 936), 1u);

    File file;
    std::error_code error;
    EXPECT_FALSE(file.Open(TempPath("velmora_missing/none.txt"), File::modeRead | File::typeText, &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    std::string line;
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_FALSE(file.WriteString("x"));
    EXPECT_FALSE(File::IsFileUnicode(TempPath("velmora_missing/none.txt")));
}
