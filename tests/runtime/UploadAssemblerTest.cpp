// The receiving side of an upload: which packets are acknowledged, and when a project is taken.
#include "gateway/Md5.h"
#include "gateway/UploadPacket.h"
#include "runtime/UploadReceiver.h"

#include <gtest/gtest.h>

namespace {

struct CSent {
    bool acknowledged;
    std::string variable; // the first variable of the project taken, "" when none
};

// Hands the packets to one assembler in order and gives back one outcome per packet, so index i of
// the result belongs to packet i. An acknowledgement must also pass IsAcknowledgement and carry
// the kind of the packet it answers in its first byte; a mismatch fails the test here, not in the
// caller's comparison.
std::vector<CSent> Feed(CUploadAssembler& assembler, const std::vector<CUploadPacket>& packets)
{
    std::vector<CSent> outcome;
    for (const CUploadPacket& p : packets) {
        const auto step = assembler.Take(p.Data(), p.Length());
        if (step.m_ack) {
            EXPECT_TRUE(IsAcknowledgement(step.m_ack->data(), step.m_ack->size()));
            EXPECT_EQ((*step.m_ack)[0], p.Kind());
        }
        // Three results stay distinct: "" when the step took no project, "(no variable)" when it
        // took one with an empty Vars, and otherwise the first ItemID.
        std::string variable;
        if (step.m_project && !step.m_project->Vars.empty())
            variable = step.m_project->Vars[0].ItemID;
        else if (step.m_project)
            variable = "(no variable)";
        outcome.push_back({step.m_ack.has_value(), variable});
        // Called after every packet, refused ones included, and only once the step has been read.
        // The last test leaves this call out.
        assembler.Absorb();
    }
    return outcome;
}

// A project of 1018 + n bytes (0 < n < 1018) whose first variable is named so.
std::string ProjectText(const std::string& variable)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VMP WhichPort=\"2\"><Vars><Tag ItemID=\"" + variable
                       + "\" DataType=\"1\"/>";
    // Each padding element is 58 bytes, so the loop stops between 1400 and 1457 and the 13 closing
    // bytes bring the text to 1413 to 1470. That needs two data packets, provided the name is
    // short enough for the opening to stay under 1400.
    while (text.size() < 1400)
        text += "<Tag ItemID=\"Counter\" DataType=\"3\" Description=\"padding\"/>";
    return text + "</Vars></VMP>";
}

struct CFilePackets {
    // Filled by Digest() while start is being initialised, and kept so that a case can announce
    // the right digest with another size.
    std::uint8_t digest[16];
    CUploadPacket start, first, second, end;

    // The text must hold at least 1018 bytes: first reads that many unconditionally, and the
    // length of second would wrap below it. A text of 1500 bytes splits into 1018 and 482. The
    // last argument numbers the packets 0 to 3 in sending order.
    explicit CFilePackets(const std::string& text)
        : start(MakeStartPacket(static_cast<std::uint32_t>(text.size()), Digest(text), 0)),
          first(MakeDataPacket(reinterpret_cast<const std::uint8_t*>(text.data()), 1018, 1)),
          second(MakeDataPacket(reinterpret_cast<const std::uint8_t*>(text.data()) + 1018,
                                static_cast<std::uint16_t>(text.size() - 1018), 2)),
          end(MakeEndPacket(3))
    {
    }

    const std::uint8_t* Digest(const std::string& text)
    {
        CMd5 md5;
        md5.Update(text.data(), text.size());
        md5.Final(digest);
        return digest;
    }
};

} // namespace

