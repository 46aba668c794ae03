/*
 * Exercises the rules for internal tags and their list directly on the logic classes, with no
 * window open. Drafts go through CNewVariableLogic, whose Accept either shows a message and
 * refuses, or stores the fields in the tag, links it to the slave table and leaves the entries as
 * profile defaults for the next new tag. CVariableList works on the same document: it shows,
 * sorts, deletes, copies and pastes the tags. Messages pile up in the fixture's fake user
 * interface, so tests take them after a refusal to keep the next comparison exact.
 */
#include "ui/edit/InternalTagLogic.h"

#include "EditFixture.h"
#include "model/ClipboardRecords.h"
#include "model/DataTypes.h"
#include "model/StringIds.h"
#include "model/TagItem.h"
#include "ui/FakeRecordClipboard.h"

namespace {

class InternalTagTest : public EditFixture {
protected:
    // Adds an internal tag in the 4X area as a finished part of the document. The raw pointer is
    // kept because release() passes ownership on, and registration comes last so that the address
    // is really occupied in the slave table; later tags that ask for it are moved.
    CTagItem& AddVariable(const std::string& name, int address, const std::string& description = {})
    {
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = name;
        tag->ModbusType = 3;
        tag->ModbusAddr = address;
        tag->DataType = DATATYPE_WORD;
        tag->Description = description;
        CTagItem* added = tag.get();
        m_doc.AddVariable(tag.release());
        added->RegisterModbusAddress(m_doc.SlaveTable());
        return *added;
    }
    // Two devices with status tags (1X 1 and 2), then internal tags.
    void BuildProject()
    {
        CDriver& driver = AddDriver("Drv", "Modbus TCP Device");
        CChannel& channel = AddChannel<CNetWorkChannel>(driver, "Net");
        AddDevice(channel, "A");
        AddDevice(channel, "B");
    }
    // Column 1 holds the name, so this gives the names in the order the list currently shows them.
    static std::vector<std::string> Names(const CVariableList& list)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < list.Count(); ++i)
            names.push_back(list.CellText(i, 1));
        return names;
    }
    // Finds a row by name after sorting or deleting has moved it. An unknown name gives Count(),
    // one past the last row.
    static std::size_t RowOf(const CVariableList& list, const std::string& name)
    {
        for (std::size_t i = 0; i < list.Count(); ++i)
            if (list.Row(i)->ItemID == name)
                return i;
        return list.Count();
    }
};

TEST_F(InternalTagTest, NewTagRulesAndProfileDefaults)
{
    AddVariable("Speed", 1);
    auto tag = std::make_unique<CTagItem>();
    // The tag gets its parent but is not put into the device's list; it stands for a tag whose
    // dialog is still open.
    tag->SetParent(&m_doc.VariableDevice());
    CNewVariableLogic logic(m_doc, *tag, true);
    // The profile is new, so these are the built-in defaults and not remembered entries.
    EXPECT_EQ(logic.name, "TagName");
    EXPECT_EQ(logic.dataType, 1);
    EXPECT_EQ(logic.modbusType, 0);
    EXPECT_EQ(logic.modbusAddress, 1);

    // One draft is reused for all refusals, and only its name changes. "SPEED" is refused because
    // names that differ only in case, here from "Speed", count as equal.
    const std::pair<std::string, std::string> refusals[] = {
        {"", Text(IDS_EDIT_INPUT_TAG_NAME)},
        {"a.b", Text(IDS_NAME_DOES_NOT_ACCEPT_DOTS)},
        {"SPEED", Text(IDS_EDIT_NAME_EXISTS)},
        {std::string(33, 'v'), Text(IDS_EDIT_NAME_TOO_LONG)},
    };
    for (const auto& [name, message] : refusals) {
        logic.name = name;
        EXPECT_FALSE(logic.Accept()) << name;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{message});
    }
    logic.name = "Level";
    // One above the upper limit of this field. The limit of 10000 is wider than the slave table's
    // range, which is why 5000 passes below and is then moved.
    logic.modbusAddress = 10001;
    EXPECT_FALSE(logic.Accept());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_NUMBER_OUT_OF_RANGE, {"1", "10000"})});

    // 5000 is accepted and moved into the slave table's range by the link.
    logic.modbusAddress = 5000;
    logic.modbusType = 3;
    logic.dataType = DATATYPE_FLOAT;
    ASSERT_TRUE(logic.Accept());
    // Address 1 of the 4X area belongs to "Speed", so the tag lands on 2.
    EXPECT_EQ(tag->ModbusAddr, 2);
    EXPECT_TRUE(tag->IsRegistered());
    EXPECT_TRUE(m_log.ContainsPart(EVENT_ERROR, "Level'modbus register type 4X(Holding Register) address adjust to 2."));

    auto next = std::make_unique<CTagItem>();
    next->SetParent(&m_doc.VariableDevice());
    CNewVariableLogic again(m_doc, *next, true);
    EXPECT_EQ(again.name, "Level");
    EXPECT_EQ(again.dataType, DATATYPE_FLOAT);
    EXPECT_EQ(again.modbusType, 3);
    // The profile remembers the address as typed, 5000, and not the 2 it was moved to.
    EXPECT_EQ(again.modbusAddress, 5000);
    EXPECT_EQ(again.description, "");
}

