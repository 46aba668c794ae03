/*
 * Checks how tags find their place in a Modbus slave table with areas 0 to 3 and registers 1 to
 * 1024. Linking takes the address stored in the tag or searches for a free run long enough for its
 * data type, and writes a found address back into the tag. The project check goes through the tags
 * of the driver tree and the internal variables, registers them, counts registers per area and
 * logs duplicates and overlaps. Tests create the table first, fill it through Placed or Project,
 * link, and compare tags, table and the messages heard by RecordingSink.
 */
#include "support/RecordingSink.h"

#include "model/Channel.h"
#include "model/DataTypes.h"
#include "model/Device.h"
#include "model/Driver.h"
#include "model/ModbusLinking.h"
#include "model/ModbusSlaveTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Registers a free-standing tag at a fixed register.
struct Placed {
    // Keeps the tags alive, since the table is given plain pointers. Each tag has its own
    // allocation, so those pointers stay valid when the vector grows. Declare a Placed after its
    // table, so that the table outlives the tags.
    std::vector<std::unique_ptr<CTagItem>> tags;
    CTagItem* At(CModbusSlaveTable& table, int area, int address, int type, const std::string& name = "P")
    {
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = name;
        tag->ModbusType = area;
        tag->ModbusAddr = address;
        tag->DataType = type;
        // Puts the tag into the table directly, without a search, so an occupant sits exactly
        // where the test wants it.
        EXPECT_TRUE(table.SetTagHandle(area, address, tag.get()));
        tags.push_back(std::move(tag));
        return tags.back().get();
    }
};

// A tree with one driver, channel, device and group, which gives its tags paths such as
// Drv.Ch.Dev.Grp.B. The device and group pointers refer to objects owned through the driver list,
// while the internals device stands outside the tree.
struct Project {
    CNodeList drivers;
    CDevice* device = nullptr;
    CGroup* group = nullptr;
    CDevice internals;

    Project()
    {
        auto driver = std::make_unique<CDriver>();
        driver->SetName("Drv");
        driver->PluginType = PLUGIN_NETWORK;
        CChannel* channel = driver->AddChannel(driver->CreateChannel());
        channel->SetName("Ch");
        device = channel->AddDevice(std::make_unique<CDevice>());
        device->SetName("Dev");
        group = device->AddGroup(std::make_unique<CGroup>());
        group->SetName("Grp");
        // Only ownership of the driver moves here; the driver itself stays where it is, so the
        // device and group pointers remain valid.
        drivers.AddChild(std::move(driver));
        // The internals device has no driver above it and is its own parent. Its tags appear in
        // messages without a driver path, as '.V' from the search and as V from the project check.
        internals.SetParent(&internals);
    }
    // Only stores area and address in the tag and leaves the table alone. That is how two tags can
    // hold the same address until a link call looks at them.
    CTagItem* Add(CGroup* owner, const std::string& name, int area, int address, int type)
    {
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = name;
        tag->ModbusType = area;
        tag->ModbusAddr = address;
        tag->DataType = type;
        return owner->AddTag(std::move(tag));
    }
};

} // namespace

