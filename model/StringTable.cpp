// The English string table. Translation catalogs (Lang/) override entries at run time.
#include "model/StringTable.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <mutex>
#include <utility>

namespace {

// Holds only a number and a pointer to a literal, so the whole table can be a compile-time
// constant and its texts live as long as the program.
struct CEntry {
    // Written as a plain number or as an IDS_ constant. Both kinds share one range across all
    // sections, so a new entry needs a number that no other section uses.
    unsigned id;
    // Placeholders such as %s and %d are returned as they stand; the lookups fill in nothing, so
    // the caller's arguments must match them in number, type and order. The text is also what
    // LoadResString hands to the translator, so rewording an entry changes the translator's input.
    const char* text;
};

// One section per part of the program; within a section, by identifier.
constexpr CEntry kEnglish[] = {
    // Model, gateway, monitoring, application and main window.

    {100, "OLE initialization failed.  Make sure that the OLE libraries are the correct version."},
    {102, "Modbus Register Type"},
    {103, "Modbus Register Address"},
    {104, "Total Items:%d"},
    {105, "Velmora Modbus gateway configuration and monitoring"},
    {106, "Open Project '%s'"},
    {108, "Failed to export '%s' file!"},
    {109, "Failed to import '%s' file!"},
    {110, "'%s' failed to write value!"},
    {111, "'%s' succeed to write value!"},
    {120, "The driver type is already exist, please select another one."},
    {122, "Please input value!"},
    {123, "Velmora-En.pdf"},
    {124, "ReleaseNote-En.pdf"},
    {125, "CommunicationManual-En.pdf"},
    {129, "Scaling: input range %g to %g scales to %g to %g\n"},
    {131, "Valid Items:%d"},
    {133, "Failed to call '%s' WEB Service!"},
    {134, "Gateway Parameter Setting"},
    {137, "Failed to set '%s' parameter"},
    {138, "Failed to get '%s' parameter"},
    {140, "Succeed to set '%s' parameter"},
    {141, "Succeed to get '%s' parameter"},
    {142, "Are you sure to save project?"},
    {143, "Succeed to download project!"},
    {144, "Failed to download project!"},
    {145, "Modbus Address is duplicate!"},
    {146, "Please save project firstly!"},
    {147, "Succeed to link Modbus Register!"},
    {150, "Local Web Server Listening Port:%d"},
    {151, "Between %s with %s modbus register address %d is duplicate!"},
    {152, "Between %s with %s modbus register address %d is overlapping!"},
    {153, "'%s'modbus register type %s address adjust to %d."},
    {154, "Modbus register %s is full, failed to link '%s'!"},
    {167, "Failed to create chart control!"},
    {175, "Tag Process Settings"},
    {176, "VelmoraRunTime is stop!"},
    {177, "VelmoraRunTime is running now!"},
    {178, "COM port is more than COM4"},
    {179, "'%s.%s' port  is more than COM4"},
    {180, "ModbusRTU Server is more than COM4"},
    {181, "'%s' Maskbit overflow!"},
    {182, "'%s' Scale Error!"},
    {183, "Name does not accept Dots!"},
    {184, "register number:%d"},
    {185, "Modbus Server register number is more than 1024"},
    {186, "Tag number is more than 1024"},
    {190, "Failed to save the log to '%s'!"},
    {10000, "Item ID"},
    {10001, "Value"},
    {10002, "Register Type"},
    {10003, "Register Address"},
    {10004, "Timestamp"},
    {10005, "Quality"},
    {10006, "Update Count"},
    {10008, "DataType"},
    {10009, "Description"},
    {10024, "Date"},
    {10025, "Time"},
    {10026, "Event"},
    {10067, "CSV Files (*.csv)|*.csv|Excel Files (*.xls)|*.xls|"},
    {10068, "Export to Excel"},
    {10069, "Import from Excel"},
    {32785, "Local Web Server Setting"},
    {57344, "Velmora"},
    {57345, "Ready"},
    {61205, "COM%d already occupied by '%s'"},
    // Texts without a number of their own (numbered 40000 to 40999 in model/StringIds.h).
    {IDS_THE_PROJECT_WAS_NOT_SAVED_IS_NOT_STARTED, "The project was not saved; '%s' is not started."},
    {IDS_THE_RUNNING_DID_NOT_END_IS_NOT_STARTED_AGAIN, "The running '%s' did not end; it is not started again."},
    {IDS_FAILED_TO_OPEN_PROJECT, "Failed to open project '%s'!"},
    {IDS_FAILED_TO_SAVE_PROJECT, "Failed to save project '%s'!"},
    {IDS_RECEIVED_NAME_CHANGED_TO, "Received name '%s' changed to '%s'."},
    {IDS_THE_LOCAL_RUNTIME_IS_MISSING, "The local runtime '%s' is missing!"},
    {IDS_FAILED_TO_START_THE_LOCAL_RUNTIME, "Failed to start the local runtime '%s'!"},
    {IDS_FAILED_TO_LOAD_PROTOCOL_TEMPLATE, "Failed to load protocol template '%s'!"},
    {IDS_DOWNLOADING_THE_PROJECT_FROM, "Downloading the project from %s..."},
    {IDS_UPLOADING_TO, "Uploading '%s' to %s..."},
    {IDS_UPLOADING_OF_PACKETS, "Uploading '%s': %d of %d packets"},
    {IDS_SUCCEED_TO_UPLOAD_PROJECT, "Succeed to upload '%s' project!"},
    {IDS_FAILED_TO_UPLOAD_PROJECT, "Failed to upload '%s' project!"},
    {IDS_SAVE_CHANGES_TO, "Save changes to %s?"},
    {IDS_WAS_NOT_WRITTEN_STILL_QUEUED_WHEN_THE_TOOL_CLOSED, "'%s' was not written: the write was still queued when the tool closed."},
    {IDS_BAD, "Bad"},
    {IDS_GOOD, "Good"},
    {IDS_UNCERNTAIN, "Uncerntain"},
    {IDS_FILE_EXISTS_REPLACE_IT, "'%s' already exists.\nDo you want to replace it?"},
    {IDS_FILE_DOES_NOT_EXIST, "the file does not exist"},
    {IDS_FILE_CANNOT_BE_READ, "the file cannot be read"},
    {IDS_FILE_HOLDS_NO_PROJECT, "the file holds no Velmora project"},
    {IDS_CANNOT_OPEN_PROJECT_BECAUSE, "Cannot open the project '%s': %s."},
    {IDS_RUNTIME_DID_NOT_START, "The local runtime '%s' did not start: %s"},
    {IDS_RUNTIME_ENDED_WITH_CODE, "it ended at once with exit code %s"},
    {IDS_RUNTIME_DID_NOT_LISTEN_WITHIN, "it did not listen within %s seconds"},

    // Object dialogs and tag-list commands (ui/edit/).

    // Object and internal-tag dialogs.
    {113, "Please select register type."},
    {114, "The name is already exist, please rename another one."},
    {115, "The register address is already exist, please input another one!"},
    {116, "Please input group name"},
    {117, "Please input device name"},
    {118, "Please input channel name"},
    {119, "Please input driver name"},
    {130, "Please input tag name"},
    {158, "Please select tag name"},
    // Texts without a number of their own (numbered 61250 to 61299 in model/StringIds.h).
    {IDS_EDIT_TEMPLATE_MISSING, "The protocol template '%s' is missing or cannot be read; choose another driver type."},
    {IDS_EDIT_NO_TEMPLATES, "No protocol template was found in '%s'."},
    {IDS_EDIT_NAME_TOO_LONG, "A name holds at most 32 characters."},
    {IDS_EDIT_SCALING_SPAN_EMPTY, "The minimum and the maximum of a scaling range must differ."},
    {IDS_EDIT_STATUS_TAGS_STAY, "Status tags stay in the list; only internal tags are deleted."},
    {IDS_EDIT_NUMBER_OUT_OF_RANGE, "Please enter a number from %d to %d."},
    {IDS_EDIT_NUMBER_EXPECTED, "Please enter a number."},
    {IDS_EDIT_CLIPBOARD_FAILED, "The tags could not be put on the clipboard; nothing was deleted."},
    // -- tag-list and project-tree commands
    {20100, "Nothing was cut: the copy could not be placed on the clipboard."},
    {20101, "Nothing was written to '%s': tag lists are exported to .xls or .csv files."},
    {20102, "'%s' already exists.\nDo you want to replace it?"},
    // -- end of tag-list and project-tree commands

    // Gateway transfer and settings dialogs, Modbus server settings, languages (ui/gateway/).
    {IDS_PLEASE_INPUT_IP_ADDRESS, "Please input IP address"},
    {IDS_IP_ADDRESS_IS_MULTICAST, "IP address is multicast!"},
    {IDS_IP_ADDRESS_IS_BROADCAST, "IP address is broastcast!"},
    {IDS_SURE_TO_RESET_GATEWAY_IP, "Are you sure to reset ip address of gateway?"},
    {IDS_DEFAULT_LANGUAGE_SELECTED, "A default language was selected. You can change the language setting any time in the options dialog."},
    {IDS_SUCCEED_TO_REBOOT_GATEWAY, "Succeed to reboot gateway"},
    {IDS_FAILED_TO_REBOOT_GATEWAY, "Failed to reboot gateway"},
    {IDS_SUCCEED_TO_DELETE_CONFIG_FILE, "Succeed to delete config file"},
    {IDS_FAILED_TO_DELETE_CONFIG_FILE, "Failed to delete config file"},
    {IDS_SUCCEED_TO_RECOVER_CONFIG_FILE, "Succeed to recover config file"},
    {IDS_FAILED_TO_RECOVER_CONFIG_FILE, "Failed to recover config file"},
    {IDS_USER_OR_PASSWORD_IS_ERROR, "The user or password is error."},
    {IDS_SURE_TO_DELETE_CONFIG_FILE, "Are you sure to delete config file?"},
    {IDS_SURE_TO_RECOVER_CONFIG_FILE, "Are you sure to recover config file?"},
    {IDS_FIRMWARE_NAME_IS, "Firmawre name is '%s'!"},
    {IDS_SUCCEED_TO_HANDSHAKE, "Succeed to handshake!"},
    {IDS_HANDSHAKE_FAILED_AT, "The gateway at %s did not tell its firmware: nothing was sent."},
    {IDS_NOT_AN_IPV4_ADDRESS, "'%s' is not an IP address: four numbers from 0 to 255 separated by dots."},
    {IDS_NOT_A_SUBNET_MASK, "'%s' is not a subnet mask."},
    {IDS_MODBUS_TCP_PORT_RANGE, "The Modbus TCP server port must lie between 1 and 65535."},
    {IDS_CHOOSE_BOTH_SERIAL_MODES, "Please choose the mode of both serial ports."},
    {IDS_CHOOSE_LOGIN, "No login is set yet. Choose the user name and the password that protect the gateway settings."},
    {IDS_PASSWORDS_DIFFER, "The two passwords differ."},
    {IDS_PLEASE_INPUT_USER_AND_PASSWORD, "Please input a user name and a password."},
    {IDS_FAILED_TO_STORE_LOGIN, "Failed to store the login in '%s'."},
    {IDS_UPLOAD_PROGRESS, "Sent %d of %d packets"},
    {IDS_UPDATE_INTERVAL_NOT_A_NUMBER, "The update interval must be a whole number of minutes from 0 to 4294967295."},
    {IDS_FAILED_TO_LOAD_CATALOG, "Failed to load the language catalog '%s'."},

    // Script editor, command bar, pickers and host (ui/script/).
    {41000, "The JavaScript engine could not be started, so the script was not checked."},
    {41001, "Javascript syntax error, please check error!"},
    {41002, "Close the script editor without keeping your changes?"},

    // History dialogs, printing and the bar chart (ui/history/).
    {166, "Page %d"},
    {42000, "Succeed to clear history data of '%s'!"},
    {42001, "Failed to clear history data of '%s'!"},
    {42002, "Succeed to delete history data of '%s'!"},
    {42003, "Failed to delete history data of '%s'!"},
    {42004, "The history data of '%s' was cleared."},
    {42005, "The history data of '%s' from %s to %s was deleted."},

};

// Held only while the catalog is searched or one of the two objects is replaced, not while a
// translator runs. The English table needs no lock, since it does not change once its index is
// built.
std::mutex g_catalogMutex;
// Texts by identifier that take precedence over both the translator and the English table. An
// entry counts by being present: one with empty text is returned as empty text.
std::map<unsigned, std::string> g_catalog;
// Shared ownership lets LoadResString take its own reference under the lock and call the
// translator later. If SetStringTranslator replaces it meanwhile, the old one lives until that
// call is done. Null means that no translator is set.
std::shared_ptr<const StringTranslator> g_translator; // guarded by g_catalogMutex

// The English table by identifier, built once: texts are looked up per painted cell and per
// comparison while a list sorts, so no lookup scans the table.
const std::unordered_map<unsigned, const char*>& EnglishIndex()
{
    // The language guarantees that a static local is initialized by one thread while others wait,
    // so the first lookups may come from several threads at once. Afterwards the map is only read.
    static const std::unordered_map<unsigned, const char*> index = [] {
        std::unordered_map<unsigned, const char*> built;
        for (const CEntry& e : kEnglish)
            built.emplace(e.id, e.text);  // the first entry of an identifier wins, as before
        return built;
    }();
    return index;
}

} // namespace

