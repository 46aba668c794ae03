// "Write Value": the text to write to one tag. The tag's name stands above the edit box; OK with
// an empty box says so and keeps the dialog open (AcceptWriteValue).
#pragma once

#include <wx/dialog.h>

#include <string>

class CTagItem;
class wxTextCtrl;

class CDlgWriteValue : public wxDialog {
public:
    CDlgWriteValue(wxWindow* parent, const CTagItem& tag);
    // The text typed, as typed; meaningful after OK.
    std::string Value() const { return m_value; }

private:
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_edit = nullptr;
    std::string m_value;
};