TEST(ModbusLinking, SearchesFromTheWantedAddress)
{
    struct Occupant { int address; int type; };
    struct Case {
        const char* what;
        // Area codes and the names in messages differ for registers: codes 0 and 1 are 0X and 1X,
        // but code 2 is 3X and code 3 is 4X.
        int area;
        int type;
        int wanted;
        std::vector<Occupant> occupants;
        int expected;  // 0: not placed
    };
    // A word takes one register, a dword, long or float two, a double four and a string 128. A
    // dword wanted at 10 with a word at 11 cannot use 10 and 11, so it goes to 12. A word wanted
    // at 50 under a string at 1 goes to 129. The fixed steps can skip free registers: beside a
    // dword at 9, which covers 9 and 10, a dword wanted at 10 lands on 12 although 11 and 12 are
    // free.
    const Case cases[] = {
        {"bit from 0 in an empty area", 1, DATATYPE_BOOLEAN, 0, {}, 1},
        {"free wanted address", 3, DATATYPE_WORD, 77, {}, 77},
        {"dword refused by a word above", 3, DATATYPE_DWORD, 10, {{11, DATATYPE_WORD}}, 12},
        {"word covered by a double", 3, DATATYPE_WORD, 5, {{4, DATATYPE_DOUBLE}}, 8},
        {"word covered by a string", 2, DATATYPE_WORD, 50, {{1, DATATYPE_STRING}}, 129},
        {"double at 1023 wraps to 1", 3, DATATYPE_DOUBLE, 1023, {}, 1},
        {"double wraps past an occupant", 3, DATATYPE_DOUBLE, 1022, {{2, DATATYPE_WORD}}, 3},
        {"float in a bit area takes two", 0, DATATYPE_FLOAT, 1, {{2, DATATYPE_BOOLEAN}}, 3},
        {"string fits exactly at the end", 0, DATATYPE_STRING, 897, {}, 897},
        {"string too long for its place", 0, DATATYPE_STRING, 898, {}, 1},
        {"outside the area starts at 1", 3, DATATYPE_WORD, 5000, {{1, DATATYPE_WORD}}, 2},
        // The two- and four-register searches step over what they meet by fixed steps.
        {"dword beside a dword below", 3, DATATYPE_DWORD, 10, {{9, DATATYPE_DWORD}}, 12},
        {"double beside a dword below", 3, DATATYPE_DOUBLE, 10, {{9, DATATYPE_DWORD}}, 14},
        {"double beside a double below", 2, DATATYPE_DOUBLE, 10, {{8, DATATYPE_DOUBLE}}, 14},
        {"dword refused by a double above", 3, DATATYPE_DWORD, 10, {{11, DATATYPE_DOUBLE}}, 15},
        {"dword on a word", 3, DATATYPE_FLOAT, 10, {{10, DATATYPE_WORD}}, 11},
        {"dword on a time", 3, DATATYPE_LONG, 10, {{10, DATATYPE_TIME}}, 12},
        {"double refused by a word at its third register", 3, DATATYPE_DOUBLE, 10, {{12, DATATYPE_WORD}}, 13},
        {"double refused by a float at its third register", 3, DATATYPE_DOUBLE, 10, {{12, DATATYPE_FLOAT}}, 14},
        {"double refused by a double at its last register", 3, DATATYPE_DOUBLE, 10, {{13, DATATYPE_DOUBLE}}, 17},
        {"double on a dword", 3, DATATYPE_DOUBLE, 10, {{10, DATATYPE_DWORD}}, 12},
        {"dword at the last pair", 3, DATATYPE_DWORD, 1023, {}, 1023},
        {"dword at 1024 wraps to 1", 3, DATATYPE_DWORD, 1024, {}, 1},
        {"register area has no search for String", 3, DATATYPE_STRING, 1, {}, 0},
        {"register area has no search for Time", 2, DATATYPE_TIME, 1, {}, 0},
        {"no area 4", 4, DATATYPE_WORD, 1, {}, 0},
    };
    for (const Case& c : cases) {
        // A new table for each row keeps occupants of one case out of the next.
        CModbusSlaveTable table;
        Placed placed;
        for (const Occupant& o : c.occupants)
            placed.At(table, c.area < 4 ? c.area : 0, o.address, o.type);
        CTagItem tag;
        tag.ItemID = "T";
        tag.ModbusType = c.area;
        tag.ModbusAddr = c.wanted;
        tag.DataType = c.type;
        const bool linked = tag.LinkByArea(table);
        EXPECT_EQ(linked, c.expected != 0) << c.what;
        if (c.expected != 0) {
            EXPECT_EQ(tag.ModbusAddr, c.expected) << c.what;
            // The table must lead back to this very tag at its first register, not merely hold the
            // new address in the tag.
            EXPECT_EQ(table.GetTagHandle(c.area, c.expected), &tag) << c.what;
        } else {
            EXPECT_FALSE(tag.IsRegistered()) << c.what;
        }
    }
}

