/*
 * Fields go into a growing byte vector low byte first and come back through a cursor that moves
 * forward over a borrowed span. The write methods reduce their value to an unsigned bit pattern
 * and pass it to WriteLittleEndian. The fixed-size reads claim their bytes through Take, which
 * checks the bounds and advances the offset, then assemble them with ReadLittleEndian. Fields
 * carry no tags, so a reader must ask for them in the order and with the widths in which they were
 * written.
 */
#include "model/ByteStream.h"

#include "platform/CodePage.h"

#include <bit>
#include <cstring>

namespace {

// UTF-8 to UTF-16 with U+FFFD for every byte that starts no valid sequence.
std::u16string ToUtf16Lossy(std::string_view utf8)
{
    // Valid text is converted in one call; the loop below runs when that conversion fails.
    if (auto whole = Utf8ToWide(utf8))
        return *whole;
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the sequence length, 0 for a byte that cannot lead:
        // 0xC3 >> 5 is 6, so two bytes.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length > 0 && i + length <= utf8.size())
            if (auto one = Utf8ToWide(utf8.substr(i, length))) {
                out += *one;
                i += length;
                continue;
            }
        // Advancing one byte, not the whole length, keeps valid bytes after a bad lead: C3 28
        // gives U+FFFD and then '('.
        out += u'\uFFFD';
        ++i;
    }
    return out;
}

} // namespace

void CByteWriter::WriteLittleEndian(std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void CByteWriter::WriteI32(std::int32_t value)
{
    WriteLittleEndian(static_cast<std::uint32_t>(value), 4);
}

void CByteWriter::WriteU32(std::uint32_t value)
{
    WriteLittleEndian(value, 4);
}

void CByteWriter::WriteU16(std::uint16_t value)
{
    WriteLittleEndian(value, 2);
}

void CByteWriter::WriteDouble(double value)
{
    WriteLittleEndian(std::bit_cast<std::uint64_t>(value), 8);
}

void CByteWriter::WriteText(std::string_view utf8)
{
    const std::u16string units = ToUtf16Lossy(utf8);
    // The count is in UTF-16 units, so a character outside the BMP counts as 2.
    WriteU32(static_cast<std::uint32_t>(units.size()));
    for (char16_t unit : units)
        WriteU16(static_cast<std::uint16_t>(unit));
}

bool CByteReader::Take(std::size_t size, const std::uint8_t*& data)
{
    // Comparing with Remaining() avoids the overflow that m_offset + size could have, and keeps
    // m_offset within the span.
    if (m_failed || size > Remaining()) {
        m_failed = true;
        return false;
    }
    data = m_bytes.data() + m_offset;
    m_offset += size;
    return true;
}

std::uint64_t CByteReader::ReadLittleEndian(const std::uint8_t* data, int size) const
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(data[i]) << (8 * i);
    return value;
}

bool CByteReader::ReadI32(std::int32_t& value)
{
    const std::uint8_t* data = nullptr;
    if (!Take(4, data))
        return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLittleEndian(data, 4)));
    return true;
}

bool CByteReader::ReadU32(std::uint32_t& value)
{
    const std::uint8_t* data = nullptr;
    if (!Take(4, data))
        return false;
    value = static_cast<std::uint32_t>(ReadLittleEndian(data, 4));
    return true;
}

bool CByteReader::ReadU16(std::uint16_t& value)
{
    const std::uint8_t* data = nullptr;
    if (!Take(2, data))
        return false;
    value = static_cast<std::uint16_t>(ReadLittleEndian(data, 2));
    return true;
}

bool CByteReader::ReadDouble(double& value)
{
    const std::uint8_t* data = nullptr;
    if (!Take(8, data))
        return false;
    value = std::bit_cast<double>(ReadLittleEndian(data, 8));
    return true;
}

bool CByteReader::ReadFlag(CFlag32& flag)
{
    std::int32_t value = 0;
    if (!ReadI32(value))
        return false;
    flag = CFlag32(value);
    return true;
}

bool CByteReader::ReadText(std::string& utf8)
{
    std::uint32_t count = 0;
    if (!ReadU32(count))
        return false;
    // Checked before the string is allocated, so a corrupt count cannot demand a huge buffer. With
    // 7 bytes left, a count of 3 passes and 4 fails.
    if (count > Remaining() / 2) {
        m_failed = true;
        return false;
    }
    const std::uint8_t* data = nullptr;
    // Cannot fail here: ReadU32 succeeded and the count was just bounded.
    Take(std::size_t{count} * 2, data);
    std::u16string units(count, u'\0');
    for (std::uint32_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(ReadLittleEndian(data + 2 * std::size_t{i}, 2));
    auto text = WideToUtf8(units);
    if (!text) {
        m_failed = true;
        return false;
    }
    utf8 = std::move(*text);
    return true;
}

bool CByteReader::ReadCount(std::int32_t& count, std::size_t minRecordSize)
{
    std::int32_t value = 0;
    if (!ReadI32(value))
        return false;
    // Dividing avoids overflow in the product: with 10 bytes left and records of 4, at most 2
    // pass. A minimum of 0 turns the upper limit off.
    if (value < 0 || (minRecordSize > 0 && static_cast<std::size_t>(value) > Remaining() / minRecordSize)) {
        m_failed = true;
        return false;
    }
    count = value;
    return true;
}
