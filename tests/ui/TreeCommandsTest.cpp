// The project tree's commands without a window: which record a paste makes under which node,
// with its hint and modified mark; Cut with a clipboard that refuses; the hint and menu tables.
#include "FakeRecordClipboard.h"
#include "SampleProject.h"
#include "support/FakeUserInterface.h"

#include "model/Channel.h"
#include "model/ClipboardRecords.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/StringFields.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "ui/CommandEnabling.h"
#include "ui/CommandIds.h"
#include "ui/TreeCommands.h"

#include <gtest/gtest.h>

namespace {

// Joins the sample project of the base fixture with a fake user interface that collects messages
// and a fake clipboard that can be told to refuse. Tests run the tree commands on m_doc and
// compare four traces: the returned result, the hints recorded in m_hints, the modified mark and
// the global count g_nTotalItems.
class TreeCommandsTest : public SampleProjectTest {
protected:
    // Building the sample may itself mark the document and send hints, so both are reset last and
    // a test sees only what its own command caused. A test may call this again for a fresh
    // project; it does not itself reset m_ui or m_clipboard.
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        m_doc->SetModified(false);
        m_hints.hints.clear();
    }
    // A node by its dotted path: "Line1", "Line1.Ethernet", "Line1.Ethernet.Press", ".Hydraulics".
    CTreeNode* At(const std::string& path) const
    {
        const CStringFields parts(path, ".");
        CTreeNode* node = m_doc->FindDriver(parts[0]);
        // Walks down one level per field: "Line1.Ethernet.Press" finds the driver Line1, then its
        // child Ethernet, then Press. Names are compared with their exact case. A level without a
        // match sets node to null, which ends the loop, so a missing node gives nullptr; the tests
        // use that to show that a cut or delete took effect.
        for (std::size_t i = 1; node != nullptr && i < parts.size(); ++i) {
            CTreeNode* next = nullptr;
            for (const auto& child : node->GetChildren())
                if (child->GetName() == parts[i])
                    next = child.get();
            node = next;
        }
        return node;
    }

    CFakeUserInterface m_ui;
    CFakeRecordClipboard m_clipboard;
};

// Counts through the visitor of CGroup. The cast is unchecked, so the caller must pass a device or
// a group, never a driver or a channel.
int TagCount(const CTreeNode& node)
{
    int count = 0;
    static_cast<const CGroup&>(node).ForEachTag([&count](CTagItem&) { ++count; });
    return count;
}

} // namespace

