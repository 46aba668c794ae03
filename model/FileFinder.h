// Listing the directory entries that match a wildcard pattern, and splitting a path into its
// directory, name and extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The path with a separator appended when it does not end in "/" or "\": "/" when forward
// is set, "\" otherwise.
std::string AddTrailingSlash(std::string_view path, bool forward = true);

// True when the name matches the pattern ("*" any run of characters, "?" one character),
// compared without regard to case.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// A path split into drive (always empty on this system), directory (ending in "/"), name and
// extension (without its point; empty when the name is empty).
class CPathSpec {
public:
    // Splits the path (SetPath); with isFolder the whole path is the directory.
    explicit CPathSpec(std::string_view path = {}, bool isFolder = false) { SetPath(path, isFolder); }

    // Empties every field and splits the path anew; quotes around the whole path are dropped.
    void SetPath(std::string_view path, bool isFolder = false);

    // The path rebuilt from drive, directory, name and extension ("." before an extension).
    std::string GetPath() const;
    const std::string& GetOriginalPath() const { return m_strPath; }
    const std::string& GetDrive() const { return m_strDrive; }
    const std::string& GetDirectory() const { return m_strDir; }
    const std::string& GetName() const { return m_strName; }
    const std::string& GetExtension() const { return m_strExt; }
    // True when the directory is not empty and does not start with "/".
    bool IsRelative() const { return m_bRelative; }

private:
    std::string m_strPath;
    std::string m_strDrive;
    std::string m_strDir;
    std::string m_strName;
    std::string m_strExt;
    bool m_bRelative = false;
};

// Collects the paths of the entries of a directory whose names match a pattern, in the order
// the file system lists them; directories are given with a trailing "/".
class CFileFinder {
public:
    // Adds the matches below the directory (and, with recurse, below its subdirectories) and
    // returns the number of results. A missing or unreadable directory adds nothing.
    std::size_t Find(const std::string& directory, std::string_view pattern, bool recurse = false);

    std::size_t GetCount() const { return m_results.size(); }
    const std::vector<std::string>& GetResults() const { return m_results; }
    // Result number index split into a CPathSpec; an empty one for an index outside the results.
    CPathSpec GetFilePath(int index, bool isFolder = false) const;

private:
    std::vector<std::string> m_results;
};
