// The gateway's history operations through its web service, one call each with the call
// time-outs.
#pragma once

#include "gateway/GatewayClient.h"
#include "ui/history/HistoryRecords.h"

#include <functional>

class CSoapHistoryClient : public IHistoryClient {
public:
    // Each call goes to the endpoint the function gives at that moment (by default the
    // monitoring endpoint: the gateway of the profile, or the local runtime).
    explicit CSoapHistoryClient(std::function<CGatewayEndpoint()> endpoint = MonitoringEndpoint)
        : m_endpoint(std::move(endpoint))
    {
    }
    bool GetBrowseList(std::vector<CHistoryTag>& tags, std::string& url) override;
    bool GetHistoryList(const CHistoryQuery& query, std::vector<CHistoryItem>& items, std::string& url) override;
    bool DeleteHistoryList(const std::string& name, std::uint32_t start, std::uint32_t end,
                           std::vector<std::string>& deleted, std::string& url) override;
    bool DeleteAllHistory(const std::string& name, std::vector<std::string>& cleared, std::string& url) override;

private:
    std::function<CGatewayEndpoint()> m_endpoint;
};
