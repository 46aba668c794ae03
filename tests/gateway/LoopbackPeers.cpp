#include "LoopbackPeers.h"

#include "gateway/SoapWire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

int BindLoopback(int& port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

// Bytes still expected after `data`: the body length from the head, once the head is complete.
bool RequestComplete(const std::string& data)
{
    const size_t headEnd = data.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return false;
    size_t length = 0;
    const size_t field = data.find("Content-Length: ");
    if (field != std::string::npos && field < headEnd)
        length = std::strtoul(data.c_str() + field + 16, nullptr, 10);
    return data.size() >= headEnd + 4 + length;
}

} // namespace

CCannedPeer::CCannedPeer(std::optional<std::string> answer)
    : m_answer(std::move(answer))
{
    m_nListen = BindLoopback(m_nPort);
    ::listen(m_nListen, 1);
    m_thread = std::thread([this] { Serve(); });
}

CCannedPeer::~CCannedPeer()
{
    Request();
    ::close(m_nListen);
}

std::string CCannedPeer::Request()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_request;
}

void CCannedPeer::Serve()
{
    const int connection = ::accept(m_nListen, nullptr, nullptr);
    if (connection < 0)
        return;
    char buffer[4096];
    while (!RequestComplete(m_request)) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        m_request.append(buffer, static_cast<size_t>(n));
    }
    if (m_answer) {
        ::send(connection, m_answer->data(), m_answer->size(), MSG_NOSIGNAL);
    } else {
        while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
    }
    ::close(connection);
}

CDrippingPeer::CDrippingPeer(std::string answer, std::chrono::milliseconds interval, std::size_t limit)
    : m_answer(std::move(answer)), m_interval(interval), m_nLimit(limit)
{
    m_nListen = BindLoopback(m_nPort);
    ::listen(m_nListen, 1);
    m_thread = std::thread([this] { Serve(); });
}

CDrippingPeer::~CDrippingPeer()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    m_thread.join();
    ::close(m_nListen);
}

bool CDrippingPeer::WaitRequest()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bRequest || m_bDone; });
    return m_bRequest;
}

bool CDrippingPeer::Accepted()
{
    std::lock_guard lock(m_mutex);
    return m_bAccepted;
}

bool CDrippingPeer::Stopped(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, wait, [this] { return m_bStop; });
}

void CDrippingPeer::Serve()
{
    int connection = -1;
    while (connection < 0 && !Stopped(std::chrono::milliseconds(0))) {
        pollfd wait{m_nListen, POLLIN, 0};
        if (::poll(&wait, 1, 20) > 0)
            connection = ::accept(m_nListen, nullptr, nullptr);
    }
    if (connection >= 0) {
        {
            std::lock_guard lock(m_mutex);
            m_bAccepted = true;
        }
        std::string request;
        char buffer[4096];
        while (!RequestComplete(request)) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard lock(m_mutex);
            m_bRequest = RequestComplete(request);
        }
        m_changed.notify_all();
        for (std::size_t i = 0; i < m_answer.size() && i < m_nLimit && !Stopped(m_interval); ++i)
            if (::send(connection, &m_answer[i], 1, MSG_NOSIGNAL) != 1)
                break;
        ::close(connection);
    }
    {
        std::lock_guard lock(m_mutex);
        m_bDone = true;
    }
    m_changed.notify_all();
}

std::string ExchangeRaw(int port, const std::string& request)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    std::string answer;
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(s, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(s, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(s);
    return answer;
}

CRefusingPort::CRefusingPort()
{
    m_nSocket = BindLoopback(m_nPort);
}

CRefusingPort::~CRefusingPort()
{
    ::close(m_nSocket);
}

CTestGatewayService::CTestGatewayService()
    : XmlDaWebServiceService(SOAP_C_UTFSTRING)
{
    SetUpGatewayWire(this);
    accept_timeout = -50000; // lets the loop notice the stop flag
    if (!soap_valid_socket(soap_bind(this, "127.0.0.1", 0, 8)))
        throw std::runtime_error("soap_bind");
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(master, reinterpret_cast<sockaddr*>(&address), &length);
    m_nPort = ntohs(address.sin_port);
}

CTestGatewayService::~CTestGatewayService()
{
    StopServing();
}

void CTestGatewayService::StartServing()
{
    if (m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_bStop = false;
    }
    m_thread = std::thread([this] { Loop(); });
}

void CTestGatewayService::StopServing()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    if (m_thread.joinable())
        m_thread.join();
}

void CTestGatewayService::Loop()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_bStop)
                return;
        }
        if (!soap_valid_socket(soap_accept(this)))
            continue;
        ResetGatewayWireInput(this);
        serve();
        destroy();
    }
}

int CTestGatewayService::Read(_Read* request, _ReadResponse& response)
{
    response.RItemList = soap_new_ReplyItemList(this);
    if (!request || !request->ItemList)
        return SOAP_OK;
    std::lock_guard lock(m_mutex);
    for (const ReadRequestItem* item : request->ItemList->Items) {
        ItemValue* value = soap_new_ItemValue(this);
        value->ItemName = item->ItemName;
        value->ClientItemHandle = item->ClientItemHandle;
        value->Value = soap_strdup(this, m_values[item->ItemName ? item->ItemName : ""].c_str());
        value->Quality = soap_new_OPCQuality(this);
        value->Quality->QualityField = qualityBits__good;
        response.RItemList->Items.push_back(value);
    }
    return SOAP_OK;
}

int CTestGatewayService::Write(_Write* request, _WriteResponse& response)
{
    response.RItemList = soap_new_ReplyItemList(this);
    if (!request || !request->ItemList)
        return SOAP_OK;
    std::lock_guard lock(m_mutex);
    for (const ItemValue* item : request->ItemList->Items) {
        const std::string name = item->ItemName ? item->ItemName : "";
        m_values[name] = item->Value ? item->Value : "";
        ItemValue* reply = soap_new_ItemValue(this);
        reply->ItemName = item->ItemName;
        response.RItemList->Items.push_back(reply);
    }
    return SOAP_OK;
}

int CTestGatewayService::SetCommand(_SetCommand*, _SetCommandResponse&)
{
    return SOAP_OK;
}

int CTestGatewayService::GetConfigFile(_GetConfigFile*, _GetConfigFileResponse& response)
{
    CRoot* root = soap_new_CRoot(this);
    root->WhichPort = 1;
    Driver* driver = soap_new_Driver(this);
    driver->Name = soap_strdup(this, "Modbus\xC3\xA9");
    driver->PluginType = 1;
    root->Driver_.push_back(driver);
    response.GetConfigFileResult = root;
    return SOAP_OK;
}
