// The receiving side of a project upload: start, data and end datagrams on UDP, each
// acknowledged; the file is checked against the announced size and MD5 digest and loaded.
#pragma once

#include "platform/UdpSocket.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

class CRuntimeState;

// Puts one transfer together from its packets. Plain logic, no sockets.
class CUploadAssembler {
public:
    struct CStepResult {
        std::optional<CUdpBuffer> m_ack; // the acknowledgement to send, if any
        std::optional<std::string> m_file; // the complete, checked file (after the end packet)
        std::string m_strError;            // why a packet was refused (then no acknowledgement)
    };

    // Takes one datagram. A start packet begins a new transfer; data packets must follow in
    // sequence and stay within the announced size; the end packet is acknowledged only when the
    // size and the MD5 digest of the received bytes match the start packet's.
    CStepResult Take(const std::uint8_t* bytes, std::size_t length);

private:
    bool m_bActive = false;
    std::uint32_t m_nSize = 0;
    std::uint8_t m_digest[16] = {};
    std::uint16_t m_nNextSequence = 0;
    std::string m_data;
};

// Receives uploads on 127.0.0.1 on a thread of its own and loads each checked project.
class CUploadReceiver {
public:
    explicit CUploadReceiver(CRuntimeState& state);
    ~CUploadReceiver(); // Stop

    // Binds 127.0.0.1:port (0 picks a free port); false with the reason.
    bool Bind(int port, std::string& error);
    int Port() const { return m_socket.LocalEndpoint().Port; }
    void Start();
    // Wakes and joins the receiving thread; safe to call again.
    void Stop();

private:
    void Run();

    CRuntimeState& m_state;
    CUdpSocket m_socket;
    CUploadAssembler m_assembler;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
