#include "model/TagList.h"

#include "model/TextUtil.h"
#include "model/UniqueName.h"

#include <algorithm>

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

void CTagList::DeleteAll()
{
    while (!m_tags.empty()) {
        std::unique_ptr<CTagItem> head = std::move(m_tags.front());
        m_tags.erase(m_tags.begin());
    }
}
