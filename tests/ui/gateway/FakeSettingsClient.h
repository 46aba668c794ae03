// A gateway for the settings pages and the upload handshake: records every call with its
// address and fields, and answers with the status and records set beforehand.
#pragma once

#include "ui/gateway/GatewaySettingsClient.h"

#include <string>
#include <vector>

// The one status field rules every operation. A getter hands over its preset record only when
// status is 0, so a failed call leaves the caller's output as it was. The call is recorded before
// status is looked at, so a refused call is counted too.
class CFakeSettingsClient : public IGatewaySettingsClient {
public:
    // Only the fields an operation carries are filled in. A getter's entry holds just operation
    // and address, and the other members keep their empty values.
    struct Call {
        std::string operation;
        std::string address;
        CNetworkSetting network;
        std::vector<CSerialPortMode> ports;
        CGatewayClock clock;
        std::uint32_t action = 0;
        std::string firmware;
    };

    int GetFirmWareInfo(const CGatewayEndpoint& at, std::optional<std::string>& name) override
    {
        Record("GetFirmWareInfo", at);
        if (status == 0)
            name = firmwareName;
        return status;
    }
    int SetNetWorkParameter(const CGatewayEndpoint& at, const CNetworkSetting& setting) override
    {
        Record("SetNetWorkParameter", at).network = setting;
        return status;
    }
    int GetSerialPortParameter(const CGatewayEndpoint& at, std::vector<CSerialPortMode>& ports) override
    {
        Record("GetSerialPortParameter", at);
        if (status == 0)
            ports = serialPorts;
        return status;
    }
    int SetSerialPortParameter(const CGatewayEndpoint& at, const std::vector<CSerialPortMode>& ports) override
    {
        Record("SetSerialPortParameter", at).ports = ports;
        return status;
    }
    int GetSystemTime(const CGatewayEndpoint& at, std::optional<CGatewayClock>& c) override
    {
        Record("GetSystemTime", at);
        if (status == 0)
            c = clock;
        return status;
    }
    int SetSystemTime(const CGatewayEndpoint& at, const CGatewayClock& c) override
    {
        Record("SetSystemTime", at).clock = c;
        return status;
    }
    int GetMemoryInfo(const CGatewayEndpoint& at, std::optional<CMemoryStatus>& m) override
    {
        Record("GetMemoryInfo", at);
        if (status == 0)
            m = memory;
        return status;
    }
    int SetCommand(const CGatewayEndpoint& at, std::uint32_t action, const std::string& firmware) override
    {
        // The reference points into calls, so it must be used up before the next Record, whose
        // push_back may move the entries.
        Call& call = Record("SetCommand", at);
        call.action = action;
        call.firmware = firmware;
        return status;
    }

    int status = 0;
    // Left empty while status is 0, it plays a gateway that answers without its record: the getter
    // succeeds but resets the caller's optional.
    std::optional<std::string> firmwareName;
    std::vector<CSerialPortMode> serialPorts;
    std::optional<CGatewayClock> clock;
    std::optional<CMemoryStatus> memory;
    // Entries stand in call order and pile up until a test clears them, so a test that counts
    // calls per case has to clear first.
    std::vector<Call> calls;

private:
    // The braces fill Call by position, so a member added to or moved in Call has to be matched
    // here.
    Call& Record(const char* operation, const CGatewayEndpoint& at)
    {
        calls.push_back({operation, at.m_strRemoteAddress, {}, {}, {}, 0, {}});
        return calls.back();
    }
};
