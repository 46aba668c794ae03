// The datagrams of a project upload: start, data and end packets, their acknowledgements, and the
// queue of packets that carries one project file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CFileDigest;

enum UploadPacketKind : std::uint8_t {
    UPLOAD_START = 1,
    UPLOAD_DATA = 2,
    UPLOAD_END = 3,
};

constexpr std::uint16_t kUploadPort = 21818;
constexpr std::size_t kUploadStartLength = 36;
constexpr std::size_t kUploadEndLength = 5;
constexpr std::size_t kUploadDataHeader = 5;
constexpr std::size_t kUploadMaxData = 1018;  // file bytes in one data packet
constexpr char kUploadStartTag[] = "RadevaVuvodod";  // 13 characters, sent without terminator
constexpr std::uint8_t kUploadAckMark = 6;  // byte 3 of every acknowledgement

// One packet as it goes on the wire.
class CUploadPacket {
public:
    static constexpr std::size_t kCapacity = 5200;

    // Copies the bytes; at most kCapacity of them are kept.
    CUploadPacket(const std::uint8_t* bytes, std::size_t length, std::uint16_t sequence);

    const std::uint8_t* Data() const { return m_data.data(); }
    std::uint16_t Length() const { return static_cast<std::uint16_t>(m_data.size()); }
    std::uint16_t Sequence() const { return m_sequence; }
    // Byte 0: UPLOAD_START, UPLOAD_DATA or UPLOAD_END.
    std::uint8_t Kind() const { return m_data.empty() ? 0 : m_data[0]; }

private:
    std::vector<std::uint8_t> m_data;
    std::uint16_t m_sequence;
};

// Each builds one packet with the given sequence number (its low 16 bits go on the wire).
CUploadPacket MakeStartPacket(std::uint32_t fileSize, const std::uint8_t digest[16], std::uint16_t sequence);
// n is cut to 1 .. kUploadMaxData by the caller; more than kUploadMaxData bytes are not sent.
CUploadPacket MakeDataPacket(const std::uint8_t* bytes, std::uint16_t n, std::uint16_t sequence);
CUploadPacket MakeEndPacket(std::uint16_t sequence);

// A received packet taken apart (the gateway's side of the transfer).
struct CUploadPacketFields {
    std::uint8_t Kind = 0;
    std::uint16_t Sequence = 0;
    std::uint32_t FileSize = 0;           // start packet
    std::uint8_t Digest[16] = {};         // start packet
    const std::uint8_t* Payload = nullptr;  // data packet: the file bytes inside the datagram
    std::uint16_t PayloadLength = 0;      // data packet
};

// Parses a start, data or end packet. False with the reason in error for another kind, a wrong
// length, a data length outside 1 .. 1018 or a start packet without its tag text.
bool ParseUploadPacket(const std::uint8_t* bytes, std::size_t length, CUploadPacketFields& fields, std::string& error);

// The acknowledgement of a packet: its kind, the sequence number and the mark 6.
CUploadPacket MakeAcknowledgement(std::uint8_t kind, std::uint16_t sequence);

// True when the datagram is an acknowledgement: at least 4 bytes, byte 0 a packet kind (1, 2 or
// 3, whichever kind was sent), byte 3 the mark 6. Bytes 1 and 2 and anything after byte 3 are not
// examined; false for no bytes.
bool IsAcknowledgement(const std::uint8_t* bytes, std::size_t length);

// The packets that carry one file, in sending order; the sequence number of each is its index.
class CUploadQueue {
public:
    // Reads the file and builds its packets. False with the reason (nothing queued) when the file
    // cannot be read whole or needs more packets than 16-bit sequence numbers can tell apart.
    // An empty file gives the start packet (size 0, digest all zero) and the end packet.
    bool Build(const std::string& path, std::string& error);
    // Builds the packets of digested bytes (file.Length() bytes at file.Buffer()); false as above.
    bool Build(const CFileDigest& file, std::string& error);

    const std::vector<CUploadPacket>& Packets() const { return m_packets; }
    bool Empty() const { return m_packets.empty(); }

private:
    std::vector<CUploadPacket> m_packets;
};
