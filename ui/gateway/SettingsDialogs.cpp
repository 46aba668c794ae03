/*
 * Builds the login dialog and the gateway settings sheet with its four pages, and moves text
 * between the controls and the objects that do the work. Each page has its own logic object:
 * TakeFields copies input from the controls into it and ShowFields copies its state back, so a
 * handler takes, acts and then shows. COptionPropSheet joins the pages, reading the Ethernet page
 * on Apply and OK and the update interval on OK. The controls belong to their parent windows,
 * which delete them; the member pointers only refer to them.
 */
#include "ui/gateway/SettingsDialogs.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/gateway/DialogLayout.h"
#include "ui/gateway/StaticLink.h"
#include "ui/gateway/TransferDialogs.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxTextCtrl* AddField(wxWindow* parent, wxFlexGridSizer* grid, const char* label, wxWindowID id, long style = 0)
{
    auto* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(180, -1), style);
    AddLabelledRow(parent, grid, label, field);
    return field;
}

// The action moves into the button's handler and lives as long as the button. An action may
// capture the page because the button is the page's child and goes with it.
wxButton* AddButton(wxWindow* parent, wxSizer* row, wxWindowID id, const char* label, std::function<void()> action)
{
    auto* button = new wxButton(parent, id, Tr(label));
    button->Bind(wxEVT_BUTTON, [action = std::move(action)](wxCommandEvent&) { action(); });
    row->Add(button, 0, wxRIGHT, 6);
    return button;
}

} // namespace

// --- Login -------------------------------------------------------------------------------

CDlgLogin::CDlgLogin(wxWindow* parent, CLoginStore& store)
    : wxDialog(parent, wxID_ANY, Tr("Login")), m_store(store), m_mode(store.IsSet() ? LoginMode::Check : LoginMode::Choose)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The mode is settled when the dialog is built and stays the same while it is open, so the
    // fields shown and the rules OnOk applies always match.
    if (m_mode == LoginMode::Choose) {
        auto* notice = new wxStaticText(this, wxID_ANY, ToWx(LoadResString(IDS_CHOOSE_LOGIN)));
        // Wrapped before SetSizerAndFit, so the dialog is sized for the wrapped height.
        notice->Wrap(320);
        sizer->Add(notice, 0, wxALL, 10);
    }
    auto* grid = NewFieldGrid();
    m_user = AddField(this, grid, "User Name:", 1000);
    m_password = AddField(this, grid, "Password:", 1001, wxTE_PASSWORD);
    // In check mode there is no such field; SetEntries and OnOk recognise this by the null
    // pointer.
    if (m_mode == LoginMode::Choose)
        m_confirmation = AddField(this, grid, "Confirm Password:", 1002, wxTE_PASSWORD);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // The handler does not skip the event, so the standard OK handling, which would close the
    // dialog by itself, does not run and OnOk alone decides.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CDlgLogin::SetEntries(const std::string& user, const std::string& password, const std::string& confirmation)
{
    m_user->ChangeValue(ToWx(user));
    m_password->ChangeValue(ToWx(password));
    if (m_confirmation != nullptr)
        m_confirmation->ChangeValue(ToWx(confirmation));
}

bool CDlgLogin::OnOk()
{
    const std::string confirmation = m_confirmation != nullptr ? FromWx(m_confirmation->GetValue()) : std::string();
    if (!LoginDialogOk(m_store, m_mode, FromWx(m_user->GetValue()), FromWx(m_password->GetValue()), confirmation))
        return false;
    // EndModal is allowed only while the dialog runs through ShowModal.
    EndModal(wxID_OK);
    return true;
}

// --- Ethernet ----------------------------------------------------------------------------

CPageEthernet::CPageEthernet(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile)
    : wxPanel(parent, 412), m_logic(client, profile)
{
    auto* top = NewFieldGrid();
    m_current = AddField(this, top, "Current IP Address:", 1124);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Use the following IP address:"));
    auto* grid = NewFieldGrid();
    // Controls inside the box take the static box as their parent, while the box sizer itself is
    // laid out by the page.
    m_new = AddField(box->GetStaticBox(), grid, "IP Address:", 1122);
    m_mask = AddField(box->GetStaticBox(), grid, "Subnet Mask:", 1011);
    m_gateway = AddField(box->GetStaticBox(), grid, "Default GateWay:", 1123);
    box->Add(grid, 0, wxEXPAND | wxALL, 6);
    m_dns = new wxTextCtrl(this, 1012);
    m_dns->Hide();  // the DNS entry travels with the settings but is not edited here
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The fields are taken first so that the logic works on what is on screen; showing them
    // afterwards brings back whatever it changed.
    AddButton(this, buttons, 1058, "Setting", [this] {
        TakeFields();
        m_logic.Setting();
        ShowFields();
    });
    AddButton(this, buttons, 1016, "Ping...", [this] {
        // Taking the fields here makes the ping use the address as typed, without a Setting or
        // Apply before it.
        TakeFields();
        RunPingDialog(this, m_logic.Fields().currentIp);
    });
    AddButton(this, buttons, 1000, "Login Web...", [this] {
        TakeFields();
        // Without a host from the logic no page is opened; 80 is the standard HTTP port.
        if (const auto host = m_logic.WebPageHost())
            OpenWebPage(*host, 80);
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 10);
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(buttons, 0, wxALL, 10);
    SetSizer(sizer);
    ShowFields();
    // ChangeValue sends no text event, so filling the field from ShowFields does not count as an
    // edit and cannot enable Apply.
    m_current->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_logic.Fields().currentIp = FromWx(m_current->GetValue());
        // The logic is told of each change even when no callback is set; the second test covers
        // the time before the sheet calls SetOnModified.
        if (m_logic.OnCurrentIpChanged() && m_onModified)
            m_onModified();
    });
}

