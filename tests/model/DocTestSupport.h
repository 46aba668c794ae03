// Shared helpers of the document tests: a recording event sink, a scratch directory and a
// program directory that holds the shipped templates.
#pragma once

#include "model/EventLog.h"
#include "model/ProgramDirectory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CRecordingSink : public IEventSink {
public:
    CRecordingSink() { RegisterEventSink(this); }
    ~CRecordingSink() override { UnregisterEventSink(this); }
    void AddEvent(int type, const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_entries.emplace_back(type, text);
    }
    std::vector<std::string> Errors()
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> errors;
        for (const auto& [type, text] : m_entries)
            if (type == EVENT_ERROR)
                errors.push_back(text);
        return errors;
    }
    bool HasError(const std::string& part)
    {
        for (const std::string& error : Errors())
            if (error.find(part) != std::string::npos)
                return true;
        return false;
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> m_entries;
};

// A fresh directory under the system's temporary directory, removed afterwards.
class CScratchDir {
public:
    CScratchDir()
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("velmora-doc-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CScratchDir()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string Fixture(const std::string& name) { return std::string(VELMORA_FIXTURE_DIR) + "/" + name; }

// Points the program directory at the build's copy of res/ for the life of the object.
class CShippedProgramDirectory {
public:
    CShippedProgramDirectory() { SetProgramDirectory(VELMORA_BIN_DIR); }
    ~CShippedProgramDirectory() { SetProgramDirectory({}); }
};
