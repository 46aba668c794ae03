/*
 * Shows the project's records as a tree and turns clicks, keys and menu choices into calls on the
 * document. The link runs both ways: an item below the root carries a CNodeData with its record,
 * and the record keeps the item's id in m_pTreeItem, so a hint finds its item without a search.
 * Edits go from ExecuteCommand to the document and come back through OnUpdate, which inserts,
 * removes or selects items. A selection goes through OnSelChanged to the document's current node,
 * except while m_filling is set.
 */
#include "ui/GroupView.h"

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/TreeNode.h"
#include "platform/TextUtil.h"
#include "ui/CommandEnabling.h"
#include "ui/CommandIds.h"
#include "ui/CommandMenu.h"
#include "ui/RecordClipboard.h"
#include "ui/Translate.h"
#include "ui/TreeCommands.h"
#include "ui/WxText.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>

#include <algorithm>
#include <vector>

namespace {

// The tree deletes this object together with its item; the record it points at is borrowed and is
// not freed here.
class CNodeData : public wxTreeItemData {
public:
    explicit CNodeData(CTreeNode* node) : m_node(node) {}
    CTreeNode* m_node;
};

// Records of another type get no item: SortedShown drops them, and with them everything below,
// since InsertSubtree descends only from records it has shown.
bool Shown(const CTreeNode& node)
{
    const int type = node.GetType();
    return type == NODE_DRIVER || type == NODE_CHANNEL || type == NODE_DEVICE || type == NODE_GROUP;
}

// Ten images of 16 pixels: 0 driver, 1 driver while monitoring, 2 serial channel, 3 device,
// 5 group, 7 network channel; 4, 6, 8 and 9 are spare.
wxImageList* MakeImages()
{
    static const wxString kArt[10] = {wxART_EXECUTABLE_FILE, wxART_GO_FORWARD, wxART_HARDDISK, wxART_REPORT_VIEW,
                                      wxART_NORMAL_FILE,     wxART_FOLDER,     wxART_FILE_OPEN, wxART_GO_HOME,
                                      wxART_NORMAL_FILE,     wxART_NORMAL_FILE};
    static const unsigned char kColour[10][3] = {{0, 0, 160},   {0, 160, 0},     {160, 96, 0},  {96, 96, 96},
                                                 {128, 128, 128}, {200, 160, 0}, {128, 128, 128}, {0, 128, 160},
                                                 {128, 128, 128}, {128, 128, 128}};
    auto* images = new wxImageList(16, 16, true, 10);
    for (int i = 0; i < 10; ++i) {
        wxBitmap bitmap = wxArtProvider::GetBitmap(kArt[i], wxART_OTHER, wxSize(16, 16));
        // An image list holds pictures of one size, so a bitmap of another size is replaced just
        // like a missing one.
        if (!bitmap.IsOk() || bitmap.GetWidth() != 16 || bitmap.GetHeight() != 16) {
            // Without an icon theme: a plain square of the node kind's colour.
            wxImage square(16, 16);
            square.SetRGB(wxRect(0, 0, 16, 16), kColour[i][0], kColour[i][1], kColour[i][2]);
            bitmap = wxBitmap(square);
        }
        // Added on every pass, found or drawn, so that a picture's position in the list equals i;
        // UpdateDriverImages relies on this when it picks 0 or 1.
        images->Add(bitmap);
    }
    return images;
}

// Records in the tree's order: by name without regard to case, as they were when equal.
std::vector<CTreeNode*> SortedShown(const CNodeList& nodes)
{
    // Borrowed pointers: the node list keeps its records, so the result holds only as long as none
    // of them is deleted.
    std::vector<CTreeNode*> sorted;
    sorted.reserve(nodes.GetCount());
    for (const auto& node : nodes)
        if (Shown(*node))
            sorted.push_back(node.get());
    // The stable sort keeps equal names in list order: "beta", "Alpha", "BETA" become "Alpha",
    // "beta", "BETA".
    std::stable_sort(sorted.begin(), sorted.end(), [](const CTreeNode* a, const CTreeNode* b) {
        return CompareNoCase(a->GetName(), b->GetName()) < 0;
    });
    return sorted;
}

} // namespace

// The handlers are bound before Rebuild runs, so that its closing SelectItem already reaches
// OnSelChanged and gives the document a current node.
CGroupView::CGroupView(wxWindow* parent, CDoc& doc)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SIMPLE | wxWANTS_CHARS),
      m_doc(doc)
{
    // AssignImageList hands the list over to the tree, which deletes it; with SetImageList it
    // would stay with the caller.
    AssignImageList(MakeImages());
    Bind(wxEVT_TREE_SEL_CHANGED, &CGroupView::OnSelChanged, this);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CGroupView::OnActivated, this);
    Bind(wxEVT_TREE_KEY_DOWN, &CGroupView::OnKeyDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CGroupView::OnRightDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CGroupView::OnContextMenu, this);
    m_doc.Subscribe(this);
    Rebuild();
}

