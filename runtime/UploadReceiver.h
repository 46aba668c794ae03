// The receiving side of a project upload: start, data and end datagrams on UDP, each
// acknowledged; the file is checked against the announced size and MD5 digest and loaded.
#pragma once

#include "gateway/Md5.h"
#include "platform/UdpSocket.h"
#include "runtime/RuntimeProject.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

class CRuntimeState;

// Puts one transfer together from its packets and reads the project as the bytes arrive.
// Plain logic, no sockets.
class CUploadAssembler {
public:
    struct CStepResult {
        std::optional<CUdpBuffer> m_ack;            // the acknowledgement to send, if any
        std::optional<CRuntimeProject> m_project; // the project of the complete, checked file (after the end packet)
        std::string m_strError;                     // why a packet was refused (then no acknowledgement)
    };

    // Takes one datagram. A start packet begins a new transfer and drops the one before; data
    // packets must follow in sequence and stay within the announced size; the end packet is
    // acknowledged only when the size and the MD5 digest of the received bytes match the start
    // packet's and the bytes read as a project.
    CStepResult Take(const std::uint8_t* bytes, std::size_t length);
    // Digests and parses the bytes of the data packet that Take acknowledged last, if not done
    // yet (Take does it itself before the next packet). Called after sending the
    // acknowledgement, the work overlaps the sender's round trip. Never fails.
    void Absorb();

private:
    void Drop(); // ends the transfer without a file

    bool m_bActive = false;
    std::uint32_t m_nSize = 0;
    std::uint8_t m_digest[16] = {};
    std::uint16_t m_nNextSequence = 0;
    std::uint32_t m_nReceived = 0;
    std::string m_pending; // acknowledged bytes not yet digested and parsed
    bool m_bFinished = false; // the reader holds a finished file to free
    CMd5 m_md5;
    CRuntimeProjectReader m_reader;
};

// Receives uploads on 127.0.0.1 on a thread of its own and loads each checked project.
class CUploadReceiver {
public:
    explicit CUploadReceiver(CRuntimeState& state);
    ~CUploadReceiver(); // Stop

    // Binds 127.0.0.1:port (0 picks a free port); false with the reason.
    bool Bind(int port, std::string& error);
    // The bound port; 0 before Bind succeeded.
    int Port() const { return m_socket.LocalEndpoint().Port; }
    // Starts the receiving thread; once, after Bind succeeded.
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
