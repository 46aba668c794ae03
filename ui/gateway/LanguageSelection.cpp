/*
 * Picks the program's language and keeps it in step with the translation catalogs found on disk. A
 * scan matches .mo files to the rows of a fixed table, SwitchTo installs the matching file through
 * the loader, and the current language changes after that has worked. At startup the stored
 * language is tried first, then the system's, then English, which needs no catalog. The dialog
 * functions use the same SwitchTo and write the choice to the profile.
 */
#include "ui/gateway/LanguageSelection.h"

#include "model/ProgramDirectory.h"
#include "model/EventLog.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "ui/WxText.h"
#include "ui/gateway/LanguageCatalog.h"

#include <wx/intl.h>

#include <array>
#include <filesystem>

namespace {

// The third column is matched against system language names and the second against catalog file
// names; they can differ, as in "cs_CZ" and "cz_CZ". Row order matters: where rows share a
// language, the first one wins a search by name. m_found runs parallel to this table by index.
constexpr std::array<CLanguageRow, 39> kLanguages = {{
    {14337, "ar_AE", "ar_AE", "Arabic (U.A.E.)"},
    {1069, "ba_BA", "eu_ES", "Basque"},
    {1026, "bg_BG", "bg_BG", "Bulgarian"},
    {1027, "ca_ES", "ca_ES", "Catalan"},
    {1029, "cz_CZ", "cs_CZ", "Czech"},
    {1030, "da_DK", "da_DK", "Danish"},
    {1031, "de_DE", "de_DE", "German (Germany)"},
    {1032, "el_GR", "el_GR", "Greek"},
    {1033, "en_US", "en_US", "English (United States)"},
    {1034, "es_ES_T", "es_ES", "Spanish (Traditional Sort)"},
    {2305, "es_AS", "es_ES", "Spanish"},
    {1061, "et_EE", "et_EE", "Estonian"},
    {1035, "fi_FI", "fi_FI", "Finnish"},
    {1036, "fr_FR", "fr_FR", "French (France)"},
    {1150, "fr_BR", "br_FR", "Breton"},
    {1037, "he_IL", "he_IL", "Hebrew"},
    {1038, "hu_HU", "hu_HU", "Hungarian"},
    {1040, "it_IT", "it_IT", "Italian (Italy)"},
    {1041, "jp_JP", "ja_JP", "Japanese"},
    {1042, "ko_KR", "ko_KR", "Korean"},
    {1063, "lt_LT", "lt_LT", "Lithuanian"},
    {1062, "lv_LV", "lv_LV", "Latvian"},
    {1082, "mt_MT", "mt_MT", "Maltese"},
    {1044, "nb_NO", "nb_NO", "Norwegian (Bokmal)"},
    {2068, "nn_NO", "nn_NO", "Norwegian (Nynorsk)"},
    {1043, "nl_NL", "nl_NL", "Dutch (Netherlands)"},
    {1045, "pl_PL", "pl_PL", "Polish"},
    {1046, "pt_BR", "pt_BR", "Portuguese (Brazil)"},
    {2070, "pt_PT", "pt_PT", "Portuguese (Portugal)"},
    {1048, "ro_RO", "ro_RO", "Romanian"},
    {1049, "ru_RU", "ru_RU", "Russian"},
    {1060, "sl_SI", "sl_SI", "Slovenian"},
    {1052, "sq_AL", "sq_AL", "Albanian"},
    {1053, "sv_SE", "sv_SE", "Swedish (Sweden)"},
    {1055, "tr_TR", "tr_TR", "Turkish"},
    {1058, "ua_UA", "uk_UA", "Ukrainian"},
    {2052, "zh_CN", "zh_CN", "Chinese (PRC)"},
    {1028, "zh_TW", "zh_TW", "Chinese (Taiwan)"},
    {1066, "vi_VN", "vi_VN", "Vietnamese"},
}};

// The table size stands for "not found", so callers compare the result with it before indexing.
std::size_t RowIndex(std::uint16_t langId)
{
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].langId == langId)
            return i;
    return kLanguages.size();
}

} // namespace

std::span<const CLanguageRow> LanguageTable()
{
    return kLanguages;
}

const CLanguageRow* FindLanguage(std::uint16_t langId)
{
    const std::size_t i = RowIndex(langId);
    return i < kLanguages.size() ? &kLanguages[i] : nullptr;
}

std::uint16_t LanguageIdOfSystemName(const std::string& canonical)
{
    // An exact match of language and country goes first over the whole table; otherwise "pt_PT"
    // would end at the earlier "pt_BR" row.
    for (const CLanguageRow& row : kLanguages)
        if (EqualsNoCase(canonical, row.canonical))
            return row.langId;
    // Falls back to the language alone: "de_AT" has no row, is cut to "de" and gives 1031. A name
    // without a separator, such as "de", is taken whole.
    const std::string language = canonical.substr(0, canonical.find_first_of("_-.@"));
    if (language.empty())
        return 0;
    for (const CLanguageRow& row : kLanguages) {
        // Needs an underscore in the row's canonical name, because its position is used as the
        // length; keep that form in new rows.
        const std::string rowLanguage(row.canonical, std::string_view(row.canonical).find('_'));
        if (EqualsNoCase(language, rowLanguage))
            return row.langId;
    }
    return 0;
}

