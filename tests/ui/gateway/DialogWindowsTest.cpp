// The gateway dialogs as real windows (one smoke test per family) and a switch of the interface
// language that changes the main frame's menus.
#include "ui/gateway/DlgLanguage.h"
#include "ui/gateway/ModbusServerDialogs.h"
#include "ui/gateway/SettingsDialogs.h"
#include "ui/gateway/StaticLink.h"
#include "ui/gateway/TransferDialogs.h"

#include "FakeSettingsClient.h"
#include "support/FakeUserInterface.h"
#include "support/MonitorFakes.h"
#include "support/UploadPacketPeer.h"
#include "ui/WindowFixture.h"

#include "model/StringTable.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/WxText.h"
#include "ui/gateway/LanguageCatalog.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

// Opens the gateway dialogs and the main frame as real windows, with fakes for messages and for
// the settings client. Each test returns at once when the fixture is skipped, then drives a window
// through its own methods or by handing it key events. PumpUntil runs the event loop where a
// result arrives later; with a condition that is never true it just gives events time to run.
// Windows are created with new and released with Destroy, and the profile of the fixture is shared
// by the dialogs of a test.
class DialogWindowsTest : public WindowFixture {
protected:
    void SetUp() override { StartWindows("velmora-gateway-windows-test.ini"); }
    void TearDown() override { StopWindows(); }

    // Sends a key to the window's key hook; true when the window let it through to its controls.
    static bool KeyPassesHook(wxWindow* window, int key)
    {
        // Handing the event straight to the window needs neither keyboard focus nor the event
        // loop, so the answer is there on return.
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        // A hook that lets a key through calls Skip, which sets this flag; a hook that swallows
        // the key leaves it clear.
        return event.GetSkipped();
    }
};

} // namespace

TEST_F(DialogWindowsTest, TransferDialogs)
{
    if (IsSkipped())
        return;
    CFakeUserInterface ui;
    CFakeSettingsClient client;
    // Written before the dialog is made, since the dialog takes its first address from the
    // profile.
    m_profile->WriteString("Adapter", "IP", "10.1.2.3");
    auto* upload = new CDlgUpLoad(nullptr, std::string(VELMORA_BIN_DIR) + "/Sample.vmp", client, CUploadOptions{});
    upload->Show();
    EXPECT_EQ(upload->Address(), "10.1.2.3");
    auto* path = dynamic_cast<wxTextCtrl*>(upload->FindWindow(1007));
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->IsEditable());
    // Enter and Esc neither upload nor close.
    EXPECT_FALSE(KeyPassesHook(upload, WXK_RETURN));
    EXPECT_FALSE(KeyPassesHook(upload, WXK_ESCAPE));
    EXPECT_TRUE(KeyPassesHook(upload, 'A'));
    // Gives a close or an upload that was merely queued the time to happen before the checks.
    PumpUntil([] { return false; }, 5);
    EXPECT_TRUE(upload->IsShown());
    EXPECT_TRUE(client.calls.empty());
    upload->SetAddress("10.1.2.255");
    EXPECT_FALSE(upload->OnUpload());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"IP address is broastcast!"});
    // For a top-level window Destroy only schedules the deletion; the object goes when the event
    // loop gets to it.
    upload->Destroy();

    // A gateway that names the product receives the project, with the progress in the dialog.
    CUploadPacketPeer peer;
    // Acknowledges every packet it is handed, so that the transfer can run to its end.
    peer.Start([&](const CUploadPacketFields& f, const CUdpEndpoint& from) { peer.Acknowledge(f, from); });
    CUploadOptions options;
    // Read after Start, when the peer has its port.
    options.Port = peer.Port();
    client.firmwareName = "VelmoraMG";
    // The wait below ends at the first message, and the one about the broadcast address would end
    // it at once.
    ui.messages.clear();
    const std::string project = std::string(VELMORA_BIN_DIR) + "/Sample.vmp";
    auto* sending = new CDlgUpLoad(nullptr, project, client, options);
    sending->Show();
    sending->SetAddress("127.0.0.1");
    // True means the upload was started. Its outcome arrives through the event loop as a message.
    ASSERT_TRUE(sending->OnUpload());
    EXPECT_TRUE(PumpUntil([&] { return !ui.messages.empty(); }));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Succeed to upload '" + project + "' project!"});
    // Searching backwards from position 0 can match only there, so this tests how the text begins.
    EXPECT_EQ(sending->ProgressText().rfind("Sent ", 0), 0u) << sending->ProgressText();
    sending->Destroy();

    auto* download = new CDlgDownLoad(nullptr);
    download->Show();
    bool downloaded = false;
    // Records a press of OK. The handler does not skip the event, so the dialog's own handling of
    // the button does not follow.
    download->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { downloaded = true; }, wxID_OK);
    EXPECT_FALSE(KeyPassesHook(download, WXK_ESCAPE));  // Esc closes, it does not download
    EXPECT_FALSE(downloaded);
    EXPECT_FALSE(download->IsShown());
    EXPECT_TRUE(KeyPassesHook(download, WXK_RETURN));   // Enter reaches the default button
    // Three numbers are not a complete address, so the dialog refuses to hand it over.
    download->SetAddress("10.1.2");
    EXPECT_FALSE(download->TransferDataFromWindow());
    download->SetAddress("10.1.2.4");
    EXPECT_TRUE(download->TransferDataFromWindow());
    download->Destroy();

    auto* ping = new CDlgPing(nullptr);
    ping->Show();
    // Zero reports a successful start. The ping text is filled while events are pumped.
    ASSERT_EQ(ping->Start("127.0.0.1"), 0u);
    EXPECT_TRUE(PumpUntil([&] { return ping->Text().find("127.0.0.1") != std::string::npos; }));
    ping->Destroy();  // ends the ping that still runs
    PumpUntil([] { return false; }, 2);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "link");
    auto* link = new CStaticLink(frame, wxID_ANY, "Velmora-Orvane", "https://velmora-orvane.example/");
    std::string opened;
    // Stores the address, then always returns false because of the && false, which plays a browser
    // that fails to open.
    link->SetOpener([&](const std::string& url) { return !(opened = url).empty() && false; });
    link->OpenLink();
    EXPECT_EQ(opened, "https://velmora-orvane.example/");
    EXPECT_FALSE(link->GetVisited());  // the browser could not be opened
    link->SetOpener([](const std::string&) { return true; });
    link->OpenLink();
    // The link counts as visited only after an opener reported success.
    EXPECT_TRUE(link->GetVisited());
    frame->Destroy();
}

