#include "model/TagList.h"
#include "model/UniqueName.h"

#include <gtest/gtest.h>

#include <set>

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
