/*
 * Starts programs with posix_spawn, follows them by process id and, in CRedirector, collects their
 * output. Open spawns the child with two pipes and hands the read ends to a reader thread, which
 * passes each chunk to WriteOutput until both pipes end or a byte arrives on the stop pipe. The
 * mutex guards the collected text and the reader's done flag; the process id and exit code are
 * left alone by the reader. Close ends the child first, then the reader, and only then releases
 * the stop pipe.
 */
#include "platform/ChildProcess.h"

#include "platform/CodePage.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// The pointers borrow the strings' own storage, so argv must stay alive and unchanged while they
// are used. The closing null marks the end of the vector for posix_spawn.
std::vector<char*> ArgPointers(const std::vector<std::string>& argv)
{
    std::vector<char*> ptrs;
    ptrs.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        ptrs.push_back(const_cast<char*>(a.c_str()));
    ptrs.push_back(nullptr);
    return ptrs;
}

// Joined with plain spaces and no quoting, so {"a b", "c"} reads "a b c"; good for a message, not
// for running again.
std::string CommandLine(const std::vector<std::string>& argv)
{
    std::string line;
    for (const std::string& a : argv) {
        if (!line.empty())
            line += ' ';
        line += a;
    }
    return line;
}

// A negative outFd or errFd leaves that stream shared with this process. Every failure, an empty
// argv included, comes back as -1.
pid_t Spawn(const std::vector<std::string>& argv, int outFd, int errFd, bool ownGroup)
{
    if (argv.empty())
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicate on the standard descriptor stays open across exec, while the pipe descriptors
    // themselves, opened with O_CLOEXEC, close there.
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling, whatever this process blocks or ignores.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (ownGroup) {
        // Group 0 means a new group whose id is the child's own pid, which is what lets Close
        // signal the group as -pid.
        posix_spawnattr_setpgroup(&attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    // The attributes set above take effect only when their flags are set here.
    posix_spawnattr_setflags(&attr, flags);

    std::vector<char*> args = ArgPointers(argv);
    pid_t pid = -1;
    // A bare program name is looked up on PATH; a path is taken as it stands.
    const bool onPath = argv[0].find('/') == std::string::npos;
    int rc = onPath ? posix_spawnp(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ)
                    : posix_spawn(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

pid_t SpawnProcess(const std::vector<std::string>& argv)
{
    return Spawn(argv, -1, -1, false);
}

// Finding that a child has ended also reaps it, so its exit status is used up here and a later
// WaitForProcess can no longer report it.
bool IsProcessRunning(pid_t pid)
{
    if (pid <= 0)
        return false;
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0)
        return true;
    if (r == pid)
        return false;
    // Not our child (or already reaped): ask the kernel whether it still exists.
    return ::kill(pid, 0) == 0;
}

// Polls every 5 ms and checks before it looks at the clock, so a zero timeout still makes one
// check. exitCode gets -1 for a child killed by a signal, and is left untouched when the process
// is not ours to reap.
bool WaitForProcess(pid_t pid, std::chrono::milliseconds timeout, int* exitCode)
{
    if (pid <= 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (exitCode != nullptr)
                *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        // Not a child of ours, or already reaped: signal 0 only probes for existence. If the
        // process is still there, polling goes on until the deadline.
        if (r < 0 && errno == ECHILD) {
            if (::kill(pid, 0) != 0)
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Signals this one process only, not its group.
bool TerminateProcess(pid_t pid, std::chrono::milliseconds grace)
{
    if (pid <= 0)
        return true;
    // A child that has ended but was not reaped still accepts signals, so ESRCH means that nothing
    // with this id is left.
    if (::kill(pid, SIGTERM) != 0 && errno == ESRCH) {
        ::waitpid(pid, nullptr, WNOHANG);
        return true;
    }
    if (WaitForProcess(pid, grace))
        return true;
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught, yet the process may take a moment to go; the wait is bounded at
    // five seconds and false reports that it is still there.
    return WaitForProcess(pid, std::chrono::seconds(5));
}

std::vector<pid_t> FindProcessesByExecutable(const std::string& path)
{
    std::vector<pid_t> found;
    char wanted[PATH_MAX];
    // The exe links in /proc hold resolved paths, so the wanted path must be resolved too before
    // the two are compared. A path that does not exist gives an empty result.
    if (::realpath(path.c_str(), wanted) == nullptr)
        return found;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return found;
    const uid_t me = ::getuid();
    while (dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        // Keeps only directory names that are whole positive numbers: "self" has no digits to
        // parse, and "12a" stops at the letter.
        if (end == e->d_name || *end != '\0' || pid <= 0)
            continue;
        std::string dir = std::string("/proc/") + e->d_name;
        struct stat st {};
        // A process may end between the directory read and this call; the failure just skips it.
        if (::stat(dir.c_str(), &st) != 0 || st.st_uid != me)
            continue;
        char exe[PATH_MAX];
        // readlink adds no terminator, so one byte is kept back for it.
        ssize_t n = ::readlink((dir + "/exe").c_str(), exe, sizeof exe - 1);
        if (n <= 0)
            continue;
        exe[n] = '\0';
        if (std::strcmp(exe, wanted) == 0)
            found.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(proc);
    return found;
}

CRedirector::~CRedirector()
{
    Close();
}

bool CRedirector::Open(const std::vector<std::string>& argv)
{
    // Ends an earlier run first, so one object can be opened again and the old reader is joined
    // before its state is reset.
    Close();
    {
        std::lock_guard lock(m_mutex);
        m_output.clear();
        m_readerDone = false;
    }
    m_exitCode = -1;
    // Leaves the message as the output and marks the reader as done, so that WaitForEnd does not
    // wait for a thread that was never started. WriteOutput takes the mutex itself, hence the lock
    // comes after it.
    const auto unableToStart = [&] {
        WriteOutput("Unable to start " + CommandLine(argv) + "\n");
        std::lock_guard lock(m_mutex);
        m_readerDone = true;
        return false;
    };
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return unableToStart();
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return unableToStart();
    }
    // The parent's copies of the write ends are closed right after the spawn; while one stayed
    // open, the reader would never see the end of the pipes.
    m_pid = Spawn(argv, out[1], err[1], true);
    ::close(out[1]);
    ::close(err[1]);
    // Also reached when the child runs but the stop pipe could not be made: without it the reader
    // could not be interrupted, so the child is ended again.
    if (m_pid < 0 || ::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(err[0]);
        if (m_pid >= 0)
            TerminateProcess(m_pid, std::chrono::milliseconds(100));
        m_pid = -1;
        return unableToStart();
    }
    // From here on the reader thread owns both read ends and closes them.
    m_reader = std::thread(&CRedirector::ReadLoop, this, out[0], err[0]);
    return true;
}

void CRedirector::ReadLoop(int outFd, int errFd)
{
    pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    // Counts the output pipes not yet at their end; the stop pipe is not included.
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // A stop request leaves at once, without reading what may still be in the pipes.
        if (fds[2].revents != 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buf[4096];
            // A hang-up without data also sets revents; the read then returns 0, which marks the
            // end of that pipe.
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                WriteOutput(std::string(buf, static_cast<std::size_t>(n)));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                ::close(fds[i].fd);
                // poll ignores negative descriptors, so the finished pipe needs no other handling.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (int i = 0; i < 2; ++i)
        if (fds[i].fd >= 0)
            ::close(fds[i].fd);
    {
        // The flag changes under the mutex before the notification, so a waiter that has just
        // tested it cannot miss the wake-up.
        std::lock_guard lock(m_mutex);
        m_readerDone = true;
    }
    m_readerEnded.notify_all();
}

bool CRedirector::ReaderDone()
{
    std::lock_guard lock(m_mutex);
    return m_readerDone;
}

void CRedirector::Reap(bool block)
{
    if (m_pid <= 0)
        return;
    int status = 0;
    pid_t r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    // ECHILD means there is nothing left to reap: the id is dropped and the exit code stays as it
    // was. A child killed by a signal does not change the exit code either.
    if (r == m_pid || (r < 0 && errno == ECHILD)) {
        if (r == m_pid && WIFEXITED(status))
            m_exitCode = WEXITSTATUS(status);
        m_pid = -1;
    }
}

bool CRedirector::IsChildRunning()
{
    // Asking also reaps, so this call is what updates ExitCode and ProcessId after the child ends.
    Reap(false);
    return m_pid > 0;
}

bool CRedirector::WaitForEnd(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The pipes end when the child and everything it started have closed them.
    {
        std::unique_lock lock(m_mutex);
        if (!m_readerEnded.wait_until(lock, deadline, [this] { return m_readerDone; }))
            return false;
    }
    // A child can close its outputs and run on, so its end is awaited separately, against the same
    // deadline.
    while (IsChildRunning()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void CRedirector::Close(std::chrono::milliseconds grace)
{
    if (m_pid > 0) {
        // Reaping first lets a child that has already ended keep its real exit code.
        Reap(false);
        if (m_pid > 0) {
            // The whole group: a child that started others leaves none of them behind.
            const pid_t group = m_pid;
            ::kill(-group, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + grace;
            while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                Reap(false);
            }
            ::kill(-group, SIGKILL);
            if (m_pid > 0)
                Reap(true);
            // Overrides what Reap stored: a child that answers SIGTERM by exiting with 0 still
            // reads 1 here.
            m_exitCode = 1;
        }
    }
    if (m_reader.joinable()) {
        // The reader ends by itself once the pipes reach their end; a process that left the
        // group may hold them open, so after a short wait the stop pipe ends it regardless.
        {
            std::unique_lock lock(m_mutex);
            m_readerEnded.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_readerDone; });
        }
        if (!ReaderDone() && m_stopPipe[1] >= 0) {
            char c = 1;
            [[maybe_unused]] ssize_t n = ::write(m_stopPipe[1], &c, 1);
        }
        m_reader.join();
    }
    // Closed only after the join, because the reader polls the read end. The -1 makes a second
    // Close skip them.
    for (int& fd : m_stopPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

std::string CRedirector::Output() const
{
    std::lock_guard lock(m_mutex);
    // Decoded as a whole because a 4096-byte chunk may end inside a character. While the child
    // still writes, the text itself can end that way; decoding then fails and the raw bytes are
    // returned.
    auto text = FileApiCodePageToUtf8(m_output);
    return text ? *text : m_output;
}

// Takes the mutex, which is not recursive, so callers must not hold it.
void CRedirector::WriteOutput(const std::string& bytes)
{
    std::lock_guard lock(m_mutex);
    m_output += bytes;
}

std::vector<std::string> PingArguments(const std::string& host)
{
    return {"ping", "-c", "4", "-w", "10", "--", host};
}

std::string RunAndCapture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout)
{
    CRedirector redirector;
    if (redirector.Open(argv))
        redirector.WaitForEnd(timeout);
    // Joins the reader before the text is taken, so nothing is added afterwards; after a time-out,
    // the output read so far is kept.
    redirector.Close();
    return redirector.Output();
}
