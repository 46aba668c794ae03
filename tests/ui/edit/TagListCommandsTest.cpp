// The tag-list commands without a window: writes, the clipboard, export and import.
#include "../FakeRecordClipboard.h"
#include "../SampleProject.h"
#include "support/FakeUserInterface.h"

#include "model/ByteStream.h"
#include "model/ClipboardRecords.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/ModbusLinking.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/TagRows.h"
#include "platform/TextUtil.h"
#include "platform/Profile.h"
#include "ui/CommandIds.h"
#include "ui/edit/TagListCommands.h"
#include "ui/edit/UpdateIntervalLogic.h"
#include "ui/edit/WriteValueLogic.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Runs the tag-list commands and the free rule functions beside them with scripted answers in
// place of dialogs, a fake clipboard and a list that collects posted writes. The fixture makes one
// group of the sample project current, then clears the modified flag and the recorded hints, so a
// test sees the effects of its own commands. Command tests compare the returned value with side
// effects: posted pairs, messages, hints, tag counts and files. The monitoring flag and the
// application profile are global, so TearDown resets both. The table-driven command tests run all
// rows on one fixture, so their loops reset the fakes first.
class CFakePrompts : public ITagListPrompts {
public:
    bool AskWriteValue(const CTagItem&, std::string& value) override
    {
        ++valueAsked;
        // An unset answer plays Cancel: the caller's value stays untouched. An empty string would
        // instead be an OK with nothing typed.
        if (!writeValue)
            return false;
        value = *writeValue;
        return true;
    }
    std::string AskExportPath(const std::string& suggested, const std::string& folder) override
    {
        // Recorded before the answer is known, so a cancelled dialog counts too. The export test
        // reads the size of this vector as the number of times the user was asked.
        exportSuggested.push_back(suggested);
        folders.push_back(folder);
        return Next();
    }
    std::string AskImportPath(const std::string& folder) override
    {
        folders.push_back(folder);
        // Samples the global flag at the moment the dialog would be open. Import has put the flag
        // back by the time it returns, so a pause can only be observed from in here.
        monitoringWhileAsked.push_back(g_bMonitoring);
        return Next();
    }
    bool AskUpdateInterval(int& interval) override
    {
        if (!interval_)
            return false;
        // Handed over as it stands, with no clamping in the fake.
        interval = *interval_;
        return true;
    }

    std::optional<std::string> writeValue;
    std::optional<int> interval_;
    std::deque<std::string> paths;  // answers of the file dialogs in order; empty: Cancel
    std::vector<std::string> exportSuggested, folders;
    std::vector<bool> monitoringWhileAsked;
    int valueAsked = 0;

private:
    // Both file dialogs draw from the same queue. An exhausted queue gives the empty string that
    // means Cancel, so a script need not end with one: {"e.txt"} answers the first question and
    // cancels the second.
    std::string Next()
    {
        if (paths.empty())
            return {};
        std::string next = paths.front();
        paths.pop_front();
        return next;
    }
};

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the line ends as written, which the \r\n checks on the CSV rely on. A file
    // that cannot be opened reads as an empty string, so the checks on its content fail.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TagListCommandsTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        // Must come first, because the steps below use the document and the node lookup of the
        // base class.
        SampleProjectTest::SetUp();
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests within one process share the name, which works because TearDown removes the folder
        // each time.
        m_dir = std::filesystem::temp_directory_path() / ("velmora-taglist-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_profile = std::make_unique<CProfile>((m_dir / "profile.ini").string());
        // Only a raw pointer is registered; m_profile keeps ownership and has to outlive the
        // registration.
        SetAppProfile(m_profile.get());
        m_press = static_cast<CGroup*>(Node("Line1.Ethernet.Press.Running"));
        m_doc->SetCurrentNode(m_press);
        // The flag and the hints are reset after the set-up steps, so that later checks on them
        // speak for the commands alone.
        m_doc->SetModified(false);
        m_hints.hints.clear();
        // The last argument is the outlet for writes. Here it just appends the item id and value
        // to m_posted, so nothing has to be connected.
        m_commands = std::make_unique<CTagListCommands>(
            *m_doc, m_clipboard, m_prompts,
            [this](const std::string& id, const std::string& value) { m_posted.emplace_back(id, value); });
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a test in the middle of a table with monitoring still on, and
        // the flag would carry over into the next test.
        g_bMonitoring = false;
        // The global pointer is cleared before the profile is destroyed; the other order would
        // leave it dangling for a moment.
        SetAppProfile(nullptr);
        m_profile.reset();
        std::error_code ec;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of TearDown.
        std::filesystem::remove_all(m_dir, ec);
        SampleProjectTest::TearDown();
    }
    // Looks the tag up anew on each call and gives null for a name that is not in the group. That
    // matters around Cut and Paste, where a name disappears and then comes back.
    CTagItem* Tag(const char* name) const { return m_press->FindTag(name); }
    std::string File(const char* name) const { return (m_dir / name).string(); }

    CFakeUserInterface m_ui;
    CFakeRecordClipboard m_clipboard;
    CFakePrompts m_prompts;
    std::vector<std::pair<std::string, std::string>> m_posted;
    std::unique_ptr<CTagListCommands> m_commands;
    CGroup* m_press = nullptr;
    std::filesystem::path m_dir;
    std::unique_ptr<CProfile> m_profile;
};

} // namespace

