// The tag list's cell texts and its sort comparison.
#include "model/TagItem.h"
#include "model/StringTable.h"
#include "ui/TagColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The update count is reached by real SetValue calls; each one counts, even though the value is
// "1" every time.
std::unique_ptr<CTagItem> MakeTag(const char* name, const char* address, int modbusAddr, int updates)
{
    auto tag = std::make_unique<CTagItem>();
    tag->ItemID = name;
    tag->Address = address;
    tag->ModbusAddr = modbusAddr;
    for (int i = 0; i < updates; ++i)
        tag->SetValue("1", 14, "");
    return tag;
}

} // namespace

TEST(TagColumns, CompareTagsByColumnAndOrder)
{
    // The addresses 9 and 10 differ in number of digits, which separates number order from text
    // order. The last two tags share Modbus address 7, to give a tie.
    const auto a = MakeTag("Alpha", "9", 3, 1);
    const auto b = MakeTag("beta", "10", 7, 5);
    const auto c = MakeTag("Gamma", "X1", 7, 5);
    struct Case {
        const CTagItem* left;
        const CTagItem* right;
        int column, order, expected;
    };
    const Case cases[] = {
        {a.get(), b.get(), TAGCOL_NAME, 0, -1},               // texts ascend by collation, not by byte
        {a.get(), b.get(), TAGCOL_NAME, 1, 1},
        {b.get(), a.get(), TAGCOL_NAME, 0, 1},
        {a.get(), a.get(), TAGCOL_NAME, 0, 0},
        {a.get(), b.get(), TAGCOL_REGISTER_ADDRESS, 0, 1},    // 9 < 10 as integers: +1 (descending)
        {a.get(), b.get(), TAGCOL_REGISTER_ADDRESS, 1, -1},
        {c.get(), a.get(), TAGCOL_REGISTER_ADDRESS, 0, 1},    // "X1" is not all digits: texts
        {a.get(), b.get(), TAGCOL_MODBUS_ADDRESS, 0, 1},      // the highest address comes first
        {b.get(), a.get(), TAGCOL_MODBUS_ADDRESS, 0, -1},
        {a.get(), b.get(), TAGCOL_MODBUS_ADDRESS, 1, -1},     // a second click: the lowest first
        {b.get(), c.get(), TAGCOL_MODBUS_ADDRESS, 0, 0},
        {a.get(), b.get(), TAGCOL_UPDATE_COUNT, 0, 1},
        {b.get(), a.get(), TAGCOL_UPDATE_COUNT, 1, 1},
    };
    for (const Case& t : cases) {
        const int r = CompareTags(*t.left, *t.right, t.column, t.order);
        // Only the sign of the comparison is fixed, so any positive result is reduced to 1 and any
        // negative one to -1.
        EXPECT_EQ(t.expected, (r > 0) - (r < 0)) << t.left->ItemID << " vs " << t.right->ItemID << " column "
                                                  << t.column << " order " << t.order;
    }
}

TEST(TagColumns, CellTextsShowTheirOwnFields)
{
    // The fields hold different texts, so a cell that shows its neighbour's field is noticed:
    // register address 100, Modbus address 12, three updates.
    const auto tag = MakeTag("Speed", "100", 12, 3);
    tag->Description = "Line speed";
    EXPECT_EQ("Speed", TagCellText(*tag, TAGCOL_NAME));
    EXPECT_EQ("100", TagCellText(*tag, TAGCOL_REGISTER_ADDRESS));
    EXPECT_EQ("1", TagCellText(*tag, TAGCOL_VALUE));
    EXPECT_EQ("Good", TagCellText(*tag, TAGCOL_QUALITY));
    EXPECT_EQ("3", TagCellText(*tag, TAGCOL_UPDATE_COUNT));
    EXPECT_EQ("Line speed", TagCellText(*tag, TAGCOL_DESCRIPTION));
    // Valid columns run from 0 to 10; 11 is the first one past them and gives an empty text.
    EXPECT_EQ("", TagCellText(*tag, 11));
    EXPECT_EQ(static_cast<unsigned>(IDS_REGISTER_ADDRESS), TagColumnTitleId(TAGCOL_REGISTER_ADDRESS));
    EXPECT_EQ(100, TagColumnDefaultWidth(TAGCOL_TIMESTAMP));
    // The flag selects the width used after a language change, here 80 in place of 100.
    EXPECT_EQ(80, TagColumnDefaultWidth(TAGCOL_TIMESTAMP, true));
}

