/*
 * Lets the user walk the project tree, list the tags of a device or group and pick one by
 * double-click. FillTree builds the tree once, and each item carries a pointer to its record.
 * Selecting an item runs ShowTagsOf, which fills the tag list and m_listed side by side; ChooseRow
 * uses the row number to find the tag in m_listed and stores its name in m_result. The dialog
 * holds plain pointers into the document, so the records must outlive it and stay in place while
 * it is open.
 */
#include "ui/script/DlgBrowser.h"

#include "model/Doc.h"
#include "model/Group.h"
#include "model/TagItem.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/script/ScriptPickers.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

namespace {

// The tree item's link to its record; the picker keeps its own and never changes the record.
class CNodeData : public wxTreeItemData {
public:
    // The tree control owns and deletes this object, but the record it points to belongs to the
    // document.
    explicit CNodeData(const CTreeNode* node) : node(node) {}
    const CTreeNode* node;
};

} // namespace

CDlgBrowser::CDlgBrowser(wxWindow* parent, const CDoc& doc)
    : CDlgReSizeBase(parent, Tr("Select External Tag"), wxSize(980, 560)), m_doc(doc)
{
    const wxSize c = GetClientSize();
    const int margin = 8, buttonsHeight = 32, treeWidth = 220;
    // Lower edge of the tree and the lists, with a margin above and below the buttons. For a
    // client height of 560 it is 560 - 32 - 16 = 512: the tag list spans 8 to 414, the selected
    // list 422 to 512, and the buttons start at 520.
    const int bottom = c.GetHeight() - buttonsHeight - 2 * margin;
    const int listLeft = margin + treeWidth + margin, listWidth = c.GetWidth() - listLeft - margin;
    const int selectedHeight = 90;
    m_tree = new wxTreeCtrl(this, wxID_ANY, wxPoint(margin, margin), wxSize(treeWidth, bottom - margin),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    const long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;
    m_tags = new wxListCtrl(this, wxID_ANY, wxPoint(listLeft, margin),
                            wxSize(listWidth, bottom - 2 * margin - selectedHeight), style);
    m_tags->AppendColumn(Tr("ID"), wxLIST_FORMAT_LEFT, 60);
    m_tags->AppendColumn(Tr("Item ID"), wxLIST_FORMAT_LEFT, 180);
    m_tags->AppendColumn(Tr("DataType"), wxLIST_FORMAT_LEFT, 80);
    m_tags->AppendColumn(Tr("Modbus Register Type"), wxLIST_FORMAT_LEFT, 120);
    m_tags->AppendColumn(Tr("Modbus Register Address"), wxLIST_FORMAT_LEFT, 120);
    m_tags->AppendColumn(Tr("Description"), wxLIST_FORMAT_LEFT, 180);
    m_selected = new wxListCtrl(this, wxID_ANY, wxPoint(listLeft, bottom - selectedHeight),
                                wxSize(listWidth, selectedHeight), style);
    m_selected->AppendColumn(Tr("Selected tag name"), wxLIST_FORMAT_LEFT, 600);
    auto* ok = new wxButton(this, wxID_OK, Tr("OK"), wxPoint(c.GetWidth() - 2 * (90 + margin), c.GetHeight() - buttonsHeight - margin), wxSize(90, buttonsHeight));
    auto* cancel = new wxButton(this, wxID_CANCEL, Tr("Cancel"), wxPoint(c.GetWidth() - 90 - margin, c.GetHeight() - buttonsHeight - margin), wxSize(90, buttonsHeight));

    InitLayout();
    AddAnchor(m_tree, ANCHOR_MOVE_NONE, ANCHOR_SIZE_HEIGHT);
    AddAnchor(m_tags, ANCHOR_MOVE_NONE, ANCHOR_SIZE_WIDTH);
    AddAnchor(m_selected, ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH);
    AddAnchor(ok, ANCHOR_MOVE_BOTTOM, ANCHOR_SIZE_NONE);
    AddAnchor(cancel, ANCHOR_MOVE_BOTTOM_RIGHT, ANCHOR_SIZE_NONE);
    AddLeftRightGap(m_tree, m_tags);
    AddLeftRightGap(m_tree, m_selected);
    AddTopBottomGap(m_tags, m_selected);

    FillTree();
    // Bound after FillTree, so the selection made there does not call ShowTagsOf. That first item
    // is a driver, for which the tag list would stay empty anyway.
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) { ShowTagsOf(event.GetItem()); });
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) { ShowTagsOf(event.GetItem()); });
    m_tags->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { ChooseRow(event.GetIndex()); });
    m_selected->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { ClearChoice(); });
}

