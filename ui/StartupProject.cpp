/*
 * Picks the project to open at start from inputs gathered by the caller, and lists the candidates
 * of a directory.
 */
#include "ui/StartupProject.h"

#include "platform/TextUtil.h"

#include <filesystem>

std::string ChooseStartupProject(const CStartupInputs& in)
{
    if (!in.commandLinePath.empty())
        return in.commandLinePath;
    // An unset fileExists is tested first because calling an empty std::function throws.
    if (!in.firstRecentFile.empty() && in.fileExists && in.fileExists(in.firstRecentFile))
        return in.firstRecentFile;
    if (!in.programDirProjects.empty())
        return in.programDir + "/" + in.programDirProjects.front();
    return {};
}

std::vector<std::string> ListProjectFiles(const std::string& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    // The error_code overloads keep a read error from throwing; names found before it are kept.
    for (; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (EqualsNoCase(path.extension().string(), ".vmp") && it->is_regular_file(ec))
            names.push_back(path.filename().string());
    }
    return names;
}
