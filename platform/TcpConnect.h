// TCP connections that another thread can cut: the socket is handed over before the connect
// starts, so that shutting it down ends a connect, a send or a receive at once.
#pragma once

#include <chrono>
#include <functional>
#include <string>

// Resolves host (a name or a dotted IPv4 address) and connects a TCP socket to it on port within
// timeout. adopt(socket) is called with the new socket before connecting; when it returns false
// the socket is closed and nothing is connected. Returns the connected socket (blocking, with
// TCP_NODELAY and close-on-exec), or -1 with the reason in error (no such host, refused, timed
// out, not adopted, or cut by ShutDownSocket); an adopted socket that does not connect is given
// to release(socket) and then closed.
int ConnectTcp(const std::string& host, int port, std::chrono::milliseconds timeout,
               const std::function<bool(int socket)>& adopt, const std::function<void(int socket)>& release,
               std::string& error);

// Shuts both directions of the socket down: a connect, send or receive waiting on it ends at once
// with an error. Does not close it; harmless on a socket that is no longer connected.
void ShutDownSocket(int socket);
