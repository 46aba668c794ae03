// The map of the gateway's Modbus slave table: for each area and register address the tag that
// occupies that register. One table per document; every tag remembers the table it is in.
// Beside the slots the table keeps which registers the registered tags cover, so that a search
// for free registers never walks the whole area: a tag covers the registers of its register
// count as it was when the tag was (last) registered, so a tag whose data type changes is
// registered again (or unregistered first, as the readers do).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CTagItem;

inline constexpr int kModbusAreaCount = 4;    // 0 "0X", 1 "1X", 2 "3X", 3 "4X"
inline constexpr int kModbusAreaSize = 1024;  // addresses 1 .. 1024

class CModbusSlaveTable {
public:
    // Four areas of 1024 free slots.
    CModbusSlaveTable();
    // Every tag still registered here forgets the table.
    ~CModbusSlaveTable();
    CModbusSlaveTable(const CModbusSlaveTable&) = delete;
    CModbusSlaveTable& operator=(const CModbusSlaveTable&) = delete;

    // Makes addresses 1 .. size of the area usable and frees every slot of it. False (nothing
    // changed) when the area is outside 0..3 or the size outside 0..1024.
    bool DefineDataBlock(int area, int size);

    // The tag registered at the register; null when it is free or the area or address lies
    // outside the defined blocks.
    CTagItem* GetTagHandle(int area, int address) const;

    // Registers the tag at the register, replacing (and so unregistering) whatever was there and
    // moving the tag away from any slot it held before; a null tag empties the register.
    // False, with nothing stored, when the area or address lies outside the defined blocks.
    bool SetTagHandle(int area, int address, CTagItem* tag);

    // Empties every slot.
    void Clear();

    // The first address from `from` upward, then from 1 below `from`, at which `count`
    // registers in a row lie within 1..1024 and are covered by no registered tag of the area
    // but `except` (may be null); 0 when there is none or the area is outside 0..3.
    int FindFreeRun(int area, int count, int from, const CTagItem* except) const;

private:
    struct CArea {
        std::vector<CTagItem*> slots;         // index address - 1
        std::vector<std::uint16_t> extents;   // registers counted for the slot's tag
        std::vector<std::uint16_t> cover;     // index register 1..1024: tags covering it
        int freeRegisters = kModbusAreaSize;  // registers with cover 0
        mutable int longestFreeRun = -1;      // -1: to be measured again
    };

    bool Contains(int area, int address) const;
    void Release(int area, int address);
    void Cover(CArea& area, int address, int extent, int step);
    int LongestFreeRun(const CArea& area) const;

    std::array<CArea, kModbusAreaCount> m_areas;
};
