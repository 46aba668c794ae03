// The project tree pane: the document's drivers, channels, devices and groups. Selecting a
// node makes it the document's current node (which fills the tag list). Structural hints
// rebuild the tree; the items carry record pointers that never outlive their records.
#pragma once

#include "model/DocObserver.h"
#include "ui/CommandTarget.h"

#include <wx/treectrl.h>

class CDoc;
class CNodeList;
class CTreeNode;

class CGroupView : public wxTreeCtrl, public IDocObserver, public ICommandTarget {
public:
    // Subscribes to the document and shows its tree; the document must outlive the view.
    CGroupView(wxWindow* parent, CDoc& doc);
    ~CGroupView() override;

    // IDocObserver: the project loaded, emptied or changed in structure rebuilds the tree.
    void OnUpdate(IDocObserver* sender, DocHint hint, const CDocUpdate& record) override;
    // ICommandTarget: no commands of its own yet.
    bool HandlesCommand(int) const override { return false; }
    bool ExecuteCommand(int) override { return false; }

    // Selects the node's item (which makes the node current); false when the node is not shown.
    bool SelectNode(const CTreeNode* node);
    // Rebuilds the items from the document now.
    void Rebuild();
    // The record of the selected item, or null.
    CTreeNode* SelectedNode() const;

private:
    void AddChildren(const wxTreeItemId& parent, const CNodeList& nodes);
    void ScheduleRebuild();
    void OnSelChanged(wxTreeEvent& event);

    CDoc& m_doc;
    bool m_rebuilding = false;
    bool m_rebuildPending = false;
};
