/*
 * Carries the settings calls to the gateway's SOAP service. Each client method opens a call for
 * the endpoint, fills a request, lets the proxy fill the response and returns the proxy's status,
 * with SOAP_OK for success. The getters touch their output only after a success, so a failed call
 * leaves the caller's data as it was. The setters fill requests whose pointers lead to local
 * strings and structures, which have to stay alive and in place until the proxy returns.
 */
#include "ui/gateway/GatewaySettingsClient.h"

#include "platform/Profile.h"

namespace {

std::string Str(const char* text)
{
    // Strings in a response are plain pointers that may be null, from which a std::string must not
    // be built; null reads as empty text.
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

CGatewayEndpoint GatewayEndpointAt(const std::string& address)
{
    CGatewayEndpoint endpoint;
    // The profile supplies the remaining connection fields; without one the endpoint keeps its
    // default values.
    if (const CProfile* profile = AppProfile())
        endpoint = ReadGatewayEndpoint(*profile, GatewayMode::Remote, 2);
    // Set after the profile was read, so that the mode and the given address win over the stored
    // ones.
    endpoint.m_mode = GatewayMode::Remote;
    endpoint.m_strRemoteAddress = address;
    return endpoint;
}

int CSoapGatewaySettingsClient::GetFirmWareInfo(const CGatewayEndpoint& at, std::optional<std::string>& name)
{
    CGatewayCall call(at, "GetFirmWareInfo");
    _GetFirmWareInfo request;
    _GetFirmWareInfoResponse response;
    const int status = call.Proxy().GetFirmWareInfo(nullptr, nullptr, &request, response);
    // SOAP_OK does not promise a result element; without one the name stays as the caller passed
    // it, so status and name both need checking.
    if (status == SOAP_OK && response.GetFirmWareInfoResult != nullptr)
        name = Str(response.GetFirmWareInfoResult->Name);
    return status;
}

int CSoapGatewaySettingsClient::SetNetWorkParameter(const CGatewayEndpoint& at, const CNetworkSetting& s)
{
    CGatewayCall call(at, "SetNetWorkParameter");
    // The request structures take writable char pointers, which the const setting cannot give.
    // These copies provide them and must outlive the call, because the entry stores only the
    // pointers.
    std::string name = s.name, ip = s.ip, mask = s.mask, gateway = s.gateway, dns = s.primaryDns;
    NetWork entry;
    entry.Name = name.data();
    entry.IP = ip.data();
    entry.Mask = mask.data();
    entry.Gateway = gateway.data();
    entry.PrimaryDNS = dns.data();
    NetWorkList list;
    list.Items.push_back(&entry);
    _SetNetWorkParameter request;
    request.NetWork_.push_back(&list);
    _SetNetWorkParameterResponse response;
    return call.Proxy().SetNetWorkParameter(nullptr, nullptr, &request, response);
}

int CSoapGatewaySettingsClient::GetSerialPortParameter(const CGatewayEndpoint& at, std::vector<CSerialPortMode>& ports)
{
    CGatewayCall call(at, "GetSerialPortParameter");
    _GetSerialPortParameter request;
    _GetSerialPortParameterResponse response;
    const int status = call.Proxy().GetSerialPortParameter(nullptr, nullptr, &request, response);
    if (status != SOAP_OK)
        return status;
    // Cleared only after a success: a failed call keeps the caller's old list, while a success
    // without a result gives an empty one.
    ports.clear();
    // Null entries are skipped, so the positions in ports need not match those in the response.
    if (response.GetSerialPortParameterResult != nullptr)
        for (const SerialPort* port : response.GetSerialPortParameterResult->Items)
            if (port != nullptr)
                ports.push_back({Str(port->Name), port->Mode});
    return status;
}

int CSoapGatewaySettingsClient::SetSerialPortParameter(const CGatewayEndpoint& at, const std::vector<CSerialPortMode>& ports)
{
    CGatewayCall call(at, "SetSerialPortParameter");
    std::vector<std::string> names;
    // With the full size reserved, push_back never moves the names; entries has its final size
    // from the start, so the addresses of its elements hold as well.
    names.reserve(ports.size());
    std::vector<SerialPort> entries(ports.size());
    SerialPortList list;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        names.push_back(ports[i].name);
        entries[i].Mode = ports[i].mode;
    }
    // Pointers are taken only once all the names are in place. A short string may keep its
    // characters inside the object, so moving it would leave Name pointing at the old spot.
    for (std::size_t i = 0; i < ports.size(); ++i) {
        entries[i].Name = names[i].data();
        list.Items.push_back(&entries[i]);
    }
    _SetSerialPortParameter request;
    request.SerialPort_.push_back(&list);
    _SetSerialPortParameterResponse response;
    return call.Proxy().SetSerialPortParameter(nullptr, nullptr, &request, response);
}

int CSoapGatewaySettingsClient::GetSystemTime(const CGatewayEndpoint& at, std::optional<CGatewayClock>& clock)
{
    CGatewayCall call(at, "GetSystemTime");
    _GetSystemTime request;
    _GetSystemTimeResponse response;
    const int status = call.Proxy().GetSystemTime(nullptr, nullptr, &request, response);
    // Interval and time are set together from one response, so the clock is never half filled.
    if (status == SOAP_OK && response.GetSystemTimeResult != nullptr)
        clock = CGatewayClock{response.GetSystemTimeResult->UpdateInterval, response.GetSystemTimeResult->DateTime};
    return status;
}

int CSoapGatewaySettingsClient::SetSystemTime(const CGatewayEndpoint& at, const CGatewayClock& clock)
{
    CGatewayCall call(at, "SetSystemTime");
    _SetSystemTime request;
    // Both values travel in every request; a caller who wants to change one has to supply the
    // other too.
    request.UpdateInterval = clock.updateInterval;
    request.DateTime = clock.dateTime;
    _SetSystemTimeResponse response;
    return call.Proxy().SetSystemTime(nullptr, nullptr, &request, response);
}

int CSoapGatewaySettingsClient::GetMemoryInfo(const CGatewayEndpoint& at, std::optional<CMemoryStatus>& memory)
{
    CGatewayCall call(at, "GetMemoryInfo");
    _GetMemoryInfo request;
    _GetMemoryInfoResponse response;
    const int status = call.Proxy().GetMemoryInfo(nullptr, nullptr, &request, response);
    // The three figures are taken over as sent; without a result element memory keeps what the
    // caller passed in, even though the status is SOAP_OK.
    if (status == SOAP_OK && response.GetMemoryInfoResult != nullptr)
        memory = CMemoryStatus{response.GetMemoryInfoResult->MemoryLoad, response.GetMemoryInfoResult->TotalPhys,
                               response.GetMemoryInfoResult->UsedPhys};
    return status;
}

int CSoapGatewaySettingsClient::SetCommand(const CGatewayEndpoint& at, std::uint32_t action, const std::string& firmware)
{
    CGatewayCall call(at, "SetCommand");
    // A writable copy for the char pointer of the request; it has to live until the proxy returns.
    std::string product = firmware;
    _SetCommand request;
    request.szFirmWare = product.data();
    request.nActionID = action;
    _SetCommandResponse response;
    return call.Proxy().SetCommand(nullptr, nullptr, &request, response);
}
