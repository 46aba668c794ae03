// Making a name unique among its siblings by appending a decimal counter.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The longest name the system makes, in UTF-16 units.
inline constexpr std::size_t kMaxUniqueNameUnits = 32;

// Leaves the name as it is when `taken` says it is free. Otherwise cuts it to 32 UTF-16 units,
// takes a trailing run of digits as the counter's start (run + 1, else 1), and tries base +
// counter, shortening the base so that the whole fits in 32 units, until `taken` says a
// candidate is free. Returns false, with the name unchanged, when no such name exists (the
// base would vanish, or the counter would not fit in an int).
bool MakeUniqueText(std::string& name, const std::function<bool(std::string_view)>& taken);
