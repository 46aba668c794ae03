// Child processes: started from an argument vector (never through a shell), tracked by the
// process id that we started.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Starts the program with the arguments (argv[0] is the program path); its standard input is
// /dev/null and its output goes where ours goes. Returns the process id, or -1 when it could not
// be started.
pid_t SpawnProcess(const std::vector<std::string>& argv);

// True while the process we started has not ended (it is reaped when it has).
bool IsProcessRunning(pid_t pid);

// Asks the process to end (SIGTERM), waits up to the grace time, then kills it (SIGKILL) and
// waits until it is gone. True when the process has ended by the time it returns.
bool TerminateProcess(pid_t pid, std::chrono::milliseconds grace);

// Waits up to the time for the process to end; true when it has ended.
bool WaitForProcess(pid_t pid, std::chrono::milliseconds timeout, int* exitCode = nullptr);

// Ids of the running processes of this user whose executable is exactly the file at the path.
std::vector<pid_t> FindProcessesByExecutable(const std::string& path);

// Runs a console program with its standard output and error captured into one text. The child
// runs in a process group of its own, so that ending it ends whatever it started too.
class CRedirector {
public:
    CRedirector() = default;
    virtual ~CRedirector();
    CRedirector(const CRedirector&) = delete;
    CRedirector& operator=(const CRedirector&) = delete;

    // Starts the child (a program name without "/" is looked up on PATH); its standard input is
    // /dev/null. False when it cannot be started, and the output is then
    // "Unable to start <command line>\n".
    bool Open(const std::vector<std::string>& argv);
    // True while the child runs.
    bool IsChildRunning();
    // Waits until the child has ended and both pipes have been read to their end, or the time
    // has passed; true in the first case (also when nothing was started).
    bool WaitForEnd(std::chrono::milliseconds timeout);
    // Ends a child that still runs (its process group gets SIGTERM, then SIGKILL after the
    // grace time; the exit code then reads 1), stops the reader and releases everything.
    void Close(std::chrono::milliseconds grace = std::chrono::milliseconds(200));
    // The text collected so far, decoded from the locale's character set as a whole (the raw
    // bytes when they do not decode).
    std::string Output() const;
    // The child's exit code once it has ended; -1 before or when it was killed by a signal.
    int ExitCode() const { return m_exitCode; }
    // The child's process id while it runs (until it has been reaped); -1 otherwise.
    pid_t ProcessId() const { return m_pid; }

protected:
    // Appends bytes to the collected output (the reader thread calls it for each chunk).
    virtual void WriteOutput(const std::string& bytes);

private:
    void ReadLoop(int outFd, int errFd);
    void Reap(bool block);
    bool ReaderDone();

    mutable std::mutex m_mutex;
    std::condition_variable m_readerEnded;
    std::string m_output; // raw bytes, guarded by m_mutex
    pid_t m_pid = -1;
    int m_exitCode = -1;
    int m_stopPipe[2] = {-1, -1};
    bool m_readerDone = false; // guarded by m_mutex
    std::thread m_reader;
};

// The argument vector that pings the host four times within ten seconds; "--" keeps a host text
// from being read as an option.
std::vector<std::string> PingArguments(const std::string& host);

// Runs the program until it ends (or the time-out passes, which ends it) and returns what it
// wrote, read to the end of both pipes; "Unable to start ..." when it cannot be started.
std::string RunAndCapture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);
