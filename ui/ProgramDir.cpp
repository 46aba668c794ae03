#include "ui/ProgramDir.h"

#include <filesystem>

std::string ProgramDirectory()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path())
        return ".";
    return exe.parent_path().string();
}

std::string LanguageDirectory()
{
    return ProgramDirectory() + "/Lang/";
}

std::string HelpDocumentPath(const std::string& fileName)
{
    return ProgramDirectory() + "/Help/" + fileName;
}
