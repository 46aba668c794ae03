/*
 * Checks the rules that decide whether a menu or toolbar command is enabled and carries a check
 * mark, without creating a window. The decision takes just a command id and a CCommandState, so
 * each check fills a fresh state, asks DecideCommandUi and compares the flags of the answer. The
 * set of handled commands acts as a gate in front of the other rules: a test has to put the id
 * into it before a rule about nodes, panes, selection or monitoring can show its effect. Most
 * checks are rows of tables whose name is printed on failure.
 */
#include "ui/CommandEnabling.h"
#include "ui/CommandIds.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of a table: the state is built by Handled(id), then changed by setup, and the decision
// for id is compared with the expected flags. A row needs to set only what differs from a default
// CCommandState.
struct Case {
    const char* name;
    int id;
    // A std::function rather than a plain function pointer, because the pane test stores lambdas
    // here that capture their pane and selection count.
    std::function<void(CCommandState&)> setup;
    bool enabled;
    bool checked;
};

// Returns a default state in which this one command has a handler. Without the handler a command
// is disabled anyway, and a row expecting false would pass without testing its own rule.
CCommandState Handled(int id)
{
    CCommandState s;
    s.handledCommands.insert(id);
    return s;
}

} // namespace

// The internal tag list depends on nothing but its handler: the project, the current node, the
// active pane and monitoring must make no difference.
TEST(CommandEnabling, InternalTagListOpensWheneverItIsHandled)
{
    // Three unlike situations: an untouched state, monitoring with five items, and a group current
    // with the tag list active.
    const std::function<void(CCommandState&)> states[] = {
        [](CCommandState&) {},
        [](CCommandState& s) { s.monitoring = true; s.totalItems = 5; },
        [](CCommandState& s) { s.currentNodeType = NODE_GROUP; s.activePane = ActivePane::TagList; },
    };
    for (const auto& setup : states) {
        CCommandState s;
        setup(s);
        EXPECT_FALSE(DecideCommandUi(ID_VIEW_INTERNAL_TAG, s).enabled);
        // The handler is the only thing that changes between the two decisions, so the switch from
        // disabled to enabled can come from nothing else.
        s.handledCommands.insert(ID_VIEW_INTERNAL_TAG);
        EXPECT_TRUE(DecideCommandUi(ID_VIEW_INTERNAL_TAG, s).enabled);
        EXPECT_FALSE(DecideCommandUi(ID_VIEW_INTERNAL_TAG, s).checked);
    }
}

