/*
 * Keeps, for each Modbus area, which tag is registered at which start address and how many tags
 * cover each register. Slots and tags point at each other, and Release and SetTagHandle change
 * both sides together. Cover carries each change into the register counts and drops the cached
 * longest free run, which FindFreeRun uses to give up early. The tags are not owned here: a tag
 * must leave its slot before it is destroyed, or the slot is left dangling.
 */
#include "model/ModbusSlaveTable.h"

#include "model/TagItem.h"

#include <algorithm>

CModbusSlaveTable::CModbusSlaveTable()
{
    for (CArea& area : m_areas) {
        area.slots.assign(kModbusAreaSize, nullptr);
        area.extents.assign(kModbusAreaSize, 0);
        area.cover.assign(kModbusAreaSize + 1, 0);
    }
}

CModbusSlaveTable::~CModbusSlaveTable()
{
    // Clearing resets the table pointer in each registered tag, which SetTagHandle would otherwise
    // follow into a destroyed table when the tag is registered elsewhere.
    Clear();
}

bool CModbusSlaveTable::DefineDataBlock(int area, int size)
{
    if (area < 0 || area >= kModbusAreaCount || size < 0 || size > kModbusAreaSize)
        return false;
    CArea& a = m_areas[static_cast<std::size_t>(area)];
    // The release must run over the old size, before the vectors are replaced; it also takes the
    // tags out of cover, which is not resized.
    for (int address = 1; address <= static_cast<int>(a.slots.size()); ++address)
        Release(area, address);
    a.slots.assign(static_cast<std::size_t>(size), nullptr);
    a.extents.assign(static_cast<std::size_t>(size), 0);
    return true;
}

bool CModbusSlaveTable::Contains(int area, int address) const
{
    return area >= 0 && area < kModbusAreaCount && address >= 1 &&
           address <= static_cast<int>(m_areas[static_cast<std::size_t>(area)].slots.size());
}

CTagItem* CModbusSlaveTable::GetTagHandle(int area, int address) const
{
    if (!Contains(area, address))
        return nullptr;
    return m_areas[static_cast<std::size_t>(area)].slots[static_cast<std::size_t>(address - 1)];
}

// Adds (step 1) or removes (step -1) one tag's cover of the registers address .. address+extent-1
// that lie within the area.
void CModbusSlaveTable::Cover(CArea& area, int address, int extent, int step)
{
    // A tag may reach past a smaller defined block but not past the area: extent 4 at 1023 covers
    // 1023 and 1024 only, and extent 0 covers nothing.
    const int last = std::min(address + extent - 1, kModbusAreaSize);
    for (int r = address; r <= last; ++r) {
        std::uint16_t& c = area.cover[static_cast<std::size_t>(r)];
        if (step > 0 && c++ == 0)
            --area.freeRegisters;
        else if (step < 0 && --c == 0)
            ++area.freeRegisters;
    }
    area.longestFreeRun = -1;
}

void CModbusSlaveTable::Release(int area, int address)
{
    CArea& a = m_areas[static_cast<std::size_t>(area)];
    CTagItem*& slot = a.slots[static_cast<std::size_t>(address - 1)];
    if (slot) {
        // The stored extent is taken back, not the tag's present register count, which may have
        // changed and would unbalance cover.
        std::uint16_t& extent = a.extents[static_cast<std::size_t>(address - 1)];
        Cover(a, address, extent, -1);
        extent = 0;
        slot->m_pSlaveTable = nullptr;
        slot = nullptr;
    }
}

bool CModbusSlaveTable::SetTagHandle(int area, int address, CTagItem* tag)
{
    if (!Contains(area, address))
        return false;
    CArea& a = m_areas[static_cast<std::size_t>(area)];
    const auto index = static_cast<std::size_t>(address - 1);
    const auto extent = static_cast<std::uint16_t>(tag ? std::clamp(tag->GetRegisterCount(), 0, kModbusAreaSize) : 0);
    CTagItem* current = a.slots[index];
    if (current == tag) {
        if (tag && a.extents[index] != extent) {  // registered again after its type changed
            Cover(a, address, a.extents[index], -1);
            a.extents[index] = extent;
            Cover(a, address, extent, 1);
        }
        return true;
    }
    Release(area, address);
    if (!tag)
        return true;
    // The old slot is released only if it still holds this tag, and before the new area and
    // address overwrite the place recorded in the tag.
    if (tag->m_pSlaveTable && tag->m_pSlaveTable->GetTagHandle(tag->m_nSlotArea, tag->m_nSlotAddr) == tag)
        tag->m_pSlaveTable->Release(tag->m_nSlotArea, tag->m_nSlotAddr);
    a.slots[index] = tag;
    a.extents[index] = extent;
    Cover(a, address, extent, 1);
    tag->m_pSlaveTable = this;
    tag->m_nSlotArea = area;
    tag->m_nSlotAddr = address;
    return true;
}

void CModbusSlaveTable::Clear()
{
    for (int area = 0; area < kModbusAreaCount; ++area)
        for (int address = 1; address <= static_cast<int>(m_areas[static_cast<std::size_t>(area)].slots.size());
             ++address)
            Release(area, address);
}

int CModbusSlaveTable::LongestFreeRun(const CArea& area) const
{
    if (area.longestFreeRun < 0) {
        int longest = 0, run = 0;
        for (int r = 1; r <= kModbusAreaSize; ++r) {
            run = area.cover[static_cast<std::size_t>(r)] == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        area.longestFreeRun = longest;
    }
    return area.longestFreeRun;
}

int CModbusSlaveTable::FindFreeRun(int area, int count, int from, const CTagItem* except) const
{
    if (area < 0 || area >= kModbusAreaCount)
        return 0;
    const CArea& a = m_areas[static_cast<std::size_t>(area)];
    int ownFirst = 1, ownLast = 0;  // the registers `except` covers here
    if (except && except->m_pSlaveTable == this && except->m_nSlotArea == area &&
        GetTagHandle(area, except->m_nSlotAddr) == except) {
        ownFirst = except->m_nSlotAddr;
        ownLast = ownFirst + a.extents[static_cast<std::size_t>(ownFirst - 1)] - 1;
    }
    const bool ownNone = ownLast < ownFirst;
    // With registers of its own to ignore, a tag may fit where the cached run says nothing is long
    // enough, so the shortcut applies only without them.
    if (ownNone && count > LongestFreeRun(a))
        return 0;
    auto taken = [&](int r) {
        const int own = r >= ownFirst && r <= ownLast ? 1 : 0;
        // The tag's own cover counts for one; a register it shares with another tag has 2 and
        // stays taken.
        return a.cover[static_cast<std::size_t>(r)] > own;
    };
    // A run of `count` registers starting at s must end at s + count - 1 <= 1024.
    auto firstRun = [&](int begin, int lastStart) {
        int run = 0;
        for (int r = begin; r <= kModbusAreaSize; ++r) {
            const int start = r - count + 1;
            if (start > lastStart)
                break;
            run = taken(r) ? 0 : run + 1;
            if (run >= count && start >= begin)
                return start;
        }
        return 0;
    };
    if (count <= 0)  // an empty run is free wherever it starts inside the area
        return from >= 1 && from <= kModbusAreaSize - count + 1 ? from : (1 < from ? 1 : 0);
    if (from >= 1) {
        if (const int found = firstRun(from, kModbusAreaSize))
            return found;
    }
    // Starts below from are tried last, and such a run may reach past from: count 4 from 1022
    // cannot fit upward, but 1021 to 1024 can be found here.
    return firstRun(1, from - 1);
}
