#include "gateway/RuntimeCommand.h"

#include "gateway/ProductIdentity.h"
#include "model/Doc.h"
#include "model/Globals.h"
#include "model/ServerSettings.h"
#include "platform/Profile.h"

bool SendRuntimeStopCommand(const CGatewayEndpoint& endpoint)
{
    CGatewayCall call(endpoint, "SetCommand");
    std::string product = kProductIdentifier;
    _SetCommand request;
    request.szFirmWare = product.data();
    request.nActionID = 0;
    _SetCommandResponse response;
    return call.Proxy().SetCommand(nullptr, nullptr, &request, response) == SOAP_OK;
}

CGatewayEndpoint RuntimeCommandEndpoint()
{
    const GatewayMode mode = g_nMonitorMode == 1 ? GatewayMode::Local : GatewayMode::Remote;
    const int whichPort = ServerSettings().WhichPort;
    if (const CProfile* profile = AppProfile())
        return ReadGatewayEndpoint(*profile, mode, whichPort);
    CGatewayEndpoint endpoint;
    endpoint.m_mode = mode;
    endpoint.m_nWhichPort = whichPort;
    return endpoint;
}

void InstallRuntimeStopCommand(CDoc& doc)
{
    doc.SetRuntimeStopCommand([] { return SendRuntimeStopCommand(RuntimeCommandEndpoint()); });
}
