#include "ui/WxDocDialogs.h"

#include "model/Channel.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "ui/DocumentCommands.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/edit/DlgDevice.h"
#include "ui/edit/DlgDriver.h"
#include "ui/edit/DlgNetWork.h"
#include "ui/edit/DlgSerialPort.h"
#include "ui/edit/DlgTag.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

namespace {
constexpr const char* kProjectFilter = "Velmora Files (*.vmp)|*.vmp";

wxWindow* TopWindow()
{
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

// Runs the object dialog modally over the top window; true on OK.
template <class Dialog, class... Args>
bool RunObjectDialog(Args&&... args)
{
    Dialog dialog(TopWindow(), std::forward<Args>(args)...);
    return dialog.RunModal() == wxID_OK;
}

} // namespace

bool CWxDocDialogs::RunDriverDialog(CDriver& driver)
{
    return g_pDoc && RunObjectDialog<CDlgDriver>(*g_pDoc, driver, true);
}
bool CWxDocDialogs::RunNetworkChannelDialog(CNetWorkChannel& channel)
{
    return RunObjectDialog<CDlgNetWork>(channel, true);
}
bool CWxDocDialogs::RunSerialChannelDialog(CSerialPortChannel& channel)
{
    return g_pDoc && RunObjectDialog<CDlgSerialPort>(*g_pDoc, channel, true);
}
bool CWxDocDialogs::RunDeviceDialog(CDevice& device)
{
    return RunObjectDialog<CDlgDevice>(device, true);
}
bool CWxDocDialogs::RunGroupDialog(CGroup& group)
{
    return RunObjectDialog<CDlgGroup>(group, true);
}
bool CWxDocDialogs::RunTagDialog(CTagItem& tag)
{
    return g_pDoc && RunObjectDialog<CDlgTag>(g_pDoc->SlaveTable(), tag, true);
}

bool CWxDocDialogs::RunNodePropertiesDialog(CTreeNode& node)
{
    if (!g_pDoc)
        return false;
    switch (node.GetType()) {
    case NODE_DRIVER:
        return RunObjectDialog<CDlgDriver>(*g_pDoc, static_cast<CDriver&>(node), false);
    case NODE_CHANNEL:
        if (auto* network = dynamic_cast<CNetWorkChannel*>(&node))
            return RunObjectDialog<CDlgNetWork>(*network, false);
        if (auto* serial = dynamic_cast<CSerialPortChannel*>(&node))
            return RunObjectDialog<CDlgSerialPort>(*g_pDoc, *serial, false);
        return false;
    case NODE_DEVICE:
        return RunObjectDialog<CDlgDevice>(static_cast<CDevice&>(node), false);
    case NODE_GROUP:
        return RunObjectDialog<CDlgGroup>(static_cast<CGroup&>(node), false);
    default:
        return false;
    }
}

bool CWxDocDialogs::RunTagPropertiesDialog(CTagItem& tag)
{
    return g_pDoc && RunObjectDialog<CDlgTag>(g_pDoc->SlaveTable(), tag, false);
}

std::string AskProjectOpenPath(wxWindow* owner)
{
    return FromWx(wxFileSelector(Tr("Open"), wxEmptyString, wxEmptyString, "vmp", Tr(kProjectFilter),
                                 wxFD_OPEN | wxFD_FILE_MUST_EXIST, owner));
}

std::string AskProjectSavePath(wxWindow* owner, const std::string& current)
{
    return FromWx(wxFileSelector(Tr("Save As"), wxEmptyString, ToWx(current), "vmp", Tr(kProjectFilter),
                                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT, owner));
}

bool CWxDocDialogs::RunSaveAsDialog(std::string& path)
{
    std::string chosen = AskProjectSavePath(TopWindow(), path);
    if (!ResolveSaveAsPath(chosen))
        return false;
    path = std::move(chosen);
    return true;
}

void CWxDocDialogs::OnSavedAs(const std::string& path)
{
    if (m_savedAs)
        m_savedAs(path);
}

void CWxDocDialogs::OnBeforeFileSave()
{
    if (m_beforeSave)
        m_beforeSave();
}

void CWxDocDialogs::Beep()
{
    wxBell();
}