// Rows with an empty setup also pin the defaults of CCommandState: remote mode and the HEX display
// are checked at the start, while monitoring is off and there are no items. Changing such a
// default breaks these rows even if the rules stay the same.
TEST(CommandEnabling, RulesOfTheFrame)
{
    // Several rows differ in a single condition, to show that it alone decides. Upload with one
    // item in the default remote mode is enabled; the same item with monitoring on, local mode or
    // a busy transfer disables it, and so does having no item. Query history is looser: it stays
    // enabled while monitoring in local mode, and a running transfer disables it. Toggles such as
    // the toolbar stay enabled when unchecked, so the two flags are independent.
    const Case cases[] = {
        {"save needs a modified project", ID_FILE_SAVE, [](CCommandState&) {}, false, false},
        {"save of a modified project", ID_FILE_SAVE, [](CCommandState& s) { s.documentModified = true; }, true, false},
        {"new driver always", ID_EDIT_NEW_DRIVER, [](CCommandState&) {}, true, false},
        {"new channel under a driver", ID_EDIT_NEW_CHANNEL, [](CCommandState& s) { s.currentNodeType = NODE_DRIVER; }, true, false},
        {"new channel under a device", ID_EDIT_NEW_CHANNEL, [](CCommandState& s) { s.currentNodeType = NODE_DEVICE; }, false, false},
        {"new device under a channel", ID_EDIT_NEW_DEVICE, [](CCommandState& s) { s.currentNodeType = NODE_CHANNEL; }, true, false},
        {"new group under a device", ID_EDIT_NEW_GROUP, [](CCommandState& s) { s.currentNodeType = NODE_DEVICE; }, true, false},
        {"new tag under a group", ID_EDIT_NEW_TAG, [](CCommandState& s) { s.currentNodeType = NODE_GROUP; }, true, false},
        {"new tag under a channel", ID_EDIT_NEW_TAG, [](CCommandState& s) { s.currentNodeType = NODE_CHANNEL; }, false, false},
        {"export under a device", ID_TOOLS_EXPORT_EXCEL, [](CCommandState& s) { s.currentNodeType = NODE_DEVICE; }, true, false},
        {"delete without a node", ID_EDIT_DELETE, [](CCommandState& s) { s.activePane = ActivePane::Tree; }, false, false},
        {"cut with a node", ID_EDIT_CUT,
         [](CCommandState& s) { s.activePane = ActivePane::Tree; s.currentNodeType = NODE_CHANNEL; }, true, false},
        {"copy, tree active, with a node", ID_EDIT_COPY,
         [](CCommandState& s) { s.activePane = ActivePane::Tree; s.currentNodeType = NODE_DRIVER; }, true, false},
        {"copy, tag list active, nothing selected", ID_EDIT_COPY,
         [](CCommandState& s) { s.activePane = ActivePane::TagList; s.currentNodeType = NODE_GROUP; }, false, false},
        {"copy, tag list active, rows selected", ID_EDIT_COPY,
         [](CCommandState& s) { s.activePane = ActivePane::TagList; s.tagListSelectedCount = 2; }, true, false},
        {"copy, event log active, a row selected", ID_EDIT_COPY,
         [](CCommandState& s) { s.activePane = ActivePane::EventLog; s.eventLogHasSelection = true; }, true, false},
        {"paste a driver at the root", ID_EDIT_PASTE,
         [](CCommandState& s) { s.activePane = ActivePane::Tree; s.clipboardFormats = CLIP_DRIVER; }, true, false},
        {"paste a serial port under a network driver", ID_EDIT_PASTE,
         [](CCommandState& s) {
             // This row and the next differ only in the clipboard format: under a network driver a
             // serial port is refused and a network channel accepted, so the channel kind must
             // match the driver's.
             s.activePane = ActivePane::Tree; s.currentNodeType = NODE_DRIVER; s.currentDriverIsNetwork = true;
             s.clipboardFormats = CLIP_SERIALPORT;
         }, false, false},
        {"paste a network channel under a network driver", ID_EDIT_PASTE,
         [](CCommandState& s) {
             // Formats are bits that can be combined. The event log row further down offers tags
             // and a driver at once and still expects Paste to be disabled, because that pane
             // takes neither.
             s.activePane = ActivePane::Tree; s.currentNodeType = NODE_DRIVER; s.currentDriverIsNetwork = true;
             s.clipboardFormats = CLIP_NETWORK;
         }, true, false},
        {"paste a group under a group", ID_EDIT_PASTE,
         [](CCommandState& s) { s.activePane = ActivePane::Tree; s.currentNodeType = NODE_GROUP; s.clipboardFormats = CLIP_GROUP; }, false, false},
        {"paste tags into the tag list of a device", ID_EDIT_PASTE,
         [](CCommandState& s) { s.activePane = ActivePane::TagList; s.currentNodeType = NODE_DEVICE; s.clipboardFormats = CLIP_ITEM; }, true, false},
        {"paste into the event log", ID_EDIT_PASTE,
         [](CCommandState& s) { s.activePane = ActivePane::EventLog; s.clipboardFormats = CLIP_ITEM | CLIP_DRIVER; }, false, false},
        {"clear messages with entries", ID_VIEW_CLEAR_MESSAGES, [](CCommandState& s) { s.eventLogHasEntries = true; }, true, false},
        {"save log without entries", ID_VIEW_SAVE_LOG, [](CCommandState&) {}, false, false},
        {"errors only check mark", ID_VIEW_LOG_ERRORS_ONLY, [](CCommandState& s) { s.logErrorsOnly = true; }, true, true},
        {"HEX checked by default", ID_VIEW_FRAME_HEX, [](CCommandState&) {}, true, true},
        {"ASCII checked when shown", ID_VIEW_FRAME_ASCII, [](CCommandState& s) { s.showAscii = true; }, true, true},
        {"remote gateway checked at start", ID_TOOLS_MONITOR_REMOTE, [](CCommandState&) {}, true, true},
        {"local PC checked in local mode", ID_TOOLS_MONITOR_LOCAL, [](CCommandState& s) { s.monitorMode = MONITOR_LOCAL; }, true, true},
        {"mode fixed while monitoring", ID_TOOLS_MONITOR_LOCAL, [](CCommandState& s) { s.monitoring = true; }, false, false},
        {"start monitor without items", ID_TOOLS_START_MONITOR, [](CCommandState&) {}, false, false},
        {"start monitor with items", ID_TOOLS_START_MONITOR, [](CCommandState& s) { s.totalItems = 3; }, true, false},
        {"start monitor while monitoring", ID_TOOLS_START_MONITOR,
         [](CCommandState& s) { s.totalItems = 3; s.monitoring = true; }, false, false},
        {"stop monitor while monitoring", ID_TOOLS_STOP_MONITOR, [](CCommandState& s) { s.monitoring = true; }, true, false},
        {"download in remote mode", ID_GATEWAY_DOWNLOAD, [](CCommandState&) {}, true, false},
        {"setting in local mode", ID_GATEWAY_SETTING, [](CCommandState& s) { s.monitorMode = MONITOR_LOCAL; }, false, false},
        {"upload without items", ID_GATEWAY_UPLOAD, [](CCommandState&) {}, false, false},
        {"upload with items, remote, idle", ID_GATEWAY_UPLOAD, [](CCommandState& s) { s.totalItems = 1; }, true, false},
        {"upload while monitoring", ID_GATEWAY_UPLOAD, [](CCommandState& s) { s.totalItems = 1; s.monitoring = true; }, false, false},
        {"upload in local mode", ID_GATEWAY_UPLOAD, [](CCommandState& s) { s.totalItems = 1; s.monitorMode = MONITOR_LOCAL; }, false, false},
        {"query history while monitoring", ID_GATEWAY_QUERY_HISTORY, [](CCommandState& s) { s.monitoring = true; s.monitorMode = MONITOR_LOCAL; }, true, false},
        {"query history during a transfer", ID_GATEWAY_QUERY_HISTORY, [](CCommandState& s) { s.gatewayTransferBusy = true; }, false, false},
        {"download while monitoring", ID_GATEWAY_DOWNLOAD, [](CCommandState& s) { s.monitoring = true; }, false, false},
        {"download while a transfer runs", ID_GATEWAY_DOWNLOAD, [](CCommandState& s) { s.gatewayTransferBusy = true; }, false, false},
        {"upload while a transfer runs", ID_GATEWAY_UPLOAD, [](CCommandState& s) { s.totalItems = 1; s.gatewayTransferBusy = true; }, false, false},
        {"setting in remote mode, idle", ID_GATEWAY_SETTING, [](CCommandState&) {}, true, false},
        {"setting while monitoring", ID_GATEWAY_SETTING, [](CCommandState& s) { s.monitoring = true; }, false, false},
        {"setting while a transfer runs", ID_GATEWAY_SETTING, [](CCommandState& s) { s.gatewayTransferBusy = true; }, false, false},
        {"Modbus TCP server setting, idle", ID_MODBUS_TCP_SETTING, [](CCommandState&) {}, true, false},
        {"Modbus TCP server setting while monitoring", ID_MODBUS_TCP_SETTING, [](CCommandState& s) { s.monitoring = true; }, false, false},
        {"web server port, idle", ID_WEB_SERVER, [](CCommandState&) {}, true, false},
        {"web server port while monitoring", ID_WEB_SERVER, [](CCommandState& s) { s.monitoring = true; }, false, false},
        {"Modbus RTU server setting in local mode", ID_MODBUS_RTU_SETTING, [](CCommandState& s) { s.monitorMode = MONITOR_LOCAL; }, true, false},
        {"Modbus RTU server setting while monitoring", ID_MODBUS_RTU_SETTING, [](CCommandState& s) { s.monitoring = true; }, false, false},
        {"language setting while monitoring", ID_VIEW_LANGUAGE_SETTING, [](CCommandState& s) { s.monitoring = true; }, true, false},
        {"toolbar check follows the bar", ID_VIEW_TOOLBAR, [](CCommandState& s) { s.toolbarVisible = false; }, true, false},
    };
    for (const auto& c : cases) {
        // A new state for each row keeps the settings of one case from leaking into the next. The
        // handler is entered before setup runs, so setup works on a state that already passes the
        // gate.
        CCommandState s = Handled(c.id);
        c.setup(s);
        const CCommandUi ui = DecideCommandUi(c.id, s);
        // An expectation rather than an assertion, so one wrong rule does not hide the rows after
        // it.
        EXPECT_EQ(ui.enabled, c.enabled) << c.name;
        EXPECT_EQ(ui.checked, c.checked) << c.name;
    }
}

