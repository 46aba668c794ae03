// The local runtime: the gateway's stand-in process that runs the saved project on this PC. The
// tool ends only the process it started or one running from its own program directory under the
// same user, never one that merely shares the name.
#pragma once

#include "platform/WatchedProcess.h"

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// The executable's file name in the program directory.
inline constexpr const char* kLocalRuntimeName = "VelmoraRunTime";

class CLocalRuntime {
public:
    CLocalRuntime() = default;
    // Ends the runtime started here, so that none is left running after the tool.
    ~CLocalRuntime();
    CLocalRuntime(const CLocalRuntime&) = delete;
    CLocalRuntime& operator=(const CLocalRuntime&) = delete;

    // The program directory's runtime executable (it need not exist).
    static std::string ExecutablePath();

    // Ends the process started here (by its id) and every process of this user that runs the
    // program directory's runtime executable, and waits (at most about `grace` plus a few seconds
    // each) until each has exited. False when one is still running afterwards.
    bool Stop(std::chrono::milliseconds grace = std::chrono::seconds(2));
    // Ends only the process started here, as Stop does; true when none runs afterwards.
    bool StopStarted(std::chrono::milliseconds grace = std::chrono::seconds(2));

    // TRUE when the executable exists and may be run; otherwise FALSE with an error entry.
    static bool CheckExecutable();

    // Options put before the project path on the runtime's command line (tests choose ports).
    void SetOptions(std::vector<std::string> options) { m_options = std::move(options); }

    // Starts the executable with the options and the project path (no shell) and waits until it
    // says it listens (its "upload-port" line). False, with an error entry that gives the
    // reason, when the executable is missing or cannot be started, when it ends before it
    // listens (a port taken: its own words), or when it does not listen within the time; the
    // process is then not left running.
    bool Start(const std::string& projectPath,
               std::chrono::milliseconds readyTimeout = std::chrono::seconds(15));

    // The process started here while it runs, -1 otherwise. A runtime that ends is reaped at
    // once by its watcher.
    pid_t ProcessId() const { return m_process ? m_process->ProcessId() : -1; }
    bool IsRunning() const { return m_process && m_process->IsRunning(); }
    // The web-service port the running runtime reported; 0 when none.
    int ReportedPort() const;

private:
    std::unique_ptr<CWatchedProcess> m_process;
    std::vector<std::string> m_options;
};
