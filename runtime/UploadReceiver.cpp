/*
 * Receives a project file over UDP packet by packet and hands the finished project to the runtime
 * state. Run passes each datagram to Take, logs a refusal, installs a project, sends the
 * acknowledgement and then calls Absorb. Take only parks a data payload in m_pending, and Absorb
 * gives it to the digest and the reader once the acknowledgement is out. The assembler has no
 * lock: only Run uses it, on the receiving thread, and Stop joins that thread.
 */
#include "runtime/UploadReceiver.h"

#include "gateway/UploadPacket.h"
#include "runtime/RuntimeState.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

CUdpBuffer Ack(std::uint8_t kind, std::uint16_t sequence)
{
    const CUploadPacket packet = MakeAcknowledgement(kind, sequence);
    return CUdpBuffer(packet.Data(), packet.Data() + packet.Length());
}

} // namespace

CUploadAssembler::CStepResult CUploadAssembler::Take(const std::uint8_t* bytes, std::size_t length)
{
    // Parked bytes belong to the current digest and reader. An end packet must find them counted
    // in, and a start packet must find them gone, or they would leak into the next file.
    Absorb();
    CStepResult result;
    CUploadPacketFields fields;
    // A datagram that does not parse is refused without Drop, so a running transfer stays open.
    if (!ParseUploadPacket(bytes, length, fields, result.m_strError))
        return result;
    switch (fields.Kind) {
    case UPLOAD_START:
        m_bActive = true;
        m_nSize = fields.FileSize;
        std::memcpy(m_digest, fields.Digest, sizeof m_digest);
        m_nReceived = 0;
        m_md5.Init();
        m_reader.Reset();
        // Sequence numbers wrap at 16 bits: after a start numbered 65535, the first data packet
        // must carry 0.
        m_nNextSequence = static_cast<std::uint16_t>(fields.Sequence + 1);
        result.m_ack = Ack(UPLOAD_START, fields.Sequence);
        return result;
    case UPLOAD_DATA:
        if (!m_bActive) {
            result.m_strError = "data packet without a start packet";
        } else if (fields.Sequence != m_nNextSequence) {
            result.m_strError = "data packet " + std::to_string(fields.Sequence) + " out of order";
        } else if (fields.PayloadLength > m_nSize - m_nReceived) {
            // The subtraction in this test cannot wrap, because the test itself keeps m_nReceived
            // at or below m_nSize. With 1000 bytes announced and 900 received, 100 more pass and
            // 101 are refused.
            result.m_strError = "more data than the announced " + std::to_string(m_nSize) + " bytes";
        } else {
            m_pending.assign(reinterpret_cast<const char*>(fields.Payload), fields.PayloadLength);
            m_nReceived += fields.PayloadLength;
            ++m_nNextSequence;
            result.m_ack = Ack(UPLOAD_DATA, fields.Sequence);
        }
        // A refused data packet ends the transfer. That includes a repeated one, since its number
        // is no longer the expected one.
        if (!result.m_ack)
            Drop();
        return result;
    default: { // UPLOAD_END
        if (!m_bActive) {
            result.m_strError = "end packet without a start packet";
            return result;
        }
        if (m_nReceived != m_nSize) {
            result.m_strError = "received " + std::to_string(m_nReceived) + " of " + std::to_string(m_nSize) + " bytes";
            Drop();
            return result;
        }
        // Final is skipped for an empty file, which therefore matches only an announced digest of
        // sixteen zero bytes.
        std::uint8_t digest[16] = {};
        if (m_nReceived > 0)
            m_md5.Final(digest);
        if (std::memcmp(digest, m_digest, sizeof digest) != 0) {
            result.m_strError = "the MD5 digest does not match";
            Drop();
            return result;
        }
        // The transfer is over whether or not the bytes read as a project. The reader is only
        // marked here and is reset by the next Absorb, which Run calls after answering.
        m_bActive = false;
        m_bFinished = true;
        CRuntimeProject project;
        const Result read = m_reader.Finish(project);
        if (!read) {
            result.m_strError = "the file is no project: line " + std::to_string(read.m_where) + ": " + read.m_error;
            return result;
        }
        result.m_ack = Ack(UPLOAD_END, fields.Sequence);
        result.m_project = std::move(project);
        return result;
    }
    }
}

void CUploadAssembler::Absorb()
{
    if (m_bFinished) {
        m_bFinished = false;
        m_reader.Reset(); // frees what the finished file left, once it has been answered
    }
    if (m_pending.empty())
        return;
    m_md5.Update(m_pending.data(), m_pending.size());
    m_reader.Feed(m_pending);
    m_pending.clear();
}

void CUploadAssembler::Drop()
{
    m_bActive = false;
    m_pending.clear();
    m_reader.Reset(); // frees what was read of the dropped file
}

CUploadReceiver::CUploadReceiver(CRuntimeState& state)
    : m_state(state)
{
}

CUploadReceiver::~CUploadReceiver()
{
    Stop();
}

bool CUploadReceiver::Bind(int port, std::string& error)
{
    if (!m_socket.Open(error))
        return false;
    CUdpEndpoint local;
    local.Address = INADDR_LOOPBACK;
    local.Port = static_cast<std::uint16_t>(port);
    return m_socket.Bind(local, error);
}

void CUploadReceiver::Start()
{
    m_thread = std::thread([this] { Run(); });
}

void CUploadReceiver::Stop()
{
    // The flag is set before the wake, so the woken loop sees it instead of waiting again. The
    // joinable test lets Stop run without a Start or a second time.
    m_bStop = true;
    m_socket.Wake();
    if (m_thread.joinable())
        m_thread.join();
}

void CUploadReceiver::Run()
{
    CUdpBuffer datagram;
    CUdpEndpoint from;
    while (!m_bStop) {
        const UdpReceive outcome = m_socket.ReceiveFrom(datagram, from, std::chrono::seconds(1));
        if (outcome == UdpReceive::Failed)
            break;
        if (outcome != UdpReceive::Datagram)
            continue;
        CUploadAssembler::CStepResult step = m_assembler.Take(datagram.data(), datagram.size());
        if (!step.m_strError.empty())
            m_state.Messages().Add("Error", "Upload from " + from.ToString() + " refused: " + step.m_strError,
                                   m_state.Parameters().Now());
        // Installed before the acknowledgement, so that an acknowledged end packet means a running project.
        if (step.m_project)
            m_state.LoadProject(std::move(*step.m_project), "upload " + from.ToString());
        if (step.m_ack) {
            std::string error;
            m_socket.SendTo(from, step.m_ack->data(), step.m_ack->size(), error);
        }
        // The received bytes are read while the sender waits for the acknowledgement and sends the next packet.
        m_assembler.Absorb();
    }
}
