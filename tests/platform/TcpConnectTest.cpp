// Connections that another thread can cut, tried against loopback ports that accept, refuse, or
// leave a connect hanging (a listener whose queue is full drops further connection requests).
#include "platform/TcpConnect.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A listener on 127.0.0.1 with room for one waiting connection, which a first connect takes, so
// that a second connect hangs until its time-out.
class CFullListener {
public:
    CFullListener()
    {
        m_nListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_nListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&address), &length);
        m_nPort = ntohs(address.sin_port);
        ::listen(m_nListen, 0);
        std::string error;
        m_nFirst = ConnectTcp("127.0.0.1", m_nPort, milliseconds(1000), {}, {}, error);
    }
    ~CFullListener()
    {
        if (m_nFirst >= 0)
            ::close(m_nFirst);
        ::close(m_nListen);
    }
    int Port() const { return m_nPort; }
    bool Ready() const { return m_nFirst >= 0; }

private:
    int m_nListen = -1;
    int m_nPort = 0;
    int m_nFirst = -1;
};

TEST(TcpConnect, ConnectsRefusesAndTimesOut)
{
    CFullListener listener;
    ASSERT_TRUE(listener.Ready());
    std::string error;
    const int refused = [] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0); // bound, never listening
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return s;
    }();
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(refused, reinterpret_cast<sockaddr*>(&bound), &length);
    EXPECT_EQ(-1, ConnectTcp("127.0.0.1", ntohs(bound.sin_port), milliseconds(1000), {}, {}, error));
    EXPECT_FALSE(error.empty());
    ::close(refused);

    error.clear();
    EXPECT_EQ(-1, ConnectTcp("no-such-host.invalid", 80, milliseconds(1000), {}, {}, error));
    EXPECT_FALSE(error.empty());

    // A connect that hangs ends at its time-out, and the adopted socket is released first.
    int adopted = -1;
    int released = -1;
    const auto start = Clock::now();
    error.clear();
    EXPECT_EQ(-1, ConnectTcp("127.0.0.1", listener.Port(), milliseconds(300),
                             [&](int s) { return adopted = s, true; }, [&](int s) { released = s; }, error));
    EXPECT_LT(Clock::now() - start, milliseconds(2000));
    EXPECT_GE(adopted, 0);
    EXPECT_EQ(adopted, released);
    EXPECT_FALSE(error.empty());

    // Not adopted: nothing is connected.
    error.clear();
    EXPECT_EQ(-1, ConnectTcp("127.0.0.1", listener.Port(), milliseconds(300), [](int) { return false; }, {}, error));
    EXPECT_FALSE(error.empty());
}

TEST(TcpConnect, ShuttingTheSocketDownEndsAHangingConnectAtOnce)
{
    CFullListener listener;
    ASSERT_TRUE(listener.Ready());
    std::mutex mutex;
    int socket = -1; // guarded by mutex: the adopted socket until it is released
    std::atomic<bool> done{false};
    std::string error;
    int result = 0;
    std::thread connecting([&] {
        result = ConnectTcp(
            "127.0.0.1", listener.Port(), milliseconds(60000),
            [&](int s) {
                std::lock_guard lock(mutex);
                socket = s;
                return true;
            },
            [&](int) {
                std::lock_guard lock(mutex);
                socket = -1;
            },
            error);
        done = true;
    });
    const auto cut = Clock::now();
    // The connect may not have begun when the socket is first shut down: again until it ends.
    while (!done && Clock::now() - cut < milliseconds(5000)) {
        {
            std::lock_guard lock(mutex);
            ShutDownSocket(socket);
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    connecting.join();
    EXPECT_EQ(-1, result);
    EXPECT_FALSE(error.empty());
    EXPECT_LT(Clock::now() - cut, milliseconds(1000));
}

} // namespace