void CPageEthernet::TakeFields()
{
    // The DNS entry is left out on purpose of the copy: its control is hidden, so the value in the
    // logic stays as it is.
    CEthernetFields& f = m_logic.Fields();
    f.currentIp = FromWx(m_current->GetValue());
    f.newIp = FromWx(m_new->GetValue());
    f.mask = FromWx(m_mask->GetValue());
    f.gateway = FromWx(m_gateway->GetValue());
}

void CPageEthernet::ShowFields()
{
    const CEthernetFields& f = m_logic.Fields();
    m_current->ChangeValue(ToWx(f.currentIp));
    m_new->ChangeValue(ToWx(f.newIp));
    m_mask->ChangeValue(ToWx(f.mask));
    m_gateway->ChangeValue(ToWx(f.gateway));
    m_dns->ChangeValue(ToWx(f.dns));
}

// --- Serial ports ------------------------------------------------------------------------

CPageSerialPort::CPageSerialPort(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile)
    : wxPanel(parent, 414), m_logic(client, profile)
{
    wxArrayString modes;
    modes.Add("RS232");
    modes.Add("RS485");
    auto* grid = NewFieldGrid();
    // The list position is the mode handed to the logic: 0 is RS232 and 1 is RS485. Both lists
    // share the same entries, so their order must not change alone.
    m_com1 = new wxChoice(this, 1003, wxDefaultPosition, wxDefaultSize, modes);
    m_com2 = new wxChoice(this, 809, wxDefaultPosition, wxDefaultSize, modes);
    AddLabelledRow(this, grid, "COM1:", m_com1);
    AddLabelledRow(this, grid, "COM2:", m_com2);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, buttons, 815, "Refresh", [this] {
        // Taken before the refresh, so that ShowFields does not put back an older selection for a
        // mode that Refresh leaves alone.
        TakeFields();
        m_logic.Refresh();
        ShowFields();
    });
    AddButton(this, buttons, 1004, "Setting", [this] {
        TakeFields();
        m_logic.Setting();
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxALL, 10);
    SetSizer(sizer);
    ShowFields();
}

void CPageSerialPort::TakeFields()
{
    // A list without a selection gives wxNOT_FOUND, which is -1, so the logic must accept a
    // negative mode as "not chosen".
    m_logic.SetModes(m_com1->GetSelection(), m_com2->GetSelection());
}

void CPageSerialPort::ShowFields()
{
    // Any negative mode is shown as no selection, the counterpart of what TakeFields passes on.
    m_com1->SetSelection(m_logic.Com1Mode() < 0 ? wxNOT_FOUND : m_logic.Com1Mode());
    m_com2->SetSelection(m_logic.Com2Mode() < 0 ? wxNOT_FOUND : m_logic.Com2Mode());
}

// --- Time --------------------------------------------------------------------------------

CPageSystemTime::CPageSystemTime(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile,
                                 std::uint32_t updateInterval)
    : wxPanel(parent, 1020), m_logic(client, profile, updateInterval), m_timer(this, 1)
{
    auto* grid = NewFieldGrid();
    m_pcClock = AddField(this, grid, "PC DateTime:", 1020, wxTE_READONLY);
    m_gatewayClock = AddField(this, grid, "Gateway DateTime:", 1019, wxTE_READONLY);
    m_interval = AddField(this, grid, "Update Interval:", 1000);
    // The empty cell fills the label column, so the unit stands below the interval field.
    grid->Add(0, 0);
    grid->Add(new wxStaticText(this, wxID_ANY, Tr("Minute")));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, buttons, 1318, "Read", [this] {
        m_logic.Read();
        ShowFields();
    });
    // An interval that the logic refuses ends the action here, and nothing is written to the
    // gateway.
    AddButton(this, buttons, 1320, "Write", [this] {
        if (TakeFields())
            m_logic.Write();
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxALL, 10);
    SetSizer(sizer);
    ShowFields();
    // Each tick renews only the PC clock; calling ShowFields instead would overwrite an interval
    // the user is still typing.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_pcClock->ChangeValue(ToWx(m_logic.PcClockText())); });
    // Two ticks a second keep the shown PC time at most about half a second behind. The timer is a
    // member, so it stops with the page.
    m_timer.Start(500);
}

bool CPageSystemTime::TakeFields()
{
    // False means the text was refused; the Write button and the sheet's OK both stop on it.
    return m_logic.SetUpdateIntervalText(FromWx(m_interval->GetValue()));
}

