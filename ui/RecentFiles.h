// The list of the four most recently used project files, kept in the profile. Widget-free.
#pragma once

#include <string>
#include <vector>

class CProfile;

class CRecentFileList {
public:
    static constexpr std::size_t kSize = 4;
    static constexpr const char* kSection = "Recent File List";

    // Reads entries "File1" ... "File4"; missing or empty entries are skipped.
    void Load(const CProfile& profile);
    // Deletes the section, then writes each entry as "File<n>" from 1. False when a write fails
    // (a missing section to delete is no failure).
    bool Write(CProfile& profile) const;

    // Puts the path first, removing an earlier copy (same path) and the oldest beyond four.
    void Add(const std::string& path);
    // Removes the entry at the index; nothing when it is out of range.
    void Remove(std::size_t index);

    const std::vector<std::string>& Files() const { return m_files; }
    std::string First() const { return m_files.empty() ? std::string() : m_files.front(); }

private:
    std::vector<std::string> m_files;
};
