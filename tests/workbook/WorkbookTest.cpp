/*
 * Tests the reading and writing of .xls workbooks from both sides. Round trips compare text dumps:
 * the writer's file is dumped by a Python tool and by our reader, and a file from the tool is read
 * back, so a mistake shared by our writer and reader would still show. Streams put together byte
 * by byte cover records that our writer does not produce. Other tests damage good streams or files
 * and expect an error text with a reason and a reader left without sheets. The last ones pin the
 * limits of sheets, cells and integer conversion.
 */
#include "support/ScriptFixture.h"

#include "model/workbook/Workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace {

using namespace std::string_literals;

// The cells as our reader sees them, in the tool's dump form.
std::string Dump(const CWorkbookReader& reader)
{
    // Empty cells leave no line, so a stray cell in a hole shows up as an extra line. The sheet
    // line carries the extent, which catches a wrong row or column count even where all cells
    // match.
    std::ostringstream out;
    for (int s = 0; s < reader.SheetCount(); ++s) {
        out << "sheet " << Hex(reader.SheetName(s)) << ' ' << reader.RowCount(s) << ' ' << reader.ColumnCount(s)
            << '\n';
        for (int r = 0; r < reader.RowCount(s); ++r)
            for (int c = 0; c < reader.ColumnCount(s); ++c) {
                CWorkbookCell cell = reader.Cell(s, r, c);
                if (cell.IsNumber())
                    out << r << ' ' << c << " n " << DoubleHex(cell.Number()) << '\n';
                else if (cell.IsText())
                    out << r << ' ' << c << " t " << Hex(cell.Text()) << '\n';
            }
    }
    return out.str();
}

class WorkbookFiles : public ScriptFixture {
protected:
    WorkbookFiles() : ScriptFixture("velmora-workbook") {}

    // Runs the Python workbook tool; returns its standard output.
    std::string RunTool(std::vector<std::string> args, int& status) const
    {
        return RunScript("workbook/fixtures/workbook_tool.py", std::move(args), status);
    }

    void RequirePython()
    {
        int status = -1;
        RunTool({"check"}, status);
        ASSERT_EQ(status, 0) << kPython << " cannot import xlrd and xlwt: install python3-xlrd and "
                             << "python3-xlwt (scripts/setup does)";
    }
};

struct CellCase {
    int m_row, m_col;
    bool m_text;
    std::string m_value;
    double m_number;
};

// Texts of every width (one byte, two-byte UTF-16, surrogate pairs), integers, fractions and
// negative numbers, with holes that must stay empty.
const std::vector<CellCase> kCells = {
    {0, 0, true, "ID", 0},           {0, 1, true, "Name", 0},           {0, 2, true, "Grüße", 0},
    {1, 0, false, "", 1},            {1, 1, true, "温度传感器", 0},     {1, 2, true, "ok 😀 𝄞", 0},
    {2, 0, false, "", -42},          {2, 1, false, "", 0.1},            {2, 3, false, "", -1.25e-7},
    {3, 0, false, "", 65535},        {3, 2, true, "Name", 0},           {5, 255, false, "", 2147483648.0},
    {6, 0, true, "", 0},
};

// The last two entries fix the extent of the sheet: column 255 makes it 256 columns wide and the
// empty text in row 6 makes it 7 rows high. An empty text is thus a stored cell, unlike a hole.
void Fill(CWorkbookWriter& writer, int sheet)
{
    for (const CellCase& c : kCells) {
        bool ok = c.m_text ? writer.SetText(sheet, c.m_row, c.m_col, c.m_value)
                           : writer.SetNumber(sheet, c.m_row, c.m_col, c.m_number);
        ASSERT_TRUE(ok) << c.m_row << "," << c.m_col;
    }
}