TEST(UploadAssemblerTest, AcknowledgesOnlyWhatFitsTheAnnouncedFile)
{
    const std::string text = ProjectText("Level");
    // Both bounds guard the split in CFilePackets: second must carry something, and no more than
    // 1017 bytes.
    ASSERT_GT(text.size(), 1018u);
    ASSERT_LT(text.size(), 2036u);
    const CFilePackets file(text);
    const CUploadPacket& start = file.start;
    const CUploadPacket& first = file.first;
    const CUploadPacket& second = file.second;
    const CUploadPacket& end = file.end;
    const auto size = static_cast<std::uint32_t>(text.size());
    std::uint8_t wrong[16] = {1};
    const std::uint8_t zero[16] = {};
    const CFilePackets other(ProjectText("Pressure"));
    const CFilePackets noProject(std::string(1500, 'x'));
    const CFilePackets otherRoot("<Project>" + std::string(1500, ' ') + "</Project>");

    // acks has one entry per packet, while variable is compared with the outcome of the last
    // packet only.
    struct Case {
        const char* what;
        std::vector<CUploadPacket> packets;
        std::vector<bool> acks;
        std::string variable;
    };
    // A refusal is expected at the packet that reveals the problem. With 1000 bytes announced, the
    // start is acknowledged and the 1018 bytes of first are not; a wrong digest or unusable
    // content shows only at the end packet, after three acknowledgements.
    const Case cases[] = {
        {"whole transfer", {start, first, second, end}, {true, true, true, true}, "Level"},
        {"data missing", {start, first, end}, {true, true, false}, ""},
        {"out of order", {start, second}, {true, false}, ""},
        {"no start", {first, end}, {false, false}, ""},
        {"wrong digest", {MakeStartPacket(size, wrong, 0), first, second, end}, {true, true, true, false}, ""},
        {"beyond the size", {MakeStartPacket(1000, file.digest, 0), first}, {true, false}, ""},
        {"empty file, no project", {MakeStartPacket(0, zero, 0), MakeEndPacket(1)}, {true, false}, ""},
        {"not markup, right digest", {noProject.start, noProject.first, noProject.second, noProject.end},
         {true, true, true, false}, ""},
        {"other root, right digest", {otherRoot.start, otherRoot.first, otherRoot.second, otherRoot.end},
         {true, true, true, false}, ""},
        {"a new start begins again", {start, first, start, first, second, end}, {true, true, true, true, true, true}, "Level"},
        {"a second transfer replaces a half-finished one", {other.start, other.first, start, first, second, end},
         {true, true, true, true, true, true}, "Level"},
        {"a transfer after a refused one", {noProject.start, noProject.first, noProject.second, noProject.end, start,
                                            first, second, end},
         {true, true, true, false, true, true, true, true}, "Level"},
    };
    for (const Case& c : cases) {
        // A new assembler for each case keeps a refused transfer from affecting the next one;
        // cases about such leftovers put both transfers in one packet list.
        CUploadAssembler assembler;
        const auto outcome = Feed(assembler, c.packets);
        // Must stop the test on a mismatch, because the loop below indexes acks by the outcome's
        // positions.
        ASSERT_EQ(outcome.size(), c.acks.size()) << c.what;
        for (std::size_t i = 0; i < outcome.size(); ++i)
            EXPECT_EQ(outcome[i].acknowledged, c.acks[i]) << c.what << ", packet " << i;
        EXPECT_EQ(outcome.back().variable, c.variable) << c.what;
    }
    CUploadAssembler assembler;
    const std::uint8_t noise[3] = {1, 0, 0};
    const auto step = assembler.Take(noise, sizeof noise);
    EXPECT_FALSE(step.m_ack);
    EXPECT_FALSE(step.m_strError.empty());
}

TEST(UploadAssemblerTest, TakesTheSameProjectWhetherOrNotAbsorbIsCalled)
{
    const CFilePackets file(ProjectText("Level"));
    CUploadAssembler assembler;
    std::optional<CRuntimeProject> project;
    // Each step overwrites project, so what remains is the result of the end packet alone.
    for (const CUploadPacket* p : {&file.start, &file.first, &file.second, &file.end})
        project = assembler.Take(p->Data(), p->Length()).m_project;
    ASSERT_TRUE(project);
    EXPECT_EQ(project->Vars.at(0).ItemID, "Level");
}
