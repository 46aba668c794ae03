/*
 * Stores a bounded queue of records for each declared item and answers time-range queries from it.
 * Declare decides which names exist; recording, querying and deleting look the name up under the
 * mutex and do nothing for an unknown one. Query hands out copies, so its result outlives later
 * changes.
 */
#include "runtime/HistoryStore.h"

#include "model/DataTypes.h"

#include <algorithm>

std::string DataTypeName(int dataType)
{
    std::string name = DataTypeText(dataType);
    return name.empty() ? DataTypeText(DATATYPE_NONE) : name;
}

// A capacity of 0 is raised to 1, since otherwise Record would drop the very record it had just
// added.
CHistoryStore::CHistoryStore(std::size_t capacityPerItem)
    : m_nCapacity(std::max<std::size_t>(capacityPerItem, 1))
{
}

// Does not lock: the caller must already hold m_mutex, and the pointer may be used only while it
// does, because Declare replaces the whole vector.
CHistoryStore::CSeries* CHistoryStore::Find(const std::string& name)
{
    for (CSeries& series : m_series)
        if (series.m_info.m_strName == name)
            return &series;
    return nullptr;
}

const CHistoryStore::CSeries* CHistoryStore::Find(const std::string& name) const
{
    return const_cast<CHistoryStore*>(this)->Find(name);
}

void CHistoryStore::Declare(const std::vector<CHistoryTagInfo>& items)
{
    std::lock_guard lock(m_mutex);
    std::vector<CSeries> next;
    for (const CHistoryTagInfo& info : items) {
        // The first of several equal names wins. A second series of that name could never be
        // reached through Find.
        if (std::any_of(next.begin(), next.end(), [&](const CSeries& s) { return s.m_info.m_strName == info.m_strName; }))
            continue;
        CSeries series{info, {}};
        // The records move to the new series while name, type and description come from the new
        // declaration. Series not declared again are dropped with the old vector.
        if (CSeries* old = Find(info.m_strName))
            series.m_records = std::move(old->m_records);
        next.push_back(std::move(series));
    }
    m_series = std::move(next);
}

bool CHistoryStore::Record(const std::string& name, const CHistoryRecord& record)
{
    std::lock_guard lock(m_mutex);
    CSeries* series = Find(name);
    if (!series)
        return false;
    series->m_records.push_back(record);
    while (series->m_records.size() > m_nCapacity)
        series->m_records.pop_front();
    return true;
}

std::vector<CHistoryTagInfo> CHistoryStore::Items() const
{
    std::lock_guard lock(m_mutex);
    std::vector<CHistoryTagInfo> items;
    for (const CSeries& series : m_series)
        items.push_back(series.m_info);
    return items;
}

std::vector<CHistoryRecord> CHistoryStore::Query(const std::string& name, std::time_t start, std::time_t end,
                                                 int maxValues, bool includeBounds) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CHistoryRecord> result;
    const CSeries* series = Find(name);
    if (!series)
        return result;
    const std::size_t limit = maxValues > 0 ? static_cast<std::size_t>(maxValues) : SIZE_MAX;
    const auto& records = series->m_records; // in time order: records are appended as they arise
    const CHistoryRecord* before = nullptr;
    const CHistoryRecord* after = nullptr;
    std::vector<const CHistoryRecord*> inside;
    // `before` is overwritten until the start is reached, so it ends as the last earlier record;
    // `after` is set once, so it stays the first later one. With times 10, 20, 30, 40 and a range
    // of 15 to 35 with bounds, all four are returned; with a limit of 3 the last bound, 40, is
    // left out.
    for (const CHistoryRecord& r : records) {
        if (r.m_time < start)
            before = &r;
        else if (r.m_time > end) {
            if (!after)
                after = &r;
        } else
            inside.push_back(&r);
    }
    if (includeBounds && before && result.size() < limit)
        result.push_back(*before);
    for (const CHistoryRecord* r : inside) {
        if (result.size() >= limit)
            break;
        result.push_back(*r);
    }
    if (includeBounds && after && result.size() < limit)
        result.push_back(*after);
    return result;
}

bool CHistoryStore::Delete(const std::string& name, std::time_t start, std::time_t end)
{
    std::lock_guard lock(m_mutex);
    CSeries* series = Find(name);
    if (!series)
        return false;
    // Both ends are included. The result tells whether the item is declared, not whether a record
    // was removed.
    std::erase_if(series->m_records, [&](const CHistoryRecord& r) { return r.m_time >= start && r.m_time <= end; });
    return true;
}

bool CHistoryStore::DeleteAll(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    CSeries* series = Find(name);
    if (!series)
        return false;
    series->m_records.clear();
    return true;
}
