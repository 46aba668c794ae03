// The layout helpers the gateway dialogs share: a grid of labelled fields and a row of buttons.
#pragma once

#include <initializer_list>

class wxFlexGridSizer;
class wxSizer;
class wxWindow;

// A two-column grid: labels on the left, fields taking the rest of the width.
wxFlexGridSizer* NewFieldGrid();
// Adds the label (translated) and the field as one row of the grid.
void AddLabelledRow(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxWindow* field);
// The buttons in a row, aligned to the right.
wxSizer* ButtonRow(std::initializer_list<wxWindow*> buttons);
