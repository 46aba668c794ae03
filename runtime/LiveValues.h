// The live values of the stand-in's items: simulated by data type, replaced by writes.
#pragma once

#include "runtime/RuntimeProject.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The simulated value text of an item of the data type at the given simulation step (one step
// per second of run time): Boolean toggles "0"/"1", Word/Short/DWord/Long count up within their
// range, Float/Double follow a sine wave, String reads "Text N", Time the local time of `now`
// as "YYYY-MM-DD hh:mm:ss"; None (and unknown codes) read "0". `phase` offsets each item.
std::string SimulatedValue(int dataType, std::uint64_t step, std::uint32_t phase, std::time_t now);

struct CItemReading {
    std::string m_strValue;
    std::time_t m_time = 0; // when the value was taken (simulated now, or written)
};

enum class WriteOutcome { Written, UnknownItem, ReadOnly, BadType };

// Whether a written text is a value of the data type: Boolean 0, 1, true or false; Word, Short,
// DWord and Long a decimal integer within the type's range; Float and Double a finite decimal
// number (Float within its range); String any text; Time "YYYY-MM-DD hh:mm:ss". Blanks around a
// number are allowed. None and unknown codes take no value.
bool ValueFitsDataType(int dataType, std::string_view text);

// Thread-safe store of the current items. A written value is what later reads return until the
// next write; the device status tags always read "1".
class CLiveValues {
public:
    // Replaces the item set (an upload or a reload); earlier writes are forgotten.
    void Reset(const std::vector<CRuntimeItem>& items);
    // The current value of the item at the simulation step; nothing for an unknown name
    // (names compare exactly).
    std::optional<CItemReading> Read(const std::string& name, std::uint64_t step, std::time_t now) const;
    // Stores the text as the item's value; refused for unknown names, read-only items and texts
    // that are no value of the item's data type (ValueFitsDataType).
    WriteOutcome Write(const std::string& name, const std::string& value, std::time_t now);
    // Every item, in project order.
    std::vector<CRuntimeItem> Items() const;

private:
    struct CEntry {
        CRuntimeItem m_item;
        std::uint32_t m_nPhase = 0;
        std::optional<CItemReading> m_written;
    };
    mutable std::mutex m_mutex;
    std::vector<CEntry> m_entries;              // guarded by m_mutex
    std::map<std::string, std::size_t> m_index; // guarded by m_mutex
};