// A second sheet whose string table needs CONTINUE records, one string split inside surrogate pairs.
void FillLong(CWorkbookWriter& writer, int sheet)
{
    for (int i = 0; i < 2500; ++i)
        ASSERT_TRUE(writer.SetText(sheet, i, 0, "entry " + std::to_string(i) + " ✓"));
    std::string pairs;
    for (int i = 0; i < 10000; ++i)
        pairs += "😀";
    // Each emoji is a surrogate pair of 4 bytes, so 10000 of them take 40000 bytes, far more than
    // the 8224 bytes one BIFF8 record can hold. Column 1 is filled after all of column 0, so the
    // cells do not arrive in row order.
    ASSERT_TRUE(writer.SetText(sheet, 0, 1, pairs));
    ASSERT_TRUE(writer.SetText(sheet, 1, 1, std::string(30000, 'x')));
}

std::string ExpectedDump()
{
    std::ostringstream out;
    out << "sheet " << Hex("Tags") << " 7 256\n";
    std::vector<CellCase> sorted = kCells;
    std::sort(sorted.begin(), sorted.end(),
              [](const CellCase& a, const CellCase& b) { return std::tie(a.m_row, a.m_col) < std::tie(b.m_row, b.m_col); });
    for (const CellCase& c : sorted)
        out << c.m_row << ' ' << c.m_col << (c.m_text ? " t " + Hex(c.m_value) : " n " + DoubleHex(c.m_number))
            << '\n';
    out << "sheet " << Hex("Historie Ü") << " 2500 2\n";
    std::string pairs;
    for (int i = 0; i < 10000; ++i)
        pairs += "😀";
    for (int i = 0; i < 2500; ++i) {
        out << i << " 0 t " << Hex("entry " + std::to_string(i) + " ✓") << '\n';
        if (i == 0)
            out << "0 1 t " << Hex(pairs) << '\n';
        if (i == 1)
            out << "1 1 t " << Hex(std::string(30000, 'x')) << '\n';
    }
    return out.str();
}

// Walks the stream by its record headers: two bytes of id and two of length, low byte first, then
// the body. The casts to unsigned char matter because a byte such as 0xFC would turn negative
// where char is signed and spoil the combined value.
int CountRecords(const std::string& stream, unsigned id)
{
    int count = 0;
    // Stops when fewer than four bytes are left, too few for a header.
    for (std::size_t pos = 0; pos + 4 <= stream.size();) {
        unsigned rid = static_cast<unsigned char>(stream[pos]) | static_cast<unsigned char>(stream[pos + 1]) << 8;
        unsigned len = static_cast<unsigned char>(stream[pos + 2]) | static_cast<unsigned char>(stream[pos + 3]) << 8;
        count += rid == id;
        pos += 4 + len;
    }
    return count;
}

} // namespace

TEST_F(WorkbookFiles, WrittenWorkbookReadsBackCellForCellInXlrdAndInOurReader)
{
    RequirePython();
    CWorkbookWriter writer;
    ASSERT_EQ(writer.AddSheet("Tags"), 0);
    ASSERT_EQ(writer.AddSheet("Historie Ü"), 1);
    Fill(writer, 0);
    FillLong(writer, 1);
    EXPECT_GE(CountRecords(writer.BuildStream(), 0x003C), 3) << "the string table should need CONTINUE records";

    const std::string path = PathOf("written.xls");
    Result saved = writer.Save(path);
    ASSERT_TRUE(saved) << saved.m_error;
    const std::string expected = ExpectedDump();

    int status = -1;
    std::string independent = RunTool({"dump", path}, status);
    ASSERT_EQ(status, 0) << "xlrd could not read the workbook";
    EXPECT_EQ(independent, expected);

    CWorkbookReader reader;
    Result opened = reader.Open(path);
    ASSERT_TRUE(opened) << opened.m_error;
    EXPECT_EQ(Dump(reader), expected);
}

