/*
 * Tests the settings file through its class and through WriteRegString, which writes or deletes
 * depending on which of its arguments are null. Each fixture test works on a file in a temporary
 * folder of its own. Persistence is proved by opening a second CProfile on the same path, or by
 * looking at the file itself.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep test programs that run at the same time apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("velmora-profile-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. The "sub" folder is not
        // created here, so the first write has to do it.
        std::filesystem::remove_all(m_dir);
        m_path = (m_dir / "sub" / "Velmora.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string FileText() const
    {
        std::ifstream in(m_path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_dir;
    std::string m_path;
};

} // namespace

TEST_F(ProfileTest, WritesAreKeptAcrossInstancesAndCreateTheFolder)
{
    {
        // The scope ends this profile before the next one opens, so the values below can only come
        // from the file.
        CProfile p(m_path);
        EXPECT_TRUE(p.WriteString("Adapter", "IP", "127.0.0.1"));
        EXPECT_TRUE(p.WriteInt("Main Window", "Events", 412));
        // Slash, backslash, percent and dollar signs must come back literally from section, entry
        // and value.
        EXPECT_TRUE(p.WriteString("Tamrick R9/PLC", "Path\\x", "C:\\a %d $HOME"));
    }
    CProfile p(m_path);
    EXPECT_EQ(p.GetString("Adapter", "IP"), "127.0.0.1");
    EXPECT_EQ(p.GetInt("Main Window", "Events", 0), 412);
    EXPECT_EQ(p.GetString("Tamrick R9/PLC", "Path\\x"), "C:\\a %d $HOME");
    EXPECT_EQ(p.GetString("Adapter", "Missing", "192.168.1.88"), "192.168.1.88");
    EXPECT_EQ(p.GetInt("Adapter", "IP", -7), -7);  // not a number
}

TEST_F(ProfileTest, WriteRegStringModes)
{
    CProfile p(m_path);
    ASSERT_EQ(WriteRegString(p, "Recent File List", "File1", "/a.vmp"), 1);
    ASSERT_EQ(WriteRegString(p, "Recent File List", "File2", "/b.vmp"), 1);
    ASSERT_EQ(WriteRegString(p, "Setting", "Language", "En"), 1);

    // A null text deletes the entry only.
    EXPECT_EQ(WriteRegString(p, "Recent File List", "File1", nullptr), 1);
    EXPECT_FALSE(p.HasEntry("Recent File List", "File1"));
    EXPECT_EQ(p.GetString("Recent File List", "File2"), "/b.vmp");

    // A null entry deletes the whole section with its values.
    EXPECT_EQ(WriteRegString(p, "Recent File List", nullptr, nullptr), 1);
    EXPECT_TRUE(p.GetEntries("Recent File List").empty());
    EXPECT_EQ(p.GetString("Setting", "Language"), "En");

    // Deleting what is not there reports failure.
    EXPECT_EQ(WriteRegString(p, "Recent File List", nullptr, nullptr), 0);
    EXPECT_EQ(WriteRegString(p, "Setting", "Nothing", nullptr), 0);

    // Opened while p still exists, so the deletions must already have reached the file.
    CProfile reread(m_path);
    EXPECT_FALSE(reread.HasEntry("Recent File List", "File2"));
    EXPECT_EQ(reread.GetString("Setting", "Language"), "En");
}

TEST_F(ProfileTest, EntriesOfASectionAreListed)
{
    CProfile p(m_path);
    p.WriteString("Paths", "b", "1");
    p.WriteString("Paths", "a", "2");
    auto entries = p.GetEntries("Paths");
    // Sorted first, so the test does not depend on the order in which entries are listed.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(FileText().find("[Paths]"), std::string::npos);
}

TEST(ProfilePath, FollowsXdgConfigHome)
{
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(CProfile::DefaultPath(), "/tmp/xdg-test/Velmora-Orvane/Velmora.ini");
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ProfileTest, TheFileIsReadableByItsOwnerOnly)
{
    std::filesystem::create_directories(m_dir / "sub");
    {
        std::ofstream loose(m_path);  // an older profile, readable by everybody
        loose << "[Adapter]\nIP=10.0.0.5\n";
    }
    // Set explicitly, because the mode of a new file depends on the umask.
    std::filesystem::permissions(m_path, std::filesystem::perms(0644));
    CProfile p(m_path);
    ASSERT_TRUE(p.WriteString("Setting", "LoginUser", "admin"));
    const auto perms = std::filesystem::status(m_path).permissions();
    // Exactly 0600 is expected: the write must tighten the mode of a file that already exists, and
    // keep its old entries.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(p.GetString("Adapter", "IP"), "10.0.0.5");
}
