// A VelmoraRunTime process for tests: started on free loopback ports with a project, its ports
// read from what it prints, ended with the object.
#pragma once

#include "gateway/GatewayClient.h"
#include "support/GatewayCalls.h"
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

class CRunningRuntime {
public:
    // Starts the stand-in with the project and any further options; a failed start is a test
    // failure and leaves the endpoint on port 0.
    explicit CRunningRuntime(const std::string& project, const std::vector<std::string>& options = {})
    {
        using namespace std::chrono_literals;
        std::vector<std::string> argv = {VELMORA_BIN_DIR "/VelmoraRunTime", "--port", "0", "--upload-port", "0"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(project);
        const bool started = m_process.Open(argv);
        EXPECT_TRUE(started) << m_process.Output();
        const std::regex ports(R"(port (\d+)\nupload-port (\d+)\n)");
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        std::smatch match;
        std::string output;
        while (started && std::chrono::steady_clock::now() < deadline) {
            output = m_process.Output();
            if (std::regex_search(output, match, ports))
                break;
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_FALSE(match.empty()) << output;
        if (!match.empty()) {
            m_endpoint.m_mode = GatewayMode::Local;
            m_endpoint.m_nLocalPort = std::stoi(match[1]);
            m_nUploadPort = std::stoi(match[2]);
        }
    }

    const CGatewayEndpoint& Endpoint() const { return m_endpoint; }
    int UploadPort() const { return m_nUploadPort; }
    pid_t Pid() const { return m_process.ProcessId(); }

    // Waits for the process to end by itself; its exit code, or -1 when it did not end.
    int WaitForExit()
    {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (m_process.IsChildRunning()) {
            if (std::chrono::steady_clock::now() > deadline)
                return -1;
            std::this_thread::sleep_for(10ms);
        }
        return m_process.ExitCode();
    }

private:
    CRedirector m_process;
    CGatewayEndpoint m_endpoint;
    int m_nUploadPort = 0;
};

struct CReadItem {
    std::string m_strName;
    bool m_bHasValue = false;
    std::string m_strValue;
    int m_nQuality = -1;
    bool m_bHasTime = false;
    std::string m_strResult;
};

// One Read of the names as the tool sends it; the items in reply order (none on failure).
inline std::vector<CReadItem> ReadItems(const CGatewayEndpoint& endpoint, const std::vector<std::string>& names, int* status)
{
    const CServiceCall call(endpoint, "Read", &XmlDaWebServiceProxy::Read, [&](_Read& request, soap* ctx) {
        request.Options = soap_new_RequestOptions(ctx);
        request.Options->ReturnErrorText = request.Options->ReturnItemTime = request.Options->ReturnItemName = true;
        request.ItemList = soap_new_ReadRequestItemList(ctx);
        for (std::size_t i = 0; i < names.size(); ++i) {
            ReadRequestItem* item = soap_new_ReadRequestItem(ctx);
            item->ItemName = soap_strdup(ctx, names[i].c_str());
            item->ClientItemHandle = soap_strdup(ctx, std::to_string(i + 1).c_str());
            request.ItemList->Items.push_back(item);
        }
    });
    *status = call.Status();
    std::vector<CReadItem> items;
    if (*status == SOAP_OK && call.Reply().RItemList)
        for (const ItemValue* v : call.Reply().RItemList->Items) {
            CReadItem item;
            item.m_strName = v->ItemName ? v->ItemName : "";
            item.m_bHasValue = v->Value != nullptr;
            item.m_strValue = v->Value ? v->Value : "";
            item.m_nQuality = v->Quality ? static_cast<int>(v->Quality->QualityField) : -1;
            item.m_bHasTime = v->Timestamp != nullptr;
            item.m_strResult = v->ResultID ? v->ResultID : "";
            items.push_back(item);
        }
    return items;
}