void CDlgBrowser::FillTree()
{
    const wxTreeItemId root = m_tree->AddRoot(wxEmptyString);
    // Drivers, channels, devices and groups, each level sorted by name; tags are listed apart.
    auto addChildren = [this](auto& self, const wxTreeItemId& parent, const CTreeNode& node, int depth) -> void {
        // The depth is the level of the children about to be added, not of the parent. It starts
        // at NODE_CHANNEL below a driver and grows by one per level, so the recursion relies on
        // the node constants following the tree's order up to NODE_GROUP.
        if (depth > NODE_GROUP)
            return;
        for (const CTreeNode* child : SortedByName(node.GetChildren())) {
            const wxTreeItemId item = m_tree->AppendItem(parent, ToWx(child->GetName()), -1, -1, new CNodeData(child));
            self(self, item, *child, depth + 1);
        }
    };
    for (const CTreeNode* driver : SortedByName(m_doc.Drivers())) {
        const wxTreeItemId item = m_tree->AppendItem(root, ToWx(driver->GetName()), -1, -1, new CNodeData(driver));
        addChildren(addChildren, item, *driver, NODE_CHANNEL);
    }
    wxTreeItemIdValue cookie;
    // With no drivers the root has no child, and nothing is selected.
    if (const wxTreeItemId first = m_tree->GetFirstChild(root, cookie); first.IsOk())
        m_tree->SelectItem(first);
}

void CDlgBrowser::ShowTagsOf(const wxTreeItemId& item)
{
    m_tags->DeleteAllItems();
    // Emptied together with the control, since ChooseRow needs entry n of m_listed to be the tag
    // shown in row n. The choice in m_result is left alone, so it survives a move to another
    // group.
    m_listed.clear();
    if (!item.IsOk())
        return;
    const auto* data = static_cast<const CNodeData*>(m_tree->GetItemData(item));
    // The cast below treats both devices and groups as CGroup, so other record types must be
    // turned away here first.
    if (data == nullptr || (data->node->GetType() != NODE_DEVICE && data->node->GetType() != NODE_GROUP))
        return;
    const auto* group = static_cast<const CGroup*>(data->node);
    long row = 0;
    for (const auto& tag : group->GetTags()) {
        m_listed.push_back(tag.get());
        // The ID column is a running number from 1 in the group's tag order: row 0 shows "1".
        m_tags->InsertItem(row, wxString::Format("%ld", row + 1));
        m_tags->SetItem(row, 1, ToWx(tag->ItemID));
        m_tags->SetItem(row, 2, ToWx(tag->GetDataTypeText()));
        m_tags->SetItem(row, 3, ToWx(tag->GetModbusTypeText()));
        m_tags->SetItem(row, 4, ToWx(tag->GetModbusAddrText()));
        m_tags->SetItem(row, 5, ToWx(tag->Description));
        ++row;
    }
    // Scrolls to the last tag, so a long list opens at its end.
    if (row > 0)
        m_tags->EnsureVisible(row - 1);
}

void CDlgBrowser::ChooseRow(long row)
{
    // Guards the index into m_listed; a row outside it leaves the earlier choice unchanged.
    if (row < 0 || static_cast<std::size_t>(row) >= m_listed.size())
        return;
    const CTagItem& tag = *m_listed[static_cast<std::size_t>(row)];
    m_result = ExternalTagLiteral(tag);
    // The list shows a single choice, so a new one replaces the old. It shows the plain name,
    // while m_result holds the literal that goes into the script.
    m_selected->DeleteAllItems();
    m_selected->InsertItem(0, ToWx(ExternalTagName(tag)));
}

void CDlgBrowser::ClearChoice()
{
    m_selected->DeleteAllItems();
    m_result.clear();
}
