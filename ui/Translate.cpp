/*
 * Turns UTF-8 English text into its translation through the language catalog.
 */
#include "ui/Translate.h"

#include "ui/gateway/LanguageCatalog.h"

wxString Tr(const char* english)
{
    return TranslateText(wxString::FromUTF8(english));
}
