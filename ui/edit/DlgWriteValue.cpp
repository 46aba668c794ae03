/*
 * Shows a modal box that takes the text to write to one tag. OnOK hands the typed text to
 * AcceptWriteValue and, once that agrees, stores it in m_value and ends the dialog.
 */
#include "ui/edit/DlgWriteValue.h"

#include "model/TagItem.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/edit/WriteValueLogic.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CDlgWriteValue::CDlgWriteValue(wxWindow* parent, const CTagItem& tag)
    : wxDialog(parent, wxID_ANY, Tr("Write Value"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The tag's name takes the place of the label "Input Value:".
    top->Add(new wxStaticText(this, wxID_ANY, ToWx(tag.ItemID)), 0, wxALL, 8);
    m_edit = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    top->Add(m_edit, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    m_edit->SetFocus();
    Bind(wxEVT_BUTTON, &CDlgWriteValue::OnOK, this, wxID_OK);
}

// The event is not skipped, so wxDialog's own OK handling does not run and returning early leaves
// the box open.
void CDlgWriteValue::OnOK(wxCommandEvent&)
{
    const std::string value = FromWx(m_edit->GetValue());
    if (!AcceptWriteValue(value))
        return;
    m_value = value;
    EndModal(wxID_OK);
}
