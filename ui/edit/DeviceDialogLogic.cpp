/*
 * Holds the values behind the device and group dialogs and carries out their OK. A new device
 * starts from the driver type's profile section, with the driver's template as fallback; an
 * existing one starts from its own fields. Accept checks the values first and changes the record
 * only when none is refused, then remembers the device's settings for the next new device of that
 * driver type. A group has only a name, so nothing of it goes to the profile.
 */
#include "ui/edit/DeviceDialogLogic.h"

#include "model/Device.h"
#include "model/Driver.h"
#include "model/StringIds.h"

#include <climits>

namespace {

// The spans are held wider than int, so this range refuses only what would not fit the device's
// fields, such as 3000000000; negative values pass.
constexpr CIntRange kIntRange{INT_MIN, INT_MAX};

} // namespace

CDeviceDialogLogic::CDeviceDialogLogic(CDevice& device, bool isNew) : m_device(device)
{
    const CDriver* driver = device.GetDriver();
    // Without a driver the option is not offered.
    m_wordSwapOffered = driver && driver->ShowWordSwap != 0;
    if (isNew) {
        const CDriver defaults;
        // Both references stay valid through this block: they point into the driver or into
        // defaults, declared just above.
        const CDriver& source = driver ? *driver : defaults;
        const std::string& section = source.PluginName;
        name = "Device_";
        stationId = ProfileText(section, "StationID", source.StationID);
        wordAdjacentSpan = ProfileInt(section, "WORD_ADJACENT_SPAN", source.AnalaogAdjacent);
        wordMaxSpan = ProfileInt(section, "WORD_MAX_SPAN", source.AnalaogMax);
        bitAdjacentSpan = ProfileInt(section, "m_BIT_ADJACENT_SPAN", source.BinaryAdjacent);
        bitMaxSpan = ProfileInt(section, "m_BIT_MAX_SPAN", source.BinaryMax);
        // Unlike the other settings this one has no template value; without a profile entry it
        // starts off.
        wordSwap = ProfileInt(section, "WordSwap", 0) != 0;
        delay = ProfileInt(section, "IntervalDelay", source.IntervalDelay);
    } else {
        name = device.GetName();
        stationId = device.StationID;
        wordAdjacentSpan = device.WordAdjacentSpan;
        wordMaxSpan = device.WordMaxSpan;
        bitAdjacentSpan = device.BitAdjacentSpan;
        bitMaxSpan = device.BitMaxSpan;
        wordSwap = device.WordSwap != 0;
        delay = device.IntervalDelay;
    }
    // A swap remembered in the profile or stored in the device is dropped when the driver does not
    // offer the option.
    if (!m_wordSwapOffered)
        wordSwap = false;
}

bool CDeviceDialogLogic::Accept()
{
    for (long long span : {wordAdjacentSpan, wordMaxSpan, bitAdjacentSpan, bitMaxSpan})
        if (!CheckRange(span, kIntRange))
            return false;
    if (!CheckRange(delay, kPollDelayRange) || !CheckNameText(name, IDS_EDIT_INPUT_DEVICE_NAME))
        return false;
    // A device without a parent, or one that is its own parent, has no siblings to compare with,
    // so the duplicate test is skipped. Passing the device itself lets it keep its name.
    if (const CTreeNode* channel = m_device.GetParent();
        channel && channel != &m_device && NameTakenByOther(channel->GetChildren(), name, &m_device)) {
        ShowRefusal(IDS_EDIT_NAME_EXISTS);
        return false;
    }
    // Repeated from the constructor, as the field may have been set since; the device and the
    // profile then both get 0.
    if (!m_wordSwapOffered)
        wordSwap = false;
    // The record is first touched here, after the last possible refusal.
    m_device.SetName(name);
    m_device.StationID = stationId;
    m_device.IntervalDelay = static_cast<int>(delay);
    m_device.WordAdjacentSpan = static_cast<int>(wordAdjacentSpan);
    m_device.WordMaxSpan = static_cast<int>(wordMaxSpan);
    m_device.BitAdjacentSpan = static_cast<int>(bitAdjacentSpan);
    m_device.BitMaxSpan = static_cast<int>(bitMaxSpan);
    m_device.WordSwap = wordSwap ? 1 : 0;

    const CDriver* driver = m_device.GetDriver();
    const std::string section = driver ? driver->PluginName : std::string();
    WriteProfileText(section, "StationID", stationId);
    WriteProfileInt(section, "WORD_ADJACENT_SPAN", m_device.WordAdjacentSpan);
    WriteProfileInt(section, "WORD_MAX_SPAN", m_device.WordMaxSpan);
    WriteProfileInt(section, "m_BIT_ADJACENT_SPAN", m_device.BitAdjacentSpan);
    WriteProfileInt(section, "m_BIT_MAX_SPAN", m_device.BitMaxSpan);
    WriteProfileInt(section, "WordSwap", m_device.WordSwap);
    WriteProfileInt(section, "IntervalDelay", m_device.IntervalDelay);
    return true;
}

CGroupDialogLogic::CGroupDialogLogic(CGroup& group, bool isNew) : m_group(group)
{
    // A new group gets a starting text instead of the record's own name.
    name = isNew ? std::string("Group_") : group.GetName();
}

bool CGroupDialogLogic::Accept()
{
    if (!CheckNameText(name, IDS_EDIT_INPUT_GROUP_NAME))
        return false;
    // The same sibling test as for devices, with the same exceptions for a missing parent and a
    // node that is its own parent.
    if (const CTreeNode* device = m_group.GetParent();
        device && device != &m_group && NameTakenByOther(device->GetChildren(), name, &m_group)) {
        ShowRefusal(IDS_EDIT_NAME_EXISTS);
        return false;
    }
    m_group.SetName(name);
    return true;
}
