// Start-up of the tool on a 4,096-tag project: from starting `Velmora PROJECT.vmp` in the program
// directory until its main window is mapped on the display, against opening the same project
// file without any window (CDoc::OnOpenDocument).
#include "BenchProject.h"

#include "model/Doc.h"
#include "model/ProgramDirectory.h"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

extern char** environ;

namespace {

constexpr std::size_t kTags = 4096;

struct SFiles {
    bench::CScratchDir scratch;
    std::string project = scratch.File("Startup.vmp");
    SFiles()
    {
        // The tool's profile goes to the scratch directory, not the user's.
        const std::string config = scratch.File("config");
        std::filesystem::create_directories(std::filesystem::path(config) / "Velmora-Orvane");
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        bench::SaveProject(project, kTags);
    }
};

SFiles& Files()
{
    static SFiles files;
    return files;
}

// The process id an X window says it belongs to; 0 when it says none.
unsigned long WindowPid(Display* display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return pid;
}

// Starts the tool on the project and returns the seconds until a top-level window of that
// process is mapped (at most 30 s); the process is ended before returning. Empty on failure.
std::optional<double> TimeToShownWindow(Display* display, const std::string& project, std::string& error)
{
    const std::string program = (std::filesystem::path(GetProgramDirectory()) / "Velmora").string();
    if (access(program.c_str(), X_OK) != 0) {
        error = program + " is not there";
        return std::nullopt;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);  // drop what came before

    std::string args[] = {program, project};
    char* argv[] = {args[0].data(), args[1].data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = "cannot start " + program;
        return std::nullopt;
    }

    std::optional<double> seconds;
    const auto deadline = start + std::chrono::seconds(30);
    while (!seconds && std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            pollfd p{ConnectionNumber(display), POLLIN, 0};
            poll(&p, 1, 100);
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                error = "Velmora ended before its window was shown";
                break;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.override_redirect)
            continue;
        if (WindowPid(display, event.xmap.window) == static_cast<unsigned long>(pid))
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!seconds && error.empty())
        error = "no window of Velmora was shown within 30 s";
    XSelectInput(display, root, NoEventMask);
    if (pid > 0) {
        kill(pid, SIGKILL);  // nothing of the tool's state matters after the measurement
        waitpid(pid, nullptr, 0);
    }
    return seconds;
}

// Opening the project file into a document, without a window.
void StartupRef(benchmark::State& state)
{
    const std::string& project = Files().project;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CDoc doc;
        if (!doc.OnOpenDocument(project)) {
            state.SkipWithError("the project does not open");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["elements"] = static_cast<double>(kTags);
}

// The tool started on the project until its main window is shown.
void Startup(benchmark::State& state)
{
    const std::string& project = Files().project;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        for (auto _ : state) {
            state.SkipWithError("no display (run under xvfb-run)");
            break;
        }
        return;
    }
    for (auto _ : state) {
        std::string error;
        const std::optional<double> seconds = TimeToShownWindow(display, project, error);
        if (!seconds) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(*seconds);
    }
    XCloseDisplay(display);
    state.counters["elements"] = static_cast<double>(kTags);
}

} // namespace

// The same count for both: the iteration count is part of the names that pair them.
BENCHMARK(StartupRef)->Name("Startup.ref")->Arg(kTags)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Startup)->Arg(kTags)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
