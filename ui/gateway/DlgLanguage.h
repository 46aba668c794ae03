// "Setting": the interface language among those whose catalog is installed, with Default
// (English, United States) and OK; bound to ui/gateway/LanguageSelection.h.
#pragma once

#include "ui/gateway/LanguageSelection.h"

#include <wx/dialog.h>

class wxChoice;

class CDlgLanguage : public wxDialog {
public:
    // The languages and the profile must outlive the dialog.
    CDlgLanguage(wxWindow* parent, CLanguageSelection& languages, CProfile& profile);
    // The identifiers listed, in order, and the one selected (nullopt: none).
    const std::vector<std::uint16_t>& Listed() const { return m_ids; }
    std::optional<std::uint16_t> Selected() const;
    void Select(std::uint16_t langId);
    // The buttons: each ends the dialog with wxID_OK when the language changed, else wxID_CANCEL.
    void OnDefault();
    void OnOk();

private:
    CLanguageSelection& m_languages;
    CProfile& m_profile;
    std::vector<std::uint16_t> m_ids;
    wxChoice* m_choice = nullptr;
};
