// The main window under a display (Xvfb in the test run).
#include "WindowFixture.h"

#include "model/EventLog.h"
#include "model/Globals.h"
#include "model/ProgramDirectory.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "ui/CommandIds.h"
#include "ui/EventView.h"
#include "ui/MainFrame.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace {

class MainFrameTest : public WindowFixture {
protected:
    void SetUp() override { StartWindows("velmora-frame-test.ini"); }
    void TearDown() override { StopWindows(); }
};

} // namespace

TEST_F(MainFrameTest, EntriesPostedFromAWorkerReachTheListAndTheFrameClosesCleanly)
{
    // The frame is created with new and never deleted here: wxWidgets frees a top-level window
    // itself once it has been closed or destroyed.
    auto* frame = new CMainFrame;
    int started = 0, stopped = 0;
    frame->SetWorkerHooks([&] { ++started; }, [&] { ++stopped; });
    // Activated twice on purpose: the start hook must run on the first activation only, which the
    // count of 1 at the end confirms.
    frame->ActivateFrame();
    frame->ActivateFrame();
    frame->Show();
    CEventView* view = frame->EventView();
    ASSERT_NE(view, nullptr);

    std::thread worker([] {
        LogEvent(EVENT_INFO, "from the worker");
        LogEvent(EVENT_ERROR, "second");
    });
    // After the join both entries have been logged, so the wait that follows depends only on the
    // GUI thread taking them over.
    worker.join();
    // The rows appear only while events are processed, because the entries come from another
    // thread; reading the count without pumping could find the list still empty.
    ASSERT_TRUE(PumpUntil([view] { return view->GetItemCount() == 2; }));
    EXPECT_EQ(view->GetItemText(0, 2), "from the worker");
    EXPECT_EQ(view->GetItemText(1, 2), "second");

    // The frame's rules see the entries; clearing through the route empties the list.
    EXPECT_TRUE(DecideCommandUi(ID_VIEW_CLEAR_MESSAGES, frame->BuildCommandState(ID_VIEW_CLEAR_MESSAGES)).enabled);
    EXPECT_FALSE(DecideCommandUi(ID_EDIT_NEW_CHANNEL, frame->BuildCommandState(ID_EDIT_NEW_CHANNEL)).enabled);
    // The result tells that the command was handled. The count is read without pumping, so
    // clearing has to take effect within the call.
    EXPECT_TRUE(frame->RouteCommand(ID_VIEW_CLEAR_MESSAGES));
    EXPECT_EQ(view->GetItemCount(), 0);

    // The monitor mode switches only while monitoring is off.
    g_nMonitorMode = MONITOR_REMOTE;
    // These settings are globals that outlive the frame, so the test turns monitoring off again
    // and ends with the remote mode it set at the start.
    g_bMonitoring = true;
    EXPECT_FALSE(frame->ToggleMonitorMode());
    EXPECT_FALSE(DecideCommandUi(ID_TOOLS_MONITOR_LOCAL, frame->BuildCommandState(ID_TOOLS_MONITOR_LOCAL)).enabled);
    g_bMonitoring = false;
    EXPECT_TRUE(frame->ToggleMonitorMode());
    EXPECT_EQ(g_nMonitorMode, MONITOR_LOCAL);
    g_nMonitorMode = MONITOR_REMOTE;

    // Next pane: event log to tree, tree to tag list.
    frame->ActivateNextPane(view);
    // Passing the event view moves on to the tree. The next call names no window and continues
    // from the pane that is active by then, so it reaches the tag list.
    EXPECT_EQ(frame->GetActivePane(), ActivePane::Tree);
    frame->ActivateNextPane(nullptr);
    EXPECT_EQ(frame->GetActivePane(), ActivePane::TagList);

    // With true the close can't be vetoed. The window is deleted later, from the event loop, so
    // the test pumps until the list of top-level windows is empty; from then on frame and view
    // must not be used.
    frame->Close(true);
    PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
    LogEvent(EVENT_INFO, "after the view is gone");  // dropped, no sink left

    // A fresh profile object reads the file back, so these checks cover what closing the frame
    // stored on disk and not values held in memory.
    CProfile stored(m_iniPath);
    EXPECT_TRUE(stored.HasEntry("Main Window", "Devices"));
    EXPECT_TRUE(stored.HasEntry("Event View", "2"));
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(stored.GetInt("Event View", "Log Errors Only", -1), 0);
}

