/*
 * Draws a bar chart into an off-screen bitmap, and shows, saves and prints that bitmap. Changes to
 * the bars normally end in RedrawAll, which sizes the bitmap, draws into it and asks for a
 * repaint; OnPaint then copies it to the window, at its own size or stretched. A caller adding
 * many bars can pass false for repaint and redraw with the last one. Pointer moves are matched
 * against the chart as displayed, and the text of the bar that is hit goes to a pop-up.
 */
#include "ui/history/BarChartWnd.h"

#include "model/NumberText.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/history/BmpFile.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/popupwin.h>
#include <wx/printdlg.h>
#include <wx/dcprint.h>

#include <sstream>

namespace {

wxColour ToColour(ChartColor c)
{
    return wxColour(static_cast<unsigned char>(ChartRed(c)), static_cast<unsigned char>(ChartGreen(c)),
                    static_cast<unsigned char>(ChartBlue(c)));
}

wxFont ChartFont(bool bold = false, int points = 7)
{
    return wxFont(wxFontInfo(points).FaceName("Tahoma").Bold(bold));
}

} // namespace

// The rounded pop-up that names the bar under the pointer; it hides 4000 ms after it was shown.
class CBarTipWnd : public wxPopupWindow {
public:
    explicit CBarTipWnd(wxWindow* parent) : wxPopupWindow(parent), m_timer(this)
    {
        SetSize(300, 100);
        // wxAutoBufferedPaintDC needs this style; the background is then not erased separately,
        // and OnPaint must cover the whole area.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CBarTipWnd::OnPaint, this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Hide(); });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Hide(); });
    }

    void ShowText(const std::string& text, const wxPoint& screen)
    {
        // Repeating the same text at the same point changes nothing and, above all, does not
        // restart the timer, so the tip still expires under a resting pointer.
        if (IsShown() && text == m_text && screen == m_at)
            return;
        m_text = text;
        m_at = screen;
        // The offset keeps the tip below and to the right of the pointer instead of under it.
        wxPoint place = screen + wxPoint(10, 20);
        // GetFromPoint gives a negative number for a point on no display; display 0 is used then.
        const wxRect area = wxDisplay(wxDisplay::GetFromPoint(screen) < 0 ? 0u : static_cast<unsigned>(wxDisplay::GetFromPoint(screen))).GetGeometry();
        // With a right edge of 1919 and the pointer at x 1700, the tip would span 1710 to 2010, so
        // it moves to 1919 - 300 - 4 = 1615.
        if (place.x + 300 > area.GetRight())
            place.x = area.GetRight() - 300 - 4;
        // At the bottom the tip flips above the pointer: with a bottom edge of 1079 and the
        // pointer at y 1000, 1020 + 100 is too low and y becomes 896.
        if (place.y + 100 > area.GetBottom())
            place.y = screen.y - 100 - 4;
        Move(place);
        if (!IsShown())
            Show();
        Refresh();
        // Starting a running timer restarts it, so a tip with new text or a new place gets the
        // full 4000 ms.
        m_timer.StartOnce(4000);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(wxBrush(wxColour(255, 255, 220)));
        dc.SetPen(wxPen(wxColour(240, 210, 80), 2));
        dc.DrawRoundedRectangle(1, 1, size.GetWidth() - 2, size.GetHeight() - 2, 5);
        std::istringstream lines(m_text);
        std::string line;
        int y = 2, index = 0;
        // The first line is bold orange, the second green and later ones grey. They start at y 2,
        // 28, 54 and 80, so a fourth line is the last to begin inside the 100-pixel height.
        while (std::getline(lines, line)) {
            dc.SetFont(ChartFont(index == 0, 12));
            dc.SetTextForeground(index == 0 ? wxColour(255, 100, 0) : index == 1 ? wxColour(10, 100, 10) : wxColour(0x96, 0x96, 0x96));
            dc.DrawText(ToWx(line), 6, y);
            y += 26;
            ++index;
        }
    }

    wxTimer m_timer;
    std::string m_text;
    wxPoint m_at;
};

