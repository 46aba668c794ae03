/*
 * Fixes the byte layout of the upload packets and the way a file is cut into a queue of them. A
 * file becomes a start packet with its size and digest, data packets of up to 1018 bytes and an
 * end packet, with sequence numbers counting from 0. The tests compare packets with literal bytes,
 * or parse a queue back and join its payloads into the original file. Malformed packets and files
 * that cannot be queued must be refused with an error text.
 */
#include "gateway/Md5.h"
#include "gateway/UploadPacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const CUploadPacket& p) { return Bytes(p.Data(), p.Data() + p.Length()); }

// The i / 251 term breaks the 256-byte period of i * 7: byte 0 is 0 but byte 256 is 1. Misplaced
// or repeated pieces therefore show up in the comparison.
Bytes Pattern(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::uint8_t(i * 7 + i / 251);
    return b;
}

// Fills a holder without a file on disk. The digest is computed after the copy, as it covers the
// buffer's contents; for no bytes the holder stays new, with its zero digest.
CFileDigest Holding(const Bytes& bytes)
{
    CFileDigest file;
    if (!bytes.empty()) {
        file.AllocBuffer(static_cast<std::uint32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), file.Buffer());
        file.ComputeDigest(file.Buffer(), file.Length());
    }
    return file;
}

TEST(UploadPacket, StartDataAndEndPacketsByteForByte)
{
    const std::uint8_t digest[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                     0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    // Kind, sequence number and file size with the high byte first, 16 digest bytes and a
    // 13-character tag: 1 + 2 + 4 + 16 + 13 = 36 bytes.
    const Bytes start = {1, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0x90, 0x01, 0x50, 0x98, 0x3c,
                         0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72,
                         'R', 'a', 'd', 'e', 'v', 'a', 'V', 'u', 'v', 'o', 'd', 'o', 'd'};
    EXPECT_EQ(Of(MakeStartPacket(0x01020304, digest, 0x1234)), start);

    const std::uint8_t abc[] = {'a', 'b', 'c'};
    // After kind and sequence number comes a two-byte payload length, which the end packet carries
    // as zero. An acknowledgement has the single byte 6 there instead.
    EXPECT_EQ(Of(MakeDataPacket(abc, 3, 0x0102)), (Bytes{2, 0x01, 0x02, 0x00, 0x03, 'a', 'b', 'c'}));
    EXPECT_EQ(Of(MakeEndPacket(0xfffe)), (Bytes{3, 0xff, 0xfe, 0, 0}));
    EXPECT_EQ(Of(MakeAcknowledgement(UPLOAD_DATA, 0x0203)), (Bytes{2, 0x02, 0x03, 6}));
}

TEST(UploadPacket, QueueByFileSize)
{
    for (std::size_t size : {0u, 1u, 1017u, 1018u, 1019u, 3u * 1018u + 5u}) {
        SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
        const Bytes bytes = Pattern(size);
        const CFileDigest file = Holding(bytes);
        CUploadQueue queue;
        std::string error;
        ASSERT_TRUE(queue.Build(file, error)) << error;
        const auto& packets = queue.Packets();
        // Division rounded up: 0 bytes need no data packet, 1018 need one and 1019 need two. The
        // start and end packets come on top.
        const std::size_t dataPackets = (size + 1017) / 1018;
        ASSERT_EQ(packets.size(), dataPackets + 2);

        Bytes sent;
        for (std::size_t i = 0; i < packets.size(); ++i) {
            CUploadPacketFields f;
            ASSERT_TRUE(ParseUploadPacket(packets[i].Data(), packets[i].Length(), f, error)) << error;
            EXPECT_EQ(f.Sequence, i);
            EXPECT_EQ(packets[i].Sequence(), i);
            const std::uint8_t kind = i == 0 ? UPLOAD_START : i + 1 == packets.size() ? UPLOAD_END : UPLOAD_DATA;
            ASSERT_EQ(f.Kind, kind);
            if (kind == UPLOAD_START) {
                EXPECT_EQ(packets[i].Length(), 36);
                EXPECT_EQ(f.FileSize, size);
                EXPECT_TRUE(std::equal(f.Digest, f.Digest + 16, file.Digest()));
            } else if (kind == UPLOAD_DATA) {
                // Data packets have the indexes 1 to dataPackets, and only the last may be short.
                // For 3059 bytes there are four, the last with 3059 - 3 * 1018 = 5 bytes.
                EXPECT_EQ(f.PayloadLength, i < dataPackets ? 1018 : size - (dataPackets - 1) * 1018);
                sent.insert(sent.end(), f.Payload, f.Payload + f.PayloadLength);
            } else {
                EXPECT_EQ(packets[i].Length(), 5);
            }
        }
        EXPECT_EQ(sent, bytes);
        if (size == 0) {
            // The temporary vector lives until the whole expression is done, so the digest pointer
            // stays valid while the packet is made.
            EXPECT_EQ(Of(packets[0]), Of(MakeStartPacket(0, Bytes(16, 0).data(), 0)));
        }
    }
}

TEST(UploadPacket, QueueRefusesFilesWhoseSequenceNumbersWouldRepeat)
{
    CFileDigest file;
    // 65534 full data packets plus start and end use up all 65536 values of a 16-bit sequence
    // number. One more byte needs another packet, whose number would be 0 again.
    ASSERT_TRUE(file.AllocBuffer(65534u * 1018u + 1u));
    CUploadQueue queue;
    std::string error;
    EXPECT_FALSE(queue.Build(file, error));
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(error.empty());
}

TEST(UploadPacket, QueueOfAnUnreadableFileIsRefused)
{
    CUploadQueue queue;
    std::string error;
    EXPECT_FALSE(queue.Build("/nonexistent-velmora-dir/project.vmp", error));
    EXPECT_TRUE(queue.Empty());
    // The error text must name the file.
    EXPECT_NE(error.find("project.vmp"), std::string::npos);
}

TEST(UploadPacket, ParseRefusesMalformedPackets)
{
    const std::uint8_t digest[16] = {};
    const Bytes start = Of(MakeStartPacket(1, digest, 0));
    Bytes badTag = start;
    // Index 35 is the last byte of the 36-byte start packet and so the last character of its tag.
    badTag[35] = 'x';
    // Each entry breaks one rule. In the last data case 0x03fb is 1019 and all 1019 bytes are
    // present, so only the upper limit can refuse it.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"too short", {3, 0, 1, 0}},
        {"unknown kind", {4, 0, 1, 0, 0}},
        {"start packet cut short", Bytes(start.begin(), start.end() - 1)},
        {"start packet with wrong tag", badTag},
        {"data length larger than the bytes", {2, 0, 1, 0, 3, 'a', 'b'}},
        {"empty data packet", {2, 0, 1, 0, 0}},
        {"data length above 1018", [] { Bytes b(5 + 1019, 0); b[0] = 2; b[3] = 0x03; b[4] = 0xfb; return b; }()},
        {"end packet with a length", {3, 0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        CUploadPacketFields f;
        std::string error;
        EXPECT_FALSE(ParseUploadPacket(c.bytes.data(), c.bytes.size(), f, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(UploadPacket, AcknowledgementTest)
{
    // An acknowledgement has at least four bytes, a kind from 1 to 3 in byte 0 and the value 6 in
    // byte 3.
    const struct {
        Bytes bytes;
        bool acknowledges;
    } cases[] = {
        {{1, 0, 0, 6}, true},
        {{2, 9, 9, 6, 1, 2}, true},  // bytes 1, 2 and the tail are not examined
        {{3, 0, 0, 6}, true},
        {{1, 0, 6}, false},
        {{1, 0, 0, 5}, false},
        {{0, 0, 0, 6}, false},
        {{4, 0, 0, 6}, false},
        {{255, 0, 0, 6}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAcknowledgement(c.bytes.data(), c.bytes.size()), c.acknowledges)
            << "datagram of " << c.bytes.size() << " bytes, byte 0 " << int(c.bytes[0]);
    }
    // A null pointer is refused even with a length that would otherwise do.
    EXPECT_FALSE(IsAcknowledgement(nullptr, 4));
}

}  // namespace
