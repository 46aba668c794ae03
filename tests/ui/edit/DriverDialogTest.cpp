/*
 * Checks how driver types are listed from the template directory and how the driver dialog uses
 * that list without a window. The list goes into the logic object, typeIndex selects from it, and
 * Accept validates the name and type, loads the chosen template into a new driver and remembers
 * the values in the profile for the next dialog. Editing an existing driver changes its name and
 * polling time but keeps its type. Refusals leave one message and neither the driver nor the
 * profile changed.
 */
#include "ui/edit/DriverDialogLogic.h"

#include "EditFixture.h"
#include "model/StringIds.h"

#include <filesystem>
#include <fstream>

namespace {

class DriverDialogTest : public EditFixture {
protected:
    // The dialog's rules for a fresh driver, over the shipped templates.
    CDriverDialogLogic NewDialog(CDriver& driver) { return CDriverDialogLogic(m_doc, driver, true, ListDriverTypes(ProtocolDirectory())); }
    // Compares with exact case and gives -1 when the type is not listed.
    static int IndexOf(const CDriverDialogLogic& logic, const std::string& type)
    {
        for (std::size_t i = 0; i < logic.Types().size(); ++i)
            if (logic.Types()[i] == type)
                return static_cast<int>(i);
        return -1;
    }
};

// Writes a minimal template, replacing a file already there. The listing tests depend on the file
// names.
void Touch(const std::filesystem::path& path)
{
    std::ofstream(path) << "<PLC DriverType=\"NetWork\"/>";
}

TEST_F(DriverDialogTest, ListsOnlyTypesWhoseTemplateExistsInCodeUnitOrder)
{
    const auto dir = m_scratch.Path() / "Protocol";
    // A directory whose name ends in .xml must not be taken for a template.
    std::filesystem::create_directories(dir / "folder.xml");
    for (const char* name : {"alpha.xml", "Zeta.xml", "beta.xml", "Tamrick R9 PLC.xml", "Old Tamrick.xml", "notes.txt"})
        Touch(dir / name);
    // The folder, notes.txt and "Old Tamrick.xml" do not appear. Capitals sort before small
    // letters, so Zeta precedes alpha.
    EXPECT_EQ(ListDriverTypes(dir.string()), (std::vector<std::string>{"Tamrick R9 PLC", "Zeta", "alpha", "beta"}));

    // A built-in template in another letter case counts; it is listed under its own name once.
    Touch(dir / "tamrick r7 plc.XML");
    // Built-in types come first in an order of their own: R9 stands before R7, which plain sorting
    // would reverse. The other templates follow sorted.
    EXPECT_EQ(ListDriverTypes(dir.string()),
              (std::vector<std::string>{"Tamrick R9 PLC", "Tamrick R7 PLC", "Zeta", "alpha", "beta"}));
    // A missing directory gives an empty list, not an error.
    EXPECT_TRUE(ListDriverTypes((m_scratch.Path() / "missing").string()).empty());
}

TEST_F(DriverDialogTest, FirstRunDefaultsAndRememberedTypeIgnoringCase)
{
    CDriver driver;
    CDriverDialogLogic first = NewDialog(driver);
    EXPECT_EQ(first.name, "");
    EXPECT_EQ(first.pollingTime, 1000);
    // at() throws for a typeIndex of -1, since the cast turns it into a huge number, so a missing
    // selection cannot pass unnoticed.
    EXPECT_EQ(first.Types().at(static_cast<std::size_t>(first.typeIndex)), "Tamrick R9 PLC");

    m_profile->WriteString("Plugin", "PluginName", "modbus tcp device");
    CDriverDialogLogic remembered = NewDialog(driver);
    EXPECT_EQ(remembered.Types().at(static_cast<std::size_t>(remembered.typeIndex)), "Modbus TCP Device");

    m_profile->WriteString("Plugin", "PluginName", "Gone Away");
    // A remembered type that is no longer listed falls back to the first entry.
    EXPECT_EQ(NewDialog(driver).typeIndex, 0);
}

TEST_F(DriverDialogTest, OkSequenceRefusesInItsOrder)
{
    AddDriver("Drv", "Modbus TCP Device");
    // The limit is 32 UTF-16 units: 30 letters plus a character of 2 units just fit, and one more
    // "x" makes 33. In UTF-8 the accepted name takes 34 bytes, so counting bytes would wrongly
    // refuse it.
    const std::string units32 = std::string(30, 'n') + "\xF0\x9D\x84\x9E";  // 30 units and one character of 2
    struct Row {
        std::string name;
        std::string type;
        std::string message;  // empty: accepted
    } rows[] = {
        {"", "Modbus RTU Device", Text(IDS_EDIT_INPUT_DRIVER_NAME)},
        {".", "Modbus RTU Device", Text(IDS_NAME_DOES_NOT_ACCEPT_DOTS)},
        {"a.b", "Modbus TCP Device", Text(IDS_NAME_DOES_NOT_ACCEPT_DOTS)},  // the dot before the type
        {"dRV", "Modbus RTU Device", Text(IDS_EDIT_NAME_EXISTS)},
        {units32 + "x", "Modbus RTU Device", Text(IDS_EDIT_NAME_TOO_LONG)},
        {"Other", "Modbus TCP Device", Text(IDS_THE_DRIVER_TYPE_IS_ALREADY_EXIST)},
        {units32, "Modbus RTU Device", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + " / " + row.type);
        CDriver driver;
        CDriverDialogLogic logic = NewDialog(driver);
        logic.name = row.name;
        logic.typeIndex = IndexOf(logic, row.type);
        const bool accepted = logic.Accept();
        EXPECT_EQ(accepted, row.message.empty());
        EXPECT_EQ(TakeMessages(), row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
        if (!accepted) {
            EXPECT_TRUE(driver.PluginName.empty());
            EXPECT_FALSE(m_profile->HasEntry("Plugin", "DriverName"));
        }
    }
}

TEST_F(DriverDialogTest, MissingTemplateIsNamedAndLeavesTheDriverAlone)
{
    CDriver driver;
    // The list names a type that has no template file, as when the file disappears while the
    // dialog is open. The driver must not be left half filled.
    CDriverDialogLogic logic(m_doc, driver, true, {"Ghost"});
    logic.name = "Drv";
    logic.typeIndex = 0;
    EXPECT_FALSE(logic.Accept());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_TEMPLATE_MISSING, {"Ghost"})});
    EXPECT_EQ(driver.PluginType, PLUGIN_NONE);
    EXPECT_TRUE(driver.GetName().empty());

    // With no types at all there is nothing to select, and the message names the directory that
    // was searched.
    CDriverDialogLogic none(m_doc, driver, true, {});
    none.name = "Drv";
    EXPECT_FALSE(none.Accept());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_NO_TEMPLATES, {ProtocolDirectory()})});
}

