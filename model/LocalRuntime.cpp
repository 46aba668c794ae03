#include "model/LocalRuntime.h"

#include "model/EventLog.h"
#include "model/ProgramDirectory.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/ChildProcess.h"
#include "platform/TextUtil.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kReadyLine = "upload-port ";
constexpr const char* kPortLine = "port ";

// The runtime's own last words: its last non-empty output line, without its name in front.
std::string LastLine(const std::string& output)
{
    std::size_t end = output.size();
    while (end > 0) {
        const std::size_t start = output.rfind('\n', end - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        std::string line = output.substr(from, end - from);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty()) {
            const std::string prefix = std::string(kLocalRuntimeName) + ": ";
            return line.starts_with(prefix) ? line.substr(prefix.size()) : line;
        }
        if (start == std::string::npos)
            break;
        end = start;
    }
    return {};
}

} // namespace

CLocalRuntime::~CLocalRuntime()
{
    StopStarted();
}

std::string CLocalRuntime::ExecutablePath()
{
    return GetProgramDirectory() + "/" + kLocalRuntimeName;
}

bool CLocalRuntime::StopStarted(std::chrono::milliseconds grace)
{
    const bool ended = !m_process || m_process->Stop(grace);
    if (ended)
        m_process.reset();
    return ended;
}

bool CLocalRuntime::Stop(std::chrono::milliseconds grace)
{
    bool allEnded = StopStarted(grace);
    for (const pid_t pid : FindProcessesByExecutable(ExecutablePath()))
        if (pid != ::getpid())
            allEnded = TerminateProcess(pid, grace) && allEnded;
    return allEnded;
}

bool CLocalRuntime::CheckExecutable()
{
    const std::string path = ExecutablePath();
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0)
        return true;
    LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_THE_LOCAL_RUNTIME_IS_MISSING), {path}));
    return false;
}

bool CLocalRuntime::Start(const std::string& projectPath, std::chrono::milliseconds readyTimeout)
{
    if (!CheckExecutable() || !StopStarted())
        return false;
    const std::string path = ExecutablePath();
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), m_options.begin(), m_options.end());
    argv.push_back(projectPath);
    auto process = std::make_unique<CWatchedProcess>();
    if (!process->Start(argv)) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_START_THE_LOCAL_RUNTIME), {path}));
        return false;
    }
    if (process->WaitForLine(kReadyLine, readyTimeout)) {
        m_process = std::move(process);
        return true;
    }
    std::string reason;
    if (process->IsRunning()) {
        reason = FormatText(LoadResString(IDS_RUNTIME_DID_NOT_LISTEN_WITHIN),
                            {std::to_string(std::chrono::duration_cast<std::chrono::seconds>(readyTimeout).count())});
        process->Stop(std::chrono::seconds(1));
    } else {
        reason = LastLine(process->Output());
        if (reason.empty()) {
            const auto code = process->ExitCode();
            reason = FormatText(LoadResString(IDS_RUNTIME_ENDED_WITH_CODE), {code ? std::to_string(*code) : "?"});
        }
    }
    LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_RUNTIME_DID_NOT_START), {path, reason}));
    return false;
}

int CLocalRuntime::ReportedPort() const
{
    if (!IsRunning())
        return 0;
    const std::string text = m_process->LineValue(kPortLine);
    int port = 0;
    std::from_chars(text.data(), text.data() + text.size(), port);
    return port;
}
