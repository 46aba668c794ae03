/*
 * Translates the frame's queries and command ids into calls on the CDoc it refers to. Paths come
 * from the two ask callbacks, and m_onOpened hears of each project opened or made new here. File
 * New and File Open pass through CanClose first, which may lead on to Save and SaveAs, and their
 * result decides whether the current project may be replaced.
 */
#include "ui/DocumentCommands.h"

#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/TextUtil.h"
#include "ui/CommandEnabling.h"
#include "ui/CommandIds.h"

CDocCommands::CDocCommands(CDoc& doc) : m_doc(doc) {}

std::string CDocCommands::Title() const
{
    return m_doc.GetTitle();
}

bool CDocCommands::IsModified() const
{
    return m_doc.IsModified();
}

int CDocCommands::CurrentNodeType() const
{
    const CTreeNode* node = m_doc.GetCurrentNode();
    // Without a current node the answer is NODE_NONE, so callers need no null case.
    return node != nullptr ? node->GetType() : NODE_NONE;
}

bool CDocCommands::CurrentDriverIsNetwork() const
{
    const CTreeNode* node = m_doc.GetCurrentNode();
    return node != nullptr && node->GetType() == NODE_DRIVER && node->GetPluginType() == PLUGIN_NETWORK;
}

bool CDocCommands::ShowAscii() const
{
    return m_doc.ShowASCII != 0;
}

bool CDocCommands::CanClose()
{
    if (!m_doc.IsModified())
        return true;
    const std::string name = m_doc.GetPathName().empty() ? std::string("Untitled") : m_doc.GetPathName();
    switch (UserInterface().Ask(FormatText(LoadResString(IDS_SAVE_CHANGES_TO), {name}), UiButtons::YesNoCancel)) {
    // The save result is the answer: for a new project, Yes leads to Save and SaveAs, and a
    // cancelled path question returns an empty path, hence false, and the project stays open.
    case UiAnswer::Yes: return Save();
    case UiAnswer::No: return true;
    default: return false;
    }
}

// Does not ask about unsaved changes; the caller runs CanClose first, as ID_FILE_OPEN does.
bool CDocCommands::OpenProject(const std::string& path)
{
    if (!m_doc.OnOpenDocument(path))
        return false;
    if (m_onOpened)
        m_onOpened(path);
    return true;
}

// Keep this list in step with the cases of ExecuteCommand.
bool CDocCommands::HandlesCommand(int id) const
{
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_TOOLS_START_MONITOR:
    case ID_TOOLS_STOP_MONITOR:
    case ID_TOOLS_MONITOR_LOCAL:
    case ID_TOOLS_MONITOR_REMOTE:
    case ID_VIEW_FRAME_HEX:
    case ID_VIEW_FRAME_ASCII:
        return true;
    default:
        return false;
    }
}

bool CDocCommands::SaveAs()
{
    if (!m_askSave)
        return false;
    const std::string path = m_askSave(m_doc.GetPathName());
    return !path.empty() && m_doc.OnSaveDocument(path);
}

bool CDocCommands::Save()
{
    return m_doc.GetPathName().empty() ? SaveAs() : m_doc.DoFileSave();
}

// The result tells whether the id belongs to the document, not whether the action succeeded: a
// cancelled save still returns true.
bool CDocCommands::ExecuteCommand(int id)
{
    switch (id) {
    case ID_FILE_NEW:
        if (CanClose()) {
            m_doc.OnNewDocument();
            if (m_onOpened)
                m_onOpened({});
        }
        return true;
    case ID_FILE_OPEN:
        // Without an open callback the user is not asked about saving either. The path is asked
        // for after CanClose, so cancelling there leaves the current project open, possibly just
        // saved.
        if (m_askOpen && CanClose())
            if (const std::string path = m_askOpen(); !path.empty())
                OpenProject(path);
        return true;
    case ID_FILE_SAVE:
        Save();
        return true;
    case ID_FILE_SAVE_AS:
        SaveAs();
        return true;
    case ID_TOOLS_START_MONITOR:
        // Starting needs at least one item and no running monitor; otherwise the command is
        // accepted and does nothing.
        if (!g_bMonitoring && g_nTotalItems > 0)
            m_doc.OnStartMonitor();
        return true;
    case ID_TOOLS_STOP_MONITOR:
        if (g_bMonitoring)
            m_doc.OnStopMonitor();
        return true;
    case ID_TOOLS_MONITOR_LOCAL:
    case ID_TOOLS_MONITOR_REMOTE:
        // Switching under a running monitor would change its target mid-run.
        if (!g_bMonitoring) {
            if (id == ID_TOOLS_MONITOR_LOCAL)
                m_doc.OnMonitorModeLocal();
            else
                m_doc.OnMonitorModeRemote();
        }
        return true;
    case ID_VIEW_FRAME_HEX:
        m_doc.OnFrameDisplayHex();
        return true;
    case ID_VIEW_FRAME_ASCII:
        m_doc.OnFrameDisplayAscii();
        return true;
    default:
        return false;
    }
}
