/*
 * Carries out the buttons of four gateway settings pages and the final OK of their sheet. A
 * gateway action checks its input where it has any, makes one call through IGatewaySettingsClient
 * and turns the returned status into a log entry and a bool; the results reach the page's fields
 * and the profile after status 0. The pages do not call each other but meet in the profile entry
 * "Adapter" / "IP": the Ethernet page writes it, and the other three read it again before each
 * call.
 */
#include "ui/gateway/GatewaySettingsLogic.h"

#include "gateway/ProductIdentity.h"
#include "model/Doc.h"
#include "model/EventLog.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/gateway/GatewayAddress.h"
#include "ui/gateway/WallClock.h"

#include <charconv>

namespace {

constexpr const char* kAdapter = "Adapter";

// The string-table entry of a page outcome, with the page caption filled in.
void LogPageOutcome(int type, unsigned id, const std::string& caption)
{
    LogEvent(type, FormatText(LoadResString(id), {caption}));
}

// Built anew for each call, so an address that the Ethernet page has just stored is used by the
// next call of the other pages.
CGatewayEndpoint ProfileEndpoint(const CProfile& profile)
{
    return GatewayEndpointAt(ProfileGatewayAddress(profile));
}

// A refused address as its message box; true when refused.
bool RefuseAddress(unsigned refusal, const std::string& text)
{
    if (refusal == 0)
        return false;
    UserInterface().ShowMessage(GatewayAddressRefusalText(refusal, text), UiIcon::Warning);
    return true;
}

// Folds whatever is not 0 or 1 into -1, the one value that the serial page's Setting has to test
// for; a stored 7 becomes -1.
int ValidMode(int mode)
{
    return mode == 0 || mode == 1 ? mode : -1;
}

} // namespace

std::string ProfileGatewayAddress(const CProfile& profile)
{
    return profile.GetString(kAdapter, "IP", "192.168.1.88");
}

std::string EthernetPageCaption() { return FromWx(Tr("Ethernet Setting")); }
std::string SerialPageCaption() { return FromWx(Tr("Serial Port")); }
std::string TimePageCaption() { return FromWx(Tr("Time")); }
std::string SystemPageCaption() { return FromWx(Tr("System")); }

// --- Ethernet ----------------------------------------------------------------------------

CEthernetPageLogic::CEthernetPageLogic(IGatewaySettingsClient& client, CProfile& profile)
    : m_client(client), m_profile(profile)
{
    m_fields.currentIp = profile.GetString(kAdapter, "IP", "192.168.1.88");
    m_fields.newIp = profile.GetString(kAdapter, "SettingIP", "192.168.1.88");
    m_fields.mask = profile.GetString(kAdapter, "Mask", "255.255.255.0");
    m_fields.gateway = profile.GetString(kAdapter, "GateWay", "192.168.1.1");
    m_fields.dns = profile.GetString(kAdapter, "DNS", "192.168.1.1");
}

// Returns true for the first change alone; later changes find the mark set and return false until
// Setting or Apply clears it.
bool CEthernetPageLogic::OnCurrentIpChanged()
{
    if (m_modified)
        return false;
    m_modified = true;
    return true;
}