TEST_F(DialogWindowsTest, SettingsSheetAndLogin)
{
    if (IsSkipped())
        return;
    CFakeUserInterface ui;
    CFakeSettingsClient client;
    CLoginStore store(*m_profile, {1, 8192});
    auto* login = new CDlgLogin(nullptr, store);
    EXPECT_EQ(login->Mode(), LoginMode::Choose);
    EXPECT_NE(login->FindWindow(1002), nullptr);  // the password is asked twice
    login->Destroy();

    // The 5 is the update interval, which the time page gives back below.
    auto* sheet = new COptionPropSheet(nullptr, client, *m_profile, 5);
    sheet->Show();
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    // Has to stop the test on failure, as the loop asks for four pages by index.
    ASSERT_EQ(book->GetPageCount(), 4u);
    const char* titles[] = {"Ethernet Setting", "Serial Port", "Time", "System"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(FromWx(book->GetPageText(i)), titles[i]);
    EXPECT_EQ(FromWx(sheet->GetTitle()), "Gateway Parameter Setting");
    wxWindow* apply = sheet->FindWindow(wxID_APPLY);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->IsEnabled());
    auto* current = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(1124));
    ASSERT_NE(current, nullptr);
    // SetValue sends the same change event as typing. ChangeValue would send none and Apply would
    // stay disabled.
    current->SetValue("10.9.8.7");  // typed: Apply comes alive
    EXPECT_TRUE(apply->IsEnabled());
    sheet->OnApplyNow();
    EXPECT_FALSE(apply->IsEnabled());
    EXPECT_EQ(m_profile->GetString("Adapter", "IP"), "10.9.8.7");
    // The PC clock runs on the time page.
    EXPECT_TRUE(PumpUntil([&] { return !sheet->Time().PcClockText().empty(); }));
    EXPECT_EQ(sheet->Time().Logic().UpdateInterval(), 5u);
    // Opening the sheet and applying a new address must not reach the gateway.
    EXPECT_TRUE(client.calls.empty());
    sheet->Destroy();
}

