#include "model/TagList.h"
#include "model/UniqueName.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Applies MakeUniqueText among siblings given by their names (compared exactly here; the lists
// below compare without regard to case).
std::pair<bool, std::string> MakeUnique(std::string name, const std::set<std::string>& siblings)
{
    const bool ok = MakeUniqueText(name, [&](std::string_view n) { return siblings.count(std::string(n)) > 0; });
    return {ok, name};
}

} // namespace

TEST(UniqueName, CounterCutAndOverflow)
{
    const std::string s32 = std::string(31, 'a') + "b";    // 32 units ending in a letter
    const std::string s40 = std::string(40, 'x');
    const std::string full9 = std::string(31, 'n') + "9";  // 32 units ending in 9
    struct Case {
        std::string name;
        std::set<std::string> siblings;
        bool ok;
        std::string result;
    };
    const Case cases[] = {
        {"Channel_", {}, true, "Channel_"},
        {"Channel_", {"Channel_"}, true, "Channel_1"},
        {"Channel_", {"Channel_", "Channel_1"}, true, "Channel_2"},
        {"Tag9", {"Tag9"}, true, "Tag10"},
        {"Tag009", {"Tag009"}, true, "Tag10"},
        {s32, {s32}, true, std::string(31, 'a') + "1"},
        {s40, {s40}, true, std::string(31, 'x') + "1"},
        {full9, {full9}, true, std::string(30, 'n') + "10"},
        // A digit run too long for the counter: no overflow, the name stays.
        {"Tag99999999999999999999", {"Tag99999999999999999999"}, false, "Tag99999999999999999999"},
        {"Tag2147483647", {"Tag2147483647"}, false, "Tag2147483647"},
        {"Tag2147483646", {"Tag2147483646"}, true, "Tag2147483647"},
        // Only digits: the whole name is the counter.
        {"41", {"41"}, true, "42"},
    };
    for (const Case& c : cases) {
        auto [ok, result] = MakeUnique(c.name, c.siblings);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST(UniqueName, CutCountsUtf16UnitsAndKeepsCharactersWhole)
{
    // 16 characters outside the basic plane take 32 units; a clash must keep whole pairs.
    std::string name;
    for (int i = 0; i < 16; ++i)
        name += "\xF0\x9F\x98\x80";  // U+1F600
    auto [ok, result] = MakeUnique(name, {name});
    ASSERT_TRUE(ok);
    std::string expected;
    for (int i = 0; i < 15; ++i)
        expected += "\xF0\x9F\x98\x80";
    EXPECT_EQ(result, expected + "1");  // 30 units + 1
}

TEST(UniqueName, TagListComparesWithoutRegardToCase)
{
    CTagList list;
    for (const char* n : {"Tag", "tag1", "TAG2"}) {
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = n;
        list.Add(std::move(tag));
    }
    std::string name = "tAg";
    EXPECT_TRUE(list.MakeUniqueName(name));
    EXPECT_EQ(name, "tAg3");
    EXPECT_EQ(list.FindByName("TAG1"), list.GetAt(1));
    EXPECT_EQ(list.FindByName("Tag3"), nullptr);
}

TEST(UniqueName, IndexClaimsWhatTheStepsWouldGive)
{
    // Claims in a row against the index give, one by one, what MakeUniqueText gives against the
    // names claimed before (compared without regard to case).
    const std::string s32 = std::string(30, 'q') + "77";
    const std::vector<std::string> pattern = {"Tag", "tag", "Tag5", "TAG10", "", "x9", "Tag1",
                                              s32, "\xC3\x84rger", "\xC3\xA4RGER", "41", "Tag2147483646"};
    std::vector<std::string> claimed;
    CUniqueNames index;
    for (const char* existing : {"Tag3", "TAG4", "Tag12", "x10"}) {
        index.Add(existing);
        claimed.push_back(existing);
    }
    for (int round = 0; round < 40; ++round)
        for (const std::string& wanted : pattern) {
            std::string expected = wanted;
            const bool expectedOk = MakeUniqueText(expected, [&](std::string_view n) {
                for (const std::string& c : claimed)
                    if (EqualsNoCase(c, n))
                        return true;
                return false;
            });
            std::string name = wanted;
            ASSERT_EQ(index.Claim(name), expectedOk) << wanted << " round " << round;
            ASSERT_EQ(name, expected) << wanted << " round " << round;
            claimed.push_back(name);
            EXPECT_TRUE(index.Contains(name));
        }
    // The last free counter of a base is found, and then none is left.
    CUniqueNames full;
    full.Add("T2147483646");
    full.Add("T2147483647");
    std::string name = "T2147483646";
    EXPECT_FALSE(full.Claim(name));
    EXPECT_EQ(name, "T2147483646");
}

TEST(UniqueName, NoCaseKeyAgreesWithTheComparison)
{
    const std::vector<std::string> names = {"Tag", "TAG", "tAg", "Tagx", "\xC3\x84", "\xC3\xA4", "\xCE\xA3", "\xCF\x83",
                                            "\xCF\x82", "\xFF", "\xFE", "", "a\xFF", "A\xFF", "\xF0\x9F\x98\x80"};
    for (const std::string& a : names)
        for (const std::string& b : names)
            EXPECT_EQ(NoCaseKey(a) == NoCaseKey(b), EqualsNoCase(a, b)) << a << " / " << b;
}
