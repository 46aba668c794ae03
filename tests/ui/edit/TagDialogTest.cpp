/*
 * Tests the rules behind the tag dialog through CTagDialogLogic, without a window. A logic object
 * takes its draft from the tag, or from the profile for a new one; setters and ControlState keep
 * data type, mask and scaling consistent, and Accept checks the draft before anything reaches the
 * tag. Accepting also links the tag to the slave table, where a taken Modbus address is moved and
 * logged, and stores the entries of a new tag in the profile. Conversion values follow the same
 * path: they are confirmed into the draft first and reach the tag only on Accept.
 */
#include "ui/edit/TagDialogLogic.h"

#include "EditFixture.h"
#include "model/DataTypes.h"
#include "model/StringIds.h"
#include "model/TagItem.h"

namespace {

class TagDialogTest : public EditFixture {
protected:
    TagDialogTest()
        : m_driver(AddDriver("Drv", "Modbus TCP Device")),
          m_device(AddDevice(AddChannel<CNetWorkChannel>(m_driver, "Net"), "Dev"))
    {
    }

    // A tag of the device, stored and registered as the project file would give it.
    CTagItem& AddTag(const std::string& name, int registerId, const std::string& address, int dataType = DATATYPE_WORD,
                     int area = 3, int modbusAddress = 1)
    {
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = name;
        tag->RegisterID = registerId;
        tag->Address = address;
        tag->DataType = dataType;
        tag->ModbusType = area;
        tag->ModbusAddr = modbusAddress;
        // The device owns the tag from here on. It is registered afterwards, so that its Modbus
        // address counts as taken for the tags a test creates later.
        CTagItem& added = *m_device.AddTag(std::move(tag));
        added.RegisterModbusAddress(m_doc.SlaveTable());
        return added;
    }
    // A fresh tag of the device (not yet in its list) with the dialog's rules, filled so that
    // OK would pass.
    std::unique_ptr<CTagItem> Fresh()
    {
        auto tag = std::make_unique<CTagItem>();
        // The parent supplies the path used in log entries, such as "Drv.Net.Dev.Level".
        tag->SetParent(&m_device);
        return tag;
    }
    // Sets a draft that Accept takes as it is, so a test can spoil one thing at a time. The
    // register index counts table entries: index 3 is the 4X entry, which a tag stores as
    // RegisterID 4. The data type is selected before the mask because it decides whether a mask is
    // possible at all.
    static void Fill(CTagDialogLogic& logic, const std::string& name = "Level")
    {
        logic.name = name;
        logic.registerIndex = 3;  // 4X
        logic.address = "100";
        logic.SelectDataType(TagDataTypeEntryOf(DATATYPE_WORD));
        logic.SetMask(false);
        logic.modbusType = 3;
        logic.modbusAddress = 10;
    }

