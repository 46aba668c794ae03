// The identifiers of the string table (model/StringTable.cpp), by name. Every text the user sees
// is looked up through one of these: LoadResString(IDS_...), LogEventRes(..., IDS_...).
// One section per part of the program, as in the table; names say what the text says.
#pragma once

enum StringId : unsigned {
    // Model, gateway, monitoring, application and main window.

    // Object dialogs and tag-list commands (ui/edit/).

    // Gateway transfer and settings dialogs, Modbus server settings, languages (ui/gateway/).
    IDS_PLEASE_INPUT_IP_ADDRESS = 121,
    IDS_IP_ADDRESS_IS_MULTICAST = 135,
    IDS_IP_ADDRESS_IS_BROADCAST = 136,
    IDS_SURE_TO_RESET_GATEWAY_IP = 139,
    IDS_DEFAULT_LANGUAGE_SELECTED = 10010,
    IDS_SUCCEED_TO_REBOOT_GATEWAY = 61206,
    IDS_FAILED_TO_REBOOT_GATEWAY = 61207,
    IDS_SUCCEED_TO_DELETE_CONFIG_FILE = 61208,
    IDS_FAILED_TO_DELETE_CONFIG_FILE = 61209,
    IDS_SUCCEED_TO_RECOVER_CONFIG_FILE = 61210,
    IDS_FAILED_TO_RECOVER_CONFIG_FILE = 61211,
    IDS_USER_OR_PASSWORD_IS_ERROR = 61212,
    IDS_SURE_TO_DELETE_CONFIG_FILE = 61213,
    IDS_SURE_TO_RECOVER_CONFIG_FILE = 61214,
    IDS_FIRMWARE_NAME_IS = 61220,
    IDS_SUCCEED_TO_HANDSHAKE = 61221,
    IDS_SUCCEED_TO_UPLOAD_PROJECT = 61222,
    IDS_FAILED_TO_UPLOAD_PROJECT = 61223,
    IDS_HANDSHAKE_FAILED_AT = 61224,
    IDS_NOT_AN_IPV4_ADDRESS = 61225,
    IDS_NOT_A_SUBNET_MASK = 61226,
    IDS_MODBUS_TCP_PORT_RANGE = 61227,
    IDS_CHOOSE_BOTH_SERIAL_MODES = 61228,
    IDS_CHOOSE_LOGIN = 61229,
    IDS_PASSWORDS_DIFFER = 61230,
    IDS_PLEASE_INPUT_USER_AND_PASSWORD = 61231,
    IDS_FAILED_TO_STORE_LOGIN = 61232,
    IDS_UPLOAD_PROGRESS = 61233,
    IDS_UPDATE_INTERVAL_NOT_A_NUMBER = 61234,
    IDS_FAILED_TO_LOAD_CATALOG = 61235,

    // Script editor, command bar, pickers and host (ui/script/).

    // History dialogs, printing and the bar chart (ui/history/).

};
