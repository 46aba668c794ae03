/*
 * Scans the list from front to back, to find the first tag on a register or to gather addresses by
 * register id.
 */
#include "model/TagList.h"

CTagItem* CTagList::FindByRegister(int registerId, std::string_view address) const
{
    for (const auto& tag : m_items)
        if (tag->RegisterID == registerId && EqualsNoCase(tag->Address, address))
            return tag.get();
    return nullptr;
}

void CTagList::NoteAddresses(CUniqueAddresses& addresses) const
{
    for (const auto& tag : m_items)
        addresses[tag->RegisterID].Add(tag->Address);
}
