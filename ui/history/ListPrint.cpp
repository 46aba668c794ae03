/*
 * Prints a list as runs of pages, one run per column set. PrintPages splits the columns by their
 * screen widths and gives each set a fresh GListPrintUnit, whose Print walks the rows while the
 * base class handles page breaks and bands.
 */
#include "ui/history/ListPrint.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/TimeStamp.h"

#include <cstdio>

GListPrintJob::GListPrintJob(IPrintDevice& device, const IPrintList& list, bool defaultPrinter, CPrintFooter footer)
    : GPrintJob(device), m_list(list), m_defaultPrinter(defaultPrinter), m_footer(std::move(footer))
{
}

double GListPrintJob::ColumnLimit(const IPrintCanvas& canvas)
{
    // A page 2100 wide at 60 pixels per centimetre gives 2100 * 60 * 0.01 * 2 / 3 = 840.
    return canvas.PageRect().Width() * canvas.PixelsPerCentimetre() * 0.01 * 2.0 / 3.0;
}

std::vector<GListPrintJob::CColumnSet> GListPrintJob::ColumnSets(const IPrintList& list, double limit)
{
    std::vector<CColumnSet> sets;
    const int count = list.ColumnCount();
    int start = 1;
    double sum = list.ScreenWidth(0);
    for (int i = 1; i < count; ++i) {
        sum += list.ScreenWidth(i);
        // The column that takes the sum past the limit still closes its own set. With five columns
        // of width 100 and a limit of 250 the sum reaches 300 at column 2, giving {1, 2}; it
        // restarts at 100 for column 0, and the last column closes {3, 4}.
        if (sum > limit || i == count - 1) {
            sets.push_back({start, i});
            start = i + 1;
            sum = list.ScreenWidth(0);
        }
    }
    return sets;
}

bool GListPrintJob::PrintPages(IPrintCanvas& canvas)
{
    for (const CColumnSet& set : ColumnSets(m_list, ColumnLimit(canvas))) {
        GListPrintUnit unit(*this, canvas, set.first, set.last);
        if (!unit.Print())
            return false;
    }
    return true;
}

GListPrintUnit::GListPrintUnit(GListPrintJob& job, IPrintCanvas& canvas, int first, int last)
    : GPrintUnit(job, canvas), m_listJob(job)
{
    m_columns.push_back(0);
    for (int c = first; c <= last; ++c)
        m_columns.push_back(c);
    const IPrintList& list = job.List();
    double total = 0;
    for (int c : m_columns)
        total += list.ScreenWidth(c);
    // Shares of the set's total make the columns fill the page: widths 100 and 300 give 0.25 and
    // 0.75. A total of 0 cannot be divided by, so the shares are then 0.
    for (int c : m_columns)
        InsertColumn(list.Heading(c), total > 0 ? list.ScreenWidth(c) / total : 0);
}

bool GListPrintUnit::PrintPageTop()
{
    if (!PrintHeadings())
        return false;
    const CRect page = Canvas().PageRect();
    Canvas().DrawLine(page.left, Y(), page.right, Y());
    AdvanceY(10);
    return true;
}

std::string GListPrintUnit::HeaderText()
{
    CTimeStamp now;
    now.SetNow();
    char page[64];
    std::snprintf(page, sizeof page, LoadResString(IDS_PRINT_PAGE_NUMBER).c_str(), Job().CurrentPage());
    return MakeBandText(now.FormatDate() + " " + now.FormatTime(true), LoadResString(IDS_VELMORA), page);
}

std::string GListPrintUnit::FooterText()
{
    return MakeBandText(m_listJob.Footer().address, m_listJob.Footer().maker, {});
}

bool GListPrintUnit::Print()
{
    // Has to come first: StartPage and the page breaks rely on its line heights and body area. A
    // list without rows still prints one page with headings.
    Prepare();
    if (!StartPage())
        return false;
    const IPrintList& list = m_listJob.List();
    for (int row = 0; row < list.RowCount(); ++row) {
        if (CheckPageBreak(kBodyLine) == Break::Failed)
            return false;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            PrintCell(i, list.Cell(row, m_columns[i]));
        EndRow();
    }
    return EndPage();
}
