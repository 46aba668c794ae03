/*
 * Builds and parses the datagrams of an upload and cuts a project file into a queue of them.
 * Packets begin with a kind byte and a big-endian 16-bit sequence number, written by the Put
 * helpers and read back by the Get helpers. The queue lays out start, data and end packets so that
 * a packet's index is its sequence number, while the parser and the acknowledgement maker serve
 * the receiving side.
 */
#include "gateway/UploadPacket.h"

#include "gateway/Md5.h"

#include <algorithm>
#include <cstring>

namespace {

// High byte first whatever the host's byte order: 0x1234 goes out as 0x12, 0x34.
void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

void PutU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

std::uint16_t GetU16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }

// Each byte is widened before its shift, because a uint8_t promotes to a signed int, which 0x80 <<
// 24 does not fit.
std::uint32_t GetU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// sizeof counts the terminator, hence 14 - 1 = 13. The tag starts at byte 23, after kind (1),
// sequence (2), size (4) and digest (16), and ends the packet at 36.
constexpr std::size_t kTagLength = sizeof kUploadStartTag - 1;
static_assert(kTagLength == 13 && 23 + kTagLength == kUploadStartLength);

}  // namespace

CUploadPacket::CUploadPacket(const std::uint8_t* bytes, std::size_t length, std::uint16_t sequence)
    : m_data(bytes, bytes + std::min(length, kCapacity)), m_sequence(sequence)
{
}

CUploadPacket MakeStartPacket(std::uint32_t fileSize, const std::uint8_t digest[16], std::uint16_t sequence)
{
    std::uint8_t p[kUploadStartLength] = {};
    p[0] = UPLOAD_START;
    PutU16(p + 1, sequence);
    PutU32(p + 3, fileSize);
    std::memcpy(p + 7, digest, 16);
    std::memcpy(p + 23, kUploadStartTag, kTagLength);
    return CUploadPacket(p, sizeof p, sequence);
}

CUploadPacket MakeDataPacket(const std::uint8_t* bytes, std::uint16_t n, std::uint16_t sequence)
{
    // The cut comes before the copy because the buffer below has room for 1018 file bytes.
    n = std::min<std::uint16_t>(n, kUploadMaxData);
    std::uint8_t p[kUploadDataHeader + kUploadMaxData] = {};
    p[0] = UPLOAD_DATA;
    PutU16(p + 1, sequence);
    PutU16(p + 3, n);
    if (n > 0)
        std::memcpy(p + kUploadDataHeader, bytes, n);
    // Passes on the used part alone: 10 file bytes make a 15-byte packet, and the parser insists
    // on that exact length.
    return CUploadPacket(p, kUploadDataHeader + n, sequence);
}

CUploadPacket MakeEndPacket(std::uint16_t sequence)
{
    // Bytes 3 and 4 stay zero; the parser rejects an end packet with anything else there.
    std::uint8_t p[kUploadEndLength] = {};
    p[0] = UPLOAD_END;
    PutU16(p + 1, sequence);
    return CUploadPacket(p, sizeof p, sequence);
}

bool ParseUploadPacket(const std::uint8_t* bytes, std::size_t length, CUploadPacketFields& fields, std::string& error)
{
    fields = {};
    // Five bytes is the shortest packet, so the reads at offsets 1 and 3 below stay inside the
    // datagram for each kind.
    if (bytes == nullptr || length < kUploadEndLength) {
        error = "packet shorter than 5 bytes";
        return false;
    }
    fields.Kind = bytes[0];
    fields.Sequence = GetU16(bytes + 1);
    switch (fields.Kind) {
    case UPLOAD_START:
        if (length != kUploadStartLength) {
            error = "start packet of " + std::to_string(length) + " bytes";
            return false;
        }
        if (std::memcmp(bytes + 23, kUploadStartTag, kTagLength) != 0) {
            error = "start packet without its tag text";
            return false;
        }
        fields.FileSize = GetU32(bytes + 3);
        std::memcpy(fields.Digest, bytes + 7, 16);
        return true;
    case UPLOAD_DATA: {
        const std::uint16_t n = GetU16(bytes + 3);
        if (n == 0 || n > kUploadMaxData || length != kUploadDataHeader + n) {
            error = "data packet of " + std::to_string(length) + " bytes announcing " + std::to_string(n);
            return false;
        }
        // Points into the caller's datagram, so the payload is valid just as long as those bytes
        // are.
        fields.Payload = bytes + kUploadDataHeader;
        fields.PayloadLength = n;
        return true;
    }
    case UPLOAD_END:
        if (length != kUploadEndLength || GetU16(bytes + 3) != 0) {
            error = "malformed end packet";
            return false;
        }
        return true;
    default:
        error = "unknown packet kind " + std::to_string(fields.Kind);
        return false;
    }
}

CUploadPacket MakeAcknowledgement(std::uint8_t kind, std::uint16_t sequence)
{
    std::uint8_t p[4] = {kind, 0, 0, kUploadAckMark};
    PutU16(p + 1, sequence);
    return CUploadPacket(p, sizeof p, sequence);
}

bool IsAcknowledgement(const std::uint8_t* bytes, std::size_t length)
{
    return bytes != nullptr && length >= 4 && bytes[0] >= UPLOAD_START && bytes[0] <= UPLOAD_END &&
           bytes[3] == kUploadAckMark;
}

bool CUploadQueue::Build(const std::string& path, std::string& error)
{
    // Emptied before the read, so that a failure does not leave the packets of an earlier file
    // queued.
    m_packets.clear();
    CFileDigest file;
    if (!file.LoadFile(path)) {
        error = "cannot read the project file '" + path + "'";
        return false;
    }
    return Build(file, error);
}

bool CUploadQueue::Build(const CFileDigest& file, std::string& error)
{
    m_packets.clear();
    const std::uint32_t length = file.Length();
    // Rounds up: 1019 bytes give (1019 + 1017) / 1018 = 2 packets, and an empty file gives none.
    const std::size_t dataPackets = (std::size_t(length) + kUploadMaxData - 1) / kUploadMaxData;
    // Start and end packet included, every sequence number must fit 16 bits without repeating:
    // the gateway could not tell two packets of one number apart.
    if (dataPackets + 2 > 0x10000) {
        error = "the project file is too large to upload (" + std::to_string(length) + " bytes)";
        return false;
    }
    m_packets.reserve(dataPackets + 2);
    m_packets.push_back(MakeStartPacket(length, file.Digest(), 0));
    for (std::uint32_t offset = 0; offset < length; offset += kUploadMaxData) {
        const auto n = static_cast<std::uint16_t>(std::min<std::uint32_t>(length - offset, kUploadMaxData));
        // The queue's size before the push is the new packet's index, so the first data packet
        // gets 1.
        m_packets.push_back(MakeDataPacket(file.Buffer() + offset, n, static_cast<std::uint16_t>(m_packets.size())));
    }
    m_packets.push_back(MakeEndPacket(static_cast<std::uint16_t>(m_packets.size())));
    return true;
}