TEST_F(TreeCommandsTest, PasteDispatchByFormatAndTarget)
{
    // One row of the paste matrix. The hint doubles as the expected outcome: a row with hint 0
    // must leave the document, the hints and the item count as they were.
    struct Case {
        const char* name;
        std::string copied;   // the node copied ("tags:" + a node: its own tags)
        std::string target;   // where it is pasted; empty: the root
        std::string format;   // the format taken; empty: nothing fits
        int hint;             // 0: nothing added
        std::string added;    // the new record's name
    };
    // The first seven rows succeed, the last six find no fitting format. A name already used
    // beside the target gets a new one (Press becomes Press1, Ethernet becomes Ethernet1), while
    // Hydraulics keeps its name in Oven. A pasted group is announced with HINT_NEW_GROUP, not with
    // a paste hint of its own.
    const Case cases[] = {
        {"a device into another channel", "Line1.Ethernet.Press", "Field.COM1", kClipboardFormatDevice, HINT_PASTE_DEVICE, "Press"},
        {"a device into its own channel", "Line1.Ethernet.Press", "Line1.Ethernet", kClipboardFormatDevice, HINT_PASTE_DEVICE, "Press1"},
        {"a group into another device", "Line1.Ethernet.Press.Hydraulics", "Line1.Ethernet.Oven", kClipboardFormatGroup, HINT_NEW_GROUP, "Hydraulics"},
        {"a network channel into its driver", "Line1.Ethernet", "Line1", kClipboardFormatNetWork, HINT_PASTE_CHANNEL, "Ethernet1"},
        {"a serial channel into its driver", "Field.COM1", "Field", kClipboardFormatSerialPort, HINT_PASTE_CHANNEL, "COM2"},
        {"tags into a device", "tags:Line1.Ethernet.Oven", "Line1.Ethernet.Press", kClipboardFormatItem, HINT_TAGS_ADDED, ""},
        {"tags into a group", "tags:Line1.Ethernet.Oven", "Line1.Ethernet.Oven.Zones", kClipboardFormatItem, HINT_TAGS_ADDED, ""},
        {"a group under a channel", "Line1.Ethernet.Press.Hydraulics", "Line1.Ethernet", "", 0, ""},
        {"a device under a group", "Line1.Ethernet.Press", "Line1.Ethernet.Oven.Zones", "", 0, ""},
        {"a network channel under a serial driver", "Line1.Ethernet", "Field", "", 0, ""},
        {"a serial channel under a network driver", "Field.COM1", "Line1", "", 0, ""},
        {"tags under a channel", "tags:Line1.Ethernet.Oven", "Line1.Ethernet", "", 0, ""},
        {"a device at the root", "Line1.Ethernet.Press", "", "", 0, ""},
    };
    for (const auto& c : cases) {
        // Each row needs an unchanged project, because a paste that succeeded in the row before
        // would alter the names and counts. Nodes are looked up after this call, as those of the
        // previous project must not be used any more.
        SetUp();
        // rfind with position 0 tests for a prefix only. The 5 characters of "tags:" are then cut
        // off, so "tags:Line1.Ethernet.Oven" leaves "Line1.Ethernet.Oven".
        if (c.copied.rfind("tags:", 0) == 0) {
            const auto* owner = static_cast<CGroup*>(At(c.copied.substr(5)));
            std::vector<const CTagItem*> tags;
            for (const auto& tag : owner->GetTags())
                tags.push_back(tag.get());
            // Tags are not tree nodes, so CopyTreeNode cannot place them; the block is built here
            // and put on the clipboard directly.
            m_clipboard.Put(kClipboardFormatItem, SaveTagsBlock(tags));
        } else {
            ASSERT_TRUE(CopyTreeNode(*At(c.copied), m_clipboard)) << c.name;
        }
        // The clipboard content, the target and the item count are taken after the copy and before
        // the paste, so every difference below belongs to the paste alone.
        const auto before = m_clipboard.blocks;
        CTreeNode* target = c.target.empty() ? nullptr : At(c.target);
        const int items = g_nTotalItems;
        const CTreePaste pasted = PasteIntoTree(*m_doc, target, m_clipboard);

        EXPECT_EQ(c.format, pasted.format) << c.name;
        EXPECT_EQ(c.hint, pasted.hint) << c.name;
        EXPECT_EQ(c.hint != 0, pasted.modified) << c.name;
        EXPECT_EQ(c.hint != 0, m_doc->IsModified()) << c.name;
        EXPECT_EQ(before, m_clipboard.blocks) << c.name;  // the clipboard keeps what it held
        // Nothing fitted: no view may be told anything and no tag may be counted. The checks after
        // this block read the new record and would not apply.
        if (c.hint == 0) {
            EXPECT_TRUE(m_hints.hints.empty()) << c.name;
            EXPECT_EQ(items, g_nTotalItems) << c.name;
            continue;
        }
        // Exactly one hint per paste. This is an ASSERT because hints[0] is read right after it.
        ASSERT_EQ(1u, m_hints.hints.size()) << c.name;
        EXPECT_EQ(c.hint, m_hints.hints[0].hint) << c.name;
        EXPECT_EQ(target, pasted.parent) << c.name;
        // Pasted tags come back as a list, not as a record, so this branch checks that the hint
        // carries the same list, that the total grew by its length and that each tag hangs under
        // the target.
        if (c.hint == HINT_TAGS_ADDED) {
            EXPECT_EQ(pasted.tags, m_hints.hints[0].tags) << c.name;
            EXPECT_EQ(items + static_cast<int>(pasted.tags.size()), g_nTotalItems) << c.name;
            for (CTagItem* tag : pasted.tags)
                EXPECT_EQ(target, tag->GetParent()) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, pasted.record) << c.name;
        EXPECT_EQ(pasted.record, m_hints.hints[0].node) << c.name;
        EXPECT_EQ(c.added, pasted.record->GetName()) << c.name;
        EXPECT_EQ(target, pasted.record->GetParent()) << c.name;
        EXPECT_TRUE(target->GetChildren().Contains(pasted.record)) << c.name;
        // Only devices and groups can go through TagCount. Channel rows skip the check of the
        // total.
        if (pasted.record->GetType() == NODE_DEVICE || pasted.record->GetType() == NODE_GROUP) {
            EXPECT_EQ(items + TagCount(*pasted.record), g_nTotalItems) << c.name;
        }
    }
    // The serial channel pasted beside COM1 was moved to the next free port.
    SetUp();
    // Port counts from 0, so the copy of COM1 lands on Port 1, which is the COM2 named in the
    // table.
    CopyTreeNode(*At("Field.COM1"), m_clipboard);
    const CTreePaste serial = PasteIntoTree(*m_doc, At("Field"), m_clipboard);
    ASSERT_NE(nullptr, serial.record);
    EXPECT_EQ(1, static_cast<CSerialPortChannel*>(serial.record)->Port);
}

