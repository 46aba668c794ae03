/*
 * Takes a document through the edits, saves and removals a user can make and checks the hints it
 * sends, its item counts, its current node and the files it leaves. The fixture answers dialogs
 * through CFakeDialogs and listens through CHintRecorder, and BuildTree uses the document's own
 * New calls to make the path Drv.Net.Dev.Grp. Tests then run one operation and compare the order
 * of hints with the resulting state. The document pointer, dialogs, server settings and monitoring
 * flag are global, so the fixture sets and resets them around each test.
 */
#include "DocTestSupport.h"

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/ServerSettings.h"

#include <gtest/gtest.h>

namespace {

// Records every hint with what the tree looked like when it arrived.
class CHintRecorder : public IDocObserver {
public:
    // Holds what was true when the hint arrived. After a removal the node may be gone, so later
    // checks use the stored flag and do not follow the pointer.
    struct Seen {
        DocHint hint;
        CTreeNode* node;
        bool attached;  // the node was already in its parent's children
        std::size_t tags;
    };
    void OnUpdate(IDocObserver*, DocHint hint, const CDocUpdate& record) override
    {
        bool attached = false;
        if (record.node) {
            CTreeNode* parent = record.node->GetParent();
            // A driver is its own parent, so it is looked up in the document's driver list through
            // g_pDoc. Other nodes are looked up among their parent's children, and a node without
            // a parent counts as not attached.
            attached = parent == record.node ? g_pDoc && g_pDoc->Drivers().Contains(record.node)
                                             : parent && parent->GetChildren().Contains(record.node);
        }
        m_seen.push_back({hint, record.node, attached, record.tags.size()});
    }
    std::vector<DocHint> Hints() const
    {
        std::vector<DocHint> hints;
        for (const Seen& seen : m_seen)
            hints.push_back(seen.hint);
        return hints;
    }
    std::vector<Seen> m_seen;
};

// Dialogs that answer as told and fill in a name.
class CFakeDialogs : public IDocDialogs {
public:
    // The dialogs fill in their record even when this is false, so a cancelled dialog leaves
    // changes behind that the document has to discard.
    bool m_ok = true;
    std::string m_savePath;
    int m_beeps = 0;
    int m_nextAddress = 4;
    // The channel made under this driver has to be a network one, since the tests use paths that
    // begin with Drv.Net.
    bool RunDriverDialog(CDriver& driver) override
    {
        driver.SetName("Drv");
        driver.PluginName = "Modbus TCP Device";
        driver.LoadProtocol();
        return m_ok;
    }
    bool RunNetworkChannelDialog(CNetWorkChannel& channel) override
    {
        channel.SetName("Net");
        channel.IP = "127.0.0.1";
        return m_ok;
    }
    bool RunSerialChannelDialog(CSerialPortChannel& channel) override
    {
        channel.SetName("Ser");
        return m_ok;
    }
    bool RunDeviceDialog(CDevice& device) override
    {
        device.SetName("Dev");
        return m_ok;
    }
    bool RunGroupDialog(CGroup& group) override
    {
        group.SetName("Grp");
        return m_ok;
    }
    bool RunTagDialog(CTagItem& tag) override
    {
        tag.ItemID = "Tag";
        tag.DataType = 2;
        tag.ModbusType = 3;
        // Each tag dialog uses up one address: the first tag of a test gets 4 and the next gets 5,
        // so BuildTree puts the device's tag at 4 and the group's at 5.
        tag.ModbusAddr = m_nextAddress++;
        return m_ok;
    }
    bool RunSaveAsDialog(std::string& path) override
    {
        // An empty path plays the user who cancels the file dialog.
        path = m_savePath;
        return !m_savePath.empty();
    }
    void Beep() override { ++m_beeps; }
};

class Doc : public ::testing::Test {
protected:
    Doc()
    {
        // CHintRecorder reads g_pDoc to tell whether a driver is attached, so it is set before the
        // first hint can arrive.
        g_pDoc = &m_doc;
        SetDocDialogs(&m_dialogs);
        m_doc.Subscribe(&m_hints);
    }
    ~Doc() override
    {
        // m_hints is declared after m_doc and destroyed before it, so the document must drop the
        // observer here.
        m_doc.Unsubscribe(&m_hints);
        SetDocDialogs(nullptr);
        ServerSettings() = CServerSettings{};
        g_bMonitoring = false;
        g_pDoc = nullptr;
    }

