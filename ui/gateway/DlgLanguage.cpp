/*
 * Shows the available languages in a choice box and turns the outcome of the language functions
 * into the dialog's return code. The entries of m_choice and the identifiers in m_ids run in
 * parallel: the constructor fills both in one order, and Selected and Select convert between
 * position and identifier through it. Sorting or changing one without the other would pick the
 * wrong language.
 */
#include "ui/gateway/DlgLanguage.h"

#include "model/UserInterface.h"
#include "ui/Translate.h"
#include "ui/gateway/DialogLayout.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CDlgLanguage::CDlgLanguage(wxWindow* parent, CLanguageSelection& languages, CProfile& profile)
    : wxDialog(parent, wxID_ANY, Tr("Setting")), m_languages(languages), m_profile(profile)
{
    CWaitCursor wait;
    m_choice = new wxChoice(this, 1001);
    m_ids = languages.AvailableLanguages();
    for (std::uint16_t id : m_ids)
        m_choice->Append(Tr(FindLanguage(id)->name));
    // Must come after the list is filled, because Select looks the identifier up in m_ids.
    Select(languages.CurrentLanguage());
    auto* row = NewFieldGrid();
    AddLabelledRow(this, row, "Language:", m_choice);
    auto* ok = new wxButton(this, wxID_OK, Tr("OK"));
    auto* cancel = new wxButton(this, wxID_CANCEL, Tr("Cancel"));
    auto* byDefault = new wxButton(this, 1003, Tr("Default"));
    ok->SetDefault();
    wxSizer* buttons = ButtonRow({ok, cancel, byDefault});
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // Neither handler calls Skip, so EndModal in OnOk and OnDefault decides the return code;
    // Cancel keeps the standard handling of wxDialog.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    byDefault->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefault(); });
}

std::optional<std::uint16_t> CDlgLanguage::Selected() const
{
    const int at = m_choice->GetSelection();
    // wxNOT_FOUND is -1 and would turn into a huge index in the cast below.
    if (at == wxNOT_FOUND)
        return std::nullopt;
    return m_ids[static_cast<std::size_t>(at)];
}

void CDlgLanguage::Select(std::uint16_t langId)
{
    // Clearing first means that an identifier not in the list leaves nothing selected instead of
    // the former entry.
    m_choice->SetSelection(wxNOT_FOUND);
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == langId)
            m_choice->SetSelection(static_cast<int>(i));
}

void CDlgLanguage::OnDefault()
{
    EndModal(LanguageDialogDefault(m_languages, m_profile) == LanguageDialogEnd::Ok ? wxID_OK : wxID_CANCEL);
}

void CDlgLanguage::OnOk()
{
    EndModal(LanguageDialogOk(m_languages, m_profile, Selected()) == LanguageDialogEnd::Ok ? wxID_OK : wxID_CANCEL);
}
