// A receiver of upload packets on a free loopback port, on a thread of its own: each datagram
// that parses as an upload packet goes to the handler with its sender; the handler answers
// through Socket().
#pragma once

#include "gateway/UploadPacket.h"
#include "platform/UdpSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

inline constexpr std::uint32_t kLoopbackAddress = 0x7f000001;

class CUploadPacketPeer {
public:
    using Handler = std::function<void(const CUploadPacketFields& packet, const CUdpEndpoint& from)>;

    // Binds the socket to 127.0.0.1 on a free port (a failure fails the test). With
    // failOnMalformed, a datagram that is no upload packet fails the test; otherwise it is ignored.
    explicit CUploadPacketPeer(bool failOnMalformed = false) : m_failOnMalformed(failOnMalformed)
    {
        std::string error;
        EXPECT_TRUE(m_socket.Open(error) && m_socket.Bind({kLoopbackAddress, 0}, error)) << error;
    }
    ~CUploadPacketPeer() { Stop(); }
    CUploadPacketPeer(const CUploadPacketPeer&) = delete;
    CUploadPacketPeer& operator=(const CUploadPacketPeer&) = delete;

    // Starts receiving; the handler runs on the receiving thread until Stop.
    void Start(Handler handler)
    {
        m_handler = std::move(handler);
        m_thread = std::thread([this] { Run(); });
    }
    // Ends the receiving thread and waits for it; nothing when it does not run.
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_socket.Wake();
        m_thread.join();
    }
    std::uint16_t Port() const { return m_socket.LocalEndpoint().Port; }
    CUdpSocket& Socket() { return m_socket; }

    // Sends the acknowledgement of the packet back to its sender; false when it cannot be sent.
    bool Acknowledge(const CUploadPacketFields& packet, const CUdpEndpoint& to)
    {
        const CUploadPacket ack = MakeAcknowledgement(packet.Kind, packet.Sequence);
        std::string error;
        return m_socket.SendTo(to, ack.Data(), ack.Length(), error);
    }

private:
    void Run()
    {
        CUdpBuffer datagram;
        CUdpEndpoint from;
        std::string error;
        while (!m_stop) {
            if (m_socket.ReceiveFrom(datagram, from, std::chrono::milliseconds(1000)) != UdpReceive::Datagram)
                continue;
            CUploadPacketFields packet;
            if (!ParseUploadPacket(datagram.data(), datagram.size(), packet, error)) {
                if (m_failOnMalformed)
                    ADD_FAILURE() << error;
                continue;
            }
            m_handler(packet, from);
        }
    }

    const bool m_failOnMalformed;
    CUdpSocket m_socket;
    Handler m_handler;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
