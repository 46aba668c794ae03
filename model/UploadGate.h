// The checks a project passes, in this order, before it is uploaded to a gateway. Widget-free:
// the upload command supplies the checks, tests supply fakes.
#pragma once

#include "model/StringIds.h"

#include <functional>

struct CUploadGateChecks {
    std::function<bool()> linkRegisters;      // places the Modbus registers; false on a duplicate
    std::function<bool()> comPortsValid;      // every serial port within COM1..COM4
    std::function<void()> saveProject;        // marks the project modified and saves it
    std::function<int()> serverRegisterTotal; // highest used registers of the four areas, added
    std::function<int()> totalItems;          // tags in the project
    std::function<bool()> projectFileExists;  // the project's path names an existing file
};

// The most registers and tags a gateway takes.
constexpr int kUploadRegisterLimit = 1024;
constexpr int kUploadTagLimit = 1024;

// Runs the checks in order and stops at the first that fails: duplicate registers
// (IDS_MODBUS_ADDRESS_IS_DUPLICATE), COM ports (IDS_COM_PORT_IS_MORE_THAN_COM4), then the project
// is saved, then registers (IDS_MODBUS_SERVER_REGISTER_NUMBER_IS_MORE_THAN_1024), tags
// (IDS_TAG_NUMBER_IS_MORE_THAN_1024), saved file (IDS_PLEASE_SAVE_PROJECT_FIRSTLY).
// Returns the string id of the refusal, or 0 when the upload may go ahead. A missing check
// counts as passed (a missing save saves nothing).
unsigned CheckUploadGate(const CUploadGateChecks& checks);
