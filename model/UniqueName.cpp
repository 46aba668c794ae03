#include "model/UniqueName.h"

#include "platform/CodePage.h"
#include "platform/TextUtil.h"

#include <charconv>
#include <climits>
#include <optional>

namespace {

// The base and first counter of a name that clashes: the name cut to 32 units, its trailing
// digits taken off as the counter's start (their value + 1, else 1). None when the digits do
// not leave room for a counter.
struct CounterStart {
    std::string base;
    int counter = 1;
};

std::optional<CounterStart> StartOf(const std::string& name)
{
    CounterStart start{Utf16Prefix(name, kMaxUniqueNameUnits), 1};
    std::string& base = start.base;
    std::size_t run = base.size();
    while (run > 0 && base[run - 1] >= '0' && base[run - 1] <= '9')
        --run;
    if (run < base.size()) {
        int value = 0;
        const auto [ptr, ec] = std::from_chars(base.data() + run, base.data() + base.size(), value);
        (void)ptr;
        if (ec != std::errc() || value == INT_MAX)
            return std::nullopt;
        start.counter = value + 1;
        base.resize(run);
    }
    return start;
}

// Base + counter, the base shortened so that the whole fits in 32 units; empty when the base
// would vanish.
std::string CandidateOf(const std::string& base, int counter)
{
    const std::string digits = IntToText(counter);
    std::string stem = base;
    if (Utf16Length(stem) + digits.size() > kMaxUniqueNameUnits) {
        stem = Utf16Prefix(stem, kMaxUniqueNameUnits - digits.size());
        if (stem.empty())
            return {};
    }
    return stem + digits;
}

} // namespace

bool MakeUniqueText(std::string& name, const std::function<bool(std::string_view)>& taken)
{
    if (!taken(name))
        return true;
    const std::optional<CounterStart> start = StartOf(name);
    if (!start)
        return false;
    for (int counter = start->counter;; ++counter) {
        std::string candidate = CandidateOf(start->base, counter);
        if (candidate.empty())
            return false;
        if (!taken(candidate)) {
            name = std::move(candidate);
            return true;
        }
        if (counter == INT_MAX)
            return false;
    }
}

void CUniqueNames::Add(std::string_view name)
{
    m_taken.insert(NoCaseKey(name));
}

bool CUniqueNames::Contains(std::string_view name) const
{
    return m_taken.count(NoCaseKey(name)) > 0;
}

int CUniqueNames::FirstUnskipped(Skips& skips, int counter)
{
    int found = counter;
    for (auto it = skips.find(found); it != skips.end(); it = skips.find(found))
        found = it->second;
    // Every counter on the way now leads straight to the end of the run.
    for (auto it = skips.find(counter); it != skips.end() && it->second != found; it = skips.find(counter)) {
        counter = it->second;
        it->second = found;
    }
    return found;
}

bool CUniqueNames::Claim(std::string& name)
{
    if (!Contains(name)) {
        Add(name);
        return true;
    }
    const std::optional<CounterStart> start = StartOf(name);
    if (!start)
        return false;
    Skips& skips = m_skips[NoCaseKey(start->base)];
    for (int counter = FirstUnskipped(skips, start->counter);; counter = FirstUnskipped(skips, counter + 1)) {
        std::string candidate = CandidateOf(start->base, counter);
        if (candidate.empty())
            return false;
        const bool free = !Contains(candidate);
        if (counter == INT_MAX && !free)
            return false;
        if (counter != INT_MAX)
            skips[counter] = counter + 1;  // taken now, either way
        if (free) {
            name = std::move(candidate);
            Add(name);
            return true;
        }
    }
}
