/*
 * Decides what the tag dialog's controls hold and how they depend on each other, and stores the
 * result in the tag on OK. The constructor fills the public fields from the driver's profile
 * section or from the tag; the setters then change them under the data-type rules, where the mask
 * wins over scaling. ControlState derives the display from these fields, so it has to be read
 * again after a change. Accept touches the tag only after its last possible refusal.
 */
#include "ui/edit/TagDialogLogic.h"

#include "model/DataTypes.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Group.h"
#include "model/NumberFormat.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace {

// Static, because RegisterTypes returns a reference that must outlive the call.
const std::vector<CRegDef>& NoRegisterTypes()
{
    static const std::vector<CRegDef> none;
    return none;
}

// Zero also means that the type has no bits to mask; SetMask, ControlState and Accept rely on
// that.
int BitCountOf(int dataType)
{
    switch (dataType) {
    case DATATYPE_WORD:
    case DATATYPE_SHORT:
        return 16;
    case DATATYPE_DWORD:
    case DATATYPE_LONG:
        return 32;
    default:
        return 0;
    }
}

bool TakesNoMask(int dataType)
{
    return dataType == DATATYPE_BOOLEAN || dataType == DATATYPE_FLOAT || dataType == DATATYPE_DOUBLE ||
           dataType == DATATYPE_STRING || dataType == DATATYPE_TIME;
}

} // namespace

// The result is a list position, not a code: code 4 (DWord) is found at entry 3.
int TagDataTypeEntryOf(int code)
{
    for (int i = 0; i < static_cast<int>(std::size(kTagDataTypeEntries)); ++i)
        if (kTagDataTypeEntries[i].code == code)
            return i;
    return -1;
}

bool ScalingSpansValid(const CTagScaling& c)
{
    // Only equal ends are refused. A reversed range such as 100 to 0 passes, since its span is not
    // zero.
    return c.MinRawRange != c.MaxRawRange && c.MinEngRange != c.MaxEngRange;
}

std::string FormatScalingText(const CTagScaling& c)
{
    return FormatText(LoadResString(IDS_SCALING_INPUT_RANGE_SCALES_TO),
                      {FormatDoubleG(c.MinRawRange), FormatDoubleG(c.MaxRawRange), FormatDoubleG(c.MinEngRange),
                       FormatDoubleG(c.MaxEngRange)});
}

bool CScalingPageLogic::Accept() const
{
    if (ScalingSpansValid(values))
        return true;
    ShowRefusal(IDS_EDIT_SCALING_SPAN_EMPTY);
    return false;
}

CTagDialogLogic::CTagDialogLogic(CModbusSlaveTable& table, CTagItem& tag, bool isNew)
    : m_table(table), m_tag(tag), m_isNew(isNew)
{
    const std::vector<CRegDef>& types = RegisterTypes();
    // A register type is stored by its id but selected by its position: with the ids 5, 9 and 12
    // in the table, 9 becomes index 1. An id the driver does not have gives -1, and Accept then
    // refuses until a type is selected.
    auto indexOfId = [&types](int id) {
        for (std::size_t i = 0; i < types.size(); ++i)
            if (types[i].RegID == id)
                return static_cast<int>(i);
        return -1;
    };
    if (isNew) {
        const std::string section = Section();
        name = ProfileText(section, "TagName", "");
        registerIndex = indexOfId(ProfileInt(section, "RegisterID", 0));
        address = ProfileText(section, "RegisterAddress", "");
        mask = ProfileInt(section, "EnableSubAddress", 0) != 0;
        bitIndex = ProfileInt(section, "SubAddress", 0);
        dataType = ProfileInt(section, "DataType", 1);
        modbusType = ProfileInt(section, "ObjType", 0);
        modbusAddress = ProfileInt(section, "InstanceNum", 1);
        scaling = ProfileInt(section, "EnableScaling", 0) != 0;
        saveToHistory = ProfileInt(section, "Save2History", 0);
    } else {
        name = tag.ItemID;
        registerIndex = indexOfId(tag.RegisterID);
        address = tag.Address;
        mask = tag.EnableSubAddr;
        bitIndex = tag.SubAddress;
        dataType = tag.DataType;
        modbusType = tag.ModbusType;
        modbusAddress = tag.ModbusAddr;
        scaling = tag.EnableScaling;
        description = tag.Description;
        saveToHistory = tag.SaveToHistory;
        conversion = tag.Scaling;
    }
    // An unknown area becomes "none selected"; Accept then leaves the tag's own ModbusType alone.
    if (modbusType < 0 || modbusType > 3)
        modbusType = -1;
    if (bitIndex < 0)
        bitIndex = 0;
    // The type rules must run before the mask is allowed to clear scaling. A Float tag stored with
    // both flags first loses its mask and so keeps its scaling; in the other order it would lose
    // both.
    ApplyDataTypeRules();
    if (mask)
        scaling = false;
}

