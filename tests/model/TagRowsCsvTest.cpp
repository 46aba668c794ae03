/*
 * Checks writing tags to CSV and reading them back into a group or device. Text is split into rows
 * and fields, and a row then updates the tag of that name or adds a new one, which is linked into
 * the Modbus slave table. Most tests import into a RowsTree built for the purpose and compare the
 * tags, the table and the logged errors. The document test adds the outer layer, where an import
 * marks the document as modified and tells its observers.
 */
#include "RowsTree.h"

#include "model/Doc.h"
#include "model/Globals.h"
#include "model/StringFields.h"
#include "model/TagRows.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

const std::string kHeader = kTagCsvHeader;

// The process id keeps test programs that run at the same time from sharing a file. The tests
// delete what they write.
std::string TempPath(const char* name)
{
    return (fs::temp_directory_path() / ("velmora-rows-" + std::to_string(getpid()) + "-" + name)).string();
}

std::string ReadFile(const std::string& path)
{
    // Binary, so that the carriage returns in the file reach the comparison unchanged.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TagRowsCsv, ExportedGroupImportsAgainInPlace)
{
    RowsTree tree;
    // Adds a tag to the group and enters it in the slave table. The group owns the tag; the
    // returned pointer lets the test change it and see whether the import wrote to the same
    // object.
    auto add = [&](const char* name, const char* description, int address) {
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = name;
        tag->RegisterName = "HR";
        tag->RegisterID = 4;
        tag->Address = "7";
        tag->DataType = 2;
        tag->ModbusType = 3;
        tag->ModbusAddr = address;
        tag->Description = description;
        // The initializer starts with the engineering range, the file with the raw range, so these
        // four numbers appear there as 0.25,10,1.5,2500.
        tag->Scaling = CTagScaling{1.5, 2500, 0.25, 10};
        CTagItem* added = tree.group->AddTag(std::move(tag));
        added->RegisterModbusAddress(tree.table);
        return added;
    };
    CTagItem* pump = add("Pump", "main", 5);
    CTagItem* odd = add("Odd", "a, \"b\"\r\nc", 6);
    const std::string path = TempPath("export.csv");
    const CTagItem* tags[] = {pump, odd};
    ASSERT_TRUE(ExportTagsCsv(path, tags));
    // Rows are numbered from 1 and end with the tag's full path. The second description has a
    // comma, quotes and a line end, so it is written in quotes with its own quotes doubled.
    EXPECT_EQ(ReadFile(path),
              kHeader + "\r\n" +
                  "1,Pump,HR,7,Word,3,5,main,0,0,0,0.25,10,1.5,2500,0,Drv.Ch.Dev.Grp.Pump\r\n"
                  "2,Odd,HR,7,Word,3,6,\"a, \"\"b\"\"\r\nc\",0,0,0,0.25,10,1.5,2500,0,Drv.Ch.Dev.Grp.Odd\r\n");

    pump->Description = "changed";
    // Only the field is changed. The table still holds the tag at 6, so the two disagree when the
    // import starts, and they must agree again afterwards.
    odd->ModbusAddr = 99;
    // Taken before the import, to show that updating existing tags does not count them a second
    // time.
    const int items = g_nTotalItems;
    CTagImport result = ImportTagsCsv(*tree.group, path, tree.table);
    fs::remove(path);
    ASSERT_TRUE(result.m_result.m_ok);
    EXPECT_TRUE(result.m_added.empty());
    EXPECT_EQ(result.m_updated, 2u);
    EXPECT_EQ(tree.group->GetTags().GetCount(), 2u);
    EXPECT_EQ(g_nTotalItems, items);
    EXPECT_EQ(pump->Description, "main");
    EXPECT_EQ(odd->Description, "a, \"b\"\r\nc");
    EXPECT_EQ(odd->ModbusAddr, 6);
    EXPECT_EQ(tree.table.GetTagHandle(3, 6), odd);
    EXPECT_EQ(tree.table.GetTagHandle(3, 99), nullptr);
    EXPECT_TRUE(pump->Writable);  // from the register type
}

TEST(TagRowsCsv, HeaderDecidesWhetherAnythingIsRead)
{
    struct Case {
        const char* what;
        std::string text;
        bool read;
        std::size_t added;
    };
    // A full row of 17 columns. The last one, the path, is only filler here: the tag goes into the
    // group that does the import.
    const std::string row = "1,T,HR,1,Word,3,1,,0,0,0,0,10,0,1000,0,x\r\n";
    std::string lower = kHeader;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The header may differ in case, end in either kind of line end and follow a byte-order mark.
    // It is refused with an extra column, and also when no line end follows it, though its text is
    // right.
    const Case cases[] = {
        {"as written", kHeader + "\r\n" + row, true, 1},
        {"lower case", lower + "\r\n" + row, true, 1},
        {"LF line ends", kHeader + "\n" + row, true, 1},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + kHeader + "\r\n" + row, true, 1},
        {"header without line end", kHeader, false, 0},
        {"extra column", kHeader + ",More\r\n" + row, false, 0},
        {"empty file", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowsTree tree;
        CTagImport result = tree.group->ImportCsv(c.text, tree.table);
        EXPECT_EQ(result.m_result.m_ok, c.read);
        // An error text is present exactly when the import was refused.
        EXPECT_EQ(result.m_result.m_ok, result.m_result.m_error.empty());
        EXPECT_EQ(result.m_added.size(), c.added);
        EXPECT_EQ(tree.group->GetTags().GetCount(), c.added);
    }

    RecordingSink sink;
    RowsTree tree;
    const std::string path = TempPath("missing.csv");
    // A file that cannot be read is reported twice: in the result and as an entry in the event
    // log.
    EXPECT_FALSE(ImportTagsCsv(*tree.group, path, tree.table).m_result.m_ok);
    EXPECT_TRUE(sink.Contains("Failed to import '" + path + "' file!"));
}

TEST(TagRowsCsv, MaskBitAndScalingAreCheckedAgainstTheDataType)
{
    // The first four members go into the row; the others are what the tag must hold and how many
    // messages of each kind must be logged.
    struct Case {
        const char* type;
        int maskBit, bit, scale;
        bool subAddr;
        int subAddress;
        bool scaling;
        std::size_t maskMessages, scaleMessages;
    };
    // A mask bit beyond the type's width is cut to its last bit with one message: Word 20 becomes
    // 15, DWord 40 becomes 31. Float and Boolean drop the mask without a message. None is not
    // checked and keeps 99, and a bit whose mask is switched off stays as written. Scaling is
    // refused for Boolean and for a Word with a mask, but Float may have it because its mask has
    // been dropped.
    const Case cases[] = {
        {"Word", 1, 20, 0, true, 15, false, 1, 0},   {"Short", 1, 15, 0, true, 15, false, 0, 0},
        {"DWord", 1, 40, 0, true, 31, false, 1, 0},  {"Long", 1, 31, 0, true, 31, false, 0, 0},
        {"Float", 1, 20, 0, false, 0, false, 0, 0},  {"Boolean", 1, 3, 0, false, 0, false, 0, 0},
        {"None", 1, 99, 0, true, 99, false, 0, 0},   {"Word", 0, 40, 0, false, 40, false, 0, 0},
        {"Boolean", 0, 0, 1, false, 0, false, 0, 1}, {"Word", 1, 3, 1, true, 3, false, 0, 1},
        {"Float", 1, 3, 1, false, 0, true, 0, 0},    {"Word", 0, 0, 1, false, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " mask " + std::to_string(c.maskBit) + " bit " + std::to_string(c.bit) +
                     " scale " + std::to_string(c.scale));
        RecordingSink sink;
        RowsTree tree;
        tree.Import("1,T,HR,1," + std::string(c.type) + ",3,1,," + std::to_string(c.maskBit) + "," +
                    std::to_string(c.bit) + "," + std::to_string(c.scale) + ",0,10,0,1000,0,x\r\n");
        ASSERT_EQ(tree.group->GetTags().GetCount(), 1u);
        const CTagItem& tag = *tree.group->GetTags().GetAt(0);
        EXPECT_EQ(tag.EnableSubAddr, c.subAddr);
        EXPECT_EQ(tag.SubAddress, c.subAddress);
        EXPECT_EQ(tag.EnableScaling, c.scaling);
        std::size_t mask = 0, scale = 0;
        for (const std::string& error : sink.Errors()) {
            // The comparison adds 0 or 1, so a message logged twice shows up as 2.
            mask += error == "'Drv.Ch.Dev.Grp.T' Maskbit overflow!";
            scale += error == "'Drv.Ch.Dev.Grp.T' Scale Error!";
        }
        EXPECT_EQ(mask, c.maskMessages);
        EXPECT_EQ(scale, c.scaleMessages);
    }
}

TEST(TagRowsCsv, RowShapes)
{
    RecordingSink sink;
    RowsTree tree;
    // Already in the group before the import, so row 7 has to find it although it spells the name
    // in lower case.
    CTagItem* kept = tree.group->AddTag(std::make_unique<CTagItem>());
    kept->ItemID = "Kept";
    CTagImport result = tree.Import(
        "1,Short\r\n"                                                   // fewer fields
        "2,\"Pump, main\",co,7,dword,2,9,\"say \"\"hi\"\"\nnext\",1,4,0,1e3,-2.5,0,0,3,x\r\n"
        "3,a.b,HR,1,Word,3,1\r\n"                                       // a dotted name
        "4,,HR,1,Word,3,1\r\n"                                          // no name
        "5,Dup,HR,1,Word,3,30,first\r\n"
        "6,dup,HR,2,Word,3,31,second\r\n"                               // the same tag again
        "7,kept,HR,3,Word,7,1\r\n"                                      // area outside 0..3
        "8,Far,HR,4,Double,3,1023\r\n");                                // registers beyond 1024
    ASSERT_TRUE(result.m_result.m_ok);
    // Rows 1, 2, 5 and 8 add a tag. Row 6 updates the tag that row 5 has just added, and row 7
    // updates "Kept". Rows 3 and 4 are left out because of their names, which accounts for all
    // eight.
    ASSERT_EQ(result.m_added.size(), 4u);
    EXPECT_EQ(result.m_updated, 2u);

    const CTagItem& shortRow = *result.m_added[0];
    EXPECT_EQ(shortRow.ItemID, "Short");
    EXPECT_EQ(shortRow.RegisterName, "");
    EXPECT_EQ(shortRow.RegisterID, 0);
    EXPECT_EQ(shortRow.DataType, 0);
    // A missing column reads as 0 and replaces the defaults of a new tag, which are 1000 here and
    // 10 for the raw range.
    EXPECT_EQ(shortRow.Scaling.MaxEngRange, 0);
    EXPECT_EQ(shortRow.Scaling.MaxRawRange, 0);

    const CTagItem& pump = *result.m_added[1];
    EXPECT_EQ(pump.ItemID, "Pump, main");
    EXPECT_EQ(pump.RegisterID, 1);  // the register name is found without regard to case
    EXPECT_TRUE(pump.Digital);
    EXPECT_EQ(pump.DataType, 4);
    EXPECT_EQ(pump.Description, "say \"hi\"\nnext");
    EXPECT_TRUE(pump.EnableSubAddr);
    EXPECT_EQ(pump.SubAddress, 4);
    // The range is taken as written, even though its minimum of 1000 lies above its maximum.
    EXPECT_EQ(pump.Scaling.MaxRawRange, -2.5);
    EXPECT_EQ(pump.Scaling.MinRawRange, 1000);
    EXPECT_EQ(pump.SaveToHistory, 3);
    EXPECT_EQ(tree.table.GetTagHandle(2, 9), &pump);

    // The tag keeps the place that row 5 gave it in the list but has the name and contents of row
    // 6.
    const CTagItem& dup = *result.m_added[2];
    EXPECT_EQ(dup.ItemID, "dup");
    EXPECT_EQ(dup.Description, "second");
    EXPECT_EQ(tree.table.GetTagHandle(3, 31), &dup);
    // The update moved the tag from 30 to 31, and the old address must be free again.
    EXPECT_EQ(tree.table.GetTagHandle(3, 30), nullptr);

    // The updated "Kept" has area 7: not registered, with an error entry.
    EXPECT_EQ(kept->ItemID, "kept");
    EXPECT_FALSE(kept->IsRegistered());
    EXPECT_TRUE(sink.Contains("Modbus register 7 is full, failed to link 'Drv.Ch.Dev.Grp.kept'!"));
    // The Double at 1023 would leave the area: it goes through the search.
    const CTagItem& far = *result.m_added[3];
    EXPECT_TRUE(far.IsRegistered());
    // A Double takes four registers. The last start that fits is 1021, which reaches to 1024; from
    // 1023 it would reach 1026.
    EXPECT_LE(far.ModbusAddr, 1021);
    EXPECT_TRUE(sink.Contains("'Drv.Ch.Dev.Grp.Far'modbus register type 4X(Holding Register) address adjust to " +
                              std::to_string(far.ModbusAddr) + "."));

    std::size_t dots = 0;
    for (const std::string& error : sink.Errors())
        dots += error == "Name does not accept Dots!";
    // Only the dotted name logs this message. The row without a name is passed over without it.
    EXPECT_EQ(dots, 1u);

    // A last line without a line end is read.
    RowsTree last;
    EXPECT_EQ(last.Import("1,A,HR,1,Word,3,1\r\n2,B,HR,2,Word,3,2").m_added.size(), 2u);
}

TEST(TagRowsCsv, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        std::string text, written;
    };
    // A comma, a quote, a line feed or a carriage return each makes quoting necessary. Letters
    // outside ASCII do not.
    const Case cases[] = {
        {"plain", "plain"}, {"", ""}, {"a,b", "\"a,b\""}, {"5\" pipe", "\"5\"\" pipe\""},
        {"two\nlines", "\"two\nlines\""}, {"cr\rlf", "\"cr\rlf\""}, {"Grüße", "Grüße"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CsvField(c.text), c.written);
        // The field is read back between two others, which shows that it ends where it should and
        // takes nothing from its neighbours.
        const std::vector<CStringFields> rows = SplitCsvRows("x," + CsvField(c.text) + ",y\r\n");
        ASSERT_EQ(rows.size(), 1u) << c.text;
        const std::vector<std::string> expected = {"x", c.text, "y"};
        EXPECT_EQ(static_cast<const std::vector<std::string>&>(rows[0]), expected) << c.text;
    }
    // Unquoted rows split at every comma, as they always did.
    const auto rows = SplitCsvRows("a,b\"c,,\n\nd");
    // The text ends up as "a", "b\"c" and two empty fields, then an empty line that still counts
    // as a row with one empty field, then a last row without a line end.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].size(), 4u);
    EXPECT_EQ(rows[0][1], "b\"c");
    EXPECT_EQ(rows[1].size(), 1u);
    EXPECT_EQ(rows[2][0], "d");
}

