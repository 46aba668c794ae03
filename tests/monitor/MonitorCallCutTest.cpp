// The workers against a gateway that answers one byte a second: stopping the monitoring thread
// (closing the window) and stopping monitoring end the Read in flight at once, and stopping the
// write queue ends the write in flight.
#include "support/DrippingPeer.h"
#include "support/GatewayRequests.h"
#include "support/RecordingSink.h"

#include "gateway/SoapGatewayClient.h"
#include "model/Globals.h"
#include "monitor/MonitorThread.h"
#include "monitor/Monitoring.h"
#include "monitor/WriteQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class MonitorCallCutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only a cut can end the Read soon: the receive time-out is a minute.
        m_endpoint.Set(ShortTimeoutsEndpoint(m_peer.Port(), 60000));
        m_thread.SetItems({"Line1.Ethernet.Press.Running"});
        m_thread.SetWaits(milliseconds(10), milliseconds(10));
    }
    void TearDown() override
    {
        g_bMonitoring = false;
        m_thread.Stop();
    }
    // The status of the first Read delivered within the time, if any.
    std::optional<int> DeliveredStatus(milliseconds within)
    {
        std::unique_lock lock(m_mutex);
        m_delivered.wait_for(lock, within, [this] { return m_status.has_value(); });
        return m_status;
    }

    CDrippingPeer m_peer{kSlowReadAnswer, milliseconds(1000), 120};
    CSharedEndpoint m_endpoint;
    CSoapGatewayClient m_client{m_endpoint};
    std::mutex m_mutex;
    std::condition_variable m_delivered;
    std::optional<int> m_status; // guarded by m_mutex
    CMonitorThread m_thread{m_client, [this](auto outcome) {
                                std::lock_guard lock(m_mutex);
                                if (!m_status)
                                    m_status = outcome.status;
                                m_delivered.notify_all();
                            }};
};

TEST_F(MonitorCallCutTest, StoppingTheThreadCutsTheReadInFlight)
{
    g_bMonitoring = true;
    ASSERT_TRUE(m_thread.Start());
    ASSERT_TRUE(m_peer.WaitRequest());
    const auto stop = Clock::now();
    m_thread.Stop();
    EXPECT_LT(Clock::now() - stop, milliseconds(1000));
    EXPECT_FALSE(m_thread.IsRunning());
}

TEST_F(MonitorCallCutTest, StoppingMonitoringCutsTheReadInFlight)
{
    g_bMonitoring = true;
    ASSERT_TRUE(m_thread.Start());
    ASSERT_TRUE(m_peer.WaitRequest());
    const auto cut = Clock::now();
    g_bMonitoring = false;
    m_thread.CutCallInFlight();
    const std::optional<int> status = DeliveredStatus(milliseconds(10000));
    EXPECT_LT(Clock::now() - cut, milliseconds(1000));
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(0, *status);
    EXPECT_TRUE(m_thread.IsRunning()) << "the thread itself goes on";
}

TEST_F(MonitorCallCutTest, StoppingTheWriteQueueCutsTheWriteInFlight)
{
    RecordingSink sink;
    CWriteQueue queue([this](const std::string& itemId, const std::string& value) { SoapWrite(m_client, itemId, value); });
    queue.Start();
    queue.PostWrite("Line1.Ethernet.Press.Running", "1");
    ASSERT_TRUE(m_peer.WaitRequest());
    const auto stop = Clock::now();
    queue.Stop();
    EXPECT_LT(Clock::now() - stop, milliseconds(1000));
    EXPECT_EQ(std::vector<std::string>{"'Line1.Ethernet.Press.Running' failed to write value!"}, sink.Errors());
}

} // namespace
