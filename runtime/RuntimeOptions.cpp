/*
 * Turns the argument list into a filled options object or an error text. ParseRuntimeOptions walks
 * the arguments once from left to right and stops at the first fault; ReadPort checks the number
 * behind both port options.
 */
#include "runtime/RuntimeOptions.h"

#include <charconv>

namespace {

bool ReadPort(const std::string& text, int& port)
{
    int value = -1;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "80x" stops before its end and an empty text gives an error
    // code, so both are refused and port keeps its old value.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0 || value > 65535)
        return false;
    port = value;
    return true;
}

} // namespace

bool ParseRuntimeOptions(const std::vector<std::string>& args, CRuntimeOptions& options, std::string& error)
{
    // Drops what an earlier parse left. After a failure the options read before the fault remain
    // set.
    options = CRuntimeOptions();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--port" || arg == "--upload-port") {
            int port = 0;
            if (i + 1 >= args.size() || !ReadPort(args[i + 1], port)) {
                error = arg + " needs a port number from 0 to 65535";
                return false;
            }
            ++i;
            if (arg == "--port")
                options.m_nPort = port;
            else
                options.m_nUploadPort = port;
        } else if (arg == "--firmware") {
            if (i + 1 >= args.size()) {
                error = "--firmware needs a name";
                return false;
            }
            options.m_strFirmware = args[++i];
        } else if (arg.starts_with("--")) {
            error = "unknown option " + arg;
            return false;
        } else if (!options.m_strProject.empty()) {
            error = "more than one project given";
            return false;
        } else {
            options.m_strProject = arg;
        }
    }
    if (options.m_strProject.empty()) {
        error = "no project given";
        return false;
    }
    return true;
}
