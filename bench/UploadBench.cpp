// Uploading a project of about 1 MiB to the gateway stand-in on loopback, against the
// stop-and-wait limit: a bare UDP exchange of the same datagrams, each sent after the answer to
// the one before.
#include "BenchProject.h"
#include "RuntimeProcess.h"

#include "gateway/UploadTransfer.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <thread>

namespace {

// 2 to the power of 20, or 1,048,576 bytes; the file may come out somewhat larger but not smaller.
constexpr std::uintmax_t kProjectBytes = std::uintmax_t(1) << 20;

struct UploadSetup {
    bench::CScratchDir scratch;
    std::string path = scratch.File("upload.vmp");
    CUploadQueue queue;
    std::string error;

    UploadSetup()
    {
        // Grows the generated project until its file reaches 1 MiB.
        std::size_t tags = 2000;
        for (;;) {
            bench::SaveProject(path, tags);
            const std::uintmax_t size = std::filesystem::file_size(path);
            if (size >= kProjectBytes)
                break;
            // Scales the tag count by the size still lacking. If 2,000 tags gave 400,000 bytes,
            // the next try uses 5,242 + 10 = 5,252 tags. The 10 makes the count grow even when the
            // division rounds back to the old value, so the loop cannot stall.
            tags = tags * kProjectBytes / size + 10;
        }
        // On failure the message already in error is kept behind the prefix. Both benchmarks share
        // this object, but only Upload looks at error.
        if (!queue.Build(path, error))
            error = "the upload queue could not be built: " + error;
    }
};

UploadSetup& Setup()
{
    static UploadSetup setup;
    return setup;
}

void SetFigure(benchmark::State& state, double goalMin)
{
    // The library divides the bytes of all iterations by the time to get a rate. Both benchmarks
    // count the project file's size, not the datagram bytes, so their rates compare directly.
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(Setup().path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    // Here elements are the packets of the queue, not tags.
    state.counters["elements"] = static_cast<double>(Setup().queue.Packets().size());
    if (goalMin > 0)
        state.counters["goal_min"] = goalMin;
}

void Upload(benchmark::State& state)
{
    UploadSetup& setup = Setup();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    // One process takes the uploads of all iterations, and its start is not timed.
    bench::CRuntimeProcess runtime(setup.path);
    if (!runtime.UploadPort()) {
        state.SkipWithError(runtime.Error().c_str());
        return;
    }
    CUploadOptions options;
    options.Port = static_cast<std::uint16_t>(runtime.UploadPort());
    // The same 2 s that UploadRef allows for an answer.
    options.AckTimeout = std::chrono::milliseconds(2000);
    for (auto _ : state) {
        // A new transfer for each iteration; the queue was built once and is reused, so reading
        // and splitting the project is not timed.
        CUploadTransfer transfer;
        const CUploadOutcome result = transfer.Run(setup.queue, "127.0.0.1", options);
        if (!result.m_result.m_ok) {
            state.SkipWithError(("the upload failed: " + result.m_result.m_error).c_str());
            break;
        }
    }
    SetFigure(state, 0.8);
}

// A bare loopback peer that answers every datagram with an acknowledgement-sized datagram.
class CEchoPeer {
public:
    CEchoPeer()
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Binding to port 0 lets the system choose. getsockname then fills in the port, and
        // m_address is set before the thread starts, so Address() can be read without a lock.
        bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
        // 100,000 microseconds: recvfrom gives up ten times a second, so Serve can look at m_stop
        // while no datagrams come.
        timeval wait{0, 100000};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        socklen_t length = sizeof local;
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length);
        m_address = local;
        m_thread = std::thread([this] { Serve(); });
    }
    ~CEchoPeer()
    {
        m_stop = true;
        // Serve uses the socket until it returns, so the join has to come before the close.
        m_thread.join();
        close(m_socket);
    }
    const sockaddr_in& Address() const { return m_address; }

private:
    void Serve()
    {
        std::uint8_t buffer[CUdpSocket::kReceiveCapacity];
        while (!m_stop) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = recvfrom(m_socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            // Bytes 1 and 2 form a number with the low byte first: 0x34, 0x12 gives 0x1234. A
            // datagram shorter than three bytes yields 0 there. After a timeout the packet is
            // built from zeros and not sent.
            const CUploadPacket ack = MakeAcknowledgement(n > 0 ? buffer[0] : 0, n > 2 ? std::uint16_t(buffer[1] | buffer[2] << 8) : 0);
            if (n > 0)
                sendto(m_socket, ack.Data(), ack.Length(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    int m_socket = -1;
    sockaddr_in m_address{};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void UploadRef(benchmark::State& state)
{
    UploadSetup& setup = Setup();
    CEchoPeer peer;
    const int client = socket(AF_INET, SOCK_DGRAM, 0);
    timeval wait{2, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // Only the arrival of an answer counts; its bytes are not looked at.
    std::uint8_t answer[64];
    for (auto _ : state) {
        // One iteration sends the whole queue. Waiting for each answer keeps a single datagram
        // under way, so the time is the sum of the round trips.
        for (const CUploadPacket& packet : setup.queue.Packets()) {
            sendto(client, packet.Data(), packet.Length(), 0, reinterpret_cast<const sockaddr*>(&peer.Address()),
                   sizeof peer.Address());
            if (recv(client, answer, sizeof answer, 0) <= 0) {
                state.SkipWithError("the loopback peer did not answer");
                break;
            }
        }
    }
    close(client);
    SetFigure(state, 0);
}

// Measured in real time, since most of an exchange is spent waiting for the peer. There is no size
// argument, as the setup fixes the project.
BENCHMARK(UploadRef)->Name("Upload.ref")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Upload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
