// A fake gateway for the monitoring tests and a document opened on the shipped sample project.
#pragma once

#include "gateway/SoapGatewayClient.h"
#include "model/Doc.h"
#include "model/ProgramDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Each gateway call records its arguments, wakes WaitFor and returns the status preset for it. The
// output argument is filled only when that status is 0 and is otherwise left as the caller passed
// it.
class CFakeGateway : public IGatewayClient {
public:
    int Read(const std::vector<std::string>& itemNames, std::vector<CGatewayReading>& readings) override
    {
        std::unique_lock lock(m_mutex);
        m_reads.push_back(itemNames);
        // Must come before the wait below, so that a test can see the read arrive while it is
        // still held. The wait gives up m_mutex, which lets Hold(false) get in to release it.
        m_changed.notify_all();
        // A held gateway keeps the call open until released (a slow or dead peer).
        m_changed.wait(lock, [this] { return !m_hold; });
        if (m_readStatus == 0)
            readings = m_readings;
        return m_readStatus;
    }
    int GetMessages(std::uint32_t firstId, std::vector<CGatewayMessage>& messages) override
    {
        std::lock_guard lock(m_mutex);
        m_messageRequests.push_back(firstId);
        m_changed.notify_all();
        if (m_messageStatus == 0)
            messages = m_messages;
        return m_messageStatus;
    }
    int Write(const std::string& itemName, const std::string& value, std::vector<std::string>& written) override
    {
        std::lock_guard lock(m_mutex);
        m_writes.emplace_back(itemName, value);
        if (m_writeStatus == 0)
            written = {itemName};
        return m_writeStatus;
    }
    std::string UrlOf(std::string_view operation) const override
    {
        return "http://127.0.0.1:9/soap/" + std::string(GatewayPathName(operation));
    }

    void Hold(bool hold)
    {
        std::lock_guard lock(m_mutex);
        m_hold = hold;
        m_changed.notify_all();
    }
    // Bounded wait until the condition on the fake holds.
    template <class Condition>
    bool WaitFor(Condition done)
    {
        // The condition runs with m_mutex held, so it can read the fields directly but must not
        // call Hold or a gateway call, which would lock the same mutex again. False means 20
        // seconds passed without it holding.
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return done(*this); });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Affects Read only; GetMessages and Write answer at once even while it is set.
    bool m_hold = false;
    int m_readStatus = 0;
    int m_messageStatus = 0;
    int m_writeStatus = 0;
    std::vector<CGatewayReading> m_readings;
    std::vector<CGatewayMessage> m_messages;
    std::vector<std::vector<std::string>> m_reads;
    std::vector<std::uint32_t> m_messageRequests;
    std::vector<std::pair<std::string, std::string>> m_writes;
};

// The shipped sample project, opened with the shipped protocol templates.
class CSampleDocument {
public:
    CSampleDocument()
    {
        // Set before the document is opened, so that the directory is in place while
        // OnOpenDocument runs. A failed opening is recorded as a test failure, but the constructor
        // still completes.
        SetProgramDirectory(VELMORA_BIN_DIR);
        EXPECT_TRUE(m_doc.OnOpenDocument(std::string(VELMORA_BIN_DIR) + "/Sample.vmp"));
    }
    // The directory is reset before m_doc is destroyed, since members go after the destructor
    // body.
    ~CSampleDocument() { SetProgramDirectory({}); }
    CDoc m_doc;
};