TEST_F(TreeCommandsTest, ASecondDriverOfOneTypeIsRefusedWithMessage120)
{
    ASSERT_TRUE(CopyTreeNode(*At("Line1"), m_clipboard));
    const std::size_t drivers = m_doc->Drivers().GetCount();
    const int items = g_nTotalItems;
    // A driver can be pasted at the root or on a driver node, and both must refuse alike. The cast
    // gives both list elements one type; a bare nullptr beside a CTreeNode* would not compile
    // here.
    for (CTreeNode* target : {static_cast<CTreeNode*>(nullptr), At("Line1")}) {
        const CTreePaste pasted = PasteIntoTree(*m_doc, target, m_clipboard);
        EXPECT_EQ(kClipboardFormatDriver, pasted.format);
        // A refusal differs from a format that does not fit: the format is still reported, but
        // refused is set, the hint stays 0 and a message is shown.
        EXPECT_TRUE(pasted.refused);
        EXPECT_EQ(0, pasted.hint);
        EXPECT_EQ(drivers, m_doc->Drivers().GetCount());
        EXPECT_EQ(items, g_nTotalItems);
        EXPECT_FALSE(m_doc->IsModified());
        EXPECT_TRUE(m_hints.hints.empty());
    }
    // One message for each of the two targets. The text is spelled out instead of loaded by its
    // id, so a change of the wording fails here.
    ASSERT_EQ(2u, m_ui.messages.size());
    EXPECT_EQ("The driver type is already exist, please select another one.", m_ui.messages[0]);

    // Cut and pasted back, the driver returns at the root with its whole subtree.
    const int driverTags = items - g_nTotalItems + [&] {
        int n = 0;
        for (const auto& channel : At("Line1")->GetChildren())
            for (const auto& device : channel->GetChildren())
                n += TagCount(*device);
        return n;
    }();
    // Counts the devices under Line1 that own a communication status tag. With two such devices,
    // the total after cut and paste ends 2 below where it started.
    int statusTags = 0;  // made again when the project is saved, not by a paste
    for (const auto& channel : At("Line1")->GetChildren())
        for (const auto& device : channel->GetChildren())
            statusTags += static_cast<CDevice*>(device.get())->GetCommStatusTag() != nullptr ? 1 : 0;
    ASSERT_TRUE(CutTreeNode(*m_doc, At("Line1"), m_clipboard));
    EXPECT_EQ(nullptr, At("Line1"));
    EXPECT_EQ(items - driverTags, g_nTotalItems);
    // Drops the hints of the cut, so that the list compared below holds the paste's hint alone.
    m_hints.hints.clear();
    const CTreePaste back = PasteIntoTree(*m_doc, nullptr, m_clipboard);
    ASSERT_NE(nullptr, back.record);
    EXPECT_EQ(HINT_ADD_DRIVER, back.hint);
    EXPECT_EQ("Line1", back.record->GetName());
    EXPECT_EQ(std::vector<int>{HINT_ADD_DRIVER}, m_hints.Numbers());
    EXPECT_EQ(items - statusTags, g_nTotalItems);
    // A tag four levels below the driver shows that channels, devices and groups came back too,
    // not just the driver record.
    EXPECT_NE(nullptr, m_doc->FindItem("Line1.Ethernet.Press.Hydraulics.Pressure"));
    EXPECT_FALSE(static_cast<CDriver*>(back.record)->PluginName.empty());
}