// Goes past the catalog and the translator, so the result does not depend on the chosen language.
// An identifier that is not in the table gives empty text, which LoadResString takes as the sign
// that there is nothing to translate.
std::string LoadEnglishString(unsigned id)
{
    const auto& index = EnglishIndex();
    const auto it = index.find(id);
    // Both branches become a std::string, so the caller gets a copy of the literal and not a
    // pointer into the table.
    return it != index.end() ? it->second : std::string();
}

// Lists the identifiers in table order, which is by section and not ascending overall: 113 comes
// after 61205. It reads the table and not the index, so an identifier entered twice would also be
// listed twice.
std::vector<unsigned> EnglishStringIds()
{
    std::vector<unsigned> ids;
    ids.reserve(std::size(kEnglish));
    for (const CEntry& e : kEnglish)
        ids.push_back(e.id);
    return ids;
}

// Tries three sources in turn: the catalog entry, the translator applied to the English text, and
// the English text itself. For 10001 a catalog entry is returned as it is; without one the
// translator is given "Value", and if it has no answer the result is "Value". An identifier known
// to neither the catalog nor the English table gives empty text.
std::string LoadResString(unsigned id)
{
    // Declared outside the locked block so that the reference taken there is still held when the
    // translator is called.
    std::shared_ptr<const StringTranslator> translator;
    {
        // The block ends the lock before the translator runs. The mutex is not recursive, so a
        // translator that itself looked up a text would otherwise block on it, and a slow one
        // would hold up the lookups of other threads.
        std::lock_guard lock(g_catalogMutex);
        auto it = g_catalog.find(id);
        // The text is copied into the result while the lock is still held, because
        // SetStringCatalog may replace the map as soon as it is released.
        if (it != g_catalog.end())
            return it->second;
        translator = g_translator;
    }
    std::string english = LoadEnglishString(id);
    // The pointer is tested before the function it holds, as it is null when no translator is set.
    // Empty text is not passed on. A translator without an answer leads to the English text below,
    // while an answer that is itself empty is returned as given.
    if (translator && *translator && !english.empty())
        if (std::optional<std::string> translated = (*translator)(english))
            return *translated;
    return english;
}

// Passing an empty translator switches translation off: the stored pointer becomes null and
// LoadResString goes from the catalog straight to the English text. The catalog is left as it is,
// so its entries still come first.
void SetStringTranslator(StringTranslator translator)
{
    // Built before the lock is taken, so that lookups do not wait for the allocation and the move.
    auto shared = translator ? std::make_shared<const StringTranslator>(std::move(translator)) : nullptr;
    std::lock_guard lock(g_catalogMutex);
    // The previous translator loses this reference with the lock still held. If no lookup is using
    // it, it is destroyed here, so its destructor must not call back into the functions that take
    // this mutex.
    g_translator = std::move(shared);
}

// Replaces the catalog as a whole and merges nothing: an identifier absent from the new map falls
// back to the translator or the English text, and an empty map removes every override. Entries
// whose identifier is not in the English table are kept and found as well.
void SetStringCatalog(std::map<unsigned, std::string> catalog)
{
    // Texts already returned by LoadResString are copies and stay as they were, so whatever shows
    // them has to look them up again to follow the new catalog.
    std::lock_guard lock(g_catalogMutex);
    g_catalog = std::move(catalog);
}
