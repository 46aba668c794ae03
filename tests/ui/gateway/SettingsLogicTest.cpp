// The gateway settings pages below their windows: the checks, the call of each button with its
// fields, the profile writes (on success only) and the event-log entries.
#include "ui/gateway/GatewaySettingsLogic.h"
#include "ui/gateway/WallClock.h"

#include "FakeSettingsClient.h"
#include "support/FakeUserInterface.h"
#include "support/RecordingSink.h"
#include "support/ScratchDir.h"

#include "gateway/ProductIdentity.h"
#include "model/Doc.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class SettingsLogicTest : public ::testing::Test {
protected:
    SettingsLogicTest() { m_profile.WriteString("Adapter", "IP", "10.0.0.5"); }

    CScratchDir m_dir{"velmora-settings"};
    CProfile m_profile{m_dir.File("Velmora.ini")};
    CFakeSettingsClient m_client;
    CFakeUserInterface m_ui;
    RecordingSink m_sink;
};

// Sets TZ for the life of the object.
class CTimeZone {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. tzset
    // then makes the C library take up the new zone. TZ belongs to the whole process, so objects
    // of this class must end in reverse order of their creation.
    explicit CTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A TZ that wasn't set before is removed and not set to an empty text, which would mean UTC
    // and not the system's zone.
    ~CTimeZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ wasn't set.
    std::optional<std::string> m_old;
};

} // namespace

TEST_F(SettingsLogicTest, EthernetSettingRefusesWhatIsNoAddressAndSendsNothing)
{
    struct Case {
        const char* name;
        // Order: current address, new address, mask, default gateway, DNS. Each row spoils one
        // field. "10005" has no dot and gets the message of an empty field, not the one for a
        // malformed address.
        CEthernetFields fields;
        const char* message;
    } cases[] = {
        {"no dot", {"10.0.0.5", "10005", "255.255.255.0", "10.0.0.1", "10.0.0.1"}, "Please input IP address"},
        {"multicast", {"10.0.0.5", "224.0.0.1", "255.255.255.0", "10.0.0.1", ""}, "IP address is multicast!"},
        {"multicast top", {"10.0.0.5", "239.255.255.254", "255.255.255.0", "10.0.0.1", ""}, "IP address is multicast!"},
        {"broadcast", {"10.0.0.5", "10.0.0.255", "255.255.255.0", "10.0.0.1", ""}, "IP address is broastcast!"},
        {"a number above 255", {"10.0.0.5", "10.0.0.256", "255.255.255.0", "10.0.0.1", ""},
         "'10.0.0.256' is not an IP address: four numbers from 0 to 255 separated by dots."},
        {"a port on the new address", {"10.0.0.5", "10.0.0.6:80", "255.255.255.0", "10.0.0.1", ""},
         "'10.0.0.6:80' is not an IP address: four numbers from 0 to 255 separated by dots."},
        {"no mask", {"10.0.0.5", "10.0.0.6", "255.0.255.0", "10.0.0.1", ""}, "'255.0.255.0' is not a subnet mask."},
        {"no default gateway", {"10.0.0.5", "10.0.0.6", "255.255.255.0", "10.0.0", ""},
         "'10.0.0' is not an IP address: four numbers from 0 to 255 separated by dots."},
        {"no current address", {"", "10.0.0.6", "255.255.255.0", "10.0.0.1", ""}, "Please input IP address"},
        {"current address with a command", {"10.0.0.5 && reboot", "10.0.0.6", "255.255.255.0", "10.0.0.1", ""},
         "'10.0.0.5 && reboot' is not an IP address: four numbers from 0 to 255 separated by dots."},
    };
    // Each row gets a page of its own, and one message is expected for each refusal.
    for (const auto& c : cases) {
        m_ui.messages.clear();
        CEthernetPageLogic page(m_client, m_profile);
        page.Fields() = c.fields;
        EXPECT_FALSE(page.Setting()) << c.name;
        ASSERT_EQ(m_ui.messages.size(), 1u) << c.name;
        EXPECT_EQ(m_ui.messages[0], c.message) << c.name;
    }
    // The calls were not cleared between the rows, so this covers all of them: a refused entry
    // reaches neither the gateway, nor the event log, nor the profile.
    EXPECT_TRUE(m_client.calls.empty());
    EXPECT_TRUE(m_sink.Entries().empty());
    EXPECT_EQ(m_profile.GetString("Adapter", "IP"), "10.0.0.5");
}

