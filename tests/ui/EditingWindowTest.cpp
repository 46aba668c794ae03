// Editing in the real main frame under a display: the tree as loaded, copy and paste of a device
// into another channel through the system clipboard, deleting a group, a right click that selects
// its row, and the edit commands that stay with their pane.
#include "FakeRecordClipboard.h"
#include "WindowFixture.h"

#include "model/Channel.h"
#include "model/ClipboardRecords.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/ProgramDirectory.h"
#include "model/TagItem.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/ProjectSession.h"
#include "ui/GroupView.h"
#include "ui/RecordClipboard.h"
#include "ui/TagView.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace {

class EditingWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        StartWindows("velmora-editing-window-test.ini");
        if (!m_started)
            return;
        SetProgramDirectory(VELMORA_BIN_DIR);
        m_session = std::make_unique<CProjectSession>();
        // Window tests run side by side on one display: each keeps a clipboard of its own, and
        // only the round trip below uses the system's.
        m_session->SetClipboard(&m_clipboard);
        ASSERT_TRUE(m_session->Commands().OpenProject(std::string(VELMORA_BIN_DIR) + "/Sample.vmp"));
        m_frame = m_session->CreateFrame();
        m_frame->ActivateFrame();
        m_frame->Show();
        PumpUntil([this] { return m_frame->IsShownOnScreen(); });
        m_tree = m_session->TreeView();
        m_list = m_session->TagView();
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        g_bMonitoring = false;
        if (m_frame != nullptr) {
            m_frame->Close(true);
            PumpUntil([] { return wxTopLevelWindows.empty(); });
        }
        m_session.reset();
        SetProgramDirectory({});
        StopWindows();
    }
    CTreeNode* Node(const char* tagId) const { return m_session->Doc().FindItem(tagId)->GetParent(); }
    // The names the tree shows under the item, in order.
    std::vector<std::string> Children(const wxTreeItemId& parent) const
    {
        std::vector<std::string> names;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = m_tree->GetFirstChild(parent, cookie); c.IsOk(); c = m_tree->GetNextChild(parent, cookie))
            names.push_back(m_tree->GetItemText(c).utf8_string());
        return names;
    }
    void Select(CTreeNode* node)
    {
        ASSERT_TRUE(m_tree->SelectNode(node));
        PumpUntil([&] { return m_session->Doc().GetCurrentNode() == node; });
    }
    bool Enabled(int id) const { return DecideCommandUi(id, m_frame->BuildCommandState(id)).enabled; }

    CFakeRecordClipboard m_clipboard;
    std::unique_ptr<CProjectSession> m_session;
    CMainFrame* m_frame = nullptr;
    CGroupView* m_tree = nullptr;
    CTagView* m_list = nullptr;
};

} // namespace

TEST_F(EditingWindowTest, TheLoadedTreeIsSortedWithTheFirstDriverCurrentAndBold)
{
    if (!m_started)
        return;
    CDoc& doc = m_session->Doc();
    EXPECT_EQ((std::vector<std::string>{"Field", "Line1"}), Children(m_tree->GetRootItem()));
    CTreeNode* ethernet = Node("Line1.Ethernet.Press.Running")->GetParent();
    EXPECT_EQ((std::vector<std::string>{"Oven", "Press"}), Children(wxTreeItemId(ethernet->m_pTreeItem)));
    ASSERT_NE(nullptr, doc.GetCurrentNode());
    EXPECT_EQ("Field", doc.GetCurrentNode()->GetName());
    EXPECT_TRUE(m_tree->IsBold(wxTreeItemId(doc.GetCurrentNode()->m_pTreeItem)));

    // Monitoring switches the drivers' images.
    CTreeNode* line1 = doc.FindDriver("Line1");
    EXPECT_EQ(0, m_tree->GetItemImage(wxTreeItemId(line1->m_pTreeItem)));
    g_bMonitoring = true;
    doc.UpdateAllViews(nullptr, HINT_MONITORING);
    EXPECT_EQ(1, m_tree->GetItemImage(wxTreeItemId(line1->m_pTreeItem)));
    g_bMonitoring = false;
}

TEST_F(EditingWindowTest, CopyADeviceAndPasteItIntoAnotherChannelThroughTheClipboard)
{
    if (!m_started)
        return;
    CDoc& doc = m_session->Doc();
    CTreeNode* press = Node("Line1.Ethernet.Press.Running");
    CTreeNode* com1 = Node("Field.COM1.EnergyMeter.Voltage")->GetParent();
    Select(press);
    m_frame->ActivateNextPane(m_list);   // tag list -> event log
    m_frame->ActivateNextPane(nullptr);  // -> tree
    ASSERT_EQ(ActivePane::Tree, m_frame->GetActivePane());
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    ASSERT_TRUE(m_frame->RouteCommand(ID_EDIT_COPY));
    EXPECT_EQ(CLIP_DEVICE, m_clipboard.Formats());

    Select(com1);
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    const int items = g_nTotalItems;
    ASSERT_TRUE(m_frame->RouteCommand(ID_EDIT_PASTE));
    CDevice* pasted = static_cast<CChannel*>(com1)->FindDevice("Press");
    ASSERT_NE(nullptr, pasted);
    EXPECT_GT(g_nTotalItems, items);
    EXPECT_TRUE(doc.IsModified());
    // Shown at once, at its sorted place, with its groups, and made current.
    EXPECT_EQ((std::vector<std::string>{"EnergyMeter", "Press", "ValveBlock"}), Children(wxTreeItemId(com1->m_pTreeItem)));
    ASSERT_NE(nullptr, pasted->m_pTreeItem);
    EXPECT_EQ((std::vector<std::string>{"Counters", "Hydraulics"}), Children(wxTreeItemId(pasted->m_pTreeItem)));
    EXPECT_EQ(pasted, doc.GetCurrentNode());
    EXPECT_EQ(pasted->GetTags().GetCount(), m_list->Items().size());

    // A device does not fit at a group: Paste is disabled there.
    Select(Node("Line1.Ethernet.Press.Hydraulics.Pressure"));
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
}

