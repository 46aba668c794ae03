// The commands of the gateway dialogs: Gateway / Setting..., Download and Upload (through their
// dialogs), Modbus Server / Modbus TCP and RTU Setting..., Web Server / Web Server... (the local
// runtime's web port) and View / Language Setting....
// Owned by the session; the application consults it with one line.
#pragma once

#include "ui/CommandTarget.h"
#include "ui/gateway/GatewaySettingsClient.h"

#include <functional>
#include <memory>

class CDoc;
class CGatewayCommands;
class CLanguageSelection;
class wxWindow;

class CGatewayDialogCommands : public ICommandTarget {
public:
    // Routes Download and Upload of the transfers through their dialogs. The document and the
    // transfers must outlive this object.
    CGatewayDialogCommands(CDoc& doc, CGatewayCommands& transfers);
    ~CGatewayDialogCommands() override;
    CGatewayDialogCommands(const CGatewayDialogCommands&) = delete;
    CGatewayDialogCommands& operator=(const CGatewayDialogCommands&) = delete;

    // The window the dialogs belong to (the main frame; null: none).
    void SetParentWindow(std::function<wxWindow*()> parent) { m_parent = std::move(parent); }
    // Called after the interface language changed (the frame rebuilds its menus and texts).
    void SetOnLanguageChanged(std::function<void()> changed) { m_languageChanged = std::move(changed); }
    // The gateway's settings calls (the web service unless a test replaces it).
    void SetClient(IGatewaySettingsClient* client) { m_client = client != nullptr ? client : &m_soapClient; }
    IGatewaySettingsClient& Client() { return *m_client; }

    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

private:
    wxWindow* Parent() const;
    void GatewaySetting();
    void ModbusTcpSetting();
    void ModbusRtuSetting();
    void WebServerSetting();
    void LanguageSetting();

    CDoc& m_doc;
    CGatewayCommands& m_transfers;
    CSoapGatewaySettingsClient m_soapClient;
    IGatewaySettingsClient* m_client = &m_soapClient;
    std::function<wxWindow*()> m_parent;
    std::function<void()> m_languageChanged;
};
