/*
 * Opens an IPv4 TCP connection with a time limit on the connect, in a way that lets another thread
 * cut it. The host is resolved first, then a non-blocking socket is created and offered to the
 * adopt callback before the connect starts; if the connect does not finish at once, a poll loop
 * waits for its outcome. On success the socket goes back to blocking mode and belongs to the
 * caller; after a failure it is closed here.
 */
#include "platform/TcpConnect.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool Resolve(const std::string& host, int port, sockaddr_in& address, std::string& error)
{
    addrinfo hints{};
    // Asking for AF_INET alone is what makes copying the first result into a sockaddr_in valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0 || found == nullptr) {
        error = "cannot resolve '" + host + "': " + ::gai_strerror(result);
        return false;
    }
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return true;
}

// Waits for the connect in progress to end; true when connected.
bool AwaitConnect(int socket, std::chrono::milliseconds timeout, std::string& error)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Rounded up, because 0.4 ms left would otherwise become 0 and end the wait early.
        // Recomputing from a fixed deadline keeps interrupted polls from extending the wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "connect timed out";
            return false;
        }
        pollfd wait{socket, POLLOUT, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            error = ready == 0 ? "connect timed out" : std::string("poll: ") + std::strerror(errno);
            return false;
        }
        int failure = 0;
        socklen_t length = sizeof failure;
        // Poll reports only that the attempt has ended; SO_ERROR tells whether it failed and why.
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &length) != 0)
            failure = errno;
        // A socket shut down while connecting reports no error of its own: ask for the peer.
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        if (failure == 0 && ::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            failure = errno;
        if (failure != 0) {
            error = std::string("connect: ") + std::strerror(failure);
            return false;
        }
        return true;
    }
}

} // namespace

int ConnectTcp(const std::string& host, int port, std::chrono::milliseconds timeout,
               const std::function<bool(int socket)>& adopt, const std::function<void(int socket)>& release,
               std::string& error)
{
    sockaddr_in address{};
    if (!Resolve(host, port, address, error))
        return -1;
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    // A refused socket is closed without a call to release, since it was not taken over.
    if (adopt && !adopt(s)) {
        ::close(s);
        error = "the connection was cancelled";
        return -1;
    }
    const int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // EINPROGRESS is the normal answer of a non-blocking connect; other errors fail without
    // waiting.
    const bool connected = (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
                            (errno == EINPROGRESS && AwaitConnect(s, timeout, error)));
    if (!connected) {
        if (error.empty())
            error = std::string("connect: ") + std::strerror(errno);
        // Release must come before close: once closed, the number can be given to a new
        // descriptor, and a late ShutDownSocket from another thread would hit that one.
        if (release)
            release(s);
        ::close(s);
        return -1;
    }
    const int flags = ::fcntl(s, F_GETFL);
    if (flags >= 0)
        ::fcntl(s, F_SETFL, flags & ~O_NONBLOCK);
    return s;
}

void ShutDownSocket(int socket)
{
    // A negative value, such as the -1 of a failed ConnectTcp, is ignored.
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}