TEST(TagRowsCsv, OnlyWellFormedQuotedFieldsAreReadAsQuoted)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::vector<std::string>> rows;
    };
    // A quote opens a field only at the field's start. The next quote that is not doubled must
    // then be followed by a comma, a line end or the end of the text; otherwise the opening quote
    // is ordinary text and the field ends at the next comma or line end. So "abc before a line
    // with "def" stays as it is: the quote in front of def is followed by a letter and closes
    // nothing.
    const Case cases[] = {
        {"an opening quote that never closes", "1,A,\"abc,d\r\n2,B\r\n3,C\n",
         {{"1", "A", "\"abc", "d"}, {"2", "B"}, {"3", "C"}}},
        {"a closing quote followed by text", "a,\"b\"c,d\n", {{"a", "\"b\"c", "d"}}},
        {"doubled quotes inside", "a,\"b\"\"c\",d\n", {{"a", "b\"c", "d"}}},
        {"empty quoted field", "a,\"\",b\r\n", {{"a", "", "b"}}},
        {"a line end inside", "a,\"x\r\ny\",b\r\nc\n", {{"a", "x\r\ny", "b"}, {"c"}}},
        {"closed at the end of the text", "a,\"x\"", {{"a", "x"}}},
        {"open at the end of the text", "a,\"x", {{"a", "\"x"}}},
        {"a later row's quoted field is not the close", "\"abc\n\"def\",x\n", {{"\"abc"}, {"def", "x"}}},
        {"quote run at the opening", "\"\"\"q\"\"\",z\n", {{"\"q\"", "z"}}},
        {"quote inside an unquoted field", "ab\"c,\"d\n", {{"ab\"c", "\"d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CStringFields> rows = SplitCsvRows(c.text);
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(static_cast<const std::vector<std::string>&>(rows[i]), c.rows[i]) << "row " << i;
    }

    // A description written as "abc takes nothing of the rows after it.
    RowsTree tree;
    // The next quote after the one before abc stands in row 3, in front of q. Since a letter
    // follows it, it does not close the field, and rows 2 and 3 are read as rows of their own.
    CTagImport result = tree.Import("1,A,HR,1,Word,3,1,\"abc\r\n"
                                          "2,B,HR,2,Word,3,2,plain\r\n"
                                          "3,C,HR,3,Word,3,3,\"q\"\r\n"
                                          "4,D,HR,4,Word,3,4,x\r\n");
    ASSERT_EQ(result.m_added.size(), 4u);
    EXPECT_EQ(result.m_added[0]->Description, "\"abc");
    EXPECT_EQ(result.m_added[1]->ItemID, "B");
    EXPECT_EQ(result.m_added[2]->Description, "q");
    EXPECT_EQ(result.m_added[3]->ModbusAddr, 4);
}

} // namespace

namespace {

// Keeps the tags of the latest HINT_TAGS_ADDED and ignores other hints. It copies the pointers out
// of the record, which is only lent for the call, and owns none of the tags.
class CHintCounter : public IDocObserver {
public:
    void OnUpdate(IDocObserver*, DocHint hint, const CDocUpdate& record) override
    {
        if (hint == HINT_TAGS_ADDED)
            m_tags.assign(record.tags.begin(), record.tags.end());
    }
    std::vector<CTagItem*> m_tags;
};

TEST(TagRowsCsv, DocumentIsModifiedOnlyWhenRowsWereRead)
{
    CDoc doc;
    CHintCounter hints;
    doc.Subscribe(&hints);
    auto driver = std::make_unique<CDriver>();
    driver->PluginType = PLUGIN_NETWORK;
    CDevice* device = driver->AddChannel(driver->CreateChannel())->AddDevice(std::make_unique<CDevice>());
    doc.AddDriver(driver.release(), false);
    // Building the tree may have marked the document, so the mark is cleared to make the checks
    // below speak of the import alone.
    doc.SetModified(false);

    const std::string path = TempPath("document.csv");
    // Two refusals: a header with the wrong columns, and the right header without a line end.
    // Neither may mark the document or reach the observer.
    for (const std::string& refused : {std::string("ID,Name\r\n1,T\r\n"), kHeader}) {
        // The stream is a temporary and closes at the end of this statement, so the text is in the
        // file before the import opens it.
        std::ofstream(path, std::ios::binary) << refused;
        EXPECT_FALSE(ImportTagsCsv(doc, *device, path).m_result.m_ok) << refused;
        EXPECT_FALSE(doc.IsModified()) << refused;
        EXPECT_TRUE(hints.m_tags.empty()) << refused;
    }

    // The row goes straight into a device instead of a group, and it names no register.
    std::ofstream(path, std::ios::binary) << kHeader << "\r\n1,T,,1,Word,3,4\r\n";
    CTagImport result = ImportTagsCsv(doc, *device, path);
    fs::remove(path);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(hints.m_tags.size(), 1u);
    // The observer must get the same tags in the same order as the caller.
    EXPECT_EQ(hints.m_tags, result.m_added);
    EXPECT_EQ(doc.SlaveTable().GetTagHandle(3, 4), result.m_added[0]);
    // The counter is destroyed before the document, as it was declared later, so the document must
    // let go of it first.
    doc.Unsubscribe(&hints);
}

} // namespace

TEST(TagRowsCsv, ManyRowsFindTheirTagsWithoutRegardToCase)
{
    RecordingSink sink;
    RowsTree tree;
    CTagItem* first = tree.group->AddTag(std::make_unique<CTagItem>());
    first->ItemID = "Valve";
    std::string rows;
    // Area 9 lies outside 0 to 3, so none of these tags is linked. That keeps slave addresses out
    // of a test that is about finding tags by name.
    for (int i = 0; i < 300; ++i)
        rows += std::to_string(i + 1) + ",Tag" + std::to_string(i) + ",HR,1,Word,9,1\r\n";
    // TAG7 must find a tag added earlier in this same import, and VALVE one that was in the group
    // before it.
    rows += "301,TAG7,HR,1,Word,9,1,again\r\n302,VALVE,HR,1,Word,9,1,valve\r\n";
    CTagImport result = tree.Import(rows);
    ASSERT_TRUE(result.m_result.m_ok);
    EXPECT_EQ(result.m_added.size(), 300u);
    EXPECT_EQ(result.m_updated, 2u);
    // Tag0 is the first tag added, so Tag7 has index 7. The later row changed its name and
    // description in place.
    EXPECT_EQ(result.m_added[7]->ItemID, "TAG7");
    EXPECT_EQ(result.m_added[7]->Description, "again");
    EXPECT_EQ(first->ItemID, "VALVE");
    EXPECT_EQ(first->Description, "valve");
}