bool CWxCatalogLoader::Install(const std::string& path, const std::string& code, const std::string& requiredText)
{
    return InstallCatalogFile(path, code, requiredText);
}

void CWxCatalogLoader::Uninstall()
{
    UninstallCatalog();
}

void CLanguageSelection::ScanCatalogs(bool force)
{
    if (m_scanned && !force)
        return;
    // Set before the directory is read, so an absent directory also counts as scanned; catalogs
    // added later are seen after a forced scan.
    m_scanned = true;
    // Drops the earlier finds and gives the list one slot per table row, which the index loops
    // below and SwitchTo depend on.
    m_found.assign(kLanguages.size(), {});
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception, and no catalog is found.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const std::filesystem::path& path = entry.path();
        if (!EqualsNoCase(path.extension().string(), ".mo"))
            continue;
        const std::string stem = path.stem().string();
        for (std::size_t i = 0; i < kLanguages.size(); ++i)
            if (m_found[i].empty() && EqualsNoCase(stem, kLanguages[i].code)) {
                // The first file found for a row stays, should two names differ just in case. The
                // path keeps its spelling on disk, since the loader opens it as given.
                m_found[i] = path.string();
                break;
            }
    }
}

// Lists the ids in table order, with English present even when it has no catalog file.
std::vector<std::uint16_t> CLanguageSelection::AvailableLanguages()
{
    ScanCatalogs();
    std::vector<std::uint16_t> ids;
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (!m_found[i].empty() || kLanguages[i].langId == kEnglishUs)
            ids.push_back(kLanguages[i].langId);
    return ids;
}

// Returns false for an unknown id, a missing catalog or a failed load, and m_current then stays as
// it was. English succeeds in each case, because its failed load falls through to Uninstall.
bool CLanguageSelection::SwitchTo(std::uint16_t langId)
{
    ScanCatalogs();
    const std::size_t i = RowIndex(langId);
    if (i >= kLanguages.size())
        return false;
    if (m_found[i].empty()) {
        if (langId != kEnglishUs)
            return false;
        m_loader.Uninstall();  // English is built in
    } else {
        // English needs no proof of translation: its texts are the catalog's keys.
        const std::string required = langId == kEnglishUs ? std::string() : LoadEnglishString(IDS_DEFAULT_LANGUAGE_SELECTED);
        if (!m_loader.Install(m_found[i], kLanguages[i].code, required)) {
            LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_LOAD_CATALOG), {m_found[i]}));
            if (langId != kEnglishUs)
                return false;
            m_loader.Uninstall();
        }
    }
    m_current = langId;
    return true;
}

void CLanguageSelection::SelectLanguage(std::uint16_t stored, std::uint16_t system)
{
    ScanCatalogs();
    if (stored != 0 && SwitchTo(stored))
        return;
    if (system != 0 && SwitchTo(system))
        return;
    // The result can be ignored: English has a table row, and SwitchTo does not fail for it.
    SwitchTo(kEnglishUs);
}

LanguageDialogEnd LanguageDialogDefault(CLanguageSelection& languages, CProfile& profile)
{
    // With English already active there is nothing to switch or store, so the dialog ends as if
    // cancelled.
    if (languages.CurrentLanguage() == kEnglishUs)
        return LanguageDialogEnd::Cancel;
    languages.SwitchTo(kEnglishUs);
    profile.WriteInt("Setting", "Language", kEnglishUs);
    return LanguageDialogEnd::Ok;
}

LanguageDialogEnd LanguageDialogOk(CLanguageSelection& languages, CProfile& profile, std::optional<std::uint16_t> selected)
{
    // The order counts: the selection is tested before it is read, and SwitchTo comes last because
    // it changes the active language. A failed switch leaves the profile unwritten.
    if (!selected || *selected == languages.CurrentLanguage() || !languages.SwitchTo(*selected))
        return LanguageDialogEnd::Cancel;
    profile.WriteInt("Setting", "Language", *selected);
    return LanguageDialogEnd::Ok;
}

CLanguageSelection& AppLanguages()
{
    // Declared ahead of the selection that uses it, so it is constructed first and destroyed last.
    static CWxCatalogLoader loader;
    static CLanguageSelection languages(loader);
    return languages;
}

std::uint16_t SystemLanguageId()
{
    const int language = wxLocale::GetSystemLanguage();
    // 0 is the value that SelectLanguage takes as "no system language" and skips.
    if (language == wxLANGUAGE_UNKNOWN || language == wxLANGUAGE_DEFAULT)
        return 0;
    return LanguageIdOfSystemName(FromWx(wxLocale::GetLanguageCanonicalName(language)));
}

void SelectStartupLanguage(const CProfile& profile)
{
    // The translator and the directory come before SelectLanguage, which scans that directory and
    // may log a load failure through the string table.
    InstallStringTranslator();
    CLanguageSelection& languages = AppLanguages();
    languages.SetLanguageDir(LanguageDirectory());
    const int stored = profile.GetInt("Setting", "Language", 0);
    // The range is tested before narrowing: a stored 70000 would otherwise turn into 4464.
    // Anything outside 1 to 65535 counts as nothing stored.
    languages.SelectLanguage(stored > 0 && stored <= 0xFFFF ? static_cast<std::uint16_t>(stored) : 0, SystemLanguageId());
}
