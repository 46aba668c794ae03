/*
 * Asks for one number and relies on the standard dialog handling of wxWidgets: the validator fills
 * the field on opening and writes m_interval back on OK.
 */
#include "ui/edit/DlgUpdateInterval.h"

#include "ui/Translate.h"
#include "ui/edit/UpdateIntervalLogic.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

// The start value is clamped first, so an interval of 100 is shown as 250.
CDlgUpdateInterval::CDlgUpdateInterval(wxWindow* parent, int interval)
    : wxDialog(parent, wxID_ANY, Tr("View Update Interval")), m_interval(ClampUpdateInterval(interval))
{
    // The text control keeps its own clone of this local validator, and the clone still points at
    // m_interval. The range must therefore be set before the control is created.
    wxIntegerValidator<int> validator(&m_interval);
    validator.SetRange(kUpdateIntervalMin, kUpdateIntervalMax);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, Tr("&Interval (ms):")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    auto* edit = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, -1), 0, validator);
    edit->SetMaxLength(kUpdateIntervalMaxChars);
    row->Add(edit, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}
