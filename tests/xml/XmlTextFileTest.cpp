/*
 * Checks the XML text layer from encoding names up to whole documents on disk. Tables of cases run
 * encoding names through the lookup, raw bytes through decoding to UTF-8 text, and UTF-8 text back
 * to bytes. Each conversion also yields a result string of tags, which the tests search for the
 * step that was taken. The last test sends a document through real files, so that mark flags, text
 * and bytes are compared across save and load. Decoding depends on a process-wide local code page,
 * set before its cases run and set again afterwards.
 */
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlEncodings.h"
#include "model/xml/XmlTextFile.h"

#include "platform/CodePage.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace std::string_literals;

namespace {

// Matches the start of a tag: "bom" looks for "<bom", so a longer tag beginning with the word
// passes too. An empty word accepts any result.
bool Holds(const std::string& result, const char* word)
{
    return *word == '\0' || result.find("<"s + word) != std::string::npos;
}

// Binary mode keeps line ends and marks as stored, since callers compare exact bytes. A file that
// cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(XmlEncodings, NamesMapToCodePages)
{
    struct Case {
        std::string name;
        int codePage;
        bool supported;
    } cases[] = {
        {"", 0, true},
        {"UTF-8", 65001, true},
        {"GB2312", 936, true},
        {"Shift_JIS", 932, true},
        {"iso_8859-1:1987", 28591, true},
        {"KS_C_5601-1987", 949, true},
        {"x-iscii-ta", 57004, true},
        {"utf-32be", 12001, true},
        {"x-mac-japanese", 10001, false},
        {"johab", 1361, false},
        {"no-such-encoding", kXmlUnknownCodePage, true}, // read as the local code page
        {std::string(100, 'a'), kXmlUnknownCodePage, true},
    };
    for (const Case& c : cases) {
        // An unknown name still gets a converter, while a known name such as "johab" can lack one,
        // so the two results are checked separately.
        EXPECT_EQ(XmlEncodingToCodePage(c.name), c.codePage) << c.name;
        EXPECT_EQ(!XmlEncodingConverter(c.name).empty(), c.supported) << c.name;
    }
    // Pins the size of the name table; adding or removing a name means changing this number.
    EXPECT_EQ(XmlEncodingNameCount(), 364u);
}

TEST(XmlTextFile, DecodesMarksDeclarationsAndDetection)
{
    // Fixes the local code page so that a lone byte E9 decodes to C3 A9 on every machine.
    SetFileApiCodePageName("ISO-8859-1");
    struct Case {
        // Literals with embedded zeros need the s suffix, or the string would end at the first
        // zero. In the UTF-16LE row, "=\xD8\0\xDE" is the pair D83D DE00, which is U+1F600, or F0
        // 9F 98 80 in UTF-8.
        std::string bytes;
        std::string text;
        int flags;
        const char* result;
    } cases[] = {
        {"\xEF\xBB\xBF<a>\xC3\xA9</a>", "<a>\xC3\xA9</a>", XDF_UTF8, "bom"},
        {"\xFF\xFE<\0a\0>\0\xE9\0=\xD8\0\xDE<\0/\0a\0>\0"s, "<a>\xC3\xA9\xF0\x9F\x98\x80</a>", XDF_UTF16LE, "read"},
        {"\xFE\xFF\0<\0a\0/\0>"s, "<a/>", XDF_UTF16BE, "endian_swap"},
        {"<\0a\0/\0>\0"s, "<a/>", 0, "read"}, // UTF-16 without a mark
        {"<?xml version='1.0' encoding='gb2312'?><a>\xD6\xD0</a>", "<?xml version='1.0' encoding='gb2312'?><a>\xE4\xB8\xAD</a>", 0, "converted_to"},
        {"<html><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1251'>\xC6",
         "<html><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1251'>\xD0\x96", 0, ""},
        {"<a>\xE9</a>", "<a>\xEF\xBF\xBD</a>", 0, "conversion_loss"}, // starts with "<": UTF-8 even when invalid
        {" <a>\xE9</a>", " <a>\xC3\xA9</a>", 0, "utf8_detection"},   // not UTF-8: the local code page
        {" <a>\xC3\xA9</a>", " <a>\xC3\xA9</a>", 0, "utf8_detection"},
        {"<a>\0b</a>"s, "<a>b</a>", 0, "nulls_removed"},
        {"<?xml version='1.0' encoding='UTF-16'?><a/>", "<?xml version='1.0' encoding='UTF-16'?><a/>", 0, "converted_to"},
    };
    for (const Case& c : cases) {
        std::string text, result;
        int flags = XDF_BOM_MASK; // the mark bits come back as the file's
        EXPECT_TRUE(CXmlTextFile::DecodeText(c.bytes, text, flags, result)) << result;
        EXPECT_EQ(text, c.text) << result;
        EXPECT_EQ(flags, c.flags) << c.text;
        EXPECT_TRUE(Holds(result, c.result)) << result;
    }
    std::string text, result;
    int flags = 0;
    // A known encoding without a converter fails outright, with no fallback to the local code
    // page.
    EXPECT_FALSE(CXmlTextFile::DecodeText("<?xml version='1.0' encoding='x-mac-japanese'?><a/>", text, flags, result));
    EXPECT_TRUE(Holds(result, "unsupported_encoding")) << result;
    EXPECT_EQ(text, "");
    // EXPECT failures do not leave the test, so this call is reached even after a mismatch.
    SetFileApiCodePageName("");
}

TEST(XmlTextFile, EncodesInTheFilesEncodingAndReportsLoss)
{
    struct Case {
        std::string text;
        int flags;
        std::string encoding;
        // The euro sign has no ISO-8859-1 byte and becomes 1A; the call still succeeds and reports
        // the loss in the result.
        std::string bytes;
        const char* result;
    } cases[] = {
        {"<a>\xC3\xA9</a>", XDF_UTF8, "", "\xEF\xBB\xBF<a>\xC3\xA9</a>", "bom"},
        {"<a/>", XDF_UTF16BE, "", "\xFE\xFF\0<\0a\0/\0>"s, "endian_swap"},
        {"<a>\xF0\x9F\x98\x80</a>", XDF_UTF16LE, "", "\xFF\xFE<\0a\0>\0=\xD8\0\xDE<\0/\0a\0>\0"s, "write"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9\xE2\x82\xAC</a>", 0, "",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9\x1A</a>", "conversion_loss"},
        {"<a>\xD0\x96</a>", 0, "koi8-r", "<a>\xF6</a>", "converted_from"},
        {"", XDF_UTF8, "", "\xEF\xBB\xBF", "write"},
    };
    for (const Case& c : cases) {
        std::string bytes, result;
        EXPECT_TRUE(CXmlTextFile::EncodeText(c.text, bytes, c.flags, result, c.encoding)) << result;
        EXPECT_EQ(bytes, c.bytes) << c.text;
        EXPECT_TRUE(Holds(result, c.result)) << result;
    }
    std::string bytes, result;
    EXPECT_FALSE(CXmlTextFile::EncodeText("<?xml version='1.0' encoding='johab'?><a/>", bytes, 0, result));
    EXPECT_TRUE(Holds(result, "unsupported_encoding"));
}

TEST(XmlTextFile, DocumentRoundTripThroughFiles)
{
    const CScratchDir dir("velmora-xml");
    const std::string path = (dir.Path() / "p.vmp").string();
    CXmlDoc doc("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    doc.AppendElem("VMP");
    doc.SetAttr("Name", "\xE6\xB8\xA9 \xF0\x9F\x98\x80");
    doc.SetDocFlags(XDF_UTF8);
    ASSERT_TRUE(doc.SaveFile(path)) << doc.GetResult();
    // The text holds UTF-8 already, so the file is the three mark bytes followed by the text, CR
    // LF included.
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + doc.GetDocText());

    CXmlDoc back;
    ASSERT_TRUE(back.LoadFile(path)) << back.GetResult();
    EXPECT_EQ(back.GetDocFlags(), XDF_UTF8);
    EXPECT_EQ(back.GetDocText(), doc.GetDocText());
    // No flags are set on this document: the mark written here comes from the flag that loading
    // stored.
    ASSERT_TRUE(back.SaveFile(path));
    EXPECT_EQ(ReadBytes(path), bytes);

    CXmlDoc missing;
    EXPECT_FALSE(missing.LoadFile((dir.Path() / "none.vmp").string()));
    EXPECT_TRUE(Holds(missing.GetResult(), "file_error"));
    // After a failed load the document can still be queried and has no element to find.
    EXPECT_FALSE(missing.FindNextElem());

    // An unsupported encoding creates no file; an empty text writes the mark alone.
    CXmlDoc odd("<?xml version='1.0' encoding='x-europa'?><a/>");
    EXPECT_FALSE(odd.SaveFile((dir.Path() / "odd.xml").string()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "odd.xml"));
    CXmlDoc empty;
    empty.SetDocFlags(XDF_UTF8);
    ASSERT_TRUE(empty.SaveFile((dir.Path() / "empty.xml").string()));
    EXPECT_EQ(ReadBytes(dir.Path() / "empty.xml"), "\xEF\xBB\xBF");
}