    // Drv.Net.Dev.Grp with a tag in the device and one in the group.
    void BuildTree()
    {
        // OnNewDriver returns nothing, so the driver is fetched by the name the fake dialog gave
        // it.
        m_doc.OnNewDriver();
        m_driver = m_doc.FindDriver("Drv");
        ASSERT_NE(m_driver, nullptr);
        m_channel = m_doc.NewChannel(m_driver);
        ASSERT_NE(m_channel, nullptr);
        m_device = m_doc.NewDevice(m_channel);
        ASSERT_NE(m_device, nullptr);
        m_group = m_doc.NewGroup(m_device);
        ASSERT_NE(m_group, nullptr);
        // NewTag adds to the current node, which is why the selection moves between the two calls.
        // The group stays selected afterwards, and the removal and cancel tests count on that.
        m_doc.SetCurrentNode(m_device);
        m_deviceTag = m_doc.NewTag();
        m_doc.SetCurrentNode(m_group);
        m_groupTag = m_doc.NewTag();
        ASSERT_NE(m_groupTag, nullptr);
        // With the variable the project holds three items, the figure behind the item counts in
        // the tests.
        auto variable = std::make_unique<CTagItem>();
        variable->ItemID = "Var";
        m_variable = variable.get();
        m_doc.AddVariable(variable.release());
        // Drops the hints of the setup, so a test sees only those of its own steps.
        m_hints.m_seen.clear();
    }

    // Declared ahead of the document, as are the sink and the scratch directory, so they outlive
    // it.
    CShippedProgramDirectory m_programDirectory;
    RecordingSink m_sink;
    CScratchDir m_dir;
    CDoc m_doc;
    CFakeDialogs m_dialogs;
    CHintRecorder m_hints;
    CDriver* m_driver = nullptr;
    CChannel* m_channel = nullptr;
    CDevice* m_device = nullptr;
    CGroup* m_group = nullptr;
    CTagItem* m_deviceTag = nullptr;
    CTagItem* m_groupTag = nullptr;
    CTagItem* m_variable = nullptr;
};

} // namespace

TEST_F(Doc, EditOperationsSendTheirHintsInOrder)
{
    m_doc.OnNewDriver();
    CDriver* driver = m_doc.FindDriver("Drv");
    ASSERT_NE(driver, nullptr);
    CChannel* channel = m_doc.NewChannel(driver);
    CDevice* device = m_doc.NewDevice(channel);
    CGroup* group = m_doc.NewGroup(device);
    // Selecting the group sends a hint of its own, which is the fifth in the list below.
    m_doc.SetCurrentNode(group);
    CTagItem* tag = m_doc.NewTag();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(3, 4), tag);  // relinked after the dialog

    const std::vector<DocHint> expected = {HINT_NEW_DRIVER, HINT_NEW_CHANNEL, HINT_NEW_DEVICE,
                                           HINT_NEW_GROUP,  HINT_SELECT_GROUP, HINT_TAGS_ADDED};
    EXPECT_EQ(m_hints.Hints(), expected);
    // New drivers are announced after they joined the tree, new channels, devices and groups
    // before.
    const bool attached[] = {true, false, false, false, true};
    // Covers the first five hints. The sixth announces the new tag and is checked by its number of
    // tags.
    for (std::size_t i = 0; i < std::size(attached); ++i)
        EXPECT_EQ(m_hints.m_seen[i].attached, attached[i]) << m_hints.m_seen[i].hint;
    EXPECT_EQ(m_hints.m_seen[5].tags, 1u);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.FindItem("Drv.Net.Dev.Grp.Tag"), tag);
}

TEST_F(Doc, CancelledDialogsChangeNothing)
{
    BuildTree();
    m_doc.SetModified(false);
    // Switched off only after BuildTree, which needs accepted dialogs to create the parents used
    // here.
    m_dialogs.m_ok = false;
    g_bMonitoring = true;
    const int items = g_nTotalItems;
    m_doc.OnNewDriver();
    EXPECT_EQ(m_doc.NewChannel(m_driver), nullptr);
    EXPECT_EQ(m_doc.NewDevice(m_channel), nullptr);
    EXPECT_EQ(m_doc.NewGroup(m_device), nullptr);
    EXPECT_EQ(m_doc.NewTag(), nullptr);
    EXPECT_TRUE(m_hints.m_seen.empty());
    EXPECT_FALSE(m_doc.IsModified());
    // The rejected tag must not stay in the count.
    EXPECT_EQ(g_nTotalItems, items);
    EXPECT_TRUE(g_bMonitoring);  // paused for each dialog and put back
}

