/*
 * Turns menu commands into modal dialogs and, for the settings, stores what was entered only after
 * OK. Download and upload take a detour: the command goes to m_transfers, which calls back into
 * the dialogs through two functions installed by the constructor. The parent window is asked for
 * anew for each dialog, and the gateway dialogs receive whichever client is set at that moment.
 * Gateway and language settings need the application's profile and do nothing without one.
 */
#include "ui/gateway/GatewayDialogCommands.h"

#include "model/Doc.h"
#include "model/ServerSettings.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "ui/CommandIds.h"
#include "ui/GatewayCommands.h"
#include "ui/WxText.h"
#include "ui/gateway/DlgLanguage.h"
#include "ui/gateway/ModbusServerDialogs.h"
#include "ui/gateway/ModbusServerLogic.h"
#include "ui/gateway/SettingsDialogs.h"
#include "ui/gateway/TransferDialogs.h"

#include <wx/choicdlg.h>

CGatewayDialogCommands::CGatewayDialogCommands(CDoc& doc, CGatewayCommands& transfers)
    : m_doc(doc), m_transfers(transfers)
{
    // Both functions capture this, so they may stay installed only as long as this object lives.
    // An empty optional reports that the user cancelled.
    m_transfers.SetAskDownloadAddress([this]() -> std::optional<std::string> {
        CDlgDownLoad dialog(Parent());
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.Address();
    });
    m_transfers.SetRunUploadDialog([this](const std::string& path) {
        CDlgUpLoad dialog(Parent(), path, Client(), m_transfers.UploadOptions());
        // The return code is not looked at; the dialog's address is handed back however it was
        // closed.
        dialog.ShowModal();
        return dialog.Address();
    });
}

CGatewayDialogCommands::~CGatewayDialogCommands()
{
    // m_transfers outlives this object, so the functions that captured this are replaced by empty
    // ones before it goes.
    m_transfers.SetAskDownloadAddress({});
    m_transfers.SetRunUploadDialog({});
}

wxWindow* CGatewayDialogCommands::Parent() const
{
    // Calling an empty std::function would throw, so without a supplier the dialogs simply get no
    // parent.
    return m_parent ? m_parent() : nullptr;
}

bool CGatewayDialogCommands::HandlesCommand(int id) const
{
    // Keep these ids in step with the cases of ExecuteCommand; one listed only here would be
    // claimed and then answered with false.
    switch (id) {
    case ID_GATEWAY_DOWNLOAD:
    case ID_GATEWAY_UPLOAD:
    case ID_GATEWAY_SETTING:
    case ID_MODBUS_TCP_SETTING:
    case ID_MODBUS_RTU_SETTING:
    case ID_WEB_SERVER:
    case ID_VIEW_LANGUAGE_SETTING:
        return true;
    default:
        return false;
    }
}

bool CGatewayDialogCommands::ExecuteCommand(int id)
{
    // True means that the id belongs here, even if the user cancelled or no profile was there; it
    // does not say that anything changed.
    switch (id) {
    case ID_GATEWAY_DOWNLOAD:
        m_transfers.Download();
        return true;
    case ID_GATEWAY_UPLOAD:
        m_transfers.Upload();
        return true;
    case ID_GATEWAY_SETTING:
        GatewaySetting();
        return true;
    case ID_MODBUS_TCP_SETTING:
        ModbusTcpSetting();
        return true;
    case ID_MODBUS_RTU_SETTING:
        ModbusRtuSetting();
        return true;
    case ID_WEB_SERVER:
        WebServerSetting();
        return true;
    case ID_VIEW_LANGUAGE_SETTING:
        LanguageSetting();
        return true;
    default:
        return false;
    }
}

void CGatewayDialogCommands::GatewaySetting()
{
    CProfile* profile = AppProfile();
    if (profile == nullptr)
        return;
    CLoginStore store(*profile);
    CDlgLogin login(Parent(), store);
    // The settings sheet is not even built until the login has ended with OK.
    if (login.ShowModal() != wxID_OK)
        return;
    COptionPropSheet sheet(Parent(), Client(), *profile, static_cast<std::uint32_t>(m_doc.UpdateInterval));
    if (sheet.ShowModal() != wxID_OK)
        return;
    // Both values are read from the sheet's pages after it has closed but while the object still
    // exists.
    ApplySettingsSheetResult(m_doc, *profile, sheet.Ethernet().Logic().Fields().currentIp,
                             sheet.Time().Logic().UpdateInterval());
}

void CGatewayDialogCommands::ModbusTcpSetting()
{
    CServerSettings& settings = ServerSettings();
    CDlgModbusTCP dialog(Parent(), settings.Port, settings.DeviceID);
    // The device id is handed to the dialog, but only the port is taken back.
    if (dialog.ShowModal() == wxID_OK)
        StoreModbusTcp(m_doc, settings, dialog.Port());
}

void CGatewayDialogCommands::ModbusRtuSetting()
{
    CServerSettings& settings = ServerSettings();
    // The stored settings go in as one choice value and come back as one, so they are replaced
    // together or, on cancel, not at all.
    CDlgModbusRTU dialog(Parent(), m_doc, CurrentModbusRtuChoice(settings));
    if (dialog.ShowModal() == wxID_OK)
        StoreModbusRtu(m_doc, settings, dialog.Choice());
}

void CGatewayDialogCommands::WebServerSetting()
{
    CServerSettings& settings = ServerSettings();
    // The position in this array is what the helpers exchange: WebServerChoiceOf must give 0 to 2,
    // and StoreWebServerPort receives the position, such as 1 for "8080", not the port number. A
    // new order here needs the same order in both.
    const wxString ports[] = {"81", "8080", "80"};
    const int current = WebServerChoiceOf(settings.WhichPort);
    const std::string prompt = FormatText(LoadResString(IDS_LOCAL_WEB_SERVER_LISTENING_PORT), {FromWx(ports[current])});
    wxSingleChoiceDialog dialog(Parent(), ToWx(prompt), ToWx(LoadResString(IDS_LOCAL_WEB_SERVER_SETTING)), 3, ports);
    dialog.SetSelection(current);
    if (dialog.ShowModal() == wxID_OK)
        StoreWebServerPort(m_doc, settings, dialog.GetSelection());
}

void CGatewayDialogCommands::LanguageSetting()
{
    CProfile* profile = AppProfile();
    if (profile == nullptr)
        return;
    CDlgLanguage dialog(Parent(), AppLanguages(), *profile);
    // wxID_OK stands for a changed language, so the callback, which may be unset, does not run
    // after a cancel.
    if (dialog.ShowModal() == wxID_OK && m_languageChanged)
        m_languageChanged();
}
