// The base of the resizable dialogs (script editor, function and tag pickers, history lists):
// controls anchored to the dialog's size, and gaps between neighbours that the user drags.
// The geometry is CResizeLayout's; this class feeds it the dialog's events and moves the windows.
#pragma once

#include "ui/ResizeLayout.h"

#include <wx/dialog.h>

class CDlgReSizeBase : public wxDialog {
public:
    CDlgReSizeBase(wxWindow* parent, const wxString& title, const wxSize& size);

protected:
    // Takes the dialog's current client size as the initial size and forgets every anchor; the
    // derived dialog calls it once its controls stand at their initial places.
    void InitLayout();
    void AddAnchor(wxWindow* control, int move, int size);
    void AddLeftRightGap(wxWindow* left, wxWindow* right);
    void AddTopBottomGap(wxWindow* upper, wxWindow* lower);
    // Places every anchored control for the current size.
    virtual void ResizeControls();

private:
    static CRect RectOf(const wxWindow* control);
    void MoveAll(const std::vector<CResizeLayout::CMove>& moves);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);
    void StopDrag();

    CResizeLayout m_layout;
    bool m_initialised = false;
};