TEST_F(InternalTagTest, StatusTagKeepsItsNameButTakesTheRest)
{
    BuildProject();
    CVariableList list(m_doc);
    // Refers to the document's own tag, so the changes made by Accept below can be read through
    // it.
    CTagItem& status = *list.Row(0);
    const std::string name = status.ItemID;
    EXPECT_EQ(name, "$.Drv.Net.A.CommStatus");
    CNewVariableLogic logic(m_doc, status, false);
    EXPECT_TRUE(logic.IsStatusTag());
    logic.name = "Renamed";  // the field is disabled; whatever it holds is not taken
    logic.description = "line A";
    logic.modbusType = 0;
    logic.modbusAddress = 40;
    ASSERT_TRUE(logic.Accept());
    EXPECT_EQ(status.ItemID, name);
    EXPECT_EQ(status.Description, "line A");
    // The tag now answers at 0X 40, and its old place at 1X 1 has to be free again; otherwise two
    // addresses would lead to one tag.
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(0, 40), &status);
    EXPECT_EQ(m_doc.SlaveTable().GetTagHandle(1, 1), nullptr);
}

TEST_F(InternalTagTest, ListsStatusTagsThenInternalTagsWithTheirCells)
{
    BuildProject();
    CTagItem& speed = AddVariable("Speed", 9, "fan");
    speed.SetValue("12.5", 14, "");
    CVariableList list(m_doc);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"$.Drv.Net.A.CommStatus", "$.Drv.Net.B.CommStatus", "Speed"}));
    // The first cell is the row number counted from 1, so row index 2 shows "3". The value cell
    // shows the text as it was set, even for a Word tag.
    const std::vector<std::string> cells = {"3", "Speed", "Word", "12.5", "4X(Holding Register)", "9", "fan"};
    for (int column = 0; column < CVariableList::kColumnCount; ++column)
        EXPECT_EQ(list.CellText(2, column), cells[static_cast<std::size_t>(column)]) << column;
    EXPECT_EQ(CVariableList::ColumnTitle(5), "Modbus Register Address");
    // Index 3 is one past the last row and gives empty text instead of an error.
    EXPECT_TRUE(list.CellText(3, 1).empty());
}

TEST_F(InternalTagTest, SortByColumn)
{
    AddVariable("bravo", 30);
    AddVariable("alpha", 5);
    AddVariable("charlie", 300);
    CVariableList list(m_doc);
    // Addresses are compared as numbers: 300, 30, 5. Compared as text, highest first, 5 would come
    // before 300.
    list.ClickColumn(5);  // addresses: highest first on the first click
    EXPECT_EQ(Names(list), (std::vector<std::string>{"charlie", "bravo", "alpha"}));
    list.ClickColumn(5);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "bravo", "charlie"}));
    EXPECT_EQ(list.SortDirection(), 1);
    list.ClickColumn(1);  // another column keeps the direction
    EXPECT_EQ(Names(list), (std::vector<std::string>{"charlie", "bravo", "alpha"}));
    list.ClickColumn(1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "bravo", "charlie"}));
    // Equal rows must keep their places, so the sort has to be stable; the names stay as the
    // previous click left them.
    list.ClickColumn(0);  // all rows equal: the order stays
    EXPECT_EQ(Names(list), (std::vector<std::string>{"alpha", "bravo", "charlie"}));
}