CBarChartWnd::CBarChartWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, const std::string& title)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE), m_title(title)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Created before the handlers are bound, since OnMotion and OnLeave use it without a test. As
    // a child window it is destroyed together with the chart, so nothing here deletes it.
    m_tip = new CBarTipWnd(this);
    Bind(wxEVT_PAINT, &CBarChartWnd::OnPaint, this);
    Bind(wxEVT_MOTION, &CBarChartWnd::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CBarChartWnd::OnLeave, this);
    Bind(wxEVT_SIZE, &CBarChartWnd::OnSize, this);
    RedrawAll();
}

CBarChartWnd::~CBarChartWnd() = default;

void CBarChartWnd::AddBar(double value, const std::string& label, ChartColor color, bool repaint)
{
    m_bars.Append(CBar{label, value, color});
    if (repaint)
        RedrawAll();
}

void CBarChartWnd::AddBar(const std::string& value, const std::string& label, ChartColor color, bool repaint)
{
    AddBar(WideToDouble(value), label, color, repaint);
}

void CBarChartWnd::InsertBar(double value, const std::string& label, ChartColor color, bool repaint)
{
    m_bars.InsertFront(CBar{label, value, color});
    if (repaint)
        RedrawAll();
}

void CBarChartWnd::RemoveAt(std::size_t index)
{
    m_bars.RemoveAt(index);
    RedrawAll();
}

void CBarChartWnd::RemoveAll()
{
    m_bars.RemoveAll();
    RedrawAll();
}

void CBarChartWnd::Reset()
{
    m_bars.RemoveAll();
    m_content = wxSize();
    RedrawAll();
}

void CBarChartWnd::ShowLabels(bool show, bool repaint)
{
    m_bars.showLabels = show;
    if (repaint)
        RedrawAll();
}

void CBarChartWnd::ShowGrid(bool show, bool repaint)
{
    m_showGrid = show;
    if (repaint)
        RedrawAll();
}

void CBarChartWnd::ShowBarText(int mode, bool show, bool repaint)
{
    m_bars.barTextMode = mode;
    m_bars.showBarText = show;
    if (repaint)
        RedrawAll();
}

void CBarChartWnd::ShowTooltip(bool show)
{
    m_tooltips = show;
    // Closes a tip that is already up, which would otherwise stay until its timer ran out or the
    // pointer moved.
    if (!show && m_tip != nullptr)
        m_tip->Hide();
}

void CBarChartWnd::SetScale(bool stretch)
{
    m_stretch = stretch;
    // Stretching affects only the copy made in OnPaint, so a repaint is enough and the bitmap
    // stays as it is.
    Refresh();
}

void CBarChartWnd::SetTitle(const std::string& title)
{
    m_title = title;
    RedrawAll();
}

void CBarChartWnd::SetBkColor(ChartColor color)
{
    m_background = color;
    RedrawAll();
}

void CBarChartWnd::SetGridLines(int horizontal, int vertical, bool defaultMode, int step)
{
    // Default mode zeroes both values and takes the step, or 10 when the step is not positive.
    // Otherwise the step is ignored and a zero keeps the earlier value: (5, 0, false, 0) changes
    // only the horizontal one. The grid is part of the bitmap, so new settings show with the next
    // RedrawAll.
    if (defaultMode) {
        m_gridHorizontal = m_gridVertical = 0;
        m_gridStep = step > 0 ? step : 10;
        return;
    }
    if (horizontal != 0)
        m_gridHorizontal = horizontal;
    if (vertical != 0)
        m_gridVertical = vertical;
}

void CBarChartWnd::Rebuild()
{
    const wxSize client = GetClientSize();
    // The bitmap is as wide as the bars need but never narrower than the window: bars of 900 in a
    // window of 600 give 900, bars of 300 give 600. Both sides are kept at 1 or more, because a
    // window without a size yet would otherwise ask for an invalid bitmap.
    m_content = wxSize(std::max(m_bars.ContentWidth(), client.GetWidth()), std::max(client.GetHeight(), 1));
    m_content.SetWidth(std::max(m_content.GetWidth(), 1));
    m_bitmap = wxBitmap(m_content.GetWidth(), m_content.GetHeight(), 24);
}

