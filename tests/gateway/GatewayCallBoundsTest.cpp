// How long a gateway call may last: bounded as a whole against a peer that drips its answer, and
// cut at once by a cancel from another thread.
#include "LoopbackPeers.h"
#include "support/DrippingPeer.h"
#include "support/GatewayRequests.h"

#include "gateway/GatewayCancel.h"
#include "gateway/GatewayClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

CGatewayEndpoint ShortTimeouts(int port)
{
    return ShortTimeoutsEndpoint(port, 1500);
}

int ReadOnce(const CGatewayEndpoint& endpoint, CGatewayCanceller* canceller = CGatewayCancelScope::Current())
{
    CGatewayCall call(endpoint, "Read", canceller);
    CReadRequest read({"A.B.C.D"});
    _ReadResponse response;
    return call.Proxy().Read(nullptr, nullptr, &read.m_request, response);
}

TEST(GatewayCallBounds, TheBoundIsTheSumOfTheTimeouts)
{
    CGatewayEndpoint endpoint;
    endpoint.m_nConnectTimeoutMs = 100;
    endpoint.m_nSendTimeoutMs = 200;
    endpoint.m_nReceiveTimeoutMs = 300;
    EXPECT_EQ(milliseconds(600), GatewayCallBound(endpoint));
    endpoint.m_nReceiveTimeoutMs = 0; // the default then
    EXPECT_EQ(milliseconds(300) + milliseconds(CGatewayEndpoint().m_nReceiveTimeoutMs), GatewayCallBound(endpoint));
}

// Each byte comes well within the receive time-out, yet the call ends within its bound.
TEST(GatewayCallBounds, APeerThatDripsItsAnswerCannotHoldTheCall)
{
    CDrippingPeer peer(kSlowReadAnswer, milliseconds(1000), 15);
    const CGatewayEndpoint endpoint = ShortTimeouts(peer.Port());
    const auto start = Clock::now();
    EXPECT_NE(0, ReadOnce(endpoint));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, milliseconds(1000)) << "the peer's first bytes were read";
    EXPECT_LT(took, GatewayCallBound(endpoint) + milliseconds(1000));
}

TEST(GatewayCallBounds, ACancelCutsTheCallInFlightAndRefusesLaterOnes)
{
    CDrippingPeer peer(kSlowReadAnswer, milliseconds(1000), 60);
    CGatewayEndpoint endpoint = ShortTimeouts(peer.Port());
    endpoint.m_nReceiveTimeoutMs = 60000; // only the cancel can end this call soon
    CGatewayCanceller canceller;
    int status = 0;
    std::thread worker([&] {
        CGatewayCancelScope scope(canceller); // the worker's calls answer to the canceller
        status = ReadOnce(endpoint);
    });
    ASSERT_TRUE(peer.WaitRequest());
    const auto cut = Clock::now();
    canceller.Cancel();
    worker.join();
    EXPECT_LT(Clock::now() - cut, milliseconds(500));
    EXPECT_NE(0, status);

    // Cancelled, a call fails at once without connecting; resumed, it goes out again.
    CDrippingPeer idle(kSlowReadAnswer, milliseconds(1), 0);
    EXPECT_NE(0, ReadOnce(ShortTimeouts(idle.Port()), &canceller));
    EXPECT_FALSE(idle.Accepted());
    canceller.Resume();
    EXPECT_NE(0, ReadOnce(ShortTimeouts(idle.Port()), &canceller)); // the peer closes at once
    EXPECT_TRUE(idle.Accepted());
}

TEST(GatewayCallBounds, CuttingTheCallInFlightLeavesLaterCallsAlone)
{
    CServing<CTestGatewayService> service;
    CGatewayCanceller canceller;
    canceller.CutCallInFlight(); // nothing in flight: nothing happens
    EXPECT_EQ(0, ReadOnce(LoopbackEndpoint(service.Port()), &canceller));

    CDrippingPeer peer(kSlowReadAnswer, milliseconds(1000), 60);
    CGatewayEndpoint endpoint = ShortTimeouts(peer.Port());
    endpoint.m_nReceiveTimeoutMs = 60000;
    int status = 0;
    std::thread worker([&] { status = ReadOnce(endpoint, &canceller); });
    ASSERT_TRUE(peer.WaitRequest());
    const auto cut = Clock::now();
    canceller.CutCallInFlight();
    worker.join();
    EXPECT_LT(Clock::now() - cut, milliseconds(500));
    EXPECT_NE(0, status);
    EXPECT_EQ(0, ReadOnce(LoopbackEndpoint(service.Port()), &canceller));
    EXPECT_FALSE(canceller.IsCancelled());
    {
        CGatewayCancelScope scope(canceller);
        EXPECT_EQ(&canceller, CGatewayCancelScope::Current());
    }
    EXPECT_EQ(nullptr, CGatewayCancelScope::Current());
}

} // namespace
