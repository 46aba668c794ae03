/*
 * Lists directory entries by wildcard and splits paths into their parts. Find completes the
 * directory with a slash, tests each entry name with MatchesWildcard and stores full paths, which
 * GetFilePath later splits through CPathSpec. Results accumulate: another Find on the same object
 * adds to the earlier ones, and its return value counts them all.
 */
#include "model/FileFinder.h"

#include "platform/TextUtil.h"

#include <filesystem>
#include <system_error>

namespace {

// The UTF-8 characters of a text, each as its own view (an invalid byte stands alone).
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        // Takes up to three continuation bytes (binary 10xxxxxx) after the first byte: "é" is C3
        // A9, so n becomes 2.
        while (i + n < text.size() && n < 4 && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        // An ASCII byte is complete in itself; stray continuation bytes behind it become
        // characters of their own.
        if ((static_cast<unsigned char>(text[i]) & 0x80) == 0)
            n = 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

std::string AddTrailingSlash(std::string_view path, bool forward)
{
    std::string out(path);
    // An empty path gains the separator as well, so "" becomes "/".
    if (out.empty() || (out.back() != '/' && out.back() != '\\'))
        out += forward ? '/' : '\\';
    return out;
}

// Walks both texts and, on a mismatch, goes back to the latest "*" and lets it swallow one
// character more. For "abcbd" and "a*bd", the star first takes nothing and "b" matches, but "c" is
// not "d"; the star grows to "bc", and then "bd" matches to the end.
bool MatchesWildcard(std::string_view name, std::string_view pattern)
{
    const std::vector<std::string_view> n = Characters(name);
    const std::vector<std::string_view> p = Characters(pattern);
    std::size_t i = 0, j = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (i < n.size()) {
        if (j < p.size() && p[j] == "*") {
            starAt = j++;
            resumeAt = i;
        } else if (j < p.size() && (p[j] == "?" || EqualsNoCase(p[j], n[i]))) {
            ++i;
            ++j;
        } else if (starAt != std::string_view::npos) {
            j = starAt + 1;
            i = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "log*" accepts "log".
    while (j < p.size() && p[j] == "*")
        ++j;
    return j == p.size();
}

void CPathSpec::SetPath(std::string_view path, bool isFolder)
{
    m_strPath = std::string(path);
    m_strDrive.clear();
    m_strDir.clear();
    m_strName.clear();
    m_strExt.clear();
    m_bRelative = false;
    // m_strPath was stored before this, so GetOriginalPath still shows the quotes.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    if (path.empty())
        return;
    if (isFolder) {
        m_strDir = AddTrailingSlash(path);
    } else {
        const std::size_t slash = path.rfind('/');
        const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (slash != std::string_view::npos)
            m_strDir = std::string(path.substr(0, slash + 1));
        // The last dot counts: "a.tar.gz" gives "a.tar" and "gz". Without a dot, substr up to npos
        // takes the whole file name.
        const std::size_t dot = file.rfind('.');
        m_strName = std::string(file.substr(0, dot));
        if (!m_strName.empty() && dot != std::string_view::npos)
            m_strExt = std::string(file.substr(dot + 1));
    }
    m_bRelative = !m_strDir.empty() && m_strDir.front() != '/';
}

std::string CPathSpec::GetPath() const
{
    std::string out = m_strDrive + m_strDir + m_strName;
    if (!m_strExt.empty())
        out += "." + m_strExt;
    return out;
}

std::size_t CFileFinder::Find(const std::string& directory, std::string_view pattern, bool recurse)
{
    namespace fs = std::filesystem;
    const std::string base = AddTrailingSlash(directory);
    std::error_code ec;
    // The error_code forms do not throw for file system errors; a failed open or increment ends
    // the loop and keeps the results so far.
    for (fs::directory_iterator it(base, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool isDirectory = it->is_directory(ec);
        // The loop condition tests ec, so an error on this one entry must be cleared or the
        // remaining entries would be skipped.
        ec.clear();
        if (MatchesWildcard(name, pattern))
            m_results.push_back(isDirectory ? base + name + "/" : base + name);
        // Subdirectories are entered even when their own name does not match. Linked directories
        // are listed but not entered, because a link to a parent would make the recursion circle.
        if (recurse && isDirectory && !it->is_symlink(ec))
            Find(base + name, pattern, true);
        ec.clear();
    }
    return m_results.size();
}

CPathSpec CFileFinder::GetFilePath(int index, bool isFolder) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_results.size())
        return CPathSpec();
    return CPathSpec(m_results[static_cast<std::size_t>(index)], isFolder);
}
