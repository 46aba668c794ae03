// The base of the object dialogs: one modal dialog whose OK takes the controls' values through
// their validators and then asks the dialog's rules whether to close. Refusals keep it open.
#pragma once

#include "ui/edit/ObjectDialogRules.h"

#include <wx/dialog.h>
#include <wx/valnum.h>

#include <functional>

class wxChoice;
class wxFlexGridSizer;
class wxSizer;
class wxTextCtrl;

// A number field with an inclusive range: Validate refuses a text that is no number or lies
// outside the range with a plain message naming the range, and puts the focus on the field.
class CRangeValidator : public wxIntegerValidator<long long> {
public:
    CRangeValidator(long long* value, CIntRange range);
    wxObject* Clone() const override { return new CRangeValidator(*this); }
    bool Validate(wxWindow* parent) override;

private:
    CIntRange m_range;
};

// A decimal number field (any value), shown in its shortest "%g" form; Validate refuses a text
// that is no number.
class CDecimalValidator : public wxValidator {
public:
    explicit CDecimalValidator(double* value) : m_value(value) {}
    wxObject* Clone() const override { return new CDecimalValidator(*this); }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    // The field's number; false when its text is none.
    bool Read(double& value) const;

    double* m_value;
};

// Ends the dialog with the code when it runs modally, else only records the code.
void EndDialogWith(wxDialog& dialog, int code);

class CObjectDialog : public wxDialog {
public:
    // Called once each object dialog runs modally, with the dialog: a test fills its controls
    // and presses OK or Cancel. An empty function removes it.
    using TestHook = std::function<void(CObjectDialog&)>;
    static void SetTestHook(TestHook hook);

    CObjectDialog(wxWindow* parent, const wxString& title);

    // Shows the dialog modally; wxID_OK when OK was accepted, wxID_CANCEL otherwise.
    int RunModal();
    // The OK button: validators, transfer, then Accept. True (the dialog ends with wxID_OK)
    // when accepted; false leaves the dialog open with what was entered.
    bool PressOk();
    // The Cancel button: ends the dialog with wxID_CANCEL; nothing is changed.
    void PressCancel();

protected:
    // The dialog's rules after the controls' values were taken; false keeps the dialog open.
    virtual bool Accept() = 0;
    // Puts the content above the OK and Cancel buttons and fits the dialog to it.
    void FinishLayout(wxSizer* content);

    // Builders for the usual rows: a label and a text field (or list) in a two-column grid.
    wxTextCtrl* AddText(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label, wxString* value,
                        const char* unit = nullptr);
    wxTextCtrl* AddNumber(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label, long long* value,
                          CIntRange range, const char* unit = nullptr);
    // The group box with the name field alone (the channel dialogs'), added to the content.
    wxTextCtrl* AddNameBox(wxSizer* content, const char* title, int id, wxString* value);
    wxChoice* AddChoice(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label, const wxArrayString& entries,
                        int* selection);
    static wxFlexGridSizer* MakeGrid();
};
