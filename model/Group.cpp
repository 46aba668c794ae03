/*
 * Manages the tags a group owns and carries whole-subtree operations down to its child groups by
 * recursion. AddTag sets a tag's parent and counts it; RemoveTags undoes both for the tags it
 * hands back, while Detach unregisters and uncounts the subtree's tags in place, without giving up
 * their ownership. The recursive methods cast each child to CGroup unchecked, so m_children must
 * hold nothing else.
 */
#include "model/Group.h"

#include "model/Device.h"
#include "model/UniqueName.h"
#include "platform/TextUtil.h"

CGroup::~CGroup()
{
    m_tags.DeleteAll();
}

CDevice* CGroup::GetDevice() const
{
    CTreeNode* parent = GetParent();
    if (!parent || parent == this || parent->GetType() != NODE_DEVICE)
        return nullptr;
    return static_cast<CDevice*>(parent);
}

CTagItem* CGroup::FindTag(std::string_view name) const
{
    for (const auto& tag : m_tags)
        if (tag->ItemID == name)
            return tag.get();
    return nullptr;
}

CTagItem* CGroup::AddTag(std::unique_ptr<CTagItem> tag)
{
    if (!tag)
        return nullptr;
    // Taken before the move, which leaves the parameter empty.
    CTagItem* added = tag.get();
    added->SetParent(this);
    added->SetCounted(true);
    m_tags.Add(std::move(tag));
    return added;
}

void CGroup::AddTags(std::vector<std::unique_ptr<CTagItem>> tags)
{
    for (auto& tag : tags)
        AddTag(std::move(tag));
}

std::vector<std::unique_ptr<CTagItem>> CGroup::RemoveTags(std::span<CTagItem* const> tags, bool bDelete)
{
    std::vector<std::unique_ptr<CTagItem>> handedBack;
    for (std::unique_ptr<CTagItem>& taken : m_tags.TakeMany(tags)) {
        if (bDelete) {
            taken.reset();  // a deleted tag leaves the table and the count in its destructor
            continue;
        }
        taken->Unregister();
        taken->SetCounted(false);
        taken->SetParent(nullptr);
        handedBack.push_back(std::move(taken));
    }
    return handedBack;
}

CTagItem* CGroup::FindTagByRegister(int registerId, std::string_view address) const
{
    if (CTagItem* own = m_tags.FindByRegister(registerId, address))
        return own;
    CTagItem* found = nullptr;
    // No early return: when the second and third child groups both match, the third one's tag is
    // returned.
    for (const auto& node : m_children)
        if (CTagItem* match = static_cast<const CGroup*>(node.get())->FindTagByRegister(registerId, address))
            found = match;
    return found;
}

bool CGroup::MakeUniqueAddress(std::string& address, int registerId) const
{
    CUniqueAddresses addresses;
    NoteAddresses(addresses);
    // Only addresses noted under this register id compete; the same text under another id does not
    // count as taken.
    return addresses[registerId].Claim(address);
}

void CGroup::NoteAddresses(CUniqueAddresses& addresses) const
{
    m_tags.NoteAddresses(addresses);
    for (const auto& node : m_children)
        static_cast<const CGroup*>(node.get())->NoteAddresses(addresses);
}

void CGroup::ClearTags(bool bDelete)
{
    // The loop belongs to the else branch alone; the recursion after it runs in both cases.
    if (bDelete)
        m_tags.DeleteAll();
    else
        for (const auto& tag : m_tags)
            tag->SetOnline(false);
    for (const auto& node : m_children)
        static_cast<CGroup*>(node.get())->ClearTags(bDelete);
}

void CGroup::ForEachTag(const std::function<void(CTagItem&)>& visit) const
{
    for (const auto& tag : m_tags)
        visit(*tag);
    for (const auto& node : m_children)
        static_cast<const CGroup*>(node.get())->ForEachTag(visit);
}

void CGroup::CountTags(bool counted) const
{
    ForEachTag([counted](CTagItem& tag) { tag.SetCounted(counted); });
}

void CGroup::Detach()
{
    SetParent(nullptr);
    // ForEachTag is virtual, so tags that an override adds are released as well.
    ForEachTag([](CTagItem& tag) {
        tag.Unregister();
        tag.SetCounted(false);
    });
}
