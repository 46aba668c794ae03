// The map of the gateway's Modbus slave table: for each area and register address the tag that
// occupies that register. One table per document; every tag remembers the table it is in.
#pragma once

#include <array>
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

private:
    bool Contains(int area, int address) const;
    void Release(int area, int address);

    std::array<std::vector<CTagItem*>, kModbusAreaCount> m_slots;
};
