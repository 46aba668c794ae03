#include "model/UniqueName.h"

#include "platform/CodePage.h"
#include "platform/TextUtil.h"

#include <charconv>
#include <climits>

bool MakeUniqueText(std::string& name, const std::function<bool(std::string_view)>& taken)
{
    if (!taken(name))
        return true;
    std::string base = Utf16Prefix(name, kMaxUniqueNameUnits);
    int counter = 1;
    std::size_t run = base.size();
    while (run > 0 && base[run - 1] >= '0' && base[run - 1] <= '9')
        --run;
    if (run < base.size()) {
        int value = 0;
        const auto [ptr, ec] = std::from_chars(base.data() + run, base.data() + base.size(), value);
        (void)ptr;
        if (ec != std::errc() || value == INT_MAX)
            return false;
        counter = value + 1;
        base.resize(run);
    }
    for (;;) {
        const std::string digits = IntToText(counter);
        std::string stem = base;
        if (Utf16Length(stem) + digits.size() > kMaxUniqueNameUnits) {
            stem = Utf16Prefix(stem, kMaxUniqueNameUnits - digits.size());
            if (stem.empty())
                return false;
        }
        std::string candidate = stem + digits;
        if (!taken(candidate)) {
            name = std::move(candidate);
            return true;
        }
        if (counter == INT_MAX)
            return false;
        ++counter;
    }
}
