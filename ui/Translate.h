// Texts of windows and dialogs that have no string-table identifier (labels, titles, column
// heads) go through Tr, so that the language catalog translates them like the string table.
#pragma once

#include <wx/string.h>

// The text in the selected language; the English text itself when the catalog lacks it.
wxString Tr(const char* english);

class wxMenuBar;

// Replaces every menu title and item label of the bar (built with English texts) by its text
// in the selected language; accelerators after a tab are kept as they are.
void TranslateMenuBar(wxMenuBar* bar);
