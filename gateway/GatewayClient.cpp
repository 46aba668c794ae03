#include "gateway/GatewayClient.h"

#include "gateway/SoapWire.h"
#include "model/Globals.h"
#include "model/ServerSettings.h"
#include "platform/Profile.h"
#include "platform/TcpConnect.h"

#include <algorithm>
#include <limits>

namespace {

const CGatewayEndpoint kDefaults;

int PositiveOr(int value, int fallback)
{
    return value > 0 ? value : fallback;
}

// gSOAP reads a negative time-out as microseconds and a positive one as seconds; long ones
// (beyond what microseconds in an int hold) go in whole seconds, rounded up.
int ToSoapTimeout(long long milliseconds)
{
    constexpr long long kLongestInMicroseconds = 2'000'000;
    if (milliseconds <= kLongestInMicroseconds)
        return static_cast<int>(-milliseconds * 1000);
    const long long seconds = (milliseconds + 999) / 1000;
    return static_cast<int>(std::min<long long>(seconds, std::numeric_limits<int>::max()));
}

struct CTimeouts {
    int connect;
    int send;
    int receive;
};

CTimeouts TimeoutsOf(const CGatewayEndpoint& endpoint)
{
    return {PositiveOr(endpoint.m_nConnectTimeoutMs, kDefaults.m_nConnectTimeoutMs),
            PositiveOr(endpoint.m_nSendTimeoutMs, kDefaults.m_nSendTimeoutMs),
            PositiveOr(endpoint.m_nReceiveTimeoutMs, kDefaults.m_nReceiveTimeoutMs)};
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
        const int port = endpoint.m_nLocalPort > 0 ? endpoint.m_nLocalPort
                                                   : WhichPortToPort(endpoint.m_nWhichPort);
        if (port != 80) {
            url += ':';
            url += std::to_string(port);
        }
    } else {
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
        return PositiveOr(profile.GetInt("Adapter", entry, fallback), fallback);
    };
    endpoint.m_nConnectTimeoutMs = timeout("ConnectTimeout", kDefaults.m_nConnectTimeoutMs);
    endpoint.m_nSendTimeoutMs = timeout("SendTimeout", kDefaults.m_nSendTimeoutMs);
    endpoint.m_nReceiveTimeoutMs = timeout("ReceiveTimeout", kDefaults.m_nReceiveTimeoutMs);
    return endpoint;
}

std::chrono::milliseconds GatewayCallBound(const CGatewayEndpoint& endpoint)
{
    const CTimeouts t = TimeoutsOf(endpoint);
    return std::chrono::milliseconds(static_cast<long long>(t.connect) + t.send + t.receive);
}

CGatewayCall::CGatewayCall(const CGatewayEndpoint& endpoint, std::string_view operation,
                           CGatewayCanceller* canceller)
    : m_strUrl(GatewayUrl(endpoint, operation))
    , m_pCanceller(canceller)
    , m_connectTimeout(TimeoutsOf(endpoint).connect)
    , m_sendTimeout(TimeoutsOf(endpoint).send)
    , m_receiveTimeout(TimeoutsOf(endpoint).receive)
    , m_deadline(std::chrono::steady_clock::now() + GatewayCallBound(endpoint))
    , m_proxy(m_strUrl.c_str(), SOAP_C_UTFSTRING)
{
    SetUpGatewayWire(&m_proxy);
    const CTimeouts t = TimeoutsOf(endpoint);
    m_proxy.connect_timeout = ToSoapTimeout(t.connect);
    m_proxy.send_timeout = ToSoapTimeout(t.send);
    m_proxy.recv_timeout = ToSoapTimeout(t.receive);
    // The receive time-out bounds each receive only: a peer that sends one byte a second would
    // hold the call for as long as it likes. Each send and receive therefore waits at most what
    // is left of the call's bound; the toolkit's own bound on a message transfer (whole seconds
    // only) stands behind it.
    m_proxy.transfer_timeout = static_cast<int>(
        std::min<long long>((GatewayCallBound(endpoint).count() + 999) / 1000, std::numeric_limits<int>::max()));
    m_proxy.user = this;
    m_pToolkitSend = m_proxy.fsend;
    m_pToolkitReceive = m_proxy.frecv;
    m_proxy.fsend = Send;
    m_proxy.frecv = Receive;
    if (m_pCanceller) {
        m_proxy.fopen = OpenConnection;
        m_pToolkitCloseSocket = m_proxy.fclosesocket;
        m_proxy.fclosesocket = CloseSocket;
    }
}

// The connection of a cancellable call: the canceller holds its socket from before the connect
// until it is closed, so that a cancel can shut it down at any point of the call.
SOAP_SOCKET CGatewayCall::OpenConnection(soap* ctx, const char* /*endpoint*/, const char* host, int port)
{
    auto* self = static_cast<CGatewayCall*>(ctx->user);
    CGatewayCanceller* canceller = self->m_pCanceller;
    std::string error;
    const int socket = ConnectTcp(
        host ? host : "", port, self->m_connectTimeout, [canceller](int s) { return canceller->Attach(s); },
        [canceller](int s) { canceller->Detach(s); }, error);
    if (socket < 0) {
        ctx->errnum = 0;
        soap_set_receiver_error(ctx, "connect failed", soap_strdup(ctx, error.c_str()), SOAP_TCP_ERROR);
        return SOAP_INVALID_SOCKET;
    }
    return socket;
}

// What is left of the call's bound, at most the step's own time-out; zero once it has passed.
std::chrono::milliseconds CGatewayCall::StepTimeout(std::chrono::milliseconds own) const
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
    return std::clamp(left, std::chrono::milliseconds(0), own);
}

int CGatewayCall::Send(soap* ctx, const char* data, size_t length)
{
    auto* self = static_cast<CGatewayCall*>(ctx->user);
    const auto timeout = self->StepTimeout(self->m_sendTimeout);
    if (timeout.count() == 0)
        return ctx->error = SOAP_EOF;
    ctx->send_timeout = ToSoapTimeout(timeout.count());
    return self->m_pToolkitSend(ctx, data, length);
}

size_t CGatewayCall::Receive(soap* ctx, char* data, size_t length)
{
    auto* self = static_cast<CGatewayCall*>(ctx->user);
    const auto timeout = self->StepTimeout(self->m_receiveTimeout);
    if (timeout.count() == 0)
        return 0; // read as the end of the connection: the call fails
    ctx->recv_timeout = ToSoapTimeout(timeout.count());
    return self->m_pToolkitReceive(ctx, data, length);
}

int CGatewayCall::CloseSocket(soap* ctx, SOAP_SOCKET socket)
{
    auto* self = static_cast<CGatewayCall*>(ctx->user);
    self->m_pCanceller->Detach(socket);
    return self->m_pToolkitCloseSocket ? self->m_pToolkitCloseSocket(ctx, socket) : SOAP_OK;
}

CGatewayEndpoint MonitoringEndpoint()
{
    const GatewayMode mode = g_nMonitorMode == MONITOR_LOCAL ? GatewayMode::Local : GatewayMode::Remote;
    const int whichPort = ServerSettings().WhichPort;
    if (const CProfile* profile = AppProfile())
        return ReadGatewayEndpoint(*profile, mode, whichPort);
    CGatewayEndpoint endpoint;
    endpoint.m_mode = mode;
    endpoint.m_nWhichPort = whichPort;
    return endpoint;
}
