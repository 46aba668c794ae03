#include "runtime/UploadReceiver.h"

#include "gateway/Md5.h"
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
    CStepResult result;
    CUploadPacketFields fields;
    if (!ParseUploadPacket(bytes, length, fields, result.m_strError))
        return result;
    switch (fields.Kind) {
    case UPLOAD_START:
        m_bActive = true;
        m_nSize = fields.FileSize;
        std::memcpy(m_digest, fields.Digest, sizeof m_digest);
        m_data.clear();
        m_nNextSequence = static_cast<std::uint16_t>(fields.Sequence + 1);
        result.m_ack = Ack(UPLOAD_START, fields.Sequence);
        return result;
    case UPLOAD_DATA:
        if (!m_bActive) {
            result.m_strError = "data packet without a start packet";
        } else if (fields.Sequence != m_nNextSequence) {
            result.m_strError = "data packet " + std::to_string(fields.Sequence) + " out of order";
        } else if (m_data.size() + fields.PayloadLength > m_nSize) {
            result.m_strError = "more data than the announced " + std::to_string(m_nSize) + " bytes";
        } else {
            m_data.append(reinterpret_cast<const char*>(fields.Payload), fields.PayloadLength);
            ++m_nNextSequence;
            result.m_ack = Ack(UPLOAD_DATA, fields.Sequence);
        }
        if (!result.m_ack)
            m_bActive = false;
        return result;
    default: { // UPLOAD_END
        if (!m_bActive) {
            result.m_strError = "end packet without a start packet";
            return result;
        }
        m_bActive = false;
        if (m_data.size() != m_nSize) {
            result.m_strError = "received " + std::to_string(m_data.size()) + " of " + std::to_string(m_nSize) + " bytes";
            return result;
        }
        std::uint8_t digest[16] = {};
        if (!m_data.empty()) {
            CMd5 md5;
            md5.Update(m_data.data(), m_data.size());
            md5.Final(digest);
        }
        if (std::memcmp(digest, m_digest, sizeof digest) != 0) {
            result.m_strError = "the MD5 digest does not match";
            return result;
        }
        result.m_ack = Ack(UPLOAD_END, fields.Sequence);
        result.m_file = std::move(m_data);
        m_data.clear();
        return result;
    }
    }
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
        const std::time_t now = m_state.Parameters().Now();
        if (!step.m_strError.empty())
            m_state.Messages().Add("Error", "Upload from " + from.ToString() + " refused: " + step.m_strError, now);
        if (step.m_file) {
            std::string error;
            if (!m_state.LoadProjectBytes(*step.m_file, "upload " + from.ToString(), error))
                step.m_ack.reset(); // a file that is no project is not taken: the sender learns it failed
        }
        // Acknowledge after loading, so that an acknowledged end packet means a running project.
        if (step.m_ack) {
            std::string error;
            m_socket.SendTo(from, step.m_ack->data(), step.m_ack->size(), error);
        }
    }
}
