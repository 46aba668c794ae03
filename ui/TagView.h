// The tag list pane: the tags of the project tree's current device or group, with their live
// values while monitoring runs. A virtual list over the document's records: the rows are record
// pointers, sorting reorders them, the cells are read when painted. The view owns the
// monitoring thread and applies its outcomes on the GUI thread.
#pragma once

#include "model/DocObserver.h"
#include "monitor/MonitorThread.h"
#include "ui/CommandTarget.h"
#include "ui/GuiPost.h"

#include <wx/listctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDoc;
class CTagItem;
class CTagListCommands;
class CTreeNode;
class IRecordClipboard;

class CTagView : public wxListCtrl, public IDocObserver, public ICommandTarget {
public:

    // Subscribes to the document, reads the layout from "Item View", starts the repaint timer and
    // the monitoring thread on the client. The document and the client must outlive the view.
    CTagView(wxWindow* parent, CDoc& doc, IGatewayClient& client);
    // Stores the layout, stops and joins the monitoring thread, unsubscribes.
    ~CTagView() override;

    // The tag-list commands (new, delete, properties, clipboard, Set 0/1/Value, export, import,
    // update interval) and the clipboard its menu asks about; without them the view handles no
    // command. Both must outlive the view.
    void SetCommands(CTagListCommands* commands, IRecordClipboard* clipboard);
    // Carries out a command chosen in the context menu along the frame's route.
    void SetCommandRouter(std::function<bool(int id)> route) { m_route = std::move(route); }
    // Called with this view when Tab asks for the next pane.
    void SetNextPaneHandler(std::function<void(wxWindow*)> handler) { m_nextPane = std::move(handler); }
    int UpdateInterval() const { return m_updateInterval; }
    // The context menu at the point (client coordinates of the list's rows): a click on a row
    // that is not selected selects that row alone first; a click beside the rows clears the
    // selection.
    void ShowContextMenu(long hitRow, const wxPoint& at);
    // The selection a right click on the row leaves before its menu opens (a row beside the
    // list: none).
    void SelectForContextMenu(long hitRow);
    // Called on every repaint tick before the item list is handed to the monitoring thread
    // (the application refreshes the endpoint from the profile there).
    void SetBeforeTick(std::function<void()> hook) { m_beforeTick = std::move(hook); }

    // IDocObserver: the select, clear and tags-added hints fill the list; HINT_MONITORING starts
    // a new monitoring session; removal hints of the listed node or an ancestor clear the list.
    void OnUpdate(IDocObserver* sender, DocHint hint, const CDocUpdate& record) override;

    // ICommandTarget: the tag-list commands on the selected and listed tags.
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;
    // The selection for the frame's rules: the count, and the one selected tag's kind.
    void FillCommandState(CCommandState& state) const override;

    // The records of the selected rows in row order; empty when none is selected.
    std::vector<CTagItem*> GetSelectedTags() const;
    int GetSelectedCount() const { return static_cast<int>(GetSelectedItemCount()); }
    const std::vector<CTagItem*>& Items() const { return m_items; }
    int SortColumn() const { return m_sortColumn; }
    int SortOrder() const { return m_sortOrder; }

    // A click on the column header: the sort column flips its order, another column becomes the
    // sort column with the order kept; then sorts.
    void ClickColumn(int column);
    // Sorts the rows, keeping the selected records selected and the focused one focused.
    void SortRows();
    // The repaint tick: hands the current item names to the monitoring thread (none while the
    // list is not on screen) and repaints the value area.
    void Tick();
    // Column titles from the string table, widths from the profile (language-change defaults).
    void ReloadColumnHeadings();

    CMonitorThread& MonitorThread() { return *m_thread; }

private:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long) const override { return -1; }
    void ClearItems();
    void FillFrom(CTreeNode* node);
    void AppendTags(std::span<CTagItem* const> tags);
    void HandOverItems();
    void OnReadOutcome(const CReadOutcome& outcome);
    void StoreLayout();
    bool ListsUnder(const CTreeNode* node) const;
    CTagItem* SingleSelected() const;
    long NextSelected(long after) const { return GetNextItem(after, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    void OnColumnClick(wxListEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnActivated(wxListEvent& event);
    void SelectOnly(long row);

    CDoc& m_doc;
    IGatewayClient& m_client;
    std::vector<CTagItem*> m_items;
    CTreeNode* m_listedNode = nullptr;
    int m_sortColumn = 0;
    int m_sortOrder = 0;
    int m_updateInterval = 1000;
    wxTimer m_timer;
    // The worker's outcomes reach the view only while this lives.
    CGuiAnchor m_anchor;
    std::unique_ptr<CMonitorThread> m_thread;
    CTagListCommands* m_commands = nullptr;
    IRecordClipboard* m_clipboard = nullptr;
    std::function<bool(int)> m_route;
    std::function<void(wxWindow*)> m_nextPane;
    std::function<void()> m_beforeTick;
    long m_tipRow = -1;
    int m_tipColumn = -1;
};
