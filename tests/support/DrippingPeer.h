// Loopback TCP peers for tests: the socket helpers the gateway peers share, and a peer that
// answers one byte at a time (a gateway too slow to be waited for).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

// A TCP socket bound to 127.0.0.1 on a free port (stored in port), not yet listening; throws
// when it cannot be had.
inline int BindLoopback(int& port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind");
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

// Whether data holds a whole HTTP request: the head and as many body bytes as it announces.
inline bool RequestComplete(const std::string& data)
{
    const size_t headEnd = data.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return false;
    size_t length = 0;
    const size_t field = data.find("Content-Length: ");
    if (field != std::string::npos && field < headEnd)
        length = std::strtoul(data.c_str() + field + 16, nullptr, 10);
    return data.size() >= headEnd + 4 + length;
}

// Receives from the connection until data holds a whole HTTP request or the peer stops sending.
inline void ReceiveRequest(int connection, std::string& data)
{
    char buffer[4096];
    while (!RequestComplete(data)) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }
}

// Accepts ONE connection on 127.0.0.1 (a free port), reads the whole request, then sends
// `answer` one byte per `interval`, at most `limit` bytes, and closes; it stops early when the
// client closes its end or the peer is destroyed.
class CDrippingPeer {
public:
    CDrippingPeer(std::string answer, std::chrono::milliseconds interval, std::size_t limit)
        : m_answer(std::move(answer)), m_interval(interval), m_nLimit(limit)
    {
        m_nListen = BindLoopback(m_nPort);
        ::listen(m_nListen, 1);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CDrippingPeer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bStop = true;
        }
        m_changed.notify_all();
        m_thread.join();
        ::close(m_nListen);
    }
    CDrippingPeer(const CDrippingPeer&) = delete;
    CDrippingPeer& operator=(const CDrippingPeer&) = delete;

    int Port() const { return m_nPort; }
    // Waits until the request has been read whole (true), or the peer has given up (false).
    bool WaitRequest()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_bRequest || m_bDone; });
        return m_bRequest;
    }
    // Whether a connection was accepted so far.
    bool Accepted()
    {
        std::lock_guard lock(m_mutex);
        return m_bAccepted;
    }

private:
    bool Stopped(std::chrono::milliseconds wait)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, wait, [this] { return m_bStop; });
    }
    void Serve()
    {
        int connection = -1;
        while (connection < 0 && !Stopped(std::chrono::milliseconds(0))) {
            pollfd wait{m_nListen, POLLIN, 0};
            if (::poll(&wait, 1, 20) > 0)
                connection = ::accept(m_nListen, nullptr, nullptr);
        }
        if (connection >= 0) {
            {
                std::lock_guard lock(m_mutex);
                m_bAccepted = true;
            }
            std::string request;
            ReceiveRequest(connection, request);
            {
                std::lock_guard lock(m_mutex);
                m_bRequest = RequestComplete(request);
            }
            m_changed.notify_all();
            for (std::size_t i = 0; i < m_answer.size() && i < m_nLimit && !Stopped(m_interval); ++i)
                if (::send(connection, &m_answer[i], 1, MSG_NOSIGNAL) != 1)
                    break;
            ::close(connection);
        }
        {
            std::lock_guard lock(m_mutex);
            m_bDone = true;
        }
        m_changed.notify_all();
    }

    int m_nListen = -1;
    int m_nPort = 0;
    std::string m_answer;
    std::chrono::milliseconds m_interval;
    std::size_t m_nLimit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bStop = false;     // guarded by m_mutex
    bool m_bAccepted = false; // guarded by m_mutex
    bool m_bRequest = false;  // guarded by m_mutex
    bool m_bDone = false;     // guarded by m_mutex
    std::thread m_thread;
};