TEST(TagListRules, WriteValueAndUpdateIntervalLimits)
{
    // Never passed to the function under test: its construction alone is enough for messages to
    // land in it.
    CFakeUserInterface ui;
    EXPECT_FALSE(AcceptWriteValue(""));
    ASSERT_EQ(1u, ui.messages.size());
    EXPECT_EQ("Please input value!", ui.messages[0]);
    EXPECT_TRUE(AcceptWriteValue("abc"));  // taken as typed, whatever the data type
    EXPECT_TRUE(AcceptWriteValue(" "));
    // Still one message, so neither accepted value added another.
    EXPECT_EQ(1u, ui.messages.size());

    // A value outside the range moves to the nearer end: 100 rises to 250 and 20000 falls to
    // 10000. The ends themselves and 1000 inside pass unchanged.
    EXPECT_EQ(250, ClampUpdateInterval(100));
    EXPECT_EQ(10000, ClampUpdateInterval(20000));
    EXPECT_EQ(250, ClampUpdateInterval(250));
    EXPECT_EQ(10000, ClampUpdateInterval(10000));
    EXPECT_EQ(1000, ClampUpdateInterval(1000));
}

TEST(TagListRules, FileKindByExtension)
{
    EXPECT_EQ(TagFileKind::Excel, TagFileKindOf("/tmp/a.xls"));
    EXPECT_EQ(TagFileKind::Excel, TagFileKindOf("/tmp/A.XLS"));
    EXPECT_EQ(TagFileKind::Csv, TagFileKindOf("b.Csv"));
    // The whole extension has to match, so one that merely begins with xls is not enough.
    EXPECT_EQ(TagFileKind::Other, TagFileKindOf("c.xlsx"));
    EXPECT_EQ(TagFileKind::Other, TagFileKindOf("d"));
    // Without a dot this is a file name, not an extension.
    EXPECT_EQ(TagFileKind::Other, TagFileKindOf("/tmp/xls"));
}

