#include "LoopbackPeers.h"

#include "gateway/SoapWire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

CCannedPeer::CCannedPeer(std::optional<std::string> answer)
    : m_answer(std::move(answer))
{
    m_nListen = BindLoopback(m_nPort);
    ::listen(m_nListen, 1);
    // Started last: the socket already listens, so an early client waits in the backlog until
    // Serve() accepts it.
    m_thread = std::thread([this] { Serve(); });
}

CCannedPeer::~CCannedPeer()
{
    // Joins the thread before its listening socket is closed. The join returns once one client has
    // connected and been dealt with.
    Request();
    ::close(m_nListen);
}

std::string CCannedPeer::Request()
{
    // The join makes m_request readable without a lock; later calls skip it and return the same
    // text.
    if (m_thread.joinable())
        m_thread.join();
    return m_request;
}

void CCannedPeer::Serve()
{
    const int connection = ::accept(m_nListen, nullptr, nullptr);
    if (connection < 0)
        return;
    // The request is read before answering because closing a socket with unread input can reset
    // the connection and lose the answer.
    ReceiveRequest(connection, m_request);
    char buffer[4096];
    if (m_answer) {
        ::send(connection, m_answer->data(), m_answer->size(), MSG_NOSIGNAL);
    } else {
        // Holds the connection open in silence; recv returns 0 when the client closes and -1 on an
        // error, and both end the wait.
        while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
    }
    ::close(connection);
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
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test program.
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
    // Keeping the bound socket open reserves the port, so no other listener can take it meanwhile.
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
    // gSOAP reads a negative timeout as microseconds, so accept gives up after 50 ms.
    accept_timeout = -50000; // lets the loop notice the stop flag
    if (!soap_valid_socket(soap_bind(this, "127.0.0.1", 0, 8)))
        throw std::runtime_error("soap_bind");
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(master, reinterpret_cast<sockaddr*>(&address), &length);
    // Port 0 let the system choose, so the real number is read back from the bound socket, in
    // network byte order.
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
        // Cleared before the thread exists; a flag left from an earlier stop would make Loop()
        // return at once.
        m_bStop = false;
    }
    m_thread = std::thread([this] { Loop(); });
}

void CTestGatewayService::StopServing()
{
    {
        // The lock must be released before the join, since Loop() needs the mutex to see the flag.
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
        // Frees what the operations allocated in this context, so it must follow serve(), which
        // still sends from that memory.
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
        // operator[] adds an empty entry for an unknown name. The copy belongs to the soap context
        // and outlives the lock, whatever later happens to the map.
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
    // The last two bytes are é in UTF-8, which the context passes through because it was created
    // with SOAP_C_UTFSTRING.
    driver->Name = soap_strdup(this, "Modbus\xC3\xA9");
    driver->PluginType = 1;
    root->Driver_.push_back(driver);
    response.GetConfigFileResult = root;
    return SOAP_OK;
}
