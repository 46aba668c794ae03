/*
 * Shows a network channel's settings and leaves the OK decision to m_logic. Port and time-out are
 * bound to the logic's own numbers; name and IP address are edited as wxString copies and moved
 * over in Accept().
 */
#include "ui/edit/DlgNetWork.h"

#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <climits>

CDlgNetWork::CDlgNetWork(wxWindow* parent, CNetWorkChannel& channel, bool isNew)
    : CObjectDialog(parent, Tr("Network Communication Configuration")), m_logic(channel, isNew),
      m_name(ToWx(m_logic.name)), m_ip(ToWx(m_logic.ip))
{
    auto* content = new wxBoxSizer(wxVERTICAL);
    AddNameBox(content, "Channel Name", ID_NAME, &m_name);

    auto* comm = new wxStaticBoxSizer(wxVERTICAL, this, Tr("Communication Parameters"));
    auto* grid = MakeGrid();
    wxWindow* box = comm->GetStaticBox();
    AddText(box, grid, ID_IP, "IP Address:", &m_ip);
    AddNumber(box, grid, ID_PORT, "Port:", &m_logic.port, {0, INT_MAX});
    AddNumber(box, grid, ID_TIMEOUT, "Response Timeout:", &m_logic.timeOut, {0, INT_MAX}, "ms");
    comm->Add(grid, 0, wxEXPAND | wxALL, 5);
    content->Add(comm, 0, wxEXPAND);
    FinishLayout(content);
}

bool CDlgNetWork::Accept()
{
    m_logic.name = FromWx(m_name);
    m_logic.ip = FromWx(m_ip);
    if (!m_logic.Accept())
        return false;
    // Reached only after success, so a refusal leaves the typed entries as they are. Name and
    // address are rewritten from m_name and m_ip, so a change the logic made to those would not
    // show.
    TransferDataToWindow();  // the raised time-out shows while the dialog closes
    return true;
}
