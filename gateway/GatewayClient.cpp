/*
 * Works out where a gateway call goes and how long its steps may take, then prepares a gSOAP proxy
 * for it. An endpoint is read from the profile or keeps the defaults of its struct, and
 * CGatewayCall turns it into a URL and time-outs. Non-positive time-outs are replaced both on
 * reading and in the call, so an endpoint filled in by hand is covered too.
 */
#include "gateway/GatewayClient.h"

#include "gateway/SoapWire.h"
#include "model/Globals.h"
#include "model/ServerSettings.h"
#include "platform/Profile.h"

namespace {

const CGatewayEndpoint kDefaults;

int PositiveOr(int value, int fallback)
{
    return value > 0 ? value : fallback;
}

// gSOAP reads a negative time-out as microseconds.
int ToSoapTimeout(int milliseconds, int fallback)
{
    // 3000 ms becomes -3000000, which is three seconds; 0 with a fallback of 5000 becomes
    // -5000000.
    return -PositiveOr(milliseconds, fallback) * 1000;
}

} // namespace

int WhichPortToPort(int nWhichPort)
{
    switch (nWhichPort) {
    case 1:
        return 81;
    case 2:
        return 8080;
    default:
        return 80;
    }
}

std::string_view GatewayPathName(std::string_view operation)
{
    return operation == "GetAlarmList" ? std::string_view("GetMessages") : operation;
}

std::string GatewayUrl(const CGatewayEndpoint& endpoint, std::string_view operation)
{
    std::string url = "http://";
    if (endpoint.m_mode == GatewayMode::Local) {
        url += "127.0.0.1";
        // An explicit local port wins; with port 0 and choice 2 the URL gets ":8080".
        const int port = endpoint.m_nLocalPort > 0 ? endpoint.m_nLocalPort
                                                   : WhichPortToPort(endpoint.m_nWhichPort);
        if (port != 80) {
            url += ':';
            url += std::to_string(port);
        }
    } else {
        // Taken as it stands, so a port typed into the address stays in the URL.
        url += endpoint.m_strRemoteAddress;
    }
    url += "/soap/";
    url += GatewayPathName(operation);
    return url;
}

CGatewayEndpoint ReadGatewayEndpoint(const CProfile& profile, GatewayMode mode, int nWhichPort)
{
    CGatewayEndpoint endpoint;
    endpoint.m_mode = mode;
    endpoint.m_nWhichPort = nWhichPort;
    endpoint.m_strRemoteAddress = profile.GetString("Adapter", "IP", kDefaults.m_strRemoteAddress);
    const auto timeout = [&profile](const char* entry, int fallback) {
        // The fallback serves twice: for an absent entry, and for a stored value of zero or less.
        return PositiveOr(profile.GetInt("Adapter", entry, fallback), fallback);
    };
    endpoint.m_nConnectTimeoutMs = timeout("ConnectTimeout", kDefaults.m_nConnectTimeoutMs);
    endpoint.m_nSendTimeoutMs = timeout("SendTimeout", kDefaults.m_nSendTimeoutMs);
    endpoint.m_nReceiveTimeoutMs = timeout("ReceiveTimeout", kDefaults.m_nReceiveTimeoutMs);
    return endpoint;
}

CGatewayCall::CGatewayCall(const CGatewayEndpoint& endpoint, std::string_view operation)
    : m_strUrl(GatewayUrl(endpoint, operation))
    , m_proxy(m_strUrl.c_str(), SOAP_C_UTFSTRING)
{
    // The URL member is initialised before the proxy, which is given a pointer to its text.
    SetUpGatewayWire(&m_proxy);
    m_proxy.connect_timeout = ToSoapTimeout(endpoint.m_nConnectTimeoutMs, kDefaults.m_nConnectTimeoutMs);
    m_proxy.send_timeout = ToSoapTimeout(endpoint.m_nSendTimeoutMs, kDefaults.m_nSendTimeoutMs);
    m_proxy.recv_timeout = ToSoapTimeout(endpoint.m_nReceiveTimeoutMs, kDefaults.m_nReceiveTimeoutMs);
}

CGatewayEndpoint MonitoringEndpoint()
{
    const GatewayMode mode = g_nMonitorMode == MONITOR_LOCAL ? GatewayMode::Local : GatewayMode::Remote;
    const int whichPort = ServerSettings().WhichPort;
    // Without a profile the struct's own address and time-outs apply, but mode and port choice are
    // still set.
    if (const CProfile* profile = AppProfile())
        return ReadGatewayEndpoint(*profile, mode, whichPort);
    CGatewayEndpoint endpoint;
    endpoint.m_mode = mode;
    endpoint.m_nWhichPort = whichPort;
    return endpoint;
}