TEST_F(WorkbookFiles, ReadsWorkbooksWrittenByXlwt)
{
    RequirePython();
    const std::string path = PathOf("xlwt.xls");
    int status = -1;
    std::string expected = RunTool({"write", path}, status);
    ASSERT_EQ(status, 0) << "xlwt could not write the workbook";
    CWorkbookReader reader;
    Result opened = reader.Open(path);
    ASSERT_TRUE(opened) << opened.m_error;
    EXPECT_EQ(Dump(reader), expected);
    EXPECT_TRUE(reader.Cell(0, 5, 1).IsEmpty());  // inside the merged blanks
    EXPECT_TRUE(reader.Cell(0, 7, 1).IsEmpty());  // a boolean
}

TEST_F(WorkbookFiles, BrokenOrForeignFilesFailWithAReason)
{
    CWorkbookWriter writer;
    ASSERT_EQ(writer.AddSheet("Tags"), 0);
    Fill(writer, 0);
    const std::string path = PathOf("whole.xls");
    ASSERT_TRUE(writer.Save(path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});

    struct Case {
        const char* m_name;
        std::string m_content;
    };
    const std::vector<Case> cases = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"header only", bytes.substr(0, 512)},
        {"text", "ID,Name\r\n1,Pump\r\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const std::string broken = PathOf("broken.xls");
        // The temporary stream is closed at the end of this statement, so the content is written
        // out before Open; the same path is overwritten for each case.
        std::ofstream(broken, std::ios::binary) << c.m_content;
        CWorkbookReader reader;
        Result result = reader.Open(broken);
        EXPECT_FALSE(result) << c.m_name;
        EXPECT_NE(result.m_error.find(broken), std::string::npos) << c.m_name << ": " << result.m_error;
        EXPECT_EQ(reader.SheetCount(), 0) << c.m_name;
    }
    CWorkbookReader reader;
    EXPECT_FALSE(reader.Open(PathOf("missing.xls")));
    EXPECT_FALSE(CWorkbookWriter().Save(PathOf("nosheet.xls")));
    EXPECT_FALSE(writer.Save(PathOf("no/such/dir.xls")));
}

namespace {

// Little builders for streams that hold records our writer never writes.
std::string U16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// Low half first, as the format is little-endian: 0x00010002 becomes the bytes 02 00 01 00.
std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
std::string F64(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(static_cast<std::uint32_t>(bits)) + U32(static_cast<std::uint32_t>(bits >> 32));
}
// The length field has 16 bits, so the body has to stay below 65536 bytes. An empty body gives
// four bytes in all, as in the end records used below.
std::string Rec(unsigned id, const std::string& body) { return U16(id) + U16(static_cast<unsigned>(body.size())) + body; }
// The kind tells which substream begins: 5 for the workbook globals, 0x10 for a worksheet, 0x20
// for a chart. 0x0600 marks BIFF8.
std::string Bof(unsigned kind) { return Rec(0x0809, U16(0x0600) + U16(kind) + U32(0) + U32(0) + U32(0)); }
std::string Cell(unsigned row, unsigned col) { return U16(row) + U16(col) + U16(15); }
// An RK value keeps only the upper 32 bits of a double, and its two lowest bits are flags: 1 for a
// value to be divided by 100, 2 for an integer. This works for numbers such as 0.5 and 150, whose
// lower bits are all zero.
std::uint32_t RkDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return static_cast<std::uint32_t>(bits >> 32);
}
std::string Utf16(std::u16string_view s)
{
    std::string out;
    for (char16_t c : s)
        out += U16(c);
    return out;
}

