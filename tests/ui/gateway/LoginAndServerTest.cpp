// The settings login and the Modbus server settings below their dialogs.
#include "ui/gateway/LoginStore.h"
#include "ui/gateway/ModbusServerLogic.h"

#include "support/FakeUserInterface.h"
#include "support/MonitorFakes.h"
#include "support/ScratchDir.h"

#include "model/Doc.h"
#include "platform/Profile.h"

#include <sodium.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Each test gets a profile of its own in a scratch directory, and the store starts without a
// login.
class LoginTest : public ::testing::Test {
protected:
    // Reads the file itself and not through the profile, so the tests judge what really ended up
    // on disk.
    std::string FileText() const
    {
        std::ifstream in(m_profile.Path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    CScratchDir m_dir{"velmora-login"};
    CProfile m_profile{m_dir.File("Velmora.ini")};
    // libsodium's lowest cost limits keep each hash quick; they suit tests only. The store is
    // given m_profile, so it has to be declared after it.
    CLoginStore m_store{m_profile, {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}};
    CFakeUserInterface m_ui;
};

} // namespace

TEST_F(LoginTest, TheFirstLoginIsChosenByTheUserAndOnlyItsHashIsKept)
{
    EXPECT_FALSE(m_store.IsSet());  // no built-in password
    // While no login is set, an empty password must not pass as a match for the empty entry.
    EXPECT_FALSE(m_store.Check("admin", ""));
    struct Case {
        const char *user, *password, *confirmation, *message;
    } refusals[] = {
        {"", "Secret 1", "Secret 1", "Please input a user name and a password."},
        {"admin", "", "", "Please input a user name and a password."},
        {"admin", "Secret 1", "Secret 2", "The two passwords differ."},
    };
    // A refused choice gives one message and leaves the store unset, so the next row starts from
    // the same state.
    for (const auto& c : refusals) {
        m_ui.messages.clear();
        EXPECT_FALSE(LoginDialogOk(m_store, LoginMode::Choose, c.user, c.password, c.confirmation));
        EXPECT_EQ(m_ui.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(m_store.IsSet());
    }
    ASSERT_TRUE(LoginDialogOk(m_store, LoginMode::Choose, "admin", "Secret 1", "Secret 1"));
    EXPECT_TRUE(m_store.IsSet());
    const std::string file = FileText();
    // The password must not be found as plain text, while "$argon2id$" is the prefix libsodium
    // puts before the hash it encodes.
    EXPECT_EQ(file.find("Secret 1"), std::string::npos) << file;
    EXPECT_NE(file.find("$argon2id$"), std::string::npos) << file;
    // Two stores of one password differ by their salt.
    const std::string first = m_profile.GetString("Setting", "LoginPasswordHash");
    // A fresh random salt goes into each hash, so the same password gives another string. A check
    // therefore can't hash again and compare strings; it has to verify against the stored one.
    ASSERT_TRUE(m_store.Set("admin", "Secret 1"));
    EXPECT_NE(m_profile.GetString("Setting", "LoginPasswordHash"), first);
}

// User and password are compared exactly: another case, a trailing blank or a mere beginning is
// refused.
TEST_F(LoginTest, OnlyTheExactLoginOpensTheSettings)
{
    ASSERT_TRUE(m_store.Set("admin", "Secret 1"));
    struct Case {
        const char *user, *password;
        bool accepted;
    } cases[] = {
        {"admin", "Secret 1", true},   {"Admin", "Secret 1", false}, {"admin", "secret 1", false},
        {"admin", "Secret 1 ", false}, {"admin", "Secret", false},   {"admin ", "Secret 1", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        m_ui.messages.clear();
        // The confirmation is empty even in the accepted row, so it plays no part in Check mode.
        EXPECT_EQ(LoginDialogOk(m_store, LoginMode::Check, c.user, c.password, ""), c.accepted) << c.user << "/" << c.password;
        EXPECT_EQ(m_ui.messages.size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            // A wrong user and a wrong password get the same message, which doesn't tell which of
            // the two was wrong.
            EXPECT_EQ(m_ui.messages[0], "The user or password is error.");
        }
    }
}

// Only plain decimal digits are taken: "0x1F6" would be 502 in hexadecimal and is still refused,
// as is "50 2", which must not be read as 50.
TEST(ModbusServer, TheTcpPortLiesIn1To65535)
{
    CFakeUserInterface ui;
    struct Case {
        const char* text;
        int port;  // 0: refused
    } cases[] = {{"502", 502}, {"1", 1}, {"65535", 65535}, {"0", 0}, {"65536", 0}, {"-1", 0}, {"", 0}, {"50 2", 0}, {"0x1F6", 0}};
    for (const auto& c : cases) {
        ui.messages.clear();
        EXPECT_EQ(ModbusTcpPort(c.text).value_or(0), c.port) << c.text;
        EXPECT_EQ(ui.messages.size(), c.port == 0 ? 1u : 0u) << c.text;
    }
    // This looks at the message the last row left behind, so the last row has to be a refused one.
    EXPECT_EQ(ui.messages[0], "The Modbus TCP server port must lie between 1 and 65535.");
}

// ComPort counts from 0, so 0 is COM1 and 8 is COM9. The conflict matters only for an enabled
// server: a disabled one may stay on a port that a channel uses.
TEST(ModbusServer, AnEnabledRtuServerKeepsClearOfTheSerialChannels)
{
    CFakeUserInterface ui;
    CSampleDocument sample;  // its serial channel Field.COM1 uses COM1
    struct Case {
        const char* name;
        int comPort, enabled;
        bool accepted;
    } cases[] = {
        {"enabled on the channel's port", 0, 1, false},
        {"enabled on another port", 1, 1, true},
        {"disabled on the channel's port", 0, 0, true},
        {"COM9", 8, 1, true},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        CModbusRtuChoice choice;
        choice.ComPort = c.comPort;
        choice.EnablePort = c.enabled;
        EXPECT_EQ(ModbusRtuOk(sample.m_doc, choice), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(ui.messages, std::vector<std::string>{"COM1 already occupied by 'Field.COM1'"}) << c.name;
        }
    }
}

TEST(ModbusServer, OkStoresTheSettingsAndMarksTheProjectModified)
{
    CDoc doc;
    doc.SetModifiedFlag(false);
    CServerSettings settings;
    StoreModbusTcp(doc, settings, 1502);
    EXPECT_EQ(settings.Port, 1502);
    EXPECT_EQ(settings.DeviceID, 1);  // passes through the TCP dialog unchanged
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    // The order is device, port, baud rate, data bits, stop bits, parity, enabled; the checks
    // below name each value.
    const CModbusRtuChoice choice{247, 3, 10, 0, 2, 2, 1};
    StoreModbusRtu(doc, settings, choice);
    EXPECT_TRUE(doc.IsModified());
    const CModbusRtuChoice stored = CurrentModbusRtuChoice(settings);
    EXPECT_EQ(stored.DeviceID, 247);
    EXPECT_EQ(stored.ComPort, 3);
    EXPECT_EQ(stored.BaudRate, 10);
    EXPECT_EQ(stored.DataBits, 0);
    EXPECT_EQ(stored.StopBits, 2);
    EXPECT_EQ(stored.Paritybits, 2);
    EXPECT_EQ(stored.EnablePort, 1);
    // Both dialogs share one settings object, so storing the RTU choice must leave the TCP port
    // alone.
    EXPECT_EQ(settings.Port, 1502);
}

// The dialog's choice counts from 0 in list order and differs from WhichPort: choice 0 is
// WhichPort 1, choice 1 is WhichPort 2, and any other WhichPort reads as choice 2.
TEST(WebServerPort, ChoicesMapToWhichPortAndOnlyAChangeMarksTheProject)
{
    struct Case {
        int whichPort, choice;
    } cases[] = {{1, 0}, {2, 1}, {0, 2}, {3, 2}, {-1, 2}};  // 81, 8080, and 80 for every other value
    for (const Case& c : cases)
        EXPECT_EQ(WebServerChoiceOf(c.whichPort), c.choice) << c.whichPort;
    // Each choice has to survive the way to WhichPort and back, or the dialog would reopen on
    // another entry than the one stored.
    for (int choice : {0, 1, 2})
        EXPECT_EQ(WebServerChoiceOf(WhichPortOfWebServerChoice(choice)), choice);

    CDoc doc;
    CServerSettings settings;  // WhichPort 2: port 8080
    doc.SetModifiedFlag(false);
    // Choice 1 stands for the WhichPort 2 already held, so nothing changes and the project stays
    // unmodified.
    StoreWebServerPort(doc, settings, 1);
    EXPECT_FALSE(doc.IsModified());
    StoreWebServerPort(doc, settings, 0);
    EXPECT_EQ(settings.WhichPort, 1);
    EXPECT_TRUE(doc.IsModified());
    settings.WhichPort = 7;  // a stored value outside the list reads as port 80 and stays when 80 is kept
    doc.SetModifiedFlag(false);
    StoreWebServerPort(doc, settings, 2);
    EXPECT_EQ(settings.WhichPort, 7);
    EXPECT_FALSE(doc.IsModified());
}