void CBarChartWnd::DrawContent()
{
    // The bitmap stays selected into this DC until the method returns, so it must not be copied or
    // converted before then.
    wxMemoryDC dc(m_bitmap);
    const int width = m_content.GetWidth(), height = m_content.GetHeight();
    const wxColour background = ToColour(m_background);
    dc.SetBackground(wxBrush(background));
    dc.Clear();

    if (m_showGrid) {
        // Leaves room for the title strip and, when shown, the labels: a height of 200 gives 167
        // with labels and 177 without.
        const int gridHeight = height - 23 - (m_bars.showLabels ? 10 : 0);
        dc.SetPen(wxPen(ToColour(DarkenColor(m_background, 50)), 1));
        for (int x : GridLinePositions(width, m_gridVertical, m_gridStep))
            dc.DrawLine(x, 0, x, gridHeight);
        // Horizontal lines are measured upwards from the bottom of the grid: position 30 in a grid
        // height of 167 is drawn at y 137.
        for (int y : GridLinePositions(gridHeight, m_gridHorizontal, m_gridStep))
            dc.DrawLine(0, gridHeight - y, width, gridHeight - y);
    }

    m_bars.background = m_background;
    dc.SetFont(ChartFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    // Without a pen, DrawRectangle adds no outline and a bar keeps the exact size it was given.
    dc.SetPen(*wxTRANSPARENT_PEN);
    // With a height of 200 and labels on this is 198 - 30 + 1 = 169, which is 11 pixels above the
    // title strip at 180.
    const int labelTop = (height - 2) - (m_bars.showLabels ? 30 : 20) + 1;
    for (std::size_t i = 0; i < m_bars.Count(); ++i) {
        const auto paint = m_bars.PaintBar(i, height);
        // The rectangles of one bar are drawn in the order given, so a later one covers an earlier
        // one where they overlap.
        for (const CBarPaint& p : paint) {
            dc.SetBrush(wxBrush(ToColour(p.color)));
            dc.DrawRectangle(p.x, p.y, p.width, p.height);
        }
        const int x = static_cast<int>(i) * CBarList::kPitch;
        const int barHeight = m_bars.BarHeight(i, height);
        // A negative bar height counts as 0, which puts the bar's text just above the base line.
        const int top = m_bars.BarBottom(height) - std::max(barHeight, 0);
        if (m_bars.showBarText)
            dc.DrawText(ToWx(m_bars.BarText(i)), x, top - 11);
        if (m_bars.showLabels)
            dc.DrawText(ToWx(m_bars.LabelAt(i)), x, labelTop);
    }

    // The title strip with a shadow under the title.
    dc.SetBrush(wxBrush(background));
    // Painted after the bars, so the strip covers anything that reached into the bottom 20 rows.
    dc.DrawRectangle(0, height - 20, width, 20);
    dc.SetFont(ChartFont(false, 9));
    const wxString title = ToWx(m_title);
    const wxSize extent = dc.GetTextExtent(title);
    // Centres the title in the strip: width 400, height 200 and a text of 100 by 14 give tx 150
    // and ty 183. A title wider than the bitmap gets a negative tx and is cut at both ends.
    const int tx = (width - extent.GetWidth()) / 2, ty = height - 20 + (20 - extent.GetHeight()) / 2;
    dc.SetTextForeground(wxColour(0xC8, 0xC8, 0xC8));
    // The grey copy goes first, two pixels down and right, so that the black title lies on top of
    // it.
    dc.DrawText(title, tx + 2, ty + 2);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(title, tx, ty);

    // The frame needs an empty brush, or the rectangle would fill over the finished chart.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(ToColour(DarkenColor(m_background, 100)), 1));
    dc.DrawRectangle(0, 0, width, height);
}

void CBarChartWnd::RedrawAll()
{
    // The order matters: Rebuild supplies a new bitmap of the current size, DrawContent fills it,
    // and Refresh only schedules the paint that shows it.
    Rebuild();
    DrawContent();
    Refresh();
}

wxImage CBarChartWnd::Picture() const
{
    return m_bitmap.IsOk() ? m_bitmap.ConvertToImage() : wxImage();
}

void CBarChartWnd::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    if (!m_bitmap.IsOk())
        RedrawAll();
    wxMemoryDC source(m_bitmap);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(ToColour(m_background)));
    dc.Clear();
    if (m_stretch)
        dc.StretchBlit(0, 0, client.GetWidth(), client.GetHeight(), &source, 0, 0, m_content.GetWidth(), m_content.GetHeight());
    else
        dc.Blit(0, 0, m_content.GetWidth(), m_content.GetHeight(), &source, 0, 0);
}