// A workbook with a chart sheet, a string table split across CONTINUE records (with the flag byte
// changing the character width, and formatting runs in the next record), and one sheet holding
// every kind of cell record, plus an embedded chart whose records must be skipped.
std::string HandBuiltStream()
{
    // The first string promises 7 characters: abcd with one byte each, then three more with two
    // bytes each after the new flag byte 1 in the CONTINUE record. The second has flag 8 and one
    // formatting run, whose 4 bytes open the next record without a flag byte, since only character
    // data repeats it. The third is empty. The s suffix keeps the zero bytes, at which a plain
    // literal would end.
    std::string sst = Rec(0x00FC, U32(3) + U32(3) + U16(7) + "\x00"s + "abcd") +
                      Rec(0x003C, "\x01"s + Utf16(u"éf温") + U16(2) + "\x08"s + U16(1) + "xy") +
                      Rec(0x003C, U32(0) + U16(0) + "\x00"s);
    // The dimension record gives 6 rows and 6 columns. In the row of packed numbers, 5 << 2 | 2 is
    // the integer 5, 1234 << 2 | 3 is 1234 / 100, and 150 with flag 1 reads as 1.5. Formula
    // results ending in FF FF are not numbers: type 0 takes its text from the string record that
    // follows, 1 is a boolean and 3 an empty text. The number at 9,9 belongs to the embedded chart
    // and must not reach the sheet.
    std::string sheet =
        Bof(0x0010) + Rec(0x0200, U32(0) + U32(6) + U16(0) + U16(6) + U16(0)) +
        Rec(0x00FD, Cell(0, 0) + U32(0)) + Rec(0x00FD, Cell(0, 1) + U32(1)) + Rec(0x00FD, Cell(0, 2) + U32(2)) +
        Rec(0x0203, Cell(0, 3) + F64(-0.125)) +
        Rec(0x00BD, U16(1) + U16(0) + U16(15) + U32(5 << 2 | 2) + U16(15) + U32(1234 << 2 | 3) + U16(15) +
                        U32(RkDouble(0.5)) + U16(15) + U32(RkDouble(150.0) | 1) + U16(3)) +
        Rec(0x027E, Cell(2, 0) + U32(static_cast<std::uint32_t>(-3 * 4) | 2)) +
        Bof(0x0020) + Rec(0x0203, Cell(9, 9) + F64(99)) + Rec(0x000A, "") +  // embedded chart
        Rec(0x0006, Cell(3, 0) + F64(2.5) + U16(0) + U32(0) + U16(0)) +
        Rec(0x0006, Cell(3, 1) + "\x00\x00\x00\x00\x00\x00\xFF\xFF"s + U16(0) + U32(0) + U16(0)) +
        Rec(0x0207, U16(4) + "\x00"s + "done") +
        Rec(0x0006, Cell(3, 2) + "\x01\x00\x01\x00\x00\x00\xFF\xFF"s + U16(0) + U32(0) + U16(0)) +
        Rec(0x0006, Cell(3, 3) + "\x03\x00\x00\x00\x00\x00\xFF\xFF"s + U16(0) + U32(0) + U16(0)) +
        Rec(0x0204, Cell(4, 0) + U16(7) + "\x01"s + Utf16(u"label ü")) +
        Rec(0x00BE, U16(4) + U16(1) + U16(15) + U16(15) + U16(15) + U16(15) + U16(15) + U16(5)) +
        Rec(0x0205, Cell(5, 0) + "\x01\x00"s) + Rec(0x000A, "");
    std::string chart = Bof(0x0020) + Rec(0x000A, "");
    auto boundSheet = [](std::uint32_t offset, unsigned type, const std::string& name) {
        return Rec(0x0085, U32(offset) + "\x00"s + static_cast<char>(type) + static_cast<char>(name.size()) +
                               "\x00"s + name);
    };
    // The sheet records hold offsets, so the size of the globals must be known before they are
    // built. Each sheet record takes 4 bytes of header, 8 fixed bytes and a name of 5 letters; the
    // last 4 are the end record. Another name length would need another sum.
    const std::size_t globalsSize = Bof(5).size() + 2 * (4 + 8 + 5) + sst.size() + 4;
    // Cells is listed first but stored behind the chart, so the reader has to follow the offsets
    // and not the order in the stream.
    std::string globals = Bof(0x0005) + boundSheet(static_cast<std::uint32_t>(globalsSize + chart.size()), 0, "Cells") +
                          boundSheet(static_cast<std::uint32_t>(globalsSize), 2, "Chart") + sst + Rec(0x000A, "");
    return globals + chart + sheet;
}

} // namespace