CGroupView::~CGroupView()
{
    // After this the document no longer holds a pointer to the view, which is about to be gone.
    m_doc.Unsubscribe(this);
}

// ----- items

wxTreeItemId CGroupView::InsertSorted(const wxTreeItemId& parent, CTreeNode* node)
{
    // One record: its place among the siblings shown (a load inserts whole sorted levels instead).
    wxTreeItemId previous;
    // Walks the siblings up to the first whose name is greater and remembers the one before it.
    // With "Alpha", "beta" and "Gamma" shown, a new "BETA" goes after "beta", because an equal
    // name does not stop the walk. If previous stays unset, the item goes to position 0.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie)) {
        const auto* data = static_cast<CNodeData*>(GetItemData(child));
        if (data != nullptr && CompareNoCase(data->m_node->GetName(), node->GetName()) > 0)
            break;
        previous = child;
    }
    const int image = TreeNodeImage(*node, g_bMonitoring);
    const wxString text = ToWx(node->GetName());
    const wxTreeItemId item = previous.IsOk() ? InsertItem(parent, previous, text, image, image, new CNodeData(node))
                                              : InsertItem(parent, 0, text, image, image, new CNodeData(node));
    // The way back from the record to its item; removal, renaming and selection by hint all depend
    // on it.
    node->m_pTreeItem = item.GetID();
    return item;
}

// Appends a whole level in sorted order and descends into each record. Appending is enough because
// SortedShown has done the ordering, so siblings are not compared again as in InsertSorted. A
// group is a leaf here: its children get no items.
void CGroupView::InsertSubtree(const wxTreeItemId& parent, const CNodeList& nodes)
{
    const bool monitoring = g_bMonitoring;
    for (CTreeNode* node : SortedShown(nodes)) {
        const int image = TreeNodeImage(*node, monitoring);
        const wxTreeItemId item = AppendItem(parent, ToWx(node->GetName()), image, image, new CNodeData(node));
        node->m_pTreeItem = item.GetID();
        if (node->GetType() != NODE_GROUP)
            InsertSubtree(item, node->GetChildren());
    }
}

// Drivers hang from the hidden root. For other records an invalid id means that the parent is not
// shown, and OnUpdate then inserts nothing.
wxTreeItemId CGroupView::ParentItemOf(const CTreeNode* node) const
{
    if (node->GetType() == NODE_DRIVER)
        return GetRootItem();
    const CTreeNode* parent = node->GetParent();
    return parent != nullptr && parent->m_pTreeItem != nullptr ? wxTreeItemId(parent->m_pTreeItem) : wxTreeItemId();
}

void CGroupView::RemoveItemOf(CTreeNode* node)
{
    if (node == nullptr || node->m_pTreeItem == nullptr)
        return;
    const wxTreeItemId item(node->m_pTreeItem);
    // Cleared before Delete, which may move the selection and so run handlers while the item is
    // going away; from here on the record counts as not shown.
    node->m_pTreeItem = nullptr;
    Delete(item);  // the subtree goes with it; its records are deleted right after
}

void CGroupView::Rebuild()
{
    // Deleting and filling can raise selection events; with the flag set, OnSelChanged changes the
    // bold mark but leaves the document's current node alone.
    m_filling = true;
    DeleteAllItems();
    const wxTreeItemId root = AddRoot(Tr("Project"));
    Freeze();
    InsertSubtree(root, m_doc.Drivers());
    Thaw();
    // Must be reset before the SelectItem below, or the first item would be selected without
    // becoming the document's current node. An empty project selects nothing.
    m_filling = false;
    // The first item becomes the selection, and with it the document's current node.
    wxTreeItemIdValue cookie;
    if (const wxTreeItemId first = GetFirstChild(root, cookie); first.IsOk())
        SelectItem(first);
}

void CGroupView::UpdateDriverImages()
{
    const int image = g_bMonitoring ? 1 : 0;
    for (const auto& driver : m_doc.Drivers())
        if (driver->m_pTreeItem != nullptr) {
            // The tree keeps a separate picture for the selected state, so both are set; otherwise
            // the selected driver would go on showing the old one.
            SetItemImage(wxTreeItemId(driver->m_pTreeItem), image);
            SetItemImage(wxTreeItemId(driver->m_pTreeItem), image, wxTreeItemIcon_Selected);
        }
    Refresh();
}

