/*
 * Binds the print framework to wxWidgets: a canvas that draws on a wxDC, devices that make the DC
 * for a printer or a PostScript file, and a list control read as a table. A device creates its DC
 * and canvas in ShowDialog or UseDefaultPrinter, before StartDoc; the canvas draws through that
 * DC, so the DC must outlive it. The font scale is worked out at the first SelectFont and then
 * kept.
 */
#include "ui/history/WxPrinting.h"

#include "platform/Profile.h"
#include "ui/WxText.h"

#include <wx/dcprint.h>
#include <wx/dcscreen.h>
#include <wx/gdicmn.h>
#include <wx/dcps.h>
#include <wx/listctrl.h>
#include <wx/printdlg.h>

namespace {

wxFont FontOf(PrintFont font)
{
    switch (font) {
    case PrintFont::Heading: return wxFont(wxFontInfo(9).FaceName("Arial").Bold());
    case PrintFont::Body: return wxFont(wxFontInfo(9).FaceName("Arial"));
    case PrintFont::HeaderBand: return wxFont(wxFontInfo(11).FaceName("Garamond"));
    case PrintFont::FooterBand: return wxFont(wxFontInfo(9).FaceName("Garamond"));
    }
    // Reached only for a value outside the enum, as each PrintFont has its case.
    return *wxNORMAL_FONT;
}

} // namespace

// Nothing is set on the DC here: a PostScript DC takes settings only once its document started.
CDcPrintCanvas::CDcPrintCanvas(wxDC& dc) : m_dc(dc) {}

double CDcPrintCanvas::FontScale() const
{
    if (m_fontScale > 0)
        return m_fontScale;
    // Stored before the checks, so a DC without usable sizes is settled at 1.0 and not measured
    // again.
    m_fontScale = 1.0;
    const wxSize size = m_dc.GetSize(), mm = m_dc.GetSizeMM();
    const int screenPpi = wxGetDisplayPPI().GetHeight();
    if (size.GetHeight() <= 0 || mm.GetHeight() <= 0 || screenPpi <= 0)
        return m_fontScale;
    // Dots per inch from the page's height, with 25.4 mm to the inch: 7016 pixels over 297 mm are
    // about 600.
    const double devicePpi = size.GetHeight() / (mm.GetHeight() / 25.4);
    // Widths compare better than heights, which carry each DC's own line spacing.
    const wxString sample = "The quick brown fox jumps over the lazy dog 0123456789";
    wxScreenDC screen;
    screen.SetFont(FontOf(PrintFont::Body));
    // The sample's screen width brought to the device's resolution: 300 pixels at 96 per inch
    // become 1875 at 600. If the DC then measures 1500, the scale is 1.25.
    const double expected = screen.GetTextExtent(sample).GetWidth() * devicePpi / screenPpi;
    // Leaves the unscaled body font on the DC; SelectFont sets its own font only after FontScale
    // has returned.
    const_cast<wxDC&>(m_dc).SetFont(FontOf(PrintFont::Body));
    const int measured = m_dc.GetTextExtent(sample).GetWidth();
    if (measured > 0 && expected > 0)
        m_fontScale = expected / measured;
    return m_fontScale;
}

CRect CDcPrintCanvas::PageRect() const
{
    const wxSize size = m_dc.GetSize();
    return {0, 0, size.GetWidth(), size.GetHeight()};
}

double CDcPrintCanvas::PixelsPerCentimetre() const
{
    const wxSize size = m_dc.GetSize(), mm = m_dc.GetSizeMM();
    // Ten millimetres to the centimetre: 4960 pixels over 210 mm give about 236. Without a width
    // in millimetres, the DC's dots per inch are divided by 2.54 instead.
    return mm.GetWidth() > 0 ? size.GetWidth() * 10.0 / mm.GetWidth() : m_dc.GetPPI().GetWidth() / 2.54;
}

void CDcPrintCanvas::SelectFont(PrintFont font)
{
    wxFont f = FontOf(font);
    f.SetFractionalPointSize(f.GetFractionalPointSize() * FontScale());
    m_dc.SetFont(f);
}

int CDcPrintCanvas::TextHeight() const
{
    return m_dc.GetCharHeight();
}

int CDcPrintCanvas::TextWidth(const std::string& text) const
{
    return m_dc.GetTextExtent(ToWx(text)).GetWidth();
}

void CDcPrintCanvas::DrawText(const CRect& rect, const std::string& text, PrintAlign align)
{
    if (text.empty())
        return;
    // The layout cuts texts to their rectangles; no clipping region is set, since a PostScript
    // DC loses its font when a clipping region ends.
    const wxRect area(rect.left, rect.top, rect.Width(), rect.Height());
    const int alignment = (align == PrintAlign::Left ? wxALIGN_LEFT : align == PrintAlign::Centre ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_RIGHT) |
                          wxALIGN_TOP;
    m_dc.DrawLabel(ToWx(text), area, alignment);
}

void CDcPrintCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    m_dc.DrawLine(x1, y1, x2, y2);
}

bool CDcPrintCanvas::StartPage()
{
    m_dc.StartPage();
    m_dc.SetPen(*wxBLACK_PEN);
    m_dc.SetTextForeground(*wxBLACK);
    // The StartPage of wxDC returns nothing, so the DC's state serves as the result.
    return m_dc.IsOk();
}

bool CDcPrintCanvas::EndPage()
{
    m_dc.EndPage();
    return m_dc.IsOk();
}

CWxPrintDevice::CWxPrintDevice(wxWindow* parent) : m_parent(parent) {}
CWxPrintDevice::~CWxPrintDevice() = default;

bool CWxPrintDevice::ShowDialog()
{
    wxPrintDialogData dialogData(m_data);
    dialogData.EnablePageNumbers(false);
    dialogData.EnableSelection(false);
    wxPrintDialog dialog(m_parent, &dialogData);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // GetPrintDC hands the new DC over to the caller, so m_dc takes ownership.
    m_dc.reset(dialog.GetPrintDC());
    // A missing or bad DC leaves m_canvas untouched, yet true is returned: GPrintJob::Print would
    // report false as PRINT_CANCELLED although the user accepted the dialog.
    if (m_dc && m_dc->IsOk())
        m_canvas = std::make_unique<CDcPrintCanvas>(*m_dc);
    return true;
}

bool CWxPrintDevice::UseDefaultPrinter()
{
    m_dc = std::make_unique<wxPrinterDC>(m_data);
    // GPrintJob::Print turns false from here into PRINT_NO_PRINTER.
    if (!m_dc->IsOk())
        return false;
    m_canvas = std::make_unique<CDcPrintCanvas>(*m_dc);
    return true;
}

bool CWxPrintDevice::StartDoc(const std::string& name)
{
    return m_dc && m_dc->StartDoc(ToWx(name));
}

void CWxPrintDevice::EndDoc(bool /*abort*/)
{
    // wxWidgets has no way to abandon a document once started: its pages are ended as they are.
    if (m_dc)
        m_dc->EndDoc();
}

CPostScriptPrintDevice::CPostScriptPrintDevice(std::string path) : m_path(std::move(path))
{
    m_data.SetFilename(ToWx(m_path));
    m_data.SetPrintMode(wxPRINT_MODE_FILE);
    m_data.SetPaperId(wxPAPER_A4);
}

CPostScriptPrintDevice::~CPostScriptPrintDevice() = default;

// Shows nothing, as the path, file mode and paper are already in m_data. If the DC cannot be made,
// GPrintJob::Print reports PRINT_CANCELLED.
bool CPostScriptPrintDevice::ShowDialog()
{
    m_dc = std::make_unique<wxPostScriptDC>(m_data);
    if (!m_dc->IsOk())
        return false;
    m_canvas = std::make_unique<CDcPrintCanvas>(*m_dc);
    return true;
}

bool CPostScriptPrintDevice::StartDoc(const std::string& name)
{
    return m_dc && m_dc->StartDoc(ToWx(name));
}

void CPostScriptPrintDevice::EndDoc(bool /*abort*/)
{
    if (m_dc)
        m_dc->EndDoc();
}

int CListCtrlPrintList::ColumnCount() const
{
    return m_list.GetColumnCount();
}

std::string CListCtrlPrintList::Heading(int column) const
{
    wxListItem item;
    // The mask names the text as the field GetColumn is to fill in.
    item.SetMask(wxLIST_MASK_TEXT);
    if (!m_list.GetColumn(column, item))
        return {};
    // The cut, made in Cell too, bounds the work of FitHeading, which measures the text again
    // after each character it drops.
    return FromWx(item.GetText().Left(400));
}

int CListCtrlPrintList::ScreenWidth(int column) const
{
    return m_list.GetColumnWidth(column);
}

int CListCtrlPrintList::RowCount() const
{
    return m_list.GetItemCount();
}

std::string CListCtrlPrintList::Cell(int row, int column) const
{
    return FromWx(m_list.GetItemText(row, column).Left(400));
}

CPrintFooter ReadPrintFooter()
{
    CPrintFooter footer;
    // Without a profile both texts stay empty; the fallback for the maker's name applies only when
    // there is a profile.
    if (const CProfile* profile = AppProfile()) {
        footer.address = profile->GetString("Print", "MakerAddress");
        footer.maker = profile->GetString("Print", "MakerName", "Velmora-Orvane");
    }
    return footer;
}