TEST_F(SettingsLogicTest, EthernetSettingSendsOneEntryAndWritesTheProfileOnSuccessOnly)
{
    struct Case {
        const char* name;
        const char* newIp;
        int status;
        // Rows that expect no question still answer No, so a question asked by mistake would also
        // stop the call they expect.
        UiAnswer answer;
        bool called, questioned, succeeded;
    } cases[] = {
        {"another address, no question", "223.1.1.1", 0, UiAnswer::No, true, false, true},
        {"the same address, Yes", "10.0.0.5", 0, UiAnswer::Yes, true, true, true},
        {"the same address, No", "10.0.0.5", 0, UiAnswer::No, false, true, false},
        {"the gateway refuses", "10.0.0.9", 1, UiAnswer::No, true, false, false},
    };
    for (const auto& c : cases) {
        // An earlier row may have stored its new address, so each row puts the profile back to its
        // start.
        m_profile.WriteString("Adapter", "IP", "10.0.0.5");
        m_profile.DeleteEntry("Adapter", "SettingIP");
        m_client.calls.clear();
        m_client.status = c.status;
        m_ui.questions.clear();
        m_ui.answer = c.answer;
        // The sink keeps its entries across the rows, so the new one is counted from here.
        const std::size_t entries = m_sink.Entries().size();
        CEthernetPageLogic page(m_client, m_profile);
        page.Fields() = {"10.0.0.5", c.newIp, "255.255.0.0", "10.0.0.1", "10.0.0.2"};
        // Marks the page as modified, so that the check of Modified below can tell whether Setting
        // cleared the mark.
        EXPECT_TRUE(page.OnCurrentIpChanged());
        EXPECT_EQ(page.Setting(), c.succeeded) << c.name;
        EXPECT_EQ(m_ui.questions.size(), c.questioned ? 1u : 0u) << c.name;
        if (c.questioned) {
            EXPECT_EQ(m_ui.questions[0], "Are you sure to reset ip address of gateway?");
        }
        ASSERT_EQ(m_client.calls.size(), c.called ? 1u : 0u) << c.name;
        if (c.called) {
            const auto& call = m_client.calls[0];
            EXPECT_EQ(call.operation, "SetNetWorkParameter");
            // The call goes to the old address, the only one at which the gateway can be reached
            // before the change.
            EXPECT_EQ(call.address, "10.0.0.5");
            EXPECT_EQ(call.network.name, "NetWork1");
            EXPECT_EQ(call.network.ip, c.newIp);
            EXPECT_EQ(call.network.mask, "255.255.0.0");
            EXPECT_EQ(call.network.gateway, "10.0.0.1");
            EXPECT_EQ(call.network.primaryDns, "10.0.0.2");
            // One entry is logged for a call that was made, whatever its outcome.
            ASSERT_EQ(m_sink.Entries().size(), entries + 1) << c.name;
            EXPECT_EQ(m_sink.Entries().back(),
                      RecordingSink::Entry(c.succeeded ? EVENT_INFO : EVENT_ERROR,
                                           c.succeeded ? "Succeed to set 'Ethernet Setting' parameter"
                                                       : "Failed to set 'Ethernet Setting' parameter"));
        }
        // After a failure or a No the page stays modified, and the current address and the profile
        // keep their old values, so the user can try again.
        EXPECT_EQ(page.Modified(), !c.succeeded) << c.name;
        EXPECT_EQ(page.Fields().currentIp, c.succeeded ? c.newIp : "10.0.0.5") << c.name;
        EXPECT_EQ(m_profile.GetString("Adapter", "IP"), c.succeeded ? c.newIp : "10.0.0.5") << c.name;
        // The default "none" shows that the entry was never written, which an empty text wouldn't
        // make clear.
        EXPECT_EQ(m_profile.GetString("Adapter", "SettingIP", "none"), c.succeeded ? c.newIp : "none") << c.name;
        if (c.succeeded) {
            EXPECT_EQ(m_profile.GetString("Adapter", "Mask"), "255.255.0.0");
            EXPECT_EQ(m_profile.GetString("Adapter", "GateWay"), "10.0.0.1");
            EXPECT_EQ(m_profile.GetString("Adapter", "DNS"), "10.0.0.2");
        }
    }
}