    // Members are initialised in the order of declaration, and m_device is built from m_driver, so
    // this one has to stay first. The document owns both objects.
    CDriver& m_driver;
    CDevice& m_device;
};

TEST_F(TagDialogTest, OkSequenceRefusesInItsOrder)
{
    // "Pump" occupies the name, register 4X 7 and Modbus address 1. The row with Modbus address 1
    // still passes, because a taken Modbus address is moved and not refused.
    AddTag("Pump", 4, "7", DATATYPE_WORD, 3, 1);
    // An empty message means that the draft is accepted. Register address 7 clashes only within
    // the same register type and without a mask. The two span rows make both ends equal, raw 0 to
    // 0 and engineering 1000 to 1000, which matters only while scaling is on.
    struct Row {
        const char* what;
        std::function<void(CTagDialogLogic&)> change;
        std::string message;
    } rows[] = {
        {"Modbus address 0", [](auto& l) { l.modbusAddress = 0; }, Text(IDS_EDIT_NUMBER_OUT_OF_RANGE, {"1", "1024"})},
        {"Modbus address 1025", [](auto& l) { l.modbusAddress = 1025; }, Text(IDS_EDIT_NUMBER_OUT_OF_RANGE, {"1", "1024"})},
        {"empty name", [](auto& l) { l.name.clear(); }, Text(IDS_EDIT_INPUT_TAG_NAME)},
        {"dotted name", [](auto& l) { l.name = "."; }, Text(IDS_NAME_DOES_NOT_ACCEPT_DOTS)},
        {"33 units", [](auto& l) { l.name = std::string(33, 't'); }, Text(IDS_EDIT_NAME_TOO_LONG)},
        {"no register type", [](auto& l) { l.registerIndex = -1; }, Text(IDS_EDIT_SELECT_REGISTER_TYPE)},
        {"duplicate name", [](auto& l) { l.name = "PUMP"; }, Text(IDS_EDIT_NAME_EXISTS)},
        {"duplicate address", [](auto& l) { l.address = "7"; }, Text(IDS_EDIT_REGISTER_ADDRESS_EXISTS)},
        {"duplicate address with the mask", [](auto& l) { l.address = "7"; l.SetMask(true); }, ""},
        {"same address, other register type", [](auto& l) { l.address = "7"; l.registerIndex = 2; }, ""},
        {"Modbus address 1", [](auto& l) { l.modbusAddress = 1; }, ""},
        {"Modbus address 1024", [](auto& l) { l.modbusAddress = 1024; }, ""},
        {"32 units", [](auto& l) { l.name = std::string(32, 't'); }, ""},
        {"empty raw span", [](auto& l) { l.SetScaling(true); l.conversion.MaxRawRange = 0; }, Text(IDS_EDIT_SCALING_SPAN_EMPTY)},
        {"empty engineering span", [](auto& l) { l.SetScaling(true); l.conversion.MinEngRange = 1000; }, Text(IDS_EDIT_SCALING_SPAN_EMPTY)},
        {"empty span, scaling off", [](auto& l) { l.conversion.MaxRawRange = 0; }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto tag = Fresh();
        CTagDialogLogic logic(m_doc.SlaveTable(), *tag, true);
        // Accepted rows leave their entries in the profile, and the next logic object starts from
        // them; Fill overwrites the fields that the rows rely on.
        Fill(logic);
        row.change(logic);
        const bool accepted = logic.Accept();
        EXPECT_EQ(accepted, row.message.empty());
        EXPECT_EQ(TakeMessages(), row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
        EXPECT_EQ(tag->IsRegistered(), accepted);
        // A refusal must leave the tag untouched, so its name is still empty.
        if (!accepted) {
            EXPECT_TRUE(tag->ItemID.empty());
        }
    }
}

TEST_F(TagDialogTest, DataTypeAndMaskRules)
{
    auto tag = Fresh();
    // Written before the logic object exists, because the defaults are read when it is
    // constructed. The section is named after the driver's type.
    m_profile->WriteInt("Modbus TCP Device", "SubAddress", 20);
    m_profile->WriteInt("Modbus TCP Device", "DataType", DATATYPE_DWORD);
    CTagDialogLogic logic(m_doc.SlaveTable(), *tag, true);
    EXPECT_EQ(logic.bitIndex, 20);
    EXPECT_EQ(logic.ControlState().bitCount, 32);

    // Bit 20 fits the 32 bits of a DWORD, but a Word has only bits 0 to 15, so the selected bit
    // falls back to 0.
    logic.SelectDataType(TagDataTypeEntryOf(DATATYPE_WORD));
    CTagControlState word = logic.ControlState();
    EXPECT_TRUE(word.maskShown);
    EXPECT_EQ(word.bitCount, 16);
    EXPECT_EQ(logic.bitIndex, 0);
    EXPECT_TRUE(word.scalingCheckEnabled);

    logic.SetScaling(true);
    EXPECT_TRUE(logic.ControlState().settingEnabled);
    EXPECT_EQ(logic.ControlState().summary, "Scaling: input range 0 to 10 scales to 0 to 1000\n");
    // A mask picks a single bit, which leaves nothing to scale: setting it drops the scaling tick,
    // locks the check box and the settings button, and empties the summary.
    logic.SetMask(true);
    CTagControlState masked = logic.ControlState();
    EXPECT_TRUE(masked.bitEnabled);
    EXPECT_FALSE(masked.scalingChecked);
    EXPECT_FALSE(masked.scalingCheckEnabled);
    EXPECT_FALSE(masked.settingEnabled);
    EXPECT_EQ(masked.summary, "");
    logic.SetMask(false);
    EXPECT_TRUE(logic.ControlState().scalingCheckEnabled);
    EXPECT_FALSE(logic.ControlState().scalingChecked);  // enabled again, not ticked again

    logic.SetScaling(true);
    logic.SelectDataType(TagDataTypeEntryOf(DATATYPE_BOOLEAN));
    CTagControlState boolean = logic.ControlState();
    EXPECT_FALSE(boolean.maskShown);
    EXPECT_FALSE(boolean.scalingChecked);
    EXPECT_FALSE(boolean.scalingCheckEnabled);
    // The setter itself ignores the request for a Boolean, so the rule holds even if a caller does
    // not look at the control state. SetMask does the same for a Float below.
    logic.SetScaling(true);
    EXPECT_FALSE(logic.scaling);

    logic.SelectDataType(TagDataTypeEntryOf(DATATYPE_FLOAT));
    EXPECT_FALSE(logic.ControlState().maskShown);
    logic.SetMask(true);
    EXPECT_FALSE(logic.mask);
    logic.SelectDataType(-1);  // nothing selected: nothing changes
    EXPECT_EQ(logic.dataType, DATATYPE_FLOAT);
}

TEST_F(TagDialogTest, StoringLinksTheModbusRegisterAndCorrectsWithErrorEntries)
{
    // Takes 4X 10, the Modbus address that Fill asks for, but uses another register address so
    // that only the Modbus side collides.
    AddTag("Busy", 4, "1", DATATYPE_WORD, 3, 10);
    auto tag = Fresh();
    CTagDialogLogic logic(m_doc.SlaveTable(), *tag, true);
    Fill(logic);
    logic.modbusAddress = 10;
    ASSERT_TRUE(logic.Accept());
    // 10 is taken by "Busy", so the tag moves to the next address, 11, and the log names it by its
    // full path.
    EXPECT_EQ(tag->ModbusAddr, 11);
    EXPECT_TRUE(m_log.Contains(Text(IDS_MODBUS_REGISTER_TYPE_ADDRESS_ADJUST_TO, {"Drv.Net.Dev.Level", "4X(Holding Register)", "11"})));
    // A second profile object on the same path shows that the value was really written to the
    // file. It is the 10 that was typed, not the 11 that was stored in the tag.
    EXPECT_EQ(CProfile(m_profile->Path()).GetInt("Modbus TCP Device", "InstanceNum", 0), 10);  // as entered

    // Fields that the rules would not allow, set directly, are corrected on storing.
    auto overflow = Fresh();
    CTagDialogLogic direct(m_doc.SlaveTable(), *overflow, true);
    Fill(direct, "Bits");
    // These assignments go past SelectDataType, SetMask and SetScaling, so nothing adjusts them
    // before Accept. Bit 40 is cut to 31, the last bit of a DWORD, and of mask and scaling the
    // mask wins; both corrections are logged.
    direct.dataType = DATATYPE_DWORD;
    direct.mask = true;
    direct.bitIndex = 40;
    direct.scaling = true;
    ASSERT_TRUE(direct.Accept());
    EXPECT_EQ(overflow->SubAddress, 31);
    EXPECT_FALSE(overflow->EnableScaling);
    EXPECT_TRUE(m_log.Contains(Text(IDS_MASKBIT_OVERFLOW, {"Drv.Net.Dev.Bits"})));
    EXPECT_TRUE(m_log.Contains(Text(IDS_SCALE_ERROR, {"Drv.Net.Dev.Bits"})));
}

TEST_F(TagDialogTest, EditKeepsAnUnofferedDataTypeAndTheConversionOnlyOnOk)
{
    CTagItem& text = AddTag("Text", 4, "5", DATATYPE_STRING, 3, 200);
    text.EnableScaling = true;
    text.Scaling.MaxRawRange = 20;
    {
        CTagDialogLogic logic(m_doc.SlaveTable(), text, false);
        // The data type list has no entry for strings, so nothing would be selected in it. The
        // draft still carries the type, and Accept must write it back unchanged.
        EXPECT_EQ(TagDataTypeEntryOf(logic.dataType), -1);
        CTagScaling confirmed = logic.conversion;
        EXPECT_EQ(confirmed.MaxRawRange, 20);
        confirmed.MaxEngRange = 50;
        logic.ConfirmConversion(confirmed);
        // The dialog is cancelled: Accept is never called.
    }
    // Still the default: the 50 was confirmed only into a draft that has since been dropped.
    EXPECT_EQ(text.Scaling.MaxEngRange, 1000);

    CTagDialogLogic logic(m_doc.SlaveTable(), text, false);
    CTagScaling confirmed = logic.conversion;
    confirmed.MaxEngRange = 50;
    logic.ConfirmConversion(confirmed);
    EXPECT_EQ(logic.ControlState().summary, "Scaling: input range 0 to 20 scales to 0 to 50\n");
    ASSERT_TRUE(logic.Accept());
    EXPECT_EQ(text.DataType, DATATYPE_STRING);
    EXPECT_EQ(text.Scaling.MaxEngRange, 50);
    // Storing the tag again must not treat its own registration as a collision, which would move
    // it away from 200.
    EXPECT_EQ(text.ModbusAddr, 200);
}

TEST_F(TagDialogTest, ScalingPageRefusesAnEmptySpan)
{
    struct Row {
        // The engineering range comes first, then the raw range, as the text at the end of this
        // test shows: {0.5, 1e7, -2, 12.25} reads as input -2 to 12.25. A falling range such as 3
        // to -3 is allowed; only equal ends are refused.
        CTagScaling values;
        bool accepted;
    } rows[] = {
        {{0, 1000, 0, 10}, true},
        {{-5, 5, 3, -3}, true},
        {{0, 1000, 4, 4}, false},
        {{7, 7, 0, 10}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CScalingPageLogic(row.values).Accept(), row.accepted);
        EXPECT_EQ(TakeMessages().size(), row.accepted ? 0u : 1u);
    }
    EXPECT_EQ(FormatScalingText({0.5, 1e7, -2, 12.25}), "Scaling: input range -2 to 12.25 scales to 0.5 to 1e+07\n");
}

TEST_F(TagDialogTest, ProfileDefaultsWrittenAndReadBack)
{
    auto first = Fresh();
    CTagDialogLogic fresh(m_doc.SlaveTable(), *first, true);
    EXPECT_EQ(fresh.registerIndex, -1);  // "RegisterID" 0 is no entry of the table
    EXPECT_EQ(fresh.dataType, DATATYPE_BOOLEAN);
    EXPECT_EQ(fresh.modbusAddress, 1);
    EXPECT_EQ(fresh.conversion.MaxEngRange, 1000);
    fresh.name = "Level";
    // The name alone is not enough, since no register type is selected yet. The same draft is then
    // completed and accepted, so a refusal does not use it up.
    EXPECT_FALSE(fresh.Accept());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_SELECT_REGISTER_TYPE)});

    Fill(fresh);
    // The type comes before mask and bit, because bit 17 exists only in a 32-bit type.
    fresh.SelectDataType(TagDataTypeEntryOf(DATATYPE_LONG));
    fresh.SetMask(true);
    fresh.bitIndex = 17;
    fresh.modbusType = 2;
    fresh.modbusAddress = 300;
    fresh.description = "not remembered";
    ASSERT_TRUE(fresh.Accept());

    // A second new tag sees the entries only through the profile; nothing else connects it with
    // the first.
    auto second = Fresh();
    CTagDialogLogic again(m_doc.SlaveTable(), *second, true);
    EXPECT_EQ(again.name, "Level");
    EXPECT_EQ(again.registerIndex, 3);
    EXPECT_EQ(again.address, "100");
    EXPECT_EQ(again.dataType, DATATYPE_LONG);
    EXPECT_TRUE(again.mask);
    EXPECT_EQ(again.bitIndex, 17);
    EXPECT_EQ(again.modbusType, 2);
    EXPECT_EQ(again.modbusAddress, 300);
    EXPECT_FALSE(again.scaling);
    // The description was filled in above but is left out of the remembered entries, as it belongs
    // to one tag only.
    EXPECT_EQ(again.description, "");
}

} // namespace
