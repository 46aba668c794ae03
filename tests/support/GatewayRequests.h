// Gateway calls as the tool makes them, for tests and benchmarks against peers on loopback.
#pragma once

#include "gateway/GatewayClient.h"

#include <cstddef>
#include <string>
#include <vector>

// An endpoint at 127.0.0.1 on the port, with the receive timeout.
inline CGatewayEndpoint LoopbackEndpoint(int port, int receiveTimeoutMs = 5000)
{
    CGatewayEndpoint endpoint;
    endpoint.m_strRemoteAddress = "127.0.0.1:" + std::to_string(port);
    endpoint.m_nReceiveTimeoutMs = receiveTimeoutMs;
    return endpoint;
}

// An endpoint at 127.0.0.1 on the port with short connect and send time-outs (500 ms) and the
// receive time-out.
inline CGatewayEndpoint ShortTimeoutsEndpoint(int port, int receiveTimeoutMs)
{
    CGatewayEndpoint endpoint = LoopbackEndpoint(port, receiveTimeoutMs);
    endpoint.m_nConnectTimeoutMs = 500;
    endpoint.m_nSendTimeoutMs = 500;
    return endpoint;
}

// A well-formed answer to a Read, for peers that send it too slowly to be waited for.
inline const std::string kSlowReadAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nConnection: close\r\n\r\n"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<soap:Body><ReadResponse/></soap:Body></soap:Envelope>";

// The request of a monitoring read of the names, filled as monitoring fills it (client handles
// "1", "2", ...); m_request points into the object, which therefore neither copies nor moves.
struct CReadRequest {
    explicit CReadRequest(const std::vector<std::string>& names)
        : m_names(names)
    {
        m_options.ReturnErrorText = true;
        m_options.ReturnDiagnosticInfo = false;
        m_options.ReturnItemTime = true;
        m_options.ReturnItemPath = false;
        m_options.ReturnItemName = true;
        m_items.resize(m_names.size());
        for (std::size_t i = 0; i < m_names.size(); ++i)
            m_handles.push_back(std::to_string(i + 1));
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            m_items[i].ItemName = m_names[i].data();
            m_items[i].ClientItemHandle = m_handles[i].data();
            m_list.Items.push_back(&m_items[i]);
        }
        m_request.Options = &m_options;
        m_request.ItemList = &m_list;
    }
    CReadRequest(const CReadRequest&) = delete;
    CReadRequest& operator=(const CReadRequest&) = delete;

    std::vector<std::string> m_names;
    std::vector<std::string> m_handles;
    RequestOptions m_options;
    std::vector<ReadRequestItem> m_items;
    ReadRequestItemList m_list;
    _Read m_request;
};
