#include "model/DataTypes.h"
#include "model/ModbusSlaveTable.h"
#include "model/TagItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(ModbusSlaveTable, SlotsOutsideTheAreasReadAsNoneAndAreNeverStored)
{
    CModbusSlaveTable table;
    CTagItem tag;
    const std::pair<int, int> outside[] = {{0, 0}, {0, 1025}, {-1, 1}, {4, 1}, {3, 65537}, {0, -65535}};
    for (auto [area, address] : outside) {
        EXPECT_FALSE(table.SetTagHandle(area, address, &tag)) << area << "/" << address;
        EXPECT_EQ(table.GetTagHandle(area, address), nullptr);
    }
    // 65537 is not cut to 16 bits: address 1 stays free.
    EXPECT_EQ(table.GetTagHandle(3, 1), nullptr);
    EXPECT_FALSE(tag.IsRegistered());

    for (int area = 0; area < 4; ++area)
        for (int address : {1, 1024}) {
            EXPECT_TRUE(table.SetTagHandle(area, address, &tag));
            EXPECT_EQ(table.GetTagHandle(area, address), &tag);
        }
    // A tag holds one slot at a time: the last registration moved it there.
    EXPECT_EQ(table.GetTagHandle(0, 1), nullptr);
    EXPECT_EQ(table.GetTagHandle(3, 1024), &tag);
    EXPECT_TRUE(table.SetTagHandle(3, 1024, nullptr));
    EXPECT_FALSE(tag.IsRegistered());
}

TEST(ModbusSlaveTable, DefineDataBlockLimitsAnArea)
{
    CModbusSlaveTable table;
    CTagItem tag;
    ASSERT_TRUE(table.SetTagHandle(2, 100, &tag));
    EXPECT_FALSE(table.DefineDataBlock(4, 1024));
    EXPECT_FALSE(table.DefineDataBlock(2, 1025));
    EXPECT_TRUE(table.DefineDataBlock(2, 50));
    EXPECT_FALSE(tag.IsRegistered());
    EXPECT_FALSE(table.SetTagHandle(2, 51, &tag));
    EXPECT_TRUE(table.SetTagHandle(2, 50, &tag));
    EXPECT_TRUE(table.DefineDataBlock(2, 1024));
    EXPECT_EQ(table.GetTagHandle(2, 50), nullptr);
}

TEST(ModbusSlaveTable, ADestroyedTagClearsOnlyTheSlotThatHoldsIt)
{
    CModbusSlaveTable table;
    auto first = std::make_unique<CTagItem>();
    CTagItem second;
    ASSERT_TRUE(table.SetTagHandle(3, 7, first.get()));
    ASSERT_TRUE(table.SetTagHandle(3, 7, &second));  // registered over the first
    EXPECT_FALSE(first->IsRegistered());
    first.reset();
    EXPECT_EQ(table.GetTagHandle(3, 7), &second);

    {
        CTagItem third;
        ASSERT_TRUE(table.SetTagHandle(0, 9, &third));
    }
    EXPECT_EQ(table.GetTagHandle(0, 9), nullptr);
}

TEST(ModbusSlaveTable, AMovedTagLeavesAnotherTagsSlotAlone)
{
    CModbusSlaveTable table;
    CTagItem moving, other;
    moving.ModbusType = 3;
    moving.ModbusAddr = 5;
    ASSERT_TRUE(moving.RegisterModbusAddress(table));
    ASSERT_TRUE(table.SetTagHandle(3, 5, &other));  // another tag takes the slot
    moving.ModbusAddr = 20;
    ASSERT_TRUE(moving.RegisterModbusAddress(table));
    EXPECT_EQ(table.GetTagHandle(3, 5), &other);
    EXPECT_EQ(table.GetTagHandle(3, 20), &moving);
    moving.ModbusAddr = 30;
    ASSERT_TRUE(moving.RegisterModbusAddress(table));
    EXPECT_EQ(table.GetTagHandle(3, 20), nullptr);  // its own old slot is emptied
}