// Shows the gate from both sides for commands of different menus: the same state is asked before
// and after the handler is entered.
TEST(CommandEnabling, CommandsNobodyHandlesAreDisabled)
{
    for (int id : {ID_EDIT_NEW_DRIVER, ID_FILE_NEW, ID_EDIT_UNDO, ID_TOOLS_EXPORT_EXCEL}) {
        CCommandState s;
        // A device is current so that Export, which RulesOfTheFrame expects to be enabled there,
        // lacks nothing but its handler in the first decision.
        s.currentNodeType = NODE_DEVICE;
        EXPECT_FALSE(DecideCommandUi(id, s).enabled) << id;
        s.handledCommands.insert(id);
        EXPECT_TRUE(DecideCommandUi(id, s).enabled) << id;
    }
}

// Copy, Cut, Delete and Properties look at the active pane's own selection, not at a selection
// that exists in some other pane.
TEST(CommandEnabling, EditCommandsFollowTheActivePane)
{
    // Builds a setup for a pane and a number of selected tags. The inner lambda must copy both
    // values, since it runs in the loop below, long after this call has returned and its
    // parameters are gone.
    auto node = [](ActivePane pane, int selected) {
        return [pane, selected](CCommandState& s) {
            s.activePane = pane;
            // A group is current in all the rows, so a disabled result cannot be put down to a
            // missing tree node.
            s.currentNodeType = NODE_GROUP;
            s.tagListSelectedCount = selected;
        };
    };
    // Example: Delete with the event log active has a current group and three selected tags, yet
    // expects false, as both belong to other panes. With the tag list active and no rows selected
    // it is false as well, although the group is still current; two selected rows make it true.
    const Case cases[] = {
        {"copy with no pane active", ID_EDIT_COPY, node(ActivePane::None, 1), false, false},
        {"copy, tree active, a node but no tag selection", ID_EDIT_COPY, node(ActivePane::Tree, 0), true, false},
        {"copy, event log active, nothing selected there", ID_EDIT_COPY, node(ActivePane::EventLog, 3), false, false},
        {"delete, event log active, with a node", ID_EDIT_DELETE, node(ActivePane::EventLog, 3), false, false},
        {"cut, event log active", ID_EDIT_CUT, node(ActivePane::EventLog, 3), false, false},
        {"properties, event log active", ID_EDIT_PROPERTIES, node(ActivePane::EventLog, 3), false, false},
        {"delete, tag list active, nothing selected", ID_EDIT_DELETE, node(ActivePane::TagList, 0), false, false},
        {"delete, tag list active, rows selected", ID_EDIT_DELETE, node(ActivePane::TagList, 2), true, false},
        {"properties, tag list active, a row selected", ID_EDIT_PROPERTIES, node(ActivePane::TagList, 1), true, false},
        {"cut, tag list active, nothing selected", ID_EDIT_CUT, node(ActivePane::TagList, 0), false, false},
        {"properties, tree active, a node", ID_EDIT_PROPERTIES, node(ActivePane::Tree, 0), true, false},
    };
    for (const auto& c : cases) {
        CCommandState s = Handled(c.id);
        c.setup(s);
        // Only the enabled flag is compared here; the check marks are covered by RulesOfTheFrame.
        EXPECT_EQ(DecideCommandUi(c.id, s).enabled, c.enabled) << c.name;
    }
    // IsPaneCommand must agree with the rows above: it names the commands whose target depends on
    // the active pane.
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_PROPERTIES})
        EXPECT_TRUE(IsPaneCommand(id)) << id;
    // ID_TOOLS_SET1 acts on the tag list's selection but is no pane command, which fits the next
    // test, where it stays enabled with the tree active.
    for (int id : {ID_EDIT_NEW_TAG, ID_TOOLS_SET1, ID_TOOLS_EXPORT_EXCEL, ID_VIEW_CLEAR_MESSAGES})
        EXPECT_FALSE(IsPaneCommand(id)) << id;
}

