// The identifiers of the string table (model/StringTable.cpp), by name. Every text the user sees
// is looked up through one of these: LoadResString(IDS_...), LogEventRes(..., IDS_...).
// One section per part of the program, as in the table; names say what the text says.
#pragma once

enum StringId : unsigned {
    // Model, gateway, monitoring, application and main window.

    // Object dialogs and tag-list commands (ui/edit/).

    // -- tag-list and project-tree commands
    IDS_EXPORT_FILE_FAILED = 108,       // "Failed to export '%s' file!"
    IDS_IMPORT_FILE_FAILED = 109,       // "Failed to import '%s' file!"
    IDS_DRIVER_TYPE_EXISTS = 120,       // "The driver type is already exist, ..."
    IDS_PLEASE_INPUT_VALUE = 122,       // "Please input value!"
    IDS_TAG_FILE_FILTER = 10067,        // "CSV Files (*.csv)|*.csv|Excel Files (*.xls)|*.xls|"
    IDS_EXPORT_TO_EXCEL = 10068,        // "Export to Excel"
    IDS_IMPORT_FROM_EXCEL = 10069,      // "Import from Excel"
    IDS_CUT_NOT_COPIED = 20100,         // Cut left everything in place: the copy did not reach the clipboard
    IDS_EXPORT_NEEDS_XLS_OR_CSV = 20101,  // an export file name of another extension
    IDS_REPLACE_EXISTING_FILE = 20102,  // the question before an export replaces a file
    // -- end of tag-list and project-tree commands

    // Gateway transfer and settings dialogs, Modbus server settings, languages (ui/gateway/).

    // Script editor, command bar, pickers and host (ui/script/).

    // History dialogs, printing and the bar chart (ui/history/).

};
