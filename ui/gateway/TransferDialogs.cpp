/*
 * Builds the dialogs that send a project to the gateway, ask for the address to fetch one from,
 * and show the output of a ping. Results from workers reach the controls through a poster taken
 * from the dialog's CGuiAnchor, so controls are touched on the GUI thread. The upload dialog
 * leaves checks and transfer to CUploadDialogLogic and turns its callbacks into gauge, text and
 * button updates. Both address fields start from the profile, and both Ping buttons end in
 * RunPingDialog.
 */
#include "ui/gateway/TransferDialogs.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/gateway/DialogLayout.h"
#include "ui/gateway/GatewayAddress.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

std::string ProfileAddress()
{
    // Without an application profile the address is the same default that a missing key gives.
    if (const CProfile* profile = AppProfile())
        return profile->GetString("Adapter", "IP", "192.168.1.88");
    return "192.168.1.88";
}

CUploadDialogLogic::PostToGui PosterOf(const CGuiAnchor& anchor)
{
    return [poster = anchor.Poster()](std::function<void()> fn) { poster.Post(std::move(fn)); };
}

// Esc closes the dialog as its close box does. Without a Cancel button wx would press the
// affirmative button instead ("DownLoad"), so the dialog takes the key itself.
void CloseOnEscape(wxDialog* dialog)
{
    // Turns off wx's own Esc handling, so the hook below alone decides what the key does.
    dialog->SetEscapeId(wxID_NONE);
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& e) {
        // Other keys, and Esc with a modifier such as Ctrl, must be skipped on, or typing in the
        // dialog would stop working.
        if (e.GetKeyCode() != WXK_ESCAPE || e.HasAnyModifiers()) {
            e.Skip();
            return;
        }
        // EndModal is valid only while ShowModal runs; a modeless dialog has to go through
        // Close().
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
        else
            dialog->Close();
    });
}

} // namespace

CMyDialog::CMyDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    SetEscapeId(wxID_NONE);
    // A key that returns here without Skip() is consumed at the dialog, before wx can press the
    // default button or cancel. With a modifier, as in Ctrl+Enter, it is passed on.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE) && !e.HasAnyModifiers())
            return;  // swallowed: no default button, no cancel
        e.Skip();
    });
}

// m_anchor is declared before m_runner, so it is already built when PosterOf(m_anchor) runs in the
// initialiser list. Keep that member order.
CDlgPing::CDlgPing(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Tr("Ping Gateway"), wxDefaultPosition, wxSize(520, 300),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_runner(PosterOf(m_anchor))
{
    m_text = new wxTextCtrl(this, 1076, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 1, wxEXPAND | wxALL, 6);
    SetSizer(sizer);
    CloseOnEscape(this);
}

unsigned CDlgPing::Start(const std::string& address)
{
    // ChangeValue replaces the whole text and sends no text event, so each output must hold
    // everything to be shown, not just the newest part.
    return m_runner.Start(address, [this](const std::string& output, bool) { m_text->ChangeValue(ToWx(output)); });
}

std::string CDlgPing::Text() const
{
    return FromWx(m_text->GetValue());
}

void RunPingDialog(wxWindow* parent, const std::string& address)
{
    CDlgPing dialog(parent);
    // The ping is started before ShowModal, so a refused address brings up the message box alone
    // and the ping dialog never appears.
    if (const unsigned refusal = dialog.Start(address); refusal != 0) {
        UserInterface().ShowMessage(GatewayAddressRefusalText(refusal, address), UiIcon::Warning);
        return;
    }
    dialog.ShowModal();
}

// The logic is built in the initialiser list, before any control exists; this works because its
// callbacks are handed over only in OnUpload. m_anchor is declared ahead of m_logic and so is
// ready for PosterOf.
CDlgUpLoad::CDlgUpLoad(wxWindow* parent, const std::string& projectPath, IGatewaySettingsClient& client,
                       const CUploadOptions& options)
    : CMyDialog(parent, Tr("Upload Project")),
      m_logic(std::make_unique<CUploadDialogLogic>(projectPath, client, options, PosterOf(m_anchor)))
{
    auto* grid = NewFieldGrid();
    AddLabelledRow(this, grid, "Project Path:",
           new wxTextCtrl(this, 1007, ToWx(projectPath), wxDefaultPosition, wxSize(320, -1), wxTE_READONLY));
    m_ip = new wxTextCtrl(this, 1001, ToWx(ProfileAddress()), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_ip->Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) {});  // Enter is an ordinary key here
    AddLabelledRow(this, grid, "IP Address:", m_ip);
    m_progress = new wxGauge(this, wxID_ANY, 100);
    m_progressText = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_upload = new wxButton(this, wxID_OK, Tr("Upload"));
    // Marks the button as the default, but CMyDialog consumes a plain Enter, so that key does not
    // press it.
    m_upload->SetDefault();
    auto* ping = new wxButton(this, 1016, Tr("Ping..."));
    wxSizer* buttons = ButtonRow({m_upload, ping});
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    sizer->Add(m_progress, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(m_progressText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);

    m_upload->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUpload(); });
    ping->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunPingDialog(this, Address()); });
    // The close box ends a running transfer; the dialog then closes as usual.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // The wait for the worker comes later, when the destructor resets m_logic.
        m_logic->Cancel();
        if (IsModal())
            EndModal(wxID_CANCEL);
        else
            e.Skip();
    });
}

