// Runs the system's ping against a gateway address on a worker thread and hands its output to
// the GUI thread as it grows; stopping ends the ping and everything it started.
#pragma once

#include <functional>
#include <string>
#include <thread>

class CPingRunner {
public:
    using PostToGui = std::function<void(std::function<void()>)>;
    // The output so far (decoded as a whole), and whether the ping has ended; GUI thread.
    using OutputFn = std::function<void(const std::string& output, bool finished)>;

    explicit CPingRunner(PostToGui post) : m_post(std::move(post)) {}
    // Stops and joins the worker; the child is ended.
    ~CPingRunner() { Stop(); }
    CPingRunner(const CPingRunner&) = delete;
    CPingRunner& operator=(const CPingRunner&) = delete;

    // Refuses an address that is not an IPv4 address of one host (the refusal's string id of
    // CheckGatewayAddress, nothing run); else logs the command line as information, starts
    // `ping -c 4 -w 10 -- HOST` (a ":port" is left out) on the worker and returns 0. A ping still
    // running is stopped first.
    unsigned Start(const std::string& address, OutputFn onOutput);
    // Ends the running ping (SIGTERM, then SIGKILL to its process group) and joins the worker
    // within a bounded time; nothing is posted afterwards.
    void Stop();

private:
    PostToGui m_post;
    std::jthread m_worker;
};
