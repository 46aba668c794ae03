/*
 * Supplies the common frame of the object dialogs: validators, field builders and the handling of
 * OK and Cancel. The Add functions tie a control to a caller's variable through a validator; wx
 * fills the controls when the dialog is shown, and PressOk checks them, copies them back and then
 * asks Accept. The variables are held by pointer and must stay valid as long as the dialog uses
 * them. FinishLayout comes after the fields have been added, because it appends the buttons and
 * fits the window to its content.
 */
#include "ui/edit/ObjectDialog.h"

#include "model/NumberFormat.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"
#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

// One hook serves all dialogs of this class. As a local static it is built at first use, so it is
// ready whichever code asks for it first.
CObjectDialog::TestHook& Hook()
{
    static CObjectDialog::TestHook hook;
    return hook;
}

// Labels may be empty: an empty text is never looked up in the catalog (it would give its header).
wxString Label(const char* text)
{
    return text && *text ? Tr(text) : wxString();
}

// wxTextEntry is a separate base beside wxWindow, so reaching it takes a dynamic_cast. The result
// is null for a window that has no text entry.
wxTextEntry* EntryOf(wxWindow* window)
{
    return dynamic_cast<wxTextEntry*>(window);
}

} // namespace

// --- validators ------------------------------------------------------------------------------

CRangeValidator::CRangeValidator(long long* value, CIntRange range)
    : wxIntegerValidator<long long>(value), m_range(range)
{
    SetRange(range.min, range.max);
}

// Replaces the inherited check so that a refusal names both limits. Empty text, or text that is
// not wholly a number, fails ToLongLong and is refused just like a number out of range.
bool CRangeValidator::Validate(wxWindow*)
{
    wxTextEntry* entry = EntryOf(GetWindow());
    long long value = 0;
    if (entry && entry->GetValue().ToLongLong(&value) && m_range.Contains(value))
        return true;
    GetWindow()->SetFocus();
    ShowRefusalText(FormatText(LoadResString(IDS_EDIT_NUMBER_OUT_OF_RANGE), {IntToText(m_range.min), IntToText(m_range.max)}));
    return false;
}

bool CDecimalValidator::Read(double& value) const
{
    const wxTextEntry* entry = EntryOf(GetWindow());
    if (!entry)
        return false;
    const wxString text = entry->GetValue().Strip(wxString::both);
    // C notation is tried first, then the user's locale: "2.5" is read everywhere, "2,5" only
    // where the locale has a decimal comma.
    return text.ToCDouble(&value) || text.ToDouble(&value);
}

bool CDecimalValidator::Validate(wxWindow*)
{
    double value = 0;
    if (Read(value))
        return true;
    GetWindow()->SetFocus();
    ShowRefusal(IDS_EDIT_NUMBER_EXPECTED);
    return false;
}

bool CDecimalValidator::TransferToWindow()
{
    wxTextEntry* entry = EntryOf(GetWindow());
    if (!entry || !m_value)
        return false;
    entry->SetValue(ToWx(FormatDoubleG(*m_value)));
    return true;
}

// The variable is written only after the text has been read as a number, so a failure leaves its
// old value in place.
bool CDecimalValidator::TransferFromWindow()
{
    double value = 0;
    if (!m_value || !Read(value))
        return false;
    *m_value = value;
    return true;
}

// --- the dialog ------------------------------------------------------------------------------

void CObjectDialog::SetTestHook(TestHook hook)
{
    Hook() = std::move(hook);
}

CObjectDialog::CObjectDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    // Controls sit inside group boxes: their validators must be reached too.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOk(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressCancel(); }, wxID_CANCEL);
}

int CObjectDialog::RunModal()
{
    // CallAfter queues the hook for the event loop that ShowModal starts. Called directly, it
    // would run before the dialog is modal. The lambda keeps its own copy, so a later SetTestHook
    // does not affect it.
    if (TestHook hook = Hook())
        CallAfter([this, hook] { hook(*this); });
    return ShowModal();
}

// EndModal is valid only while a modal loop runs, so a dialog driven without one just records the
// code.
void EndDialogWith(wxDialog& dialog, int code)
{
    if (dialog.IsModal())
        dialog.EndModal(code);
    else
        dialog.SetReturnCode(code);
}

// The order matters: Validate checks the controls, TransferDataFromWindow then fills the
// variables, and Accept relies on those new values. The first failure stops the chain, and the
// dialog stays open.
bool CObjectDialog::PressOk()
{
    if (!Validate() || !TransferDataFromWindow() || !Accept())
        return false;
    EndDialogWith(*this, wxID_OK);
    return true;
}

void CObjectDialog::PressCancel()
{
    EndDialogWith(*this, wxID_CANCEL);
}

void CObjectDialog::FinishLayout(wxSizer* content)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, Tr("OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, Tr("Cancel")));
    // Realize puts the buttons into the platform's order, so it has to follow the last AddButton.
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
}

// The three columns are label, control and unit, and column 1, the control, takes the spare width.
// Cells are filled in the order of the Add calls, so each row has to add exactly three items.
wxFlexGridSizer* CObjectDialog::MakeGrid()
{
    auto* grid = new wxFlexGridSizer(3, 5, 8);
    grid->AddGrowableCol(1, 1);
    return grid;
}

wxTextCtrl* CObjectDialog::AddText(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label, wxString* value,
                                   const char* unit)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, Label(label)), 0, wxALIGN_CENTER_VERTICAL);
    auto* text = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(200, -1), 0,
                                wxGenericValidator(value));
    grid->Add(text, 1, wxEXPAND);
    // Added even without a unit, or the next row's label would slip into this cell.
    grid->Add(new wxStaticText(parent, wxID_ANY, Label(unit)), 0, wxALIGN_CENTER_VERTICAL);
    return text;
}

wxTextCtrl* CObjectDialog::AddNumber(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label, long long* value,
                                     CIntRange range, const char* unit)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, Label(label)), 0, wxALIGN_CENTER_VERTICAL);
    // The control keeps a clone of this temporary validator, and the clone still points to the
    // caller's variable.
    auto* text = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(200, -1), 0,
                                CRangeValidator(value, range));
    grid->Add(text, 1, wxEXPAND);
    grid->Add(new wxStaticText(parent, wxID_ANY, Label(unit)), 0, wxALIGN_CENTER_VERTICAL);
    return text;
}

wxTextCtrl* CObjectDialog::AddNameBox(wxSizer* content, const char* title, int id, wxString* value)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Tr(title));
    auto* grid = MakeGrid();
    // The label is empty because the box title already names the field. The static box is the
    // parent, as the control lies inside it.
    wxTextCtrl* name = AddText(box->GetStaticBox(), grid, id, "", value);
    // The limit counts characters, so the name can take more than 32 bytes as UTF-8.
    name->SetMaxLength(32);
    box->Add(grid, 0, wxEXPAND | wxALL, 5);
    content->Add(box, 0, wxEXPAND | wxBOTTOM, 8);
    return name;
}

wxChoice* CObjectDialog::AddChoice(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label,
                                   const wxArrayString& entries, int* selection)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, Label(label)), 0, wxALIGN_CENTER_VERTICAL);
    // The validator transfers the index of the chosen entry, 0 for the first, so the order of the
    // entries gives the variable its meaning.
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, entries, 0, wxGenericValidator(selection));
    grid->Add(choice, 1, wxEXPAND);
    // Stands in for the unit text as the row's third cell.
    grid->AddSpacer(0);
    return choice;
}
