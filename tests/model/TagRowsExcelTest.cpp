/*
 * Sends tags through an .xls workbook in both directions and checks each side against Python
 * scripts instead of the model's own reader and writer. Export is judged by a text dump of the
 * written file, compared as one string with lines built here. Import is judged by the tags it
 * creates or updates in the group, by the Modbus table handed along with it, and by the errors it
 * reports.
 */
#include "RowsTree.h"
#include "support/ScriptFixture.h"

#include "model/workbook/Workbook.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class TagRowsExcel : public ScriptFixture {
protected:
    TagRowsExcel() : ScriptFixture("velmora-rows") {}
};

// Builds the dump line expected for a number cell: row 1, column 5 gives "1 5 n " and then the
// encoded value. The line break is left to the caller.
std::string NumberLine(int row, int col, double value)
{
    return std::to_string(row) + " " + std::to_string(col) + " n " + DoubleHex(value);
}

// Text cells carry the mark t, so a number written as text, or the reverse, fails the comparison
// even if both would print alike.
std::string TextLine(int row, int col, const std::string& text)
{
    return std::to_string(row) + " " + std::to_string(col) + " t " + Hex(text);
}

TEST_F(TagRowsExcel, ExportedWorkbookReadsCellForCellInAnIndependentReader)
{
    RowsTree tree;
    auto pump = std::make_unique<CTagItem>();
    pump->ItemID = "Pump";
    pump->RegisterName = "HR";
    pump->Address = "40001";
    pump->DataType = 6;
    pump->ModbusType = 3;
    pump->ModbusAddr = 12;
    pump->Description = "Grüße 温度";
    CTagItem* first = tree.group->AddTag(std::move(pump));
    auto bit = std::make_unique<CTagItem>();
    bit->ItemID = "Bit";
    CTagItem* second = tree.group->AddTag(std::move(bit));
    // The order of this array decides the rows: the first tag is expected in row 1 and the second
    // in row 2, below the header in row 0.
    const CTagItem* tags[] = {first, second};
    const std::string path = PathOf("tags.xls");
    ASSERT_TRUE(ExportTagsExcel(path, tags));

    // Starts as a failure, so a run that sets no status cannot pass the check below.
    int status = -1;
    const std::string dump = RunScript("workbook/fixtures/workbook_tool.py", {"dump", path}, status);
    ASSERT_EQ(status, 0) << "install python3-xlrd (scripts/setup does)";
    std::ostringstream expected;
    // 3 rows are the header and two tags; 8 is the number of columns.
    expected << "sheet " << Hex(kTagExcelSheetName) << " 3 8\n";
    for (int col = 0; col < 8; ++col)
        expected << TextLine(0, col, kTagExcelHeader[static_cast<std::size_t>(col)]) << '\n';
    // Address is expected as text although it holds only digits, while ModbusType 3 and ModbusAddr
    // 12 are number cells. DataType 6 is written by its name, Float.
    const std::vector<std::string> row1 = {NumberLine(1, 0, 1),  TextLine(1, 1, "Pump"),  TextLine(1, 2, "HR"),
                                           TextLine(1, 3, "40001"), TextLine(1, 4, "Float"), NumberLine(1, 5, 3),
                                           NumberLine(1, 6, 12), TextLine(1, 7, "Grüße 温度")};
    // Empty texts are written as empty text cells.
    const std::vector<std::string> row2 = {NumberLine(2, 0, 2),  TextLine(2, 1, "Bit"), TextLine(2, 2, ""),
                                           TextLine(2, 3, ""),    TextLine(2, 4, "Boolean"), NumberLine(2, 5, 0),
                                           NumberLine(2, 6, 0), TextLine(2, 7, "")};
    for (const auto* row : {&row1, &row2})
        for (const std::string& line : *row)
            expected << line << '\n';
    EXPECT_EQ(dump, expected.str());

    // And back into the same group: updated in place.
    first->Description = "changed";
    CTagImport result = ImportTagsExcel(*tree.group, path, tree.table);
    ASSERT_TRUE(result.m_result.m_ok);
    // An empty list shows that the row was matched to the existing tag and not added as a second
    // one.
    EXPECT_TRUE(result.m_added.empty());
    EXPECT_EQ(first->Description, "Grüße 温度");
    // The test never registers the tag itself; the import gets the table and has to leave the tag
    // linked under area 3, address 12.
    EXPECT_EQ(tree.table.GetTagHandle(3, 12), first);
}

TEST_F(TagRowsExcel, WorkbookWrittenByAnotherProgramImports)
{
    const std::string path = PathOf("xlwt.xls");
    int status = -1;
    RunScript("model/fixtures/tag_rows_workbook.py", {"write", path}, status);
    ASSERT_EQ(status, 0) << "install python3-xlwt (scripts/setup does)";

    RecordingSink sink;
    RowsTree tree;
    CTagImport result = ImportTagsExcel(*tree.group, path, tree.table);
    ASSERT_TRUE(result.m_result.m_ok) << result.m_result.m_error;
    // The checks below index into m_added, so the test must stop here if the count is different.
    ASSERT_EQ(result.m_added.size(), 3u);

    const CTagItem& valve = *result.m_added[0];
    EXPECT_EQ(valve.ItemID, "Valve");
    EXPECT_EQ(valve.RegisterName, "hr");
    EXPECT_EQ(valve.RegisterID, 4);
    EXPECT_TRUE(valve.Writable);
    EXPECT_EQ(valve.Address, "40001");   // an integer cell reads as "%d"
    EXPECT_EQ(valve.DataType, 6);
    EXPECT_EQ(valve.ModbusType, 3);
    EXPECT_EQ(valve.ModbusAddr, 17);     // 17.9 truncated
    EXPECT_EQ(valve.Description, "main valve");
    EXPECT_EQ(tree.table.GetTagHandle(3, 17), &valve);

    const CTagItem& twelve = *result.m_added[1];
    EXPECT_EQ(twelve.ItemID, "12");
    EXPECT_EQ(twelve.RegisterID, 0);     // unknown register type
    EXPECT_EQ(twelve.DataType, 0);       // a number names no data type
    EXPECT_EQ(twelve.ModbusType, 0);     // a text cell leaves the default
    EXPECT_EQ(twelve.ModbusAddr, 30);
    EXPECT_EQ(twelve.Description, "");

    const CTagItem& greeting = *result.m_added[2];
    EXPECT_EQ(greeting.ItemID, "Grüße");
    EXPECT_EQ(greeting.Address, "3.5");  // a fraction reads as "%g"
    EXPECT_TRUE(greeting.Digital);
    EXPECT_EQ(greeting.Description, "Coil");  // an empty cell keeps the register type's text
    // One error was reported and m_ok is still true, so a refused name does not fail the import as
    // a whole.
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Name does not accept Dots!"});
}

TEST_F(TagRowsExcel, UnreadableWorkbookReadsNothing)
{
    RecordingSink sink;
    RowsTree tree;
    const std::string path = PathOf("not-a-workbook.xls");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // import opens the file.
    std::ofstream(path) << "ID,Name\r\n";
    CTagImport result = ImportTagsExcel(*tree.group, path, tree.table);
    EXPECT_FALSE(result.m_result.m_ok);
    EXPECT_FALSE(result.m_result.m_error.empty());
    EXPECT_TRUE(sink.Contains("Failed to import '" + path + "' file!"));
    // A reader that was given no file takes another failing path: there is no sheet to read, and
    // the reason comes back in the result.
    EXPECT_TRUE(tree.group->ImportExcel(CWorkbookReader(), tree.table).m_result.m_error == "the workbook has no sheet");
}

} // namespace
