// The product identifier of the build: what the tool sends with gateway commands (SetCommand's
// szFirmWare) and what a gateway's firmware name must equal, ignoring case, before an upload.
// The local runtime stand-in answers with it, and with the firmware version below.
// A build may set VELMORA_PRODUCT_IDENTIFIER.
#pragma once

#ifndef VELMORA_PRODUCT_IDENTIFIER
#define VELMORA_PRODUCT_IDENTIFIER "VelmoraMG"
#endif

inline constexpr const char* kProductIdentifier = VELMORA_PRODUCT_IDENTIFIER;
inline constexpr const char* kFirmwareVersion = "1.0";