TEST(WorkbookReader, ReadsEveryKindOfCellRecord)
{
    CWorkbookReader reader;
    Result result = reader.OpenStream(HandBuiltStream());
    ASSERT_TRUE(result) << result.m_error;
    ASSERT_EQ(reader.SheetCount(), 1);
    EXPECT_EQ(reader.SheetName(0), "Cells");
    EXPECT_EQ(reader.RowCount(0), 6);
    EXPECT_EQ(reader.ColumnCount(0), 6);

    struct Expect {
        int m_row, m_col;
        CWorkbookCell::Kind m_kind;
        std::string m_text;
        double m_number;
    };
    using K = CWorkbookCell::Kind;
    const std::vector<Expect> expected = {
        {0, 0, K::Text, "abcdéf温", 0}, {0, 1, K::Text, "xy", 0},  {0, 2, K::Text, "", 0},
        {0, 3, K::Number, "", -0.125},  {1, 0, K::Number, "", 5},  {1, 1, K::Number, "", 12.34},
        {1, 2, K::Number, "", 0.5},     {1, 3, K::Number, "", 1.5}, {2, 0, K::Number, "", -3},
        {3, 0, K::Number, "", 2.5},     {3, 1, K::Text, "done", 0}, {3, 2, K::Empty, "", 0},
        {3, 3, K::Text, "", 0},         {4, 0, K::Text, "label ü", 0}, {4, 3, K::Empty, "", 0},
        {5, 0, K::Empty, "", 0},        {9, 9, K::Empty, "", 0},
    };
    for (const Expect& e : expected) {
        CWorkbookCell cell = reader.Cell(0, e.m_row, e.m_col);
        EXPECT_EQ(cell.GetKind(), e.m_kind) << e.m_row << "," << e.m_col;
        EXPECT_EQ(cell.Text(), e.m_text) << e.m_row << "," << e.m_col;
        EXPECT_EQ(cell.Number(), e.m_number) << e.m_row << "," << e.m_col;
    }
}

TEST(WorkbookReader, StringTableSplitIntoManyContinueRecords)
{
    // Every string in a CONTINUE record of its own, one of them split over three more.
    constexpr unsigned kStrings = 3000;
    std::string sst = Rec(0x00FC, U32(kStrings) + U32(kStrings));
    for (unsigned i = 0; i + 1 < kStrings; ++i) {
        const std::string text = "s" + std::to_string(i);
        sst += Rec(0x003C, U16(static_cast<unsigned>(text.size())) + "\x00"s + text);
    }
    // Length 5 is made up of 2, 1 and 2 characters, and the flag byte at each break switches the
    // width to two bytes and back.
    sst += Rec(0x003C, U16(5) + "\x00"s + "ab") + Rec(0x003C, "\x01"s + Utf16(u"c")) + Rec(0x003C, "\x00"s + "de");
    std::string sheet = Bof(0x0010);
    for (unsigned i = 0; i < kStrings; ++i)
        sheet += Rec(0x00FD, Cell(i, 0) + U32(i));
    sheet += Rec(0x000A, "");
    // Offset 0 is only a filler: the field has a fixed width, so this record has the size of the
    // real one built below.
    const std::string boundSheet = Rec(0x0085, U32(0) + "\x00\x00"s + "\x01\x00"s + "S");
    const std::size_t globalsSize = Bof(5).size() + boundSheet.size() + sst.size() + 4;
    const std::string globals = Bof(0x0005) +
                                Rec(0x0085, U32(static_cast<std::uint32_t>(globalsSize)) + "\x00\x00"s + "\x01\x00"s + "S") +
                                sst + Rec(0x000A, "");
    CWorkbookReader reader;
    Result result = reader.OpenStream(globals + sheet);
    ASSERT_TRUE(result) << result.m_error;
    // The sheet has no dimension record, so the row count has to come from the cells themselves.
    ASSERT_EQ(reader.RowCount(0), static_cast<int>(kStrings));
    EXPECT_EQ(reader.Cell(0, 0, 0).Text(), "s0");
    EXPECT_EQ(reader.Cell(0, 1234, 0).Text(), "s1234");
    EXPECT_EQ(reader.Cell(0, kStrings - 2, 0).Text(), "s" + std::to_string(kStrings - 2));
    EXPECT_EQ(reader.Cell(0, kStrings - 1, 0).Text(), "abcde");
}