TEST(ModbusLinking, MessagesOfTheSearch)
{
    RecordingSink sink;
    CModbusSlaveTable table;
    CTagItem tag;
    tag.ItemID = "T";
    tag.ModbusType = 1;
    ASSERT_TRUE(tag.LinkBitAddress(table));
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{"'T'modbus register type 1X(Input Status) address adjust to 1."});

    sink.Clear();
    Placed placed;
    for (int a = 1; a <= 1024; ++a)
        placed.At(table, 2, a, DATATYPE_WORD);
    CTagItem full;
    full.ItemID = "F";
    full.ModbusType = 2;
    // 3000 lies outside the area, so the search starts at 1. With all 1024 registers taken it
    // fails, and the sink hears the "full" message alone, without one about an adjusted address.
    full.ModbusAddr = 3000;
    full.DataType = DATATYPE_WORD;
    EXPECT_FALSE(full.LinkRegisterAddress(table));
    EXPECT_EQ(full.ModbusAddr, 1);  // the clamped start
    EXPECT_FALSE(full.IsRegistered());
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Modbus register 3X(Input Register) is full, failed to link 'F'!"});
    EXPECT_EQ(GetHighestRegister(table, 2), 1024);
}

TEST(ModbusLinking, RegisterAreasLeaveNoneStringAndTimeUnlinkedSilently)
{
    RecordingSink sink;
    CModbusSlaveTable table;
    for (int area : {2, 3})
        for (int type : {int(DATATYPE_NONE), int(DATATYPE_STRING), int(DATATYPE_TIME), 12}) {
            CTagItem tag;
            tag.ItemID = "T";
            tag.ModbusType = area;
            tag.ModbusAddr = 5000;
            tag.DataType = type;
            EXPECT_FALSE(tag.LinkRegisterAddress(table)) << area << " " << type;
            EXPECT_FALSE(tag.IsRegistered());
            // The stored address stays as it was. A word that fails in a full area ends up with 1
            // instead, because its search has already pulled the address into range; for these
            // types no search starts.
            EXPECT_EQ(tag.ModbusAddr, 5000);
        }
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{});

    // The project check registers such a tag where it is stored when it fits there, and passes
    // over one that does not, without a message.
    Project p;
    CTagItem* fits = p.Add(p.group, "Fits", 3, 5, DATATYPE_STRING);
    // A string here would need registers 1000 to 1127, past the end at 1024. "Fits" needs 5 to 132
    // and can be registered.
    CTagItem* beyond = p.Add(p.group, "Beyond", 3, 1000, DATATYPE_STRING);
    CTagItem* time = p.Add(p.device, "Time", 2, 0, DATATYPE_TIME);
    CModbusLinkSummary summary;
    // The internal variables may be left out with a null pointer. Tags that are passed over do not
    // turn the result into a failure.
    EXPECT_TRUE(LinkModbusRegisters(p.drivers, nullptr, table, summary));
    EXPECT_EQ(sink.Errors(), std::vector<std::string>{});
    EXPECT_EQ(table.GetTagHandle(3, 5), fits);
    EXPECT_FALSE(beyond->IsRegistered());
    EXPECT_EQ(beyond->ModbusAddr, 1000);
    EXPECT_FALSE(time->IsRegistered());
    EXPECT_TRUE(sink.Contains("Succeed to link Modbus Register!"));
}

TEST(ModbusLinking, SearchMessagesNameTheOwnersPathAndTheName)
{
    RecordingSink sink;
    CModbusSlaveTable table;
    Project p;
    // Creates the status tag and links it at once, which causes the first of the three expected
    // messages.
    p.device->EnsureCommStatusTag(table);
    CTagItem* variable = p.Add(&p.internals, "V", 2, 0, DATATYPE_WORD);
    variable->LinkRegisterAddress(table);
    CTagItem* full = p.Add(p.group, "F", 2, 0, DATATYPE_WORD);
    Placed placed;
    // Register 1 already belongs to V, so only the free registers are filled. F is in the tree by
    // now but not in the table, and therefore finds no place.
    for (int a = 1; a <= 1024; ++a)
        if (!table.GetTagHandle(2, a))
            placed.At(table, 2, a, DATATYPE_WORD);
    full->LinkRegisterAddress(table);
    EXPECT_EQ(sink.Errors(), (std::vector<std::string>{
                                 "'Drv.Ch.Dev.CommStatus'modbus register type 1X(Input Status) address adjust to 1.",
                                 "'.V'modbus register type 3X(Input Register) address adjust to 1.",
                                 "Modbus register 3X(Input Register) is full, failed to link 'Drv.Ch.Dev.Grp.F'!"}));
    // The stored name begins with "$.", which the search message leaves out.
    EXPECT_EQ(p.device->GetCommStatusTag()->ItemID, "$.Drv.Ch.Dev.CommStatus");
}

