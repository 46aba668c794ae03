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
    LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_MODBUS_REGISTER_IS_FULL_FAILED_TO_LINK),
                                     {AreaLabel(tag.ModbusType), tag.GetPathAndName()}));
}

bool FitsInArea(int address, int count)
{
    return address >= 1 && address <= kModbusAreaSize - count + 1;
}

// Data types that a register area links by a search (Boolean to Double).
bool HasRegisterSearch(int dataType)
{
    return dataType >= DATATYPE_BOOLEAN && dataType <= DATATYPE_DOUBLE;
}

bool IsOneRegisterType(int dataType)
{
    return dataType >= DATATYPE_BOOLEAN && dataType <= DATATYPE_SHORT;
}

// The common frame of the searches: the wanted address is the tag's, the start that address or
// 1 when it lies outside the area; the tag is registered where the finder accepts it, with
// message 153 when that is not the wanted address, or left unregistered at the start with 154.
// `find(start)` gives the address at which a search accepts the tag, 0 when none. (A template
// rather than std::function: the searches run for every tag of a project being opened.)
template <class Finder>
bool PlaceBySearch(CModbusSlaveTable& table, CTagItem& tag, const Finder& find)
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

    int found = find(start);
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
                                         {tag.GetPathAndName(), tag.GetModbusTypeText(), IntToText(found)}));
    return true;
}

// Candidates from the start up to `last`, then from 1 below the start; `step` gives 0 when it
// accepts a candidate, else the next candidate.
template <class Step>
int SearchBySteps(int start, int last, const Step& step)
{
    for (int a = start; a <= last;) {
        const int next = step(a);
        if (next == 0)
            return a;
        a = next;
    }
    for (int a = 1; a < start && a <= last;) {
        const int next = step(a);
        if (next == 0)
            return a;
        a = next;
    }
    return 0;
}

// The registered tags of one area as the stepped searches see them.
class CAreaView {
public:
    CAreaView(const CModbusSlaveTable& table, int area) : m_table(table), m_area(area) {}

    const CTagItem* At(int address) const { return m_table.GetTagHandle(m_area, address); }
    static int Registers(const CTagItem* tag) { return tag->GetRegisterCount(); }
    static bool IsDouble(const CTagItem* tag) { return tag->DataType == DATATYPE_DOUBLE; }
    static bool IsOneRegister(const CTagItem* tag) { return IsOneRegisterType(tag->DataType); }

    // A tag taking 2 or 4 registers at a - 1, or one taking 4 at a - 2 or a - 3.
    bool CoveredByEarlier(int a) const
    {
        const CTagItem* before = At(a - 1);
        if (before && (Registers(before) == 2 || Registers(before) == 4))
            return true;
        for (int back : {2, 3})
            if (const CTagItem* t = At(a - back); t && Registers(t) == 4)
                return true;
        return false;
    }

private:
    const CModbusSlaveTable& m_table;
    int m_area;
};

// Two registers (DWord, Long, Float): T0 and T1 are the tags at a and a + 1.
int TwoRegisterStep(const CAreaView& view, int a)
{
    if (const CTagItem* t1 = view.At(a + 1))
        return a + (CAreaView::Registers(t1) == 2 ? 3 : CAreaView::IsDouble(t1) ? 5 : 2);
    if (const CTagItem* t0 = view.At(a))
        return a + (CAreaView::IsOneRegister(t0) ? 1 : CAreaView::IsDouble(t0) ? 4 : 2);
    if (view.CoveredByEarlier(a))
        return a + 2;
    return 0;
}