void CGroupView::OnUpdate(IDocObserver*, DocHint hint, const CDocUpdate& record)
{
    CTreeNode* node = record.node;
    switch (DecideTreeHint(hint)) {
    case TreeHintAction::Insert:
    case TreeHintAction::InsertWithSubtree: {
        const wxTreeItemId parent = node != nullptr ? ParentItemOf(node) : wxTreeItemId();
        if (!parent.IsOk())
            return;
        // Covers the insertion only. The flag is down again before SelectItem, so the new record
        // does become the document's current node.
        m_filling = true;
        const wxTreeItemId item = InsertSorted(parent, node);
        if (DecideTreeHint(hint) == TreeHintAction::InsertWithSubtree && node->GetType() != NODE_GROUP)
            InsertSubtree(item, node->GetChildren());
        m_filling = false;
        EnsureVisible(item);
        SelectItem(item);
        return;
    }
    case TreeHintAction::Select:
        if (node != nullptr && node->m_pTreeItem != nullptr) {
            // An item already selected is left alone. Together with the comparison in OnSelChanged
            // this keeps the view and the document from answering each other in a circle.
            const wxTreeItemId item(node->m_pTreeItem);
            if (GetSelection() != item)
                SelectItem(item);
        }
        return;
    case TreeHintAction::Remove:
        RemoveItemOf(node);
        return;
    case TreeHintAction::Reload:
        Rebuild();
        return;
    case TreeHintAction::RedrawImages:
        UpdateDriverImages();
        return;
    case TreeHintAction::None:
        return;
    }
}

CTreeNode* CGroupView::SelectedNode() const
{
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk())
        return nullptr;
    // The root item has no data, so it yields null just like an empty selection.
    auto* data = dynamic_cast<CNodeData*>(GetItemData(item));
    return data != nullptr ? data->m_node : nullptr;
}

bool CGroupView::SelectNode(const CTreeNode* node)
{
    if (node == nullptr || node->m_pTreeItem == nullptr)
        return false;
    const wxTreeItemId item(node->m_pTreeItem);
    EnsureVisible(item);
    // Making the node current is left to OnSelChanged, which this selection triggers.
    SelectItem(item);
    return true;
}

void CGroupView::OnSelChanged(wxTreeEvent& event)
{
    // The current node is shown bold.
    if (const wxTreeItemId old = event.GetOldItem(); old.IsOk())
        SetItemBold(old, false);
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk())
        return;
    // Done even while filling, so that the bold mark follows the selection; only the message to
    // the document below is held back.
    SetItemBold(item, true);
    if (m_filling)
        return;
    auto* data = dynamic_cast<CNodeData*>(GetItemData(item));
    if (data != nullptr && data->m_node != m_doc.GetCurrentNode())
        m_doc.SetCurrentNode(data->m_node);
}

// ----- commands

bool CGroupView::HandlesCommand(int id) const
{
    switch (id) {
    case ID_EDIT_NEW_DRIVER:
    case ID_EDIT_NEW_CHANNEL:
    case ID_EDIT_NEW_DEVICE:
    case ID_EDIT_NEW_GROUP:
    case ID_EDIT_PROPERTIES:
    case ID_EDIT_DELETE:
        return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
        // ExecuteCommand uses m_clipboard without a test of its own and relies on this answer.
        return m_clipboard != nullptr;
    default:
        return false;
    }
}

void CGroupView::Properties()
{
    CTreeNode* node = SelectedNode();
    if (node == nullptr || !m_doc.EditNode(node))
        return;
    // The new name shows at once; the item keeps its place until the tree is filled again.
    if (node->m_pTreeItem != nullptr)
        SetItemText(wxTreeItemId(node->m_pTreeItem), ToWx(node->GetName()));
    Refresh();
}

