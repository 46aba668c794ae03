/*
 * Checks path splitting, wildcard matching and the directory search that builds on them. The
 * search test creates a small tree, lets CFileFinder collect the matching entries and takes each
 * found path apart with CPathSpec. Paths and patterns that match nothing must give empty texts or
 * a count of zero.
 */
#include "model/FileFinder.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(FileFinder, PathSpecSplitsDirectoryNameAndExtension)
{
    // The rows fix the splitting rules: enclosing quotes are removed, the last dot separates the
    // extension ("a.b.xml" gives "a.b" and "xml"), and a path ending in a slash is all directory.
    // Rebuilding can lose text: "name." comes back without its dot, and "/p/.hidden" as "/p/". A
    // bare name without a directory does not count as relative.
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
        bool relative;
        const char* rebuilt;
    } cases[] = {
        {"/opt/velmora/Protocol/Pump.xml", "/opt/velmora/Protocol/", "Pump", "xml", false, "/opt/velmora/Protocol/Pump.xml"},
        {"\"/opt/my dir/a.b.xml\"", "/opt/my dir/", "a.b", "xml", false, "/opt/my dir/a.b.xml"},
        {"Protocol/Modbus", "Protocol/", "Modbus", "", true, "Protocol/Modbus"},
        {"/p/x.xml/", "/p/x.xml/", "", "", false, "/p/x.xml/"},
        {"/p/.hidden", "/p/", "", "", false, "/p/"},
        {"name.", "", "name", "", false, "name"},
        {"", "", "", "", false, ""},
    };
    for (const Case& c : cases) {
        const CPathSpec parts(c.path);
        EXPECT_EQ(parts.GetDrive(), "") << c.path;
        EXPECT_EQ(parts.GetDirectory(), c.dir) << c.path;
        EXPECT_EQ(parts.GetName(), c.name) << c.path;
        EXPECT_EQ(parts.GetExtension(), c.ext) << c.path;
        EXPECT_EQ(parts.IsRelative(), c.relative) << c.path;
        EXPECT_EQ(parts.GetPath(), c.rebuilt) << c.path;
    }
    // With true as second argument the last part is taken as a directory too, and the missing
    // slash is added.
    EXPECT_EQ(CPathSpec("/a/b", true).GetDirectory(), "/a/b/");
}

TEST(FileFinder, AddTrailingSlashAndWildcards)
{
    EXPECT_EQ(AddTrailingSlash("/a"), "/a/");
    EXPECT_EQ(AddTrailingSlash("/a/"), "/a/");
    // A backslash at the end counts as a trailing slash, so nothing is added.
    EXPECT_EQ(AddTrailingSlash("a\\"), "a\\");
    EXPECT_EQ(AddTrailingSlash("a", false), "a\\");

    // A pattern has to cover the whole name. The star may stand for nothing, as in ".xml", while
    // the question mark takes exactly one character. Case is ignored beyond ASCII as well.
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"Pump.xml", "*.xml", true},   {"PUMP.XML", "*.xml", true},  {"a.b.Xml", "*.xml", true},
        {".xml", "*.xml", true},       {"pump.xml.bak", "*.xml", false}, {"pumpxml", "*.xml", false},
        {"\xC3\x84.XML", "\xC3\xA4.xml", true}, {"ab", "a?", true},  {"abc", "a?", false},
        {"anything", "*", true},       {"", "*", true},              {"x", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(FileFinder, FindsMatchingEntriesIgnoringCase)
{
    const CScratchDir scratch("velmora-finder");
    const fs::path dir = scratch.Path();
    fs::create_directories(dir / "x.xml");
    fs::create_directories(dir / "sub");
    for (const char* name : {"Pump.xml", "VALVE.XML", "a.b.Xml", "notes.txt", "sub/deep.xml"})
        std::ofstream(dir / name) << "<x/>";

    CFileFinder finder;
    EXPECT_EQ(finder.Find(dir.string(), "*.xml"), 4u);
    std::vector<std::string> names;
    bool directoryHasSlash = false;
    for (int i = 0; i < static_cast<int>(finder.GetCount()); ++i) {
        const CPathSpec parts(finder.GetFilePath(i).GetPath());
        names.push_back(parts.GetName());
        if (parts.GetDirectory() == dir.string() + "/x.xml/")
            directoryHasSlash = true;
    }
    // The file system promises no order. Sorting goes by byte value, so capitals come before
    // "a.b", and the empty name of the directory comes first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"", "Pump", "VALVE", "a.b"}));
    EXPECT_TRUE(directoryHasSlash);
    // Valid indexes are 0 to 3; one on either side gives an empty path.
    EXPECT_EQ(finder.GetFilePath(4).GetPath(), "");
    EXPECT_EQ(finder.GetFilePath(-1).GetPath(), "");

    CFileFinder deep;
    // The third argument makes the search descend into subfolders, here down to sub/deep.xml. The
    // trailing slash on the start folder does no harm.
    EXPECT_EQ(deep.Find(dir.string() + "/", "deep.*", true), 1u);

    CFileFinder missing;
    EXPECT_EQ(missing.Find((dir / "Protocol").string(), "*.xml"), 0u);
}