namespace {

// The last two members have defaults, so a row for an item without a shortcut needs just its path
// and id.
struct MenuRow {
    const char* path;  // menu title, submenu titles and the item, joined by '/'
    int id;
    int accelFlags = wxACCEL_NORMAL;
    int accelKey = 0;  // 0: no accelerator
};

// Walks the menu depth first and adds one text row per command, in display order. Separators are
// passed over and a submenu adds no row of its own, only its title to the path: HEX below Frame
// Display Mode becomes "View/Frame Display Mode/HEX" followed by its id.
void CollectMenu(const wxMenu* menu, const std::string& path, std::vector<std::string>& out)
{
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        // The label text comes without mnemonic marks and without the shortcut part, so neither
        // has to appear in the expected paths.
        const std::string name = path + "/" + item->GetItemLabelText().utf8_string();
        if (item->IsSubMenu()) {
            CollectMenu(item->GetSubMenu(), name, out);
            continue;
        }
        std::string row = name + " " + std::to_string(CommandOfWxId(item->GetId()));
        // GetAccel returns a new object that the caller must free, or null for an item without a
        // shortcut; the unique_ptr covers both.
        if (std::unique_ptr<wxAcceleratorEntry> accel{item->GetAccel()})
            row += " " + std::to_string(accel->GetFlags()) + "+" + std::to_string(accel->GetKeyCode());
        out.push_back(row);
    }
}

// Has to build exactly the format of CollectMenu, since the two are compared as strings. Ctrl+N
// gives the suffix " 2+78". Delete has flags 0 and gives " 0+127", which is why the key and not
// the flags decides whether there is a suffix.
std::string RowText(const MenuRow& r)
{
    std::string row = std::string(r.path) + " " + std::to_string(r.id);
    if (r.accelKey != 0)
        row += " " + std::to_string(r.accelFlags) + "+" + std::to_string(r.accelKey);
    return row;
}

} // namespace

TEST_F(MainFrameTest, MenuToolbarAndStatusPanesAsBuilt)
{
    // The order matters as well as the content: the rows are compared as a whole list, so a new,
    // missing or moved menu item has to be matched here. The EXCEL commands appear twice because
    // the Device and Group submenus share their ids.
    const MenuRow expected[] = {
        {"File/New", ID_FILE_NEW, wxACCEL_CTRL, 'N'},
        {"File/Open...", ID_FILE_OPEN, wxACCEL_CTRL, 'O'},
        {"File/Save", ID_FILE_SAVE, wxACCEL_CTRL, 'S'},
        {"File/Save As...", ID_FILE_SAVE_AS},
        {"File/Recent File", ID_FILE_MRU_FIRST},
        {"File/Exit", ID_APP_EXIT},
        {"Edit/New Driver...", ID_EDIT_NEW_DRIVER},
        {"Edit/New Channel...", ID_EDIT_NEW_CHANNEL},
        {"Edit/New Device...", ID_EDIT_NEW_DEVICE},
        {"Edit/New Group...", ID_EDIT_NEW_GROUP},
        {"Edit/New Tag...", ID_EDIT_NEW_TAG},
        {"Edit/Cut", ID_EDIT_CUT, wxACCEL_CTRL, 'X'},
        {"Edit/Copy", ID_EDIT_COPY, wxACCEL_CTRL, 'C'},
        {"Edit/Paste", ID_EDIT_PASTE, wxACCEL_CTRL, 'V'},
        {"Edit/Delete", ID_EDIT_DELETE, wxACCEL_NORMAL, WXK_DELETE},
        {"Edit/Properties...", ID_EDIT_PROPERTIES},
        {"View/Item Update Interval...", ID_VIEW_UPDATE_INTERVAL},
        {"View/Internal Tag...", ID_VIEW_INTERNAL_TAG},
        {"View/JS Script Editor...", ID_VIEW_JS_SCRIPT_EDITOR},
        {"View/Clear Messages", ID_VIEW_CLEAR_MESSAGES},
        {"View/Log Errors Only", ID_VIEW_LOG_ERRORS_ONLY},
        {"View/Save Log...", ID_VIEW_SAVE_LOG},
        {"View/Frame Display Mode/HEX", ID_VIEW_FRAME_HEX},
        {"View/Frame Display Mode/ASCII", ID_VIEW_FRAME_ASCII},
        {"View/Language Setting...", ID_VIEW_LANGUAGE_SETTING},
        {"View/Toolbar", ID_VIEW_TOOLBAR},
        {"View/Status Bar", ID_VIEW_STATUS_BAR},
        {"Tools/Monitor Mode/Local PC", ID_TOOLS_MONITOR_LOCAL},
        {"Tools/Monitor Mode/Remote GateWay", ID_TOOLS_MONITOR_REMOTE},
        {"Tools/Start Monitor", ID_TOOLS_START_MONITOR},
        {"Tools/Stop Monitor", ID_TOOLS_STOP_MONITOR},
        {"Tools/Device/Export EXCEL...", ID_TOOLS_EXPORT_EXCEL},
        {"Tools/Device/Import EXCEL...", ID_TOOLS_IMPORT_EXCEL},
        {"Tools/Group/Export EXCEL...", ID_TOOLS_EXPORT_EXCEL},
        {"Tools/Group/Import EXCEL...", ID_TOOLS_IMPORT_EXCEL},
        {"Tools/Tag/Set 0", ID_TOOLS_SET0},
        {"Tools/Tag/Set 1", ID_TOOLS_SET1},
        {"Tools/Tag/Set Value...", ID_TOOLS_SET_VALUE},
        {"Modbus Server/Modbus TCP Setting...", ID_MODBUS_TCP_SETTING},
        {"Modbus Server/Modbus RTU Setting...", ID_MODBUS_RTU_SETTING},
        {"Web Server/Web Server...", ID_WEB_SERVER},
        {"Gateway/Setting...", ID_GATEWAY_SETTING},
        {"Gateway/Download...", ID_GATEWAY_DOWNLOAD},
        {"Gateway/Upload...", ID_GATEWAY_UPLOAD},
        {"Gateway/Query History...", ID_GATEWAY_QUERY_HISTORY},
        {"Help/Help Contents", ID_HELP_CONTENTS},
        {"Help/Release Note...", ID_HELP_RELEASE_NOTE},
        {"Help/Communication Manual...", ID_HELP_COMMUNICATION_MANUAL},
        {"Help/About Velmora...", ID_APP_ABOUT},
    };
    auto* frame = new CMainFrame;
    std::vector<std::string> built;
    const wxMenuBar* bar = frame->GetMenuBar();
    for (std::size_t m = 0; m < bar->GetMenuCount(); ++m)
        CollectMenu(bar->GetMenu(m), wxMenuItem::GetLabelText(bar->GetMenuLabel(m)).utf8_string(), built);
    std::vector<std::string> wanted;
    for (const auto& r : expected)
        wanted.push_back(RowText(r));
    EXPECT_EQ(built, wanted);

    // A 0 stands for a separator. Separators count as tools in the toolbar, so they take up
    // positions here too: 24 entries, 5 of them separators.
    const int buttons[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_NEW_DRIVER, ID_EDIT_NEW_CHANNEL,
                           ID_EDIT_NEW_DEVICE, ID_EDIT_NEW_GROUP, ID_EDIT_NEW_TAG, ID_EDIT_PROPERTIES, 0, ID_EDIT_CUT,
                           ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0, ID_VIEW_JS_SCRIPT_EDITOR, 0,
                           ID_TOOLS_START_MONITOR, ID_TOOLS_STOP_MONITOR, 0, ID_GATEWAY_SETTING, ID_GATEWAY_DOWNLOAD,
                           ID_GATEWAY_UPLOAD};
    const wxToolBar* toolbar = frame->GetToolBar();
    // Fatal on a mismatch, because the loop below uses the same index for the array and the
    // toolbar and would otherwise ask for a tool that doesn't exist.
    ASSERT_EQ(toolbar->GetToolsCount(), std::size(buttons));
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const wxToolBarToolBase* tool = toolbar->GetToolByPos(static_cast<int>(i));
        EXPECT_EQ(tool->IsSeparator() ? 0 : CommandOfWxId(tool->GetId()), buttons[i]) << i;
    }

    const wxStatusBar* status = frame->GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetStatusText(0), "Ready");
    // The expected number is read from the global at run time, so items left by other tests in the
    // same process don't upset the check.
    EXPECT_EQ(status->GetStatusText(1), wxString::Format("Total Items:%d", static_cast<int>(g_nTotalItems)));
    EXPECT_EQ(status->GetStatusText(2), "Valid Items:1024");
    EXPECT_EQ(status->GetStatusText(3), wxString::FromUTF8(LoadResString(IDS_VELMORA_MODBUS_GATEWAY_CONFIGURATION_AND_MONITORING)));

    // Destroy skips the close event that Close would send, which is enough here as nothing about
    // closing is tested. Deletion is still deferred, hence the pumping.
    frame->Destroy();
    PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
}

