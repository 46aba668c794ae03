/*
 * Checks the layout and the result codes of list printing without a printer or a window. A print
 * job asks a fake device for its canvas, reads headings, widths and cells from a generated table,
 * and draws onto a canvas that only records. Because that canvas has fixed text sizes, page breaks
 * and column edges can be worked out by hand and compared with the recorded texts. The canvas also
 * checks the order of calls: a page must be started before anything is drawn and ended before the
 * next one starts. Band texts, heading cuts and column sets are tested directly, without a job.
 */
#include "ui/history/ListPrint.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A page of 1000 x 600 units; every font is 10 units high and every character 10 units wide.
class CRecordingCanvas : public IPrintCanvas {
public:
    // One drawn text with the page it landed on. Pages count from 1, because StartPage raises the
    // counter before anything is drawn.
    struct SText {
        int page;
        CRect rect;
        std::string text;
        PrintAlign align;
    };
    int pageHeight = 600;
    bool refuseEndPage = false;
    int pages = 0;
    bool pageOpen = false;
    std::vector<SText> texts;

    CRect PageRect() const override { return {0, 0, 1000, pageHeight}; }
    double PixelsPerCentimetre() const override { return 150; }  // column limit 1000
    void SelectFont(PrintFont) override {}
    int TextHeight() const override { return 10; }
    // Counts bytes, so widths come out as characters only for ASCII texts.
    int TextWidth(const std::string& text) const override { return 10 * static_cast<int>(text.size()); }
    void DrawText(const CRect& rect, const std::string& text, PrintAlign align) override
    {
        EXPECT_TRUE(pageOpen) << "drawing outside a page: " << text;
        // Empty texts are left out, so the counts taken from On() cover only what would be visible
        // on paper.
        if (!text.empty())
            texts.push_back({pages, rect, text, align});
    }
    void DrawLine(int, int, int, int) override {}
    bool StartPage() override
    {
        EXPECT_FALSE(pageOpen);
        pageOpen = true;
        ++pages;
        return true;
    }
    // The page counts as closed even when the end is refused, so a refusal tests only how the job
    // reacts to the false result.
    bool EndPage() override
    {
        EXPECT_TRUE(pageOpen);
        pageOpen = false;
        return !refuseEndPage;
    }
    // The texts of a page that start with the prefix.
    std::vector<std::string> On(int page, const std::string& prefix = {}) const
    {
        std::vector<std::string> found;
        // rfind with position 0 can match only at the start of the text. An empty prefix matches
        // every text of the page.
        for (const SText& t : texts)
            if (t.page == page && t.text.rfind(prefix, 0) == 0)
                found.push_back(t.text);
        return found;
    }
};

// The first row of flags holds the answers the device gives, and the defaults let a job succeed.
// The second row records what the job did with it. The canvas is a member, so the pointer from
// Canvas() is valid only as long as the device.
class CFakeDevice : public IPrintDevice {
public:
    bool dialogOk = true, toFile = false, fileGiven = true, hasPrinter = true, docStarts = true;
    bool ended = false, aborted = false, usedDefault = false;
    CRecordingCanvas canvas;

    bool ShowDialog() override { return dialogOk; }
    // The assignment is intended: usedDefault becomes true only if the job asks for the default
    // printer and there is one.
    bool UseDefaultPrinter() override { return usedDefault = hasPrinter; }
    bool PrintToFile() const override { return toFile; }
    bool AskOutputFile() override { return fileGiven; }
    IPrintCanvas* Canvas() override { return hasPrinter ? &canvas : nullptr; }
    bool StartDoc(const std::string&) override { return docStarts; }
    void EndDoc(bool abort) override
    {
        ended = true;
        aborted = abort;
    }
};

// A table whose cells name their own position, for example "r0c2" for row 0, column 2, so a
// recorded text shows where it came from. Widths must have an entry for each heading, as both are
// indexed without a check.
class CTableList : public IPrintList {
public:
    std::vector<std::string> headings;
    std::vector<int> widths;
    int rows = 0;
    int ColumnCount() const override { return static_cast<int>(headings.size()); }
    std::string Heading(int c) const override { return headings[static_cast<std::size_t>(c)]; }
    int ScreenWidth(int c) const override { return widths[static_cast<std::size_t>(c)]; }
    int RowCount() const override { return rows; }
    std::string Cell(int row, int column) const override
    {
        return "r" + std::to_string(row) + "c" + std::to_string(column);
    }
};

CTableList TwoColumns(int rows)
{
    CTableList list;
    list.headings = {"Time", "Value"};
    list.widths = {100, 100};
    list.rows = rows;
    return list;
}

} // namespace

