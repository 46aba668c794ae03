/*
 * Turns size, mouse and paint events into calls on m_layout and applies the rectangles it returns
 * to the child windows. A derived dialog calls InitLayout first and then registers anchors and
 * gaps, because InitLayout resets the layout. Until then size events move nothing. A press on a
 * gap starts a drag, motion moves the neighbours, and release, lost capture or a resize ends it
 * through StopDrag.
 */
#include "ui/DlgReSizeBase.h"

#include <wx/dcclient.h>
#include <wx/brush.h>

CDlgReSizeBase::CDlgReSizeBase(wxWindow* parent, const wxString& title, const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX)
{
    Bind(wxEVT_SIZE, &CDlgReSizeBase::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CDlgReSizeBase::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CDlgReSizeBase::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CDlgReSizeBase::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDlgReSizeBase::OnCaptureLost, this);
    Bind(wxEVT_PAINT, &CDlgReSizeBase::OnPaint, this);
}

CRect CDlgReSizeBase::RectOf(const wxWindow* control)
{
    if (control == nullptr)
        return {};
    const wxRect r = control->GetRect();
    // wxRect's right and bottom are the last pixels inside, while CRect's lie one past them: x 10
    // with width 50 gives GetRight() 59, stored as 60, so Width() is 50 again in MoveAll.
    return {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

void CDlgReSizeBase::InitLayout()
{
    const wxSize size = GetClientSize();
    m_layout.Reset(size.GetWidth(), size.GetHeight());
    m_initialised = true;
}

void CDlgReSizeBase::AddAnchor(wxWindow* control, int move, int size)
{
    m_layout.AddAnchor(control, move, size, RectOf(control));
}

void CDlgReSizeBase::AddLeftRightGap(wxWindow* left, wxWindow* right)
{
    m_layout.AddLeftRightGap(left, RectOf(left), right, RectOf(right));
}

void CDlgReSizeBase::AddTopBottomGap(wxWindow* upper, wxWindow* lower)
{
    m_layout.AddTopBottomGap(upper, RectOf(upper), lower, RectOf(lower));
}

void CDlgReSizeBase::MoveAll(const std::vector<CResizeLayout::CMove>& moves)
{
    for (const auto& m : moves) {
        // The layout hands back the pointers that the Add functions registered; those all take a
        // wxWindow*, which is what makes this cast valid.
        auto* window = const_cast<wxWindow*>(static_cast<const wxWindow*>(m.control));
        window->SetSize(m.rect.left, m.rect.top, m.rect.Width(), m.rect.Height());
        window->Refresh();
    }
}

void CDlgReSizeBase::ResizeControls()
{
    if (!m_initialised)
        return;
    const wxSize size = GetClientSize();
    MoveAll(m_layout.Place(size.GetWidth(), size.GetHeight()));
}

void CDlgReSizeBase::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // A running drag started from the old geometry, so it ends before the controls are placed
    // anew.
    StopDrag();
    ResizeControls();
}

void CDlgReSizeBase::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint p = event.GetPosition();
    if (!m_layout.BeginDrag({p.x, p.y}))
        return;
    SetCursor(wxCursor(m_layout.DragKind() == GapKind::LeftRight ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
    // Capture keeps motion and release coming when the pointer leaves the dialog; wxWidgets does
    // not allow a window to capture twice, hence the test.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void CDlgReSizeBase::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint p = event.GetPosition();
    if (m_layout.Dragging()) {
        const auto moves = m_layout.DragTo({p.x, p.y});
        if (!moves.empty()) {
            MoveAll(moves);
            Refresh();
        }
        return;
    }
    const auto hit = m_layout.HitTest({p.x, p.y});
    if (hit.Empty())
        SetCursor(wxNullCursor);
    else
        SetCursor(wxCursor(hit.kind == GapKind::LeftRight ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
}

void CDlgReSizeBase::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    StopDrag();
}

// wxWidgets requires a window that captures the mouse to handle this event.
void CDlgReSizeBase::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    StopDrag();
}

void CDlgReSizeBase::StopDrag()
{
    // Release, resize and lost capture can all arrive for one drag, or without one; only the first
    // call during a drag does anything.
    if (!m_layout.Dragging())
        return;
    m_layout.EndDrag();
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxNullCursor);
    Refresh();
}

void CDlgReSizeBase::OnPaint(wxPaintEvent&)
{
    // A paint handler must create its wxPaintDC even when there is no tracker to draw.
    wxPaintDC dc(this);
    // The drag tracker: a hatched band in the gap, drawn with the dialog so that it never
    // paints over a control and goes with the next repaint.
    const CRect t = m_layout.Tracker();
    if (t.Width() > 0 && t.Height() > 0) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(96, 96, 96), wxBRUSHSTYLE_CROSSDIAG_HATCH));
        dc.DrawRectangle(t.left, t.top, t.Width(), t.Height());
    }
}
