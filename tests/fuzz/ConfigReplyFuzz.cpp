// A configuration-download reply: the HTTP response with its SOAP envelope, read from memory by
// the client proxy's own GetConfigFile deserialiser (with the gateway wire set up as for a real
// call), then built into a project.
#include "gateway/ConfigDownload.h"
#include "gateway/GatewayClient.h"
#include "model/DownloadedProject.h"

#include <stdsoap2.h>

#include <cstdint>
#include <cstring>

namespace {

struct CMemoryInput {
    const std::uint8_t* m_data;
    std::size_t m_left;
};

std::size_t ReceiveFromMemory(soap* ctx, char* buffer, std::size_t length)
{
    auto* input = static_cast<CMemoryInput*>(ctx->user);
    const std::size_t n = length < input->m_left ? length : input->m_left;
    std::memcpy(buffer, input->m_data, n);
    input->m_data += n;
    input->m_left -= n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGatewayEndpoint endpoint;
    endpoint.m_strRemoteAddress = "127.0.0.1";  // nothing is sent: the reply comes from memory
    CGatewayCall call(endpoint, "GetConfigFile");
    XmlDaWebServiceProxy& proxy = call.Proxy();
    CMemoryInput input{data, size};
    proxy.user = &input;
    proxy.frecv = ReceiveFromMemory;
    _GetConfigFileResponse response;
    if (proxy.recv_GetConfigFile(response) == SOAP_OK && response.GetConfigFileResult) {
        CDownloadedProject project;
        BuildFromRoot(*response.GetConfigFileResult, project);
    }
    return 0;
}
