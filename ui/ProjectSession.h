// What one run of the program works with, apart from the application object: the project
// document and its commands, the gateway client of the monitoring calls with its endpoint, the
// write queue, and the main frame assembled from them. The application owns one; tests build
// their own on loopback.
#pragma once

#include "gateway/SoapGatewayClient.h"
#include "monitor/WriteQueue.h"
#include "ui/DocumentCommands.h"
#include "ui/GatewayCommands.h"
#include "ui/RecordClipboard.h"
#include "ui/edit/EditCommands.h"
#include "ui/gateway/GatewayDialogCommands.h"
#include "ui/history/HistoryCommands.h"
#include "ui/script/ScriptCommands.h"

#include <functional>
#include <memory>
#include <string>

class CDoc;
class CGroupView;
class CMainFrame;
class CTagListCommands;
class CTagView;
class ITagListPrompts;

class CProjectSession {
public:
    // Creates the document (it becomes g_pDoc when none is set).
    CProjectSession();
    // Stops the write queue and deletes the document; the frame must be gone by then.
    ~CProjectSession();
    CProjectSession(const CProjectSession&) = delete;
    CProjectSession& operator=(const CProjectSession&) = delete;

    // The clipboard the frame and its panes use from the next CreateFrame on (it must outlive
    // the frame); null returns to the system clipboard.
    void SetClipboard(IRecordClipboard* clipboard) { m_activeClipboard = clipboard != nullptr ? clipboard : &m_clipboard; }
    // Builds the main frame with the tree and tag-list panes, the document and the worker hooks
    // (write queue started at the first activation, stopped only when the frame really closes).
    CMainFrame* CreateFrame();

    // Reads the endpoint of the monitoring calls from the profile ("Adapter" / "IP", time-outs)
    // and the monitor mode; the GUI thread calls it before polls and writes.
    void RefreshEndpoint();
    // Writes go through the queue; the endpoint is refreshed first.
    void PostWrite(const std::string& itemId, const std::string& value);

    CDoc& Doc() { return *m_doc; }
    CDocCommands& Commands() { return m_commands; }
    // Gateway / Download and Upload.
    CGatewayCommands& Gateway() { return *m_gateway; }
    // View / Internal Tag and the other commands of the object dialogs.
    CEditCommands& Edit() { return *m_edit; }
    // The gateway dialogs: settings, transfers through their dialogs, Modbus servers, language.
    CGatewayDialogCommands& GatewayDialogs() { return *m_gatewayDialogs; }
    // View / JS Script Editor.
    CScriptCommands& Script() { return *m_script; }
    // Gateway / Query History.
    CHistoryCommands& History() { return *m_history; }
    CWriteQueue& WriteQueue() { return m_writeQueue; }
    CSharedEndpoint& Endpoint() { return m_endpoint; }
    CTagView* TagView() const { return m_tagView; }
    CGroupView* TreeView() const { return m_treeView; }

private:
    std::unique_ptr<CDoc> m_doc;
    CDocCommands m_commands;
    std::unique_ptr<CGatewayCommands> m_gateway;
    std::unique_ptr<CEditCommands> m_edit;
    std::unique_ptr<CGatewayDialogCommands> m_gatewayDialogs;
    std::unique_ptr<CScriptCommands> m_script;
    std::unique_ptr<CHistoryCommands> m_history;
    CSharedEndpoint m_endpoint;
    CSoapGatewayClient m_client;
    CWriteQueue m_writeQueue;
    CWxRecordClipboard m_clipboard;
    IRecordClipboard* m_activeClipboard = &m_clipboard;
    std::unique_ptr<ITagListPrompts> m_tagPrompts;
    std::unique_ptr<CTagListCommands> m_tagCommands;
    CTagView* m_tagView = nullptr;
    CGroupView* m_treeView = nullptr;
};
