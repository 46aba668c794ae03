#include "model/ModbusLinking.h"

#include "model/Channel.h"
#include "model/DataTypes.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/ModbusSlaveTable.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The area's text for messages; an unknown code shows as its number.
std::string AreaLabel(int area)
{
    std::string text = ModbusAreaText(area);
    return text.empty() ? IntToText(area) : text;
}

void LogFailedToPlace(const CTagItem& tag)
{
    LogEvent(EVENT_ERROR,
             FormatText(LoadResString(IDS_MODBUS_REGISTER_IS_FULL_FAILED_TO_LINK), {AreaLabel(tag.ModbusType), tag.GetFullName()}));
}

bool FitsInArea(int address, int count)
{
    return address >= 1 && address <= kModbusAreaSize - count + 1;
}

// The first free run of `count` registers from the wanted address upward, then from 1 below
// it; every tag's whole run (String 128) is taken, the tag itself excepted.
bool SearchFreeRun(CModbusSlaveTable& table, CTagItem& tag, int count)
{
    const int area = tag.ModbusType;
    if (area < 0 || area >= kModbusAreaCount) {
        tag.Unregister();
        LogFailedToPlace(tag);
        return false;
    }
    const int wanted = tag.ModbusAddr;
    const int start = wanted >= 1 && wanted <= kModbusAreaSize ? wanted : 1;
    tag.ModbusAddr = start;

    int found = table.FindFreeRun(area, count, start, &tag);
    if (found != 0) {
        tag.ModbusAddr = found;
        if (!table.SetTagHandle(area, found, &tag))
            found = 0;  // outside the block the table defines
    }
    if (found == 0) {
        tag.ModbusAddr = start;
        tag.Unregister();
        LogFailedToPlace(tag);
        return false;
    }
    if (found != wanted)
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_MODBUS_REGISTER_TYPE_ADDRESS_ADJUST_TO),
                                         {tag.GetFullName(), tag.GetModbusTypeText(), IntToText(found)}));
    return true;
}

bool HoldsItself(const CModbusSlaveTable& table, const CTagItem& tag)
{
    return table.GetTagHandle(tag.ModbusType, tag.ModbusAddr) == &tag;
}

// Registers the tag at its stored address when that slot is free, else reports the tag that
// holds it. False on a duplicate or a tag that could not be placed.
bool PlaceForCheck(CModbusSlaveTable& table, CTagItem& tag)
{
    CTagItem* holder = table.GetTagHandle(tag.ModbusType, tag.ModbusAddr);
    if (holder == &tag)
        return FitsInArea(tag.ModbusAddr, tag.GetRegisterCount()) || tag.LinkByArea(table);
    if (holder) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_BETWEEN_WITH_MODBUS_REGISTER_ADDRESS_IS_DUPLICATE),
                                         {tag.GetFullName(), holder->GetFullName(), IntToText(tag.ModbusAddr)}));
        return false;
    }
    return tag.RegisterModbusAddress(table);
}

// Reports every tag registered at one of the tag's further registers. False when there is one.
bool ReportOverlapsAfter(const CModbusSlaveTable& table, const CTagItem& tag)
{
    bool ok = true;
    const int last = std::min(tag.ModbusAddr + tag.GetRegisterCount() - 1, kModbusAreaSize);
    for (int r = tag.ModbusAddr + 1; r <= last; ++r)
        if (const CTagItem* other = table.GetTagHandle(tag.ModbusType, r); other && other != &tag) {
            LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_BETWEEN_WITH_MODBUS_REGISTER_ADDRESS_IS_OVERLAPPING),
                                             {tag.GetFullName(), other->GetFullName(), IntToText(r)}));
            ok = false;
        }
    return ok;
}

// Reports every tag registered below the tag whose registers reach its first one.
bool ReportOverlapsBefore(const CModbusSlaveTable& table, const CTagItem& tag)
{
    bool ok = true;
    const int longest = DataTypeRegisterCount(DATATYPE_STRING);
    for (int b = std::max(1, tag.ModbusAddr - longest + 1); b < tag.ModbusAddr; ++b)
        if (const CTagItem* other = table.GetTagHandle(tag.ModbusType, b);
            other && other != &tag && b + other->GetRegisterCount() - 1 >= tag.ModbusAddr) {
            LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_BETWEEN_WITH_MODBUS_REGISTER_ADDRESS_IS_OVERLAPPING),
                                             {tag.GetFullName(), other->GetFullName(), IntToText(tag.ModbusAddr)}));
            ok = false;
        }
    return ok;
}

} // namespace

