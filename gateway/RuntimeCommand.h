// The stop command of the local runtime, sent through the gateway client.
#pragma once

#include "gateway/GatewayClient.h"

class CDoc;

// Sends SetCommand with the product identifier and action 0 to the endpoint; TRUE when the call
// returned status 0. Posts nothing.
bool SendRuntimeStopCommand(const CGatewayEndpoint& endpoint);

// Installs into the document the stop command that the running program uses.
void InstallRuntimeStopCommand(CDoc& doc);
