// The columns of the tag list: titles, default widths, cell texts and the sort comparison.
// Widget-free, so that the rules can be tested without a screen.
#pragma once

#include <string>
#include <vector>

class CTagItem;

constexpr int kTagColumnCount = 11;

enum TagColumn : int {
    TAGCOL_NAME = 0,
    TAGCOL_REGISTER_TYPE = 1,
    TAGCOL_REGISTER_ADDRESS = 2,
    TAGCOL_DATA_TYPE = 3,
    TAGCOL_VALUE = 4,
    TAGCOL_QUALITY = 5,
    TAGCOL_TIMESTAMP = 6,
    TAGCOL_MODBUS_TYPE = 7,
    TAGCOL_MODBUS_ADDRESS = 8,
    TAGCOL_UPDATE_COUNT = 9,
    TAGCOL_DESCRIPTION = 10,
};

// The string-table id of the column's title; 0 outside 0..10.
unsigned TagColumnTitleId(int column);
// The width a column gets when the profile has none: at creation, and after a language change.
int TagColumnDefaultWidth(int column, bool afterLanguageChange = false);

// A cell shows its full text as a tool tip when the text, measured in the list's font, is at
// least as wide as the cell less 20 pixels.
constexpr bool CellTextNeedsTip(int textWidth, int cellWidth)
{
    return textWidth >= cellWidth - 20;
}
// The most characters a tool tip shows.
constexpr int kTagTipMaxChars = 80;

// The text of the tag's cell; empty outside 0..10.
std::string TagCellText(const CTagItem& tag, int column);

// The order of two tags by the column: the cell texts by the locale's collation (columns 0, 1,
// 3 to 7, 10); the register addresses as integers when A's is all digits (2, else as texts);
// the Modbus addresses (8) and update counts (9) as integers. Integer comparisons give +1 when
// A is smaller, -1 when larger; texts compare A against B. Order 1 negates every result.
int CompareTags(const CTagItem& a, const CTagItem& b, int column, int order);
// Puts the rows in the order of CompareTags. That comparison is not a consistent ordering (a
// column 2 text that is all digits compares as a number, another as text), so the sort is one
// that stays within the rows whatever the comparison says; ties keep their order.
void SortTags(std::vector<CTagItem*>& rows, int column, int order);

// A text comparison by the locale's collation: negative, 0 or positive.
int CollateTexts(const std::string& a, const std::string& b);
