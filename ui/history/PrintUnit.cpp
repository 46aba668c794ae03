/*
 * Places bands, headings and cells on the canvas and tracks the current height m_y on the page.
 * Columns are inserted first, Prepare then fixes their pixel positions and the body area,
 * StartPage opens a page, and each row goes through CheckPageBreak, PrintCell and EndRow. Code
 * that switches the canvas font selects Body again before it returns, because PrintCell measures
 * and draws with whatever font is selected.
 */
#include "ui/history/PrintUnit.h"

#include "ui/history/PrintJob.h"

#include <algorithm>

namespace {

constexpr char kCentreMark = 31;
constexpr char kRightMark = 30;

// Drops the last UTF-8 character of the text.
void DropLastCharacter(std::string& text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so bytes are removed up to and including
    // the first of another form: for C3 A9 both go, and no half character is left.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            break;
    }
}

void AppendEscaped(std::string& out, const std::string& part)
{
    for (char c : part) {
        out += c;
        if (c == kCentreMark || c == kRightMark)
            out += c;
    }
}

} // namespace

CBandText ParseBandText(const std::string& text)
{
    CBandText band;
    std::string* part = &band.left;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kCentreMark || c == kRightMark) {
            // Only the same mark twice is a literal; 31 followed by 30, as MakeBandText writes for
            // an empty centre, is two separators.
            if (i + 1 < text.size() && text[i + 1] == c) {
                *part += c;
                ++i;
                continue;
            }
            part = c == kCentreMark ? &band.centre : &band.right;
            continue;
        }
        *part += c;
    }
    return band;
}

std::string MakeBandText(const std::string& left, const std::string& centre, const std::string& right)
{
    std::string text;
    AppendEscaped(text, left);
    text += kCentreMark;
    AppendEscaped(text, centre);
    text += kRightMark;
    AppendEscaped(text, right);
    return text;
}

std::string FitHeading(const IPrintCanvas& canvas, const std::string& heading, int width)
{
    std::string text = heading;
    while (!text.empty() && canvas.TextWidth(text) > width)
        DropLastCharacter(text);
    return text;
}

void GPrintUnit::InsertColumn(const std::string& heading, double fraction)
{
    m_columns.push_back(CPrintColumn{heading, fraction, 0, 0});
}

void GPrintUnit::Prepare()
{
    m_page = m_canvas.PageRect();
    m_canvas.SelectFont(PrintFont::Body);
    m_bodyLine = m_canvas.TextHeight();
    m_canvas.SelectFont(PrintFont::Heading);
    m_headingLine = m_canvas.TextHeight();
    m_canvas.SelectFont(PrintFont::HeaderBand);
    m_headerBand = 2 * m_canvas.TextHeight();
    m_canvas.SelectFont(PrintFont::FooterBand);
    m_footerBand = 2 * m_canvas.TextHeight();
    // On a page 1000 high with header lines of 20 and footer lines of 15, the bands take 40 and 30
    // and the body runs from 40 to 970.
    m_body = {m_page.left, m_page.top + m_headerBand, m_page.right, m_page.bottom - m_footerBand};
    int x = m_page.left;
    for (CPrintColumn& c : m_columns) {
        c.x = x;
        // The cast cuts the fraction off, so rounding does not push the columns past the right
        // edge: three thirds of 1000 become 333 each and end at 999.
        c.width = static_cast<int>(m_page.Width() * c.fraction);
        x += c.width;
    }
    m_canvas.SelectFont(PrintFont::Body);
}

void GPrintUnit::PrintBand(const CRect& area, PrintFont font, const std::string& text)
{
    m_canvas.SelectFont(font);
    const CBandText band = ParseBandText(text);
    const CRect line{area.left, area.top, area.right, area.top + m_canvas.TextHeight()};
    // Each part may take the whole line; they are cut only to the page.
    m_canvas.DrawText(line, FitHeading(m_canvas, band.left, line.Width()), PrintAlign::Left);
    m_canvas.DrawText(line, FitHeading(m_canvas, band.centre, line.Width()), PrintAlign::Centre);
    m_canvas.DrawText(line, FitHeading(m_canvas, band.right, line.Width()), PrintAlign::Right);
    m_canvas.SelectFont(PrintFont::Body);
}

bool GPrintUnit::StartPage()
{
    m_pageOpen = true;
    m_y = m_body.top;
    m_rowHeight = 0;
    if (!m_canvas.StartPage())
        return false;
    PrintBand({m_page.left, m_page.top, m_page.right, m_body.top}, PrintFont::HeaderBand, HeaderText());
    // While this is set, CheckPageBreak fails instead of opening another page, so headings that do
    // not fit cannot send StartPage into endless recursion.
    m_startingPage = true;
    const bool ok = PrintPageTop();
    m_startingPage = false;
    return ok;
}

bool GPrintUnit::EndPage()
{
    m_pageOpen = false;
    PrintBand({m_page.left, m_body.bottom, m_page.right, m_page.bottom}, PrintFont::FooterBand, FooterText());
    const bool ok = m_canvas.EndPage();
    // Goes up after the footer is drawn, so a page's header and footer see the same number, and
    // goes up even if the device refused the page's end.
    m_job.NextPage();
    return ok;
}

GPrintUnit::Break GPrintUnit::CheckPageBreak(int height)
{
    if (height == kBodyLine)
        height = m_bodyLine;
    else if (height == kHeadingLine)
        height = m_headingLine;
    // A row may end exactly on the body's bottom: with the bottom at 970, a line of 20 fits from
    // 950 but not from 951.
    if (m_y + height <= m_body.bottom)
        return Break::None;
    // A page that is being opened, or one with nothing on it yet, has no more room to give.
    if (m_startingPage || m_y == m_body.top)
        return Break::Failed;
    // The height is checked again after the break, since the derived unit's page top may already
    // have used part of the new body.
    if (!EndPage() || !StartPage() || m_y + height > m_body.bottom)
        return Break::Failed;
    return Break::NewPage;
}

bool GPrintUnit::PrintHeadings()
{
    if (CheckPageBreak(kHeadingLine) == Break::Failed)
        return false;
    m_canvas.SelectFont(PrintFont::Heading);
    for (const CPrintColumn& c : m_columns) {
        const CRect cell{c.x, m_y, c.x + c.width, m_y + m_headingLine};
        m_canvas.DrawText(cell, FitHeading(m_canvas, c.heading, c.width), PrintAlign::Left);
    }
    m_canvas.SelectFont(PrintFont::Body);
    // Set directly and not by the cells, so the line is used up even when the headings are empty
    // or cut to nothing.
    m_rowHeight = m_headingLine;
    EndRow();
    return true;
}

void GPrintUnit::PrintCell(std::size_t column, const std::string& text)
{
    if (text.empty() || column >= m_columns.size())
        return;
    const CPrintColumn& c = m_columns[column];
    m_canvas.DrawText({c.x, m_y, c.x + c.width, m_y + m_bodyLine}, FitHeading(m_canvas, text, c.width), PrintAlign::Left);
    m_rowHeight = std::max(m_rowHeight, m_bodyLine);
}

// Moves down by the height the row's cells have set; a row with no printed cell has height 0 and
// leaves m_y where it is.
void GPrintUnit::EndRow()
{
    m_y += m_rowHeight;
    m_rowHeight = 0;
}
