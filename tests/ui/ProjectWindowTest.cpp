// The real main frame on a project under a display: tree selection fills the tag list, sorting
// keeps the selection, and monitoring a project served by the gateway stand-in on loopback.
#include "WindowFixture.h"
#include "support/RecordingSink.h"

#include "model/Doc.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Globals.h"
#include "model/ProgramDirectory.h"
#include "model/TagItem.h"
#include "platform/ChildProcess.h"
#include "platform/Profile.h"
#include "ui/CommandIds.h"
#include "ui/GroupView.h"
#include "ui/MainFrame.h"
#include "ui/ProjectSession.h"
#include "ui/TagColumns.h"
#include "ui/TagView.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

// Each test gets a started window system from SetUp, but no window: m_session and m_frame stay
// null until the test calls OpenFrame. TearDown therefore has to cope with a test that skipped or
// failed before that point.
class ProjectWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        StartWindows("velmora-project-window-test.ini");
        // Nothing global has been touched yet when the windows did not start, and TearDown makes
        // the same check, so the two stay paired.
        if (!m_started)
            return;
        SetProgramDirectory(VELMORA_BIN_DIR);
        g_nMonitorMode = MONITOR_REMOTE;
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        // A failed ASSERT leaves the test body early, possibly between starting and stopping the
        // monitor, so the flag is cleared here and not left to the test.
        g_bMonitoring = false;
        if (m_frame != nullptr) {
            // wxWidgets deletes a closed top-level window during later event handling, not inside
            // Close. Events are pumped until the window list is empty, so that the session which
            // created the frame outlives it.
            m_frame->Close(true);
            PumpUntil([] { return wxTopLevelWindows.empty(); });
        }
        m_session.reset();
        SetProgramDirectory({});
        StopWindows();
    }
    // Returns void because a fatal gtest assertion may only be used in a function that does.
    void OpenFrame(const std::string& project)
    {
        m_session = std::make_unique<CProjectSession>();
        ASSERT_TRUE(m_session->Commands().OpenProject(project));
        m_frame = m_session->CreateFrame();
        m_frame->ActivateFrame();
        m_frame->Show();
        // The tag list reads nothing while it is off screen, so tests that call Tick or monitor
        // depend on this wait.
        PumpUntil([this] { return m_frame->IsShownOnScreen(); });
    }
    // Names come in the list's current row order, so comparing the result checks the sorting as
    // well as the contents.
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (const CTagItem* tag : m_session->TagView()->Items())
            names.push_back(tag->ItemID);
        return names;
    }

    std::unique_ptr<CProjectSession> m_session;
    // Not owned by the fixture: closing the frame ends its life, and TearDown does that before the
    // session is released.
    CMainFrame* m_frame = nullptr;
};

} // namespace

