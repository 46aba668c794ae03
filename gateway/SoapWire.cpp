#include "gateway/SoapWire.h"

#include <stdsoap2.h>
#include <sys/socket.h>

#include <new>
#include <string>
#include <string_view>

namespace {

// The runtime writes the envelope's prefix as "SOAP-ENV" and sends each tag name, each attribute
// name and each run of text between escapes in a send of its own. The filter renames the prefix
// only where a send is markup: a tag name (after "<" or "</"), an attribute name (after " "), and
// the fault code text inside a fault's code element. Texts of the message (item names, values)
// that happen to read "SOAP-ENV:..." go out unchanged: a text run never follows "<" or a lone
// blank, because both would have been escaped or joined to the run. The filter runs in the
// counting pass too, so the Content-Length counts the renamed text.
constexpr std::string_view kToolkitPrefix = "SOAP-ENV:";
constexpr std::string_view kToolkitDeclaration = "xmlns:SOAP-ENV";
constexpr std::string_view kWirePrefix = "soap:";
constexpr std::string_view kWireDeclaration = "xmlns:soap";
constexpr char kPluginId[] = "velmora-gateway-wire";

enum class Previous {
    Other,
    TagStart,      // "<" or "</": a tag name follows
    Blank,         // " " inside a start tag: an attribute name follows
    FaultCodeName, // the name of a fault's code element
    FaultCodeText, // ">" after it: the code, a qualified name, follows
};

struct CWireState {
    Previous m_previous = Previous::Other;
    std::string m_strRenamed; // the renamed send; lives until the next send
};

int CopyState(soap* /*ctx*/, soap_plugin* dst, soap_plugin* src)
{
    dst->data = new (std::nothrow) CWireState(*static_cast<const CWireState*>(src->data));
    return dst->data ? SOAP_OK : SOAP_EOM;
}

void DeleteState(soap* /*ctx*/, soap_plugin* plugin)
{
    delete static_cast<CWireState*>(plugin->data);
}

int CreateState(soap* /*ctx*/, soap_plugin* plugin, void* /*arg*/)
{
    plugin->id = kPluginId;
    plugin->data = new (std::nothrow) CWireState;
    plugin->fcopy = CopyState;
    plugin->fdelete = DeleteState;
    return plugin->data ? SOAP_OK : SOAP_EOM;
}

bool IsFaultCodeName(std::string_view name)
{
    return name == "SOAP-ENV:Value" || name == "faultcode";
}

Previous Next(Previous previous, std::string_view chunk)
{
    if (chunk == "<" || chunk == "</")
        return Previous::TagStart;
    if (chunk == " ")
        return Previous::Blank;
    if (previous == Previous::TagStart && IsFaultCodeName(chunk))
        return Previous::FaultCodeName;
    if (previous == Previous::FaultCodeName && chunk == ">")
        return Previous::FaultCodeText;
    return Previous::Other;
}

int FilterSend(soap* ctx, const char** text, size_t* length)
{
    auto* state = static_cast<CWireState*>(soap_lookup_plugin(ctx, kPluginId));
    if (!state)
        return SOAP_OK;
    const std::string_view chunk(*text, *length);
    const Previous previous = state->m_previous;
    state->m_previous = Next(previous, chunk);
    const bool markup = previous == Previous::TagStart || previous == Previous::Blank ||
                        previous == Previous::FaultCodeText;
    if (!markup)
        return SOAP_OK;
    if (chunk.starts_with(kToolkitPrefix)) {
        state->m_strRenamed.assign(kWirePrefix);
        state->m_strRenamed.append(chunk.substr(kToolkitPrefix.size()));
    } else if (previous == Previous::Blank && chunk == kToolkitDeclaration) {
        state->m_strRenamed.assign(kWireDeclaration);
    } else {
        return SOAP_OK;
    }
    *text = state->m_strRenamed.c_str();
    *length = state->m_strRenamed.size();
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
    if (!soap_lookup_plugin(ctx, kPluginId))
        soap_register_plugin_arg(ctx, CreateState, nullptr);
    ctx->ffiltersend = FilterSend;
    ctx->fheader = AfterHeader;
    ctx->fignore = IgnoreUnknownElement;
    ctx->socket_flags = MSG_NOSIGNAL;
}

void ResetGatewayWireInput(soap* ctx)
{
    ctx->mode &= ~static_cast<soap_mode>(SOAP_XML_IGNORENS);
}
