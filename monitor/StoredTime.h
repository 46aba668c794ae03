// The stored text form of a time (kept apart from the gateway headers, which declare a SystemTime
// record of their own for the wire).
#pragma once

#include <ctime>
#include <string>

// Local "%02d-%02d-%02d %02d:%02d:%02d" (year-month-day hour:minute:second) of the instant.
std::string StoredTimeText(std::time_t value);
