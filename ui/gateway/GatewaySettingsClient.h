// The gateway's own settings operations (firmware, network, serial ports, clock, memory,
// commands) behind one small interface with plain values, so that the settings pages and the
// upload handshake are tested against a fake gateway. The real client makes one proxy per call.
#pragma once

#include "gateway/GatewayClient.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

struct CNetworkSetting {
    std::string name, ip, mask, gateway, primaryDns;  // sent as they are; nothing else is sent
};

struct CSerialPortMode {
    std::string name;
    int mode = 0;  // 0 RS232, 1 RS485
};

struct CGatewayClock {
    std::uint32_t updateInterval = 0;  // minutes
    std::time_t dateTime = 0;          // the gateway's wall-clock reading as seconds since 1970
};

struct CMemoryStatus {
    std::uint32_t load = 0;       // percent
    std::uint32_t totalBytes = 0;
    std::uint32_t usedBytes = 0;
};

// Every call returns the status (0 success, anything else failure); the out values are set only
// on success, and stay absent (nullopt) when the gateway answered without its record.
class IGatewaySettingsClient {
public:
    virtual ~IGatewaySettingsClient() = default;
    // The firmware name (texts in UTF-8; a record without a name gives an empty name).
    virtual int GetFirmWareInfo(const CGatewayEndpoint& at, std::optional<std::string>& name) = 0;
    // One NetWork entry with the five fields.
    virtual int SetNetWorkParameter(const CGatewayEndpoint& at, const CNetworkSetting& setting) = 0;
    // The ports in the gateway's order (none for a reply without a list).
    virtual int GetSerialPortParameter(const CGatewayEndpoint& at, std::vector<CSerialPortMode>& ports) = 0;
    // One SerialPort list holding the ports in order.
    virtual int SetSerialPortParameter(const CGatewayEndpoint& at, const std::vector<CSerialPortMode>& ports) = 0;
    virtual int GetSystemTime(const CGatewayEndpoint& at, std::optional<CGatewayClock>& clock) = 0;
    virtual int SetSystemTime(const CGatewayEndpoint& at, const CGatewayClock& clock) = 0;
    virtual int GetMemoryInfo(const CGatewayEndpoint& at, std::optional<CMemoryStatus>& memory) = 0;
    // SetCommand with the action and the product identifier as szFirmWare.
    virtual int SetCommand(const CGatewayEndpoint& at, std::uint32_t action, const std::string& firmware) = 0;
};

// The gateway's web service through the generated proxy, one proxy per call with the
// endpoint's time-outs.
class CSoapGatewaySettingsClient : public IGatewaySettingsClient {
public:
    int GetFirmWareInfo(const CGatewayEndpoint& at, std::optional<std::string>& name) override;
    int SetNetWorkParameter(const CGatewayEndpoint& at, const CNetworkSetting& setting) override;
    int GetSerialPortParameter(const CGatewayEndpoint& at, std::vector<CSerialPortMode>& ports) override;
    int SetSerialPortParameter(const CGatewayEndpoint& at, const std::vector<CSerialPortMode>& ports) override;
    int GetSystemTime(const CGatewayEndpoint& at, std::optional<CGatewayClock>& clock) override;
    int SetSystemTime(const CGatewayEndpoint& at, const CGatewayClock& clock) override;
    int GetMemoryInfo(const CGatewayEndpoint& at, std::optional<CMemoryStatus>& memory) override;
    int SetCommand(const CGatewayEndpoint& at, std::uint32_t action, const std::string& firmware) override;
};

// The remote endpoint at the address (host or "host:port") with the time-outs of the
// application's profile (the defaults without one). Never fails.
CGatewayEndpoint GatewayEndpointAt(const std::string& address);