TEST(ModbusLinking, DirectRegistrationChecksAreaAndRange)
{
    RecordingSink sink;
    CModbusSlaveTable table;
    struct Case { int area; int address; int type; bool direct; };
    // A double at 1021 ends at 1021 + 3 = 1024 and just fits; one at 1022 would end at 1025. The
    // largest and smallest int make sure that the range check copes with addresses where adding
    // the run length could overflow.
    const Case cases[] = {
        {3, 1000, DATATYPE_WORD, true},
        {3, 1021, DATATYPE_DOUBLE, true},
        {3, 1022, DATATYPE_DOUBLE, false},   // would run past 1024
        {0, 897, DATATYPE_STRING, true},
        {0, 1000, DATATYPE_STRING, false},
        {1, 0, DATATYPE_BOOLEAN, false},
        {2, 2147483647, DATATYPE_DWORD, false},
        {2, -2147483647 - 1, DATATYPE_WORD, false},
    };
    for (const Case& c : cases) {
        CTagItem tag;
        tag.ItemID = "T";
        tag.ModbusType = c.area;
        tag.ModbusAddr = c.address;
        tag.DataType = c.type;
        sink.Clear();
        // Succeeds in both kinds of row: an address that cannot be used directly leads to a
        // search, which here finds another place.
        EXPECT_TRUE(tag.RegisterModbusAddress(table)) << c.address;
        EXPECT_EQ(tag.ModbusAddr == c.address, c.direct) << c.address;
        EXPECT_EQ(sink.Errors().empty(), c.direct) << c.address;  // a search logs the adjusted address
        // Holds for either way of registering: the last register of the run, not just the first,
        // lies within the area.
        EXPECT_LE(tag.ModbusAddr + tag.GetRegisterCount() - 1, 1024);
    }
    CTagItem bad;
    // No area has the code 7, so neither direct registration nor a search can place the tag,
    // although its address is in range.
    bad.ModbusType = 7;
    bad.ModbusAddr = 1;
    EXPECT_FALSE(bad.RegisterModbusAddress(table));
    EXPECT_FALSE(bad.IsRegistered());
}

TEST(ModbusLinking, HighestRegisterUsesTheWholeRunOfEveryTag)
{
    CModbusSlaveTable table;
    Placed placed;
    EXPECT_EQ(GetHighestRegister(table, 3), 0);
    placed.At(table, 3, 890, DATATYPE_STRING);
    placed.At(table, 3, 1000, DATATYPE_WORD);
    // The string covers 890 to 890 + 127 = 1017 and so reaches beyond the word at 1000, even
    // though the word starts later.
    EXPECT_EQ(GetHighestRegister(table, 3), 1017);
    placed.At(table, 0, 1021, DATATYPE_DOUBLE);
    EXPECT_EQ(GetHighestRegister(table, 0), 1024);
    // An area that does not exist gives 0, just like an empty one.
    EXPECT_EQ(GetHighestRegister(table, 5), 0);
}

TEST(ModbusLinking, ProjectCheckSucceedsAndCounts)
{
    RecordingSink sink;
    CModbusSlaveTable table;
    Project p;
    p.Add(p.device, "A", 3, 1, DATATYPE_WORD);
    p.Add(p.group, "B", 3, 2, DATATYPE_DOUBLE)->SaveToHistory = 2;
    p.Add(p.group, "C", 0, 0, DATATYPE_BOOLEAN);  // placed by the search at 1
    p.Add(&p.internals, "V", 2, 10, DATATYPE_FLOAT);
    p.device->EnsureCommStatusTag(table);
    CModbusLinkSummary summary;
    EXPECT_TRUE(LinkModbusRegisters(p.drivers, &p.internals, table, summary));
    EXPECT_FALSE(summary.Beep);
    // Counts tags, not their settings: B alone is marked, with the value 2, and adds one.
    EXPECT_EQ(summary.SaveHistory, 1);
    EXPECT_EQ(summary.AO, 5);
    // The figure is the highest register in use, not the number of occupied ones. The float at 10
    // covers 10 and 11, which gives 11 although only two registers are taken. For area 3 the
    // double at 2 ends at 5.
    EXPECT_EQ(summary.AI, 11);
    EXPECT_EQ(summary.BO, 1);
    EXPECT_EQ(summary.BI, 1);
    EXPECT_TRUE(sink.Contains("Succeed to link Modbus Register!"));
    EXPECT_TRUE(sink.Contains("4X(Holding Register) register number:5"));
    EXPECT_TRUE(sink.Contains("0X(Coil Status) register number:1"));
}

