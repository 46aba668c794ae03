// The stand-in's messages: information entries and the frames it exchanges with its devices,
// numbered from 0 in the order they arose.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

struct CRuntimeMessage {
    std::uint32_t m_nId = 0;
    std::string m_strSource; // "Information", or a port followed by " TX:" / " RX:" for frames
    std::string m_strMessage;
    std::time_t m_time = 0;
};

// Thread-safe, bounded: the oldest messages are dropped beyond the capacity, ids keep growing.
class CMessageLog {
public:
    explicit CMessageLog(std::size_t capacity = 1024, std::size_t batch = 100);

    // Appends a message with the next id.
    void Add(std::string source, std::string message, std::time_t time);
    // Add with the source "Information".
    void AddInformation(std::string message, std::time_t time) { Add("Information", std::move(message), time); }
    // The kept messages whose id is first or later, in order, at most one batch of them.
    std::vector<CRuntimeMessage> From(std::uint32_t first) const;
    // The id the next message will get.
    std::uint32_t NextId() const;

private:
    const std::size_t m_nCapacity;
    const std::size_t m_nBatch;
    mutable std::mutex m_mutex;
    std::deque<CRuntimeMessage> m_messages; // guarded by m_mutex
    std::uint32_t m_nNextId = 0;            // guarded by m_mutex
};

// How frames are written into messages: the project's ShowASCII setting (0 hexadecimal, else
// text).
enum class FrameForm { Hex, Text };

// The bytes of a frame as message text: hexadecimal byte pairs ("01 03 00 00 00 02 C4 0B"), or
// text, each printable ASCII byte as its character and every other byte as ".".
std::string FrameText(const std::vector<std::uint8_t>& bytes, FrameForm form);

// A Modbus read request of the device and the device's answer with the values, in the form
// given (FrameText): the RTU form with its CRC on serial channels, the TCP form with its MBAP
// header on network channels.
struct CFramePair {
    std::string m_strRequest;
    std::string m_strResponse;
};
CFramePair MakeModbusFrames(bool serial, std::uint8_t station, std::uint16_t transaction, std::uint16_t address,
                            const std::vector<std::uint16_t>& registers, FrameForm form = FrameForm::Hex);

// The CRC-16 of Modbus RTU frames (polynomial 0xA001, initial 0xFFFF).
std::uint16_t ModbusCrc(const std::uint8_t* bytes, std::size_t length);
