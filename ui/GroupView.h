// The project tree pane: the document's drivers, channels, devices and groups, each item
// pointing at its record. Selecting a node makes it the document's current node (shown bold),
// which fills the tag list. Items change only through the document's hints; the editing
// commands (new, properties, delete and the clipboard) go through the document.
#pragma once

#include "model/DocObserver.h"
#include "ui/CommandTarget.h"

#include <wx/treectrl.h>

#include <functional>

class CDoc;
class CNodeList;
class CTreeNode;
class IRecordClipboard;

class CGroupView : public wxTreeCtrl, public IDocObserver, public ICommandTarget {
public:
    // Subscribes to the document and shows its tree; the document must outlive the view.
    CGroupView(wxWindow* parent, CDoc& doc);
    ~CGroupView() override;

    // The clipboard of Copy, Cut and Paste (must outlive the view); without one the view
    // handles no clipboard command.
    void SetClipboard(IRecordClipboard* clipboard) { m_clipboard = clipboard; }
    // Carries out a command chosen in the context menu along the frame's route.
    void SetCommandRouter(std::function<bool(int id)> route) { m_route = std::move(route); }
    // Called with this view when Tab asks for the next pane.
    void SetNextPaneHandler(std::function<void(wxWindow*)> handler) { m_nextPane = std::move(handler); }

    // IDocObserver: inserts, removes and selects items by the document's hints.
    void OnUpdate(IDocObserver* sender, DocHint hint, const CDocUpdate& record) override;
    // ICommandTarget: New Driver, New Channel, New Device, New Group, Properties, Delete, Cut,
    // Copy and Paste on the selected node.
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

    // Selects the node's item (which makes the node current); false when the node is not shown.
    bool SelectNode(const CTreeNode* node);
    // Shows the whole project again: every driver with its channels, devices and groups, each
    // level sorted by name in one pass; the first item becomes the selection.
    void Rebuild();
    // The record of the selected item, or null.
    CTreeNode* SelectedNode() const;
    // The context menu at the point (client coordinates): a row hit anywhere is selected first,
    // so that the commands act on it; the empty area has the menu of the project.
    void ShowContextMenuAt(const wxPoint& at);
    // What a right click at the point does before the menu opens: a row hit anywhere becomes the
    // selection. The node type of the row's menu, NODE_NONE for the empty area.
    int SelectForContextMenu(const wxPoint& at);

private:
    void InsertSubtree(const wxTreeItemId& parent, const CNodeList& nodes);
    wxTreeItemId InsertSorted(const wxTreeItemId& parent, CTreeNode* node);
    wxTreeItemId ParentItemOf(const CTreeNode* node) const;
    void RemoveItemOf(CTreeNode* node);
    void UpdateDriverImages();
    void Properties();

    void OnSelChanged(wxTreeEvent& event);
    void OnActivated(wxTreeEvent& event);
    void OnKeyDown(wxTreeEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    CDoc& m_doc;
    IRecordClipboard* m_clipboard = nullptr;
    std::function<bool(int)> m_route;
    std::function<void(wxWindow*)> m_nextPane;
    bool m_filling = false;  // items are being inserted: selection changes tell the document nothing
};
