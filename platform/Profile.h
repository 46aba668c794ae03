// The tool's own settings: sections of entries in an ini file at
// $XDG_CONFIG_HOME/Velmora-Orvane/Velmora.ini (~/.config when the variable is unset).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class wxFileConfig;

class CProfile {
public:
    // Opens (or prepares to create) the profile file at the path; nothing is written until an
    // entry changes.
    explicit CProfile(std::string path);
    ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // The default path of the user's profile file.
    static std::string DefaultPath();

    const std::string& Path() const { return m_path; }

    // The entry's text, or the default when the section or entry is missing.
    std::string GetString(std::string_view section, std::string_view entry, std::string_view def = {}) const;
    // The entry read as a decimal integer, or the default when missing or not a number.
    int GetInt(std::string_view section, std::string_view entry, int def) const;
    bool HasEntry(std::string_view section, std::string_view entry) const;
    // Entry names of the section.
    std::vector<std::string> GetEntries(std::string_view section) const;

    // Each writes the file at once; false when it cannot be written.
    bool WriteString(std::string_view section, std::string_view entry, std::string_view value);
    bool WriteInt(std::string_view section, std::string_view entry, int value);
    // False when the entry or section did not exist or the file cannot be written.
    bool DeleteEntry(std::string_view section, std::string_view entry);
    bool DeleteSection(std::string_view section);

private:
    bool Flush();

    std::string m_path;
    std::unique_ptr<wxFileConfig> m_config;
};

// The three modes of writing one profile value: a null entry deletes the section, a null text
// deletes the entry, both given set the entry. Nonzero on success.
int WriteRegString(CProfile& profile, const char* section, const char* entry, const char* text);

// The application's profile; null until the application (or a test) sets one.
CProfile* AppProfile();
void SetAppProfile(CProfile* profile);