TEST(TagListRules, ContextMenuByStateTable)
{
    struct Case {
        const char* name;
        // Values in order: a node is current, number of selected rows, tags on the clipboard,
        // monitoring, the row is writable, the row is digital.
        CTagListMenuState state;
        std::vector<int> menu;
    };
    // Paste belongs to this block even when the clipboard holds no tags, as the single-row cases
    // show. With no row selected it is listed only when there are tags to paste.
    const std::vector<int> rows = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0, ID_EDIT_PROPERTIES};
    // Takes the head by value, so it joins two lists without changing either. Nested, it builds 2
    // + 6 + 3 = 11 entries for the digital row.
    auto with = [](std::vector<int> head, const std::vector<int>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The two selected rows are monitored and writable, yet get no set command: these need exactly
    // one row.
    const Case cases[] = {
        {"nothing current, nothing selected", {}, {}},
        {"a node, the clipboard empty", {true, 0, false, false, false, false}, {ID_EDIT_NEW_TAG}},
        {"a node, tags on the clipboard", {true, 0, true, false, false, false}, {ID_EDIT_NEW_TAG, 0, ID_EDIT_PASTE}},
        {"rows selected", {true, 2, true, true, true, false}, with({ID_EDIT_NEW_TAG, 0}, rows)},
        {"one digital writable row while monitoring", {true, 1, false, true, true, true},
         with(with({ID_EDIT_NEW_TAG, 0}, rows), {0, ID_TOOLS_SET1, ID_TOOLS_SET0})},
        {"one analog writable row while monitoring", {true, 1, false, true, true, false},
         with(with({ID_EDIT_NEW_TAG, 0}, rows), {0, ID_TOOLS_SET_VALUE})},
        {"one writable row, not monitoring", {true, 1, false, false, true, true}, with({ID_EDIT_NEW_TAG, 0}, rows)},
        {"one read-only row while monitoring", {true, 1, false, true, false, true}, with({ID_EDIT_NEW_TAG, 0}, rows)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.menu, TagListMenuCommands(c.state)) << c.name;
}

// Write posts only while monitoring, for exactly one selected row that is writable and of the
// right kind: digital for Set 1 and Set 0, not digital for Set Value. Each refused case breaks one
// of these conditions.
TEST_F(TagListCommandsTest, SetCommandsPostTheItemIdAndTheirValue)
{
    // The sample's Press: Running a writable coil, Fault a read-only input, StrokeCount a
    // writable word.
    CTagItem* coil = Tag("Running");
    CTagItem* input = Tag("Fault");
    CTagItem* word = Tag("StrokeCount");
    // Guards the table: if the sample's tags changed their kind, the cases would no longer test
    // what their names say.
    ASSERT_TRUE(coil->Writable && coil->Digital);
    ASSERT_TRUE(!input->Writable && input->Digital);
    ASSERT_TRUE(word->Writable && !word->Digital);

    struct Case {
        const char* name;
        int id;
        std::vector<CTagItem*> selected;
        bool monitoring;
        std::optional<std::string> value;  // nullopt: nothing is written
    };
    const Case cases[] = {
        {"Set 1 on a writable coil", ID_TOOLS_SET1, {coil}, true, "1"},
        {"Set 0 on a writable coil", ID_TOOLS_SET0, {coil}, true, "0"},
        {"Set 1 while not monitoring", ID_TOOLS_SET1, {coil}, false, std::nullopt},
        {"Set 1 on two rows", ID_TOOLS_SET1, {coil, word}, true, std::nullopt},
        {"Set 1 on nothing", ID_TOOLS_SET1, {}, true, std::nullopt},
        {"Set 0 on a read-only input", ID_TOOLS_SET0, {input}, true, std::nullopt},
        {"Set 1 on a word", ID_TOOLS_SET1, {word}, true, std::nullopt},
        {"Set Value on a coil", ID_TOOLS_SET_VALUE, {coil}, true, std::nullopt},
        {"Set Value on a word", ID_TOOLS_SET_VALUE, {word}, true, "42"},
        {"Set Value while not monitoring", ID_TOOLS_SET_VALUE, {word}, false, std::nullopt},
    };
    // Set for the whole table, so a refused Set Value cannot be put down to a cancelled question.
    m_prompts.writeValue = "42";
    for (const auto& c : cases) {
        m_posted.clear();
        g_bMonitoring = c.monitoring;
        const bool posted = m_commands->Write(c.id, c.selected);
        EXPECT_EQ(c.value.has_value(), posted) << c.name;
        if (c.value) {
            // Has to stop the test on failure, as the next checks index the first entry.
            ASSERT_EQ(1u, m_posted.size()) << c.name;
            EXPECT_EQ(c.selected[0]->GetFullName(), m_posted[0].first) << c.name;
            EXPECT_EQ(*c.value, m_posted[0].second) << c.name;
        } else {
            EXPECT_TRUE(m_posted.empty()) << c.name;
        }
    }
    // Pins the full dotted name literally, because the loop compares the posted id with the result
    // of the same GetFullName.
    EXPECT_EQ("Line1.Ethernet.Press.Running", coil->GetFullName());

    // Set Value cancelled posts nothing.
    m_posted.clear();
    m_prompts.writeValue.reset();
    EXPECT_FALSE(m_commands->Write(ID_TOOLS_SET_VALUE, std::vector<CTagItem*>{word}));
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(TagListCommandsTest, CutDeletesOnlyWhatReachedTheClipboard)
{
    const std::size_t before = m_press->GetTags().GetCount();
    // The project-wide count must move in step with the group's own count, both on Cut and on
    // Paste.
    const int items = g_nTotalItems;
    std::vector<CTagItem*> selected = {Tag("Running"), Tag("Fault")};

    m_clipboard.refusePut = true;
    EXPECT_FALSE(m_commands->Copy(selected));
    // Cut copies first and deletes only after the copy succeeded, so a refused clipboard costs no
    // data. Of the two refused calls only Cut reports it, hence the single message below.
    EXPECT_FALSE(m_commands->Cut(selected));
    EXPECT_EQ(before, m_press->GetTags().GetCount());
    EXPECT_EQ(items, g_nTotalItems);
    EXPECT_FALSE(m_doc->IsModified());
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(LoadResString(IDS_CUT_NOT_COPIED), m_ui.messages[0]);

    m_clipboard.refusePut = false;
    // The pointers in selected are not used after this call, since their tags have left the group.
    EXPECT_TRUE(m_commands->Cut(selected));
    EXPECT_EQ(before - 2, m_press->GetTags().GetCount());
    EXPECT_EQ(items - 2, g_nTotalItems);
    EXPECT_EQ(nullptr, Tag("Running"));
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_EQ(1u, m_clipboard.blocks.count(kClipboardFormatItem));
    const auto& block = m_clipboard.blocks[kClipboardFormatItem];
    // Needed before the next line, which would read past the end of a shorter block.
    ASSERT_GE(block.size(), 4u);
    // The block starts with its record count as 32 bits, lowest byte first: two tags give 2, 0, 0,
    // 0.
    EXPECT_EQ((std::vector<std::uint8_t>{2, 0, 0, 0}), std::vector<std::uint8_t>(block.begin(), block.begin() + 4));

    // Pasted back: the same names (they are free again), counted, linked, announced once.
    m_hints.hints.clear();
    const std::vector<CTagItem*> pasted = m_commands->Paste();
    ASSERT_EQ(2u, pasted.size());
    EXPECT_EQ("Running", pasted[0]->ItemID);
    EXPECT_EQ("Fault", pasted[1]->ItemID);
    EXPECT_EQ(items, g_nTotalItems);
    EXPECT_EQ(before, m_press->GetTags().GetCount());
    ASSERT_EQ(1u, m_hints.hints.size());
    EXPECT_EQ(HINT_TAGS_ADDED, m_hints.hints[0].hint);
    // The hint carries the same tags in the same order as the returned list.
    EXPECT_EQ(pasted, m_hints.hints[0].tags);
    // Pasted again: names made unique.
    const std::vector<CTagItem*> again = m_commands->Paste();
    ASSERT_EQ(2u, again.size());
    EXPECT_EQ("Running1", again[0]->ItemID);
}

// Paste is all or nothing: a sound first record must not be added when the second one is damaged.
TEST_F(TagListCommandsTest, DamagedTagBlocksAddNothingAndLeaveTheClipboardAlone)
{
    auto tagBlock = [this](int count) {
        std::vector<const CTagItem*> tags = {Tag("StrokeCount"), Tag("Running")};
        // Shortens the list to its first count tags. A count above two would append null pointers.
        tags.resize(static_cast<std::size_t>(count));
        return SaveTagsBlock(tags);
    };
    const std::vector<std::uint8_t> good = tagBlock(2);
    // Keeps the first n bytes, so n may not exceed the size. 4 leaves just the record count; 8
    // adds the length of the first name but none of its characters.
    auto cut = [&good](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    // Replaces the record count and leaves the two records as they are. For 3 the first bytes
    // become 3, 0, 0, 0, and reading runs out of data at the third record.
    auto countThen = [&good](std::uint32_t count) {
        std::vector<std::uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
        return b;
    };
    // The name would take about 4 GB at two bytes a unit, while the block is 10 bytes long. The
    // stated length must therefore be held against the bytes left before it is used.
    auto hugeName = [] {
        CByteWriter out;
        out.WriteU32(1);
        out.WriteU32(0x7FFFFFFFu);  // a name said to be two thousand million units long
        out.WriteU16('A');
        return out.TakeBytes();
    };
    auto loneSurrogate = [] {
        CByteWriter out;
        out.WriteU32(1);
        out.WriteU32(1);
        // The first half of a UTF-16 surrogate pair, which stands for no character without its
        // second half.
        out.WriteU16(0xD800);
        return out.TakeBytes();
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> block;
    };
    const Case cases[] = {
        {"empty block", {}},
        {"three bytes of a count", {1, 0, 0}},
        {"a count and no records", cut(4)},
        {"a record cut in its name", cut(8)},
        {"the second record cut at its end", cut(good.size() - 1)},
        {"a count larger than the records", countThen(3)},
        {"a count of four thousand million", countThen(0xFFFFFFFFu)},
        {"a huge name length", hugeName()},
        {"a lone surrogate in a name", loneSurrogate()},
    };
    const int items = g_nTotalItems;
    const std::size_t tags = m_press->GetTags().GetCount();
    // Taken before the loop to show that a rejected block leaves no registers behind in the slave
    // table either.
    const int highestWord = GetHighestRegister(m_doc->SlaveTable(), 3);
    for (const auto& c : cases) {
        m_clipboard.blocks.clear();
        m_clipboard.blocks[kClipboardFormatItem] = c.block;
        EXPECT_TRUE(m_commands->Paste().empty()) << c.name;
        EXPECT_EQ(items, g_nTotalItems) << c.name;
        EXPECT_EQ(tags, m_press->GetTags().GetCount()) << c.name;
        EXPECT_EQ(highestWord, GetHighestRegister(m_doc->SlaveTable(), 3)) << c.name;
        EXPECT_TRUE(m_hints.hints.empty()) << c.name;
        EXPECT_FALSE(m_doc->IsModified()) << c.name;
        EXPECT_EQ(c.block, m_clipboard.blocks[kClipboardFormatItem]) << c.name;  // never emptied
    }
    // Without a device or group current nothing is pasted, whatever the clipboard holds.
    m_clipboard.blocks[kClipboardFormatItem] = good;
    // The block is the undamaged one, so the refusal can come only from the current node.
    m_doc->SetCurrentNode(m_press->GetParent());
    EXPECT_TRUE(m_commands->Paste().empty());
    EXPECT_EQ(tags, m_press->GetTags().GetCount());
}

TEST_F(TagListCommandsTest, ExportChoosesTheFormByExtensionAndAsksAgainForOthers)
{
    const std::vector<const CTagItem*> listed = {Tag("StrokeCount"), Tag("Running")};
    struct Case {
        const char* name;
        std::deque<std::string> answers;
        std::string written;   // the file that must exist afterwards; empty: none
        bool workbook;
        int asked;
        std::size_t messages;  // messages shown
    };
    const Case cases[] = {
        {"xls", {File("a.xls")}, File("a.xls"), true, 1, 0},
        {"XLS in capitals", {File("B.XLS")}, File("B.XLS"), true, 1, 0},
        {"csv", {File("c.csv")}, File("c.csv"), false, 1, 0},
        {"no extension takes the default", {File("d")}, File("d.xls"), true, 1, 0},
        {"another extension, then cancel", {File("e.txt")}, "", false, 2, 1},
        {"another extension, then csv", {File("f.txt"), File("f.csv")}, File("f.csv"), false, 2, 1},
        {"cancel", {}, "", false, 1, 0},
    };
    for (const auto& c : cases) {
        m_ui.messages.clear();
        m_prompts.exportSuggested.clear();
        // Replaces the whole queue, so answers left over from the previous case cannot leak into
        // this one.
        m_prompts.paths = c.answers;
        const bool written = m_commands->Export(listed);
        EXPECT_EQ(!c.written.empty(), written) << c.name;
        EXPECT_EQ(static_cast<std::size_t>(c.asked), m_prompts.exportSuggested.size()) << c.name;
        EXPECT_EQ(c.messages, m_ui.messages.size()) << c.name;
        if (!m_prompts.exportSuggested.empty()) {
            EXPECT_EQ("Press", m_prompts.exportSuggested[0]) << c.name;
        }
        if (c.messages > 0) {
            // The message names the refused path in full. The fake takes answers from its own
            // copy, so the front of the case's list is still the first one given.
            EXPECT_EQ(FormatText(LoadResString(IDS_EXPORT_NEEDS_XLS_OR_CSV), {c.answers.front()}), m_ui.messages[0]) << c.name;
        }
        if (c.written.empty())
            continue;
        const std::string bytes = ReadFile(c.written);
        if (c.workbook) {
            ASSERT_GE(bytes.size(), 8u) << c.name;
            EXPECT_EQ(std::string("\xD0\xCF\x11\xE0", 4), bytes.substr(0, 4)) << c.name;  // a compound file
        } else {
            // Position 0 means that the file begins with the header. The rows are numbered from 1
            // in the order of the list passed in.
            EXPECT_EQ(0u, bytes.find(std::string(kTagCsvHeader) + "\r\n")) << c.name;
            EXPECT_NE(std::string::npos, bytes.find("\r\n1,StrokeCount,")) << c.name;
            EXPECT_NE(std::string::npos, bytes.find("\r\n2,Running,")) << c.name;
        }
    }
    // A refused name must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(File("e.txt")));
    EXPECT_FALSE(std::filesystem::exists(File("f.txt")));
    // The dialogs start in the folder of the last file chosen.
    EXPECT_EQ(m_dir.string(), TagFileFolder());

    // A file that cannot be written is reported with message 108.
    m_ui.messages.clear();
    // The folder does not exist and Export does not create it, so opening the file fails although
    // the extension is accepted.
    m_prompts.paths = {File("missing/dir/g.csv")};
    EXPECT_FALSE(m_commands->Export(listed));
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(FormatText(LoadResString(IDS_FAILED_TO_EXPORT_FILE), {File("missing/dir/g.csv")}), m_ui.messages[0]);
}

TEST_F(TagListCommandsTest, ImportKeepsMonitoringPausedThroughoutAndRestoresItOnEveryExit)
{
    // A CSV of two rows: one updates StrokeCount in place, one adds a tag.
    const std::vector<const CTagItem*> rows = {Tag("StrokeCount")};
    // The exported text serves as the input: header and first row come from TagsToCsv, and the row
    // appended below carries on with number 2.
    std::string csv = TagsToCsv(rows);
    csv += "2,NewOne,D,300,Word,3,900,added,0,0,0,0,0,0,0,0,Line1.Ethernet.Press.NewOne\r\n";
    {
        // The inner block closes the stream, so that the data is on disk before Import opens the
        // file.
        std::ofstream out(File("rows.csv"), std::ios::binary);
        out << csv;
    }
    struct Case {
        const char* name;
        std::deque<std::string> answers;
        bool read;
        std::size_t messages;
    };
    // Unlike Export, Import does not ask again after an unknown extension: it shows one message
    // and gives up, which the single recorded question confirms.
    const Case cases[] = {
        {"cancel", {}, false, 0},
        {"an unknown extension", {File("rows.txt")}, false, 1},
        {"a file that cannot be opened", {File("absent.csv")}, false, 1},
        {"a CSV file", {File("rows.csv")}, true, 0},
    };
    for (const auto& c : cases) {
        // Switched on again for each case, so a failed restore in one cannot disturb the next.
        g_bMonitoring = true;
        m_ui.messages.clear();
        m_prompts.monitoringWhileAsked.clear();
        m_prompts.paths = c.answers;
        EXPECT_EQ(c.read, m_commands->Import()) << c.name;
        ASSERT_EQ(1u, m_prompts.monitoringWhileAsked.size()) << c.name;
        EXPECT_FALSE(m_prompts.monitoringWhileAsked[0]) << c.name;
        EXPECT_TRUE(g_bMonitoring) << c.name;
        EXPECT_EQ(c.messages, m_ui.messages.size()) << c.name;
    }
    // Monitoring that was off stays off.
    g_bMonitoring = false;
    // Import has to put back the value it found, not simply switch monitoring on.
    m_prompts.paths = {};
    m_commands->Import();
    EXPECT_FALSE(g_bMonitoring);

    ASSERT_NE(nullptr, Tag("NewOne"));
    EXPECT_EQ("added", Tag("NewOne")->Description);
    EXPECT_TRUE(m_doc->IsModified());
    ASSERT_FALSE(m_hints.hints.empty());
    // The last hint is checked, as others may have been recorded before it.
    EXPECT_EQ(HINT_TAGS_ADDED, m_hints.hints.back().hint);
}

// An empty result tells the caller that there is nothing to apply, whether the user cancelled or
// confirmed the old value.
TEST_F(TagListCommandsTest, UpdateIntervalGivesOnlyAChangedValue)
{
    EXPECT_EQ(std::nullopt, m_commands->UpdateInterval(1000));  // cancelled
    m_prompts.interval_ = 1000;
    EXPECT_EQ(std::nullopt, m_commands->UpdateInterval(1000));  // unchanged
    m_prompts.interval_ = 500;
    // Equal only if the optional holds a value and that value is 500.
    EXPECT_EQ(500, m_commands->UpdateInterval(1000));
}