// A cut must copy first and delete only when the copy succeeded; otherwise a refusing clipboard
// would lose the subtree. Driver, channel, device and group are each tried.
TEST_F(TreeCommandsTest, CutWithAClipboardThatRefusesDeletesNothing)
{
    m_clipboard.refusePut = true;
    const int items = g_nTotalItems;
    for (const char* path : {"Line1", "Line1.Ethernet", "Line1.Ethernet.Press", "Line1.Ethernet.Press.Hydraulics"}) {
        // Cleared for each path because one message in all is expected from the two calls below:
        // the failed copy stays silent and the failed cut reports.
        m_ui.messages.clear();
        CTreeNode* node = At(path);
        EXPECT_FALSE(CopyTreeNode(*node, m_clipboard)) << path;
        EXPECT_FALSE(CutTreeNode(*m_doc, node, m_clipboard)) << path;
        // Comparing the pointers shows that the very same node is still in place, not one removed
        // and built again.
        EXPECT_EQ(node, At(path)) << path;
        ASSERT_EQ(1u, m_ui.messages.size()) << path;
        EXPECT_EQ(LoadResString(IDS_CUT_NOT_COPIED), m_ui.messages[0]) << path;
    }
    EXPECT_EQ(items, g_nTotalItems);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_TRUE(m_hints.hints.empty());

    // Delete removes a group with its tags and announces it before it goes.
    m_clipboard.refusePut = false;
    CTreeNode* hydraulics = At("Line1.Ethernet.Press.Hydraulics");
    // Counted before the delete, since the node must not be touched once DeleteTreeNode has run.
    const int tags = TagCount(*hydraulics);
    DeleteTreeNode(*m_doc, hydraulics);
    EXPECT_EQ(nullptr, At("Line1.Ethernet.Press.Hydraulics"));
    EXPECT_EQ(items - tags, g_nTotalItems);
    EXPECT_EQ(std::vector<int>{HINT_REMOVE_GROUP}, m_hints.Numbers());
    EXPECT_TRUE(m_doc->IsModified());
}

// The copy format of a channel follows the plugin type of its driver, and the paste mask tells
// which formats a node can take. The two together decide what a copied node may be pasted into.
TEST_F(TreeCommandsTest, CopyFormatsFollowTheNodeAndItsDriver)
{
    EXPECT_EQ(kClipboardFormatDriver, TreeCopyFormat(*At("Line1")));
    EXPECT_EQ(kClipboardFormatNetWork, TreeCopyFormat(*At("Line1.Ethernet")));
    EXPECT_EQ(kClipboardFormatSerialPort, TreeCopyFormat(*At("Field.COM1")));
    EXPECT_EQ(kClipboardFormatDevice, TreeCopyFormat(*At("Field.COM1.EnergyMeter")));
    EXPECT_EQ(kClipboardFormatGroup, TreeCopyFormat(*At("Field.COM1.EnergyMeter.Limits")));
    // A channel whose driver is of no channel kind has nothing to place.
    auto* driver = static_cast<CDriver*>(At("Line1"));
    // Changes the type on the live driver to reach the case without a format. The copy must then
    // fail before the clipboard is asked at all, hence puts stays 0.
    driver->PluginType = PLUGIN_NONE;
    EXPECT_EQ("", TreeCopyFormat(*At("Line1.Ethernet")));
    EXPECT_FALSE(CopyTreeNode(*At("Line1.Ethernet"), m_clipboard));
    EXPECT_EQ(0, m_clipboard.puts);
    // Put back because the paste mask of Line1 checked below contains CLIP_NETWORK only for a
    // network driver.
    driver->PluginType = PLUGIN_NETWORK;

    // The masks are combined flags, and nullptr stands for the root. A driver node accepts
    // CLIP_DRIVER as well as its own kind of channel, which is why a driver pasted on Line1 above
    // was recognised and refused rather than ignored.
    EXPECT_EQ(CLIP_DRIVER, TreePasteFormatsUnder(nullptr));
    EXPECT_EQ(CLIP_DRIVER | CLIP_NETWORK, TreePasteFormatsUnder(At("Line1")));
    EXPECT_EQ(CLIP_DRIVER | CLIP_SERIALPORT, TreePasteFormatsUnder(At("Field")));
    EXPECT_EQ(CLIP_GROUP | CLIP_ITEM, TreePasteFormatsUnder(At("Field.COM1.EnergyMeter")));
}

