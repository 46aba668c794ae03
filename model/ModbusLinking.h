// Giving every tag of a project its own run of Modbus slave registers, and the project check.
// (The searches of one tag are members of CTagItem.)
#pragma once

class CDevice;
class CModbusSlaveTable;
class CNodeList;

// What the project check found besides its result.
struct CModbusLinkSummary {
    int BO = 0;           // highest register used in area 0 (0X)
    int BI = 0;           // area 1 (1X)
    int AI = 0;           // area 2 (3X)
    int AO = 0;           // area 3 (4X)
    int SaveHistory = 0;  // 1 when a checked tag saves history
    bool Beep = false;    // the check failed in a project with drivers: the user hears a beep
};

// The last register used in the area (the end of the registered tag that reaches highest);
// 0 when none is registered or the area is outside 0..3.
int GetHighestRegister(const CModbusSlaveTable& table, int area);

// Checks every tag of the project (`drivers` holds CDriver records only): for each driver,
// channel and device in tree order the device's own tags, its groups' tags and its status tag,
// then the internal variables of `internalTags` (may be null). Each tag is placed (registered
// at its stored address when free, else by its area's search; None, String and Time in the
// register areas stay out when they do not fit, without a message), then, tag by tag in that
// order, a duplicate and after it the overlaps of its further registers are logged (type 1).
// Logs the success message only when every tag is placed without conflict, then the four
// highest-register counts. Fills `summary`; returns false on any duplicate, overlap or tag that
// could not be placed.
bool LinkModbusRegisters(const CNodeList& drivers, const CDevice* internalTags, CModbusSlaveTable& table,
                         CModbusLinkSummary& summary);
