/*
 * Keeps settings as sections and entries in a wxFileConfig held in memory, and saves the whole of
 * it after each successful change. The constructor loads the file if there is one; reads then use
 * the memory copy only. Section and entry names are escaped on their way into a key path and
 * restored when entries are listed. Writes and deletions end in Flush, which replaces the file
 * through a temporary one. A global pointer gives the program access to one shared profile.
 */
#include "platform/Profile.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include <atomic>
#include <charconv>
#include <cstdlib>

namespace {

// Null until SetAppProfile is called. Only the pointer is atomic; the profile behind it has no
// lock of its own.
std::atomic<CProfile*> g_appProfile{nullptr};

wxString ToWx(std::string_view s)
{
    return wxString::FromUTF8(s.data(), s.size());
}

std::string FromWx(const wxString& s)
{
    const wxScopedCharBuffer utf8 = s.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Section and entry names may hold '/', which wxFileConfig reads as a path separator.
wxString EscapeName(std::string_view name)
{
    std::string out;
    // '%' is escaped too, so that a name already holding "%2F" comes back unchanged: "a/b%"
    // becomes "a%2Fb%25".
    for (char c : name) {
        if (c == '%')
            out += "%25";
        else if (c == '/')
            out += "%2F";
        else
            out += c;
    }
    return ToWx(out);
}

std::string UnescapeName(const wxString& name)
{
    std::string in = FromWx(name), out;
    // A single pass, so decoded text is not decoded again: "%252F" gives "%2F" and not "/". Near
    // the end of the name fewer than three characters are compared, which simply does not match.
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in.compare(i, 3, "%25") == 0) {
            out += '%';
            i += 2;
        } else if (in.compare(i, 3, "%2F") == 0) {
            out += '/';
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

wxString KeyPath(std::string_view section, std::string_view entry)
{
    // The leading slash makes the path absolute, independent of the group that is current in the
    // configuration.
    return "/" + EscapeName(section) + "/" + EscapeName(entry);
}

} // namespace

CProfile::CProfile(std::string path) : m_path(std::move(path))
{
    // Read and written through streams: the file-name constructor needs a running wxApp.
    std::error_code ec;
    if (std::filesystem::is_regular_file(m_path, ec)) {
        wxFileInputStream in(ToWx(m_path));
        if (in.IsOk()) {
            m_config = std::make_unique<wxFileConfig>(in, wxConvUTF8);
        }
    }
    // A missing or unreadable file gives an empty configuration, so the other methods can use
    // m_config without a check.
    if (!m_config) {
        wxMemoryInputStream empty("", 0);
        m_config = std::make_unique<wxFileConfig>(empty, wxConvUTF8);
    }
    // Values are kept as given: no environment-variable expansion, no escaping of backslashes.
    m_config->SetExpandEnvVars(false);
}

CProfile::~CProfile() = default;

std::string CProfile::DefaultPath()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string path;
    // An empty XDG_CONFIG_HOME counts as unset. Without HOME as well, the path starts at the
    // current directory.
    if (xdg != nullptr && *xdg != '\0')
        path.append(xdg);
    else if (home != nullptr)
        path.append(home).append("/.config");
    else
        path.push_back('.');
    path.append("/Velmora-Orvane/Velmora.ini");
    return path;
}

std::string CProfile::GetString(std::string_view section, std::string_view entry, std::string_view def) const
{
    wxString value;
    // The default stands in for a missing entry only; an entry stored as empty text returns empty.
    if (!m_config->Read(KeyPath(section, entry), &value))
        return std::string(def);
    return FromWx(value);
}

int CProfile::GetInt(std::string_view section, std::string_view entry, int def) const
{
    wxString value;
    if (!m_config->Read(KeyPath(section, entry), &value))
        return def;
    std::string text = FromWx(value);
    int result = def;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped here.
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first < last && *first == '+')
        ++first;
    auto r = std::from_chars(first, last, result);
    while (r.ptr < last && (*r.ptr == ' ' || *r.ptr == '\t'))
        ++r.ptr;
    // The whole text must be a number that fits an int: " +42 " gives 42, while "42x", an empty
    // text or a value out of range gives the default.
    if (r.ec != std::errc() || r.ptr != last)
        return def;
    return result;
}

