// The interface languages: the table, the catalogs found in Lang/, the start-up fallbacks, the
// language dialog's decisions, and the German catalog itself.
#include "ui/gateway/LanguageCatalog.h"
#include "ui/gateway/LanguageSelection.h"

#include "model/StringTable.h"
#include "platform/Profile.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"
#include "ui/Translate.h"
#include "ui/WxText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Loads what it is told to: every path whose file name is in `broken` fails.
class CFakeLoader : public ICatalogLoader {
public:
    // Every attempt is logged, a failing one too. A failure returns before active is touched, so
    // the catalog in use stays in use.
    bool Install(const std::string& path, const std::string& code, const std::string& requiredText) override
    {
        // Only whether a required text was handed over is kept, so the tests don't depend on its
        // wording.
        installs.push_back(path + "|" + code + "|" + (requiredText.empty() ? "" : "required"));
        if (broken.count(std::filesystem::path(path).filename().string()) != 0)
            return false;
        active = code;
        return true;
    }
    void Uninstall() override { active = "built-in English"; }

    // Names are compared exactly, so a name must be spelled as it is on disk: "DE_de.MO", not
    // "de_DE.mo".
    std::set<std::string> broken;
    std::vector<std::string> installs;
    std::string active = "built-in English";
};

class LanguageTest : public ::testing::Test {
protected:
    // Of the entries made here only DE_de.MO and ru_RU.mo count as catalogs: the others are a
    // folder, a name that gives no language, and two wrong extensions. The fake loader never opens
    // the files, so their content doesn't matter.
    LanguageTest() : m_dir(m_scratch.Path()), m_profile(m_scratch.File("Velmora.ini")), m_languages(m_loader)
    {
        std::filesystem::create_directories(m_dir / "Lang" / "fr_FR.mo");  // a folder, not a catalog
        for (const char* name : {"DE_de.MO", "ru_RU.mo", "xx_XX.mo", "it_IT.po", "pl_PL.mo.bak"})
            std::ofstream(m_dir / "Lang" / name) << "catalog";
        m_languages.SetLanguageDir((m_dir / "Lang").string());
    }
    // The order of the members matters: m_dir and m_profile are built from m_scratch, and
    // m_languages is given m_loader, so each has to be declared after what it uses.
    CScratchDir m_scratch{"velmora-lang"};
    std::filesystem::path m_dir;
    CProfile m_profile;
    CFakeLoader m_loader;
    CLanguageSelection m_languages;
};

} // namespace

// Pins ids and codes at chosen positions. The codes are the program's own spellings, such as
// cz_CZ, jp_JP and ua_UA, and catalogs are looked up by them, so they must not be changed to the
// usual locale names.
TEST(LanguageTable, ThirtyNineCodesInTheirOrder)
{
    const auto table = LanguageTable();
    ASSERT_EQ(table.size(), 39u);
    struct Row {
        std::size_t index;
        std::uint16_t id;
        const char* code;
    } rows[] = {{0, 14337, "ar_AE"}, {4, 1029, "cz_CZ"}, {6, 1031, "de_DE"}, {8, 1033, "en_US"}, {9, 1034, "es_ES_T"},
                {10, 2305, "es_AS"}, {14, 1150, "fr_BR"}, {18, 1041, "jp_JP"}, {24, 2068, "nn_NO"}, {35, 1058, "ua_UA"},
                {36, 2052, "zh_CN"}, {37, 1028, "zh_TW"}, {38, 1066, "vi_VN"}};
    for (const auto& r : rows) {
        EXPECT_EQ(table[r.index].langId, r.id) << r.index;
        EXPECT_STREQ(table[r.index].code, r.code) << r.index;
    }
    // A set drops duplicates, so 39 entries left over from 39 rows prove that no id occurs twice.
    std::set<std::uint16_t> ids;
    for (const CLanguageRow& row : table)
        ids.insert(row.langId);
    EXPECT_EQ(ids.size(), 39u);
    // Wrapping the expected code in std::string makes the comparison one of characters and not of
    // pointers.
    EXPECT_EQ(FindLanguage(1031)->code, std::string("de_DE"));
    EXPECT_EQ(FindLanguage(1), nullptr);
}