TEST(ModbusLinking, ProjectCheckReportsDuplicatesOverlapsAndUnplacedTags)
{
    struct Case {
        const char* what;
        // Receives the table as well, because one case has to register tags before the check runs.
        std::function<void(Project&, CModbusSlaveTable&)> build;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"two tags stored at the same address",
         [](Project& p, CModbusSlaveTable&) {
             // Tags of the device are reached before those of its group, so A gets the register
             // and B is the one reported, named first.
             p.Add(p.device, "A", 3, 5, DATATYPE_WORD);
             p.Add(p.group, "B", 3, 5, DATATYPE_WORD);
         },
         {"Between Drv.Ch.Dev.Grp.B with Drv.Ch.Dev.A modbus register address 5 is duplicate!"}},
        {"a dword reaching a word",
         [](Project& p, CModbusSlaveTable&) {
             // D covers 10 and 11. The message gives 11, the register where the two meet, rather
             // than the start of D.
             p.Add(p.device, "D", 3, 10, DATATYPE_DWORD);
             p.Add(p.group, "W", 3, 11, DATATYPE_WORD);
         },
         {"Between Drv.Ch.Dev.D with Drv.Ch.Dev.Grp.W modbus register address 11 is overlapping!"}},
        {"a word checked before the double that covers it",
         [](Project& p, CModbusSlaveTable&) {
             // D covers 4 to 7 and so includes W at 6. The tag that reaches over the other is
             // named first, even though W was checked earlier.
             p.Add(p.device, "W", 3, 6, DATATYPE_WORD);
             p.Add(p.group, "D", 3, 4, DATATYPE_DOUBLE);
         },
         {"Between Drv.Ch.Dev.Grp.D with Drv.Ch.Dev.W modbus register address 6 is overlapping!"}},
        {"a status tag registered over another tag",
         [](Project& p, CModbusSlaveTable& table) {
             CTagItem* a = p.Add(p.group, "A", 1, 1, DATATYPE_BOOLEAN);
             // Registering does not refuse a register that is already held, so this call and the
             // one for the status tag both succeed. The clash shows up only in the project check.
             ASSERT_TRUE(a->RegisterModbusAddress(table));
             auto status = std::make_unique<CTagItem>();
             status->ItemID = "$.Drv.Ch.Dev.CommStatus";
             status->ModbusType = 1;
             status->ModbusAddr = 1;
             ASSERT_TRUE(p.device->SetCommStatusTag(std::move(status))->RegisterModbusAddress(table));
         },
         {"Between Drv.Ch.Dev.Grp.A with $.Drv.Ch.Dev.CommStatus modbus register address 1 is duplicate!"}},
        {"tag by tag, a duplicate and then its overlaps",
         [](Project& p, CModbusSlaveTable&) {
             // B shares 5 with A and, as a double, covers 5 to 8, which includes C at 7. E shares
             // 20 with D and covers 20 and 21, which includes F. Both messages about B come before
             // those about E, and each clash is reported once, not again from the side of C or F.
             p.Add(p.device, "A", 3, 5, DATATYPE_WORD);
             p.Add(p.device, "D", 3, 20, DATATYPE_WORD);
             p.Add(p.group, "B", 3, 5, DATATYPE_DOUBLE);
             p.Add(p.group, "C", 3, 7, DATATYPE_WORD);
             p.Add(p.group, "E", 3, 20, DATATYPE_DWORD);
             p.Add(p.group, "F", 3, 21, DATATYPE_WORD);
         },
         {"Between Drv.Ch.Dev.Grp.B with Drv.Ch.Dev.A modbus register address 5 is duplicate!",
          "Between Drv.Ch.Dev.Grp.B with Drv.Ch.Dev.Grp.C modbus register address 7 is overlapping!",
          "Between Drv.Ch.Dev.Grp.E with Drv.Ch.Dev.D modbus register address 20 is duplicate!",
          "Between Drv.Ch.Dev.Grp.E with Drv.Ch.Dev.Grp.F modbus register address 21 is overlapping!"}},
        {"an area code outside 0..3",
         [](Project& p, CModbusSlaveTable&) { p.Add(p.group, "X", 9, 1, DATATYPE_WORD); },
         {"Modbus register 9 is full, failed to link 'Drv.Ch.Dev.Grp.X'!"}},
        {"an internal variable over a tag",
         [](Project& p, CModbusSlaveTable&) {
             // Internal variables are checked after the tags of the tree, so V is the latecomer
             // and is named first.
             p.Add(p.group, "A", 2, 3, DATATYPE_WORD);
             p.Add(&p.internals, "V", 2, 3, DATATYPE_WORD);
         },
         {"Between V with Drv.Ch.Dev.Grp.A modbus register address 3 is duplicate!"}},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        CModbusSlaveTable table;
        Project p;
        c.build(p, table);
        // Drops whatever the build step logged, so that the errors compared below come from the
        // check alone.
        sink.Clear();
        CModbusLinkSummary summary;
        EXPECT_FALSE(LinkModbusRegisters(p.drivers, &p.internals, table, summary)) << c.what;
        EXPECT_TRUE(summary.Beep) << c.what;
        EXPECT_EQ(sink.Errors(), c.errors) << c.what;
        EXPECT_FALSE(sink.Contains("Succeed to link Modbus Register!")) << c.what;
        // The register counts are logged even when the check fails.
        EXPECT_TRUE(sink.Contains("1X(Input Status) register number:" + std::to_string(summary.BI))) << c.what;
    }
}

