// The real object dialogs on the display: a project built from empty through them (driver,
// network channel, device, group, two tags, an internal tag), saved, reopened and compared.
#include "ui/WindowFixture.h"

#include "model/Channel.h"
#include "model/DataTypes.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/ProgramDirectory.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "platform/TextUtil.h"
#include "ui/FakeRecordClipboard.h"
#include "support/FakeUserInterface.h"
#include "support/ProjectComparison.h"
#include "ui/CommandIds.h"
#include "ui/WxDocDialogs.h"
#include "ui/WxText.h"
#include "ui/edit/DlgDevice.h"
#include "ui/edit/DlgDriver.h"
#include "ui/edit/DlgNetWork.h"
#include "ui/edit/DlgNewVariable.h"
#include "ui/edit/DlgTag.h"
#include "ui/edit/DlgVariables.h"
#include "ui/edit/EditCommands.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <deque>
#include <filesystem>

namespace {

// Runs real dialogs without a user. A test queues a step in m_steps, then calls the document
// method that opens the dialog; the hook set in SetUp hands the dialog to the front step, which
// fills the controls and presses OK or Cancel. The step has to be queued before the call, because
// the call returns only when the dialog is done.
class EditDialogsWindowTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // When this leaves m_started false, SetUp stops before the document exists. GoogleTest
        // still runs the test body after such a plain return, so each test checks m_started itself
        // before it touches m_doc.
        StartWindows("velmora-edit-dialogs-test.ini");
        if (!m_started)
            return;
        SetProgramDirectory(VELMORA_BIN_DIR);
        SetDocDialogs(&m_dialogs);
        m_doc = std::make_unique<CDoc>();
        // Each dialog that opens takes the next step; a dialog without a step is cancelled.
        CObjectDialog::SetTestHook([this](CObjectDialog& dialog) {
            if (m_steps.empty()) {
                ADD_FAILURE() << "a dialog opened that no step expected";
                dialog.PressCancel();
                return;
            }
            // The step leaves the queue before it runs, so a dialog opened from inside a step
            // would meet the next step and not the same one again.
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            step(dialog);
        });
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        // Teardown undoes SetUp in reverse. The hooks go first because they capture this fixture
        // and, for the variables list, a local of the test that has already ended.
        CObjectDialog::SetTestHook({});
        CDlgVariables::SetTestHook({});
        m_doc.reset();
        SetDocDialogs(nullptr);
        SetProgramDirectory({});
        StopWindows();
    }

    // The assertion returns from this helper only. A missing control is reported with its id, and
    // the calling step carries on with its next line.
    static void SetText(wxWindow& dialog, int id, const std::string& text)
    {
        auto* control = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
        ASSERT_NE(control, nullptr) << id;
        control->SetValue(ToWx(text));
    }
    // Selects the entry as the user would, so that the dialog's rules see the change.
    static void Choose(wxWindow& dialog, int id, const std::string& entry)
    {
        auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(id));
        ASSERT_NE(choice, nullptr) << id;
        // The second argument makes the search case-sensitive, so the entry has to be spelled
        // exactly as the dialog lists it.
        const int index = choice->FindString(ToWx(entry), true);
        ASSERT_NE(index, wxNOT_FOUND) << entry;
        choice->SetSelection(index);
        // SetSelection sends no event in wxWidgets, so the choice event is built and delivered by
        // hand; without it the dialog's handlers would not run.
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetInt(index);
        event.SetEventObject(choice);
        choice->ProcessWindowEvent(event);
    }
    static void Tick(wxWindow& dialog, int id, bool on)
    {
        auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(id));
        ASSERT_NE(box, nullptr) << id;
        box->SetValue(on);
        // As with the choice, SetValue on a check box changes the tick silently, and the handler
        // runs only through this event.
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetInt(on ? 1 : 0);
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    }
    // Queues the usual step: fill the controls, press OK, compare the outcome. It returns at once;
    // the fill runs later, when a dialog opens, which is why it is moved into the stored function.
    // After an unexpected refusal Cancel is pressed, so that the dialog does not stay open and
    // hold up the call that opened it.
    void Step(std::function<void(CObjectDialog&)> fill, bool expectAccepted = true)
    {
        m_steps.push_back([fill = std::move(fill), expectAccepted](CObjectDialog& dialog) {
            fill(dialog);
            const bool accepted = dialog.PressOk();
            EXPECT_EQ(accepted, expectAccepted);
            if (!accepted && expectAccepted)
                dialog.PressCancel();
        });
    }

    CFakeUserInterface m_ui;
    CWxDocDialogs m_dialogs;
    std::unique_ptr<CDoc> m_doc;
    std::deque<std::function<void(CObjectDialog&)>> m_steps;
};

