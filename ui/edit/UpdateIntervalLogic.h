// The limits of the tag list's repaint interval, as the update-interval dialog applies them.
#pragma once

#include <algorithm>

inline constexpr int kUpdateIntervalMin = 250;     // milliseconds
inline constexpr int kUpdateIntervalMax = 10000;
inline constexpr int kUpdateIntervalMaxChars = 7;  // what the edit box takes

// The interval the dialog shows for a stored one: clamped into the limits.
constexpr int ClampUpdateInterval(int interval)
{
    return std::clamp(interval, kUpdateIntervalMin, kUpdateIntervalMax);
}
