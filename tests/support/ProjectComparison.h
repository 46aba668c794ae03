// Record-by-record comparison of two projects, for tests that send a project somewhere and
// bring it back: every driver, channel, device, group and tag field, the status tags, the
// internal variables, the script and the document's own settings.
#pragma once

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Group.h"
#include "model/TagItem.h"

#include <gtest/gtest.h>

#include <tuple>

// Every field of the two tags, and that `b` holds its slot in `table` (the table of b's project).
inline void ExpectSameTag(const CTagItem& a, const CTagItem& b, CModbusSlaveTable& table)
{
    // The expectations below print only the field and its values, so the trace adds the tag's full
    // name. Nested in the device, channel and driver traces of the callers, a failure shows the
    // whole path to the tag.
    SCOPED_TRACE(a.GetFullName());
    EXPECT_EQ(a.ItemID, b.ItemID);
    EXPECT_EQ(a.GetFullName(), b.GetFullName());
    EXPECT_EQ(a.RegisterID, b.RegisterID);
    EXPECT_EQ(a.RegisterName, b.RegisterName);
    EXPECT_EQ(a.Address, b.Address);
    EXPECT_EQ(a.DataType, b.DataType);
    EXPECT_EQ(a.ModbusType, b.ModbusType);
    EXPECT_EQ(a.ModbusAddr, b.ModbusAddr);
    EXPECT_EQ(a.SaveToHistory, b.SaveToHistory);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.Digital, b.Digital);
    EXPECT_EQ(a.Writable, b.Writable);
    EXPECT_EQ(a.EnableSubAddr, b.EnableSubAddr);
    EXPECT_EQ(a.SubAddress, b.SubAddress);
    EXPECT_EQ(a.EnableScaling, b.EnableScaling);
    EXPECT_EQ(a.Scaling.MinRawRange, b.Scaling.MinRawRange);
    EXPECT_EQ(a.Scaling.MaxRawRange, b.Scaling.MaxRawRange);
    EXPECT_EQ(a.Scaling.MinEngRange, b.Scaling.MinEngRange);
    EXPECT_EQ(a.Scaling.MaxEngRange, b.Scaling.MaxEngRange);
    // The pointer is compared, not the content: a slot that holds the tag of a's project, or a
    // copy with equal fields, fails. Two tags of b on the same type and address fail too, as the
    // lookup can return only one of them.
    EXPECT_EQ(&b, table.GetTagHandle(b.ModbusType, b.ModbusAddr));
}

// Tags are paired by position, so the same tags in another order count as a difference. The count
// is asserted first because the loop runs to a's count and would otherwise read past a shorter b.
inline void ExpectSameList(const CTagList& a, const CTagList& b, CModbusSlaveTable& table)
{
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (std::size_t i = 0; i < a.GetCount(); ++i)
        ExpectSameTag(*a.GetAt(i), *b.GetAt(i), table);
}

inline void ExpectSameDevice(const CDevice& a, const CDevice& b, CModbusSlaveTable& table)
{
    SCOPED_TRACE(a.GetName());
    EXPECT_EQ(a.GetName(), b.GetName());
    // Both tuples must list the fields in the same order, so a new device field has to be added at
    // the same place in each.
    EXPECT_EQ(std::make_tuple(a.StationID, a.IntervalDelay, a.WordSwap, a.WordAdjacentSpan, a.WordMaxSpan,
                              a.BitAdjacentSpan, a.BitMaxSpan),
              std::make_tuple(b.StationID, b.IntervalDelay, b.WordSwap, b.WordAdjacentSpan, b.WordMaxSpan,
                              b.BitAdjacentSpan, b.BitMaxSpan));
    ExpectSameList(a.GetTags(), b.GetTags(), table);
    ASSERT_EQ(a.GetGroupCount(), b.GetGroupCount());
    for (std::size_t g = 0; g < a.GetGroupCount(); ++g) {
        EXPECT_EQ(a.GetGroup(g)->GetName(), b.GetGroup(g)->GetName());
        ExpectSameList(a.GetGroup(g)->GetTags(), b.GetGroup(g)->GetTags(), table);
    }
    // The status tag is optional: both devices have one or neither has. The assertion must come
    // first, since the block below tests only a's pointer and then dereferences both.
    ASSERT_EQ(a.GetCommStatusTag() != nullptr, b.GetCommStatusTag() != nullptr);
    if (a.GetCommStatusTag())
        ExpectSameTag(*a.GetCommStatusTag(), *b.GetCommStatusTag(), table);
}

