/*
 * Checks that WriteFileReplacing lets a callback write to a temporary path and puts that file in
 * the old one's place only if the callback returns true.
 */
#include "model/FileReplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& text)
{
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // callback returns and the file is moved into place.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(FileReplace, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-replace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "rows.csv").string();
    Write(path, "old contents");

    // The write fails half-way: the part written never takes the old file's place.
    EXPECT_FALSE(WriteFileReplacing(path, [](const std::string& temporary) {
        Write(temporary, "half of the new");
        return false;
    }));
    EXPECT_EQ("old contents", Read(path));
    // The temporary lies beside the target, under its name plus ".tmp", and must be gone after a
    // failure as well as after a success.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    EXPECT_TRUE(WriteFileReplacing(path, [](const std::string& temporary) {
        Write(temporary, "new contents");
        return true;
    }));
    EXPECT_EQ("new contents", Read(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A folder that does not exist: nothing is made.
    EXPECT_FALSE(WriteFileReplacing((dir / "absent" / "x.csv").string(), [](const std::string&) { return true; }));
    std::filesystem::remove_all(dir);
}