namespace {

class MessageCounter : public IUserInterface {
public:
    // Message boxes and error entries go into one counter, so a single check for 0 rules out both
    // ways of reporting.
    void ShowMessage(const std::string&, UiIcon) override { ++messages; }
    UiAnswer Ask(const std::string&, UiButtons) override { return UiAnswer::No; }
    void AddErrorEntry(const std::string&) override { ++messages; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    int messages = 0;
};

} // namespace

TEST_F(MainFrameTest, HelpCommandsPassOverAMissingDocumentWithoutAMessage)
{
    const CScratchDir dir("velmora-no-help");
    SetProgramDirectory(dir.Path().string());
    MessageCounter ui;
    // Installed before the frame is built, so a message raised during construction would be
    // counted as well.
    SetUserInterface(&ui);
    auto* frame = new CMainFrame;
    // Each command must report itself as handled even though the scratch directory holds no
    // document for it to open.
    for (int id : {ID_HELP_CONTENTS, ID_HELP_RELEASE_NOTE, ID_HELP_COMMUNICATION_MANUAL})
        EXPECT_TRUE(frame->RouteCommand(id)) << id;
    EXPECT_EQ(ui.messages, 0);
    frame->Destroy();
    PumpUntil([] { return wxTopLevelWindows.IsEmpty(); });
    // The global points at a local object, so it is cleared before the function ends, and only
    // after the frame that might still use it is gone.
    SetUserInterface(nullptr);
    SetProgramDirectory({});
}
