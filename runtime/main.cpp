// VelmoraRunTime [--port N] [--upload-port N] [--firmware NAME] PROJECT.vmp
// The gateway stand-in: serves the gateway's web service on 127.0.0.1, simulates the project's
// values and receives project uploads, until SIGTERM, SIGINT or the stop command.
#include "gateway/GatewayClient.h"
#include "runtime/RuntimeOptions.h"
#include "runtime/RuntimeService.h"
#include "runtime/RuntimeState.h"
#include "runtime/UploadReceiver.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

int main(int argc, char** argv)
{
    CRuntimeOptions options;
    std::string error;
    if (!ParseRuntimeOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "VelmoraRunTime: %s\nusage: VelmoraRunTime [--port N] [--upload-port N] [--firmware NAME] PROJECT.vmp\n",
                     error.c_str());
        return 2;
    }

    // Every thread inherits this mask; the main thread takes the signals with sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    CRuntimeState state;
    state.SetFirmwareName(options.m_strFirmware);
    state.SetStopHook([] { kill(getpid(), SIGUSR1); });
    if (!state.LoadProjectFile(options.m_strProject, error))
        std::fprintf(stderr, "VelmoraRunTime: %s (running without a project)\n", error.c_str());

    const int port = options.m_nPort ? *options.m_nPort : WhichPortToPort(state.Project().WhichPort);
    CRuntimeServer server(state);
    if (!server.Bind(port, error)) {
        std::fprintf(stderr, "VelmoraRunTime: %s\n", error.c_str());
        return 1;
    }
    CUploadReceiver upload(state);
    if (!upload.Bind(options.m_nUploadPort, error)) {
        std::fprintf(stderr, "VelmoraRunTime: upload port %d: %s\n", options.m_nUploadPort, error.c_str());
        return 1;
    }
    std::printf("port %d\nupload-port %d\n", server.Port(), upload.Port());
    std::fflush(stdout);

    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread simulation([&] {
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, std::chrono::seconds(1), [&] { return stopping; })) {
            lock.unlock();
            state.Tick();
            lock.lock();
        }
    });
    // The first message is there before any request can ask for the messages.
    state.Messages().AddInformation("VelmoraRunTime is running", state.Parameters().Now());
    server.Start();
    upload.Start();

    int received = 0;
    sigwait(&signals, &received);

    server.Stop();
    upload.Stop();
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    simulation.join();
    return 0;
}
