// The recorded values of the items whose history is saved, bounded per item.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct CHistoryRecord {
    std::time_t m_time = 0;
    std::string m_strValue;
    std::uint32_t m_nQuality = 192; // OPC quality "good"
};

struct CHistoryTagInfo {
    std::string m_strName;
    std::string m_strDataType; // the data type's name ("Boolean", "Word", ...)
    std::string m_strDescription;
};

// The name of a data type code: "None", "Boolean", "Word", "Short", "DWord", "Long", "Float",
// "Double", "String", "Time"; unknown codes give "None".
std::string DataTypeName(int dataType);

// Thread-safe. Items are kept in the order they were declared.
class CHistoryStore {
public:
    explicit CHistoryStore(std::size_t capacityPerItem = 1000);

    // Replaces the set of recorded items; records of items still declared are kept.
    void Declare(const std::vector<CHistoryTagInfo>& items);
    // Appends a value of a declared item (the oldest goes beyond the capacity); false for others.
    bool Record(const std::string& name, const CHistoryRecord& record);
    // The declared items, in declaration order.
    std::vector<CHistoryTagInfo> Items() const;
    // The item's records from start to end (inclusive), oldest first, at most maxValues of them
    // (no limit when maxValues <= 0). With bounds, the last record before start and the first
    // after end are added when they exist (and the limit allows).
    std::vector<CHistoryRecord> Query(const std::string& name, std::time_t start, std::time_t end, int maxValues,
                                      bool includeBounds) const;
    // Deletes the item's records from start to end; true when the item is declared.
    bool Delete(const std::string& name, std::time_t start, std::time_t end);
    // Deletes every record of the item; true when the item is declared.
    bool DeleteAll(const std::string& name);

private:
    struct CSeries {
        CHistoryTagInfo m_info;
        std::deque<CHistoryRecord> m_records;
    };
    const std::size_t m_nCapacity;
    mutable std::mutex m_mutex;
    std::vector<CSeries> m_series; // guarded by m_mutex
    CSeries* Find(const std::string& name);
    const CSeries* Find(const std::string& name) const;
};