// The system's names differ from the table's: cs_CZ, ja_JP and uk_UA have to reach the ids of
// cz_CZ, jp_JP and ua_UA. An unlisted country falls back on its language, as de_AT does on 1031,
// and an encoding suffix is ignored. 0 stands for no language found.
TEST(LanguageTable, TheSystemLanguageByItsName)
{
    struct Case {
        const char* name;
        std::uint16_t id;
    } cases[] = {{"de_DE", 1031}, {"de_AT", 1031}, {"de_DE.UTF-8", 1031}, {"cs_CZ", 1029}, {"ja_JP", 1041},
                 {"pt_PT", 2070}, {"pt_AO", 1046}, {"uk_UA", 1058}, {"zh_TW", 1028}, {"C", 0}, {"", 0}, {"xx_YY", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageIdOfSystemName(c.name), c.id) << c.name;
}

TEST_F(LanguageTest, CatalogsAreFoundIgnoringCaseAndOpenedByTheNameFound)
{
    // 1033 is listed although no English file exists, because English is built in. fr_FR is absent
    // since its entry is a folder.
    EXPECT_EQ(m_languages.AvailableLanguages(), (std::vector<std::uint16_t>{1031, 1033, 1049}));
    ASSERT_TRUE(m_languages.SwitchTo(1031));
    ASSERT_EQ(m_loader.installs.size(), 1u);
    // The path keeps the spelling found on disk, which a case-sensitive file system needs, while
    // the code passed along is the table's.
    EXPECT_EQ(m_loader.installs[0], (m_dir / "Lang" / "DE_de.MO").string() + "|de_DE|required");
    EXPECT_EQ(m_languages.CurrentLanguage(), 1031);
    // A missing directory has no catalog but English.
    CLanguageSelection none(m_loader);
    none.SetLanguageDir((m_dir / "missing").string());
    EXPECT_EQ(none.AvailableLanguages(), std::vector<std::uint16_t>{1033});
}

// The stored language is tried first, then the system's, then English. With 1036 stored and 1031
// as the system language, the folder fr_FR.mo doesn't count, so German is loaded; with 1040 as the
// system language there is only an it_IT.po, and English remains.
TEST_F(LanguageTest, TheStartUpChoiceAndItsFallbacks)
{
    struct Case {
        const char* name;
        std::uint16_t stored, system;
        bool germanBroken;
        std::uint16_t chosen;
        const char* active;
    } cases[] = {
        {"no stored choice on a German system", 0, 1031, false, 1031, "de_DE"},
        {"a stored choice wins", 1049, 1031, false, 1049, "ru_RU"},
        {"a stored language without catalog: the system's", 1036, 1031, false, 1031, "de_DE"},
        {"neither has a catalog: English", 1036, 1040, false, 1033, "built-in English"},
        {"an unknown system language: English", 0, 0, false, 1033, "built-in English"},
        {"a catalog that fails to load counts as missing", 1031, 1049, true, 1049, "ru_RU"},
        {"English stored", 1033, 1031, false, 1033, "built-in English"},
    };
    for (const auto& c : cases) {
        // A new loader for each case starts at built-in English with nothing broken, so one row
        // can't influence the next.
        CFakeLoader loader;
        if (c.germanBroken)
            loader.broken.insert("DE_de.MO");
        CLanguageSelection languages(loader);
        languages.SetLanguageDir((m_dir / "Lang").string());
        languages.SelectLanguage(c.stored, c.system);
        EXPECT_EQ(languages.CurrentLanguage(), c.chosen) << c.name;
        EXPECT_EQ(loader.active, c.active) << c.name;
    }
}

TEST_F(LanguageTest, TheDialogsDefaultAndOk)
{
    // English has to be in use first, so that the three calls below have nothing to change.
    m_languages.SelectLanguage(1033, 0);
    // Default while English is in use, and OK on the language in use, end as Cancel and store nothing.
    EXPECT_EQ(LanguageDialogDefault(m_languages, m_profile), LanguageDialogEnd::Cancel);
    EXPECT_EQ(LanguageDialogOk(m_languages, m_profile, std::uint16_t{1033}), LanguageDialogEnd::Cancel);
    EXPECT_EQ(LanguageDialogOk(m_languages, m_profile, std::nullopt), LanguageDialogEnd::Cancel);
    // Asking for the entry itself is stricter than reading it with a default, which couldn't tell
    // a missing entry from a stored default.
    EXPECT_FALSE(m_profile.HasEntry("Setting", "Language"));

    // Ok is returned only when the language really changed; the new id is then both in use and in
    // the profile.
    EXPECT_EQ(LanguageDialogOk(m_languages, m_profile, std::uint16_t{1031}), LanguageDialogEnd::Ok);
    EXPECT_EQ(m_languages.CurrentLanguage(), 1031);
    EXPECT_EQ(m_profile.GetInt("Setting", "Language", 0), 1031);

    // A catalog that fails to load leaves the language in use, stores nothing and says why.
    m_loader.broken.insert("ru_RU.mo");
    RecordingSink sink;
    EXPECT_EQ(LanguageDialogOk(m_languages, m_profile, std::uint16_t{1049}), LanguageDialogEnd::Cancel);
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Failed to load the language catalog '" +
                                                      (m_dir / "Lang" / "ru_RU.mo").string() + "'."});
    EXPECT_EQ(m_languages.CurrentLanguage(), 1031);
    EXPECT_EQ(m_loader.active, "de_DE");
    EXPECT_EQ(m_profile.GetInt("Setting", "Language", 0), 1031);

    // Going back to English unloads the catalog and stores 1033 instead of removing the entry, so
    // the next start doesn't fall through to the system's language.
    EXPECT_EQ(LanguageDialogDefault(m_languages, m_profile), LanguageDialogEnd::Ok);
    EXPECT_EQ(m_languages.CurrentLanguage(), 1033);
    EXPECT_EQ(m_loader.active, "built-in English");
    EXPECT_EQ(m_profile.GetInt("Setting", "Language", 0), 1033);
}