TEST_F(EditingWindowTest, DeletingAGroupRemovesItFromTreeDocumentAndList)
{
    if (!m_started)
        return;
    CDoc& doc = m_session->Doc();
    CTreeNode* hydraulics = Node("Line1.Ethernet.Press.Hydraulics.Pressure");
    CTreeNode* press = hydraulics->GetParent();
    Select(hydraulics);
    ASSERT_FALSE(m_list->Items().empty());
    const int items = g_nTotalItems;
    const int tags = static_cast<int>(static_cast<CGroup*>(hydraulics)->GetTags().GetCount());
    EXPECT_TRUE(Enabled(ID_EDIT_DELETE));
    ASSERT_TRUE(m_frame->RouteCommand(ID_EDIT_DELETE));
    EXPECT_EQ(nullptr, doc.FindItem("Line1.Ethernet.Press.Hydraulics.Pressure"));
    EXPECT_EQ(items - tags, g_nTotalItems);
    EXPECT_EQ((std::vector<std::string>{"Counters"}), Children(wxTreeItemId(press->m_pTreeItem)));
    EXPECT_TRUE(m_list->Items().empty());
    // The selection moves to the parent, which becomes current.
    EXPECT_TRUE(PumpUntil([&] { return doc.GetCurrentNode() == press; }, 200));
}

TEST_F(EditingWindowTest, ARightClickSelectsItsRowAndEditCommandsStayWithTheirPane)
{
    if (!m_started)
        return;
    CDoc& doc = m_session->Doc();
    CTreeNode* press = Node("Line1.Ethernet.Press.Running");
    Select(press);
    ASSERT_EQ(3u, m_list->Items().size());
    m_list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_list->SelectForContextMenu(1);  // a selected row keeps the selection
    EXPECT_EQ(2u, m_list->GetSelectedTags().size());
    m_list->SelectForContextMenu(2);  // another row becomes the only selection
    ASSERT_EQ(1u, m_list->GetSelectedTags().size());
    EXPECT_EQ(m_list->Items()[2], m_list->GetSelectedTags()[0]);
    m_list->SelectForContextMenu(-1);  // beside the rows: nothing
    EXPECT_TRUE(m_list->GetSelectedTags().empty());

    // In the tree, a click to the right of a label selects that row too.
    CTreeNode* oven = Node("Line1.Ethernet.Oven.HeaterOn");
    wxRect label;
    ASSERT_TRUE(m_tree->GetBoundingRect(wxTreeItemId(oven->m_pTreeItem), label, true));
    EXPECT_EQ(NODE_DEVICE, m_tree->SelectForContextMenu(wxPoint(label.GetRight() + 40, label.y + label.height / 2)));
    EXPECT_TRUE(PumpUntil([&] { return doc.GetCurrentNode() == oven; }, 100));

    // With the tree active, Copy copies the node, never an event-log line; with the event log
    // active and nothing selected there, Copy and Delete do nothing.
    m_frame->ActivateNextPane(m_list);  // -> event log
    ASSERT_EQ(ActivePane::EventLog, m_frame->GetActivePane());
    EXPECT_FALSE(Enabled(ID_EDIT_DELETE));
    EXPECT_FALSE(m_frame->RouteCommand(ID_EDIT_DELETE));
    EXPECT_NE(nullptr, doc.FindItem("Line1.Ethernet.Oven.HeaterOn"));
    m_frame->ActivateNextPane(nullptr);  // -> tree
    ASSERT_TRUE(m_frame->RouteCommand(ID_EDIT_COPY));
    EXPECT_EQ(CLIP_DEVICE, m_clipboard.Formats());
    EXPECT_EQ(1, m_clipboard.puts);
}

TEST_F(EditingWindowTest, OneRoundTripThroughTheSystemClipboard)
{
    if (!m_started)
        return;
    CWxRecordClipboard clipboard;
    const std::vector<std::uint8_t> block = {2, 0, 0, 0, 0xFF, 0x00, 0x5F, 0x00, 0x80};
    ASSERT_TRUE(clipboard.Put(kClipboardFormatItem, block));
    EXPECT_EQ(CLIP_ITEM, clipboard.Formats());
    const auto back = clipboard.Get(kClipboardFormatItem);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(block, *back);
    EXPECT_FALSE(clipboard.Get(kClipboardFormatDriver).has_value());
    // Reading leaves the block where it is.
    EXPECT_EQ(block, clipboard.Get(kClipboardFormatItem).value_or(std::vector<std::uint8_t>{}));

    // The selection is given up while this process still answers requests for it: a window test
    // beside this one would otherwise wait on a clipboard owner that has gone.
    {
        wxClipboardLocker lock;
        if (!!lock)
            wxTheClipboard->Clear();
    }
    PumpUntil([] { return false; }, 30);
}