bool CProfile::HasEntry(std::string_view section, std::string_view entry) const
{
    return m_config->HasEntry(KeyPath(section, entry));
}

std::vector<std::string> CProfile::GetEntries(std::string_view section) const
{
    std::vector<std::string> names;
    wxString group = "/" + EscapeName(section);
    if (!m_config->HasGroup(group))
        return names;
    // Listing works on the current group, so the path is switched for the loop and put back
    // afterwards.
    wxString old = m_config->GetPath();
    m_config->SetPath(group);
    wxString name;
    long cookie = 0;
    for (bool more = m_config->GetFirstEntry(name, cookie); more; more = m_config->GetNextEntry(name, cookie))
        names.push_back(UnescapeName(name));
    m_config->SetPath(old);
    return names;
}

bool CProfile::WriteString(std::string_view section, std::string_view entry, std::string_view value)
{
    // The value in memory changes before the file does: when Flush fails, false is returned but
    // later reads see the new value.
    if (!m_config->Write(KeyPath(section, entry), ToWx(value)))
        return false;
    return Flush();
}

bool CProfile::WriteInt(std::string_view section, std::string_view entry, int value)
{
    return WriteString(section, entry, std::to_string(value));
}

bool CProfile::DeleteEntry(std::string_view section, std::string_view entry)
{
    if (!m_config->HasEntry(KeyPath(section, entry)))
        return false;
    // The false keeps the section in place even when its last entry is removed.
    if (!m_config->DeleteEntry(KeyPath(section, entry), false))
        return false;
    return Flush();
}

bool CProfile::DeleteSection(std::string_view section)
{
    wxString group = "/" + EscapeName(section);
    if (!m_config->HasGroup(group))
        return false;
    if (!m_config->DeleteGroup(group))
        return false;
    return Flush();
}

bool CProfile::Flush()
{
    wxFileName file(ToWx(m_path));
    // The first save creates the directory, with its missing parents.
    if (!file.DirExists() && !wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    // Written beside the file and renamed over it, so a failed write never loses the profile.
    const std::string temp = m_path + ".tmp";
    // The profile holds the settings login: readable and writable by its owner only, from the
    // moment the file exists.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to open counts only for a new file; fchmod also narrows a temporary file left
    // from before.
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    ::close(fd);
    {
        wxFileOutputStream out(ToWx(temp));
        // Close is part of the test because buffered data may fail to reach the disk only then;
        // the rename must not follow a partial write.
        if (!out.IsOk() || !m_config->Save(out, wxConvUTF8) || !out.Close()) {
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // The temporary file is in the same directory, so the rename stays within one file system and
    // replaces the old profile in one step.
    std::filesystem::rename(temp, m_path, ec);
    return !ec;
}

int WriteRegString(CProfile& profile, const char* section, const char* entry, const char* text)
{
    if (section == nullptr)
        return 0;
    // Null arguments select the operation, and the entry is tested before the text: with both null
    // the whole section goes. An empty text is not null and is stored as a value.
    if (entry == nullptr)
        return profile.DeleteSection(section) ? 1 : 0;
    if (text == nullptr)
        return profile.DeleteEntry(section, entry) ? 1 : 0;
    return profile.WriteString(section, entry, text) ? 1 : 0;
}

CProfile* AppProfile()
{
    return g_appProfile.load();
}

void SetAppProfile(CProfile* profile)
{
    // Ownership stays with the caller, so the profile must live as long as AppProfile may hand it
    // out.
    g_appProfile.store(profile);
}
