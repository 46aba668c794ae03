// Loopback peers for the gateway client tests: a plain TCP peer that records one request and
// answers with canned bytes, and a small service built from the generated server class.
#pragma once

#include "support/DrippingPeer.h"

#include "soapXmlDaWebServiceService.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

// Accepts ONE connection on 127.0.0.1 (a free port), reads the whole request (head and
// Content-Length bytes of body), then sends `answer` and closes. Without an answer it sends
// nothing and waits until the client gives up and closes its end.
class CCannedPeer {
public:
    explicit CCannedPeer(std::optional<std::string> answer);
    ~CCannedPeer();
    int Port() const { return m_nPort; }
    // The request as received; waits for the peer's thread to finish.
    std::string Request();

private:
    void Serve();
    int m_nListen = -1;
    int m_nPort = 0;
    std::optional<std::string> m_answer;
    std::string m_request;
    std::thread m_thread;
};

// A test service that serves from construction to destruction.
template <class Service>
class CServing final : public Service {
public:
    template <class... Args>
    explicit CServing(Args&&... args) : Service(std::forward<Args>(args)...)
    {
        this->StartServing();
    }
    ~CServing() override { this->StopServing(); }
};

// Sends `request` to 127.0.0.1:port as it stands and returns everything received until the peer
// closes (empty when the connection fails).
std::string ExchangeRaw(int port, const std::string& request);

// A port on 127.0.0.1 that refuses connections: bound, never listening, for the object's life.
class CRefusingPort {
public:
    CRefusingPort();
    ~CRefusingPort();
    int Port() const { return m_nPort; }

private:
    int m_nSocket = -1;
    int m_nPort = 0;
};

// The generated service on 127.0.0.1 (a free port) in a thread of its own, with the gateway's
// wire set-up. Read returns the last written value of each item ("" when never written) with
// quality good; Write stores each item's value; SetCommand and GetConfigFile answer minimally.
class CTestGatewayService : public XmlDaWebServiceService {
public:
    CTestGatewayService();
    ~CTestGatewayService() override;
    int Port() const { return m_nPort; }

    // The serving thread calls the overridden operations, so it may run only while the most
    // derived object is whole: CServing starts it after construction and stops it first.
    void StartServing();
    void StopServing();

    int Read(_Read* request, _ReadResponse& response) override;
    int Write(_Write* request, _WriteResponse& response) override;
    int SetCommand(_SetCommand* request, _SetCommandResponse& response) override;
    int GetConfigFile(_GetConfigFile* request, _GetConfigFileResponse& response) override;

private:
    void Loop();
    int m_nPort = 0;
    bool m_bStop = false; // guarded by m_mutex
    std::mutex m_mutex;
    std::map<std::string, std::string> m_values; // guarded by m_mutex
    std::thread m_thread;
};
