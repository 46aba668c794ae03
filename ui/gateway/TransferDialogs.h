// The gateway transfer dialogs: "Upload Project" (firmware handshake, then the UDP transfer with
// its progress), "Download Project" (the address to download from) and "Ping Gateway" (the
// output of a ping running on a worker).
#pragma once

#include "gateway/UploadTransfer.h"
#include "ui/GuiPost.h"
#include "ui/gateway/PingRunner.h"
#include "ui/gateway/UploadLogic.h"

#include <wx/dialog.h>

#include <memory>
#include <string>

class IGatewaySettingsClient;
class wxButton;
class wxGauge;
class wxStaticText;
class wxTextCtrl;

// A dialog that Enter and Esc do not close: the keys reach the focused control as ordinary keys,
// so neither presses the default button nor cancels; the caption's close box still closes it.
class CMyDialog : public wxDialog {
public:
    CMyDialog(wxWindow* parent, const wxString& title);
};

// Shows the output of a ping of the address while it runs; closing it ends the ping.
class CDlgPing : public wxDialog {
public:
    explicit CDlgPing(wxWindow* parent);
    // Starts the ping; the refusal's string id (nothing started) or 0.
    unsigned Start(const std::string& address);
    // The text shown now.
    std::string Text() const;

private:
    CGuiAnchor m_anchor;
    wxTextCtrl* m_text = nullptr;
    CPingRunner m_runner;
};

// The Ping... button of the dialogs and pages: refuses an address that is not one host's IPv4
// address with its message box, else shows the ping dialog modally.
void RunPingDialog(wxWindow* parent, const std::string& address);

class CDlgUpLoad : public CMyDialog {
public:
    // The packet queue of the file is built here; the address starts as "Adapter" / "IP". The
    // client must outlive the dialog.
    CDlgUpLoad(wxWindow* parent, const std::string& projectPath, IGatewaySettingsClient& client,
               const CUploadOptions& options);
    // Cancels a running transfer and joins it.
    ~CDlgUpLoad() override;

    // The address in the field (the caller stores it after the dialog closes).
    std::string Address() const;
    void SetAddress(const std::string& address);
    // The Upload button.
    bool OnUpload();
    // The progress line under the bar ("Sent 3 of 5 packets").
    std::string ProgressText() const;
    CUploadDialogLogic& Logic() { return *m_logic; }

private:
    CGuiAnchor m_anchor;
    wxTextCtrl* m_ip = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_progressText = nullptr;
    wxButton* m_upload = nullptr;
    std::unique_ptr<CUploadDialogLogic> m_logic;
};

class CDlgDownLoad : public wxDialog {
public:
    // The address starts as "Adapter" / "IP".
    explicit CDlgDownLoad(wxWindow* parent);
    std::string Address() const;
    void SetAddress(const std::string& address);
    // DownLoad refuses an address that is not one host's IPv4 address, with its message box.
    bool TransferDataFromWindow() override;

private:
    wxTextCtrl* m_ip = nullptr;
};
