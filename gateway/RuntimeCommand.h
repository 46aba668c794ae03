// The stop command of the local runtime, sent through the gateway client.
#pragma once

#include "gateway/GatewayClient.h"

class CDoc;

// Sends SetCommand with the product identifier and action 0 to the endpoint; TRUE when the call
// returned status 0. Posts nothing.
bool SendRuntimeStopCommand(const CGatewayEndpoint& endpoint);

// The endpoint of the stop command at the moment of the call: in local mode (g_nMonitorMode 1)
// 127.0.0.1 on the port of the project's WhichPort, else the gateway of "Adapter" / "IP" of the
// application profile (defaults when there is none).
CGatewayEndpoint RuntimeCommandEndpoint();

// Installs into the document the stop command that the running program uses.
void InstallRuntimeStopCommand(CDoc& doc);
