/*
 * Keeps the recent project paths in memory, newest first, and moves them between the list and
 * numbered profile entries.
 */
#include "ui/RecentFiles.h"

#include "platform/Profile.h"

#include <algorithm>

namespace {
std::string EntryName(std::size_t n)
{
    return "File" + std::to_string(n);
}
} // namespace

void CRecentFileList::Load(const CProfile& profile)
{
    m_files.clear();
    for (std::size_t n = 1; n <= kSize; ++n) {
        std::string path = profile.GetString(kSection, EntryName(n));
        if (!path.empty())
            m_files.push_back(std::move(path));
    }
}

bool CRecentFileList::Write(CProfile& profile) const
{
    // Without the deletion, a list that shrank from four paths to two would leave the old File3
    // and File4 behind.
    WriteRegString(profile, kSection, nullptr, nullptr);  // fails harmlessly when absent
    bool ok = true;
    std::size_t n = 1;
    // n advances only for written paths, so the numbers have no gaps; &= lets later entries be
    // written after a failure.
    for (const auto& path : m_files)
        if (!path.empty())
            ok &= WriteRegString(profile, kSection, EntryName(n++).c_str(), path.c_str()) != 0;
    return ok;
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    // With A, B, C, D, adding C gives C, A, B, D; adding E gives E, A, B, C.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > kSize)
        m_files.resize(kSize);
}

void CRecentFileList::Remove(std::size_t index)
{
    if (index < m_files.size())
        m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(index));
}