bool CEthernetPageLogic::Setting()
{
    CWaitCursor wait;
    // The checks, the call and the profile writes all use this one copy, so what is stored on
    // success is what was checked and sent.
    const CEthernetFields f = m_fields;
    if (RefuseAddress(CheckGatewayAddress(f.currentIp), f.currentIp))
        return false;
    // Tested ahead of the address check so that a text without a dot, an empty one included, gets
    // the request for an address instead of a refusal.
    if (f.newIp.find('.') == std::string::npos) {
        UserInterface().ShowMessage(LoadResString(IDS_PLEASE_INPUT_IP_ADDRESS), UiIcon::Warning);
        return false;
    }
    if (RefuseAddress(CheckGatewayAddress(f.newIp, false), f.newIp))
        return false;
    if (!IsValidSubnetMask(f.mask)) {
        UserInterface().ShowMessage(FormatText(LoadResString(IDS_NOT_A_SUBNET_MASK), {f.mask}), UiIcon::Warning);
        return false;
    }
    if (!ParseGatewayAddress(f.gateway, false)) {
        RefuseAddress(IDS_NOT_AN_IPV4_ADDRESS, f.gateway);
        return false;
    }
    // The dereference relies on the check of the same text at the top of this method; keep that
    // check ahead of it.
    const CGatewayAddress current = *ParseGatewayAddress(f.currentIp);
    if (current.Host() == f.newIp &&
        UserInterface().Ask(LoadResString(IDS_SURE_TO_RESET_GATEWAY_IP), UiButtons::YesNo) != UiAnswer::Yes)
        return false;

    const CNetworkSetting setting{"NetWork1", f.newIp, f.mask, f.gateway, f.dns};
    // Goes to the current address, because the gateway does not have the new one until this call
    // has succeeded.
    if (m_client.SetNetWorkParameter(GatewayEndpointAt(f.currentIp), setting) != 0) {
        LogPageOutcome(EVENT_ERROR, IDS_FAILED_TO_SET_PARAMETER, EthernetPageCaption());
        return false;
    }
    LogPageOutcome(EVENT_INFO, IDS_SUCCEED_TO_SET_PARAMETER, EthernetPageCaption());
    // The web service keeps its port when the gateway moves to its new address.
    m_fields.currentIp = f.newIp + (current.port ? ":" + IntToText(*current.port) : std::string());
    m_profile.WriteString(kAdapter, "IP", m_fields.currentIp);
    m_profile.WriteString(kAdapter, "SettingIP", f.newIp);
    m_profile.WriteString(kAdapter, "Mask", f.mask);
    m_profile.WriteString(kAdapter, "GateWay", f.gateway);
    m_profile.WriteString(kAdapter, "DNS", f.dns);
    m_modified = false;
    return true;
}

// Stores the address without contacting the gateway. After a successful Setting the mark is
// already cleared, so Apply then has nothing to write.
bool CEthernetPageLogic::Apply()
{
    if (!m_modified)
        return false;
    m_profile.WriteString(kAdapter, "IP", m_fields.currentIp);
    m_modified = false;
    return true;
}

std::optional<std::string> CEthernetPageLogic::WebPageHost() const
{
    // The check has to come first: it shows the message box, and the dereference below needs an
    // address that parses.
    if (RefuseAddress(CheckGatewayAddress(m_fields.currentIp), m_fields.currentIp))
        return std::nullopt;
    return ParseGatewayAddress(m_fields.currentIp)->Host();
}

// --- Serial ports ------------------------------------------------------------------------

CSerialPageLogic::CSerialPageLogic(IGatewaySettingsClient& client, CProfile& profile)
    : m_client(client), m_profile(profile), m_com1(ValidMode(profile.GetInt("Setting", "COM1", 0))),
      m_com2(ValidMode(profile.GetInt("Setting", "COM2", 0)))
{
}

// A value other than 0 or 1 leaves that port without a mode, and Setting then refuses to send.
void CSerialPageLogic::SetModes(int com1, int com2)
{
    m_com1 = ValidMode(com1);
    m_com2 = ValidMode(com2);
}

bool CSerialPageLogic::Refresh()
{
    CWaitCursor wait;
    std::vector<CSerialPortMode> ports;
    if (m_client.GetSerialPortParameter(ProfileEndpoint(m_profile), ports) != 0) {
        LogPageOutcome(EVENT_ERROR, IDS_FAILED_TO_GET_PARAMETER, SerialPageCaption());
        return false;
    }
    // A port missing from the reply keeps its mode: a list with just COM2 leaves m_com1 alone. If
    // a name comes twice, the later entry wins.
    for (const CSerialPortMode& port : ports) {
        if (EqualsNoCase(port.name, "COM1"))
            m_com1 = ValidMode(port.mode);
        else if (EqualsNoCase(port.name, "COM2"))
            m_com2 = ValidMode(port.mode);
    }
    LogPageOutcome(EVENT_INFO, IDS_SUCCEED_TO_GET_PARAMETER, SerialPageCaption());
    return true;
}

