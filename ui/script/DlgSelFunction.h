// The function picker "Select Function": the gateway's script functions filtered by a type or a
// text, sortable by name, with the parameters of the clicked function; OK inserts a call.
#pragma once

#include "ui/DlgReSizeBase.h"
#include "ui/script/ScriptPickers.h"

#include <string>

class wxComboBox;
class wxListCtrl;
class wxListEvent;

class CDlgSelFunction : public CDlgReSizeBase {
public:
    // The list must outlive the dialog.
    CDlgSelFunction(wxWindow* parent, const CFunctionList& functions);
    // What OK inserts ("name();\r\n"); empty before OK.
    const std::string& GetResult() const { return m_result; }

    // Refills the list for the text as typing or choosing in the combo does.
    void ApplyFilter(const std::string& text);
    wxListCtrl* FunctionList() const { return m_list; }
    wxListCtrl* ParameterList() const { return m_params; }

private:
    void FillRows();
    void ShowParameters(long row);
    void OnOk(wxCommandEvent& event);

    CFunctionPicker m_picker;
    std::string m_result;
    wxComboBox* m_type = nullptr;
    wxListCtrl* m_list = nullptr;
    wxListCtrl* m_params = nullptr;
};
