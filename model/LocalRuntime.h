// The local runtime: the gateway's stand-in process that runs the saved project on this PC. The
// tool ends only the process it started or one running from its own program directory under the
// same user, never one that merely shares the name.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

// The executable's file name in the program directory.
inline constexpr const char* kLocalRuntimeName = "VelmoraRunTime";

class CLocalRuntime {
public:
    CLocalRuntime() = default;
    // Leaves a running runtime running, as an independent process.
    ~CLocalRuntime() = default;
    CLocalRuntime(const CLocalRuntime&) = delete;
    CLocalRuntime& operator=(const CLocalRuntime&) = delete;

    // The program directory's runtime executable (it need not exist).
    static std::string ExecutablePath();

    // Ends the process started here (by its id) and every process of this user that runs the
    // program directory's runtime executable, and waits (at most about `grace` plus a few seconds
    // each) until each has exited. False when one is still running afterwards.
    bool Stop(std::chrono::milliseconds grace = std::chrono::seconds(2));

    // TRUE when the executable exists and may be run; otherwise FALSE with an error entry.
    static bool CheckExecutable();

    // Starts the executable with the project path as its one argument (no shell). False, with an
    // error entry, when the executable is missing or not executable, or cannot be started.
    bool Start(const std::string& projectPath);

    // The process started here, -1 when none; IsRunning reaps it once it has ended.
    pid_t ProcessId() const { return m_pid; }
    bool IsRunning();

private:
    pid_t m_pid = -1;
};
