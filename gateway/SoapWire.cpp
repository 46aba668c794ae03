#include "gateway/SoapWire.h"

#include <stdsoap2.h>
#include <sys/socket.h>

#include <cstring>
#include <string_view>

namespace {

// The runtime writes the envelope's prefix as "SOAP-ENV" and sends each tag name and each
// namespace-declaration name in a send of its own, so whole sends are swapped. The filter runs
// in the counting pass too, so the Content-Length counts the swapped text.
struct PrefixSwap {
    std::string_view from;
    const char* to;
};

constexpr PrefixSwap kEnvelopeSwaps[] = {
    {"SOAP-ENV:Envelope", "soap:Envelope"},
    {"SOAP-ENV:Body", "soap:Body"},
    {"SOAP-ENV:Header", "soap:Header"},
    {"SOAP-ENV:Fault", "soap:Fault"},
    {"xmlns:SOAP-ENV", "xmlns:soap"},
};

int FilterSend(soap* /*ctx*/, const char** text, size_t* length)
{
    const std::string_view chunk(*text, *length);
    for (const PrefixSwap& swap : kEnvelopeSwaps) {
        if (chunk == swap.from) {
            *text = swap.to;
            *length = std::strlen(swap.to);
            break;
        }
    }
    return SOAP_OK;
}

// Called once the Header (if any) has been read: from here on elements match by local name,
// whatever prefix or namespace they carry. The envelope itself is still matched strictly, which
// keeps the SOAP version detection working.
int AfterHeader(soap* ctx)
{
    ctx->mode |= SOAP_XML_IGNORENS;
    return SOAP_OK;
}

int IgnoreUnknownElement(soap* /*ctx*/, const char* /*tag*/)
{
    return SOAP_OK;
}

} // namespace

void SetUpGatewayWire(soap* ctx)
{
    ctx->ffiltersend = FilterSend;
    ctx->fheader = AfterHeader;
    ctx->fignore = IgnoreUnknownElement;
    ctx->socket_flags = MSG_NOSIGNAL;
}

void ResetGatewayWireInput(soap* ctx)
{
    ctx->mode &= ~static_cast<soap_mode>(SOAP_XML_IGNORENS);
}
