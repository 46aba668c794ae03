// A child process that is watched while it runs: its output is collected, and it is reaped the
// moment it ends, so that it never lingers as a defunct process and its id is never signalled
// after it could have been reused.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CWatchedProcess {
public:
    CWatchedProcess() = default;
    // Ends a process that still runs (as Stop with a short grace) and joins the watcher.
    ~CWatchedProcess();
    CWatchedProcess(const CWatchedProcess&) = delete;
    CWatchedProcess& operator=(const CWatchedProcess&) = delete;

    // Starts the program (argv[0] is its path; no shell) with its standard output and error
    // collected. False when it cannot be started or when the one started before still runs.
    bool Start(const std::vector<std::string>& argv);

    // Waits until a line of the output begins with the prefix (true), or the process has ended
    // or the time has passed (false).
    bool WaitForLine(std::string_view prefix, std::chrono::milliseconds timeout);
    // Waits up to the time for the process to end; true when it has ended (or never started).
    bool WaitForEnd(std::chrono::milliseconds timeout);

    // True from a successful Start until the process has ended.
    bool IsRunning() const;
    // The id while it runs, -1 otherwise.
    pid_t ProcessId() const;
    // The exit code once it has ended by itself; nothing while it runs or when a signal ended it.
    std::optional<int> ExitCode() const;
    // What it wrote so far (the last 64 KiB).
    std::string Output() const;
    // The text after the prefix on the first complete output line that begins with it; empty
    // when none.
    std::string LineValue(std::string_view prefix) const;

    // Asks the process to end (SIGTERM), waits up to the grace time, then kills it (SIGKILL)
    // and waits until it is reaped. True when it has ended by the time this returns.
    bool Stop(std::chrono::milliseconds grace);

private:
    void Watch(pid_t pid, int outFd);
    void Append(std::string_view bytes);
    bool HasLineLocked(std::string_view prefix) const;
    void Signal(int signal);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    pid_t m_pid = -1;
    bool m_ended = true;  // nothing runs
    std::optional<int> m_exitCode;
    std::string m_output;
    std::thread m_watcher;
};
