// The tags of a group or device, in insertion order; the list owns them.
#pragma once

#include "model/OwningList.h"
#include "model/TagItem.h"
#include "model/UniqueName.h"

// The tag's name (its ItemID), as the tag lists compare it.
inline const std::string& TagItemName(const CTagItem& tag)
{
    return tag.ItemID;
}

class CTagList : public COwningList<CTagItem, &TagItemName> {
public:
    // The first tag with that register id whose Address equals the text without regard to
    // case; null when none.
    CTagItem* FindByRegister(int registerId, std::string_view address) const;
    // Notes the Address of every tag in `addresses`, by register id.
    void NoteAddresses(CUniqueAddresses& addresses) const;
    // Deletes the tag and removes its entry; nothing (false) when it is not in the list.
    bool RemoveTag(const CTagItem* tag) { return Remove(tag); }
};