bool CTagItem::LinkBitAddress(CModbusSlaveTable& table)
{
    return SearchFreeRun(table, *this, GetRegisterCount());
}

bool CTagItem::LinkRegisterAddress(CModbusSlaveTable& table)
{
    if (DataType >= DATATYPE_BOOLEAN && DataType <= DATATYPE_DOUBLE)
        return SearchFreeRun(table, *this, GetRegisterCount());
    Unregister();
    LogFailedToPlace(*this);
    return false;
}

bool CTagItem::LinkByArea(CModbusSlaveTable& table)
{
    if (ModbusType == 0 || ModbusType == 1)
        return LinkBitAddress(table);
    if (ModbusType == 2 || ModbusType == 3)
        return LinkRegisterAddress(table);
    Unregister();
    LogFailedToPlace(*this);
    return false;
}

bool CTagItem::RegisterModbusAddress(CModbusSlaveTable& table)
{
    if (ModbusType >= 0 && ModbusType < kModbusAreaCount && FitsInArea(ModbusAddr, GetRegisterCount()) &&
        table.SetTagHandle(ModbusType, ModbusAddr, this) && HoldsItself(table, *this))
        return true;
    return LinkByArea(table);
}

bool CTagItem::LinkModbusAddress(CModbusSlaveTable& table)
{
    if (!PlaceForCheck(table, *this))
        return false;
    const bool after = ReportOverlapsAfter(table, *this);
    const bool before = ReportOverlapsBefore(table, *this);
    return after && before;
}

int GetHighestRegister(const CModbusSlaveTable& table, int area)
{
    int highest = 0;
    for (int a = 1; a <= kModbusAreaSize; ++a)
        if (const CTagItem* tag = table.GetTagHandle(area, a))
            highest = std::max(highest, a + tag->GetRegisterCount() - 1);
    return highest;
}

bool LinkModbusRegisters(const CNodeList& drivers, const CDevice* internalTags, CModbusSlaveTable& table,
                         CModbusLinkSummary& summary)
{
    std::vector<CTagItem*> tags;
    auto collect = [&tags](CTagItem& tag) { tags.push_back(&tag); };
    for (const auto& driverNode : drivers) {
        const auto* driver = static_cast<const CDriver*>(driverNode.get());
        for (std::size_t c = 0; c < driver->GetChannelCount(); ++c) {
            const CChannel* channel = driver->GetChannel(c);
            for (std::size_t d = 0; d < channel->GetDeviceCount(); ++d)
                channel->GetDevice(d)->ForEachTag(collect);
        }
    }
    if (internalTags)
        for (const auto& tag : internalTags->GetTags())
            tags.push_back(tag.get());

    // First every tag takes its place, so that the overlap test sees all of them; each overlap
    // is then reported once, by the lower of the two tags.
    bool ok = true;
    summary.SaveHistory = 0;
    for (CTagItem* tag : tags) {
        if (!PlaceForCheck(table, *tag))
            ok = false;
        if (tag->SaveToHistory > 0)
            summary.SaveHistory = 1;
    }
    for (const CTagItem* tag : tags)
        if (HoldsItself(table, *tag) && !ReportOverlapsAfter(table, *tag))
            ok = false;

    summary.Beep = !ok && !drivers.IsEmpty();
    if (ok)
        LogEventRes(EVENT_INFO, IDS_SUCCEED_TO_LINK_MODBUS_REGISTER);
    const std::string registerNumber = LoadResString(IDS_REGISTER_NUMBER);
    std::array<int*, kModbusAreaCount> counts = {&summary.BO, &summary.BI, &summary.AI, &summary.AO};
    for (int area = 0; area < kModbusAreaCount; ++area) {
        *counts[static_cast<std::size_t>(area)] = GetHighestRegister(table, area);
        LogEvent(EVENT_INFO, ModbusAreaText(area) + " " +
                                 FormatText(registerNumber, {IntToText(*counts[static_cast<std::size_t>(area)])}));
    }
    return ok;
}
