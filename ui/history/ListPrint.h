// Printing a report list as a table: a header band (date and time, the program's title, the page
// number), the column headings and a rule on every page, one line per row, and a footer band.
// Columns too wide for a page are split into sets; the whole list is printed once per set, each
// time with the first column in front, the page numbers running on.
#pragma once

#include "ui/history/PrintJob.h"
#include "ui/history/PrintUnit.h"

#include <string>
#include <vector>

// The list being printed: a wxListCtrl in the program, a table in tests.
class IPrintList {
public:
    virtual ~IPrintList() = default;
    virtual int ColumnCount() const = 0;
    virtual std::string Heading(int column) const = 0;
    virtual int ScreenWidth(int column) const = 0;
    virtual int RowCount() const = 0;
    virtual std::string Cell(int row, int column) const = 0;
};

// The footer's texts: the maker's web address (left) and name (centre), from the profile.
struct CPrintFooter {
    std::string address, maker;
};

class GListPrintJob : public GPrintJob {
public:
    GListPrintJob(IPrintDevice& device, const IPrintList& list, bool defaultPrinter, CPrintFooter footer);

    // The column sets for a page width: each set's first and last column (column 0 is printed
    // in front of every set). A list of column 0 alone has none.
    struct CColumnSet {
        int first, last;
    };
    static std::vector<CColumnSet> ColumnSets(const IPrintList& list, double limit);
    // The widest sum of screen widths one set may have for the canvas.
    static double ColumnLimit(const IPrintCanvas& canvas);

    const IPrintList& List() const { return m_list; }
    const CPrintFooter& Footer() const { return m_footer; }

protected:
    bool UsesPrintDialog() const override { return !m_defaultPrinter; }
    bool PrintPages(IPrintCanvas& canvas) override;

private:
    const IPrintList& m_list;
    bool m_defaultPrinter;
    CPrintFooter m_footer;
};

class GListPrintUnit : public GPrintUnit {
public:
    GListPrintUnit(GListPrintJob& job, IPrintCanvas& canvas, int first, int last);
    // Prints every row for the set; false when printing failed.
    bool Print();

protected:
    bool PrintPageTop() override;
    std::string HeaderText() override;
    std::string FooterText() override;

private:
    GListPrintJob& m_listJob;
    std::vector<int> m_columns;  // column 0, then the set's columns
};
