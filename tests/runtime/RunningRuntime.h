// A VelmoraRunTime process for tests: started on free loopback ports with a project, its ports
// read from what it prints, ended with the object.
#pragma once

#include "gateway/GatewayClient.h"
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

class CRunningRuntime {
public:
    // Starts the stand-in with the project; a failed start is a test failure and leaves the
    // endpoint on port 0.
    explicit CRunningRuntime(const std::string& project)
    {
        using namespace std::chrono_literals;
        const bool started = m_process.Open({VELMORA_BIN_DIR "/VelmoraRunTime", "--port", "0", "--upload-port", "0", project});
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
