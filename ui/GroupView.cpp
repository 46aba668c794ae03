#include "ui/GroupView.h"

#include "model/Doc.h"
#include "model/TreeNode.h"
#include "ui/Translate.h"
#include "ui/WxText.h"

namespace {

class CNodeData : public wxTreeItemData {
public:
    explicit CNodeData(CTreeNode* node) : m_node(node) {}
    CTreeNode* m_node;
};

// Groups and the levels above them are shown; tags are the tag list's.
bool Shown(const CTreeNode& node)
{
    const int type = node.GetType();
    return type == NODE_DRIVER || type == NODE_CHANNEL || type == NODE_DEVICE || type == NODE_GROUP;
}

void ClearHandles(const CNodeList& nodes)
{
    for (const auto& node : nodes) {
        node->m_pTreeItem = nullptr;
        if (node->GetType() != NODE_GROUP)
            ClearHandles(node->GetChildren());
    }
}

} // namespace

CGroupView::CGroupView(wxWindow* parent, CDoc& doc)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SIMPLE),
      m_doc(doc)
{
    Bind(wxEVT_TREE_SEL_CHANGED, &CGroupView::OnSelChanged, this);
    m_doc.Subscribe(this);
    Rebuild();
}

CGroupView::~CGroupView()
{
    m_doc.Unsubscribe(this);
}

void CGroupView::AddChildren(const wxTreeItemId& parent, const CNodeList& nodes)
{
    for (const auto& node : nodes) {
        if (!Shown(*node))
            continue;
        const wxTreeItemId item = AppendItem(parent, ToWx(node->GetName()), -1, -1, new CNodeData(node.get()));
        node->m_pTreeItem = item.GetID();
        if (node->GetType() != NODE_GROUP)
            AddChildren(item, node->GetChildren());
    }
}

void CGroupView::Rebuild()
{
    m_rebuildPending = false;
    m_rebuilding = true;
    ClearHandles(m_doc.Drivers());
    DeleteAllItems();
    const wxTreeItemId root = AddRoot(Tr("Project"));
    AddChildren(root, m_doc.Drivers());
    m_rebuilding = false;
    if (CTreeNode* current = m_doc.GetCurrentNode(); current != nullptr && current->m_pTreeItem != nullptr) {
        m_rebuilding = true;
        const wxTreeItemId item(current->m_pTreeItem);
        EnsureVisible(item);
        SelectItem(item);
        m_rebuilding = false;
    }
}

void CGroupView::ScheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Hints of new records come before the record is appended: rebuild once the change is done.
    CallAfter([this] {
        if (m_rebuildPending)
            Rebuild();
    });
}

void CGroupView::OnUpdate(IDocObserver*, DocHint hint, const CDocUpdate&)
{
    switch (hint) {
    case HINT_SELECT_DRIVER:
    case HINT_SELECT_CHANNEL:
    case HINT_SELECT_DEVICE:
    case HINT_SELECT_GROUP:
    case HINT_TAGS_ADDED:
    case HINT_MONITORING:
        return;
    case HINT_REMOVE_DRIVER:
    case HINT_REMOVE_CHANNEL:
    case HINT_REMOVE_DEVICE:
    case HINT_REMOVE_GROUP:
    case HINT_CONTENTS_DELETED:
        // The items would point at records about to be deleted: drop them at once.
        m_rebuilding = true;
        ClearHandles(m_doc.Drivers());
        DeleteAllItems();
        m_rebuilding = false;
        ScheduleRebuild();
        return;
    default:
        ScheduleRebuild();
        return;
    }
}

CTreeNode* CGroupView::SelectedNode() const
{
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk())
        return nullptr;
    auto* data = dynamic_cast<CNodeData*>(GetItemData(item));
    return data != nullptr ? data->m_node : nullptr;
}

bool CGroupView::SelectNode(const CTreeNode* node)
{
    if (node == nullptr || node->m_pTreeItem == nullptr)
        return false;
    const wxTreeItemId item(node->m_pTreeItem);
    EnsureVisible(item);
    SelectItem(item);
    return true;
}

void CGroupView::OnSelChanged(wxTreeEvent& event)
{
    if (m_rebuilding)
        return;
    auto* data = dynamic_cast<CNodeData*>(GetItemData(event.GetItem()));
    if (data != nullptr && data->m_node != m_doc.GetCurrentNode())
        m_doc.SetCurrentNode(data->m_node);
}
