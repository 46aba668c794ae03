/*
 * Builds a modal picker from a filter combo, a list of functions and a list of the selected
 * function's parameters. Combo text goes through ApplyFilter to m_picker, which decides which
 * functions are listed and in what order, and FillRows copies its rows into the list. The list and
 * the picker share row numbers, so a change of the picker's rows must be followed by FillRows
 * before a row is used. OnOk turns the selected row into the result text.
 */
#include "ui/script/DlgSelFunction.h"

#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>

CDlgSelFunction::CDlgSelFunction(wxWindow* parent, const CFunctionList& functions)
    : CDlgReSizeBase(parent, Tr("Select Function"), wxSize(760, 420)), m_picker(functions)
{
    const wxSize c = GetClientSize();
    const int margin = 8, buttonsHeight = 32, listTop = 44;
    const int listHeight = c.GetHeight() - listTop - buttonsHeight - 2 * margin;
    const int paramsWidth = 250 + 60;
    m_type = new wxComboBox(this, wxID_ANY, wxEmptyString, wxPoint(margin, margin), wxSize(c.GetWidth() - 2 * margin, -1),
                            0, nullptr, wxCB_DROPDOWN | wxCB_SORT);
    for (const std::string& choice : m_picker.TypeChoices())
        m_type->Append(ToWx(choice));
    m_type->ChangeValue(wxEmptyString);

    const long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;
    // For a client width of 760 the list starts at 8 and is 760 - 310 - 24 = 426 wide, ending at
    // 434; the parameter list starts at 442, one margin further on.
    m_list = new wxListCtrl(this, wxID_ANY, wxPoint(margin, listTop),
                            wxSize(c.GetWidth() - paramsWidth - 3 * margin, listHeight), style);
    // The column order matters: the header click tests for column 1, and ShowParameters reads the
    // function name from it. Column 3 has width 0, so its text is filled in but not shown.
    m_list->AppendColumn(Tr("Function Type"), wxLIST_FORMAT_LEFT, 100);
    m_list->AppendColumn(Tr("Function Name"), wxLIST_FORMAT_LEFT, 100);
    m_list->AppendColumn(Tr("Output"), wxLIST_FORMAT_LEFT, 100);
    m_list->AppendColumn(Tr("Variable Name"), wxLIST_FORMAT_LEFT, 0);
    m_list->AppendColumn(Tr("Description"), wxLIST_FORMAT_LEFT, 300);
    m_params = new wxListCtrl(this, wxID_ANY, wxPoint(c.GetWidth() - paramsWidth - margin, listTop),
                              wxSize(paramsWidth, listHeight), style);
    m_params->AppendColumn(Tr("ID"), wxLIST_FORMAT_LEFT, 50);
    m_params->AppendColumn(Tr("Function Parameter"), wxLIST_FORMAT_LEFT, 200);
    m_params->AppendColumn(Tr("Parameter Type"), wxLIST_FORMAT_LEFT, std::max(60, c.GetWidth() - 250));
    auto* ok = new wxButton(this, wxID_OK, Tr("OK"), wxPoint(c.GetWidth() - 2 * (90 + margin), c.GetHeight() - buttonsHeight - margin), wxSize(90, buttonsHeight));
    auto* cancel = new wxButton(this, wxID_CANCEL, Tr("Cancel"), wxPoint(c.GetWidth() - 90 - margin, c.GetHeight() - buttonsHeight - margin), wxSize(90, buttonsHeight));

    InitLayout();
    AddAnchor(m_type, ANCHOR_MOVE_NONE, ANCHOR_SIZE_WIDTH);
    AddAnchor(m_list, ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH);
    AddAnchor(m_params, ANCHOR_MOVE_RIGHT, ANCHOR_SIZE_HEIGHT);
    AddAnchor(ok, ANCHOR_MOVE_BOTTOM_RIGHT, ANCHOR_SIZE_NONE);
    AddAnchor(cancel, ANCHOR_MOVE_BOTTOM_RIGHT, ANCHOR_SIZE_NONE);
    AddLeftRightGap(m_list, m_params);
    FillRows();

    m_type->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ApplyFilter(FromWx(m_type->GetValue())); });
    // Typing arrives here. Should a choice raise both events, the second refill gives the same
    // rows, since Refill starts from scratch.
    m_type->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ApplyFilter(FromWx(m_type->GetValue())); });
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
        if (event.GetColumn() == 1) {
            m_picker.ToggleNameSort();
            FillRows();
        }
    });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { ShowParameters(event.GetIndex()); });
    // The handler does not skip the event, so the click never reaches wxDialog's own wxID_OK
    // handling, which would close the dialog even with no row selected.
    ok->Bind(wxEVT_BUTTON, &CDlgSelFunction::OnOk, this);
}

void CDlgSelFunction::ApplyFilter(const std::string& text)
{
    m_picker.Refill(text);
    FillRows();
}

void CDlgSelFunction::FillRows()
{
    m_list->DeleteAllItems();
    m_params->DeleteAllItems();
    long row = 0;
    for (const CFunctionInfo* f : m_picker.Rows()) {
        m_list->InsertItem(row, ToWx(f->type));
        m_list->SetItem(row, 1, ToWx(f->method));
        m_list->SetItem(row, 2, ToWx(f->returns));
        m_list->SetItem(row, 3, ToWx(f->variableName));
        m_list->SetItem(row, 4, ToWx(f->description));
        ++row;
    }
}

void CDlgSelFunction::ShowParameters(long row)
{
    m_params->DeleteAllItems();
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    const CFunctionInfo* f = m_picker.FindByName(FromWx(m_list->GetItemText(row, 1)));
    if (f == nullptr)
        return;
    // LoadFunctionConfig adds a name and a type for each Param, so one index serves both vectors.
    // The ID shown is that index, 0 for the first parameter.
    for (std::size_t i = 0; i < f->paramNames.size(); ++i) {
        const long r = static_cast<long>(i);
        m_params->InsertItem(r, wxString::Format("%d", static_cast<int>(i)));
        m_params->SetItem(r, 1, ToWx(f->paramNames[i]));
        m_params->SetItem(r, 2, ToWx(f->paramTypes[i]));
    }
}

void CDlgSelFunction::OnOk(wxCommandEvent&)
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
        return;  // nothing marked: OK does nothing
    // The result is set before EndModal so that the caller can read it once ShowModal returns.
    m_result = m_picker.ResultFor(static_cast<std::size_t>(row));
    EndModal(wxID_OK);
}
