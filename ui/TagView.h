// The tag list pane: the tags of the project tree's current device or group, with their live
// values while monitoring runs. A virtual list over the document's records: the rows are record
// pointers, sorting reorders them, the cells are read when painted. The view owns the
// monitoring thread and applies its outcomes on the GUI thread.
#pragma once

#include "model/DocObserver.h"
#include "monitor/MonitorThread.h"
#include "ui/CommandTarget.h"
#include "ui/GuiPost.h"
#include "ui/TagWriteCommands.h"

#include <wx/listctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDoc;
class CTagItem;
class CTreeNode;

class CTagView : public wxListCtrl, public IDocObserver, public ICommandTarget {
public:
    // Posts one write (item id, value text) to the write queue.
    using PostWrite = PostTagWrite;
    // Asks for a value to write for the tag; false when the user cancels.
    using AskValue = AskTagValue;

    // Subscribes to the document, reads the layout from "Item View", starts the repaint timer and
    // the monitoring thread on the client. The document and the client must outlive the view.
    CTagView(wxWindow* parent, CDoc& doc, IGatewayClient& client);
    // Stores the layout, stops and joins the monitoring thread, unsubscribes.
    ~CTagView() override;

    void SetPostWrite(PostWrite post) { m_postWrite = std::move(post); }
    void SetAskValue(AskValue ask) { m_askValue = std::move(ask); }
    // Called on every repaint tick before the item list is handed to the monitoring thread
    // (the application refreshes the endpoint from the profile there).
    void SetBeforeTick(std::function<void()> hook) { m_beforeTick = std::move(hook); }

    // IDocObserver: the select, clear and tags-added hints fill the list; HINT_MONITORING starts
    // a new monitoring session; removal hints of the listed node or an ancestor clear the list.
    void OnUpdate(IDocObserver* sender, DocHint hint, const CDocUpdate& record) override;

    // ICommandTarget: Set 0, Set 1 and Set Value on the selected tag (ui/TagWriteCommands.h).
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;
    std::optional<CCommandUi> OwnCommandUi(int id) const override;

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
    long NextSelected(long after) const { return GetNextItem(after, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    void OnColumnClick(wxListEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);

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
    PostWrite m_postWrite;
    AskValue m_askValue;
    std::function<void()> m_beforeTick;
    long m_tipRow = -1;
    int m_tipColumn = -1;
};
