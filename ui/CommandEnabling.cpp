#include "ui/CommandEnabling.h"

#include "ui/CommandIds.h"

unsigned TreePasteFormats(const CCommandState& s)
{
    switch (s.currentNodeType) {
    case NODE_NONE:
        return CLIP_DRIVER;
    case NODE_DRIVER:
        return CLIP_DRIVER | (s.currentDriverIsNetwork ? CLIP_NETWORK : CLIP_SERIALPORT);
    case NODE_CHANNEL:
        return CLIP_DEVICE;
    case NODE_DEVICE:
        return CLIP_GROUP | CLIP_ITEM;
    case NODE_GROUP:
        return CLIP_ITEM;
    default:
        return 0;
    }
}

bool TagWriteAllowed(int id, int selectedCount, bool writable, bool digital, bool monitoring)
{
    if (id != ID_TOOLS_SET0 && id != ID_TOOLS_SET1 && id != ID_TOOLS_SET_VALUE)
        return false;
    const bool digitalCommand = id != ID_TOOLS_SET_VALUE;
    return monitoring && selectedCount == 1 && writable && digital == digitalCommand;
}

bool IsPaneCommand(int id)
{
    return id == ID_EDIT_CUT || id == ID_EDIT_COPY || id == ID_EDIT_PASTE || id == ID_EDIT_DELETE ||
           id == ID_EDIT_PROPERTIES;
}

namespace {

bool DeviceOrGroup(const CCommandState& s)
{
    return s.currentNodeType == NODE_DEVICE || s.currentNodeType == NODE_GROUP;
}

// The rule alone, before asking whether anybody carries the command out.
CCommandUi Rule(int id, const CCommandState& s)
{
    const bool idle = !s.monitoring;
    const bool remote = s.monitorMode == MONITOR_REMOTE;
    const bool hasNode = s.currentNodeType != NODE_NONE;
    switch (id) {
    case ID_FILE_SAVE:
        return {s.documentModified, false};
    case ID_EDIT_NEW_CHANNEL:
        return {s.currentNodeType == NODE_DRIVER, false};
    case ID_EDIT_NEW_DEVICE:
        return {s.currentNodeType == NODE_CHANNEL, false};
    case ID_EDIT_NEW_GROUP:
        return {s.currentNodeType == NODE_DEVICE, false};
    case ID_EDIT_NEW_TAG:
    case ID_TOOLS_EXPORT_EXCEL:
    case ID_TOOLS_IMPORT_EXCEL:
        return {DeviceOrGroup(s), false};
    case ID_EDIT_PROPERTIES:
    case ID_EDIT_DELETE:
    case ID_EDIT_CUT:
        switch (s.activePane) {
        case ActivePane::Tree: return {hasNode, false};
        case ActivePane::TagList: return {s.tagListSelectedCount > 0, false};
        default: return {false, false};
        }
    case ID_EDIT_COPY:
        switch (s.activePane) {
        case ActivePane::Tree: return {hasNode, false};
        case ActivePane::TagList: return {s.tagListSelectedCount > 0, false};
        case ActivePane::EventLog: return {s.eventLogHasSelection, false};
        default: return {false, false};
        }
    case ID_EDIT_PASTE:
        switch (s.activePane) {
        case ActivePane::Tree: return {(s.clipboardFormats & TreePasteFormats(s)) != 0, false};
        case ActivePane::TagList: return {DeviceOrGroup(s) && (s.clipboardFormats & CLIP_ITEM) != 0, false};
        default: return {false, false};
        }
    // Writes go to one tag of the command's kind, and only while values are being watched.
    case ID_TOOLS_SET0:
    case ID_TOOLS_SET1:
    case ID_TOOLS_SET_VALUE:
        return {TagWriteAllowed(id, s.tagListSelectedCount, s.tagListSelectionWritable, s.tagListSelectionDigital,
                                s.monitoring),
                false};
    case ID_VIEW_CLEAR_MESSAGES:
    case ID_VIEW_SAVE_LOG:
        return {s.eventLogHasEntries, false};
    case ID_VIEW_LOG_ERRORS_ONLY:
        return {true, s.logErrorsOnly};
    case ID_VIEW_FRAME_HEX:
        return {true, !s.showAscii};
    case ID_VIEW_FRAME_ASCII:
        return {true, s.showAscii};
    case ID_VIEW_TOOLBAR:
        return {true, s.toolbarVisible};
    case ID_VIEW_STATUS_BAR:
        return {true, s.statusBarVisible};
    // The internal-tag list works on any project, an empty one and a monitored one too (it
    // shows the live values).
    case ID_VIEW_INTERNAL_TAG:
        return {true, false};
    // The mode cannot change under a running monitor: its polling target would switch mid-run.
    case ID_TOOLS_MONITOR_LOCAL:
        return {idle, s.monitorMode == MONITOR_LOCAL};
    case ID_TOOLS_MONITOR_REMOTE:
        return {idle, s.monitorMode == MONITOR_REMOTE};
    case ID_TOOLS_START_MONITOR:
        return {idle && s.totalItems > 0, false};
    case ID_TOOLS_STOP_MONITOR:
        return {s.monitoring, false};
    // The settings sheet and the transfers share the gateway: one at a time.
    case ID_GATEWAY_SETTING:
        return {idle && remote && !s.gatewayTransferBusy, false};
    // The project's server settings stay as they are while a monitor runs on them.
    case ID_MODBUS_TCP_SETTING:
    case ID_MODBUS_RTU_SETTING:
    case ID_WEB_SERVER:
        return {idle, false};
    // One transfer at a time: a second would replace or send a project under the first.
    case ID_GATEWAY_DOWNLOAD:
        return {idle && remote && !s.gatewayTransferBusy, false};
    // The history window works beside monitoring; only a transfer holds it back.
    case ID_GATEWAY_QUERY_HISTORY:
        return {!s.gatewayTransferBusy, false};
    case ID_GATEWAY_UPLOAD:
        return {idle && remote && s.totalItems > 0 && !s.gatewayTransferBusy, false};
    default:
        return {true, false};
    }
}

} // namespace

CCommandUi DecideCommandUi(int id, const CCommandState& state)
{
    CCommandUi ui = Rule(id, state);
    if (state.handledCommands.count(id) == 0)
        ui.enabled = false;
    return ui;
}
