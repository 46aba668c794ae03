// An owning list of named records in insertion order: the one implementation behind the child
// lists of tree records (CNodeList) and the tag lists (CTagList).
#pragma once

#include "platform/TextUtil.h"
#include "model/UniqueName.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// NameOf gives the name that FindByName and MakeUniqueName compare without regard to case.
template <class T, const std::string& (*NameOf)(const T&)>
class COwningList {
public:
    using Storage = std::vector<std::unique_ptr<T>>;

    COwningList() = default;
    COwningList(const COwningList&) = delete;
    COwningList& operator=(const COwningList&) = delete;
    // Deletes the records from the head.
    ~COwningList() { DeleteAll(); }

    // Appends the record at the tail; false (nothing appended) for a null record.
    bool Add(std::unique_ptr<T> item)
    {
        if (!item)
            return false;
        m_items.push_back(std::move(item));
        return true;
    }
    // The first record whose name equals the text without regard to case; null when none.
    T* FindByName(std::string_view name) const
    {
        for (const auto& item : m_items)
            if (EqualsNoCase(NameOf(*item), name))
                return item.get();
        return nullptr;
    }
    // The first record whose name equals the text exactly (case counts); null when none.
    T* FindByExactName(std::string_view name) const
    {
        for (const auto& item : m_items)
            if (NameOf(*item) == name)
                return item.get();
        return nullptr;
    }
    // Makes the name unique among the records (MakeUniqueText against their names); false, with
    // the name unchanged, when no name of at most 32 units can be made.
    bool MakeUniqueName(std::string& name) const { return TakenNames().Claim(name); }
    // The records' names, for making many names unique among them.
    CUniqueNames TakenNames() const
    {
        CUniqueNames names;
        for (const auto& item : m_items)
            names.Add(NameOf(*item));
        return names;
    }
    // Takes the record out of the list and hands it over; null when it is not in the list.
    std::unique_ptr<T> Take(const T* item)
    {
        auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
        if (it == m_items.end())
            return nullptr;
        std::unique_ptr<T> taken = std::move(*it);
        m_items.erase(it);
        return taken;
    }
    // Takes the listed records out of the list and hands them over in the order given; records
    // not in the list, and repeats, are passed over.
    std::vector<std::unique_ptr<T>> TakeMany(std::span<T* const> items)
    {
        std::vector<std::unique_ptr<T>> taken;
        if (items.empty())
            return taken;
        // One pass over the list, so that removing many of many records stays linear.
        std::unordered_map<const T*, std::unique_ptr<T>> found;
        found.reserve(items.size());
        for (T* item : items)
            found.emplace(item, nullptr);
        auto kept = m_items.begin();
        for (auto& entry : m_items) {
            auto it = found.find(entry.get());
            if (it != found.end())
                it->second = std::move(entry);
            else
                *kept++ = std::move(entry);
        }
        m_items.erase(kept, m_items.end());
        taken.reserve(items.size());
        for (T* item : items)
            if (auto it = found.find(item); it != found.end() && it->second)
                taken.push_back(std::move(it->second));
        return taken;
    }
    // Deletes the record and removes its entry; false when it is not in the list.
    bool Remove(const T* item) { return Take(item) != nullptr; }
    // Deletes every record, from the head.
    void DeleteAll()
    {
        // Taken out first (a record being destroyed is no longer listed), then deleted from the head.
        Storage doomed = std::move(m_items);
        m_items.clear();
        for (auto& item : doomed)
            item.reset();
    }
    bool Contains(const T* item) const
    {
        return std::any_of(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
    }

    std::size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* GetAt(std::size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }
    typename Storage::const_iterator begin() const { return m_items.begin(); }
    typename Storage::const_iterator end() const { return m_items.end(); }

protected:
    Storage m_items;
};
