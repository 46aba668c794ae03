// Making a name unique among its siblings by appending a decimal counter.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// The longest name the system makes, in UTF-16 units.
inline constexpr std::size_t kMaxUniqueNameUnits = 32;

// Leaves the name as it is when `taken` says it is free. Otherwise cuts it to 32 UTF-16 units,
// takes a trailing run of digits as the counter's start (run + 1, else 1), and tries base +
// counter, shortening the base so that the whole fits in 32 units, until `taken` says a
// candidate is free. Returns false, with the name unchanged, when no such name exists (the
// base would vanish, or the counter would not fit in an int).
bool MakeUniqueText(std::string& name, const std::function<bool(std::string_view)>& taken);

// The names taken in one list, compared without regard to case (NoCaseKey), for making many
// names unique in a row: each claim costs a few lookups however many names already clash,
// because the counters a base has found taken are remembered. Names are only ever added, so
// what was taken stays taken.
class CUniqueNames {
public:
    // Notes the name as taken.
    void Add(std::string_view name);
    bool Contains(std::string_view name) const;
    // MakeUniqueText against the names taken, then notes the name (changed or not) as taken.
    // False, with the name unchanged, when no unique name can be made.
    bool Claim(std::string& name);

private:
    // For one base: counter -> a later counter worth trying; every counter passed over on the
    // way gives a taken name.
    using Skips = std::unordered_map<int, int>;
    static int FirstUnskipped(Skips& skips, int counter);

    std::unordered_set<std::string> m_taken;  // NoCaseKey of every name
    std::unordered_map<std::string, Skips> m_skips;  // by NoCaseKey of the base
};

// Field addresses taken, one list of names per register id.
using CUniqueAddresses = std::unordered_map<int, CUniqueNames>;