bool CSerialPageLogic::Setting()
{
    // Both modes travel in one list, so one unselected port holds back the other as well.
    if (m_com1 < 0 || m_com2 < 0) {
        UserInterface().ShowMessage(LoadResString(IDS_CHOOSE_BOTH_SERIAL_MODES), UiIcon::Warning);
        return false;
    }
    CWaitCursor wait;
    const std::vector<CSerialPortMode> ports = {{"COM1", m_com1}, {"COM2", m_com2}};
    if (m_client.SetSerialPortParameter(ProfileEndpoint(m_profile), ports) != 0) {
        LogPageOutcome(EVENT_ERROR, IDS_FAILED_TO_SET_PARAMETER, SerialPageCaption());
        return false;
    }
    LogPageOutcome(EVENT_INFO, IDS_SUCCEED_TO_SET_PARAMETER, SerialPageCaption());
    // Written after the gateway took the modes, so the next page object starts from the last
    // accepted pair and not from a failed attempt.
    m_profile.WriteInt("Setting", "COM1", m_com1);
    m_profile.WriteInt("Setting", "COM2", m_com2);
    return true;
}

// --- Time --------------------------------------------------------------------------------

CTimePageLogic::CTimePageLogic(IGatewaySettingsClient& client, CProfile& profile, std::uint32_t updateInterval, Clock now)
    : m_client(client), m_profile(profile), m_interval(updateInterval), m_now(std::move(now))
{
}

bool CTimePageLogic::SetUpdateIntervalText(const std::string& text)
{
    std::uint32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no blanks and takes no sign for an unsigned value, so " 5" and "-1" fail.
    // "15x" parses as 15 but stops short of the end, and 4294967296 is out of range. Parsing into
    // a local keeps m_interval intact in all these cases.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        UserInterface().ShowMessage(LoadResString(IDS_UPDATE_INTERVAL_NOT_A_NUMBER), UiIcon::Warning);
        return false;
    }
    m_interval = value;
    return true;
}

std::string CTimePageLogic::PcClockText() const
{
    return FormatWallClock(LocalWallClockSeconds(m_now()));
}

bool CTimePageLogic::Read()
{
    CWaitCursor wait;
    std::optional<CGatewayClock> clock;
    if (m_client.GetSystemTime(ProfileEndpoint(m_profile), clock) != 0) {
        LogPageOutcome(EVENT_ERROR, IDS_FAILED_TO_GET_PARAMETER, TimePageCaption());
        return false;
    }
    // A reply without a record still counts as success and is logged as such; the shown clock and
    // the interval stay as they were.
    if (clock) {
        // The gateway's value already is a wall-clock reading, so it is formatted without the
        // local-time conversion that the PC's time needs.
        m_gatewayText = FormatWallClock(clock->dateTime);
        m_interval = clock->updateInterval;
    }
    LogPageOutcome(EVENT_INFO, IDS_SUCCEED_TO_GET_PARAMETER, TimePageCaption());
    return true;
}

bool CTimePageLogic::Write()
{
    CWaitCursor wait;
    // Sends the interval last typed or read, and the PC's time taken here rather than the one on
    // display. The gateway clock text is not touched and shows the new time after the next Read.
    const CGatewayClock clock{m_interval, LocalWallClockSeconds(m_now())};
    if (m_client.SetSystemTime(ProfileEndpoint(m_profile), clock) != 0) {
        LogPageOutcome(EVENT_ERROR, IDS_FAILED_TO_SET_PARAMETER, TimePageCaption());
        return false;
    }
    LogPageOutcome(EVENT_INFO, IDS_SUCCEED_TO_SET_PARAMETER, TimePageCaption());
    return true;
}

