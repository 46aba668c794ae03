/*
 * Supplies the tag list's columns: titles, default widths, cell texts and the row order. Titles
 * and widths come from tables indexed by column number. SortTags orders the rows through
 * CompareTags, which compares numbers for the address and count columns and otherwise collates the
 * very texts that TagCellText returns for display. Text comparison uses ICU in the default locale
 * and falls back to byte order when no collator is available.
 */
#include "ui/TagColumns.h"

#include "model/TagItem.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

namespace {

constexpr StringId kTitles[kTagColumnCount] = {IDS_ITEM_ID,   IDS_REGISTER_TYPE,        IDS_REGISTER_ADDRESS,
                                               IDS_DATATYPE,  IDS_VALUE,                IDS_QUALITY,
                                               IDS_TIMESTAMP, IDS_MODBUS_REGISTER_TYPE, IDS_MODBUS_REGISTER_ADDRESS,
                                               IDS_UPDATE_COUNT, IDS_DESCRIPTION};
// Indexed by column like kTitles, so a new column needs its entry at the same position in all
// three tables; a missing one would silently become 0.
constexpr int kWidthsAtCreation[kTagColumnCount] = {120, 120, 80, 80, 80, 80, 100, 120, 120, 80, 120};
constexpr int kWidthsAfterLanguage[kTagColumnCount] = {120, 80, 80, 120, 80, 100, 80, 80, 80, 80, 120};

struct CCollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};

UCollator* Collator()
{
    // One collator per thread: ICU collators must not be shared between threads.
    thread_local std::unique_ptr<UCollator, CCollatorClose> collator = [] {
        // Runs once per thread. After a failure the thread keeps a null collator and does not try
        // again; a default locale changed later has no effect on an existing collator.
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCollator, CCollatorClose> c(ucol_open(uloc_getDefault(), &status));
        if (U_FAILURE(status))
            c.reset();
        return c;
    }();
    return collator.get();
}

bool AllDigits(const std::string& text)
{
    // The empty test is needed because all_of is true for an empty range. The unsigned char
    // parameter keeps bytes above 127 from reaching isdigit as negative values.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

// The leading decimal number of the text; 0 when it starts with none.
long long LeadingNumber(const std::string& text)
{
    long long value = 0;
    // from_chars leaves value at 0 when there is no number or it does not fit. It skips no blanks:
    // "12/3" gives 12, " 12" gives 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int CompareIntegers(long long a, long long b)
{
    // The smaller number gives 1: comparing 2 with 10 returns 1, which CompareTags turns into -1
    // for order 1, placing 2 first.
    if (a < b)
        return 1;
    if (a > b)
        return -1;
    return 0;
}

int Sign(int v)
{
    // compare may return any magnitude; this reduces it to the -1, 0 and 1 that ICU's results
    // have.
    return (v > 0) - (v < 0);
}

} // namespace

unsigned TagColumnTitleId(int column)
{
    return column >= 0 && column < kTagColumnCount ? static_cast<unsigned>(kTitles[column]) : 0u;
}

int TagColumnDefaultWidth(int column, bool afterLanguageChange)
{
    // Also guards the array access below against a column out of range.
    if (column < 0 || column >= kTagColumnCount)
        return 80;
    return afterLanguageChange ? kWidthsAfterLanguage[column] : kWidthsAtCreation[column];
}

std::string TagCellText(const CTagItem& tag, int column)
{
    switch (column) {
    case TAGCOL_NAME: return tag.ItemID;
    case TAGCOL_REGISTER_TYPE: return tag.GetRegisterName();
    case TAGCOL_REGISTER_ADDRESS: return tag.GetAddress();
    case TAGCOL_DATA_TYPE: return tag.GetDataTypeText();
    case TAGCOL_VALUE: return tag.GetValue();
    case TAGCOL_QUALITY: return tag.GetQualityText();
    case TAGCOL_TIMESTAMP: return tag.GetTimestamp();
    case TAGCOL_MODBUS_TYPE: return tag.GetModbusTypeText();
    case TAGCOL_MODBUS_ADDRESS: return tag.GetModbusAddrText();
    case TAGCOL_UPDATE_COUNT: return std::to_string(static_cast<unsigned>(tag.GetUpdateCount()));
    case TAGCOL_DESCRIPTION: return tag.Description;
    default: return {};
    }
}

int CollateTexts(const std::string& a, const std::string& b)
{
    if (UCollator* c = Collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                    static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status))
            return static_cast<int>(r);
    }
    // Reached without a collator or when ICU reports an error for these texts.
    return Sign(a.compare(b));
}

int CompareTags(const CTagItem& a, const CTagItem& b, int column, int order)
{
    int result = 0;
    switch (column) {
    case TAGCOL_REGISTER_ADDRESS:
        // As numbers 9 and 10 keep their numeric order, where text would put "10" before "9".
        if (AllDigits(a.GetAddress()))
            result = CompareIntegers(LeadingNumber(a.GetAddress()), LeadingNumber(b.GetAddress()));
        else
            result = CollateTexts(a.GetAddress(), b.GetAddress());
        break;
    case TAGCOL_MODBUS_ADDRESS:
        result = CompareIntegers(a.ModbusAddr, b.ModbusAddr);
        break;
    case TAGCOL_UPDATE_COUNT:
        // The same cast as in TagCellText, so rows are ordered by the number displayed.
        result = CompareIntegers(static_cast<unsigned>(a.GetUpdateCount()), static_cast<unsigned>(b.GetUpdateCount()));
        break;
    default:
        result = CollateTexts(TagCellText(a, column), TagCellText(b, column));
        break;
    }
    return order == 1 ? -result : result;
}

// Rearranges the pointers only, which must not be null. Rows that compare equal keep their earlier
// order, so a previous sort by another column remains visible within them.
void SortTags(std::vector<CTagItem*>& rows, int column, int order)
{
    // std::sort may run past the ends of the range under a comparison like this one.
    std::stable_sort(rows.begin(), rows.end(), [column, order](const CTagItem* a, const CTagItem* b) {
        return CompareTags(*a, *b, column, order) < 0;
    });
}
