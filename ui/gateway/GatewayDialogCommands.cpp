#include "ui/gateway/GatewayDialogCommands.h"

#include "model/Doc.h"
#include "ui/CommandIds.h"
#include "ui/GatewayCommands.h"
#include "ui/gateway/TransferDialogs.h"

CGatewayDialogCommands::CGatewayDialogCommands(CDoc& doc, CGatewayCommands& transfers)
    : m_doc(doc), m_transfers(transfers)
{
    m_transfers.SetAskDownloadAddress([this]() -> std::optional<std::string> {
        CDlgDownLoad dialog(Parent());
        if (dialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return dialog.Address();
    });
    m_transfers.SetRunUploadDialog([this](const std::string& path) {
        CDlgUpLoad dialog(Parent(), path, Client(), m_transfers.UploadOptions());
        dialog.ShowModal();
        return dialog.Address();
    });
}

CGatewayDialogCommands::~CGatewayDialogCommands()
{
    m_transfers.SetAskDownloadAddress({});
    m_transfers.SetRunUploadDialog({});
}

wxWindow* CGatewayDialogCommands::Parent() const
{
    return m_parent ? m_parent() : nullptr;
}

bool CGatewayDialogCommands::HandlesCommand(int id) const
{
    switch (id) {
    case ID_GATEWAY_DOWNLOAD:
    case ID_GATEWAY_UPLOAD:
        return true;
    default:
        return false;
    }
}

bool CGatewayDialogCommands::ExecuteCommand(int id)
{
    switch (id) {
    case ID_GATEWAY_DOWNLOAD:
        m_transfers.Download();
        return true;
    case ID_GATEWAY_UPLOAD:
        m_transfers.Upload();
        return true;
    default:
        return false;
    }
}