TEST_F(Doc, RemovalsSendTheirHintsBeforeTheRecordGoes)
{
    BuildTree();
    const int items = g_nTotalItems;
    // Only the group's tag goes here; the device's own tag goes later together with the device,
    // which makes the total 2 less.
    CTagItem* const tags[] = {m_groupTag};
    m_doc.RemoveTags(tags);
    EXPECT_EQ(g_nTotalItems, items - 1);
    m_doc.RemoveGroup(m_group);
    m_doc.RemoveDevice(m_device);
    m_doc.RemoveChannel(m_channel);
    EXPECT_TRUE(m_doc.RemoveDriver(m_driver));
    const std::vector<DocHint> expected = {HINT_SELECT_GROUP, HINT_REMOVE_GROUP, HINT_REMOVE_DEVICE,
                                           HINT_REMOVE_CHANNEL, HINT_REMOVE_DRIVER};
    EXPECT_EQ(m_hints.Hints(), expected);
    // Starts at 1 because the first hint comes from RemoveTags and announces no removed node.
    for (std::size_t i = 1; i < m_hints.m_seen.size(); ++i)
        EXPECT_TRUE(m_hints.m_seen[i].attached) << m_hints.m_seen[i].hint;
    // The group was the current node, so its removal has to clear the selection.
    EXPECT_EQ(m_doc.GetCurrentNode(), nullptr);
    EXPECT_EQ(g_nTotalItems, items - 2);
    EXPECT_TRUE(m_doc.RemoveVariable(m_variable));
    // The variable has already left the list, so the second call finds nothing to remove and the
    // count drops only once.
    EXPECT_FALSE(m_doc.RemoveVariable(m_variable));
    EXPECT_EQ(g_nTotalItems, items - 3);
}

