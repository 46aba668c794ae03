/*
 * Produces item values from a step counter, checks written texts against the item's data type, and
 * keeps the written ones. Reset builds the entries and a name index into them; Read and Write go
 * through that index under the mutex. Read computes a simulated value on demand, so nothing has to
 * be updated between reads, until a successful Write puts a stored reading in its place.
 */
#include "runtime/LiveValues.h"

#include "model/DataTypes.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <numbers>

namespace {

std::string Decimal(double value)
{
    std::array<char, 32> buffer{};
    // Six significant digits, independent of the locale: 10.4528463 becomes "10.4528". to_chars
    // writes no terminating null, so the string is cut at result.ptr.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 6);
    return std::string(buffer.data(), result.ptr);
}

std::string LocalTimeText(std::time_t now)
{
    std::tm local{};
    if (!localtime_r(&now, &local))
        return "1970-01-01 00:00:00";
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return buffer;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool IntegerWithin(std::string_view text, long long lowest, long long highest)
{
    text = TrimBlanks(text);
    // from_chars accepts no leading plus sign, so one is taken off first.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters as in "12a", and the error check refuses numbers
    // too long for long long. "70000" parses but fails the Word limit of 65535.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && value >= lowest &&
           value <= highest;
}

bool FiniteNumber(std::string_view text, double largest)
{
    text = TrimBlanks(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence the finite check. For Float, "1e39" parses as a
    // double but lies above the largest float and is refused.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(value) &&
           std::fabs(value) <= largest;
}

// "YYYY-MM-DD hh:mm:ss", the form in which time values are read.
bool TimeText(std::string_view text)
{
    // Length and separators come first, so that the field offsets below stay inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    const auto field = [text](std::size_t at, std::size_t length, int lowest, int highest) {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, value);
        // The number must fill its whole field; one that stops early at another character is
        // refused.
        return error == std::errc() && end == text.data() + at + length && value >= lowest && value <= highest;
    };
    return field(0, 4, 1970, 9999) && field(5, 2, 1, 12) && field(8, 2, 1, 31) && field(11, 2, 0, 23) &&
           field(14, 2, 0, 59) && field(17, 2, 0, 59);
}

} // namespace

bool ValueFitsDataType(int dataType, std::string_view text)
{
    switch (dataType) {
    case DATATYPE_BOOLEAN: {
        // Case matters here: "True" is refused.
        const std::string_view t = TrimBlanks(text);
        return t == "0" || t == "1" || t == "true" || t == "false";
    }
    case DATATYPE_WORD:
        return IntegerWithin(text, 0, 65535);
    case DATATYPE_SHORT:
        return IntegerWithin(text, -32768, 32767);
    case DATATYPE_DWORD:
        return IntegerWithin(text, 0, 4294967295LL);
    case DATATYPE_LONG:
        return IntegerWithin(text, -2147483648LL, 2147483647LL);
    case DATATYPE_FLOAT:
        return FiniteNumber(text, std::numeric_limits<float>::max());
    case DATATYPE_DOUBLE:
        return FiniteNumber(text, std::numeric_limits<double>::max());
    case DATATYPE_STRING:
        return true;
    case DATATYPE_TIME:
        return TimeText(text);
    default:
        return false;
    }
}

std::string SimulatedValue(int dataType, std::uint64_t step, std::uint32_t phase, std::time_t now)
{
    // The phase shifts the item along its sequence, so items of one type show different values at
    // the same step.
    const std::uint64_t n = step + phase;
    switch (dataType) {
    case DATATYPE_BOOLEAN:
        return n % 2 ? "1" : "0";
    case DATATYPE_WORD:
        return std::to_string(n % 65536);
    case DATATYPE_SHORT: // a ramp from -100 to 100
        // The remainder is made signed before the subtraction, as unsigned arithmetic would wrap
        // below zero. n = 0 gives -100, 200 gives 100, and 201 starts again at -100.
        return std::to_string(static_cast<long long>(n % 201) - 100);
    case DATATYPE_DWORD:
        return std::to_string(n % 4294967296ULL);
    case DATATYPE_LONG: // a ramp from -1000 to 1000
        return std::to_string(static_cast<long long>(n % 2001) - 1000);
    case DATATYPE_FLOAT: // a sine of period 60 steps, amplitude 100
    case DATATYPE_DOUBLE:
        // n = 15 is a quarter period, where the sine is 1 and the text "100". Taking n modulo 60
        // first keeps the angle small and the result exact in its repetition for large steps.
        return Decimal(100.0 * std::sin(2.0 * std::numbers::pi * static_cast<double>(n % 60) / 60.0));
    case DATATYPE_STRING:
        return "Text " + std::to_string(n);
    case DATATYPE_TIME:
        return LocalTimeText(now);
    default:
        return "0";
    }
}

void CLiveValues::Reset(const std::vector<CRuntimeItem>& items)
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_index.clear();
    for (const CRuntimeItem& item : items) {
        if (m_index.count(item.Name))
            continue; // a name given twice is one item
        // The index is the position the entry gets in the next statement, so it must be taken
        // before the push.
        m_index[item.Name] = m_entries.size();
        // Phases go up by 7 for each item: 0, 7, 14 and so on.
        m_entries.push_back({item, static_cast<std::uint32_t>(m_entries.size() * 7), std::nullopt});
    }
}

std::optional<CItemReading> CLiveValues::Read(const std::string& name, std::uint64_t step, std::time_t now) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_index.find(name);
    if (it == m_index.end())
        return std::nullopt;
    const CEntry& entry = m_entries[it->second];
    // Tested before the written value, so a status item reads "1" whatever was stored for it.
    if (entry.m_item.Status)
        return CItemReading{"1", now};
    // A written reading keeps the time of its write, while simulated ones carry the time of the
    // read.
    if (entry.m_written)
        return entry.m_written;
    return CItemReading{SimulatedValue(entry.m_item.DataType, step, entry.m_nPhase, now), now};
}

WriteOutcome CLiveValues::Write(const std::string& name, const std::string& value, std::time_t now)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_index.find(name);
    if (it == m_index.end())
        return WriteOutcome::UnknownItem;
    CEntry& entry = m_entries[it->second];
    // The order of the checks decides the answer: an unfit text for a read-only item gives
    // ReadOnly, not BadType.
    if (!entry.m_item.Writable)
        return WriteOutcome::ReadOnly;
    if (!ValueFitsDataType(entry.m_item.DataType, value))
        return WriteOutcome::BadType;
    // The text is stored as given, including blanks around a number.
    entry.m_written = CItemReading{value, now};
    return WriteOutcome::Written;
}

std::vector<CRuntimeItem> CLiveValues::Items() const
{
    std::lock_guard lock(m_mutex);
    std::vector<CRuntimeItem> items;
    items.reserve(m_entries.size());
    for (const CEntry& entry : m_entries)
        items.push_back(entry.m_item);
    return items;
}
