/*
 * Builds the row of buttons above the script editor and turns a click into text for the editor, a
 * picker dialog or a syntax check. Button ids tie it together: OnButton handles the fixed commands
 * itself and looks up the text for the remaining ids. Text reaches the script through InsertText,
 * which passes it to the editor dialog.
 */
#include "ui/script/DlgCommand.h"

#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/script/DlgBrowser.h"
#include "ui/script/DlgJSKeyboard.h"
#include "ui/script/DlgJavaScript.h"
#include "ui/script/DlgSelFunction.h"
#include "ui/script/ScriptSnippets.h"

#include <wx/button.h>
#include <wx/wrapsizer.h>

CDlgCommand::CDlgCommand(CDlgJavaScript* editor) : wxPanel(editor, wxID_ANY), m_editor(editor)
{
    m_sizer = new wxWrapSizer(wxHORIZONTAL);
    auto add = [this](int id, const wxString& caption) {
        // Captions are shown as written: a lone "&" is no mnemonic here.
        wxString shown = caption;
        // A button shows "&&" as one ampersand, so the caption "&&" has to be passed as "&&&&".
        shown.Replace("&", "&&");
        auto* button = new wxButton(this, id, shown, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        m_sizer->Add(button, 0, wxALL, 1);
    };
    for (const CScriptButton& b : CommandBarSnippets())
        add(b.id, ToWx(b.caption));
    add(ID_SCRIPT_KEYBOARD, Tr("KeyBoard..."));
    add(ID_SCRIPT_FUNCTION, Tr("Function..."));
    add(ID_SCRIPT_SYNTAX_CHECK, Tr("Syntax Check"));
    add(ID_SCRIPT_INTERNAL_TAG, Tr("Internal Tag..."));
    add(ID_SCRIPT_EXTERNAL_TAG, Tr("External Tag..."));
    SetSizer(m_sizer);
    // Button events travel up to the parent window, so one handler on the panel serves all the
    // buttons.
    Bind(wxEVT_BUTTON, &CDlgCommand::OnButton, this);
}

int CDlgCommand::GetBestHeight(int width)
{
    // Lays the buttons out at the given width with ample height, then measures the lowest edge.
    // GetBottom is the last pixel inside a button, so 2 adds the step past it and the 1-pixel
    // border: a button at y 1, 24 high, ends at 24 and needs 26.
    m_sizer->SetDimension(0, 0, width, 1000);
    m_sizer->Layout();
    int bottom = 0;
    for (wxSizerItem* item : m_sizer->GetChildren())
        bottom = std::max(bottom, item->GetRect().GetBottom() + 2);
    return bottom;
}

void CDlgCommand::InsertText(const std::string& text)
{
    if (m_editor != nullptr)
        m_editor->InsertText(text);
}

bool CDlgCommand::CheckSyntax()
{
    if (m_editor == nullptr)
        return true;
    return CheckScriptSyntax(m_host, m_editor->ReadEditorText());
}

void CDlgCommand::RunKeyboard()
{
    CDlgJSKeyboard keyboard(m_editor);
    keyboard.ShowModal();
}

void CDlgCommand::RunFunctionPicker()
{
    CDlgSelFunction picker(m_editor, m_editor->Functions());
    if (picker.ShowModal() == wxID_OK)
        InsertText(picker.GetResult());
}

void CDlgCommand::RunInternalTagPicker()
{
    // Calling an empty std::function would throw, so without a picker set the button does nothing.
    if (!m_editor->InternalTagPicker())
        return;
    if (auto name = m_editor->InternalTagPicker()(m_editor))
        InsertText(*name);
}

void CDlgCommand::RunExternalTagPicker()
{
    CDlgBrowser browser(m_editor, m_editor->Doc());
    if (browser.ShowModal() == wxID_OK)
        InsertText(browser.GetResult());
}

void CDlgCommand::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_SCRIPT_KEYBOARD: RunKeyboard(); return;
    case ID_SCRIPT_FUNCTION: RunFunctionPicker(); return;
    case ID_SCRIPT_SYNTAX_CHECK: CheckSyntax(); return;
    case ID_SCRIPT_INTERNAL_TAG: RunInternalTagPicker(); return;
    case ID_SCRIPT_EXTERNAL_TAG: RunExternalTagPicker(); return;
    default:
        // An id without a text gives null, and nothing is inserted.
        if (const char* text = ScriptButtonText(event.GetId()))
            InsertText(text);
        return;
    }
}
