// The decisions of the device and group dialogs: defaults per driver type and the OK sequences.
#pragma once

#include "ui/edit/ObjectDialogRules.h"

#include <string>

class CDevice;
class CGroup;

inline constexpr CIntRange kPollDelayRange{0, 60000};

class CDeviceDialogLogic {
public:
    // New mode: name "Device_", the rest from the driver type's profile section ("StationID",
    // "WORD_ADJACENT_SPAN", "WORD_MAX_SPAN", "m_BIT_ADJACENT_SPAN", "m_BIT_MAX_SPAN", "WordSwap",
    // "IntervalDelay"), defaults from the template. Edit mode: the device's fields. The device's
    // parent must be its channel. Word swap is 0 whenever the template does not offer it.
    CDeviceDialogLogic(CDevice& device, bool isNew);

    // The driver's template offers word swapping (the check box is shown).
    bool WordSwapOffered() const { return m_wordSwapOffered; }

    std::string name;
    std::string stationId;
    long long wordAdjacentSpan = 0;
    long long wordMaxSpan = 0;
    long long bitAdjacentSpan = 0;
    long long bitMaxSpan = 0;
    bool wordSwap = false;
    long long delay = 0;

    // Name tests (117), a device of the channel with that name (114); stores the fields and
    // writes the seven profile entries. False on a refusal.
    bool Accept();

private:
    CDevice& m_device;
    bool m_wordSwapOffered = false;
};

class CGroupDialogLogic {
public:
    // New mode: name "Group_"; edit mode: the group's name. The group's parent must be its device.
    CGroupDialogLogic(CGroup& group, bool isNew);

    std::string name;

    // Name tests (116), a group of the device with that name (114); stores the name. Writes no
    // profile entry. False on a refusal.
    bool Accept();

private:
    CGroup& m_group;
};