TEST(ModbusSlaveTable, TablesAreIndependentAndMayGoFirst)
{
    CTagItem tag;
    auto a = std::make_unique<CModbusSlaveTable>();
    CModbusSlaveTable b;
    ASSERT_TRUE(a->SetTagHandle(1, 3, &tag));
    EXPECT_EQ(b.GetTagHandle(1, 3), nullptr);
    ASSERT_TRUE(b.SetTagHandle(1, 4, &tag));  // moving to another table leaves the first
    EXPECT_EQ(a->GetTagHandle(1, 3), nullptr);
    ASSERT_TRUE(a->SetTagHandle(1, 3, &tag));
    a.reset();  // the tag forgets the table; its destructor must not touch it
    EXPECT_FALSE(tag.IsRegistered());
    EXPECT_EQ(b.GetTagHandle(1, 4), nullptr);
}

// The covered registers follow every registration, move, replacement and release, and a tag
// registered again after its type changed covers its new run.
TEST(ModbusSlaveTable, FreeRunsFollowEveryChangeOfTheSlots)
{
    CModbusSlaveTable table;
    CTagItem wide, narrow, other;
    wide.DataType = DATATYPE_DOUBLE;    // 4 registers
    narrow.DataType = DATATYPE_BOOLEAN; // 1
    other.DataType = DATATYPE_FLOAT;    // 2
    ASSERT_TRUE(table.SetTagHandle(2, 1, &wide));
    EXPECT_EQ(table.FindFreeRun(2, 1, 1, nullptr), 5);
    EXPECT_EQ(table.FindFreeRun(2, 4, 1, &wide), 1) << "the tag's own registers count as free";
    EXPECT_EQ(table.FindFreeRun(2, 2, 1023, nullptr), 1023);
    EXPECT_EQ(table.FindFreeRun(2, 2, 1024, nullptr), 5) << "a run never passes 1024; the search wraps to 1";

    ASSERT_TRUE(table.SetTagHandle(2, 5, &narrow));
    EXPECT_EQ(table.FindFreeRun(2, 1, 2, nullptr), 6);
    ASSERT_TRUE(table.SetTagHandle(2, 1, &other)); // replaces wide: registers 3 and 4 free again
    EXPECT_FALSE(wide.IsRegistered());
    EXPECT_EQ(table.FindFreeRun(2, 2, 1, nullptr), 3);
    ASSERT_TRUE(table.SetTagHandle(2, 3, &narrow)); // moves: register 5 free again
    EXPECT_EQ(table.FindFreeRun(2, 2, 1, nullptr), 4);

    narrow.DataType = DATATYPE_DOUBLE; // registered again with its new type: 3..6
    ASSERT_TRUE(table.SetTagHandle(2, 3, &narrow));
    EXPECT_EQ(table.FindFreeRun(2, 1, 1, nullptr), 7);
    narrow.Unregister();
    EXPECT_EQ(table.FindFreeRun(2, 1, 1, nullptr), 3);

    // A full area answers at once, another area stays free.
    std::vector<std::unique_ptr<CTagItem>> fill;
    for (int address = 3; address <= 1024; ++address) {
        fill.push_back(std::make_unique<CTagItem>());
        ASSERT_TRUE(table.SetTagHandle(2, address, fill.back().get()));
    }
    EXPECT_EQ(table.FindFreeRun(2, 1, 1, nullptr), 0);
    EXPECT_EQ(table.FindFreeRun(2, 2, 500, &other), 1);
    EXPECT_EQ(table.FindFreeRun(3, 128, 1000, nullptr), 1);
    EXPECT_EQ(table.FindFreeRun(4, 1, 1, nullptr), 0);
    fill[500].reset();
    EXPECT_EQ(table.FindFreeRun(2, 1, 1, nullptr), 503);
    table.Clear();
    EXPECT_EQ(table.FindFreeRun(2, 1024, 1, nullptr), 1);
}