inline void ExpectSameChannel(const CChannel& a, const CChannel& b, CModbusSlaveTable& table)
{
    SCOPED_TRACE(a.GetName());
    EXPECT_EQ(a.GetName(), b.GetName());
    // The kinds must be equal before the casts below: only a is examined by dynamic_cast, while b
    // is cast unchecked to the type found for a. Any channel that is not a network channel is
    // taken for a serial one.
    ASSERT_EQ(a.GetChannelKind(), b.GetChannelKind());
    if (auto* na = dynamic_cast<const CNetWorkChannel*>(&a)) {
        auto& nb = static_cast<const CNetWorkChannel&>(b);
        EXPECT_EQ(std::make_tuple(na->IP, na->Port, na->TimeOut), std::make_tuple(nb.IP, nb.Port, nb.TimeOut));
    } else {
        auto& sa = static_cast<const CSerialPortChannel&>(a);
        auto& sb = static_cast<const CSerialPortChannel&>(b);
        EXPECT_EQ(std::make_tuple(sa.Port, sa.Baud, sa.DataBits, sa.Parity, sa.Flow, sa.Stop, sa.TimeOut),
                  std::make_tuple(sb.Port, sb.Baud, sb.DataBits, sb.Parity, sb.Flow, sb.Stop, sb.TimeOut));
    }
    ASSERT_EQ(a.GetDeviceCount(), b.GetDeviceCount());
    for (std::size_t v = 0; v < a.GetDeviceCount(); ++v)
        ExpectSameDevice(*a.GetDevice(v), *b.GetDevice(v), table);
}

// The whole project of `b` against `a`; slots are checked in b's slave table.
inline void ExpectSameProject(const CDoc& a, CDoc& b)
{
    EXPECT_EQ(a.ShowASCII, b.ShowASCII);
    EXPECT_EQ(a.UpdateInterval, b.UpdateInterval);
    EXPECT_EQ(a.GetScript(), b.GetScript());
    CModbusSlaveTable& table = b.SlaveTable();
    ASSERT_EQ(a.Drivers().GetCount(), b.Drivers().GetCount());
    for (std::size_t d = 0; d < a.Drivers().GetCount(); ++d) {
        // The cast is unchecked and relies on the driver list holding nothing but CDriver objects.
        auto* da = static_cast<const CDriver*>(a.Drivers().GetAt(d));
        auto* db = static_cast<const CDriver*>(b.Drivers().GetAt(d));
        SCOPED_TRACE(da->GetName());
        EXPECT_EQ(da->GetName(), db->GetName());
        EXPECT_EQ(da->PluginName, db->PluginName);
        EXPECT_EQ(da->PluginType, db->PluginType);
        EXPECT_EQ(da->PollingTime, db->PollingTime);
        // A failed assertion here leaves the whole function, skipping the remaining drivers and
        // the variables. One inside ExpectSameChannel ends only that call, so the next channel is
        // still compared.
        ASSERT_EQ(da->GetChannelCount(), db->GetChannelCount());
        for (std::size_t c = 0; c < da->GetChannelCount(); ++c)
            ExpectSameChannel(*da->GetChannel(c), *db->GetChannel(c), table);
    }
    // Internal variables pass through the same tag comparison, so they too must hold their slots
    // in b's table.
    ExpectSameList(a.Variables(), b.Variables(), table);
}
