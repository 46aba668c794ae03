#include "platform/WatchedProcess.h"

#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::size_t kKeptOutput = 64 * 1024;
// Without a process descriptor (old kernels) the watcher looks for the end this often.
constexpr int kEndPollMs = 50;

// True when the child has ended; it stays unreaped (a zombie) so that its id is not reused.
bool HasEndedUnreaped(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// The rest of the first complete output line that begins with the prefix (a line counts once
// its line end has arrived).
std::optional<std::string_view> LineAfter(std::string_view output, std::string_view prefix)
{
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = output.find('\n', start);
        if (end == std::string_view::npos)
            break;
        const std::string_view line = output.substr(start, end - start);
        if (line.starts_with(prefix))
            return line.substr(prefix.size());
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

CWatchedProcess::~CWatchedProcess()
{
    Stop(std::chrono::milliseconds(500));
    if (m_watcher.joinable())
        m_watcher.join();
}

bool CWatchedProcess::Start(const std::vector<std::string>& argv)
{
    if (m_watcher.joinable()) {
        if (IsRunning())
            return false;
        m_watcher.join();
    }
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = SpawnProcess(argv, out[1], out[1]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        m_pid = pid;
        m_ended = false;
        m_exitCode.reset();
        m_output.clear();
    }
    m_watcher = std::thread(&CWatchedProcess::Watch, this, pid, out[0]);
    return true;
}

void CWatchedProcess::Watch(pid_t pid, int outFd)
{
    // A descriptor that becomes readable when the process ends (Linux 5.3 and later).
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    pollfd fds[2] = {{outFd, POLLIN, 0}, {pidFd, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, pidFd >= 0 ? -1 : kEndPollMs);
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[0].fd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[4096];
            const ssize_t n = ::read(fds[0].fd, buffer, sizeof buffer);
            if (n > 0) {
                Append(std::string_view(buffer, static_cast<std::size_t>(n)));
                continue;
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                ::close(fds[0].fd);
                fds[0].fd = -1;  // poll skips a negative descriptor
            }
        }
        if ((pidFd >= 0 && fds[1].revents != 0) || (pidFd < 0 && HasEndedUnreaped(pid)))
            break;
    }
    // The end: what is left in the pipe, then reap under the lock, so that no signal is sent to
    // the id once it is free.
    if (fds[0].fd >= 0) {
        ::fcntl(fds[0].fd, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fds[0].fd, buffer, sizeof buffer)) > 0)
            Append(std::string_view(buffer, static_cast<std::size_t>(n)));
        ::close(fds[0].fd);
    }
    if (pidFd >= 0)
        ::close(pidFd);
    std::lock_guard lock(m_mutex);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
    m_ended = true;
    m_pid = -1;
    m_changed.notify_all();
}

void CWatchedProcess::Append(std::string_view bytes)
{
    std::lock_guard lock(m_mutex);
    m_output.append(bytes);
    if (m_output.size() > kKeptOutput)
        m_output.erase(0, m_output.size() - kKeptOutput);
    m_changed.notify_all();
}

bool CWatchedProcess::HasLineLocked(std::string_view prefix) const
{
    return LineAfter(m_output, prefix).has_value();
}

bool CWatchedProcess::WaitForLine(std::string_view prefix, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, timeout, [&] { return HasLineLocked(prefix) || m_ended; });
    return HasLineLocked(prefix);
}

bool CWatchedProcess::WaitForEnd(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_ended; });
}

bool CWatchedProcess::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    return !m_ended;
}

pid_t CWatchedProcess::ProcessId() const
{
    std::lock_guard lock(m_mutex);
    return m_ended ? -1 : m_pid;
}

std::optional<int> CWatchedProcess::ExitCode() const
{
    std::lock_guard lock(m_mutex);
    return m_exitCode;
}

std::string CWatchedProcess::Output() const
{
    std::lock_guard lock(m_mutex);
    return m_output;
}

std::string CWatchedProcess::LineValue(std::string_view prefix) const
{
    std::lock_guard lock(m_mutex);
    return std::string(LineAfter(m_output, prefix).value_or(std::string_view()));
}

void CWatchedProcess::Signal(int signal)
{
    std::lock_guard lock(m_mutex);
    if (!m_ended)
        ::kill(m_pid, signal);  // unreaped until m_ended is set, so the id is still ours
}

bool CWatchedProcess::Stop(std::chrono::milliseconds grace)
{
    if (!IsRunning())
        return true;
    Signal(SIGTERM);
    if (!WaitForEnd(grace)) {
        Signal(SIGKILL);
        if (!WaitForEnd(std::chrono::seconds(5)))
            return false;
    }
    return true;
}