int CBarChartWnd::BarAt(const wxPoint& p) const
{
    const wxSize client = GetClientSize();
    // The limits are those of the chart as displayed: the window when stretched, else the bitmap.
    // HitTest gets both widths because the pointer is in displayed pixels: with 800 pixels of
    // content drawn into 400, x 100 lies over content x 200.
    const int drawn = m_stretch ? client.GetWidth() : m_content.GetWidth();
    const int tall = m_stretch ? client.GetHeight() : m_content.GetHeight();
    if (p.x < 0 || p.y < 0 || p.x >= drawn || p.y >= tall)
        return -1;
    return m_bars.HitTest(p.x, drawn, m_content.GetWidth());
}

void CBarChartWnd::OnMotion(wxMouseEvent& event)
{
    const int index = BarAt(event.GetPosition());
    // The index may be -1 for a point outside the chart; an empty text is what hides the tip.
    const std::string text = m_bars.TooltipText(index);
    if (text.empty() || !m_tooltips) {
        m_tip->Hide();
        return;
    }
    m_tip->ShowText(text, ClientToScreen(event.GetPosition()));
}

void CBarChartWnd::OnLeave(wxMouseEvent&)
{
    m_tip->Hide();
}

void CBarChartWnd::OnSize(wxSizeEvent& event)
{
    // Skipped so that wx's own size handling still runs; the redraw is needed because the bitmap's
    // size follows the window.
    event.Skip();
    RedrawAll();
}

bool CBarChartWnd::SaveToFile(const std::string& requested)
{
    std::string path = requested;
    // The dialog and the added extension apply only to an empty request; a path passed in is used
    // exactly as given.
    if (path.empty()) {
        wxFileDialog dialog(this, wxEmptyString, wxEmptyString, wxEmptyString, Tr("Bitmap file") + " (*.Bmp)|*.Bmp",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) {
            m_lastError = "Canceled by user";
            return false;
        }
        path = FromWx(dialog.GetPath());
        // Just these three spellings count as an extension, so "chart" becomes "chart.bmp" and
        // "chart.bMP" becomes "chart.bMP.bmp".
        if (!path.ends_with(".bmp") && !path.ends_with(".Bmp") && !path.ends_with(".BMP"))
            path += ".bmp";
    }
    const wxImage image = Picture();
    if (!image.IsOk()) {
        m_lastError = "Cannot create file";
        return false;
    }
    return WriteBmpFile(path, image.GetWidth(), image.GetHeight(), image.GetData(), m_lastError);
}

void CBarChartWnd::Print()
{
    wxPrintDialogData data;
    data.EnablePageNumbers(false);
    data.EnableSelection(false);
    data.EnablePrintToFile(false);
    wxPrintDialog dialog(this, &data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // GetPrintDC hands the DC over to the caller, so each way out from here on has to delete it.
    wxDC* dc = dialog.GetPrintDC();
    if (dc == nullptr || !dc->IsOk()) {
        delete dc;
        return;
    }
    const std::string name = LoadResString(IDS_VELMORA) + " - " + m_title;
    if (dc->StartDoc(ToWx(name))) {
        dc->StartPage();
        wxMemoryDC source(m_bitmap);
        const wxSize page = dc->GetSize();
        // The chart fills the page in both directions without keeping its proportions: 800 by 400
        // on a page of 2000 by 3000 grows 2.5 times in width and 7.5 times in height.
        dc->StretchBlit(0, 0, page.GetWidth(), page.GetHeight(), &source, 0, 0, m_content.GetWidth(), m_content.GetHeight());
        dc->EndPage();
        dc->EndDoc();
    }
    delete dc;
}