const std::vector<CRegDef>& CTagDialogLogic::RegisterTypes() const
{
    // A tag without a parent, or a parent without a driver, yields the empty list, so that no
    // register type can be selected.
    const CTreeNode* parent = m_tag.GetParent();
    const CDriver* driver = parent ? parent->GetDriver() : nullptr;
    return driver ? driver->RegDefs : NoRegisterTypes();
}

std::string CTagDialogLogic::Section() const
{
    // The defaults are kept per plugin, so tags of different driver types do not overwrite each
    // other's.
    const CTreeNode* parent = m_tag.GetParent();
    const CDriver* driver = parent ? parent->GetDriver() : nullptr;
    return driver ? driver->PluginName : std::string();
}

void CTagDialogLogic::ApplyDataTypeRules()
{
    if (dataType == DATATYPE_BOOLEAN) {
        mask = false;
        scaling = false;
    } else if (const int bits = BitCountOf(dataType); bits > 0) {
        // A bit beyond the new width falls back to 0: bit 20 of a DWord becomes bit 0 when the
        // type changes to Word, while bit 12 stays.
        if (bitIndex >= bits)
            bitIndex = 0;
    } else if (dataType == DATATYPE_FLOAT || dataType == DATATYPE_DOUBLE) {
        mask = false;
    }
}

void CTagDialogLogic::SelectDataType(int entry)
{
    if (entry < 0 || entry >= static_cast<int>(std::size(kTagDataTypeEntries)))
        return;
    dataType = kTagDataTypeEntries[entry].code;
    ApplyDataTypeRules();
}

void CTagDialogLogic::SetMask(bool on)
{
    // Switching the mask on turns scaling off, but switching it off does not bring scaling back.
    mask = on && BitCountOf(dataType) > 0;
    if (mask)
        scaling = false;
}

void CTagDialogLogic::SetScaling(bool on)
{
    // While the mask is on or the type is Boolean, the request is ignored and scaling stays off.
    scaling = on && ControlState().scalingCheckEnabled;
}

CTagControlState CTagDialogLogic::ControlState() const
{
    CTagControlState state;
    // The bit count depends on the type alone, while the bit list is enabled by the mask flag: a
    // Word without a mask shows 16 entries, disabled.
    state.bitCount = BitCountOf(dataType);
    state.maskShown = state.bitCount > 0;
    state.maskChecked = mask;
    state.bitEnabled = mask;
    state.scalingCheckEnabled = dataType != DATATYPE_BOOLEAN && !mask;
    state.scalingChecked = scaling;
    state.settingEnabled = scaling;
    if (scaling)
        state.summary = FormatScalingText(conversion);
    return state;
}