bool CGroupView::ExecuteCommand(int id)
{
    if (!HandlesCommand(id))
        return false;
    CTreeNode* node = SelectedNode();
    // NODE_NONE matches no case below, so without a selection the New Channel, New Device and New
    // Group commands do nothing.
    const int type = node != nullptr ? node->GetType() : NODE_NONE;
    switch (id) {
    case ID_EDIT_NEW_DRIVER:
        m_doc.OnNewDriver();
        break;
    case ID_EDIT_NEW_CHANNEL:
        // The type test is what makes the static_cast valid; the same holds for the channel and
        // device cases.
        if (type == NODE_DRIVER)
            m_doc.NewChannel(static_cast<CDriver*>(node));
        break;
    case ID_EDIT_NEW_DEVICE:
        if (type == NODE_CHANNEL)
            m_doc.NewDevice(static_cast<CChannel*>(node));
        break;
    case ID_EDIT_NEW_GROUP:
        if (type == NODE_DEVICE)
            m_doc.NewGroup(static_cast<CDevice*>(node));
        break;
    case ID_EDIT_PROPERTIES:
        Properties();
        break;
    case ID_EDIT_DELETE:
        DeleteTreeNode(m_doc, node);
        break;
    case ID_EDIT_COPY:
        if (node != nullptr)
            CopyTreeNode(*node, *m_clipboard);
        break;
    case ID_EDIT_CUT:
        CutTreeNode(m_doc, node, *m_clipboard);
        break;
    case ID_EDIT_PASTE:
        PasteIntoTree(m_doc, node, *m_clipboard);
        break;
    default:
        break;
    }
    // True says that the command belongs to this view, even if the selected record did not fit it
    // and nothing was done.
    return true;
}

// ----- keys and the context menu

void CGroupView::OnActivated(wxTreeEvent&)
{
    // A double click or Enter.
    Properties();
}

void CGroupView::OnKeyDown(wxTreeEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_TAB:
        if (m_nextPane)
            m_nextPane(this);
        return;
    case WXK_SPACE: {
        // As a right click at the centre of the selected item's label; the project's menu
        // without a selection.
        wxRect rect;
        const wxTreeItemId item = GetSelection();
        if (item.IsOk() && GetBoundingRect(item, rect, true))
            ShowContextMenuAt(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        else
            ShowContextMenuAt(wxPoint(-1, -1));
        return;
    }
    default:
        // Other keys go on to the tree's own handling, such as moving with the arrows; Tab and
        // Space are used up above.
        event.Skip();
    }
}

void CGroupView::OnRightDown(wxMouseEvent& event)
{
    // Focus comes first, so that the frame takes this pane as the active one before a command
    // chosen in the menu is routed.
    SetFocus();
    ShowContextMenuAt(event.GetPosition());
}

void CGroupView::OnContextMenu(wxContextMenuEvent& event)
{
    // The menu key: the selected item's menu.
    wxRect rect;
    // A position of wxDefaultPosition marks the keyboard. For a label at x 40, y 60, 80 wide and
    // 20 high, the menu opens at (80, 70); without a visible selected item (-1, -1) asks for the
    // project's menu. A mouse position comes in screen coordinates and is converted.
    const wxTreeItemId item = GetSelection();
    if (event.GetPosition() == wxDefaultPosition && item.IsOk() && GetBoundingRect(item, rect, true))
        ShowContextMenuAt(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    else if (event.GetPosition() == wxDefaultPosition)
        ShowContextMenuAt(wxPoint(-1, -1));
    else
        ShowContextMenuAt(ScreenToClient(event.GetPosition()));
}

int CGroupView::SelectForContextMenu(const wxPoint& at)
{
    int flags = 0;
    // A negative coordinate means no point at all; the hit test is skipped and the result is
    // NODE_NONE.
    const wxTreeItemId item = at.x >= 0 && at.y >= 0 ? HitTest(at, flags) : wxTreeItemId();
    const bool onRow = item.IsOk() && (flags & (wxTREE_HITTEST_ONITEM | wxTREE_HITTEST_ONITEMRIGHT |
                                                wxTREE_HITTEST_ONITEMINDENT | wxTREE_HITTEST_ONITEMBUTTON)) != 0;
    int type = NODE_NONE;
    if (onRow) {
        // Anywhere on its row: the row becomes the selection, so the menu acts on it.
        if (GetSelection() != item)
            SelectItem(item);
        if (const auto* data = dynamic_cast<CNodeData*>(GetItemData(item)))
            type = data->m_node->GetType();
    }
    return type;
}

void CGroupView::ShowContextMenuAt(const wxPoint& at)
{
    // Runs before the menu is shown, as it may change the selection that the chosen command will
    // act on.
    const int type = SelectForContextMenu(at);
    const bool driverOnClipboard = m_clipboard != nullptr && (m_clipboard->Formats() & CLIP_DRIVER) != 0;
    // The (-1, -1) of the keyboard paths is no place to open a menu, so the pane's top left corner
    // is used.
    const wxPoint where = at.x >= 0 && at.y >= 0 ? at : wxPoint(0, 0);
    const int chosen = ShowCommandMenu(this, TreeMenuCommands(type, driverOnClipboard), where);
    if (chosen == 0)
        return;
    if (m_route)
        m_route(chosen);
    else
        ExecuteCommand(chosen);
}
