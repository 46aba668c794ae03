/*
 * Starts, tracks and ends the runtime executable in the program directory. Start stores the new
 * process id in m_pid, IsRunning resets it to -1 once that process has gone, and Stop ends the
 * stored process before it looks for others running the same executable.
 */
#include "model/LocalRuntime.h"

#include "model/EventLog.h"
#include "model/ProgramDirectory.h"
#include "model/StringTable.h"
#include "platform/ChildProcess.h"
#include "platform/TextUtil.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

std::string CLocalRuntime::ExecutablePath()
{
    return GetProgramDirectory() + "/" + kLocalRuntimeName;
}

bool CLocalRuntime::IsRunning()
{
    if (m_pid > 0 && !IsProcessRunning(m_pid))
        m_pid = -1;
    return m_pid > 0;
}

bool CLocalRuntime::Stop(std::chrono::milliseconds grace)
{
    bool allEnded = true;
    if (m_pid > 0) {
        allEnded = TerminateProcess(m_pid, grace);
        m_pid = -1;
    }
    for (const pid_t pid : FindProcessesByExecutable(ExecutablePath()))
        if (pid != ::getpid())
            allEnded = TerminateProcess(pid, grace) && allEnded;
    return allEnded;
}

bool CLocalRuntime::CheckExecutable()
{
    const std::string path = ExecutablePath();
    std::error_code error;
    // The error_code overload makes a missing path give false instead of throwing.
    if (std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0)
        return true;
    LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_THE_LOCAL_RUNTIME_IS_MISSING), {path}));
    return false;
}

bool CLocalRuntime::Start(const std::string& projectPath)
{
    if (!CheckExecutable())
        return false;
    const std::string path = ExecutablePath();
    const pid_t pid = SpawnProcess({path, projectPath});
    if (pid < 0) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_START_THE_LOCAL_RUNTIME), {path}));
        return false;
    }
    m_pid = pid;
    return true;
}
