// The script editor's command bar: snippet and operator buttons, the keypad, the function and
// tag pickers, and the syntax check, run in a fresh engine each time.
#pragma once

#include "ui/script/MyHostProxy.h"

#include <wx/panel.h>

#include <string>

class CDlgJavaScript;
class wxWrapSizer;

class CDlgCommand : public wxPanel {
public:
    explicit CDlgCommand(CDlgJavaScript* editor);

    // The height the bar needs at the width.
    int GetBestHeight(int width);
    // Hands the text to the editor's InsertText.
    void InsertText(const std::string& text);
    // Copies the editor's text into its script field and checks it: true for an empty text or
    // one that ran without error; every error is reported by the host.
    bool CheckSyntax();

    void RunKeyboard();
    void RunFunctionPicker();
    void RunInternalTagPicker();
    void RunExternalTagPicker();

private:
    void OnButton(wxCommandEvent& event);

    CDlgJavaScript* m_editor;
    CMyHostProxy m_host;
    wxWrapSizer* m_sizer = nullptr;
};
