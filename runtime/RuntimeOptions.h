// The command line of the gateway stand-in:
// VelmoraRunTime [--port N] [--upload-port N] [--firmware NAME] PROJECT.vmp
#pragma once

#include "gateway/ProductIdentity.h"
#include "gateway/UploadPacket.h"

#include <optional>
#include <string>
#include <vector>

struct CRuntimeOptions {
    std::optional<int> m_nPort;  // the web-service port; absent: the project's WhichPort decides
    int m_nUploadPort = kUploadPort; // 0 picks a free port
    std::string m_strFirmware = kProductIdentifier; // the firmware name it answers with
    std::string m_strProject;
};

// Parses the arguments after the program name. False with the reason for an unknown option, a
// port that is not a number from 0 to 65535, a firmware option without its name, a missing
// project or more than one project.
bool ParseRuntimeOptions(const std::vector<std::string>& args, CRuntimeOptions& options, std::string& error);
