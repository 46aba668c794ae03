// The decisions of the tag dialog and its "Conversion" page: the register-type and data-type
// lists, the rules that keep mask bit and scaling apart, the remembered defaults per driver
// type and the OK sequence with the Modbus link.
#pragma once

#include "model/TagScaling.h"
#include "ui/edit/ObjectDialogRules.h"

#include <string>
#include <vector>

class CModbusSlaveTable;
class CTagItem;
struct CRegDef;

// One entry of the data-type list; its item data is the data type code.
struct CTagDataTypeEntry {
    int code;
    const char* text;
};
inline constexpr CTagDataTypeEntry kTagDataTypeEntries[] = {
    {1, "Boolean"},
    {2, "Word  (2Byte, 0~65535)"},
    {3, "Short (2Byte,-32768~32767)"},
    {4, "DWord (4Byte, 0~4294967295)"},
    {5, "Long  (4Byte, -2147483648~2147483647)"},
    {6, "Float (4Byte)"},
    {7, "Double(8Byte)"},
};
// The list entry of a data type code; -1 for the codes the list does not offer (None, String,
// Time and unknown codes).
int TagDataTypeEntryOf(int code);

inline constexpr CIntRange kTagModbusAddressRange{1, 1024};

// True when neither range of the conversion is empty (the gateway divides by both spans).
bool ScalingSpansValid(const CTagScaling& conversion);
// The summary of string 129 with the four numbers in their shortest "%g" form.
std::string FormatScalingText(const CTagScaling& conversion);

// The "Conversion" page: four numbers, confirmed only when both ranges have a span.
class CScalingPageLogic {
public:
    explicit CScalingPageLogic(const CTagScaling& values) : values(values) {}
    CTagScaling values;
    // False with a refusal when a minimum equals its maximum (raw or engineering).
    bool Accept() const;
};

// How the rules show the controls.
struct CTagControlState {
    bool maskShown = false;           // "Mask Value", "Bit:" and the bit list
    int bitCount = 0;                 // entries of the bit list: 16, 32 or 0
    bool maskChecked = false;
    bool bitEnabled = false;
    bool scalingCheckEnabled = false; // "Enable" of the scale group
    bool scalingChecked = false;
    bool settingEnabled = false;      // "Setting..."
    std::string summary;              // the scaling summary, empty while scaling is off
};

class CTagDialogLogic {
public:
    // New mode (the tag is a fresh record whose parent is its device or group, not yet in its
    // list): the fields from the driver type's profile section, the conversion at its defaults.
    // Edit mode: the tag's fields and conversion. Then the data-type and mask rules are applied.
    CTagDialogLogic(CModbusSlaveTable& table, CTagItem& tag, bool isNew);

    bool IsNew() const { return m_isNew; }
    // The driver's register types, in table order (empty without a driver).
    const std::vector<CRegDef>& RegisterTypes() const;

    std::string name;
    int registerIndex = -1;          // into RegisterTypes(); -1 none selected
    std::string address;
    int dataType = 1;                // data type code
    int modbusType = 0;              // Modbus area 0..3; -1 none selected (the stored one stays)
    long long modbusAddress = 1;
    int bitIndex = 0;
    bool mask = false;
    bool scaling = false;
    std::string description;
    int saveToHistory = 0;
    // The conversion OK gives the tag: the tag's (edit) or the defaults (new) until the page
    // confirms other values.
    CTagScaling conversion;

    // The data-type list's selection changed (-1: nothing selected, nothing changes).
    void SelectDataType(int entry);
    void SetMask(bool on);
    void SetScaling(bool on);
    // The page was confirmed with these values; the tag gets them only on the dialog's OK.
    void ConfirmConversion(const CTagScaling& values) { conversion = values; }
    CTagControlState ControlState() const;

    // The OK sequence: the address range, name tests (130), no register type (113), a tag of the
    // parent with that name (114), without mask a tag of the parent with that register type and
    // address (115), scaling with an empty span (refused). Then stores the fields and the
    // conversion, links the Modbus register, corrects mask bit (181) and scaling (182) with error
    // entries, and writes the ten profile entries. False, nothing changed, on a refusal.
    bool Accept();

private:
    void ApplyDataTypeRules();
    std::string Section() const;

    CModbusSlaveTable& m_table;
    CTagItem& m_tag;
    bool m_isNew;
};
