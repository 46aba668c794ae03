// A fixture with a scratch folder of its own and the fixture scripts run by /usr/bin/python3
// (an independent reader and writer of workbooks), plus the hex forms the scripts' dumps use.
#pragma once

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

inline const char* const kPython = "/usr/bin/python3";

// The bytes as lower-case hex digits, two per byte.
inline std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

// The eight bytes of the double, least significant first, in hex.
inline std::string DoubleHex(double value)
{
    unsigned char bytes[8];
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    return Hex(std::string_view(reinterpret_cast<char*>(bytes), 8));
}

class ScriptFixture : public ::testing::Test {
protected:
    // prefix names the scratch folder in the temporary directory.
    explicit ScriptFixture(const char* prefix) : m_prefix(prefix) {}

    void SetUp() override { m_scratch = std::make_unique<CScratchDir>(m_prefix); }
    void TearDown() override { m_scratch.reset(); }
    std::string PathOf(const char* name) const { return m_scratch->File(name); }

    // Runs the fixture script (its path below tests/) with the arguments (argument vector, no
    // shell); its standard output. status is its exit status, or -1 when it could not run or did
    // not exit.
    std::string RunScript(const char* script, std::vector<std::string> args, int& status) const
    {
        const std::string outPath = PathOf("script-output.txt");
        args.insert(args.begin(), {kPython, std::string(VELMORA_TESTS_DIR) + "/" + script});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        status = -1;
        if (posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid)
            status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(outPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_prefix;
    std::unique_ptr<CScratchDir> m_scratch;
};
