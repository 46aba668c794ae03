// "Network Communication Configuration": a network channel's name, IP address, port and
// response time-out.
#pragma once

#include "ui/edit/ChannelDialogLogic.h"
#include "ui/edit/ObjectDialog.h"

class CDlgNetWork : public CObjectDialog {
public:
    enum ControlId { ID_NAME = 6003, ID_IP = 1122, ID_PORT = 6002, ID_TIMEOUT = 1012 };

    // isNew: the channel is a fresh record whose parent is its driver.
    CDlgNetWork(wxWindow* parent, CNetWorkChannel& channel, bool isNew);

protected:
    bool Accept() override;

private:
    CNetworkChannelLogic m_logic;
    wxString m_name;
    wxString m_ip;
};
