/*
 * Builds a SetCommand request and hands the document a callback that sends it.
 */
#include "gateway/RuntimeCommand.h"

#include "gateway/ProductIdentity.h"
#include "model/Doc.h"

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


void InstallRuntimeStopCommand(CDoc& doc)
{
    // The endpoint is looked up when the command runs, not when it is installed.
    doc.SetRuntimeStopCommand([] { return SendRuntimeStopCommand(MonitoringEndpoint()); });
}
