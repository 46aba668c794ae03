// The window side of the benchmarks: wxWidgets started on the display of the bench program, the
// profile in a scratch configuration directory, and the event loop run for a bounded time.
#pragma once

#include "platform/Profile.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace bench {

// wxWidgets for one bench program, with the profile at $XDG_CONFIG_HOME/Velmora-Orvane/Velmora.ini
// under the given directory (set for this process and the programs it starts).
class CGuiBench {
public:
    // Ok() is false without a display or when wxWidgets cannot start.
    explicit CGuiBench(const std::string& configHome)
    {
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        std::filesystem::create_directories(std::filesystem::path(configHome) / "Velmora-Orvane");
        if (std::getenv("DISPLAY") == nullptr)
            return;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv))
            return;
        m_started = true;
        m_profile = std::make_unique<CProfile>(CProfile::DefaultPath());
        SetAppProfile(m_profile.get());
    }
    ~CGuiBench()
    {
        SetAppProfile(nullptr);
        m_profile.reset();
        if (m_started)
            wxEntryCleanup();
    }
    CGuiBench(const CGuiBench&) = delete;
    CGuiBench& operator=(const CGuiBench&) = delete;

    bool Ok() const { return m_started; }
    CProfile& Profile() { return *m_profile; }

private:
    bool m_started = false;
    std::unique_ptr<CProfile> m_profile;
};

// Runs the real event loop (timers, idle, worker hand-overs) for the time, then returns.
inline void RunEventLoopFor(std::chrono::milliseconds time)
{
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(static_cast<int>(time.count()));
    loop.Run();
}

// Handles pending events until the condition holds, at most the time; the condition's value.
template <class Condition>
bool PumpUntil(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

} // namespace bench
