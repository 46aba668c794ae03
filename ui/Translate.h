// Texts of windows and dialogs that have no string-table identifier (labels, titles, column
// heads) go through Tr, so that the language catalog translates them like the string table.
#pragma once

#include <wx/string.h>

// The text in the selected language; the English text itself when the catalog lacks it.
wxString Tr(const char* english);