// Apply only writes the profile, and only while a change is pending. It clears the mark itself, so
// a second Apply does nothing.
TEST_F(SettingsLogicTest, ApplyStoresTheTypedCurrentAddressOnce)
{
    CEthernetPageLogic page(m_client, m_profile);
    EXPECT_FALSE(page.Apply());  // nothing typed: nothing written
    page.Fields().currentIp = "10.0.0.7";
    EXPECT_TRUE(page.OnCurrentIpChanged());
    EXPECT_FALSE(page.OnCurrentIpChanged());  // only the first change enables Apply
    EXPECT_TRUE(page.Apply());
    EXPECT_EQ(m_profile.GetString("Adapter", "IP"), "10.0.0.7");
    EXPECT_FALSE(page.Modified());
    EXPECT_FALSE(page.Apply());
    EXPECT_TRUE(m_client.calls.empty());
}

TEST_F(SettingsLogicTest, SerialRefreshSelectsTheModesOfCom1AndCom2)
{
    struct Case {
        const char* name;
        int status;
        std::vector<CSerialPortMode> ports;
        // A mode is the index in the page's list, and -1 means that nothing is selected. With no
        // stored modes the page starts at 0 and 0, so a port missing from the answer shows 0.
        int com1, com2;
        RecordingSink::Entry entry;
    } cases[] = {
        {"both ports", 0, {{"COM1", 1}, {"COM2", 0}}, 1, 0, {EVENT_INFO, "Succeed to get 'Serial Port' parameter"}},
        {"names in lower case, COM3 ignored", 0, {{"com2", 1}, {"COM3", 0}}, 0, 1,
         {EVENT_INFO, "Succeed to get 'Serial Port' parameter"}},
        {"a mode outside the list selects nothing", 0, {{"COM1", 2}, {"COM2", -1}}, -1, -1,
         {EVENT_INFO, "Succeed to get 'Serial Port' parameter"}},
        {"no ports", 0, {}, 0, 0, {EVENT_INFO, "Succeed to get 'Serial Port' parameter"}},
        {"a failed call keeps the modes", 7, {{"COM1", 1}}, 0, 0, {EVENT_ERROR, "Failed to get 'Serial Port' parameter"}},
    };
    for (const auto& c : cases) {
        m_client.status = c.status;
        m_client.serialPorts = c.ports;
        m_client.calls.clear();
        // A new page for each row starts from the default modes, so a value from the row before
        // can't pass for an answer.
        CSerialPageLogic page(m_client, m_profile);
        // In the row with status 7 the fake leaves the ports untouched, so COM1 must stay at 0
        // although mode 1 was prepared.
        EXPECT_EQ(page.Refresh(), c.status == 0) << c.name;
        EXPECT_EQ(page.Com1Mode(), c.com1) << c.name;
        EXPECT_EQ(page.Com2Mode(), c.com2) << c.name;
        EXPECT_EQ(m_sink.Entries().back(), c.entry) << c.name;
        ASSERT_EQ(m_client.calls.size(), 1u);
        EXPECT_EQ(m_client.calls[0].address, "10.0.0.5");
    }
}

