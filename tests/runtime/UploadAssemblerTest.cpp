// The receiving side of an upload: which packets are acknowledged, and when a file is taken.
#include "gateway/Md5.h"
#include "gateway/UploadPacket.h"
#include "runtime/UploadReceiver.h"

#include <gtest/gtest.h>

namespace {

struct CSent {
    bool acknowledged;
    bool file;
};

std::vector<CSent> Feed(CUploadAssembler& assembler, const std::vector<CUploadPacket>& packets)
{
    std::vector<CSent> outcome;
    for (const CUploadPacket& p : packets) {
        const auto step = assembler.Take(p.Data(), p.Length());
        if (step.m_ack) {
            EXPECT_TRUE(IsAcknowledgement(step.m_ack->data(), step.m_ack->size(), p.Kind()));
        }
        outcome.push_back({step.m_ack.has_value(), step.m_file.has_value()});
    }
    return outcome;
}

} // namespace

TEST(UploadAssemblerTest, AcknowledgesOnlyWhatFitsTheAnnouncedFile)
{
    const std::string text(1500, 'x');
    std::uint8_t digest[16];
    CMd5 md5;
    md5.Update(text.data(), text.size());
    md5.Final(digest);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const CUploadPacket start = MakeStartPacket(1500, digest, 0);
    const CUploadPacket first = MakeDataPacket(bytes, 1018, 1);
    const CUploadPacket second = MakeDataPacket(bytes + 1018, 482, 2);
    const CUploadPacket end = MakeEndPacket(3);
    std::uint8_t wrong[16] = {1};
    const std::uint8_t zero[16] = {};

    struct Case {
        const char* what;
        std::vector<CUploadPacket> packets;
        std::vector<bool> acks;
        bool file;
    };
    const Case cases[] = {
        {"whole transfer", {start, first, second, end}, {true, true, true, true}, true},
        {"data missing", {start, first, end}, {true, true, false}, false},
        {"out of order", {start, second}, {true, false}, false},
        {"no start", {first, end}, {false, false}, false},
        {"wrong digest", {MakeStartPacket(1500, wrong, 0), first, second, end}, {true, true, true, false}, false},
        {"beyond the size", {MakeStartPacket(1000, digest, 0), first}, {true, false}, false},
        {"empty file", {MakeStartPacket(0, zero, 0), MakeEndPacket(1)}, {true, true}, true},
        {"a new start begins again", {start, first, start, first, second, end}, {true, true, true, true, true, true}, true},
    };
    for (const Case& c : cases) {
        CUploadAssembler assembler;
        const auto outcome = Feed(assembler, c.packets);
        ASSERT_EQ(outcome.size(), c.acks.size()) << c.what;
        for (std::size_t i = 0; i < outcome.size(); ++i)
            EXPECT_EQ(outcome[i].acknowledged, c.acks[i]) << c.what << ", packet " << i;
        EXPECT_EQ(outcome.back().file, c.file) << c.what;
    }
    CUploadAssembler assembler;
    const std::uint8_t noise[3] = {1, 0, 0};
    const auto step = assembler.Take(noise, sizeof noise);
    EXPECT_FALSE(step.m_ack);
    EXPECT_FALSE(step.m_strError.empty());
}
