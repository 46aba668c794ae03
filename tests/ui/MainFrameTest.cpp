// The main window under a display (Xvfb in the test run).
#include "WindowFixture.h"

#include "model/EventLog.h"
#include "model/Globals.h"
#include "platform/Profile.h"
#include "ui/CommandIds.h"
#include "ui/EventView.h"
#include "ui/MainFrame.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class MainFrameTest : public WindowFixture {
protected:
    void SetUp() override { StartWindows("velmora-frame-test.ini"); }
    void TearDown() override { StopWindows(); }
};

} // namespace

TEST_F(MainFrameTest, EntriesPostedFromAWorkerReachTheListAndTheFrameClosesCleanly)
{
    auto* frame = new CMainFrame;
    int started = 0, stopped = 0;
    frame->SetWorkerHooks([&] { ++started; }, [&] { ++stopped; });
    frame->ActivateFrame();
    frame->ActivateFrame();
    frame->Show();
    CEventView* view = frame->EventView();
    ASSERT_NE(view, nullptr);

    std::thread worker([] {
        LogEvent(EVENT_INFO, "from the worker");
        LogEvent(EVENT_ERROR, "second");
    });
    worker.join();
    ASSERT_TRUE(PumpUntil([view] { return view->GetItemCount() == 2; }));
    EXPECT_EQ(view->GetItemText(0, 2), "from the worker");
    EXPECT_EQ(view->GetItemText(1, 2), "second");

    // The frame's rules see the entries; clearing through the route empties the list.
    EXPECT_TRUE(DecideCommandUi(ID_VIEW_CLEAR_MESSAGES, frame->BuildCommandState(ID_VIEW_CLEAR_MESSAGES)).enabled);
    EXPECT_FALSE(DecideCommandUi(ID_EDIT_NEW_CHANNEL, frame->BuildCommandState(ID_EDIT_NEW_CHANNEL)).enabled);
    EXPECT_TRUE(frame->RouteCommand(ID_VIEW_CLEAR_MESSAGES));
    EXPECT_EQ(view->GetItemCount(), 0);

    // The monitor mode switches only while monitoring is off.
    g_nMonitorMode = 0;
    g_bMonitoring = true;
    EXPECT_FALSE(frame->ToggleMonitorMode());
    EXPECT_FALSE(DecideCommandUi(ID_TOOLS_MONITOR_LOCAL, frame->BuildCommandState(ID_TOOLS_MONITOR_LOCAL)).enabled);
    g_bMonitoring = false;
    EXPECT_TRUE(frame->ToggleMonitorMode());
    EXPECT_EQ(g_nMonitorMode, 1);
    g_nMonitorMode = 0;

    // Next pane: event log to tree, tree to tag list.
    frame->ActivateNextPane(view);
    EXPECT_EQ(frame->GetActivePane(), ActivePane::Tree);
    frame->ActivateNextPane(nullptr);
    EXPECT_EQ(frame->GetActivePane(), ActivePane::TagList);

    frame->Close(true);
    PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
    LogEvent(EVENT_INFO, "after the view is gone");  // dropped, no sink left

    CProfile stored(m_iniPath);
    EXPECT_TRUE(stored.HasEntry("Main Window", "Devices"));
    EXPECT_TRUE(stored.HasEntry("Event View", "2"));
    EXPECT_EQ(stored.GetInt("Event View", "Log Errors Only", -1), 0);
}