TEST(TagColumns, TitlesAndWidthsOfTheElevenColumns)
{
    struct Column {
        const char* title;
        int atCreation, afterLanguageChange;
    };
    // A row's position is its column index, so the order here must follow the TAGCOL_ values. The
    // two widths are separate sets: Quality grows from 80 to 100, while Timestamp shrinks from 100
    // to 80.
    const Column columns[kTagColumnCount] = {
        {"Item ID", 120, 120},       {"Register Type", 120, 80},          {"Register Address", 80, 80},
        {"DataType", 80, 120},       {"Value", 80, 80},                   {"Quality", 80, 100},
        {"Timestamp", 100, 80},      {"Modbus Register Type", 120, 80},   {"Modbus Register Address", 120, 80},
        {"Update Count", 80, 80},    {"Description", 120, 120},
    };
    for (int c = 0; c < kTagColumnCount; ++c) {
        EXPECT_EQ(columns[c].title, LoadResString(TagColumnTitleId(c))) << c;
        EXPECT_EQ(columns[c].atCreation, TagColumnDefaultWidth(c)) << c;
        EXPECT_EQ(columns[c].afterLanguageChange, TagColumnDefaultWidth(c, true)) << c;
    }
    // Past the last column the title id is 0.
    EXPECT_EQ(0u, TagColumnTitleId(kTagColumnCount));
}

TEST(TagColumns, ToolTipOnlyForCellsTheTextNearlyFills)
{
    // The cases fit the rule that a tip appears once the text width plus 20 reaches the cell
    // width: 79 + 20 = 99 stays below 100, and 80 + 20 = 100 meets it. An empty text in a cell of
    // 20 therefore gets a tip too.
    struct Case {
        int text, cell;
        bool tip;
    } cases[] = {{79, 100, false}, {80, 100, true}, {150, 100, true}, {0, 20, true}, {0, 21, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.tip, CellTextNeedsTip(c.text, c.cell)) << c.text << " in " << c.cell;
}

TEST(TagColumns, SortingMixedRegisterAddressesStaysWithinTheRows)
{
    // Addresses of which some are all digits and some are not make the column-2 comparison
    // disagree with itself ("5" before "1a" as numbers, "1a" before "5" as texts); a sort that
    // trusts the comparison reads past the rows.
    std::vector<std::unique_ptr<CTagItem>> tags;
    // Plain pointers into tags. They stay valid as that vector grows, because each tag has its own
    // heap allocation.
    std::vector<CTagItem*> rows;
    for (int i = 0; i < 300; ++i) {
        // Steps of 37 modulo 100 scatter the numbers and give each of 0 to 99 three times in 300
        // rows. An odd i gives an odd number, so i = 1 makes "37a" and i = 2 makes "74".
        const int k = (i * 37) % 100;
        const std::string address = std::to_string(k) + (i % 2 ? "a" : "");
        tags.push_back(MakeTag(("T" + std::to_string(i)).c_str(), address.c_str(), k, 0));
        rows.push_back(tags.back().get());
    }
    for (const int order : {0, 1}) {
        std::vector<CTagItem*> sorted = rows;
        SortTags(sorted, TAGCOL_REGISTER_ADDRESS, order);
        // The order itself is not checked, since an inconsistent comparison defines none. What
        // must hold is that each row is still there exactly once.
        EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), rows.begin(), rows.end()));
    }
    // A consistent column sorts as the comparison says: the highest Modbus address first.
    std::vector<CTagItem*> sorted = rows;
    SortTags(sorted, TAGCOL_MODBUS_ADDRESS, 0);
    // The comparison must be strict: with >= the three rows that share each address would count as
    // out of order.
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                               [](const CTagItem* a, const CTagItem* b) { return a->ModbusAddr > b->ModbusAddr; }));
}