// Four registers (Double): T0 to T3 are the tags at a to a + 3, examined from T3 down.
int FourRegisterStep(const CAreaView& view, int a)
{
    using V = CAreaView;
    if (const CTagItem* t3 = view.At(a + 3))
        return a + (V::Registers(t3) == 2 ? 5 : V::IsDouble(t3) ? 7 : 4);
    if (const CTagItem* t2 = view.At(a + 2))
        return a + (V::IsOneRegister(t2) ? 3 : V::Registers(t2) == 2 ? 4 : V::IsDouble(t2) ? 6 : 4);
    if (const CTagItem* t1 = view.At(a + 1))
        return a + (V::IsOneRegister(t1) ? 2 : V::Registers(t1) == 2 ? 3 : V::IsDouble(t1) ? 5 : 4);
    if (const CTagItem* t0 = view.At(a))
        return a + (V::IsOneRegister(t0) ? 1 : V::Registers(t0) == 2 ? 2 : 4);
    if (view.CoveredByEarlier(a))
        return a + 4;
    return 0;
}

// The first free run of the tag's registers (every registered tag's whole run taken, the tag
// itself excepted).
bool SearchFreeRun(CModbusSlaveTable& table, CTagItem& tag, int count)
{
    return PlaceBySearch(table, tag, [&](int start) { return table.FindFreeRun(tag.ModbusType, count, start, &tag); });
}

// The stepped search of a register area for a tag of `count` registers (2 or 4).
bool SearchBySteps(CModbusSlaveTable& table, CTagItem& tag, int count)
{
    return PlaceBySearch(table, tag, [&](int start) {
        tag.Unregister();  // the tag does not stand in its own way
        const CAreaView view(table, tag.ModbusType);
        if (count == 2)
            return SearchBySteps(start, kModbusAreaSize - 1, [&](int a) { return TwoRegisterStep(view, a); });
        return SearchBySteps(start, kModbusAreaSize - 3, [&](int a) { return FourRegisterStep(view, a); });
    });
}

bool HoldsItself(const CModbusSlaveTable& table, const CTagItem& tag)
{
    return table.GetTagHandle(tag.ModbusType, tag.ModbusAddr) == &tag;
}

// The tag holds its slot, or another tag holds it (a duplicate): either way its registers are
// where it says; false for a tag left out of the table.
bool StandsWhereStored(const CModbusSlaveTable& table, const CTagItem& tag)
{
    return table.GetTagHandle(tag.ModbusType, tag.ModbusAddr) != nullptr;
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
    // A tag that its register area does not link (None, String, Time) stays out of the table
    // when it does not fit where it is stored; that is no conflict.
    const bool unlinkedKind = (tag.ModbusType == 2 || tag.ModbusType == 3) && !HasRegisterSearch(tag.DataType);
    return tag.RegisterModbusAddress(table) || unlinkedKind;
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
    if (IsOneRegisterType(DataType))
        return SearchFreeRun(table, *this, 1);
    if (HasRegisterSearch(DataType))
        return SearchBySteps(table, *this, GetRegisterCount());
    Unregister();  // no link: the tag keeps its address, unregistered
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
    const bool placed = PlaceForCheck(table, *this);
    if (!StandsWhereStored(table, *this))
        return placed;  // out of the table: nothing can overlap it
    const bool after = ReportOverlapsAfter(table, *this);
    const bool before = ReportOverlapsBefore(table, *this);
    return placed && after && before;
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

    // First every tag whose register is free takes it, so that the overlap test sees all of
    // them and each overlap is reported once, by the lower of the two tags. Then tag by tag: a
    // duplicate, then the tags its further registers meet.
    bool ok = true;
    summary.SaveHistory = 0;
    std::vector<bool> failed(tags.size(), false);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        CTagItem& tag = *tags[i];
        if (!table.GetTagHandle(tag.ModbusType, tag.ModbusAddr) || HoldsItself(table, tag))
            failed[i] = !PlaceForCheck(table, tag);
        if (tag.SaveToHistory > 0)
            summary.SaveHistory = 1;
    }
    for (std::size_t i = 0; i < tags.size(); ++i) {
        CTagItem& tag = *tags[i];
        if (failed[i]) {
            ok = false;
            continue;
        }
        if (!HoldsItself(table, tag) && !PlaceForCheck(table, tag))
            ok = false;  // a duplicate, reported
        if (StandsWhereStored(table, tag) && !ReportOverlapsAfter(table, tag))
            ok = false;
    }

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
