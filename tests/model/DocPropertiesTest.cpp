// Properties through the document: the record reaches its edit dialog in place, monitoring
// paused while the dialog runs and restored however it ends.
#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/DocDialogs.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/TagItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes which record each properties dialog was given and whether monitoring was on at that
// moment. The dialogs for new records and for saving refuse, because these tests only edit what
// the fixture built.
class CEditRecorder : public IDocDialogs {
public:
    bool answer = true;
    std::vector<CTreeNode*> nodes;
    std::vector<CTagItem*> tags;
    std::vector<bool> monitoringInside;

    bool RunDriverDialog(CDriver&) override { return false; }
    bool RunNetworkChannelDialog(CNetWorkChannel&) override { return false; }
    bool RunSerialChannelDialog(CSerialPortChannel&) override { return false; }
    bool RunDeviceDialog(CDevice&) override { return false; }
    bool RunGroupDialog(CGroup&) override { return false; }
    bool RunTagDialog(CTagItem&) override { return false; }
    bool RunSaveAsDialog(std::string&) override { return false; }

    bool RunNodePropertiesDialog(CTreeNode& node) override
    {
        nodes.push_back(&node);
        return Opened();
    }
    bool RunTagPropertiesDialog(CTagItem& tag) override
    {
        // Changed whatever the answer is. The tag has area 3, so after an accepted edit it must be
        // found at register 7 of that area.
        tag.ModbusAddr = 7;
        tags.push_back(&tag);
        return Opened();
    }

private:
    // Samples the global flag while the dialog counts as open; by the time the Edit call returns
    // the flag has been restored and would show nothing.
    bool Opened()
    {
        monitoringInside.push_back(g_bMonitoring);
        return answer;
    }
};

class DocPropertiesTest : public ::testing::Test {
protected:
    DocPropertiesTest()
    {
        // Installed before any edit, since EditNode fails when no dialogs are set.
        SetDocDialogs(&m_dialogs);
        auto driver = std::make_unique<CDriver>();
        driver->SetName("Drv");
        driver->PluginType = PLUGIN_SERIAL;
        m_driver = driver.get();
        // The document takes over the driver, so m_driver stays a plain pointer for the tests.
        m_doc.AddDriver(driver.release(), false);
        // One channel of each class hangs under the same driver, so both reach the properties
        // dialog.
        m_serial = m_driver->AddChannel(std::make_unique<CSerialPortChannel>());
        m_network = m_driver->AddChannel(std::make_unique<CNetWorkChannel>());
        m_device = m_serial->AddDevice(std::make_unique<CDevice>());
        m_device->SetName("Dev");
        m_group = m_device->AddGroup(std::make_unique<CGroup>());
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = "T";
        tag->ModbusType = 3;
        m_tag = m_group->AddTag(std::move(tag));
    }
    // Both settings are global and would leak into the next test, the dialogs as a pointer to a
    // destroyed member.
    ~DocPropertiesTest() override
    {
        g_bMonitoring = false;
        SetDocDialogs(nullptr);
    }

    CEditRecorder m_dialogs;
    CDoc m_doc;
    CDriver* m_driver = nullptr;
    CChannel* m_serial = nullptr;
    CChannel* m_network = nullptr;
    CDevice* m_device = nullptr;
    CGroup* m_group = nullptr;
    CTagItem* m_tag = nullptr;
};

TEST_F(DocPropertiesTest, EachRecordReachesItsDialogInPlace)
{
    const std::vector<CTreeNode*> records = {m_driver, m_serial, m_network, m_device, m_group};
    for (CTreeNode* node : records)
        EXPECT_TRUE(m_doc.EditNode(node));
    EXPECT_TRUE(m_doc.EditTag(m_tag));
    // Compares addresses, so a dialog that was handed a copy of a record would fail here.
    EXPECT_EQ(m_dialogs.nodes, records);
    EXPECT_EQ(m_dialogs.tags, std::vector<CTagItem*>{m_tag});
    EXPECT_TRUE(m_doc.IsModified());
    // The tag was relinked after its dialog: it sits in the slave table at its new address.
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(3, 7), m_tag);
}

TEST_F(DocPropertiesTest, MonitoringPausedWhileTheDialogRunsAndRestoredAfterOkAndCancel)
{
    for (bool answer : {true, false}) {
        m_dialogs.answer = answer;
        g_bMonitoring = true;
        // Cleared in each round, so the flag checked at the end can only come from that round's
        // two edits.
        m_doc.SetModified(false);
        EXPECT_EQ(m_doc.EditNode(m_device), answer);
        EXPECT_TRUE(g_bMonitoring);
        EXPECT_EQ(m_doc.EditTag(m_tag), answer);
        EXPECT_TRUE(g_bMonitoring);
        EXPECT_EQ(m_doc.IsModified(), answer);
    }
    // Two rounds with two dialogs each give four samples, all taken with monitoring off.
    EXPECT_EQ(m_dialogs.monitoringInside, std::vector<bool>(4, false));

    // Early returns leave it as it was, on and off.
    for (bool monitoring : {true, false}) {
        g_bMonitoring = monitoring;
        EXPECT_FALSE(m_doc.EditNode(nullptr));
        EXPECT_FALSE(m_doc.EditTag(nullptr));
        // With no dialogs installed the edit has to give up without leaving monitoring paused.
        SetDocDialogs(nullptr);
        EXPECT_FALSE(m_doc.EditNode(m_group));
        SetDocDialogs(&m_dialogs);
        EXPECT_EQ(g_bMonitoring, monitoring);
    }
}

} // namespace
