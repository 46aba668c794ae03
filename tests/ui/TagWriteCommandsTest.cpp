/*
 * Tests the three tag write commands without a window, a dialog or a write queue. One function
 * decides from the selection and the monitoring state whether a command is enabled; the other
 * carries it out, asking for a value through one callback and posting the item name and value
 * through a second. The tests pass callbacks that record what they are given. Both functions also
 * tell the caller whether the command is a write command at all, which ID_EDIT_COPY is used to
 * check.
 */
#include "model/TagItem.h"
#include "ui/CommandIds.h"
#include "ui/TagWriteCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The digital flag chooses between Set 0 and Set 1 on one side and Set Value on the other; without
// the writable flag all three are disabled.
struct TagKind {
    bool digital;
    bool writable;
};

// The tag is given no parent, so its full name is just this name, as the posted "Pump" shows
// later.
void Shape(CTagItem& tag, const char* name, TagKind kind)
{
    tag.ItemID = name;
    tag.Digital = kind.digital;
    tag.Writable = kind.writable;
}

} // namespace

TEST(TagWriteCommands, EachCommandIsEnabledOnlyForTheKindOfTagItWrites)
{
    struct Case {
        const char* name;
        TagKind kind;
        bool set0, set1, setValue;
    } cases[] = {
        {"digital writable", {true, true}, true, true, false},
        {"analog writable", {false, true}, false, false, true},
        {"digital read-only", {true, false}, false, false, false},
        {"analog read-only", {false, false}, false, false, false},
    };
    for (const Case& c : cases) {
        CTagItem tag;
        Shape(tag, "T", c.kind);
        std::vector<CTagItem*> one = {&tag};
        const std::pair<int, bool> expected[] = {
            {ID_TOOLS_SET0, c.set0}, {ID_TOOLS_SET1, c.set1}, {ID_TOOLS_SET_VALUE, c.setValue}};
        for (const auto& [id, enabled] : expected) {
            const auto ui = DecideTagWriteUi(id, one, true);
            ASSERT_TRUE(ui.has_value()) << c.name;
            EXPECT_EQ(ui->enabled, enabled) << c.name << " command " << id;
            EXPECT_FALSE(ui->checked) << c.name;
            // Without monitoring nothing can be written.
            EXPECT_FALSE(DecideTagWriteUi(id, one, false)->enabled) << c.name << " command " << id;
        }
    }
}

TEST(TagWriteCommands, TheyNeedExactlyOneSelectedRow)
{
    CTagItem digital, other;
    Shape(digital, "A", {true, true});
    Shape(other, "B", {true, true});
    // Both tags would allow Set 0 and Set 1 on their own, so for these it is the count that
    // disables them.
    const std::vector<CTagItem*> none, two = {&digital, &other};
    for (int id : {ID_TOOLS_SET0, ID_TOOLS_SET1, ID_TOOLS_SET_VALUE}) {
        EXPECT_FALSE(DecideTagWriteUi(id, none, true)->enabled) << id;
        EXPECT_FALSE(DecideTagWriteUi(id, two, true)->enabled) << id;
    }
    EXPECT_FALSE(DecideTagWriteUi(ID_EDIT_COPY, two, true).has_value());  // not a write command
}

TEST(TagWriteCommands, EachCommandPostsItsOwnValueForTheFirstSelectedTag)
{
    CTagItem first, second;
    Shape(first, "Pump", {true, true});
    Shape(second, "Valve", {true, true});
    // Running a command does not repeat the rule of one selected row; it writes the first tag and
    // ignores the rest.
    const std::vector<CTagItem*> selected = {&first, &second};
    struct Case {
        int id;
        const char* asked;  // the answer of the value dialog; null: cancelled
        std::vector<std::pair<std::string, std::string>> posted;
    } cases[] = {
        {ID_TOOLS_SET0, "7", {{"Pump", "0"}}},
        {ID_TOOLS_SET1, "7", {{"Pump", "1"}}},
        {ID_TOOLS_SET_VALUE, "12.5", {{"Pump", "12.5"}}},
        {ID_TOOLS_SET_VALUE, nullptr, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> posted;
        std::vector<std::string> askedFor;
        const AskTagValue ask = [&](const CTagItem& tag, std::string& value) {
            askedFor.push_back(tag.GetFullName());
            // False stands for a cancelled dialog, after which nothing may be posted.
            if (c.asked == nullptr)
                return false;
            value = c.asked;
            return true;
        };
        const PostTagWrite post = [&](const std::string& item, const std::string& value) {
            posted.emplace_back(item, value);
        };
        // True means that the command was recognised, not that something was written; the
        // cancelled case returns it too.
        EXPECT_TRUE(RunTagWriteCommand(c.id, selected, ask, post)) << c.id;
        EXPECT_EQ(posted, c.posted) << c.id;
        // Only Set Value asks, and only for the tag it writes.
        EXPECT_EQ(askedFor, c.id == ID_TOOLS_SET_VALUE ? std::vector<std::string>{"Pump"} : std::vector<std::string>{})
            << c.id;
    }
}

TEST(TagWriteCommands, NothingIsPostedWithoutASelection)
{
    int posts = 0;
    const PostTagWrite post = [&](const std::string&, const std::string&) { ++posts; };
    const std::vector<CTagItem*> none;
    // The ask callback is empty, so Set Value has to notice the missing selection before it asks
    // for a value.
    for (int id : {ID_TOOLS_SET0, ID_TOOLS_SET1, ID_TOOLS_SET_VALUE})
        EXPECT_TRUE(RunTagWriteCommand(id, none, {}, post));
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(RunTagWriteCommand(ID_EDIT_COPY, none, {}, post));
}
