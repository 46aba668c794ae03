// IPv4 datagram sockets: sending, receiving with a time-out, and waking a blocked receiver.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The bytes of one datagram, sent or received.
using CUdpBuffer = std::vector<std::uint8_t>;

// An IPv4 address and port, both in host byte order.
struct CUdpEndpoint {
    std::uint32_t Address = 0;
    std::uint16_t Port = 0;

    bool operator==(const CUdpEndpoint&) const = default;
    // "a.b.c.d:port".
    std::string ToString() const;
};

// Reads a dotted-quad IPv4 address (four decimal parts, nothing else) that names one host.
// False with a reason in error for other text, the unspecified address 0.x.x.x, the limited
// broadcast address 255.255.255.255 and multicast addresses (224.0.0.0 to 239.255.255.255).
bool ParseUnicastIPv4(std::string_view text, std::uint32_t& address, std::string& error);

enum class UdpReceive {
    Datagram,   // a datagram was stored with its sender
    Discarded,  // a datagram larger than the capacity arrived and was dropped
    TimedOut,   // nothing arrived within the time-out
    Woken,      // Wake was called (and nothing was waiting at the socket)
    Failed,     // the socket is closed or the receive reported an error
};

// One IPv4 datagram socket. The broadcast option is never set, so the system refuses to send to
// broadcast addresses. One thread may receive while another sends or calls Wake; Open, Bind and
// Close must not run while another thread uses the socket.
class CUdpSocket {
public:
    static constexpr std::size_t kReceiveCapacity = 5200;

    CUdpSocket();
    ~CUdpSocket();
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    // Creates the socket (closing an open one first); the system picks the local port at the
    // first send. False with the system's reason in error when it cannot be created.
    bool Open(std::string& error);
    // Binds the open socket to the local address and port (0 picks a free port). False with the
    // reason in error.
    bool Bind(const CUdpEndpoint& local, std::string& error);
    // The local address and port, or a zero endpoint while closed or unbound.
    CUdpEndpoint LocalEndpoint() const;
    bool IsOpen() const { return m_socket >= 0; }

    // Sends the bytes as one datagram. False (with the reason) for no bytes, a closed socket or an
    // error of the send.
    bool SendTo(const CUdpEndpoint& to, const std::uint8_t* data, std::size_t length, std::string& error);

    // Waits at most timeout for one datagram of up to kReceiveCapacity bytes and stores it with
    // its sender. A waiting datagram is taken before a pending wake-up is reported.
    UdpReceive ReceiveFrom(CUdpBuffer& datagram, CUdpEndpoint& from, std::chrono::milliseconds timeout);

    // Makes the current or the next ReceiveFrom return Woken at once; safe from any thread.
    void Wake();

    // Closes the socket; safe to call again.
    void Close();

private:
    void DrainWakeups();

    int m_socket = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
};
