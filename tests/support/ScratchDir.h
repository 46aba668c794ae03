// A fresh directory of its own under the system's temporary directory, removed with the object.
// The name is made unique by mkdtemp, so tests running at the same time (in one run or in runs
// side by side on the same machine) never share a file.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class CScratchDir {
public:
    explicit CScratchDir(const std::string& prefix = "velmora")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        else
            ADD_FAILURE() << "no scratch directory for " << pattern;
    }
    ~CScratchDir()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;

    // The path of a file (or directory) of that name inside the scratch directory.
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