TEST_F(ProjectWindowTest, SelectingNodesFillsTheTagListAndSortingKeepsTheSelection)
{
    OpenFrame(std::string(VELMORA_BIN_DIR) + "/Sample.vmp");
    CDoc& doc = m_session->Doc();
    CGroupView* tree = m_session->TreeView();
    CTagView* list = m_session->TagView();
    ASSERT_NE(nullptr, tree);
    ASSERT_NE(nullptr, list);

    // Tree nodes are reached through a tag they contain: the parent of
    // "Line1.Ethernet.Press.Running" is the Press device, two levels below its driver Line1.
    CTreeNode* press = doc.FindItem("Line1.Ethernet.Press.Running")->GetParent();
    CTreeNode* hydraulics = doc.FindItem("Line1.Ethernet.Press.Hydraulics.Pressure")->GetParent();
    ASSERT_TRUE(tree->SelectNode(press));
    // The wait's result is ignored here; the check after it reports a selection that never reached
    // the document.
    PumpUntil([&] { return doc.GetCurrentNode() == press; });
    EXPECT_EQ(press, doc.GetCurrentNode());
    EXPECT_EQ((std::vector<std::string>{"Fault", "Running", "StrokeCount"}), RowNames());  // sorted by name
    EXPECT_EQ(3, list->GetItemCount());
    EXPECT_EQ("StrokeCount", list->GetItemText(2, TAGCOL_NAME).utf8_string());
    // The next Read carries the listed tags; a list that is not on screen reads nothing at all.
    list->Tick();
    // A copy, because the thread's item list is emptied while the frame is hidden and must be
    // compared with this one after the frame is shown again. The entries are full dotted names,
    // while the rows show only the last part.
    const std::vector<std::string> read = list->MonitorThread().Items();
    ASSERT_FALSE(read.empty());
    EXPECT_EQ("Line1.Ethernet.Press.Fault", read.front());
    m_frame->Hide();
    PumpUntil([this] { return !m_frame->IsShownOnScreen(); });
    list->Tick();
    EXPECT_TRUE(list->MonitorThread().Items().empty());
    m_frame->Show();
    PumpUntil([this] { return m_frame->IsShownOnScreen(); });
    list->Tick();
    EXPECT_EQ(read, list->MonitorThread().Items());

    ASSERT_TRUE(tree->SelectNode(hydraulics));
    PumpUntil([&] { return doc.GetCurrentNode() == hydraulics; });
    // Taken before any column click: the row index worked out from it below is valid only while
    // the list keeps this order.
    const std::vector<std::string> groupRows = RowNames();
    ASSERT_FALSE(groupRows.empty());
    EXPECT_NE(groupRows.end(), std::find(groupRows.begin(), groupRows.end(), "Pressure"));

    // The highest Modbus address first, then (second click) the lowest; the selection stays.
    const long pressureRow = std::find(groupRows.begin(), groupRows.end(), "Pressure") - groupRows.begin();
    list->SetItemState(pressureRow, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->ClickColumn(TAGCOL_MODBUS_ADDRESS);
    // The loop after the second click reads through this same reference, so Items() has to give
    // the live rows and not a snapshot.
    const auto& items = list->Items();
    // Neighbours may be equal, so tags that share a Modbus address can stand in either order.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_GE(items[i - 1]->ModbusAddr, items[i]->ModbusAddr);
    list->ClickColumn(TAGCOL_MODBUS_ADDRESS);
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_LE(items[i - 1]->ModbusAddr, items[i]->ModbusAddr);
    // Both sorts may have moved the row, so the check goes by the tag and not by the index
    // selected earlier.
    const std::vector<CTagItem*> selected = list->GetSelectedTags();
    ASSERT_EQ(1u, selected.size());
    EXPECT_EQ("Pressure", selected[0]->ItemID);

    // Removing the listed device's driver empties the list before the records go.
    doc.RemoveDriver(static_cast<CDriver*>(static_cast<CTreeNode*>(press)->GetParent()->GetParent()));
    // No events are pumped after the removal, so the list must be emptied within RemoveDriver
    // itself. Its rows are plain pointers to tags, which must not be left behind once the driver's
    // records are deleted.
    EXPECT_TRUE(list->Items().empty());
    EXPECT_EQ(nullptr, doc.GetCurrentNode());
    PumpUntil([&] { return tree->GetCount() == 0; }, 50);
}

TEST_F(ProjectWindowTest, MonitorsTheGatewayStandInOnLoopback)
{
    const std::string runtime = std::string(VELMORA_BIN_DIR) + "/VelmoraRunTime";
    if (!std::filesystem::exists(runtime))
        GTEST_SKIP() << "the gateway stand-in is not built";
    const std::string project = std::string(VELMORA_BIN_DIR) + "/Sample.vmp";
    CRedirector server;
    // Port 0 lets the system pick a free port, so the number in use has to be read from the
    // program's output.
    ASSERT_TRUE(server.Open({runtime, "--port", "0", "--upload-port", "0", project}));
    int port = 0;
    // Up to 500 tries with 10 ms pauses, so about five seconds. If no port turns up, the value
    // stays 0 and the assertion below prints the output.
    for (int i = 0; i < 500 && port == 0; ++i) {
        const std::string out = server.Output();
        // The newline must have arrived too, or a partly received number would be taken: "port 50"
        // could be the start of "port 5020". The 5 added below skips the text "port ".
        if (const auto at = out.find("port "); at != std::string::npos && out.find('\n', at) != std::string::npos)
            port = std::atoi(out.c_str() + at + 5);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(port, 0) << server.Output();
    m_profile->WriteString("Adapter", "IP", "127.0.0.1:" + std::to_string(port));

    OpenFrame(project);
    RecordingSink sink;  // after the frame: the event log view registers itself as the sink
    CDoc& doc = m_session->Doc();
    CTreeNode* press = doc.FindItem("Line1.Ethernet.Press.Running")->GetParent();
    ASSERT_TRUE(m_session->TreeView()->SelectNode(press));
    PumpUntil([&] { return doc.GetCurrentNode() == press; });
    m_session->RefreshEndpoint();

    ASSERT_TRUE(m_frame->RouteCommand(ID_TOOLS_START_MONITOR));
    ASSERT_TRUE(g_bMonitoring);
    CTagItem* running = doc.FindItem("Line1.Ethernet.Press.Running");
    CTagItem* strokes = doc.FindItem("Line1.Ethernet.Press.StrokeCount");
    // Quality 14 is the one the tag list shows as "Good". Values arrive while events are pumped,
    // so both conditions are waited for together.
    EXPECT_TRUE(PumpUntil([&] { return strokes->GetQuality() == 14 && !strokes->GetValue().empty(); }))
        << strokes->GetQuality() << " " << strokes->GetValue();
    EXPECT_FALSE(strokes->GetTimestamp().empty());
    EXPECT_TRUE(PumpUntil([&] { return g_nMessageCount > 0; }));
    EXPECT_FALSE(sink.Entries().empty());

    // Set 1 on the selected digital tag goes through the write queue; the next reads show it.
    CTagView* list = m_session->TagView();
    const auto& rows = list->Items();
    // Found by pointer, since the row depends on the current sorting.
    const long row = std::find(rows.begin(), rows.end(), running) - rows.begin();
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // The write commands are enabled for exactly one selected row.
    ASSERT_EQ(1u, list->GetSelectedTags().size()) << row;

    ASSERT_TRUE(m_session->WriteQueue().IsRunning());
    ASSERT_TRUE(list->ExecuteCommand(ID_TOOLS_SET1));
    EXPECT_TRUE(PumpUntil([&] { return sink.Contains("'Line1.Ethernet.Press.Running' succeed to write value!"); }))
        << (sink.Errors().empty() ? std::string("no error") : sink.Errors().back());
    // Two further updates are required, because a read already under way during the write may
    // still bring the old value. With a count of 7 here, the wait ends at 9 or later, once the
    // value is "1".
    const int before = running->GetUpdateCount();
    EXPECT_TRUE(PumpUntil([&] { return running->GetUpdateCount() > before + 1 && running->GetValue() == "1"; }))
        << running->GetValue();

    ASSERT_TRUE(m_frame->RouteCommand(ID_TOOLS_STOP_MONITOR));
    EXPECT_FALSE(g_bMonitoring);
    // Checked without pumping, so the stop command itself must change the quality from 14 to 9.
    EXPECT_EQ(9, strokes->GetQuality());
    server.Close();
}
