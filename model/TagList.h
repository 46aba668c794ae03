// The tags of a group or device, in insertion order; the list owns them.
#pragma once

#include "model/TagItem.h"
#include "model/UniqueName.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CTagList {
public:
    using Storage = std::vector<std::unique_ptr<CTagItem>>;

    CTagList() = default;
    CTagList(const CTagList&) = delete;
    CTagList& operator=(const CTagList&) = delete;
    // Deletes the tags from the head.
    ~CTagList() { DeleteAll(); }

    // Appends the tag; false (nothing appended) for a null tag.
    bool Add(std::unique_ptr<CTagItem> tag);
    // The first tag whose name equals the text without regard to case; null when none.
    CTagItem* FindByName(std::string_view name) const;
    // The first tag with that register id whose Address equals the text without regard to
    // case; null when none.
    CTagItem* FindByRegister(int registerId, std::string_view address) const;
    // Makes the name unique among the tags (MakeUniqueText with FindByName); false, with the
    // name unchanged, when no name of at most 32 units can be made.
    bool MakeUniqueName(std::string& name) const;
    // The tags' names, for making many names unique among them.
    CUniqueNames TakenNames() const;
    // Notes the Address of every tag in `addresses`, by register id.
    void NoteAddresses(CUniqueAddresses& addresses) const;
    // Deletes the tag and removes its entry; nothing (false) when it is not in the list.
    bool RemoveTag(const CTagItem* tag);
    // Takes the tag out of the list and hands it over; null when it is not in the list.
    std::unique_ptr<CTagItem> Take(const CTagItem* tag);
    // Takes the listed tags out of the list and hands them over in the order given; tags not in
    // the list, and repeats, are passed over.
    std::vector<std::unique_ptr<CTagItem>> TakeMany(std::span<CTagItem* const> tags);
    // Deletes every tag, from the head.
    void DeleteAll();

    std::size_t GetCount() const { return m_tags.size(); }
    bool IsEmpty() const { return m_tags.empty(); }
    CTagItem* GetAt(std::size_t index) const { return index < m_tags.size() ? m_tags[index].get() : nullptr; }
    Storage::const_iterator begin() const { return m_tags.begin(); }
    Storage::const_iterator end() const { return m_tags.end(); }

private:
    Storage m_tags;
};
