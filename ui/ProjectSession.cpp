/*
 * Builds the objects that one run works with around a single document and joins them with
 * callbacks. The constructor makes the document and the command objects; CreateFrame later adds
 * the windows and hands them those commands. A write from the tag list passes through PostWrite,
 * which refreshes the shared endpoint, and then through the queue, which ends in SoapWrite with
 * m_client. The frame must be gone before the session, because its callbacks capture the session's
 * this pointer.
 */
#include "ui/ProjectSession.h"

#include "gateway/RuntimeCommand.h"

#include "model/Doc.h"
#include "model/Globals.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "monitor/Monitoring.h"
#include "platform/Profile.h"
#include "ui/GroupView.h"
#include "ui/MainFrame.h"
#include "ui/TagView.h"
#include "ui/WxDocDialogs.h"
#include "ui/WxText.h"
#include "ui/edit/DlgVariables.h"
#include "ui/edit/TagListCommands.h"
#include "ui/edit/WxTagListPrompts.h"

#include <wx/weakref.h>

CProjectSession::CProjectSession()
    : m_doc(std::make_unique<CDoc>()), m_commands(*m_doc), m_client(m_endpoint),
      m_writeQueue([this](const std::string& itemId, const std::string& value) { SoapWrite(m_client, itemId, value); })
{
    m_gateway = std::make_unique<CGatewayCommands>(*m_doc, [this] { return m_commands.Save(); });
    m_edit = std::make_unique<CEditCommands>(*m_doc, m_activeClipboard);
    // m_gateway must exist by now, since it is dereferenced here.
    m_gatewayDialogs = std::make_unique<CGatewayDialogCommands>(*m_doc, *m_gateway);
    m_script = std::make_unique<CScriptCommands>(*m_doc);
    m_script->SetInternalTagPicker([this](wxWindow* parent) { return PickInternalTag(parent, *m_doc); });
    m_history = std::make_unique<CHistoryCommands>();
    InstallRuntimeStopCommand(*m_doc);
    RefreshEndpoint();
}

CProjectSession::~CProjectSession()
{
    // The queue's write callback uses m_client, so the queue stops before anything is taken apart.
    m_writeQueue.Stop();
    // These three were given the document and go before it; m_gatewayDialogs also goes before
    // m_gateway, which it was given.
    m_edit.reset();
    m_gatewayDialogs.reset();
    m_gateway.reset();
    m_doc.reset();
}

void CProjectSession::RefreshEndpoint()
{
    m_endpoint.Set(MonitoringEndpoint());
}

void CProjectSession::PostWrite(const std::string& itemId, const std::string& value)
{
    // Set before the write is queued, so that the write cannot be sent with the previous endpoint
    // settings.
    RefreshEndpoint();
    m_writeQueue.PostWrite(itemId, value);
}

CMainFrame* CProjectSession::CreateFrame()
{
    auto* frame = new CMainFrame;
    m_treeView = new CGroupView(frame->PaneParent(), *m_doc);
    m_tagView = new CTagView(frame->PaneParent(), *m_doc, m_client);
    m_tagView->SetBeforeTick([this] { RefreshEndpoint(); });
    m_tagPrompts = std::make_unique<CWxTagListPrompts>(frame);
    // Takes *m_tagPrompts, hence created after it; its writes come back to PostWrite and so get a
    // fresh endpoint.
    m_tagCommands = std::make_unique<CTagListCommands>(
        *m_doc, *m_activeClipboard, *m_tagPrompts,
        [this](const std::string& itemId, const std::string& value) { PostWrite(itemId, value); });
    m_tagView->SetCommands(m_tagCommands.get(), m_activeClipboard);
    // A command of a pane's context menu goes to that pane first.
    m_tagView->SetCommandRouter([frame, view = m_tagView](int id) {
        // The pane becomes active before the routing, otherwise the command would be offered to
        // whichever pane was active before.
        frame->SetActivePaneOf(view);
        return frame->RouteCommand(id);
    });
    m_tagView->SetNextPaneHandler([frame](wxWindow* sender) { frame->ActivateNextPane(sender); });
    m_treeView->SetClipboard(m_activeClipboard);
    frame->SetClipboard(m_activeClipboard);
    m_treeView->SetCommandRouter([frame, view = m_treeView](int id) {
        frame->SetActivePaneOf(view);
        return frame->RouteCommand(id);
    });
    m_treeView->SetNextPaneHandler([frame](wxWindow* sender) { frame->ActivateNextPane(sender); });
    // The views go with the frame: forget them when their windows are destroyed.
    m_tagView->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        // Destroy events of child windows propagate up to this handler too, so only the view's own
        // event may clear the pointer.
        if (e.GetWindow() == m_tagView)
            m_tagView = nullptr;
        e.Skip();
    });
    m_treeView->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetWindow() == m_treeView)
            m_treeView = nullptr;
        e.Skip();
    });
    frame->SetTreePane(m_treeView, m_treeView);
    m_script->SetParentWindow(frame);
    m_history->SetParentWindow(frame);
    frame->SetTagListPane(m_tagView, m_tagView);
    m_commands.SetAskOpenPath([frame] { return AskProjectOpenPath(frame); });
    m_commands.SetAskSavePath([frame](const std::string& current) { return AskProjectSavePath(frame, current); });
    frame->SetDocument(&m_commands);
    frame->SetGatewayBusyQuery([this] { return m_gateway->Busy(); });
    // The gateway objects belong to the session and outlive the frame. The weak reference becomes
    // null when the frame is destroyed, so a late status text is dropped and a dialog gets a null
    // parent.
    wxWeakRef<CMainFrame> weakFrame(frame);
    m_gateway->SetShowStatus([weakFrame](const std::string& text) {
        if (weakFrame)
            weakFrame->SetStatusText(text.empty() ? ToWx(LoadResString(IDS_READY)) : ToWx(text), 0);
    });
    m_gatewayDialogs->SetParentWindow([weakFrame]() -> wxWindow* { return weakFrame.get(); });
    m_gatewayDialogs->SetOnLanguageChanged([weakFrame] {
        if (weakFrame)
            weakFrame->RebuildTexts();
    });
    frame->SetWorkerHooks([this] { m_writeQueue.Start(); }, [this] { m_writeQueue.Stop(); });
    return frame;
}
