// The product identifier that the tool sends with gateway commands and expects back as the
// firmware name before an upload, and the firmware version the stand-in reports with it.
#pragma once

constexpr char kProductIdentifier[] = "VelmoraMG";
constexpr char kFirmwareVersion[] = "1.0";
