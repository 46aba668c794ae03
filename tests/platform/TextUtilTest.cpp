/*
 * Checks text comparison that ignores case beyond ASCII, and a small formatter that fills
 * placeholders from a list of strings.
 */
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

TEST(TextUtil, CompareNoCaseFoldsUnicode)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Channel_1", "channel_1", 0},
        {"\xC3\x9C" "BER", "\xC3\xBC" "ber", 0},          // ÜBER / über
        {"\xCE\xA3\xCE\xA4", "\xCF\x83\xCF\x84", 0},      // ΣΤ / στ
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"ab", "abc", -1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        // The result is exactly -1, 0 or 1, and a prefix sorts before the longer text.
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.expected == 0);
    }
}

TEST(TextUtil, FormatTextTakesArgumentsInOrderAndNeverOverruns)
{
    EXPECT_EQ(FormatText("Between %s with %s modbus register address %d is duplicate!", {"A.T1", "A.T2", "7"}),
              "Between A.T1 with A.T2 modbus register address 7 is duplicate!");
    EXPECT_EQ(FormatText("100%% of %s", {"x"}), "100% of x");
    // A placeholder without an argument becomes empty, which leaves two blanks, and an unknown one
    // such as %n is copied as it stands.
    EXPECT_EQ(FormatText("%s and %s and %n", {"one"}), "one and  and %n");
    EXPECT_EQ(FormatText("%ld/%lu", {"1", "2"}), "1/2");
}
