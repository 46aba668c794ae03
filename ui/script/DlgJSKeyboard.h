// The script editor's keypad "KeyBoard": 27 keys, each inserting its caption into the editor at
// once. A press anywhere on the keypad's background moves it like a drag of its caption.
#pragma once

#include <wx/dialog.h>

class CDlgJavaScript;

class CDlgJSKeyboard : public wxDialog {
public:
    explicit CDlgJSKeyboard(CDlgJavaScript* editor);
    void InsertText(const std::string& text);

private:
    CDlgJavaScript* m_editor;
    wxPoint m_dragOffset;
};
