#include "ui/gateway/LanguageCatalog.h"

#include "model/StringTable.h"
#include "ui/WxText.h"

#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <memory>
#include <mutex>
#include <shared_mutex>

namespace {

constexpr const char* kDomain = "velmora";

// Guards wxTranslations::Get(): lookups from any thread share it, a switch takes it alone.
std::shared_mutex g_catalogLock;

// Opens exactly the file that was found, whatever the case of its name.
class CFoundFileLoader : public wxTranslationsLoader {
public:
    CFoundFileLoader(wxString path, wxString code) : m_path(std::move(path)), m_code(std::move(code)) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override
    {
        return wxMsgCatalog::CreateFromFile(m_path, domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override
    {
        wxArrayString codes;
        codes.Add(m_code);
        return codes;
    }

private:
    wxString m_path, m_code;
};

} // namespace

wxString TranslateText(const wxString& english)
{
    std::shared_lock lock(g_catalogLock);
    if (wxTranslations* translations = wxTranslations::Get())
        if (const wxString* translated = translations->GetTranslatedString(english, kDomain))
            return *translated;
    return english;
}

std::optional<std::string> TranslateUtf8(const std::string& english)
{
    std::shared_lock lock(g_catalogLock);
    if (wxTranslations* translations = wxTranslations::Get())
        if (const wxString* translated = translations->GetTranslatedString(ToWx(english), kDomain))
            return FromWx(*translated);
    return std::nullopt;
}

bool InstallCatalogFile(const std::string& path, const std::string& code, const std::string& requiredText)
{
    // A file that is no catalog is reported by the caller, not by a box of wx's own.
    wxLogNull quiet;
    auto translations = std::make_unique<wxTranslations>();
    translations->SetLoader(new CFoundFileLoader(ToWx(path), ToWx(code)));
    translations->SetLanguage(ToWx(code));
    if (!translations->AddCatalog(kDomain, wxLANGUAGE_ENGLISH_US) || !translations->IsLoaded(kDomain))
        return false;
    if (!requiredText.empty() && translations->GetTranslatedString(ToWx(requiredText), kDomain) == nullptr)
        return false;
    std::unique_lock lock(g_catalogLock);
    wxTranslations::Set(translations.release());  // deletes the catalog that was active
    return true;
}

void UninstallCatalog()
{
    std::unique_lock lock(g_catalogLock);
    wxTranslations::Set(nullptr);
}

void InstallStringTranslator()
{
    SetStringTranslator([](const std::string& english) { return TranslateUtf8(english); });
}
