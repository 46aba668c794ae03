// The identifiers of the string table (model/StringTable.cpp), by name. Every text the user sees
// is looked up through one of these: LoadResString(IDS_...), LogEventRes(..., IDS_...).
// One section per part of the program, as in the table; names say what the text says.
#pragma once

enum StringId : unsigned {
    // Model, gateway, monitoring, application and main window.
    IDS_VELMORA = 57344,
    IDS_FAILED_TO_CALL_WEB_SERVICE = 133,
    IDS_FAILED_TO_EXPORT_FILE = 108,

    // Object dialogs and tag-list commands (ui/edit/).

    // Gateway transfer and settings dialogs, Modbus server settings, languages (ui/gateway/).

    // Script editor, command bar, pickers and host (ui/script/). Texts of our own: 41000-41099.
    IDS_SCRIPT_ENGINE_UNAVAILABLE = 41000,
    IDS_SCRIPT_SYNTAX_ERROR = 41001,
    IDS_SCRIPT_LEAVE_WITHOUT_KEEPING = 41002,

    // History dialogs, printing and the bar chart (ui/history/).
    IDS_PRINT_PAGE_NUMBER = 166,
    // Texts of our own: 42000-42099.
    IDS_HISTORY_CLEARED = 42000,
    IDS_HISTORY_CLEAR_FAILED = 42001,
    IDS_HISTORY_DELETED = 42002,
    IDS_HISTORY_DELETE_FAILED = 42003,
    IDS_HISTORY_CLEARED_NONE_NAMED = 42004,
    IDS_HISTORY_DELETED_NONE_NAMED = 42005,

};