TEST_F(DialogWindowsTest, ModbusServerDialogs)
{
    if (IsSkipped())
        return;
    CFakeUserInterface ui;
    CSampleDocument sample;
    CModbusRtuChoice choice;
    // The highest station address of Modbus. The list holds 0 to 247, so its index equals the
    // address.
    choice.DeviceID = 247;
    choice.ComPort = 0;
    auto* rtu = new CDlgModbusRTU(nullptr, sample.m_doc, choice);
    auto* station = dynamic_cast<wxChoice*>(rtu->FindWindow(1021));
    auto* port = dynamic_cast<wxChoice*>(rtu->FindWindow(1000));
    auto* enable = dynamic_cast<wxCheckBox*>(rtu->FindWindow(9002));
    ASSERT_TRUE(station && port && enable);
    EXPECT_EQ(station->GetCount(), 248u);
    EXPECT_EQ(station->GetSelection(), 247);
    EXPECT_EQ(port->GetCount(), 9u);
    EXPECT_FALSE(rtu->CombosEnabled());  // a disabled server greys its settings
    enable->SetValue(true);
    // Setting a check box from code sends no event, so the state has to be applied by hand.
    rtu->ApplyEnableState();
    EXPECT_TRUE(rtu->CombosEnabled());
    EXPECT_FALSE(rtu->TransferDataFromWindow());  // COM1 is Field.COM1's
    EXPECT_EQ(ui.messages, std::vector<std::string>{"COM1 already occupied by 'Field.COM1'"});
    // The box is ticked in the window, yet the stored choice still says disabled.
    EXPECT_EQ(rtu->Choice().EnablePort, 0);  // a refused OK keeps what was given
    port->SetSelection(3);
    EXPECT_TRUE(rtu->TransferDataFromWindow());
    EXPECT_EQ(rtu->Choice().ComPort, 3);
    rtu->Destroy();

    auto* tcp = new CDlgModbusTCP(nullptr, 502, 7);
    // Above 65535, the highest TCP port. The dialog refuses it and keeps 502.
    tcp->SetPortText("70000");
    EXPECT_FALSE(tcp->TransferDataFromWindow());
    EXPECT_EQ(tcp->Port(), 502);
    tcp->SetPortText("1502");
    EXPECT_TRUE(tcp->TransferDataFromWindow());
    EXPECT_EQ(tcp->Port(), 1502);
    EXPECT_EQ(tcp->StationId(), 7);
    tcp->Destroy();
}

TEST_F(DialogWindowsTest, ASwitchToGermanChangesTheMenus)
{
    if (IsSkipped())
        return;
    // The translator is global and would outlive this test, which is why the last line removes it.
    InstallStringTranslator();
    CWxCatalogLoader loader;
    CLanguageSelection languages(loader);
    languages.SetLanguageDir(std::string(VELMORA_BIN_DIR) + "/Lang");
    // 1033 is English and 1031 German. Selecting English before the frame is built gives the check
    // a known start.
    languages.SelectLanguage(1033, 0);
    auto* frame = new CMainFrame;
    EXPECT_EQ(FromWx(frame->GetMenuBar()->GetMenuLabel(0)), "&File");

    auto* dialog = new CDlgLanguage(frame, languages, *m_profile);
    EXPECT_EQ(dialog->Listed(), (std::vector<std::uint16_t>{1031, 1033}));
    EXPECT_EQ(dialog->Selected(), std::optional<std::uint16_t>(1033));
    dialog->Destroy();
    ASSERT_EQ(LanguageDialogOk(languages, *m_profile, std::uint16_t{1031}), LanguageDialogEnd::Ok);
    // The frame is already built, so its texts have to be set again after the language changed.
    frame->RebuildTexts();
    // Fetched again after the rebuild, in case that put a new menu bar in place of the old one.
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ(FromWx(bar->GetMenuLabel(0)), "&Datei");
    EXPECT_EQ(FromWx(bar->GetMenuLabel(6)), "&Gateway");
    const int upload = bar->FindMenuItem("&Gateway", "&Hochladen...");
    EXPECT_NE(upload, wxNOT_FOUND);
    EXPECT_EQ(FromWx(frame->GetStatusBar()->GetStatusText(0)), "Bereit");
    EXPECT_EQ(FromWx(frame->GetToolBar()->GetToolShortHelp(WxIdOfCommand(ID_FILE_SAVE))), "Speichern");

    ASSERT_EQ(LanguageDialogDefault(languages, *m_profile), LanguageDialogEnd::Ok);
    frame->RebuildTexts();
    EXPECT_EQ(FromWx(frame->GetMenuBar()->GetMenuLabel(0)), "&File");
    EXPECT_EQ(FromWx(frame->GetToolBar()->GetToolShortHelp(WxIdOfCommand(ID_FILE_SAVE))), "Save");
    frame->Destroy();
    // Lets the scheduled deletion of the frame take place while the translator is still installed.
    PumpUntil([] { return false; }, 2);
    SetStringTranslator({});
}