TEST_F(EditDialogsWindowTest, BuildsAProjectFromEmptyThroughTheDialogs)
{
    if (!m_started)
        return;
    CDoc& doc = *m_doc;
    ASSERT_EQ(g_pDoc, &doc);

    Step([](CObjectDialog& d) {
        Choose(d, CDlgDriver::ID_TYPE, "Modbus TCP Device");
        SetText(d, CDlgDriver::ID_NAME, "Plant");
        SetText(d, CDlgDriver::ID_SCAN_RATE, "500");
    });
    // Opens the driver dialog, which takes the step queued just above. The same pairing of one
    // step and one opening call repeats for each object below.
    doc.OnNewDriver();
    ASSERT_EQ(doc.Drivers().GetCount(), 1u);
    auto* driver = static_cast<CDriver*>(doc.Drivers().GetAt(0));
    // The new channel is cast to CNetWorkChannel further down, which fits only a driver of the
    // network type.
    EXPECT_EQ(driver->PluginType, PLUGIN_NETWORK);

    Step([](CObjectDialog& d) {
        SetText(d, CDlgNetWork::ID_NAME, "Line");
        SetText(d, CDlgNetWork::ID_IP, "127.0.0.1");
        SetText(d, CDlgNetWork::ID_PORT, "1502");
        SetText(d, CDlgNetWork::ID_TIMEOUT, "50");
    });
    auto* channel = static_cast<CNetWorkChannel*>(doc.NewChannel(driver));
    ASSERT_NE(channel, nullptr);
    // The dialog accepts the 50 typed above, but the channel ends up with 100: a timeout this
    // small is raised, not refused.
    EXPECT_EQ(channel->TimeOut, 100);

    Step([](CObjectDialog& d) {
        SetText(d, CDlgDevice::ID_NAME, "Pump");
        SetText(d, CDlgDevice::ID_STATION, "7");
        Tick(d, CDlgDevice::ID_WORD_SWAP, true);
        SetText(d, CDlgDevice::ID_DELAY, "40");
    });
    CDevice* device = doc.NewDevice(channel);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->WordSwap, 1);

    Step([](CObjectDialog& d) { SetText(d, CDlgGroup::ID_NAME, "Sensors"); });
    CGroup* group = doc.NewGroup(device);
    ASSERT_NE(group, nullptr);

    // NewTag takes no parent, so the current node decides where the tag goes; both tags are later
    // found under Sensors.
    doc.SetCurrentNode(group);
    Step([](CObjectDialog& d) {
        SetText(d, CDlgTag::ID_NAME, "Level");
        Choose(d, CDlgTag::ID_REGISTER_TYPE, "4X");
        SetText(d, CDlgTag::ID_ADDRESS, "100");
        Choose(d, CDlgTag::ID_DATA_TYPE, "Float (4Byte)");
        Choose(d, CDlgTag::ID_MODBUS_TYPE, "4X(Holding Register)");
        SetText(d, CDlgTag::ID_MODBUS_ADDRESS, "20");
        Tick(d, CDlgTag::ID_SCALING, true);
        SetText(d, CDlgTag::ID_DESCRIPTION, "tank");
    });
    ASSERT_NE(doc.NewTag(), nullptr);
    // The second tag is first refused for its name; the dialog stays open and takes another.
    Step([](CObjectDialog& d) {
        // Differs from the first tag's "Level" only in case, which still counts as a duplicate.
        // The step first fails on the address 1025, then with address 3 on this name, and the OK
        // that Step presses at the end succeeds with "Alarm".
        SetText(d, CDlgTag::ID_NAME, "level");
        Choose(d, CDlgTag::ID_REGISTER_TYPE, "0X");
        SetText(d, CDlgTag::ID_ADDRESS, "5");
        Choose(d, CDlgTag::ID_DATA_TYPE, "Boolean");
        Choose(d, CDlgTag::ID_MODBUS_TYPE, "0X(Coil Status)");
        SetText(d, CDlgTag::ID_MODBUS_ADDRESS, "1025");
        EXPECT_FALSE(d.PressOk());  // the address field's range
        SetText(d, CDlgTag::ID_MODBUS_ADDRESS, "3");
        EXPECT_FALSE(d.PressOk());
        SetText(d, CDlgTag::ID_NAME, "Alarm");
    });
    ASSERT_NE(doc.NewTag(), nullptr);
    // Nothing has emptied the message list since the test began, so this also proves that the
    // driver, channel, device, group and first tag were accepted without a message.
    EXPECT_EQ(m_ui.messages, (std::vector<std::string>{FormatText(LoadResString(IDS_EDIT_NUMBER_OUT_OF_RANGE), {"1", "1024"}),
                                                        LoadResString(IDS_EDIT_NAME_EXISTS)}));

    // Properties: the device renamed in place.
    Step([](CObjectDialog& d) { SetText(d, CDlgDevice::ID_NAME, "Pump1"); });
    EXPECT_TRUE(doc.EditNode(device));
    EXPECT_EQ(device->GetName(), "Pump1");
    // The driver's type is shown but cannot be changed; Cancel leaves the driver as it was.
    m_steps.push_back([](CObjectDialog& d) {
        // Queued directly, not through Step, because Step would press OK after the fill and this
        // dialog has to end with Cancel.
        EXPECT_FALSE(d.FindWindow(CDlgDriver::ID_TYPE)->IsEnabled());
        SetText(d, CDlgDriver::ID_NAME, "Renamed");
        d.PressCancel();
    });
    EXPECT_FALSE(doc.EditNode(driver));
    EXPECT_EQ(driver->GetName(), "Plant");

    // An internal tag through View / Internal Tag: New in the list, then a pick.
    CFakeRecordClipboard clipboard;
    CEditCommands commands(doc, &clipboard);
    // Meant for the dialog that the New command opens from within the list. The list has a test
    // hook of its own, so it takes no step from this queue.
    m_steps.push_back([](CObjectDialog& d) {
        SetText(d, CDlgNewVariable::ID_NAME, "Speed");
        Choose(d, CDlgNewVariable::ID_DATA_TYPE, "Double(8Byte)");
        Choose(d, CDlgNewVariable::ID_MODBUS_TYPE, "3X(Input Register)");
        SetText(d, CDlgNewVariable::ID_MODBUS_ADDRESS, "9");
        EXPECT_TRUE(d.PressOk());
    });
    std::string picked;
    CDlgVariables::SetTestHook([&picked](CDlgVariables& list) {
        // Returns after the new-tag dialog has closed, so the row count below already includes the
        // new tag.
        list.RunCommand(CDlgVariables::ID_POPUP_NEW);
        ASSERT_EQ(list.List().Count(), 2u);  // the device's status tag, then the new tag
        EXPECT_EQ(list.List().CellText(1, 1), "Speed");
        list.Pick();  // nothing selected: 158, the list stays
        wxListCtrl* view = dynamic_cast<wxListCtrl*>(list.FindWindow(CDlgVariables::ID_LIST));
        ASSERT_NE(view, nullptr);
        // Row 0 is the status tag, so row 1 is "Speed". The selection is made in the control
        // itself, as Pick goes by what is selected there.
        view->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list.Pick();
        picked = list.SelectedName();
    });
    EXPECT_TRUE(commands.HandlesCommand(ID_VIEW_INTERNAL_TAG));
    EXPECT_TRUE(commands.ExecuteCommand(ID_VIEW_INTERNAL_TAG));
    // The picked name comes back in single quotes, as a script literal. A failed assertion inside
    // the hook would leave it empty and show up here.
    EXPECT_EQ(picked, "'Speed'");
    // The last message belongs to the pick without a selection, so the second pick added none.
    EXPECT_EQ(m_ui.messages.back(), LoadResString(IDS_EDIT_SELECT_TAG_NAME));
    // A step left over would mean that an expected dialog did not open.
    EXPECT_TRUE(m_steps.empty());

    const std::string path = (std::filesystem::temp_directory_path() / "velmora-edit-dialogs-test.vmp").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    {
        CDoc reopened;
        ASSERT_TRUE(reopened.LoadXml(path));
        // The project file keeps no description of a status tag.
        device->GetCommStatusTag()->Description.clear();
        // The description was cleared after the save, and only in memory, so that both sides of
        // the comparison lack it.
        ExpectSameProject(doc, reopened);
        // The path runs driver, channel, device, group, tag. "Pump1" in it shows that the rename
        // reached the file.
        CTagItem* level = reopened.FindItem("Plant.Line.Pump1.Sensors.Level");
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->DataType, DATATYPE_FLOAT);
        EXPECT_TRUE(level->EnableScaling);
        EXPECT_EQ(level->ModbusAddr, 20);
        EXPECT_EQ(level->Description, "tank");
        CTagItem* alarm = reopened.FindItem("Plant.Line.Pump1.Sensors.Alarm");
        ASSERT_NE(alarm, nullptr);
        EXPECT_EQ(alarm->RegisterName, "0X");
        EXPECT_EQ(alarm->ModbusType, 0);
        // An internal tag is found by its bare name, with no driver, channel or device in front.
        CTagItem* speed = reopened.FindItem("Speed");
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->DataType, DATATYPE_DOUBLE);
    }
    std::filesystem::remove(path);
}

} // namespace

