/*
 * Builds the Lang and Help paths on one program directory: the override if it is set, otherwise
 * the executable's directory. A mutex guards the override, so it may be changed while other
 * threads ask.
 */
#include "model/ProgramDirectory.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace {

std::mutex g_directoryMutex;
std::string g_directoryOverride;

std::string ExecutableDirectory()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty())
        return ".";
    return exe.parent_path().string();
}

} // namespace

std::string GetProgramDirectory()
{
    {
        std::lock_guard lock(g_directoryMutex);
        if (!g_directoryOverride.empty())
            return g_directoryOverride;
    }
    // Read once, on first use; a "." from a failed read is kept too.
    static const std::string executableDirectory = ExecutableDirectory();
    return executableDirectory;
}

void SetProgramDirectory(std::string directory)
{
    // A lone "/" is kept whole.
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    std::lock_guard lock(g_directoryMutex);
    g_directoryOverride = std::move(directory);
}

std::string LanguageDirectory()
{
    return GetProgramDirectory() + "/Lang/";
}

std::string HelpDocumentPath(const std::string& fileName)
{
    return GetProgramDirectory() + "/Help/" + fileName;
}