TEST_F(Doc, FindItemGoesByTheNumberOfParts)
{
    BuildTree();
    // The status tag has to exist before it can be found under a path that starts with "$".
    m_device->EnsureCommStatusTag(m_doc.SlaveTable());
    // One or two parts name a variable by the last part, four a tag of a device and five a tag of
    // a group. With a leading "$" the device decides and the last part is not compared. Three or
    // six parts find nothing, and upper and lower case differ.
    const struct {
        const char* id;
        CTagItem* expected;
    } cases[] = {
        {"Var", m_variable},
        {"anything.Var", m_variable},
        {"Drv.Net.Dev", nullptr},
        {"Drv.Net.Dev.Tag", m_deviceTag},
        {"Drv.Net.Dev.Grp.Tag", m_groupTag},
        {"$.Drv.Net.Dev.whatever", m_device->GetCommStatusTag()},
        {"$.Drv.Net.Nobody.CommStatus", nullptr},
        {"drv.Net.Dev.Tag", nullptr},
        {"Drv.Net.Dev.Grp.Tag.More", nullptr},
        {"var", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_doc.FindItem(c.id), c.expected) << c.id;
}

TEST_F(Doc, TitleMarkFollowsTheModifiedFlag)
{
    m_doc.SetTitle("Plant.vmp");
    m_doc.SetModified(true);
    // The second call must not add another mark to the title.
    m_doc.SetModified(true);
    EXPECT_EQ(m_doc.GetTitle(), "Plant.vmp *");
    m_doc.SetModified(false);
    EXPECT_EQ(m_doc.GetTitle(), "Plant.vmp");
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(Doc, ComPortsBeyondCom4AreAllReported)
{
    BuildTree();
    auto driver = std::make_unique<CDriver>();
    driver->SetName("Ser");
    driver->PluginType = 2;
    auto first = std::make_unique<CSerialPortChannel>();
    first->SetName("A");
    // Ports count from 0, so 4 is COM5 and the 1 given to the other channel is COM2.
    first->Port = 4;
    auto second = std::make_unique<CSerialPortChannel>();
    second->SetName("B");
    second->Port = 1;
    CChannel* secondAdded = driver->AddChannel(std::move(second));
    // The channel beyond COM4 is added last, so the check has to go past the first channel to
    // report it.
    driver->AddChannel(std::move(first));
    m_doc.AddDriver(driver.release(), true);
    ServerSettings().EnablePort = 1;
    ServerSettings().ComPort = 5;

    EXPECT_FALSE(m_doc.CheckComPorts());
    const std::vector<std::string> expected = {"'Ser.A' port  is more than COM4", "ModbusRTU Server is more than COM4"};
    EXPECT_EQ(m_sink.Errors(), expected);
    // Two ports are reported, but the beep sounds once for the whole check.
    EXPECT_EQ(m_dialogs.m_beeps, 1);
    EXPECT_EQ(m_doc.FindSerialChannelByPort(1), secondAdded);
    EXPECT_EQ(m_doc.FindSerialChannelByPort(0), nullptr);

    // Takes away both causes, the server by its switch and channel A by removal. Channel B on port
    // 1 stays and must not be reported.
    ServerSettings().EnablePort = 0;
    m_doc.FindDriver("Ser")->RemoveChannel(m_doc.FindSerialChannelByPort(4), true);
    EXPECT_TRUE(m_doc.CheckComPorts());
    EXPECT_EQ(m_dialogs.m_beeps, 1);
}

TEST_F(Doc, DeleteContentsStopsMonitoringAndEmptiesTheProject)
{
    BuildTree();
    m_doc.SetScript("x();");
    m_doc.UpdateInterval = 5;
    m_doc.ShowASCII = 1;
    const int items = g_nTotalItems;
    g_bMonitoring = true;
    m_doc.DeleteContents();
    EXPECT_FALSE(g_bMonitoring);
    // Removing the driver sends one hint for its whole subtree; the channel, device and group
    // below it send none.
    const std::vector<DocHint> expected = {HINT_CONTENTS_DELETED, HINT_REMOVE_DRIVER};
    EXPECT_EQ(m_hints.Hints(), expected);
    EXPECT_TRUE(m_doc.Drivers().IsEmpty());
    EXPECT_TRUE(m_doc.Variables().IsEmpty());
    // The three items are the device's tag, the group's tag and the variable.
    EXPECT_EQ(g_nTotalItems, items - 3);
    EXPECT_EQ(m_doc.GetScript(), kDefaultScriptCode);
    EXPECT_TRUE(m_sink.Errors().empty());
    // The update interval goes back to 0, while ShowASCII outlives the project.
    EXPECT_EQ(m_doc.UpdateInterval, 0);
    EXPECT_EQ(m_doc.ShowASCII, 1);
    EXPECT_EQ(m_doc.GetCurrentNode(), nullptr);
    // The device's tag was linked at register 4, so the slave table must have let go of it too.
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(3, 4), nullptr);
}

TEST_F(Doc, AFailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    BuildTree();
    const std::string path = m_dir.File("plant.vmp");
    WriteBytes(path, "old contents");
    // A directory already holds the temporary file's name, so the save fails before it can touch
    // the old file.
    std::filesystem::create_directory(path + ".tmp");  // the temporary file cannot be made
    m_doc.SetModified(true);
    EXPECT_FALSE(m_doc.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_sink.ContainsPart(EVENT_ERROR, path));

    // The document has no path yet, so DoFileSave asks the dialog, and the directory in the answer
    // does not exist.
    m_dialogs.m_savePath = m_dir.File("missing-dir/plant.vmp");
    EXPECT_FALSE(m_doc.DoFileSave());
    EXPECT_TRUE(m_doc.IsModified());
    // A failed save must not take over the path, or the next save would go there without asking.
    EXPECT_EQ(m_doc.GetPathName(), "");

    m_dialogs.m_savePath.clear();  // the user cancels the file dialog
    EXPECT_FALSE(m_doc.DoFileSave());
    EXPECT_TRUE(m_doc.IsModified());

    m_dialogs.m_savePath = m_dir.File("new.vmp");
    EXPECT_TRUE(m_doc.DoFileSave());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetPathName(), m_dir.File("new.vmp"));
    EXPECT_EQ(m_doc.GetTitle(), "new.vmp");
    // The temporary file has become the saved file and must not be left beside it.
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("new.vmp.tmp")));

    // A second document reads the file from disk, so the tag found here cannot come from the one
    // that saved it.
    CDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(m_doc.GetPathName()));
    EXPECT_NE(reread.FindItem("Drv.Net.Dev.Grp.Tag"), nullptr);
}

