#include "ui/Translate.h"

#include <wx/translation.h>

wxString Tr(const char* english)
{
    return wxGetTranslation(wxString::FromUTF8(english));
}