bool CTagDialogLogic::Accept()
{
    // The first failing test ends the sequence, so the user sees one message per OK.
    if (!CheckRange(modbusAddress, kTagModbusAddressRange) || !CheckNameText(name, IDS_EDIT_INPUT_TAG_NAME))
        return false;
    const std::vector<CRegDef>& types = RegisterTypes();
    if (registerIndex < 0 || registerIndex >= static_cast<int>(types.size())) {
        ShowRefusal(IDS_EDIT_SELECT_REGISTER_TYPE);
        return false;
    }
    const CRegDef& type = types[static_cast<std::size_t>(registerIndex)];
    const auto* owner = dynamic_cast<const CGroup*>(m_tag.GetParent());
    // The duplicate tests need the parent's tag list and are skipped when the parent is no group.
    // Finding the edited tag itself is no conflict.
    if (owner) {
        if (const CTagItem* same = owner->GetTags().FindByName(name); same && same != &m_tag) {
            ShowRefusal(IDS_EDIT_NAME_EXISTS);
            return false;
        }
        // A masked tag may share its register address with another, for instance to read a
        // different bit of the same word.
        if (!mask)
            if (const CTagItem* same = owner->GetTags().FindByRegister(type.RegID, address); same && same != &m_tag) {
                ShowRefusal(IDS_EDIT_REGISTER_ADDRESS_EXISTS);
                return false;
            }
    }
    // The spans matter only if scaling will really stay on; for Boolean or masked tags it is
    // switched off further down.
    if (scaling && dataType != DATATYPE_BOOLEAN && !mask && !ScalingSpansValid(conversion)) {
        ShowRefusal(IDS_EDIT_SCALING_SPAN_EMPTY);
        return false;
    }

    // An existing tag is unregistered while it still carries its old fields; LinkByArea follows
    // once the new ones are stored. A new tag skips this step.
    if (!m_isNew)
        m_tag.Unregister();
    m_tag.ItemID = name;
    m_tag.RegisterID = type.RegID;
    m_tag.RegisterName = type.RegName;
    m_tag.Digital = type.IsDigital;
    m_tag.Writable = type.Writable;
    m_tag.Address = address;
    m_tag.DataType = dataType;
    m_tag.EnableSubAddr = mask;
    m_tag.SubAddress = static_cast<std::uint16_t>(bitIndex);
    if (modbusType >= 0)
        m_tag.ModbusType = modbusType;
    m_tag.ModbusAddr = static_cast<int>(modbusAddress);
    m_tag.Description = description;
    m_tag.EnableScaling = scaling;
    m_tag.SaveToHistory = saveToHistory;
    m_tag.Scaling = conversion;
    m_tag.LinkByArea(m_table);

    // The fields are public and can be set past the setters, so the stored tag is checked once
    // more. The mask is corrected first because the scaling check below depends on its final
    // state.
    if (m_tag.EnableSubAddr) {
        const int bits = BitCountOf(m_tag.DataType);
        if (TakesNoMask(m_tag.DataType) || bits == 0) {
            m_tag.EnableSubAddr = false;
            m_tag.SubAddress = 0;
        } else if (m_tag.SubAddress >= bits) {
            // Unlike the type rules, this takes the highest valid bit and logs it: bit 20 on a
            // Word becomes 15.
            m_tag.SubAddress = static_cast<std::uint16_t>(bits - 1);
            LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_MASKBIT_OVERFLOW), {m_tag.GetFullName()}));
        }
    }
    if (m_tag.EnableScaling && (m_tag.DataType == DATATYPE_BOOLEAN || m_tag.EnableSubAddr)) {
        m_tag.EnableScaling = false;
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_SCALE_ERROR), {m_tag.GetFullName()}));
    }

    // These become the defaults of the next new tag, after an edit as well. The description and
    // the conversion are not remembered.
    const std::string section = Section();
    WriteProfileText(section, "TagName", name);
    WriteProfileInt(section, "RegisterID", type.RegID);
    WriteProfileText(section, "RegisterAddress", address);
    WriteProfileInt(section, "EnableSubAddress", mask ? 1 : 0);
    WriteProfileInt(section, "SubAddress", bitIndex);
    WriteProfileInt(section, "DataType", dataType);
    // Taken from the tag rather than from modbusType, which may be -1 for "none selected".
    WriteProfileInt(section, "ObjType", m_tag.ModbusType);
    WriteProfileInt(section, "InstanceNum", static_cast<int>(modbusAddress));
    WriteProfileInt(section, "EnableScaling", scaling ? 1 : 0);
    WriteProfileInt(section, "Save2History", saveToHistory);
    return true;
}
