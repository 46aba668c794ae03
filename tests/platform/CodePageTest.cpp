/*
 * Checks the conversions between UTF-8, UTF-16 and the file API character set, and the helpers
 * that measure and cut UTF-8 text in UTF-16 units. The conversions return an optional result, so
 * empty text and failure stay distinct.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, Utf8AndUtf16RoundTripWithNonBmpText)
{
    const std::string text = "Kessel \xC3\xBC" "ber 3\xE2\x84\x83 \xF0\x9F\x94\xA5";  // Kessel über 3℃ 🔥
    auto wide = Utf8ToWide(text);
    ASSERT_TRUE(wide);
    // Fifteen units come before the emoji, so its high surrogate is at index 15.
    EXPECT_EQ(wide->size(), 17u);  // the emoji takes a surrogate pair
    EXPECT_EQ((*wide)[15], 0xD83D);
    auto back = WideToUtf8(*wide);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, text);
}

TEST(CodePage, EmptyTextConvertsToEmptyTextNotFailure)
{
    EXPECT_EQ(Utf8ToWide(""), std::u16string());
    EXPECT_EQ(WideToUtf8(u""), std::string());
    EXPECT_EQ(Utf8ToFileApiCodePage(""), std::string());
}

TEST(CodePage, InvalidInputFails)
{
    EXPECT_FALSE(Utf8ToWide("\xC3"));
    EXPECT_FALSE(Utf8ToWide("a\xFF" "b"));
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_FALSE(WideToUtf8(std::u16string_view(lone, 3)));
}

TEST(CodePage, FileApiCodePageFollowsTheChosenCharacterSet)
{
    SetFileApiCodePageName("ISO-8859-1");
    EXPECT_EQ(Utf8ToFileApiCodePage("gr\xC3\xBC" "n"), std::string("gr\xFC" "n"));
    EXPECT_EQ(FileApiCodePageToUtf8("gr\xFCn"), std::string("gr\xC3\xBC" "n"));
    EXPECT_FALSE(Utf8ToFileApiCodePage("\xE2\x84\x83"));  // not in Latin-1: reported, not replaced
    // The name is held outside any object and would otherwise carry over into later tests of this
    // process.
    SetFileApiCodePageName("");
}

TEST(CodePage, Utf16LengthAndPrefixNeverSplitACharacter)
{
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("\xC3\xBC\xF0\x9F\x94\xA5"), 3u);
    // A limit of 3 falls between the two surrogates, so the emoji is left out whole.
    EXPECT_EQ(Utf16Prefix("ab\xF0\x9F\x94\xA5", 3), "ab");
    EXPECT_EQ(Utf16Prefix("ab\xF0\x9F\x94\xA5", 4), "ab\xF0\x9F\x94\xA5");
    EXPECT_EQ(Utf16Prefix("abc", 10), "abc");
}
