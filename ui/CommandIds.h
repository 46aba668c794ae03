// Command identifiers of the menu, toolbar and accelerators; they are also the wx window ids.
#pragma once

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FIRST = 57616,
    ID_FILE_MRU_LAST = 57631,
    ID_APP_EXIT = 57665,
    ID_APP_ABOUT = 57664,

    ID_EDIT_NEW_DRIVER = 32779,
    ID_EDIT_NEW_CHANNEL = 32771,
    ID_EDIT_NEW_DEVICE = 32772,
    ID_EDIT_NEW_GROUP = 32797,
    ID_EDIT_NEW_TAG = 32773,
    ID_EDIT_CUT = 57635,
    ID_EDIT_COPY = 57634,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_DELETE = 32775,
    ID_EDIT_PROPERTIES = 32774,

    ID_VIEW_UPDATE_INTERVAL = 32805,
    ID_VIEW_INTERNAL_TAG = 32842,
    ID_VIEW_JS_SCRIPT_EDITOR = 32829,
    ID_VIEW_CLEAR_MESSAGES = 32781,
    ID_VIEW_LOG_ERRORS_ONLY = 32782,
    ID_VIEW_SAVE_LOG = 32804,
    ID_VIEW_FRAME_HEX = 32810,
    ID_VIEW_FRAME_ASCII = 32811,
    ID_VIEW_LANGUAGE_SETTING = 32816,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,

    ID_TOOLS_MONITOR_LOCAL = 32819,
    ID_TOOLS_MONITOR_REMOTE = 32820,
    ID_TOOLS_START_MONITOR = 32777,
    ID_TOOLS_STOP_MONITOR = 32778,
    ID_TOOLS_EXPORT_EXCEL = 32787,
    ID_TOOLS_IMPORT_EXCEL = 32776,
    ID_TOOLS_SET0 = 32799,
    ID_TOOLS_SET1 = 32800,
    ID_TOOLS_SET_VALUE = 32801,
    ID_MODBUS_TCP_SETTING = 32794,
    ID_MODBUS_RTU_SETTING = 32795,
    ID_WEB_SERVER = 32785,
    ID_GATEWAY_SETTING = 32822,
    ID_GATEWAY_DOWNLOAD = 32786,
    ID_GATEWAY_UPLOAD = 32821,
    ID_GATEWAY_QUERY_HISTORY = 32850,

    ID_HELP_CONTENTS = 32783,
    ID_HELP_RELEASE_NOTE = 32813,
    ID_HELP_COMMUNICATION_MANUAL = 32815,

    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
};

// wx menus take ids below 0x7FFF only, so the window ids are the command ids moved down:
// 32xxx to 2xxx, 57xxx and 59xxx to 7xxx and 9xxx (clear of wx's own 5000-6000).
constexpr int WxIdOfCommand(int command)
{
    return command >= 50000 ? command - 50000 : command >= 30000 ? command - 30000 : command;
}
constexpr int CommandOfWxId(int wxId)
{
    return wxId >= 7000 && wxId < 10000 ? wxId + 50000 : wxId >= 2000 && wxId < 3000 ? wxId + 30000 : wxId;
}