TEST_F(DriverDialogTest, NewDriverLoadsItsTemplateAndTheValuesBecomeTheNextDefaults)
{
    CDriver driver;
    CDriverDialogLogic logic = NewDialog(driver);
    logic.name = "Line1";
    logic.pollingTime = 250;
    logic.typeIndex = IndexOf(logic, "Modbus RTU Device");
    ASSERT_TRUE(logic.Accept());
    EXPECT_EQ(driver.GetName(), "Line1");
    EXPECT_EQ(driver.PollingTime, 250);
    EXPECT_EQ(driver.PluginName, "Modbus RTU Device");
    EXPECT_EQ(driver.PluginType, PLUGIN_SERIAL);
    // Register definitions come from the template, so their presence shows that it was really
    // loaded and not just its name stored.
    EXPECT_FALSE(driver.RegDefs.empty());

    CProfile reread(m_profile->Path());
    EXPECT_EQ(reread.GetString("Plugin", "PluginName"), "Modbus RTU Device");
    EXPECT_EQ(reread.GetString("Plugin", "DriverName"), "Line1");
    EXPECT_EQ(reread.GetInt("Plugin", "PollingTime", 0), 250);
    CDriver next;
    CDriverDialogLogic again = NewDialog(next);
    EXPECT_EQ(again.name, "Line1");
    EXPECT_EQ(again.pollingTime, 250);
    EXPECT_EQ(again.Types().at(static_cast<std::size_t>(again.typeIndex)), "Modbus RTU Device");
}

TEST_F(DriverDialogTest, EditRenamesButNeverChangesTheType)
{
    CDriver& first = AddDriver("First", "Modbus TCP Device");
    AddDriver("Second", "Modbus RTU Device");
    // The type is absent from the list passed in below, so the logic has to add it to its own list
    // for typeIndex to point at it.
    first.PluginName = "Retired Type";  // its template has gone since
    CDriverDialogLogic logic(m_doc, first, false, ListDriverTypes(ProtocolDirectory()));
    EXPECT_EQ(logic.Types().at(static_cast<std::size_t>(logic.typeIndex)), "Retired Type");

    logic.name = "SECOND";
    EXPECT_FALSE(logic.Accept());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{Text(IDS_EDIT_NAME_EXISTS)});
    // Differs from the driver's present name only in case, which is allowed, while "SECOND" above
    // met another driver.
    logic.name = "FIRST";
    logic.pollingTime = 40;
    ASSERT_TRUE(logic.Accept());
    EXPECT_EQ(first.GetName(), "FIRST");
    EXPECT_EQ(first.PollingTime, 40);
    EXPECT_EQ(first.PluginName, "Retired Type");
    // The type keeps its value from the time the driver was added; accepting an edit does not need
    // the template that has gone.
    EXPECT_EQ(first.PluginType, PLUGIN_NETWORK);
}

} // namespace