// These rules are plain functions of their arguments, so no project or fixture is needed.
TEST(TreeRules, HintsAndMenus)
{
    struct Hint {
        int hint;
        TreeHintAction action;
    };
    // Hints for a newly made node insert that node alone, while added drivers and pasted channels
    // and devices bring children and need the whole subtree. Tag hints map to None because tags
    // have no node in the tree.
    const Hint hints[] = {
        {HINT_NEW_DRIVER, TreeHintAction::Insert},           {HINT_NEW_CHANNEL, TreeHintAction::Insert},
        {HINT_NEW_DEVICE, TreeHintAction::Insert},           {HINT_NEW_GROUP, TreeHintAction::Insert},
        {HINT_ADD_DRIVER, TreeHintAction::InsertWithSubtree}, {HINT_PASTE_CHANNEL, TreeHintAction::InsertWithSubtree},
        {HINT_PASTE_DEVICE, TreeHintAction::InsertWithSubtree}, {HINT_SELECT_DRIVER, TreeHintAction::Select},
        {HINT_SELECT_CHANNEL, TreeHintAction::Select},       {HINT_SELECT_DEVICE, TreeHintAction::Select},
        {HINT_SELECT_GROUP, TreeHintAction::Select},         {HINT_REMOVE_DRIVER, TreeHintAction::Remove},
        {HINT_REMOVE_CHANNEL, TreeHintAction::Remove},       {HINT_REMOVE_DEVICE, TreeHintAction::Remove},
        {HINT_REMOVE_GROUP, TreeHintAction::Remove},         {HINT_PROJECT_LOADED, TreeHintAction::Reload},
        {HINT_MONITORING, TreeHintAction::RedrawImages},     {HINT_TAGS_ADDED, TreeHintAction::None},
        {HINT_CONTENTS_DELETED, TreeHintAction::None},
    };
    for (const auto& h : hints)
        EXPECT_EQ(h.action, DecideTreeHint(h.hint)) << h.hint;

    // The tail shared by the menus of driver, channel, device and group. A 0 stands between two
    // sets of commands.
    const std::vector<int> common = {0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0, ID_EDIT_PROPERTIES};
    // Takes head by value and appends to that copy, so common stays unchanged between calls. One
    // leading command gives a list of 1 + 7 = 8 entries.
    auto with = [&common](std::vector<int> head) {
        head.insert(head.end(), common.begin(), common.end());
        return head;
    };
    EXPECT_EQ(with({ID_EDIT_NEW_CHANNEL}), TreeMenuCommands(NODE_DRIVER, true));
    EXPECT_EQ(with({ID_EDIT_NEW_DEVICE}), TreeMenuCommands(NODE_CHANNEL, false));
    EXPECT_EQ(with({ID_EDIT_NEW_GROUP, 0, ID_EDIT_NEW_TAG, 0, ID_TOOLS_EXPORT_EXCEL, ID_TOOLS_IMPORT_EXCEL}),
              TreeMenuCommands(NODE_DEVICE, false));
    EXPECT_EQ(with({ID_EDIT_NEW_TAG, 0, ID_TOOLS_EXPORT_EXCEL, ID_TOOLS_IMPORT_EXCEL}), TreeMenuCommands(NODE_GROUP, false));
    // At the root the second argument decides about Paste: true appends a 0 and ID_EDIT_PASTE,
    // false leaves both out. The device, channel and group menus above hold Paste even with false.
    EXPECT_EQ((std::vector<int>{ID_EDIT_NEW_DRIVER, 0, ID_TOOLS_START_MONITOR, ID_TOOLS_STOP_MONITOR}),
              TreeMenuCommands(NODE_NONE, false));
    EXPECT_EQ((std::vector<int>{ID_EDIT_NEW_DRIVER, 0, ID_TOOLS_START_MONITOR, ID_TOOLS_STOP_MONITOR, 0, ID_EDIT_PASTE}),
              TreeMenuCommands(NODE_NONE, true));
}

