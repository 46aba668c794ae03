/*
 * Builds sizers that a dialog places in its own layout; they only position the fields and buttons,
 * which the caller has already created.
 */
#include "ui/gateway/DialogLayout.h"

#include "ui/Translate.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

wxFlexGridSizer* NewFieldGrid()
{
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    // Column 1 holds the fields and alone takes spare width; the labels keep their natural size.
    grid->AddGrowableCol(1);
    return grid;
}

void AddLabelledRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxWindow* field)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, Tr(label)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field, 1, wxEXPAND);
}

wxSizer* ButtonRow(std::initializer_list<wxWindow*> buttons)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    bool first = true;
    for (wxWindow* button : buttons) {
        // The gap of 6 goes to the left of every button but the first, so three buttons have two
        // gaps.
        row->Add(button, 0, first ? 0 : wxLEFT, 6);
        first = false;
    }
    return row;
}
