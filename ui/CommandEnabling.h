// Whether a command is enabled and check-marked, decided from a snapshot of the program's state.
// Widget-free: the frame fills the snapshot, tests build it by hand.
#pragma once

#include "model/Globals.h"
#include "model/TreeNode.h"

#include <set>

enum class ActivePane { None, Tree, TagList, EventLog };

// Record formats the clipboard can hold, as bits.
enum ClipboardFormatBit : unsigned {
    CLIP_DRIVER = 1u << 0,      // "QxDriver"
    CLIP_NETWORK = 1u << 1,     // "QxNetWork"
    CLIP_SERIALPORT = 1u << 2,  // "QxSerialPort"
    CLIP_DEVICE = 1u << 3,      // "QxDevice"
    CLIP_GROUP = 1u << 4,       // "QxGroup"
    CLIP_ITEM = 1u << 5,        // "QxItem"
};

// Node types of the project tree (NODE_DRIVER ... NODE_GROUP); NODE_NONE when there is no
// current node.
constexpr int NODE_NONE = -1;

struct CCommandState {
    bool monitoring = false;          // g_bMonitoring
    MonitorMode monitorMode = MONITOR_REMOTE;  // g_nMonitorMode
    int totalItems = 0;               // g_nTotalItems
    bool documentModified = false;
    int currentNodeType = NODE_NONE;
    bool currentDriverIsNetwork = false;  // the current node is a driver of the network kind
    bool showAscii = false;           // the document's frame display mode
    ActivePane activePane = ActivePane::None;
    int tagListSelectedCount = 0;     // rows selected in the tag list, whichever pane is active
    bool tagListSelectionWritable = false;  // exactly one row is selected and its tag is writable
    bool tagListSelectionDigital = false;   // exactly one row is selected and its tag is digital
    bool eventLogHasSelection = false;
    bool eventLogHasEntries = false;
    bool logErrorsOnly = false;
    bool toolbarVisible = true;
    bool statusBarVisible = true;
    bool gatewayTransferBusy = false; // a download or upload is under way
    unsigned clipboardFormats = 0;    // ClipboardFormatBit
    std::set<int> handledCommands;    // commands some pane, the frame, the application or the document carries out
};

struct CCommandUi {
    bool enabled = false;
    bool checked = false;
};

// The enabling and check mark of the command. A command that nobody handles is disabled; a
// command outside the frame's rules is enabled exactly when handled.
CCommandUi DecideCommandUi(int id, const CCommandState& state);

// The clipboard formats a paste into the tree accepts under the current node.
unsigned TreePasteFormats(const CCommandState& state);

// Set 0 / Set 1 / Set Value may write: monitoring runs and exactly one row is selected, whose tag
// is writable and of the command's kind (digital for Set 0 and Set 1, any other for Set Value).
// False for any other command.
bool TagWriteAllowed(int id, int selectedCount, bool writable, bool digital, bool monitoring);

// Cut, Copy, Paste, Delete and Properties act on what the active pane shows: they reach the
// active pane only, never another pane, and are disabled when the active pane has no such command.
bool IsPaneCommand(int id);