CDlgUpLoad::~CDlgUpLoad()
{
    m_logic.reset();  // joins the transfer before the controls go
}

std::string CDlgUpLoad::ProgressText() const
{
    return FromWx(m_progressText->GetLabel());
}

std::string CDlgUpLoad::Address() const
{
    return FromWx(m_ip->GetValue());
}

void CDlgUpLoad::SetAddress(const std::string& address)
{
    m_ip->ChangeValue(ToWx(address));
}

bool CDlgUpLoad::OnUpload()
{
    // A second attempt starts with an empty bar instead of the end position of the one before.
    m_progress->SetValue(0);
    const bool started = m_logic->Upload(
        Address(),
        [this](std::size_t acknowledged, std::size_t total) {
            // The range is set before the value because the gauge starts with a range of 100: with
            // 250 packets, a value of 240 would lie outside it.
            m_progress->SetRange(static_cast<int>(total));
            m_progress->SetValue(static_cast<int>(acknowledged));
            m_progressText->SetLabel(ToWx(FormatText(LoadResString(IDS_UPLOAD_PROGRESS),
                                                     {IntToText(static_cast<long long>(acknowledged)),
                                                      IntToText(static_cast<long long>(total))})));
        },
        [this](const CUploadOutcome&) { m_upload->Enable(); });
    // The done callback is posted to the GUI thread, so it runs only after this handler has
    // returned. Even a very short transfer therefore disables the button first and enables it
    // afterwards. A refused upload leaves the button enabled for another try.
    if (started)
        m_upload->Disable();
    return started;
}

CDlgDownLoad::CDlgDownLoad(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Tr("Download Project"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* grid = NewFieldGrid();
    m_ip = new wxTextCtrl(this, 1001, ToWx(ProfileAddress()), wxDefaultPosition, wxSize(200, -1));
    AddLabelledRow(this, grid, "IP Address:", m_ip);
    auto* download = new wxButton(this, wxID_OK, Tr("DownLoad"));
    download->SetDefault();
    auto* ping = new wxButton(this, 1016, Tr("Ping..."));
    ping->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunPingDialog(this, Address()); });
    wxSizer* buttons = ButtonRow({download, ping});
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // This dialog has no Cancel button either, so Esc needs the same treatment as in the ping
    // dialog.
    CloseOnEscape(this);
}

std::string CDlgDownLoad::Address() const
{
    return FromWx(m_ip->GetValue());
}

void CDlgDownLoad::SetAddress(const std::string& address)
{
    m_ip->ChangeValue(ToWx(address));
}

// wx calls this when the wxID_OK button is pressed. Returning false keeps the dialog open so that
// the address can be corrected; true lets it close with wxID_OK.
bool CDlgDownLoad::TransferDataFromWindow()
{
    const std::string address = Address();
    if (const unsigned refusal = CheckGatewayAddress(address); refusal != 0) {
        UserInterface().ShowMessage(GatewayAddressRefusalText(refusal, address), UiIcon::Warning);
        return false;
    }
    return wxDialog::TransferDataFromWindow();
}