TEST_F(Doc, SavedCountsIncludeTheStatusTagsMadeWhileSaving)
{
    BuildTree();
    const std::string path = m_dir.File("counts.vmp");
    // Nothing has created the status tag before this call, so finding it afterwards shows that the
    // save made it.
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_EQ(m_doc.BI, 1);
    // The spaces on both sides keep the search from matching the tail of a longer attribute name.
    EXPECT_NE(ReadBytes(path).find(" BI=\"1\" "), std::string::npos);
    EXPECT_EQ(m_doc.FindItem("$.Drv.Net.Dev.CommStatus"), m_device->GetCommStatusTag());
}

TEST_F(Doc, PastedRecordsJoinTheCurrentNodeOnlyWhereTheyFit)
{
    BuildTree();
    auto device = std::make_unique<CDevice>();
    device->SetName("Pasted");
    m_doc.SetCurrentNode(m_driver);
    // Only the raw pointer is passed, so after a refusal the device still belongs to the
    // unique_ptr and can be offered again.
    EXPECT_FALSE(m_doc.AddChildToCurrent(device.get()));  // a device does not go under a driver
    m_doc.SetCurrentNode(m_channel);
    m_doc.SetModified(false);
    ASSERT_TRUE(m_doc.AddChildToCurrent(device.get()));
    // Ownership is given up only after the document has accepted the device; releasing earlier
    // would leak it on a refusal, and not releasing would delete it twice.
    CDevice* pasted = device.release();
    EXPECT_EQ(pasted->GetParent(), m_channel);
    // Pasting alone creates no status tag for the device.
    EXPECT_EQ(m_doc.FindItem("$.Drv.Net.Pasted.CommStatus"), nullptr);
    EXPECT_EQ(m_channel->FindDevice("Pasted"), pasted);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(Doc, SavingNeverWritesThroughALeftoverTemporaryLink)
{
    const std::string victim = m_dir.File("victim.txt");
    WriteBytes(victim, "keep me");
    const std::string path = m_dir.File("plant.vmp");
    // Opening the temporary name for writing would follow this link and overwrite the file it
    // points to, so the link has to be replaced and not written through.
    std::filesystem::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(victim), "keep me");
    // The saved file begins with the UTF-8 byte order mark.
    EXPECT_EQ(ReadBytes(path).substr(0, 3), "\xEF\xBB\xBF");
    // Moving the old link into place would leave the project path pointing at the other file.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
}

TEST_F(Doc, RemovingTheCurrentNodeOrAnAncestorLeavesNoCurrentNode)
{
    // No tree view moves the selection here: the document must not keep a pointer to a record
    // it deleted, while another driver is still in the project.
    for (int level = 0; level < 4; ++level) {
        // Each round needs a fresh tree, since the round before it emptied the project.
        BuildTree();
        auto other = std::make_unique<CDriver>();
        other->SetName("Other");
        m_doc.AddDriver(other.release(), false);
        // The group is the deepest node, so level 0 removes the current node itself and levels 1
        // to 3 remove its device, channel and driver.
        m_doc.SetCurrentNode(m_group);
        switch (level) {
        case 0: m_doc.RemoveGroup(m_group); break;
        case 1: m_doc.RemoveDevice(m_device); break;
        case 2: m_doc.RemoveChannel(m_channel); break;
        default: m_doc.RemoveDriver(m_driver); break;
        }
        EXPECT_EQ(m_doc.GetCurrentNode(), nullptr) << level;
        // Without a current node there is nowhere to put a tag, so the call must return null and
        // not use the old pointer.
        EXPECT_EQ(m_doc.NewTag(), nullptr) << level;
        m_doc.DeleteContents();
    }
    // A node outside the removed record stays current.
    BuildTree();
    // Here the current node is the parent of what is removed, so the selection has to survive.
    m_doc.SetCurrentNode(m_device);
    m_doc.RemoveGroup(m_group);
    EXPECT_EQ(m_doc.GetCurrentNode(), m_device);
}
