/*
 * Sends and receives IPv4 datagrams and lets one thread wake another that is waiting to receive.
 * Opening creates a pipe beside the socket; the receiver polls both, and a wake-up is a byte
 * written to the pipe. Addresses and ports are kept in host byte order and converted only at the
 * system calls. The socket must be opened before it is bound or used, and closing resets all three
 * descriptors to -1, which marks them as not open.
 */
#include "platform/UdpSocket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string SystemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

sockaddr_in ToSockaddr(const CUdpEndpoint& endpoint)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(endpoint.Port);
    sa.sin_addr.s_addr = htonl(endpoint.Address);
    return sa;
}

void CloseFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        // Resetting to -1 makes a second close do nothing instead of closing an unrelated
        // descriptor that has since received the same number.
        fd = -1;
    }
}

}  // namespace

std::string CUdpEndpoint::ToString() const
{
    char text[INET_ADDRSTRLEN] = {};
    const in_addr a{htonl(Address)};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return std::string(text) + ":" + std::to_string(Port);
}

bool ParseUnicastIPv4(std::string_view text, std::uint32_t& address, std::string& error)
{
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    in_addr a{};
    // inet_pton takes only the four-part decimal form, unlike inet_addr ("10.1", hex, octal).
    if (copy.empty() || ::inet_pton(AF_INET, copy.c_str(), &a) != 1) {
        error = "'" + copy + "' is not an IPv4 address";
        return false;
    }
    const std::uint32_t host = ntohl(a.s_addr);
    if (host == 0xffffffffu) {
        error = "'" + copy + "' is the broadcast address";
        return false;
    }
    if ((host >> 28) == 0xe) {
        error = "'" + copy + "' is a multicast address";
        return false;
    }
    if ((host >> 24) == 0) {
        error = "'" + copy + "' names no host";
        return false;
    }
    address = host;
    return true;
}

CUdpSocket::CUdpSocket() = default;

CUdpSocket::~CUdpSocket() { Close(); }

bool CUdpSocket::Open(std::string& error)
{
    Close();
    int pipeFds[2];
    // Both ends are non-blocking: a write to a full pipe must not hold up Wake, and the draining
    // read must stop once the pipe is empty.
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = SystemError("cannot create the wake-up pipe");
        return false;
    }
    m_wakeRead = pipeFds[0];
    m_wakeWrite = pipeFds[1];
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        // The text is built before Close, because closing may change errno. Close then also frees
        // the pipe created above.
        error = SystemError("cannot create a UDP socket");
        Close();
        return false;
    }
    return true;
}

bool CUdpSocket::Bind(const CUdpEndpoint& local, std::string& error)
{
    if (m_socket < 0) {
        error = "the socket is not open";
        return false;
    }
    const sockaddr_in sa = ToSockaddr(local);
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        error = SystemError(("cannot bind to " + local.ToString()).c_str());
        return false;
    }
    return true;
}

CUdpEndpoint CUdpSocket::LocalEndpoint() const
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (m_socket < 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return {};
    return {ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
}

bool CUdpSocket::SendTo(const CUdpEndpoint& to, const std::uint8_t* data, std::size_t length, std::string& error)
{
    if (m_socket < 0) {
        error = "the socket is not open";
        return false;
    }
    if (data == nullptr || length == 0) {
        error = "nothing to send";
        return false;
    }
    const sockaddr_in sa = ToSockaddr(to);
    ssize_t sent;
    do {
        sent = ::sendto(m_socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0 || static_cast<std::size_t>(sent) != length) {
        error = SystemError(("cannot send to " + to.ToString()).c_str());
        return false;
    }
    return true;
}

UdpReceive CUdpSocket::ReceiveFrom(CUdpBuffer& datagram, CUdpEndpoint& from, std::chrono::milliseconds timeout)
{
    if (m_socket < 0)
        return UdpReceive::Failed;
    pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
    // A negative time-out would make poll wait without limit, so it becomes 0; the upper bound of
    // 2^30 ms, about 12 days, keeps the value within an int.
    const int ms = timeout.count() < 0 ? 0 : static_cast<int>(std::min<long long>(timeout.count(), 1 << 30));
    int ready;
    do {
        ready = ::poll(fds, 2, ms);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return UdpReceive::Failed;
    if (ready == 0)
        return UdpReceive::TimedOut;
    // POLLERR is handled here too, because recvfrom collects and clears the pending error; left in
    // place, it would make the next poll return at once. A wake-up that arrives together with a
    // datagram stays in the pipe for a later call.
    if (fds[0].revents & (POLLIN | POLLERR)) {
        datagram.resize(kReceiveCapacity);
        sockaddr_in sa{};
        socklen_t len = sizeof sa;
        // MSG_TRUNC makes recvfrom return the full length even of a datagram that did not fit:
        // 5201 bytes are discarded below, 5200 are kept. MSG_DONTWAIT prevents blocking when
        // nothing can be read after all.
        const ssize_t got = ::recvfrom(m_socket, datagram.data(), datagram.size(), MSG_TRUNC | MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&sa), &len);
        if (got < 0) {
            datagram.clear();
            // An ICMP error from an earlier send (port unreachable) is reported here; it is not
            // a datagram and does not end the socket.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNREFUSED)
                return UdpReceive::Discarded;
            return UdpReceive::Failed;
        }
        if (static_cast<std::size_t>(got) > kReceiveCapacity) {
            datagram.clear();
            return UdpReceive::Discarded;
        }
        // A datagram without payload is valid and gives an empty buffer.
        datagram.resize(static_cast<std::size_t>(got));
        from = {ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
        return UdpReceive::Datagram;
    }
    if (fds[1].revents & POLLIN) {
        // Emptying the pipe merges several earlier Wake calls into one Woken.
        DrainWakeups();
        return UdpReceive::Woken;
    }
    return UdpReceive::Failed;
}

void CUdpSocket::Wake()
{
    // While closed there is no pipe, so the call does nothing and is not remembered for a later
    // Open.
    if (m_wakeWrite >= 0) {
        const char byte = 1;
        // A full pipe already holds a wake-up; nothing is lost when this write fails.
        [[maybe_unused]] const ssize_t ignored = ::write(m_wakeWrite, &byte, 1);
    }
}

void CUdpSocket::DrainWakeups()
{
    char bytes[64];
    while (::read(m_wakeRead, bytes, sizeof bytes) > 0) {
    }
}

// Wake-ups not yet reported are lost with the pipe.
void CUdpSocket::Close()
{
    CloseFd(m_socket);
    CloseFd(m_wakeRead);
    CloseFd(m_wakeWrite);
}
