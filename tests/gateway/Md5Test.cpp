/*
 * Checks the MD5 hasher against known digests, then the file holder that loads bytes and digests
 * them. Messages go in whole and in pieces of several sizes, so state carried between Update calls
 * is exercised, and results are compared as hex text. The file tests write their input into a
 * temporary directory that is removed afterwards. A holder that has loaded nothing shows length 0
 * and a digest of sixteen zero bytes.
 */
#include "gateway/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Reads exactly 16 bytes and writes the high half of each first, so 0x90 becomes "90" and the
// result has 32 lower-case digits.
std::string Hex(const std::uint8_t* d)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        s += digits[d[i] >> 4];
        s += digits[d[i] & 15];
    }
    return s;
}

// A chunk of 0 means a single Update with the whole text. With any other chunk an empty text
// causes no Update at all, so Final alone must yield the digest of the empty message.
std::string Md5Of(const std::string& text, std::size_t chunk = 0)
{
    CMd5 md5;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    if (chunk == 0) {
        md5.Update(p, static_cast<std::uint32_t>(text.size()));
    } else {
        // The last piece is cut to what is left: 80 characters in pieces of 7 make eleven full
        // pieces and one of 3.
        for (std::size_t i = 0; i < text.size(); i += chunk)
            md5.Update(p + i, static_cast<std::uint32_t>(std::min(chunk, text.size() - i)));
    }
    std::uint8_t d[16];
    md5.Final(d);
    return Hex(d);
}

TEST(Md5, ReferenceSuite)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        // 64 is the MD5 block size, so the 80-character text arrives as one full block and 16
        // bytes; 1 and 7 make blocks fill up over many calls.
        for (std::size_t chunk : {0, 1, 7, 64}) {
            EXPECT_EQ(Md5Of(c.text, chunk), c.digest) << '"' << c.text << "\" in pieces of " << chunk;
        }
    }
}

// Lengths around the block and pad boundaries, checked against digests of a known implementation
// ("a" repeated n times).
TEST(Md5, BlockBoundaries)
{
    // Padding adds one byte and an 8-byte length. 55 + 1 + 8 is exactly 64, so 55 bytes still fit
    // one block, while 56 push the length into a second.
    const struct {
        std::size_t n;
        const char* digest;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {57, "652b906d60af96844ebd21b674f35e93"},
        {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
        {128, "e510683b3f5ffe4093d021808bc6ff70"},
        {1000, "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& c : cases) {
        const std::string text(c.n, 'a');
        // 63 leaves a block one byte short for the next call to complete, and 65 carries one byte
        // over after a full block.
        for (std::size_t chunk : {0, 1, 13, 55, 63, 64, 65}) {
            EXPECT_EQ(Md5Of(text, chunk), c.digest) << c.n << " bytes in pieces of " << chunk;
        }
    }
}

TEST(Md5, FinalStartsANewMessage)
{
    CMd5 md5;
    std::uint8_t d[16];
    md5.Update(reinterpret_cast<const std::uint8_t*>("garbage"), std::uint32_t(7));
    // Final must also reset the hasher: the digest expected below is that of "abc" alone, not of
    // "garbageabc".
    md5.Final(d);
    md5.Update(reinterpret_cast<const std::uint8_t*>("abc"), std::uint32_t(3));
    md5.Final(d);
    EXPECT_EQ(Hex(d), "900150983cd24fb0d6963f7d28e17f72");
}

class FileDigestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep test programs running side by side, and tests within one,
        // out of each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("velmora-md5-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const auto path = (m_dir / name).string();
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the path is returned. Binary mode keeps them unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path m_dir;
};

TEST_F(FileDigestTest, LoadsAndDigestsFiles)
{
    CFileDigest file;
    // The length 3 is needed because the literal begins with a zero byte, where a plain C string
    // would end. The file has 1503 bytes.
    const std::string bytes = std::string(1500, 'a') + std::string("\0\x01\xff", 3);
    ASSERT_TRUE(file.LoadFile(Write("p.vmp", bytes)));
    ASSERT_EQ(file.Length(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Buffer()), file.Length()), bytes);
    EXPECT_EQ(Hex(file.Digest()), Md5Of(bytes));

    // A second load replaces the first.
    ASSERT_TRUE(file.LoadFile(Write("q.vmp", "abc")));
    EXPECT_EQ(file.Length(), 3u);
    EXPECT_EQ(Hex(file.Digest()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(FileDigestTest, EmptyFileHoldsNothingAndKeepsTheZeroDigest)
{
    CFileDigest file;
    ASSERT_TRUE(file.LoadFile(Write("empty.vmp", "")));
    EXPECT_EQ(file.Length(), 0u);
    // Loading succeeds, yet the digest is not d41d8cd9..., the MD5 of an empty message: nothing is
    // hashed for an empty file.
    EXPECT_EQ(Hex(file.Digest()), std::string(32, '0'));
}

TEST_F(FileDigestTest, UnreadableOrShortFilesHoldNothing)
{
    const std::string missing = (m_dir / "missing.vmp").string();
    // A directory opens but cannot be read: the read ends short of the size.
    const std::string directory = m_dir.string();
    for (const std::string& path : {missing, directory}) {
        // A new holder for each path, so the zero length and digest cannot be left over from the
        // previous case.
        CFileDigest file;
        EXPECT_FALSE(file.LoadFile(path)) << path;
        EXPECT_EQ(file.Length(), 0u) << path;
        EXPECT_EQ(Hex(file.Digest()), std::string(32, '0')) << path;
    }
}

TEST(FileDigest, ComputeDigestRefusesNoData)
{
    CFileDigest file;
    EXPECT_FALSE(file.ComputeDigest(nullptr, 5));
    const std::uint8_t byte = 'a';
    EXPECT_FALSE(file.ComputeDigest(&byte, 0));
    // Both refusals leave the digest untouched, and the same object can still compute one
    // afterwards.
    EXPECT_EQ(Hex(file.Digest()), std::string(32, '0'));
    EXPECT_TRUE(file.ComputeDigest(&byte, 1));
    EXPECT_EQ(Hex(file.Digest()), "0cc175b9c0f1b6a831c399e269772661");
}

}  // namespace