// A write needs monitoring, exactly one selected tag, and that tag writable. Its kind then picks
// the command: Set 0 and Set 1 for a digital tag, Set Value for an analog one.
TEST(CommandEnabling, WritesNeedMonitoringAndOneWritableTagOfTheirKind)
{
    struct Write {
        const char* name;
        bool monitoring;
        int selected;
        bool writable, digital;
        ActivePane pane;
        // Expected results: set01 holds for both ID_TOOLS_SET0 and ID_TOOLS_SET1, setValue for
        // ID_TOOLS_SET_VALUE. No row expects both to be true, since a tag is either digital or
        // analog.
        bool set01, setValue;
    };
    // The two-row case keeps monitoring, writable and digital all true, so only the count of 2 can
    // disable the commands. The last two rows move the active pane away from the tag list and
    // expect the same answers as with it active.
    const Write cases[] = {
        {"nothing selected, not monitoring", false, 0, false, false, ActivePane::TagList, false, false},
        {"one digital writable tag, not monitoring", false, 1, true, true, ActivePane::TagList, false, false},
        {"one digital writable tag while monitoring", true, 1, true, true, ActivePane::TagList, true, false},
        {"one analog writable tag while monitoring", true, 1, true, false, ActivePane::TagList, false, true},
        {"two rows selected", true, 2, true, true, ActivePane::TagList, false, false},
        {"a read-only digital input", true, 1, false, true, ActivePane::TagList, false, false},
        {"a read-only analog input", true, 1, false, false, ActivePane::TagList, false, false},
        {"nothing selected while monitoring", true, 0, false, false, ActivePane::TagList, false, false},
        {"the tree active: the tag list's selection still decides", true, 1, true, true, ActivePane::Tree, true, false},
        {"the event log active, an analog tag", true, 1, true, false, ActivePane::EventLog, false, true},
    };
    for (const auto& c : cases) {
        // Each row is asked for all three commands, so the ones that must stay disabled are
        // checked along with the one that is enabled. For an analog writable tag under monitoring
        // the answers are false, false and true.
        for (int id : {ID_TOOLS_SET0, ID_TOOLS_SET1, ID_TOOLS_SET_VALUE}) {
            CCommandState s = Handled(id);
            s.monitoring = c.monitoring;
            s.tagListSelectedCount = c.selected;
            s.tagListSelectionWritable = c.writable;
            s.tagListSelectionDigital = c.digital;
            s.activePane = c.pane;
            s.currentNodeType = NODE_GROUP;
            // The id is printed beside the row's name because the name alone does not tell which
            // of the three commands failed.
            EXPECT_EQ(DecideCommandUi(id, s).enabled, id == ID_TOOLS_SET_VALUE ? c.setValue : c.set01)
                << c.name << " " << id;
        }
    }
}
