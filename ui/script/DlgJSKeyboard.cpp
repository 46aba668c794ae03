/*
 * Shows the keypad keys in a grid, sends the text of a clicked key to the script editor and lets
 * the user drag the window by its background.
 */
#include "ui/script/DlgJSKeyboard.h"

#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/script/DlgJavaScript.h"
#include "ui/script/ScriptSnippets.h"

#include <wx/button.h>
#include <wx/sizer.h>

CDlgJSKeyboard::CDlgJSKeyboard(CDlgJavaScript* editor)
    : wxDialog(editor, wxID_ANY, Tr("KeyBoard")), m_editor(editor)
{
    auto* grid = new wxGridSizer(6, 2, 2);
    for (const CScriptButton& key : KeypadKeys()) {
        wxString caption = ToWx(key.caption);
        // Doubled so that the button shows the ampersand instead of taking it as a mnemonic mark.
        caption.Replace("&", "&&");
        grid->Add(new wxButton(this, key.id, caption, wxDefaultPosition, wxSize(44, -1)), 0, wxEXPAND);
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(outer);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (const char* text = ScriptButtonText(event.GetId()))
            InsertText(text);
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Distance from the window's corner to the pointer. Pressed at (300,200) with the window
        // at (250,150) it is (50,50); moving to (310,205) then puts the window at (260,155).
        m_dragOffset = ClientToScreen(event.GetPosition()) - GetPosition();
        CaptureMouse();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        if (HasCapture() && event.Dragging())
            Move(ClientToScreen(event.GetPosition()) - m_dragOffset);
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
        if (HasCapture())
            ReleaseMouse();
    });
    // wxWidgets requires a window that captures the mouse to handle losing it; HasCapture already
    // ends the drag.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
}

void CDlgJSKeyboard::InsertText(const std::string& text)
{
    if (m_editor != nullptr)
        m_editor->InsertText(text);
}
