#include "LoopbackPeers.h"

#include "gateway/GatewayClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CGatewayEndpoint LoopbackEndpoint(int port, int receiveTimeoutMs = 5000)
{
    CGatewayEndpoint endpoint;
    endpoint.m_strRemoteAddress = "127.0.0.1:" + std::to_string(port);
    endpoint.m_nReceiveTimeoutMs = receiveTimeoutMs;
    return endpoint;
}

// The request of a monitoring read, filled as the tool fills it.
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
        for (size_t i = 0; i < m_names.size(); ++i) {
            m_handles.push_back(std::to_string(i + 1));
        }
        for (size_t i = 0; i < m_names.size(); ++i) {
            m_items[i].ItemName = m_names[i].data();
            m_items[i].ClientItemHandle = m_handles[i].data();
            m_list.Items.push_back(&m_items[i]);
        }
        m_request.Options = &m_options;
        m_request.ItemList = &m_list;
    }
    std::vector<std::string> m_names;
    std::vector<std::string> m_handles;
    RequestOptions m_options;
    std::vector<ReadRequestItem> m_items;
    ReadRequestItemList m_list;
    _Read m_request;
};

TEST(GatewayClient, ShowRequest)
{
    CCannedPeer peer(std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
    CGatewayCall call(LoopbackEndpoint(peer.Port()), "Read");
    CReadRequest read({"D1.Ch.Dev.T1", "Kessel.Temp\xC3\xA9"});
    _ReadResponse response;
    EXPECT_NE(0, call.Proxy().Read(nullptr, nullptr, &read.m_request, response));
    std::printf("[%s]\n", peer.Request().c_str());
}

} // namespace
