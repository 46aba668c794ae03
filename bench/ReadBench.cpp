// A Read of 1,024 items from the gateway stand-in on loopback, against a bare HTTP exchange of the
// same request and response bytes with a socket server that answers with canned bytes.
#include "BenchProject.h"
#include "RuntimeProcess.h"

#include "gateway/GatewayClient.h"
#include "tests/support/GatewayRequests.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sets the tags generated, the names requested and the answers expected, so the three have to stay
// equal.
constexpr std::size_t kItems = 1024;

// The port is left at 0 in the zeroed address, so the system picks a free one; getsockname then
// reads it back into port. As listen is called before returning, a client can connect before the
// serving thread first accepts.
int ListenLoopback(int& port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(s, 16);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}

int ConnectLoopback(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // A peer that stays silent for 5 s makes recv fail, which ends ReadMessage instead of hanging
    // the benchmark.
    timeval wait{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// True once the head and the Content-Length bytes of body have arrived.
bool MessageComplete(const std::string& data)
{
    // The blank line ends the head. Until it has arrived the length field may be cut off, so
    // nothing is decided before that.
    const std::size_t headEnd = data.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return false;
    const std::size_t field = data.find("Content-Length: ");
    if (field == std::string::npos || field > headEnd)
        return false;  // no length: the message ends when the peer closes
    // 4 is the length of the blank-line mark and 16 that of "Content-Length: ". With the mark at
    // offset 100 and a length of 20, the message is complete at 124 bytes. strtoul stops at the
    // line end behind the digits.
    return data.size() >= headEnd + 4 + std::strtoul(data.c_str() + field + 16, nullptr, 10);
}

// Reads one message (or until the peer closes or 5 s pass without data).
std::string ReadMessage(int s)
{
    std::string data;
    char buffer[65536];
    // The test runs on the whole text after each chunk, as the head or body may be split anywhere.
    // On a timeout or error the part read so far is returned, and callers must judge it.
    while (!MessageComplete(data)) {
        const ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

void SendAll(int s, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take fewer bytes than offered, so the loop goes on from the offset reached.
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the
        // program.
        const ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

// Serves connections on 127.0.0.1 on a thread of its own until destroyed: each request is read
// whole and answered by the handler's bytes, then the connection is closed.
class CLoopbackHttpPeer {
public:
    // The handler is copied into the thread and called there. What it captures by reference must
    // outlive this object, whose destructor joins the thread.
    template <class Handler>
    explicit CLoopbackHttpPeer(Handler handler)
    {
        m_listen = ListenLoopback(m_port);
        m_thread = std::thread([this, handler] {
            while (!m_stop) {
                pollfd p{m_listen, POLLIN, 0};
                // Waiting at most 100 ms at a time lets an idle thread notice m_stop soon; a plain
                // accept could block for good.
                if (poll(&p, 1, 100) <= 0)
                    continue;
                const int connection = accept(m_listen, nullptr, nullptr);
                if (connection < 0)
                    continue;
                // One thread serves one connection at a time, so a client that connects and sends
                // nothing may hold it for 5 s at most.
                timeval wait{5, 0};
                setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                SendAll(connection, handler(ReadMessage(connection)));
                close(connection);
            }
        });
    }
    ~CLoopbackHttpPeer()
    {
        // The order matters: the thread uses m_listen until it has ended, so the socket is closed
        // only after the join.
        m_stop = true;
        m_thread.join();
        close(m_listen);
    }
    int Port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
    // Written by the destroying thread while the serving thread reads it, hence atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct ReadSetup {
    // Must stay declared before path, whose initializer uses it.
    bench::CScratchDir scratch;
    std::string path = scratch.File("read.vmp");
    std::vector<std::string> names;
    std::string error;

    ReadSetup()
    {
        bench::SaveProject(path, kItems);
        CDoc doc;
        if (!doc.OnOpenDocument(path))
            error = "the generated project did not open";
        names = bench::ItemNames(doc);
        // Fixes the request at exactly 1,024 names by dropping any surplus.
        names.resize(kItems);
    }
};

ReadSetup& Setup()
{
    // Built on first use and shared by both benchmarks, so the project is generated once and
    // outside their timed loops.
    static ReadSetup setup;
    return setup;
}

// One Read through the tool's client; the number of items answered, or -1 when the call failed.
long ReadOnce(int port, CReadRequest& read)
{
    CGatewayCall call(LoopbackEndpoint(port, 10000), "Read");
    _ReadResponse response;
    // The -1 can never equal the expected item count, so a failed call and a short answer are
    // caught by the same comparison in Read.
    if (call.Proxy().Read(nullptr, nullptr, &read.m_request, response) != 0 || !response.RItemList)
        return -1;
    return static_cast<long>(response.RItemList->Items.size());
}

void Read(benchmark::State& state)
{
    ReadSetup& setup = Setup();
    // Started before the loop, so its start-up is not timed, and one process answers each
    // iteration.
    bench::CRuntimeProcess runtime(setup.path);
    if (!setup.error.empty() || !runtime.Port()) {
        state.SkipWithError(setup.error.empty() ? runtime.Error().c_str() : setup.error.c_str());
        return;
    }
    CReadRequest read(setup.names);
    for (auto _ : state) {
        if (ReadOnce(runtime.Port(), read) != static_cast<long>(kItems)) {
            state.SkipWithError("the Read did not answer every item");
            break;
        }
    }
}

// The request and response bytes of one Read, recorded by a relay between client and stand-in.
struct Exchange {
    std::string request;
    std::string response;
};

Exchange RecordExchange(int runtimePort)
{
    Exchange exchange;
    {
        // The inner block matters: leaving it destroys the relay and joins its thread, so exchange
        // is complete before it is returned. The relay's thread fills exchange by reference.
        CLoopbackHttpPeer relay([&](const std::string& request) {
            exchange.request = request;
            const int s = ConnectLoopback(runtimePort);
            if (s < 0)
                return std::string();
            SendAll(s, request);
            exchange.response = ReadMessage(s);
            close(s);
            return exchange.response;
        });
        CReadRequest read(Setup().names);
        ReadOnce(relay.Port(), read);
    }
    return exchange;
}

void ReadRef(benchmark::State& state)
{
    ReadSetup& setup = Setup();
    Exchange exchange;
    {
        // This process is stopped at the end of the block, before the timed loop, which needs only
        // the canned server.
        bench::CRuntimeProcess runtime(setup.path);
        if (runtime.Port())
            exchange = RecordExchange(runtime.Port());
    }
    if (!MessageComplete(exchange.request) || exchange.response.empty()) {
        state.SkipWithError("no Read exchange could be recorded");
        return;
    }
    CLoopbackHttpPeer canned([&](const std::string&) { return exchange.response; });
    for (auto _ : state) {
        // Connecting and closing are part of the timed exchange, as the canned server closes after
        // each answer. A failed connect leaves the answer empty, which the size check below
        // catches.
        const int s = ConnectLoopback(canned.Port());
        SendAll(s, exchange.request);
        const std::string answer = ReadMessage(s);
        close(s);
        if (answer.size() != exchange.response.size()) {
            state.SkipWithError("the canned answer came back short");
            break;
        }
    }
    state.counters["request_bytes"] = static_cast<double>(exchange.request.size());
    state.counters["response_bytes"] = static_cast<double>(exchange.response.size());
}

// Real time is used because the work is done partly in another thread or process, which this
// thread's CPU time would miss. The argument only labels the result; the functions use kItems.
BENCHMARK(ReadRef)->Name("Read.ref")->Arg(kItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Read)->Arg(kItems)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