TEST(PrintBands, PartsAndDoubledSeparators)
{
    // The literals are split because a hex escape takes in every hex digit that follows:
    // "\x1fcentre" would swallow the c and the e. The first separator opens the centre part, the
    // second the right part.
    const CBandText band = ParseBandText(std::string("left\x1f" "centre\x1e" "right"));
    EXPECT_EQ(band.left, "left");
    EXPECT_EQ(band.centre, "centre");
    EXPECT_EQ(band.right, "right");
    // A doubled separator stands for the character itself and does not start a new part, so
    // everything stays on the left.
    const CBandText literal = ParseBandText(std::string("a\x1f\x1f" "b\x1e\x1e" "c"));
    EXPECT_EQ(literal.left, "a\x1f" "b\x1e" "c");
    EXPECT_TRUE(literal.centre.empty());
    // MakeBandText must double the separators inside the parts, or the parser would split at them.
    const CBandText round = ParseBandText(MakeBandText("x\x1e", "y", "z\x1f"));
    EXPECT_EQ(round.left, "x\x1e");
    EXPECT_EQ(round.centre, "y");
    EXPECT_EQ(round.right, "z\x1f");
}

TEST(PrintHeadings, CutFromTheEndToFit)
{
    CRecordingCanvas canvas;
    // At 10 units a character, 50 units hold five of the nine characters. "Time" needs 40 and
    // stays whole, and 5 units do not hold even one character.
    EXPECT_EQ(FitHeading(canvas, "Timestamp", 50), "Times");
    EXPECT_EQ(FitHeading(canvas, "Time", 50), "Time");
    EXPECT_EQ(FitHeading(canvas, "Time", 5), "");
}

TEST(PrintColumnSets, SplitWhenTheLimitIsPassed)
{
    CTableList list;
    list.headings = {"A", "B", "C", "D", "E"};
    list.widths = {100, 300, 300, 300, 300};
    // Sums restart with column 0: 100+300+300 = 700 fits 750, +300 passes it.
    const auto sets = GListPrintJob::ColumnSets(list, 750);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].first, 1);
    EXPECT_EQ(sets[0].last, 3);  // the column that passes the limit still joins its set
    EXPECT_EQ(sets[1].first, 4);
    // The second set starts again from column 0: 100 + 300 = 400 stays below 750, and there are no
    // more columns.
    EXPECT_EQ(sets[1].last, 4);
    // All five widths add up to 1300, far below this limit, so nothing is split.
    EXPECT_EQ(GListPrintJob::ColumnSets(list, 10000).size(), 1u);
    list.headings = {"A"};
    // The sets list only the columns after column 0, so a table with just that column has none.
    EXPECT_TRUE(GListPrintJob::ColumnSets(list, 750).empty());
}

TEST(ListPrint, PageBreaksAtAndPastTheBodyArea)
{
    // Body area: 600 - 20 (header band) - 20 (footer band) = 20..580. Headings 10, rule 10:
    // rows start at 40, 10 each, so 54 rows fill the first page exactly.
    struct Case {
        int rows, pages;
    } cases[] = {{0, 1}, {54, 1}, {55, 2}, {108, 2}, {109, 3}};
    // Following pages repeat the headings and so hold 54 rows as well: 108 rows fill two pages,
    // and row 109 needs a third. A list without rows still gets one page with its headings.
    for (const Case& c : cases) {
        CFakeDevice device;
        const CTableList list = TwoColumns(c.rows);
        GListPrintJob job(device, list, false, {"www.example.test", "Maker"});
        EXPECT_EQ(job.Print(), PRINT_DONE) << c.rows;
        EXPECT_EQ(device.canvas.pages, c.pages) << c.rows;
        EXPECT_FALSE(device.canvas.pageOpen);
        // Every page has its headings, its page number and its footer.
        for (int p = 1; p <= c.pages; ++p) {
            // Cell texts start with "r", so only the heading can match this prefix.
            EXPECT_EQ(device.canvas.On(p, "Time").size(), 1u) << p;
            EXPECT_EQ(device.canvas.On(p, "Page " + std::to_string(p)).size(), 1u) << p;
            EXPECT_EQ(device.canvas.On(p, "Maker").size(), 1u) << p;
        }
    }
}