TEST(WorkbookReader, HostileStreamsFailCleanly)
{
    CWorkbookWriter writer;
    ASSERT_EQ(writer.AddSheet("Tags"), 0);
    ASSERT_EQ(writer.AddSheet("More"), 1);
    Fill(writer, 0);
    Fill(writer, 1);
    const std::string good = writer.BuildStream();
    CWorkbookReader reader;
    // The same reader is used for the good stream and the bad ones, so a failed open also has to
    // drop the sheets of the one before.
    ASSERT_TRUE(reader.OpenStream(good));

    // Every truncation fails, wherever it cuts.
    for (std::size_t size = 0; size < good.size(); ++size)
        ASSERT_FALSE(reader.OpenStream(std::string_view(good).substr(0, size))) << size;

    // Returns the first record with the id, so for 0x000A it is the end of the globals. A lambda
    // that returns a value cannot use ASSERT, hence the failure report and the 0.
    auto find = [&good](unsigned id) {
        for (std::size_t pos = 0; pos + 4 <= good.size();) {
            unsigned rid = static_cast<unsigned char>(good[pos]) | static_cast<unsigned char>(good[pos + 1]) << 8;
            if (rid == id)
                return pos;
            pos += 4 + (static_cast<unsigned char>(good[pos + 2]) | static_cast<unsigned char>(good[pos + 3]) << 8);
        }
        ADD_FAILURE() << "no record " << id;
        return std::size_t(0);
    };
    // Overwrites without changing the length, so the positions found in the good stream hold for
    // each copy.
    auto patch = [&good](std::size_t at, const std::string& bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    struct Case {
        const char* m_name;
        std::string m_stream;
        const char* m_error;
    };
    const std::size_t sst = find(0x00FC), labelSst = find(0x00FD), bound = find(0x0085), eof = find(0x000A);
    // Positions count from the start of the record, whose header takes 4 bytes. In the string
    // table the total is at 4, the unique count at 8 and the first string's length at 12; a cell's
    // string index is at 10, after the 6 bytes of row, column and format. The stream ends with an
    // empty end record, so its last two bytes are a length. In the plain text the bytes "ai" are
    // read as a length of 26977.
    const std::vector<Case> cases = {
        {"string count beyond its bytes", patch(sst + 8, U32(4000000000u)), "shared string table ends"},
        {"string longer than its record", patch(sst + 12, U16(60000)), "runs past the end"},
        {"record length past the end", patch(good.size() - 2, U16(0xFFFF)), "runs past the end of the stream"},
        {"shared string index out of range", patch(labelSst + 10, U32(77)), "shared string 77"},
        {"sheet offset past the end", patch(bound + 4, U32(0x7FFFFFFF)), "past the end"},
        {"sheet offset inside the globals", patch(bound + 4, U32(0)), "overlaps"},
        {"older version", patch(4, U16(0x0500)), "not Excel 97-2003"},
        {"encrypted", patch(eof - 0, Rec(0x002F, "")), "encrypted"},
        {"not a workbook", "plain text, not records", "runs past the end"},
    };
    for (const Case& c : cases) {
        Result result = reader.OpenStream(c.m_stream);
        EXPECT_FALSE(result) << c.m_name;
        EXPECT_NE(result.m_error.find(c.m_error), std::string::npos) << c.m_name << ": " << result.m_error;
        EXPECT_NE(result.m_error.find("offset"), std::string::npos) << c.m_name << ": " << result.m_error;
        // where is the offset the message names
        EXPECT_NE(result.m_error.find("(at offset " + std::to_string(result.m_where) + ")"), std::string::npos)
            << c.m_name << ": " << result.m_error;
        EXPECT_EQ(reader.SheetCount(), 0) << c.m_name;
    }

    // Multi-cell records whose length disagrees with their column range.
    std::string stream = HandBuiltStream();
    std::size_t mulRk = stream.find(U16(0x00BD) + U16(30));
    ASSERT_NE(mulRk, std::string::npos);
    // The last two bytes of the 30-byte body are the last column. Changing 3 to 9 claims ten cells
    // where the record has room for four.
    stream.replace(mulRk + 4 + 30 - 2, 2, U16(9));
    Result result = reader.OpenStream(stream);
    EXPECT_FALSE(result);
    EXPECT_NE(result.m_error.find("column range"), std::string::npos) << result.m_error;
}

TEST(WorkbookWriter, RejectsWhatTheFormatCannotHold)
{
    CWorkbookWriter writer;
    EXPECT_EQ(writer.AddSheet("Tags"), 0);
    // Refused are an empty name, a name that differs only in case, characters the format forbids,
    // 32 characters, and bytes that are not UTF-8. A refusal uses up no index, as the next sheet
    // gets 1.
    for (const char* bad : {"", "TAGS", "a/b", "x[1]", "what?", "0123456789012345678901234567890X", "\xff"})
        EXPECT_EQ(writer.AddSheet(bad), -1) << bad;
    EXPECT_EQ(writer.AddSheet("0123456789012345678901234567890"), 1);  // 31 units
    EXPECT_EQ(writer.SheetCount(), 2);

    // The last valid cell is row 65535, column 255; one step further in either direction is
    // refused.
    EXPECT_TRUE(writer.SetText(0, 65535, 255, "last"));
    EXPECT_FALSE(writer.SetText(0, 65536, 0, "x"));
    EXPECT_FALSE(writer.SetText(0, 0, 256, "x"));
    EXPECT_FALSE(writer.SetText(2, 0, 0, "x"));
    EXPECT_FALSE(writer.SetNumber(-1, 0, 0, 1));
    EXPECT_FALSE(writer.SetText(0, 0, 0, "\xc3"));
    EXPECT_TRUE(writer.SetText(0, 0, 0, std::string(kWorkbookMaxTextUnits, 'a')));
    EXPECT_FALSE(writer.SetText(0, 0, 1, std::string(kWorkbookMaxTextUnits + 1, 'a')));
}

TEST(WorkbookCell, IntegerViewsOfNumbers)
{
    struct Case {
        double m_value;
        bool m_integer;
        int m_int;
    };
    // ToInt cuts off toward zero and stops at the limits of int, and NaN gives 0. 2147483648 is
    // whole but one above INT_MAX, so it does not count as an integer.
    const std::vector<Case> cases = {
        {12, true, 12},          {17.9, false, 17},        {-17.9, false, -17},
        {-0.0, true, 0},         {1e300, false, INT_MAX},  {-1e300, false, INT_MIN},
        {2147483648.0, false, INT_MAX}, {std::nan(""), false, 0},
    };
    for (const Case& c : cases) {
        CWorkbookCell cell = CWorkbookCell::MakeNumber(c.m_value);
        EXPECT_EQ(cell.IsInteger(), c.m_integer) << c.m_value;
        EXPECT_EQ(cell.ToInt(), c.m_int) << c.m_value;
    }
    EXPECT_EQ(CWorkbookCell::MakeText("12").ToInt(), 0);
    EXPECT_FALSE(CWorkbookCell().IsInteger());
}
