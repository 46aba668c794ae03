#include "model/Channel.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/ModbusSlaveTable.h"
#include "model/TagRows.h"
#include "model/Workbook.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kPython = "/usr/bin/python3";

struct RowsTree {
    CDriver driver;
    CGroup* group = nullptr;
    CModbusSlaveTable table;

    RowsTree()
    {
        driver.SetName("Drv");
        driver.PluginType = PLUGIN_NETWORK;
        driver.RegDefs.push_back(RegDef{"Holding", false, true, 4, "HR"});
        driver.RegDefs.push_back(RegDef{"Coil", true, false, 1, "CO"});
        CChannel* channel = driver.AddChannel(driver.CreateChannel());
        channel->SetName("Ch");
        CDevice* device = channel->AddDevice(std::make_unique<CDevice>());
        device->SetName("Dev");
        group = device->AddGroup(std::make_unique<CGroup>());
        group->SetName("Grp");
    }
};

class TagRowsExcel : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-rows-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    // Runs a fixture script with /usr/bin/python3 (argument vector, no shell); its output.
    std::string RunScript(const char* script, std::vector<std::string> args, int& status)
    {
        const std::string outPath = PathOf("script-output.txt");
        args.insert(args.begin(), {kPython, std::string(VELMORA_FIXTURE_DIR) + "/" + script});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        status = -1;
        if (posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid)
            status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(outPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
};

std::string Hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::string NumberLine(int row, int col, double value)
{
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8);  // little-endian host, as the dump writes
    return std::to_string(row) + " " + std::to_string(col) + " n " +
           Hex(std::string_view(reinterpret_cast<char*>(bytes), 8));
}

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
    const CTagItem* tags[] = {first, second};
    const std::string path = PathOf("tags.xls");
    ASSERT_TRUE(ExportTagsExcel(path, tags));

    int status = -1;
    const std::string dump = RunScript("workbook_tool.py", {"dump", path}, status);
    ASSERT_EQ(status, 0) << "install python3-xlrd (scripts/setup does)";
    std::ostringstream expected;
    expected << "sheet " << Hex(kTagExcelSheetName) << " 3 8\n";
    for (int col = 0; col < 8; ++col)
        expected << TextLine(0, col, kTagExcelHeader[static_cast<std::size_t>(col)]) << '\n';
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
    CTagImportResult result = ImportTagsExcel(*tree.group, path, tree.table);
    ASSERT_TRUE(result.m_read);
    EXPECT_TRUE(result.m_added.empty());
    EXPECT_EQ(first->Description, "Grüße 温度");
    EXPECT_EQ(tree.table.GetTagHandle(3, 12), first);
}

TEST_F(TagRowsExcel, WorkbookWrittenByAnotherProgramImports)
{
    const std::string path = PathOf("xlwt.xls");
    int status = -1;
    RunScript("tag_rows_workbook.py", {"write", path}, status);
    ASSERT_EQ(status, 0) << "install python3-xlwt (scripts/setup does)";

    RecordingSink sink;
    RowsTree tree;
    CTagImportResult result = ImportTagsExcel(*tree.group, path, tree.table);
    ASSERT_TRUE(result.m_read) << result.m_error;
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
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Name does not accept Dots!"});
}

TEST_F(TagRowsExcel, UnreadableWorkbookReadsNothing)
{
    RecordingSink sink;
    RowsTree tree;
    const std::string path = PathOf("not-a-workbook.xls");
    std::ofstream(path) << "ID,Name\r\n";
    CTagImportResult result = ImportTagsExcel(*tree.group, path, tree.table);
    EXPECT_FALSE(result.m_read);
    EXPECT_FALSE(result.m_error.empty());
    EXPECT_TRUE(sink.Contains("Failed to import '" + path + "' file!"));
    EXPECT_TRUE(tree.group->ImportExcel(CWorkbookReader(), tree.table).m_error == "the workbook has no sheet");
}

} // namespace