// A page without a selected mode must not send -1 to the gateway. It asks the user to choose and
// makes no call, even when only one of the two modes is missing.
TEST_F(SettingsLogicTest, SerialSettingNeverSendsAMissingMode)
{
    struct Case {
        const char* name;
        int com1, com2, status;
        bool called, stored;
    } cases[] = {
        {"RS485 and RS232", 1, 0, 0, true, true},
        {"COM1 without a mode", -1, 0, 0, false, false},
        {"COM2 without a mode", 1, -1, 0, false, false},
        {"the gateway refuses", 0, 1, 3, true, false},
    };
    for (const auto& c : cases) {
        // Without this section the page starts from its defaults, and a mode stored by an earlier
        // row can't be mistaken for one stored now.
        m_profile.DeleteSection("Setting");
        m_client.calls.clear();
        m_client.status = c.status;
        m_ui.messages.clear();
        CSerialPageLogic page(m_client, m_profile);
        page.SetModes(c.com1, c.com2);
        EXPECT_EQ(page.Setting(), c.stored) << c.name;
        ASSERT_EQ(m_client.calls.size(), c.called ? 1u : 0u) << c.name;
        if (c.called) {
            const std::vector<CSerialPortMode>& sent = m_client.calls[0].ports;
            // Both ports go out in one call, COM1 first, even if only one of them was changed.
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(sent[0].name, "COM1");
            EXPECT_EQ(sent[0].mode, c.com1);
            EXPECT_EQ(sent[1].name, "COM2");
            EXPECT_EQ(sent[1].mode, c.com2);
        } else {
            EXPECT_EQ(m_ui.messages, std::vector<std::string>{"Please choose the mode of both serial ports."});
        }
        // -9 is no mode and also differs from -1, so it shows plainly that nothing was stored.
        EXPECT_EQ(m_profile.GetInt("Setting", "COM1", -9), c.stored ? c.com1 : -9) << c.name;
    }
    // The stored modes are the page's next start.
    m_profile.WriteInt("Setting", "COM1", 1);
    // 5 lies outside the mode list, so the new page must show no selection in place of using it as
    // an index.
    m_profile.WriteInt("Setting", "COM2", 5);
    CSerialPageLogic page(m_client, m_profile);
    EXPECT_EQ(page.Com1Mode(), 1);
    EXPECT_EQ(page.Com2Mode(), -1);
}

TEST_F(SettingsLogicTest, TheClockReadsBackAsItWasWrittenInEveryTimeZone)
{
    // Two zones are needed: under UTC alone, a missing conversion between local time and UTC would
    // go unnoticed.
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        // Has to stand before mktime, which reads the zone; it is put back at the end of each
        // round.
        CTimeZone tz(zone);
        // 2026-03-05 12:00:00 on the PC's wall clock, whatever the zone.
        std::tm noon{};
        // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 stand for March 2026.
        noon.tm_year = 126;
        noon.tm_mon = 2;
        noon.tm_mday = 5;
        noon.tm_hour = 12;
        // Leaves it to mktime to find out whether summer time applies.
        noon.tm_isdst = -1;
        // The instant differs by zone: noon in Shanghai is 04:00 UTC, so it is 28800 seconds less
        // there than under UTC.
        const std::time_t instant = std::mktime(&noon);
        m_client.calls.clear();
        m_client.status = 0;
        CTimePageLogic page(m_client, m_profile, 15, [instant] { return instant; });
        ASSERT_TRUE(page.Write()) << zone;
        ASSERT_EQ(m_client.calls.size(), 1u);
        const CGatewayClock sent = m_client.calls[0].clock;
        EXPECT_EQ(sent.updateInterval, 15u);
        // The gateway is sent the wall clock reading as if it were UTC, not the true instant. For
        // Shanghai the instant 1772683200 becomes 1772712000 by adding the zone's 28800 seconds,
        // so both zones send the same number.
        EXPECT_EQ(sent.dateTime, 1772712000) << zone;  // 2026-03-05 12:00:00 read as UTC

        m_client.clock = sent;  // the gateway answers with what it was given
        // Differs from the 15 given to the reader, so an interval of 30 must have come from the
        // answer.
        m_client.clock->updateInterval = 30;
        CTimePageLogic reader(m_client, m_profile, 15, [instant] { return instant; });
        ASSERT_TRUE(reader.Read());
        const std::string shown = FormatWallClock(1772712000);
        // Both sides of the checks below use FormatWallClock, so a zone shift inside it would
        // cancel out there. Looking for 12:00:00 rules that out.
        EXPECT_NE(shown.find("12:00:00"), std::string::npos) << shown;
        EXPECT_EQ(reader.GatewayClockText(), shown) << zone;
        EXPECT_EQ(reader.PcClockText(), shown) << zone;
        EXPECT_EQ(reader.UpdateInterval(), 30u);
        EXPECT_EQ(m_sink.Entries().back(), RecordingSink::Entry(EVENT_INFO, "Succeed to get 'Time' parameter"));
    }
}

