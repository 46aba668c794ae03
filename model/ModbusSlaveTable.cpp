#include "model/ModbusSlaveTable.h"

#include "model/TagItem.h"

CModbusSlaveTable::CModbusSlaveTable()
{
    for (auto& area : m_slots)
        area.assign(kModbusAreaSize, nullptr);
}

CModbusSlaveTable::~CModbusSlaveTable()
{
    Clear();
}

bool CModbusSlaveTable::DefineDataBlock(int area, int size)
{
    if (area < 0 || area >= kModbusAreaCount || size < 0 || size > kModbusAreaSize)
        return false;
    auto& slots = m_slots[static_cast<std::size_t>(area)];
    for (int address = 1; address <= static_cast<int>(slots.size()); ++address)
        Release(area, address);
    slots.assign(static_cast<std::size_t>(size), nullptr);
    return true;
}

bool CModbusSlaveTable::Contains(int area, int address) const
{
    return area >= 0 && area < kModbusAreaCount && address >= 1 &&
           address <= static_cast<int>(m_slots[static_cast<std::size_t>(area)].size());
}

CTagItem* CModbusSlaveTable::GetTagHandle(int area, int address) const
{
    if (!Contains(area, address))
        return nullptr;
    return m_slots[static_cast<std::size_t>(area)][static_cast<std::size_t>(address - 1)];
}

void CModbusSlaveTable::Release(int area, int address)
{
    CTagItem*& slot = m_slots[static_cast<std::size_t>(area)][static_cast<std::size_t>(address - 1)];
    if (slot) {
        slot->m_pSlaveTable = nullptr;
        slot = nullptr;
    }
}

bool CModbusSlaveTable::SetTagHandle(int area, int address, CTagItem* tag)
{
    if (!Contains(area, address))
        return false;
    CTagItem* current = GetTagHandle(area, address);
    if (current == tag)
        return true;
    Release(area, address);
    if (!tag)
        return true;
    if (tag->m_pSlaveTable && tag->m_pSlaveTable->GetTagHandle(tag->m_nSlotArea, tag->m_nSlotAddr) == tag)
        tag->m_pSlaveTable->Release(tag->m_nSlotArea, tag->m_nSlotAddr);
    m_slots[static_cast<std::size_t>(area)][static_cast<std::size_t>(address - 1)] = tag;
    tag->m_pSlaveTable = this;
    tag->m_nSlotArea = area;
    tag->m_nSlotAddr = address;
    return true;
}

void CModbusSlaveTable::Clear()
{
    for (int area = 0; area < kModbusAreaCount; ++area)
        for (int address = 1; address <= static_cast<int>(m_slots[static_cast<std::size_t>(area)].size()); ++address)
            Release(area, address);
}