// Uses the real loader and the catalog in the Lang folder below VELMORA_BIN_DIR, so that file must
// be in place before the test runs.
TEST(GermanCatalog, TranslatesMenusStringTableAndDialogsAndABrokenOneChangesNothing)
{
    InstallStringTranslator();
    const std::string german = std::string(VELMORA_BIN_DIR) + "/Lang/de_DE.mo";
    ASSERT_TRUE(std::filesystem::exists(german));
    // The last argument is an English text from the string table, handed over as the text the
    // catalog is required to have.
    ASSERT_TRUE(InstallCatalogFile(german, "de_DE", LoadEnglishString(10010)));
    EXPECT_EQ(FromWx(Tr("&File")), "&Datei");
    EXPECT_EQ(FromWx(Tr("Upload Project")), "Projekt hochladen");
    EXPECT_EQ(LoadResString(134), "Gateway-Parameter einstellen");
    // The placeholders must come through translation in number, kind and order, because callers
    // fill them in by position.
    EXPECT_EQ(LoadResString(61205), "COM%d ist bereits von '%s' belegt");
    EXPECT_EQ(LoadResString(20102), "'%s' ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?");
    // The shortcut after the tab stays as it is; only the label before it is translated.
    EXPECT_EQ(FromWx(Tr("Cut\tCtrl+X")), "Ausschneiden\tCtrl+X");
    EXPECT_EQ(FromWx(Tr("Syntax Check")), "Syntaxprüfung");
    // The English text is the lookup key, so it has to match the catalog letter by letter.
    EXPECT_EQ(FromWx(Tr("Delete Raw Histroy Data...")), "Rohe Verlaufsdaten löschen...");
    EXPECT_EQ(FromWx(Tr("A text nobody translated")), "A text nobody translated");

    CScratchDir scratch("velmora-broken-catalog");
    const std::string broken = scratch.File("ru_RU.mo");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the load below.
    std::ofstream(broken) << "not a catalog";
    EXPECT_FALSE(InstallCatalogFile(broken, "ru_RU", LoadEnglishString(10010)));
    EXPECT_EQ(LoadResString(134), "Gateway-Parameter einstellen");

    UninstallCatalog();
    EXPECT_EQ(LoadResString(134), "Gateway Parameter Setting");
    EXPECT_EQ(FromWx(Tr("&File")), "&File");
    // The translator outlives this test unless it is taken out, and later tests in the same
    // process would then run with it.
    SetStringTranslator({});
}
