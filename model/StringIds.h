// The identifiers of the string table (model/StringTable.cpp), by name. Every text the user sees
// is looked up through one of these: LoadResString(IDS_...), LogEventRes(..., IDS_...).
// One section per part of the program, as in the table; names say what the text says.
#pragma once

enum StringId : unsigned {
    // Model, gateway, monitoring, application and main window.
    IDS_FILE_EXISTS_REPLACE_IT = 61600,
    IDS_FILE_DOES_NOT_EXIST = 61601,
    IDS_FILE_CANNOT_BE_READ = 61602,
    IDS_FILE_HOLDS_NO_PROJECT = 61603,
    IDS_CANNOT_OPEN_PROJECT_BECAUSE = 61604,
    IDS_RUNTIME_DID_NOT_START = 61605,
    IDS_RUNTIME_ENDED_WITH_CODE = 61606,
    IDS_RUNTIME_DID_NOT_LISTEN_WITHIN = 61607,

    // Object dialogs and tag-list commands (ui/edit/).

    // Gateway transfer and settings dialogs, Modbus server settings, languages (ui/gateway/).

    // Script editor, command bar, pickers and host (ui/script/).

    // History dialogs, printing and the bar chart (ui/history/).

};