TEST(ListPrint, EachColumnSetPrintsTheRowsAgainWithPageNumbersRunningOn)
{
    CFakeDevice device;
    CTableList list;
    list.headings = {"Time", "A", "B", "C", "D"};
    list.widths = {400, 400, 400, 400, 400};  // limit 1000: sets {A, B} and {C, D}
    list.rows = 3;
    GListPrintJob job(device, list, false, {});
    ASSERT_EQ(job.Print(), PRINT_DONE);
    // Column 0 and A make 800; B brings the sum to 1200, passes the limit and still joins. Three
    // rows fit easily on a page, so the second page comes from the second set alone.
    EXPECT_EQ(device.canvas.pages, 2);
    EXPECT_EQ(device.canvas.On(1, "r0c").size(), 3u);  // r0c0, r0c1, r0c2
    EXPECT_EQ(device.canvas.On(2, "r0c3").size(), 1u);
    EXPECT_EQ(device.canvas.On(2, "r0c0").size(), 1u);  // the first column in front again
    EXPECT_EQ(device.canvas.On(2, "Page 2").size(), 1u);
}

TEST(ListPrint, CellsAreClippedToTheirColumn)
{
    CFakeDevice device;
    const CTableList list = TwoColumns(1);
    GListPrintJob job(device, list, false, {});
    ASSERT_EQ(job.Print(), PRINT_DONE);
    bool found = false;
    for (const auto& t : device.canvas.texts)
        if (t.text == "r0c1") {
            EXPECT_EQ(t.rect.left, 500);   // half of the page each: equal screen widths
            EXPECT_EQ(t.rect.right, 1000);
            found = true;
        }
    EXPECT_TRUE(found);
    // A cell text wider than its column is cut at the column's edge, not wrapped.
    CTableList wide = TwoColumns(0);
    wide.widths = {900, 100};  // column 1 gets 100 units: 10 characters
    class CLongCells : public CTableList {
    public:
        // Thirty characters need 300 units, three times the width of the column.
        std::string Cell(int, int column) const override { return column == 1 ? std::string(30, 'x') : "t"; }
    } longCells;
    longCells.headings = wide.headings;
    longCells.widths = wide.widths;
    longCells.rows = 1;
    CFakeDevice second;
    GListPrintJob cut(second, longCells, false, {});
    ASSERT_EQ(cut.Print(), PRINT_DONE);
    // Comparing the whole vector also shows that the remaining 20 characters are not drawn as a
    // second text.
    EXPECT_EQ(second.canvas.On(1, "xxx"), std::vector<std::string>{std::string(10, 'x')});
}

TEST(PrintJob, ResultCodes)
{
    // Each case after the first changes only what its result needs; the other answers stay those
    // of a job that succeeds.
    struct Case {
        const char* what;
        bool dialogOk, toFile, fileGiven, hasPrinter, docStarts, refuseEndPage;
        int pageHeight;
        PrintResult expected;
    } cases[] = {
        {"printed", true, false, true, true, true, false, 600, PRINT_DONE},
        {"dialog cancelled", false, false, true, true, true, false, 600, PRINT_CANCELLED},
        {"file name not given", true, true, false, true, true, false, 600, PRINT_NO_FILE},
        {"no printer", true, false, true, false, true, false, 600, PRINT_NO_PRINTER},
        {"document refused", true, false, true, true, false, false, 600, PRINT_NO_PRINTER},
        {"page refused", true, false, true, true, true, true, 600, PRINT_FAILED},
        // Header and footer bands take 40; a page of 45 has no room for the headings.
        {"page too small", true, false, true, true, true, false, 45, PRINT_FAILED},
    };
    for (const Case& c : cases) {
        CFakeDevice device;
        device.dialogOk = c.dialogOk;
        device.toFile = c.toFile;
        device.fileGiven = c.fileGiven;
        device.hasPrinter = c.hasPrinter;
        device.docStarts = c.docStarts;
        device.canvas.refuseEndPage = c.refuseEndPage;
        device.canvas.pageHeight = c.pageHeight;
        // 100 rows take two pages at a height of 600 (54 and 46), so a refused page end comes
        // while rows are still left to print.
        const CTableList list = TwoColumns(100);
        GListPrintJob job(device, list, false, {});
        EXPECT_EQ(job.Print(), c.expected) << c.what;
        // A job that fails after the document has started must still end it, with abort set. The
        // flag is set only in EndDoc, so this also shows that EndDoc was called.
        if (c.expected == PRINT_FAILED) {
            EXPECT_TRUE(device.aborted) << c.what;
        }
        // Cancelling must come before the first page is started.
        if (c.expected == PRINT_CANCELLED) {
            EXPECT_EQ(device.canvas.pages, 0);
        }
    }
}

TEST(PrintJob, DefaultPrinterWithoutDialog)
{
    CFakeDevice device;
    device.dialogOk = false;  // would cancel if shown
    const CTableList list = TwoColumns(1);
    GListPrintJob job(device, list, true, {});
    EXPECT_EQ(job.Print(), PRINT_DONE);
    // Only UseDefaultPrinter sets this flag, so the job took that way and did not merely ignore
    // the dialog's answer.
    EXPECT_TRUE(device.usedDefault);
}
