// The active translation catalog: one gettext catalog (.mo) from Lang/, loaded through
// wxTranslations, through which both Tr() and the string table translate by the English text.
#pragma once

#include <wx/string.h>

#include <optional>
#include <string>

// The English text in the active language; the text itself without a catalog or translation.
// Safe from any thread.
wxString TranslateText(const wxString& english);
std::optional<std::string> TranslateUtf8(const std::string& english);

// Loads the catalog file (opened by the path given, as it was found) for the language code and
// makes it the active one only when it loads and translates requiredText (when given); the old
// catalog is let go only then. False (the active catalog unchanged) otherwise.
bool InstallCatalogFile(const std::string& path, const std::string& code, const std::string& requiredText);
// Returns to the built-in English.
void UninstallCatalog();

// Makes the string table (LoadResString) translate through the active catalog; once per process.
void InstallStringTranslator();
