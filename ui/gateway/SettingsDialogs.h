// The gateway settings of the tool: the "Login" dialog and the "Gateway Parameter Setting"
// sheet with its pages "Ethernet Setting", "Serial Port", "Time" and "System". The pages bind
// their controls to the page logic (ui/gateway/GatewaySettingsLogic.h).
#pragma once

#include "ui/gateway/GatewaySettingsLogic.h"
#include "ui/gateway/LoginStore.h"

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/propdlg.h>
#include <wx/timer.h>

class wxChoice;
class wxTextCtrl;

class CDlgLogin : public wxDialog {
public:
    // Asks for the stored login, or, when none is stored, for a new one (the password twice).
    // The store must outlive the dialog.
    CDlgLogin(wxWindow* parent, CLoginStore& store);
    LoginMode Mode() const { return m_mode; }
    void SetEntries(const std::string& user, const std::string& password, const std::string& confirmation);
    // The OK button: closes with wxID_OK when LoginDialogOk accepts, else stays open.
    bool OnOk();

private:
    CLoginStore& m_store;
    LoginMode m_mode;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_confirmation = nullptr;
};

class CPageEthernet : public wxPanel {
public:
    CPageEthernet(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile);
    CEthernetPageLogic& Logic() { return m_logic; }
    // Called on the first change of the current address (the sheet enables Apply).
    void SetOnModified(std::function<void()> modified) { m_onModified = std::move(modified); }
    void TakeFields();
    void ShowFields();

private:
    CEthernetPageLogic m_logic;
    std::function<void()> m_onModified;
    wxTextCtrl *m_current, *m_new, *m_mask, *m_gateway, *m_dns;
};

class CPageSerialPort : public wxPanel {
public:
    CPageSerialPort(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile);
    CSerialPageLogic& Logic() { return m_logic; }
    void TakeFields();
    void ShowFields();

private:
    CSerialPageLogic m_logic;
    wxChoice *m_com1, *m_com2;
};

class CPageSystemTime : public wxPanel {
public:
    CPageSystemTime(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile, std::uint32_t updateInterval);
    CTimePageLogic& Logic() { return m_logic; }
    // Takes the interval field; false (message shown) when it is not a number.
    bool TakeFields();
    void ShowFields();
    std::string PcClockText() const;

private:
    CTimePageLogic m_logic;
    wxTimer m_timer;
    wxTextCtrl *m_pcClock, *m_gatewayClock, *m_interval;
};

class CPageSystem : public wxPanel {
public:
    CPageSystem(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile);
    CSystemPageLogic& Logic() { return m_logic; }
    void ShowFields();

private:
    CSystemPageLogic m_logic;
    wxTextCtrl *m_load, *m_total, *m_used;
};

class COptionPropSheet : public wxPropertySheetDialog {
public:
    // Caption string 134; the client and the profile must outlive the sheet.
    COptionPropSheet(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile, std::uint32_t updateInterval);
    CPageEthernet& Ethernet() { return *m_ethernet; }
    CPageSerialPort& Serial() { return *m_serial; }
    CPageSystemTime& Time() { return *m_time; }
    CPageSystem& System() { return *m_system; }
    // Apply: stores the Ethernet page's current address when it was changed.
    void OnApplyNow();
    // OK: takes the pages' fields (the interval must be a number, or the sheet stays open).
    bool OnOk();

private:
    CPageEthernet* m_ethernet;
    CPageSerialPort* m_serial;
    CPageSystemTime* m_time;
    CPageSystem* m_system;
};