namespace {

// Object dialogs that answer as told and note whether monitoring ran while they were open.
class CAnsweringDialogs : public IDocDialogs {
public:
    // Registers itself as the dialogs the document uses, and the destructor takes the registration
    // back, so no pointer to a dead local object remains after the test.
    CAnsweringDialogs() { SetDocDialogs(this); }
    ~CAnsweringDialogs() override { SetDocDialogs(nullptr); }
    bool RunDriverDialog(CDriver&) override { return false; }
    bool RunNetworkChannelDialog(CNetWorkChannel&) override { return false; }
    bool RunSerialChannelDialog(CSerialPortChannel&) override { return false; }
    bool RunDeviceDialog(CDevice&) override { return false; }
    bool RunGroupDialog(CGroup&) override { return false; }
    bool RunTagDialog(CTagItem&) override { return false; }
    bool RunSaveAsDialog(std::string&) override { return false; }
    // Records the monitoring flag at the moment the dialog would be open. The added "X" makes an
    // accepted edit visible in the node's name.
    bool RunNodePropertiesDialog(CTreeNode& node) override
    {
        monitoringWhileOpen.push_back(g_bMonitoring);
        if (ok)
            node.SetName(node.GetName() + "X");
        return ok;
    }
    bool RunTagPropertiesDialog(CTagItem&) override
    {
        monitoringWhileOpen.push_back(g_bMonitoring);
        return ok;
    }
    bool ok = false;
    std::vector<bool> monitoringWhileOpen;
};

} // namespace

TEST_F(TreeCommandsTest, PropertiesPauseMonitoringAndRestoreItWhateverTheAnswer)
{
    CAnsweringDialogs dialogs;
    CTreeNode* press = At("Line1.Ethernet.Press");
    // Looked up before the loop, because the accepted edit renames Press and this path would no
    // longer lead to the tag.
    CTagItem* tag = m_doc->FindItem("Line1.Ethernet.Press.Running");
    // The cancelled round has to come first: it must leave the document unmodified, which could
    // not be seen once the accepted round has set the mark.
    for (bool ok : {false, true}) {
        dialogs.ok = ok;
        g_bMonitoring = true;
        EXPECT_EQ(ok, m_doc->EditNode(press));
        EXPECT_TRUE(g_bMonitoring);
        EXPECT_EQ(ok, m_doc->EditTag(tag));
        EXPECT_TRUE(g_bMonitoring);
        EXPECT_EQ(ok, m_doc->IsModified());
    }
    // Two rounds with two dialogs each give four entries, and monitoring was off in all of them
    // although it was on before and after.
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), dialogs.monitoringWhileOpen);
    EXPECT_EQ("PressX", press->GetName());
    // With monitoring off beforehand, the call must not switch it on. This also leaves the global
    // flag off for later tests.
    g_bMonitoring = false;
    EXPECT_FALSE(m_doc->EditNode(nullptr));
    EXPECT_FALSE(g_bMonitoring);
}
