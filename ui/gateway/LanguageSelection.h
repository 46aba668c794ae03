// The interface languages: the table of the 39 language codes, the catalogs found in Lang/, the
// start-up choice with its fallbacks, and the decisions of the language dialog. Widget-free:
// catalogs are loaded through an ICatalogLoader, which tests fake.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CProfile;

struct CLanguageRow {
    std::uint16_t langId;   // the Windows language identifier kept in the profile
    const char* code;       // the catalog's file name without ".mo"
    const char* canonical;  // the system's name of the language ("de_DE")
    const char* name;       // the language's English name, shown translated
};

// The 39 rows in their fixed order.
std::span<const CLanguageRow> LanguageTable();
// The row of the identifier; null when the table has none.
const CLanguageRow* FindLanguage(std::uint16_t langId);
// The identifier of a system language name such as "de_DE" or "de_AT": the row of the same
// name, else the first of the same language; 0 when none matches.
std::uint16_t LanguageIdOfSystemName(const std::string& canonical);

constexpr std::uint16_t kEnglishUs = 1033;

class ICatalogLoader {
public:
    virtual ~ICatalogLoader() = default;
    // Makes the catalog file the active one when it loads and translates requiredText; false
    // leaves the active catalog as it was.
    virtual bool Install(const std::string& path, const std::string& code, const std::string& requiredText) = 0;
    // Returns to the built-in English.
    virtual void Uninstall() = 0;
};

// The catalogs through wxTranslations (ui/gateway/LanguageCatalog.h).
class CWxCatalogLoader : public ICatalogLoader {
public:
    bool Install(const std::string& path, const std::string& code, const std::string& requiredText) override;
    void Uninstall() override;
};

class CLanguageSelection {
public:
    // The loader must outlive the object.
    explicit CLanguageSelection(ICatalogLoader& loader) : m_loader(loader) {}

    void SetLanguageDir(std::string directory) { m_dir = std::move(directory); }
    // Finds the catalogs: files "CODE.mo" of the directory, name and extension compared without
    // regard to case (subdirectories skipped); each row keeps the path as found. Only once
    // unless forced; a missing directory finds none.
    void ScanCatalogs(bool force = false);
    // The identifiers of the rows with a catalog, in table order; 1033 is always available
    // (English is built in) and listed in its place.
    std::vector<std::uint16_t> AvailableLanguages();
    std::uint16_t CurrentLanguage() const { return m_current; }

    // Makes the language's catalog the active one (1033 without a catalog: the built-in
    // English); the catalog must translate the default-language notice (10010). False, with
    // the language in use unchanged, for a language without a loadable catalog (a catalog that
    // fails to load is an error entry, 61235).
    bool SwitchTo(std::uint16_t langId);
    // The start-up choice: the stored language (0: none), else the system's, else 1033.
    void SelectLanguage(std::uint16_t stored, std::uint16_t system);

private:
    ICatalogLoader& m_loader;
    std::string m_dir;
    bool m_scanned = false;
    std::vector<std::string> m_found;  // per table row: the path found, or empty
    std::uint16_t m_current = kEnglishUs;
};

enum class LanguageDialogEnd { Cancel, Ok };

// Default: Cancel when 1033 is already in use; else switches to 1033, stores "Setting" /
// "Language" = 1033 and ends with OK.
LanguageDialogEnd LanguageDialogDefault(CLanguageSelection& languages, CProfile& profile);
// OK: Cancel without a selection, for the language in use, or when its catalog cannot be
// loaded (the language in use stays); else switches, stores the identifier and ends with OK.
LanguageDialogEnd LanguageDialogOk(CLanguageSelection& languages, CProfile& profile, std::optional<std::uint16_t> selected);

// The process's languages through wxTranslations.
CLanguageSelection& AppLanguages();
// Start-up: the string table translates through the catalogs; the language directory is Lang/
// of the program directory; the language is "Setting" / "Language" (default 0) with the
// system's language and 1033 as fallbacks.
void SelectStartupLanguage(const CProfile& profile);
// The system's interface language as a table identifier (0 when the table lacks it).
std::uint16_t SystemLanguageId();