// --- System ------------------------------------------------------------------------------

std::string MemoryLoadText(std::uint32_t percent)
{
    return IntToText(percent) + "%";
}

std::string MemorySizeText(std::uint32_t bytes)
{
    // Integer division drops the remainder: 1048575 bytes give "1023K", and anything below 1024
    // bytes gives "0K".
    return IntToText(bytes / 1024) + "K";
}

CSystemPageLogic::CSystemPageLogic(IGatewaySettingsClient& client, CProfile& profile)
    : m_client(client), m_profile(profile)
{
}

bool CSystemPageLogic::ReadMemoryStatus()
{
    CWaitCursor wait;
    std::optional<CMemoryStatus> memory;
    if (m_client.GetMemoryInfo(ProfileEndpoint(m_profile), memory) != 0) {
        LogPageOutcome(EVENT_ERROR, IDS_FAILED_TO_GET_PARAMETER, SystemPageCaption());
        return false;
    }
    // The three texts change together or not at all, so they always come from the same reply.
    if (memory) {
        m_load = MemoryLoadText(memory->load);
        m_total = MemorySizeText(memory->totalBytes);
        m_used = MemorySizeText(memory->usedBytes);
    }
    LogPageOutcome(EVENT_INFO, IDS_SUCCEED_TO_GET_PARAMETER, SystemPageCaption());
    return true;
}

// Looks the command up in a table that pairs it with its question and its two outcome texts, so a
// new command needs a row there as well as an enumerator.
bool CSystemPageLogic::RunCommand(GatewayCommand command)
{
    struct Row {
        GatewayCommand command;
        unsigned question;  // 0: none
        StringId succeeded, failed;
    };
    static constexpr Row kRows[] = {
        {GatewayCommand::Reboot, 0, IDS_SUCCEED_TO_REBOOT_GATEWAY, IDS_FAILED_TO_REBOOT_GATEWAY},
        {GatewayCommand::DeleteConfigFile, IDS_SURE_TO_DELETE_CONFIG_FILE, IDS_SUCCEED_TO_DELETE_CONFIG_FILE,
         IDS_FAILED_TO_DELETE_CONFIG_FILE},
        {GatewayCommand::RecoverConfigFile, IDS_SURE_TO_RECOVER_CONFIG_FILE, IDS_SUCCEED_TO_RECOVER_CONFIG_FILE,
         IDS_FAILED_TO_RECOVER_CONFIG_FILE},
    };
    for (const Row& row : kRows) {
        if (row.command != command)
            continue;
        if (row.question != 0 && UserInterface().Ask(LoadResString(row.question), UiButtons::YesNo) != UiAnswer::Yes)
            return false;
        // The enumerator's number is itself the action sent, for example 2 for DeleteConfigFile,
        // so renumbering GatewayCommand changes what the gateway is told to do.
        const bool ok =
            m_client.SetCommand(ProfileEndpoint(m_profile), static_cast<std::uint32_t>(command), kProductIdentifier) == 0;
        // Both outcomes are information entries, so the errors-only filter leaves them out.
        LogEventRes(EVENT_INFO, ok ? row.succeeded : row.failed);
        return ok;
    }
    // Reached for a value without a row; nothing has been asked, sent or logged.
    return false;
}

void ApplySettingsSheetResult(CDoc& doc, CProfile& profile, const std::string& currentIp, std::uint32_t interval)
{
    profile.WriteString(kAdapter, "IP", currentIp);
    // Compared as unsigned because the project's value is stored through int: 4294967295 is stored
    // as -1 and converts back to 4294967295, so an unchanged interval does not mark the project
    // modified.
    if (static_cast<std::uint32_t>(doc.UpdateInterval) != interval) {
        doc.UpdateInterval = static_cast<int>(interval);
        doc.SetModified(true);
    }
}
