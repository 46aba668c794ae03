/*
 * Keeps a bounded queue of numbered messages and builds the Modbus frame texts that can be shown
 * in them. Ids are handed out under the lock, so those in the queue are consecutive, which lets
 * From compute a position instead of searching. The frame functions share no state:
 * MakeModbusFrames composes the bytes, Frame wraps them for the channel, and FrameText turns them
 * into text.
 */
#include "runtime/MessageLog.h"

#include <algorithm>

// Both limits are at least 1; with a batch of 0, From would return nothing however many messages
// wait.
CMessageLog::CMessageLog(std::size_t capacity, std::size_t batch)
    : m_nCapacity(std::max<std::size_t>(capacity, 1))
    , m_nBatch(std::max<std::size_t>(batch, 1))
{
}

void CMessageLog::Add(std::string source, std::string message, std::time_t time)
{
    std::lock_guard lock(m_mutex);
    m_messages.push_back({m_nNextId++, std::move(source), std::move(message), time});
    while (m_messages.size() > m_nCapacity)
        m_messages.pop_front();
}

std::vector<CRuntimeMessage> CMessageLog::From(std::uint32_t first) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CRuntimeMessage> result;
    if (m_messages.empty() || first >= m_nNextId)
        return result;
    const std::uint32_t oldest = m_messages.front().m_nId;
    // With ids 5, 6 and 7 kept, first = 6 starts at index 1, and first = 2 starts at index 0
    // because the older ones are gone.
    std::size_t index = first > oldest ? first - oldest : 0;
    for (; index < m_messages.size() && result.size() < m_nBatch; ++index)
        result.push_back(m_messages[index]);
    return result;
}

std::uint32_t CMessageLog::NextId() const
{
    std::lock_guard lock(m_mutex);
    return m_nNextId;
}

std::uint16_t ModbusCrc(const std::uint8_t* bytes, std::size_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        // Each byte enters the low half and is shifted out lowest bit first. The bytes 01 03 00 00
        // 00 02 give 0x0BC4.
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

std::string FrameText(const std::vector<std::uint8_t>& bytes, FrameForm form)
{
    std::string text;
    if (form == FrameForm::Text) {
        for (std::uint8_t b : bytes)
            text += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
        return text;
    }
    static const char digits[] = "0123456789ABCDEF";
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

namespace {

void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

std::string Frame(bool serial, std::uint16_t transaction, std::vector<std::uint8_t> pdu, FrameForm form)
{
    if (serial) {
        // Computed before the CRC bytes are appended, as it must not cover itself.
        const std::uint16_t crc = ModbusCrc(pdu.data(), pdu.size());
        pdu.push_back(static_cast<std::uint8_t>(crc & 0xFF)); // the CRC goes low byte first
        pdu.push_back(static_cast<std::uint8_t>(crc >> 8));
        return FrameText(pdu, form);
    }
    std::vector<std::uint8_t> frame;
    Put16(frame, transaction);
    Put16(frame, 0); // protocol id
    // The length counts the station byte, with which `pdu` already begins: a read request has 6.
    Put16(frame, static_cast<std::uint16_t>(pdu.size()));
    frame.insert(frame.end(), pdu.begin(), pdu.end());
    return FrameText(frame, form);
}

} // namespace

CFramePair MakeModbusFrames(bool serial, std::uint8_t station, std::uint16_t transaction, std::uint16_t address,
                            const std::vector<std::uint16_t>& registers, FrameForm form)
{
    // With at most 125 registers the byte count is at most 250 and fits its single byte; 128 would
    // wrap to 0. The request asks for the same capped count.
    const std::size_t count = std::min<std::size_t>(registers.size(), 125);
    std::vector<std::uint8_t> request{station, 0x03};
    Put16(request, address);
    Put16(request, static_cast<std::uint16_t>(count));
    std::vector<std::uint8_t> response{station, 0x03, static_cast<std::uint8_t>(count * 2)};
    for (std::size_t i = 0; i < count; ++i)
        Put16(response, registers[i]);
    return {Frame(serial, transaction, std::move(request), form), Frame(serial, transaction, std::move(response), form)};
}