TEST_F(InternalTagTest, DeleteSkipsStatusTagsWhateverTheOrder)
{
    BuildProject();
    AddVariable("One", 1);
    AddVariable("Two", 2);
    AddVariable("Three", 3);
    CVariableList list(m_doc);
    list.ClickColumn(1);  // sorted by name: the status tags ($...) come first
    // The counter is global and already includes other items, so only the difference is checked.
    const int itemsBefore = g_nTotalItems;
    // The rows are in no particular order and have a status tag between them. Removing one row
    // must not shift the others still to be deleted: if it did, "Three" could go instead of "One"
    // or "Two".
    const std::vector<std::size_t> rows = {RowOf(list, "Two"), RowOf(list, "$.Drv.Net.A.CommStatus"), RowOf(list, "One")};
    EXPECT_EQ(list.Delete(rows), 2u);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_STATUS_TAGS_STAY)});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"$.Drv.Net.A.CommStatus", "$.Drv.Net.B.CommStatus", "Three"}));
    EXPECT_EQ(g_nTotalItems, itemsBefore - 2);
    EXPECT_TRUE(m_doc.IsModified());

    // Cleared so that the next check can show that a delete which removes nothing does not mark
    // the document as modified.
    m_doc.SetModified(false);
    EXPECT_EQ(list.Delete({0}), 0u);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(list.Count(), 3u);
}

TEST_F(InternalTagTest, CopyCutAndPasteThroughTheClipboard)
{
    BuildProject();
    AddVariable("Speed", 1);
    CVariableList list(m_doc);
    CFakeRecordClipboard clipboard;

    EXPECT_FALSE(list.Copy({0, 1}, clipboard));  // status tags only: nothing is put there
    EXPECT_EQ(clipboard.puts, 0);
    ASSERT_TRUE(list.Copy({2}, clipboard));
    // Pasting leaves the block on the clipboard, so it works twice. Each copy gets a number for a
    // free name: "Speed1", then "Speed2".
    EXPECT_EQ(list.Paste(clipboard), 1u);
    EXPECT_EQ(list.Paste(clipboard), 1u);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"$.Drv.Net.A.CommStatus", "$.Drv.Net.B.CommStatus", "Speed",
                                                     "Speed1", "Speed2"}));
    EXPECT_TRUE(list.Row(3)->IsRegistered());
    // The copied address is still held by "Speed", so the pasted tag has to be linked to another
    // one.
    EXPECT_NE(list.Row(3)->ModbusAddr, list.Row(2)->ModbusAddr);

    // A cut whose copy fails deletes nothing and says so.
    clipboard.refusePut = true;
    // Cut copies first and deletes only after the copy succeeded; in the other order a refused
    // clipboard would lose the tags.
    EXPECT_EQ(list.Cut({3}, clipboard), 0u);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_CLIPBOARD_FAILED)});
    EXPECT_EQ(list.Count(), 5u);
    clipboard.refusePut = false;
    EXPECT_EQ(list.Cut({3, 4}, clipboard), 2u);
    EXPECT_EQ(list.Count(), 3u);

    // A malformed block adds nothing and stays on the clipboard.
    clipboard.blocks[kClipboardFormatItem] = {5, 0, 0, 0, 1};
    EXPECT_EQ(list.Paste(clipboard), 0u);
    EXPECT_EQ(clipboard.blocks.count(kClipboardFormatItem), 1u);
    EXPECT_EQ(list.Count(), 3u);
}

// The picked name is meant for a script, so it is put in single quotes, and quotes and backslashes
// inside it get a backslash in front: it's becomes 'it\'s'. A row past the end gives empty text
// without quotes.
TEST_F(InternalTagTest, PickedNamesAreScriptLiterals)
{
    AddVariable("it's", 1);
    AddVariable("a\\b", 2);
    CVariableList list(m_doc);
    EXPECT_EQ(list.PickText(0), "'it\\'s'");
    EXPECT_EQ(list.PickText(1), "'a\\\\b'");
    EXPECT_EQ(list.PickText(2), "");
}

} // namespace
