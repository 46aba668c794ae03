// The gateway stand-in started from the program directory on free loopback ports for one
// benchmark program, and stopped with it.
#pragma once

#include "model/ProgramDirectory.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

// Handed to posix_spawn so that the child inherits this program's environment.
extern char** environ;

namespace bench {

class CRuntimeProcess {
public:
    // Starts VelmoraRunTime on the project with --port 0 --upload-port 0 and reads the ports it
    // prints (waiting at most 10 s). On failure Error() tells why and both ports stay 0.
    explicit CRuntimeProcess(const std::string& project)
    {
        const std::string program = (std::filesystem::path(GetProgramDirectory()) / "VelmoraRunTime").string();
        // Checked first to give a clear message, since a failed exec may show up only as a child
        // that exits at once.
        if (access(program.c_str(), X_OK) != 0) {
            m_error = program + " is not there";
            return;
        }
        int out[2];
        if (pipe(out) != 0) {
            m_error = "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe. The duplicate has to be
        // made before the two original descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        // argv needs writable, null-terminated strings, so it points into this array, which must
        // live until the spawn returns.
        std::string args[] = {program, "--port", "0", "--upload-port", "0", project};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(), args[5].data(),
                        nullptr};
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy closed, read reports the end of the pipe when the child exits
        // early, and ReadPorts can stop before its 10 s are over.
        close(out[1]);
        if (m_pid < 0) {
            close(out[0]);
            m_error = "cannot start " + program;
            return;
        }
        ReadPorts(out[0]);
        close(out[0]);
        if (!m_port || !m_uploadPort) {
            m_error = "VelmoraRunTime printed no ports";
            // One port alone counts as failure, so both are cleared. The process itself stays
            // running until the destructor ends it.
            m_port = m_uploadPort = 0;
        }
    }
    // Asks the process to end (SIGTERM), waits up to 5 s, then kills it.
    ~CRuntimeProcess()
    {
        // kill with -1 would signal each process this user may signal, so nothing is done when no
        // child was started.
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // waitpid gives 0 while the child still runs. Its pid once reaped, or -1 on an error, ends
        // the loop.
        while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                // Reaps the killed child, which would otherwise remain as a zombie.
                waitpid(m_pid, nullptr, 0);
                break;
            }
            usleep(10000);
        }
    }
    // A copy would signal and wait for the same process a second time.
    CRuntimeProcess(const CRuntimeProcess&) = delete;
    CRuntimeProcess& operator=(const CRuntimeProcess&) = delete;

    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }
    int UploadPort() const { return m_uploadPort; }
    const std::string& Error() const { return m_error; }

private:
    void ReadPorts(int fd)
    {
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((!m_port || !m_uploadPort) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
            // The text gathered so far is scanned from its start each time, as the two lines may
            // arrive separately. After "port 4000" alone only m_port is set, so the loop goes on
            // until the second line has come.
            std::sscanf(text.c_str(), "port %d\nupload-port %d", &m_port, &m_uploadPort);
        }
    }

    pid_t m_pid = -1;
    int m_port = 0;
    int m_uploadPort = 0;
    std::string m_error;
};

} // namespace bench