TEST_F(SettingsLogicTest, TimePageFailuresAndTheIntervalField)
{
    m_client.status = 1;
    CTimePageLogic page(m_client, m_profile, 0);
    EXPECT_FALSE(page.Read());
    EXPECT_EQ(m_sink.Entries().back(), RecordingSink::Entry(EVENT_ERROR, "Failed to get 'Time' parameter"));
    // A failed read leaves the clock text empty, so the page shows no made-up time.
    EXPECT_TRUE(page.GatewayClockText().empty());
    EXPECT_FALSE(page.Write());
    EXPECT_EQ(m_sink.Entries().back(), RecordingSink::Entry(EVENT_ERROR, "Failed to set 'Time' parameter"));
    EXPECT_EQ(m_client.calls.back().clock.updateInterval, 0u);  // an interval of 0 is sent as 0

    m_client.status = 0;
    m_client.clock.reset();  // an answer without its record changes nothing but succeeds
    EXPECT_TRUE(page.Read());
    // The record was missing, so there is still no time to show although Read returned true.
    EXPECT_TRUE(page.GatewayClockText().empty());

    // The field takes the whole range of 32 bits without a sign. 4294967295 is the largest value;
    // one more is refused and must not wrap round to 0.
    struct Case {
        const char* text;
        bool accepted;
        std::uint32_t value;
    } cases[] = {
        {"0", true, 0}, {"4294967295", true, 4294967295u}, {"4294967296", false, 0}, {"-1", false, 0},
        {"1.5", false, 0}, {"", false, 0}, {" 5", false, 0}, {"5min", false, 0},
    };
    for (const auto& c : cases) {
        // 7 is a marker: a refused text must leave the interval as it was, so 7 has to be found
        // again afterwards.
        page.SetUpdateInterval(7);
        m_ui.messages.clear();
        EXPECT_EQ(page.SetUpdateIntervalText(c.text), c.accepted) << c.text;
        EXPECT_EQ(page.UpdateInterval(), c.accepted ? c.value : 7u) << c.text;
        EXPECT_EQ(m_ui.messages.size(), c.accepted ? 0u : 1u) << c.text;
    }
}

// Total and used are divided by 1024 and rounded down: 1023 gives 0K, 2047 gives 1K, and
// 4294967295 gives 4194303K. The load is shown as it comes, with a percent sign.
TEST_F(SettingsLogicTest, MemoryTexts)
{
    struct Case {
        std::uint32_t load, total, used;
        const char *loadText, *totalText, *usedText;
    } cases[] = {
        {37, 1023, 0, "37%", "0K", "0K"},
        {100, 1024, 2047, "100%", "1K", "1K"},
        {0, 4294967295u, 536870912, "0%", "4194303K", "524288K"},
    };
    for (const auto& c : cases) {
        // The order is load, total, used, as in the table above.
        m_client.memory = CMemoryStatus{c.load, c.total, c.used};
        CSystemPageLogic page(m_client, m_profile);
        ASSERT_TRUE(page.ReadMemoryStatus());
        EXPECT_EQ(page.LoadText(), c.loadText);
        EXPECT_EQ(page.TotalText(), c.totalText);
        EXPECT_EQ(page.UsedText(), c.usedText);
    }
    EXPECT_EQ(m_sink.Entries().back(), RecordingSink::Entry(EVENT_INFO, "Succeed to get 'System' parameter"));
    m_client.status = 2;
    // A new page is needed here, since the pages above have already been filled and couldn't show
    // that a failed read leaves the texts empty.
    CSystemPageLogic page(m_client, m_profile);
    EXPECT_FALSE(page.ReadMemoryStatus());
    EXPECT_TRUE(page.LoadText().empty());
    EXPECT_EQ(m_sink.Entries().back(), RecordingSink::Entry(EVENT_ERROR, "Failed to get 'System' parameter"));
}

