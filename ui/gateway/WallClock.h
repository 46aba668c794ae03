// The one clock rule of the gateway settings.
#pragma once

#include <ctime>
#include <string>

// The gateway's clock travels as its wall-clock reading: the PC's local date and time are sent
// as the seconds of that reading taken as UTC, and a received value is shown as that reading,
// without any time-zone conversion in either direction.
std::time_t LocalWallClockSeconds(std::time_t instant);
// The reading of wall-clock seconds in the time-stamp display form (regional date and time with
// seconds); "" for a value the C library cannot break down.
std::string FormatWallClock(std::time_t wallSeconds);
