// The identifiers of the string table (model/StringTable.cpp), by name. Every text the user sees
// is looked up through one of these: LoadResString(IDS_...), LogEventRes(..., IDS_...).
// One section per part of the program, as in the table; names say what the text says.
#pragma once

enum StringId : unsigned {
    // Model, gateway, monitoring, application and main window.

    // Object dialogs and tag-list commands (ui/edit/).

    // Object and internal-tag dialogs.
    IDS_EDIT_SELECT_REGISTER_TYPE = 113,
    IDS_EDIT_NAME_EXISTS = 114,
    IDS_EDIT_REGISTER_ADDRESS_EXISTS = 115,
    IDS_EDIT_INPUT_GROUP_NAME = 116,
    IDS_EDIT_INPUT_DEVICE_NAME = 117,
    IDS_EDIT_INPUT_CHANNEL_NAME = 118,
    IDS_EDIT_INPUT_DRIVER_NAME = 119,
    IDS_EDIT_DRIVER_TYPE_EXISTS = 120,
    IDS_EDIT_INPUT_IP_ADDRESS = 121,
    IDS_EDIT_SCALING_SUMMARY = 129,
    IDS_EDIT_INPUT_TAG_NAME = 130,
    IDS_EDIT_SELECT_TAG_NAME = 158,
    IDS_EDIT_TAG_PROCESS_SETTINGS = 175,
    IDS_EDIT_MASKBIT_OVERFLOW = 181,
    IDS_EDIT_SCALE_ERROR = 182,
    IDS_EDIT_NAME_HAS_DOTS = 183,
    IDS_EDIT_COM_OCCUPIED = 61205,
    IDS_EDIT_TEMPLATE_MISSING = 61250,
    IDS_EDIT_NO_TEMPLATES = 61251,
    IDS_EDIT_NAME_TOO_LONG = 61252,
    IDS_EDIT_SCALING_SPAN_EMPTY = 61253,
    IDS_EDIT_STATUS_TAGS_STAY = 61254,
    IDS_EDIT_NUMBER_OUT_OF_RANGE = 61255,
    IDS_EDIT_NUMBER_EXPECTED = 61256,
    IDS_EDIT_CLIPBOARD_FAILED = 61257,

    // Gateway transfer and settings dialogs, Modbus server settings, languages (ui/gateway/).

    // Script editor, command bar, pickers and host (ui/script/).

    // History dialogs, printing and the bar chart (ui/history/).

};
