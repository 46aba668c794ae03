#include "model/TagList.h"

#include "model/UniqueName.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <unordered_map>

bool CTagList::Add(std::unique_ptr<CTagItem> tag)
{
    if (!tag)
        return false;
    m_tags.push_back(std::move(tag));
    return true;
}

CTagItem* CTagList::FindByName(std::string_view name) const
{
    for (const auto& tag : m_tags)
        if (EqualsNoCase(tag->ItemID, name))
            return tag.get();
    return nullptr;
}

CTagItem* CTagList::FindByRegister(int registerId, std::string_view address) const
{
    for (const auto& tag : m_tags)
        if (tag->RegisterID == registerId && EqualsNoCase(tag->Address, address))
            return tag.get();
    return nullptr;
}

bool CTagList::MakeUniqueName(std::string& name) const
{
    return MakeUniqueText(name, [this](std::string_view candidate) { return FindByName(candidate) != nullptr; });
}

std::unique_ptr<CTagItem> CTagList::Take(const CTagItem* tag)
{
    auto it = std::find_if(m_tags.begin(), m_tags.end(), [tag](const auto& p) { return p.get() == tag; });
    if (it == m_tags.end())
        return nullptr;
    std::unique_ptr<CTagItem> taken = std::move(*it);
    m_tags.erase(it);
    return taken;
}

bool CTagList::RemoveTag(const CTagItem* tag)
{
    return Take(tag) != nullptr;
}

std::vector<std::unique_ptr<CTagItem>> CTagList::TakeMany(std::span<CTagItem* const> tags)
{
    std::vector<std::unique_ptr<CTagItem>> taken;
    if (tags.empty())
        return taken;
    // One pass over the list, so that removing many of many tags stays linear.
    std::unordered_map<const CTagItem*, std::unique_ptr<CTagItem>> found;
    found.reserve(tags.size());
    for (CTagItem* tag : tags)
        found.emplace(tag, nullptr);
    auto kept = m_tags.begin();
    for (auto& entry : m_tags) {
        auto it = found.find(entry.get());
        if (it != found.end())
            it->second = std::move(entry);
        else
            *kept++ = std::move(entry);
    }
    m_tags.erase(kept, m_tags.end());
    taken.reserve(tags.size());
    for (CTagItem* tag : tags)
        if (auto it = found.find(tag); it != found.end() && it->second)
            taken.push_back(std::move(it->second));
    return taken;
}

void CTagList::DeleteAll()
{
    // Taken out first (a tag being destroyed is no longer listed), then deleted from the head.
    Storage doomed = std::move(m_tags);
    m_tags.clear();
    for (auto& tag : doomed)
        tag.reset();
}