TEST(ModbusLinking, CheckOfOneTagSeesOverlapsOnBothSides)
{
    RecordingSink sink;
    CModbusSlaveTable table;
    Placed placed;
    placed.At(table, 3, 4, DATATYPE_DOUBLE, "Low");
    placed.At(table, 3, 8, DATATYPE_WORD, "High");
    CTagItem tag;
    tag.ItemID = "T";
    tag.ModbusType = 3;
    // The dword covers 7 and 8. Low covers 4 to 7 and meets it at 7, while High sits on 8, so
    // there is one overlap on each side.
    tag.ModbusAddr = 7;
    tag.DataType = DATATYPE_DWORD;
    EXPECT_FALSE(tag.LinkModbusAddress(table));
    // The check returns false, yet the tag keeps its register: an overlap is reported but does not
    // undo the registration.
    EXPECT_EQ(table.GetTagHandle(3, 7), &tag);
    // The clash above the tag is logged before the one below it.
    EXPECT_EQ(sink.Errors(), (std::vector<std::string>{
                                 "Between T with High modbus register address 8 is overlapping!",
                                 "Between T with Low modbus register address 7 is overlapping!"}));
}

TEST(ModbusLinking, RelinkAfterADeletedDuplicateRegistersTheSurvivor)
{
    RecordingSink sink;
    CModbusSlaveTable table;
    Project p;
    CTagItem* a = p.Add(p.device, "A", 3, 5, DATATYPE_WORD);
    CTagItem* b = p.Add(p.group, "B", 3, 5, DATATYPE_WORD);
    CModbusLinkSummary summary;
    EXPECT_FALSE(LinkModbusRegisters(p.drivers, nullptr, table, summary));
    p.device->RemoveTags(std::vector<CTagItem*>{a}, true);
    // The register is empty once A is gone, so B did not slip in by itself; it takes another run
    // of the check to register it.
    EXPECT_EQ(table.GetTagHandle(3, 5), nullptr);
    // Uses the same table and summary as the failed run, which shows that a project can be checked
    // again after a correction without starting from a new table.
    EXPECT_TRUE(LinkModbusRegisters(p.drivers, nullptr, table, summary));
    EXPECT_EQ(table.GetTagHandle(3, 5), b);
}
