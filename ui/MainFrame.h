// The main window: menu, toolbar, status bar and the three panes (project tree top left, tag
// list top right, event log below). It lays out the panes and routes commands; each pane owns
// its behaviour.
#pragma once

#include "model/StringIds.h"
#include "ui/CommandEnabling.h"

#include <wx/frame.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class CEventView;
class CRecentFileList;
class ICommandTarget;
class IRecordClipboard;
class IFrameDocument;
class wxSplitterWindow;
class wxMenu;

class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Replaces the tree or tag-list placeholder by the pane (a child of PaneParent()); the target,
    // which may be null, receives the commands routed to that pane. The frame owns the window.
    void SetTreePane(wxWindow* pane, ICommandTarget* target);
    void SetTagListPane(wxWindow* pane, ICommandTarget* target);
    // The parent the tree and tag-list panes must be created with.
    wxWindow* PaneParent() const;

    // The project document (null: none yet); it is asked for its state and receives commands
    // right after the active pane. The caller keeps ownership and outlives the frame's use.
    void SetDocument(IFrameDocument* document);
    // The application's command handler (About, the gateway transfers, recent files).
    void SetApplication(ICommandTarget* application);
    // The recent-file list shown in the File menu (null: none).
    void SetRecentFiles(const CRecentFileList* recent);
    // Started at the first activation and stopped when the frame closes (the write worker); the
    // stop must return only after the worker has been joined.
    void SetWorkerHooks(std::function<void()> start, std::function<void()> stop);

    // The clipboard whose record formats decide Paste (null: the system clipboard); it must
    // outlive the frame.
    void SetClipboard(IRecordClipboard* clipboard) { m_clipboard = clipboard; }
    // Whether a gateway transfer is under way (Download and Upload are disabled meanwhile).
    void SetGatewayBusyQuery(std::function<bool()> busy) { m_gatewayBusy = std::move(busy); }

    // First call only: restores the placement from the profile and starts the workers.
    void ActivateFrame();
    // Writes the placement to the application profile; nothing without a profile.
    void StorePlacement();
    // Sets the title from the document ("Untitled - Velmora" without one).
    void UpdateTitle();
    // After a change of the interface language: menus, status texts and title again.
    void RebuildTexts();

    CEventView* EventView() const { return m_eventView; }
    ActivePane GetActivePane() const { return m_activePane; }
    // Makes the pane that holds the window the active one (a command chosen in its context menu
    // goes to it even before its focus event has arrived); other windows change nothing.
    void SetActivePaneOf(wxWindow* window);
    // Gives the pane after the sender the focus: tree, tag list, event log, tree...
    void ActivateNextPane(wxWindow* sender, bool backwards = false);

    // The snapshot the enabling rules decide from, for the command.
    CCommandState BuildCommandState(int id) const;
    // Carries out the command along the route: active pane, document, frame, application, the
    // other panes. False when nobody handles it.
    bool RouteCommand(int id);

    // Switches the monitor mode by a double-click on status pane 1; refused while monitoring.
    bool ToggleMonitorMode();

private:
    void CreateMenu();
    void CreateBars();
    void CreatePanes();
    void FillRecentFiles(wxMenu* fileMenu);
    void UpdateStatusPanes(bool force);
    void SetPaneTextFit(int pane, const wxString& text);
    // The pane widths for the bar's current width (ui/StatusPaneLayout.h).
    void ApplyStatusWidths();
    void OpenHelpDocument(StringId stringId);
    bool HandlesOwnCommand(int id) const;
    bool ExecuteOwnCommand(int id);
    bool IsHandled(int id) const;
    ICommandTarget* PaneTarget(ActivePane pane) const;
    wxWindow* PaneWindow(ActivePane pane) const;
    ActivePane PaneOf(wxWindow* window) const;
    void ReplacePane(wxWindow*& slot, wxWindow* pane);

    void OnMenu(wxCommandEvent& event);
    void OnUpdateCommandUI(wxUpdateUIEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnStatusDoubleClick(wxMouseEvent& event);

    wxSplitterWindow* m_outer = nullptr;   // top row / event log
    wxSplitterWindow* m_inner = nullptr;   // tree / tag list
    wxWindow* m_treePane = nullptr;
    wxWindow* m_tagPane = nullptr;
    CEventView* m_eventView = nullptr;
    ICommandTarget* m_treeTarget = nullptr;
    ICommandTarget* m_tagTarget = nullptr;
    IFrameDocument* m_document = nullptr;
    ICommandTarget* m_application = nullptr;
    const CRecentFileList* m_recent = nullptr;
    IRecordClipboard* m_clipboard = nullptr;
    // The record formats on the clipboard as last asked: each question may wait on another
    // program, so the idle-time enabling asks at most once a second, and after every command.
    mutable unsigned m_clipFormats = 0;
    mutable std::chrono::steady_clock::time_point m_clipFormatsAt{};
    mutable bool m_clipFormatsKnown = false;
    wxMenu* m_fileMenu = nullptr;
    std::function<void()> m_startWorkers, m_stopWorkers;
    std::function<bool()> m_gatewayBusy;
    ActivePane m_activePane = ActivePane::Tree;
    bool m_activated = false;
    bool m_closing = false;
    int m_shownTotalItems = -1;
    std::vector<int> m_fittedPaneWidths{64, 64, 400};  // panes 1 to 3, fitted to their texts
};
