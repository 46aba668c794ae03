// How the tool reaches the gateway's web service: the endpoint of a call, the URL rules and a
// proxy made for exactly one call.
//
//     CGatewayEndpoint endpoint = ReadGatewayEndpoint(profile, GatewayMode::Remote, 2);
//     CGatewayCall call(endpoint, "Read");
//     _Read request; ...; _ReadResponse response;
//     int status = call.Proxy().Read(nullptr, nullptr, &request, response);   // 0 = success
//
// Everything the response holds lives in the proxy: copy what you keep before `call` goes away.
#pragma once

#include "gateway/GatewayCancel.h"

#include "soapXmlDaWebServiceProxy.h"

#include <chrono>
#include <string>
#include <string_view>

class CProfile;

enum class GatewayMode {
    Remote, // the gateway at the address of the "Adapter" / "IP" setting (or one typed in)
    Local,  // the local runtime on 127.0.0.1
};

// Where one call goes and how long each network step may take.
struct CGatewayEndpoint {
    GatewayMode m_mode = GatewayMode::Remote;
    std::string m_strRemoteAddress = "192.168.1.88"; // host, optionally "host:port"
    int m_nWhichPort = 2;                            // the project's web-server port choice
    int m_nLocalPort = 0;                            // local runtime port; 0 = by m_nWhichPort
    int m_nConnectTimeoutMs = 3000;
    int m_nSendTimeoutMs = 5000;
    int m_nReceiveTimeoutMs = 10000;
};

// The local runtime's web-server port: 81 for 1, 8080 for 2, 80 for any other value.
int WhichPortToPort(int nWhichPort);

// The path name that an operation is posted to: the operation's own name, except
// "GetAlarmList", which is posted to "GetMessages".
std::string_view GatewayPathName(std::string_view operation);

// The URL of one call, "http://HOST[:PORT]/soap/NAME"; the local form leaves out port 80.
std::string GatewayUrl(const CGatewayEndpoint& endpoint, std::string_view operation);

// The endpoint from the profile: section "Adapter", entries "IP" (default "192.168.1.88"),
// "ConnectTimeout", "SendTimeout", "ReceiveTimeout" (milliseconds; missing, non-numeric or
// non-positive values give the defaults above). Never fails.
CGatewayEndpoint ReadGatewayEndpoint(const CProfile& profile, GatewayMode mode, int nWhichPort);

// The endpoint of the monitoring, write, history and runtime-stop calls now: the local runtime on
// the loopback address by the project's WhichPort in local mode, else the gateway address of the
// application's profile (the defaults when no profile is set).
CGatewayEndpoint MonitoringEndpoint();

// The longest a whole call may take with the endpoint's time-outs: connect, send and receive
// together (non-positive ones count as their defaults), counted from the call's construction.
std::chrono::milliseconds GatewayCallBound(const CGatewayEndpoint& endpoint);

// A client proxy for ONE call of one operation: UTF-8 string mode, the envelope form and input
// leniency of SetUpGatewayWire, and the endpoint's time-outs (a non-positive time-out takes the
// default): each connect, send and receive is bounded by its own, and the whole call by
// GatewayCallBound, so that no call waits longer whatever the peer does (one byte a second
// included). With a canceller (by default the calling thread's, CGatewayCancelScope), the call
// answers to it: cancelled before, it fails without connecting; cancelled or cut while in flight,
// it fails at once. Construct it on the caller's stack just before the call and let it go right
// after; it owns the URL text that the proxy points to.
class CGatewayCall {
public:
    CGatewayCall(const CGatewayEndpoint& endpoint, std::string_view operation,
                 CGatewayCanceller* canceller = CGatewayCancelScope::Current());
    CGatewayCall(const CGatewayCall&) = delete;
    CGatewayCall& operator=(const CGatewayCall&) = delete;

    XmlDaWebServiceProxy& Proxy() { return m_proxy; }
    const std::string& Url() const { return m_strUrl; }

private:
    static SOAP_SOCKET OpenConnection(soap* ctx, const char* endpoint, const char* host, int port);
    static int CloseSocket(soap* ctx, SOAP_SOCKET socket);
    static int Send(soap* ctx, const char* data, size_t length);
    static size_t Receive(soap* ctx, char* data, size_t length);
    std::chrono::milliseconds StepTimeout(std::chrono::milliseconds own) const;

    // Declared before the proxy: they must outlive it (it closes its socket when destroyed).
    std::string m_strUrl;
    CGatewayCanceller* m_pCanceller;
    std::chrono::milliseconds m_connectTimeout;
    std::chrono::milliseconds m_sendTimeout;
    std::chrono::milliseconds m_receiveTimeout;
    std::chrono::steady_clock::time_point m_deadline; // the end of the call's bound
    int (*m_pToolkitCloseSocket)(soap*, SOAP_SOCKET) = nullptr;
    int (*m_pToolkitSend)(soap*, const char*, size_t) = nullptr;
    size_t (*m_pToolkitReceive)(soap*, char*, size_t) = nullptr;
    XmlDaWebServiceProxy m_proxy;
};