TEST_F(SettingsLogicTest, CommandsAskTheirQuestionsAndLogTheirOutcomeAsInformation)
{
    struct Case {
        const char* name;
        GatewayCommand command;
        // The reboot rows answer No and still expect the call, which shows that a reboot asks
        // nothing.
        UiAnswer answer;
        int status;
        const char* question;  // null: none
        bool called;
        const char* entry;     // null: none
    } cases[] = {
        {"reboot", GatewayCommand::Reboot, UiAnswer::No, 0, nullptr, true, "Succeed to reboot gateway"},
        {"failed reboot", GatewayCommand::Reboot, UiAnswer::No, 1, nullptr, true, "Failed to reboot gateway"},
        {"delete, Yes", GatewayCommand::DeleteConfigFile, UiAnswer::Yes, 0, "Are you sure to delete config file?", true,
         "Succeed to delete config file"},
        {"delete, No", GatewayCommand::DeleteConfigFile, UiAnswer::No, 0, "Are you sure to delete config file?", false, nullptr},
        {"failed delete", GatewayCommand::DeleteConfigFile, UiAnswer::Yes, 1, "Are you sure to delete config file?", true,
         "Failed to delete config file"},
        {"recover, Yes", GatewayCommand::RecoverConfigFile, UiAnswer::Yes, 0, "Are you sure to recover config file?", true,
         "Succeed to recover config file"},
        {"recover, No", GatewayCommand::RecoverConfigFile, UiAnswer::No, 0, "Are you sure to recover config file?", false,
         nullptr},
        {"failed recover", GatewayCommand::RecoverConfigFile, UiAnswer::Yes, 1, "Are you sure to recover config file?",
         true, "Failed to recover config file"},
    };
    for (const auto& c : cases) {
        m_client.calls.clear();
        m_client.status = c.status;
        m_ui.questions.clear();
        m_ui.answer = c.answer;
        const std::size_t entries = m_sink.Entries().size();
        CSystemPageLogic page(m_client, m_profile);
        // False stands for a declined question as well as for a failed call; only the log entry
        // tells them apart.
        EXPECT_EQ(page.RunCommand(c.command), c.called && c.status == 0) << c.name;
        // Comparing the whole list catches a second question as well as a wrong one.
        EXPECT_EQ(m_ui.questions, c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{}) << c.name;
        ASSERT_EQ(m_client.calls.size(), c.called ? 1u : 0u) << c.name;
        if (c.called) {
            // The enumerator's number is what goes to the gateway, so renumbering GatewayCommand
            // would change the command that is sent.
            EXPECT_EQ(m_client.calls[0].action, static_cast<std::uint32_t>(c.command));
            // Each command names the product along with its action.
            EXPECT_EQ(m_client.calls[0].firmware, kProductIdentifier);
            EXPECT_EQ(m_client.calls[0].address, "10.0.0.5");
        }
        if (c.entry) {
            ASSERT_EQ(m_sink.Entries().size(), entries + 1) << c.name;
            // A failed command is logged with EVENT_INFO too, unlike the pages' get and set calls,
            // which log a failure with EVENT_ERROR.
            EXPECT_EQ(m_sink.Entries().back(), RecordingSink::Entry(EVENT_INFO, c.entry)) << c.name;
        } else {
            // A declined question leaves no trace in the event log.
            EXPECT_EQ(m_sink.Entries().size(), entries) << c.name;
        }
    }
}

TEST_F(SettingsLogicTest, AfterOkTheAddressIsStoredAndADifferentIntervalModifiesTheProject)
{
    CDoc doc;
    doc.UpdateInterval = 10;
    doc.SetModifiedFlag(false);
    // The interval equals the project's 10, so only the address is written. It belongs to the
    // profile and not to the project, which therefore stays unmodified.
    ApplySettingsSheetResult(doc, m_profile, "10.0.0.8", 10);
    EXPECT_EQ(m_profile.GetString("Adapter", "IP"), "10.0.0.8");
    EXPECT_FALSE(doc.IsModified());
    // 0 is a proper interval here and not a sign for "unchanged", so it replaces the 10 and marks
    // the project as modified.
    ApplySettingsSheetResult(doc, m_profile, "10.0.0.8", 0);
    EXPECT_EQ(doc.UpdateInterval, 0);
    EXPECT_TRUE(doc.IsModified());
}
