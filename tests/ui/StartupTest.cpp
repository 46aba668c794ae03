/*
 * Checks what the program settles around its start without opening a window: which project to
 * open, where the window goes, which recent files are kept and whether the help documents can be
 * found. The project choice works on plain inputs, with file existence passed in as a function, so
 * it needs no disk. The other tests use real files; those that write do so in a scratch directory.
 * Saved settings are also read through a second CProfile on the same path, which proves that they
 * reached the file.
 */
#include "model/ProgramDirectory.h"
#include "model/StringTable.h"
#include "platform/Profile.h"
#include "ui/RecentFiles.h"
#include "ui/StartupProject.h"
#include "ui/WindowPlacement.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

// The first source that yields a project wins: command line, first recent file, program directory,
// then none. Only the recent file is tested for existence. With "/projects/gone.vmp" missing, the
// first directory entry "b.vmp" is taken as listed, not the alphabetically first, and becomes
// "/prog/b.vmp".
TEST(StartupProject, ChoiceOrder)
{
    const auto exists = [](const std::string& p) { return p == "/projects/recent.vmp"; };
    struct Case {
        const char* name;
        std::string commandLine, recent;
        std::vector<std::string> dirProjects;
        std::string expected;
    } cases[] = {
        {"command line wins", "/x/given.vmp", "/projects/recent.vmp", {"a.vmp"}, "/x/given.vmp"},
        {"command line path that does not exist", "/nowhere/none.vmp", "", {}, "/nowhere/none.vmp"},
        {"existing first recent file", "", "/projects/recent.vmp", {"a.vmp"}, "/projects/recent.vmp"},
        {"deleted recent file falls back to the program directory", "", "/projects/gone.vmp", {"b.vmp", "a.vmp"}, "/prog/b.vmp"},
        {"no recent file", "", "", {"a.vmp"}, "/prog/a.vmp"},
        {"nothing: an empty project", "", "/projects/gone.vmp", {}, ""},
    };
    for (const auto& c : cases) {
        CStartupInputs in{c.commandLine, c.recent, exists, "/prog", c.dirProjects};
        EXPECT_EQ(ChooseStartupProject(in), c.expected) << c.name;
    }
}

TEST(StartupProject, ListsOnlyProjectFiles)
{
    const CScratchDir dir("velmora-startup");
    for (const char* name : {"one.vmp", "two.VMP", "notes.txt", "vmp"})
        std::ofstream(dir.File(name)) << "x";
    // A directory with the project extension must not be listed.
    std::filesystem::create_directory(dir.File("folder.vmp"));
    auto names = ListProjectFiles(dir.Path().string());
    // Directory listings come in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.vmp", "two.VMP"}));
    // A missing directory gives an empty list, not an error.
    EXPECT_TRUE(ListProjectFiles(dir.File("missing")).empty());
}

TEST(WindowPlacement, RoundTripAndDefaults)
{
    const CScratchDir dir("velmora-startup");
    CProfile profile(dir.File("Velmora.ini"));

    // The profile is still empty. Half of 1280 by 800 is 640 by 400; 213 is a third of 640 rounded
    // down, and 200 is half of 400.
    const CWindowPlacement defaults = ReadWindowPlacement(profile, 1280, 800);
    EXPECT_EQ(defaults.x, 10);
    EXPECT_EQ(defaults.y, 10);
    EXPECT_EQ(defaults.cx, 640);
    EXPECT_EQ(defaults.cy, 400);
    EXPECT_EQ(defaults.treeWidth, 213);
    EXPECT_EQ(defaults.topHeight, 200);
    EXPECT_EQ(defaults.state, WINDOW_NORMAL);
    EXPECT_TRUE(defaults.toolbarVisible && defaults.statusBarVisible);

    // The two bars get different states, so that a mix-up between their entries shows.
    CWindowPlacement normal{30, 40, 900, 700, WINDOW_NORMAL, 250, 420, false, true};
    ASSERT_TRUE(WriteWindowPlacement(profile, normal));
    EXPECT_EQ(ReadWindowPlacement(CProfile(profile.Path()), 1280, 800), normal);
    // Each bar's state is kept under the other bar's name.
    EXPECT_EQ(profile.GetInt("Main Window", "Status Bar", -5), 0);
    // The default -5 can't be mistaken for a stored 0 or 1, so a missing entry fails the check.
    EXPECT_EQ(profile.GetInt("Main Window", "Toolbar", -5), 1);

    // A maximised window keeps the last normal rectangle.
    CWindowPlacement maximised{0, 0, 1280, 800, WINDOW_MAXIMISED, 300, 5, true, true};
    ASSERT_TRUE(WriteWindowPlacement(profile, maximised));
    const CWindowPlacement back = ReadWindowPlacement(profile, 1280, 800);
    EXPECT_EQ(back.state, WINDOW_MAXIMISED);
    // The maximised rectangle started at 0, so 30 shows that it did not overwrite the normal one.
    // Pane sizes are saved in either state.
    EXPECT_EQ(back.x, 30);
    EXPECT_EQ(back.cx, 900);
    EXPECT_EQ(back.treeWidth, 300);
    EXPECT_EQ(back.topHeight, 10);  // panes are at least 10 pixels
}

TEST(RecentFiles, KeepsFourNewestFirstAndRewritesTheSection)
{
    const CScratchDir dir("velmora-startup");
    CProfile profile(dir.File("Velmora.ini"));
    // An entry beyond the four that are kept: it goes only if Write replaces the whole section.
    profile.WriteString(CRecentFileList::kSection, "File7", "/stale.vmp");

    CRecentFileList list;
    // Adding e pushes out a, leaving e, d, c, b. Adding c again moves it to the front without a
    // duplicate: c, e, d, b.
    for (const char* p : {"/a.vmp", "/b.vmp", "/c.vmp", "/d.vmp", "/e.vmp", "/c.vmp"})
        list.Add(p);
    EXPECT_EQ(list.Files(), (std::vector<std::string>{"/c.vmp", "/e.vmp", "/d.vmp", "/b.vmp"}));
    ASSERT_TRUE(list.Write(profile));

    CProfile reread(profile.Path());
    EXPECT_FALSE(reread.HasEntry(CRecentFileList::kSection, "File7"));
    CRecentFileList loaded;
    loaded.Load(reread);
    EXPECT_EQ(loaded.Files(), list.Files());
    EXPECT_EQ(loaded.First(), "/c.vmp");
}

TEST(HelpDocuments, EveryHelpCommandFindsItsPdfInTheProgramDirectory)
{
    SetProgramDirectory(VELMORA_BIN_DIR);
    for (const StringId id : {IDS_VELMORA_EN_PDF, IDS_RELEASE_NOTE_EN_PDF, IDS_COMMUNICATION_MANUAL_EN_PDF}) {
        const std::string path = HelpDocumentPath(LoadResString(id));
        std::ifstream in(path, std::ios::binary);
        // Zeroed, so a file that can't be opened fails the comparison below and its path is
        // printed.
        char head[5] = {};
        in.read(head, 5);
        EXPECT_EQ("%PDF-", std::string(head, 5)) << path;
    }
    SetProgramDirectory({});
}