namespace {

// Both dialogs are constructed here and driven directly instead of being opened by the document,
// so no step is queued. Conversion values travel from the sheet to the tag dialog's logic, and
// from there to the tag on the dialog's OK.
TEST_F(EditDialogsWindowTest, ConversionSheetRefusesAnEmptyRangeAndTheTagChangesOnlyOnOk)
{
    if (!m_started)
        return;
    CDoc& doc = *m_doc;
    auto driver = std::make_unique<CDriver>();
    driver->SetName("Drv");
    driver->PluginName = "Modbus TCP Device";
    ASSERT_TRUE(driver->LoadProtocol());
    // Kept because release() below gives the driver to the document and leaves the smart pointer
    // empty.
    CDriver* added = driver.get();
    doc.AddDriver(driver.release(), false);
    CChannel* channel = added->AddChannel(std::make_unique<CNetWorkChannel>());
    CDevice* device = channel->AddDevice(std::make_unique<CDevice>());
    auto owned = std::make_unique<CTagItem>();
    owned->ItemID = "Level";
    owned->RegisterID = 4;
    owned->DataType = DATATYPE_FLOAT;
    owned->ModbusType = 3;
    owned->ModbusAddr = 1;
    owned->EnableScaling = true;
    CTagItem* tag = device->AddTag(std::move(owned));

    CDlgTag dialog(nullptr, doc.SlaveTable(), *tag, false);
    dialog.InitDialog();  // the controls take the fields, as when the dialog is shown
    EXPECT_TRUE(dialog.FindWindow(CDlgTag::ID_SETTING)->IsEnabled());
    // The sheet starts from the dialog's working copy of the conversion, not from the tag's own
    // fields.
    CTagScalingSheet sheet(&dialog, dialog.Logic().conversion);
    sheet.InitDialog();
    SetText(sheet, CTagScalingPage::ID_RAW_MIN, "4");
    SetText(sheet, CTagScalingPage::ID_RAW_MAX, "4");
    EXPECT_FALSE(sheet.PressOk());
    EXPECT_EQ(m_ui.messages, std::vector<std::string>{LoadResString(IDS_EDIT_SCALING_SPAN_EMPTY)});
    // The sheet is still open after the refusal and keeps the minimum of 4, so changing the
    // maximum alone gives the range 4 to 20.
    SetText(sheet, CTagScalingPage::ID_RAW_MAX, "20");
    SetText(sheet, CTagScalingPage::ID_ENG_MAX, "2.5");
    ASSERT_TRUE(sheet.PressOk());
    // Closing the sheet changes nothing in the dialog by itself. Its values are handed over here,
    // and ShowRuleState must follow to bring the summary label up to date.
    dialog.Logic().ConfirmConversion(sheet.Values());
    dialog.ShowRuleState();
    EXPECT_EQ(tag->Scaling.MaxRawRange, 10);  // not yet: only the dialog's OK stores it
    EXPECT_EQ(FromWx(dynamic_cast<wxStaticText*>(dialog.FindWindow(CDlgTag::ID_SUMMARY))->GetLabel()),
              "Scaling: input range 4 to 20 scales to 0 to 2.5\n");
    ASSERT_TRUE(dialog.PressOk());
    EXPECT_EQ(tag->Scaling.MinRawRange, 4);
    EXPECT_EQ(tag->Scaling.MaxRawRange, 20);
    EXPECT_EQ(tag->Scaling.MaxEngRange, 2.5);
}

} // namespace