void CPageSystemTime::ShowFields()
{
    m_pcClock->ChangeValue(ToWx(m_logic.PcClockText()));
    m_gatewayClock->ChangeValue(ToWx(m_logic.GatewayClockText()));
    // The logic's number replaces the text in the field, so text typed but not yet taken is lost
    // here.
    m_interval->ChangeValue(wxString::Format("%u", m_logic.UpdateInterval()));
}

std::string CPageSystemTime::PcClockText() const
{
    // Reads the control rather than the logic, so the result is the time as last shown, not the
    // time of the call.
    return FromWx(m_pcClock->GetValue());
}

// --- System ------------------------------------------------------------------------------

CPageSystem::CPageSystem(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile)
    : wxPanel(parent, 3628), m_logic(client, profile)
{
    auto* grid = NewFieldGrid();
    m_load = AddField(this, grid, "Memory Load:", 1004, wxTE_READONLY);
    m_total = AddField(this, grid, "Total Memory:", 1005, wxTE_READONLY);
    m_used = AddField(this, grid, "Used Memory:", 1006, wxTE_READONLY);
    auto* buttons = new wxGridSizer(2, 6, 6);
    // Serves in place of AddButton because these buttons expand to fill the equal cells of a
    // two-column grid.
    const auto add = [&](wxWindowID id, const char* label, std::function<void()> action) {
        auto* button = new wxButton(this, id, Tr(label));
        button->Bind(wxEVT_BUTTON, [action = std::move(action)](wxCommandEvent&) { action(); });
        buttons->Add(button, 0, wxEXPAND);
    };
    add(1007, "Read Memory Status", [this] {
        m_logic.ReadMemoryStatus();
        ShowFields();
    });
    // The three commands pass straight to the logic and leave the memory fields untouched.
    add(1017, "Reboot GateWay", [this] { m_logic.RunCommand(GatewayCommand::Reboot); });
    add(1016, "Delete Config File", [this] { m_logic.RunCommand(GatewayCommand::DeleteConfigFile); });
    add(1018, "Recover Config File", [this] { m_logic.RunCommand(GatewayCommand::RecoverConfigFile); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    // The fields are not filled here, so they start empty until the memory status has been read.
    SetSizer(sizer);
}

void CPageSystem::ShowFields()
{
    m_load->ChangeValue(ToWx(m_logic.LoadText()));
    m_total->ChangeValue(ToWx(m_logic.TotalText()));
    m_used->ChangeValue(ToWx(m_logic.UsedText()));
}

// --- Sheet -------------------------------------------------------------------------------

COptionPropSheet::COptionPropSheet(wxWindow* parent, IGatewaySettingsClient& client, CProfile& profile,
                                   std::uint32_t updateInterval)
    : wxPropertySheetDialog(parent, wxID_ANY, ToWx(LoadResString(IDS_GATEWAY_PARAMETER_SETTING)))
{
    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    wxBookCtrlBase* book = GetBookCtrl();
    // The pages must be children of the book control, not of the sheet, for AddPage to take them.
    m_ethernet = new CPageEthernet(book, client, profile);
    m_serial = new CPageSerialPort(book, client, profile);
    m_time = new CPageSystemTime(book, client, profile, updateInterval);
    m_system = new CPageSystem(book, client, profile);
    book->AddPage(m_ethernet, Tr("Ethernet Setting"), true);
    book->AddPage(m_serial, Tr("Serial Port"));
    book->AddPage(m_time, Tr("Time"));
    book->AddPage(m_system, Tr("System"));
    book->SetMinSize(wxSize(460, -1));  // wide enough to show the four tabs side by side
    // LayoutDialog sizes the sheet around its book, so it follows the pages and the minimum size.
    LayoutDialog();
    // Apply starts disabled, since nothing has been edited yet. The button is looked up by its
    // identifier each time and may be missing, hence the null tests.
    if (wxWindow* apply = FindWindow(wxID_APPLY))
        apply->Disable();
    // Only the Ethernet page reports edits, so changes on the other pages leave Apply as it is.
    // The callback may capture the sheet because the page is destroyed with it.
    m_ethernet->SetOnModified([this] {
        if (wxWindow* apply = FindWindow(wxID_APPLY))
            apply->Enable();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApplyNow(); }, wxID_APPLY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void COptionPropSheet::OnApplyNow()
{
    // The text handler forwards only the current address, so the new address, mask and gateway
    // reach the logic through this call.
    m_ethernet->TakeFields();
    // When Apply fails the button stays enabled, and the user can try again.
    if (m_ethernet->Logic().Apply())
        if (wxWindow* apply = FindWindow(wxID_APPLY))
            apply->Disable();
}

bool COptionPropSheet::OnOk()
{
    m_ethernet->TakeFields();
    // A refused interval keeps the sheet open although the Ethernet fields are already taken; the
    // next OK takes them afresh. The serial and system pages are not read here, as their own
    // buttons act at once.
    if (!m_time->TakeFields())
        return false;
    EndModal(wxID_OK);
    return true;
}
