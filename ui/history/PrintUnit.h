// Lays printed text out on a job's pages: columns as fractions of the page width, a header and a
// footer band on every page, rows with page breaks before a row that would pass the body area.
#pragma once

#include "ui/history/PrintCanvas.h"

#include <string>
#include <vector>

class GPrintJob;

struct CPrintColumn {
    std::string heading;
    double fraction = 0;  // of the page width
    int x = 0, width = 0;
};

// A band text's three parts: before character 31 left-aligned, after it centred, after
// character 30 right-aligned; a doubled separator stands for the character itself.
struct CBandText {
    std::string left, centre, right;
};
CBandText ParseBandText(const std::string& text);
std::string MakeBandText(const std::string& left, const std::string& centre, const std::string& right);

// The longest start of the text (whole characters) that fits the width, cut from its end: how
// headings and cells are kept inside their columns.
std::string FitHeading(const IPrintCanvas& canvas, const std::string& heading, int width);

class GPrintUnit {
public:
    GPrintUnit(GPrintJob& job, IPrintCanvas& canvas) : m_job(job), m_canvas(canvas) {}
    virtual ~GPrintUnit() = default;

    void InsertColumn(const std::string& heading, double fraction);
    const std::vector<CPrintColumn>& Columns() const { return m_columns; }

    // Line heights from the fonts, the body area between the bands, the column positions.
    void Prepare();
    // Opens a page: the header band, then what the derived unit prints at a page's top.
    // False when the device refuses the page.
    bool StartPage();
    // Closes the page: the footer band; the job's page number goes up.
    bool EndPage();
    // Ends the page and starts a new one when a row of the height (kBodyLine, kHeadingLine or
    // pixels) would pass the body area. Failed when the device refused a page or not even a
    // fresh page has room for the row.
    enum class Break { None, NewPage, Failed };
    static constexpr int kBodyLine = -2;
    static constexpr int kHeadingLine = -1;
    Break CheckPageBreak(int height);
    // The headings of the columns on one line, each cut to fit.
    bool PrintHeadings();
    // A cell of the current row, clipped to its column; nothing for an empty text.
    void PrintCell(std::size_t column, const std::string& text);
    void EndRow();

    int BodyLineHeight() const { return m_bodyLine; }
    int HeadingLineHeight() const { return m_headingLine; }
    int Y() const { return m_y; }
    void AdvanceY(int dy) { m_y += dy; }
    const CRect& BodyArea() const { return m_body; }
    bool PageOpen() const { return m_pageOpen; }

protected:
    // What a new page gets after its header band (the list printout: its headings).
    virtual bool PrintPageTop() { return true; }
    virtual std::string HeaderText() { return {}; }
    virtual std::string FooterText() { return {}; }
    GPrintJob& Job() { return m_job; }
    IPrintCanvas& Canvas() { return m_canvas; }

private:
    void PrintBand(const CRect& area, PrintFont font, const std::string& text);

    GPrintJob& m_job;
    IPrintCanvas& m_canvas;
    std::vector<CPrintColumn> m_columns;
    int m_bodyLine = 0, m_headingLine = 0, m_headerBand = 0, m_footerBand = 0;
    CRect m_page, m_body;
    int m_y = 0, m_rowHeight = 0;
    bool m_pageOpen = false;
    bool m_startingPage = false;
};
