// What the pages of the "Gateway Parameter Setting" sheet decide: the checks, which call with
// which fields, the profile writes (on success only) and the event-log entry of each button.
// Widget-free: the wx pages bind their controls to these classes; tests use a fake client.
// Every call goes to the gateway address of the profile ("Adapter" / "IP") at the moment of the
// call, except the Ethernet page's Setting, which goes to the page's current address.
#pragma once

#include "ui/gateway/GatewaySettingsClient.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

class CDoc;
class CProfile;

// The gateway address of the profile, "Adapter" / "IP" (default "192.168.1.88").
std::string ProfileGatewayAddress(const CProfile& profile);

// The page captions that the entries name, in the current language.
std::string EthernetPageCaption();
std::string SerialPageCaption();
std::string TimePageCaption();
std::string SystemPageCaption();

struct CEthernetFields {
    std::string currentIp, newIp, mask, gateway, dns;
};

class CEthernetPageLogic {
public:
    // The fields start from "Adapter": "IP", "SettingIP", "Mask", "GateWay", "DNS".
    CEthernetPageLogic(IGatewaySettingsClient& client, CProfile& profile);

    CEthernetFields& Fields() { return m_fields; }
    // The current address was typed in: true when this first change marks the page modified
    // (which enables Apply).
    bool OnCurrentIpChanged();
    bool Modified() const { return m_modified; }
    // Setting: refuses with a message box a current address that is no gateway address, a new
    // address without "." (121), not four numbers 0-255 (61225), multicast (135) or broadcast
    // (136), a mask that is no subnet mask (61226) or a default gateway that is no address
    // (61225); asks 139 when the new address is the current one (No stops). Sends one NetWork
    // entry "NetWork1" to the current address. Success: entry 140, the current address becomes
    // the new one (a ":port" of the current address is kept), the five "Adapter" entries are
    // written and the mark is cleared. Failure: entry 137, nothing changes. True on success.
    bool Setting();
    // Apply: when modified, "Adapter" / "IP" = the current address and the mark is cleared;
    // true when it wrote.
    bool Apply();
    // Login Web...: the host of the current address, whose web page on port 80 is opened, or
    // nullopt after the message box of a refused address.
    std::optional<std::string> WebPageHost() const;

private:
    IGatewaySettingsClient& m_client;
    CProfile& m_profile;
    CEthernetFields m_fields;
    bool m_modified = false;
};

class CSerialPageLogic {
public:
    // -1 is "no mode selected". The modes start from "Setting" / "COM1" and "COM2" (default 0;
    // a stored value other than 0 or 1 selects nothing).
    CSerialPageLogic(IGatewaySettingsClient& client, CProfile& profile);

    int Com1Mode() const { return m_com1; }
    int Com2Mode() const { return m_com2; }
    void SetModes(int com1, int com2);
    // Refresh: GetSerialPortParameter; success selects each returned COM1 / COM2 (ignoring case;
    // other names ignored) by its mode (a mode other than 0 or 1 selects nothing) and logs 141;
    // failure logs 138 and keeps the modes. True on success.
    bool Refresh();
    // Setting: refused (message 61228, no call) until both ports have a mode; sends COM1 then
    // COM2 with their modes. Success logs 140 and stores the modes as "Setting" / "COM1",
    // "COM2"; failure logs 137. True on success.
    bool Setting();

private:
    IGatewaySettingsClient& m_client;
    CProfile& m_profile;
    int m_com1 = 0, m_com2 = 0;
};

class CTimePageLogic {
public:
    using Clock = std::function<std::time_t()>;
    // The interval starts as the project's update interval; the clock gives the PC's time now.
    CTimePageLogic(IGatewaySettingsClient& client, CProfile& profile, std::uint32_t updateInterval,
                   Clock now = [] { return std::time(nullptr); });

    // The PC clock field: the local date and time now.
    std::string PcClockText() const;
    const std::string& GatewayClockText() const { return m_gatewayText; }
    std::uint32_t UpdateInterval() const { return m_interval; }
    void SetUpdateInterval(std::uint32_t minutes) { m_interval = minutes; }
    // Takes the interval field: a decimal number of 0 to 4294967295 and nothing else; otherwise
    // message 61234 and false (the interval unchanged).
    bool SetUpdateIntervalText(const std::string& text);
    // Read: GetSystemTime; success shows the received record (when there is one) and logs 141;
    // failure logs 138. True on success.
    bool Read();
    // Write: SetSystemTime with the interval and the PC's wall clock now; 140 or 137. True on
    // success.
    bool Write();

private:
    IGatewaySettingsClient& m_client;
    CProfile& m_profile;
    std::uint32_t m_interval;
    Clock m_now;
    std::string m_gatewayText;
};

// The memory fields: the load as "37%", sizes in kilobytes rounded down as "1023K".
std::string MemoryLoadText(std::uint32_t percent);
std::string MemorySizeText(std::uint32_t bytes);

enum class GatewayCommand : std::uint32_t { Reboot = 1, DeleteConfigFile = 2, RecoverConfigFile = 3 };

class CSystemPageLogic {
public:
    CSystemPageLogic(IGatewaySettingsClient& client, CProfile& profile);

    const std::string& LoadText() const { return m_load; }
    const std::string& TotalText() const { return m_total; }
    const std::string& UsedText() const { return m_used; }
    // Read Memory Status: GetMemoryInfo; success fills the three texts (when a record came) and
    // logs 141; failure logs 138 and keeps them. True on success.
    bool ReadMemoryStatus();
    // The command buttons: Delete and Recover ask first (61213, 61214; No sends and logs
    // nothing); SetCommand with the action and the product identifier; the outcome is an
    // information entry also on failure (61206 to 61211). True when the call succeeded.
    bool RunCommand(GatewayCommand command);

private:
    IGatewaySettingsClient& m_client;
    CProfile& m_profile;
    std::string m_load, m_total, m_used;
};

// After the sheet's OK: "Adapter" / "IP" = the Ethernet page's current address; when the time
// page's interval differs from the project's, the project takes it and is marked modified.
void ApplySettingsSheetResult(CDoc& doc, CProfile& profile, const std::string& currentIp, std::uint32_t interval);
