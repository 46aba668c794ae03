// A test fixture for real windows: starts wx on the display (Xvfb in the test run) with a fresh
// profile of its own, and pumps the event loop until a condition holds.
#pragma once

#include "platform/Profile.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class WindowFixture : public ::testing::Test {
protected:
    // Starts wx and installs a fresh profile in a file named iniName in a scratch directory; skips the test
    // when there is no display (callers return when IsSkipped()).
    void StartWindows(const char* iniName)
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display";
        static char name[] = "test_ui";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // An assertion inside wx fails the test instead of opening a dialog.
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE() << file.utf8_string() << ":" << line << ": " << cond.utf8_string() << " "
                          << msg.utf8_string();
        });
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv))
            GTEST_SKIP() << "the display cannot be opened";
        m_started = true;
        m_scratch = std::make_unique<CScratchDir>("velmora-ui");
        m_iniPath = m_scratch->File(iniName);
        m_profile = std::make_unique<CProfile>(m_iniPath);
        SetAppProfile(m_profile.get());
    }
    // Removes the profile and ends wx; does nothing when StartWindows did not start it.
    void StopWindows()
    {
        if (!m_started)
            return;
        SetAppProfile(nullptr);
        m_profile.reset();
        m_scratch.reset();
        wxEntryCleanup();
        m_started = false;
    }
    // Runs the event loop's pending work until the condition holds, for a bounded number of
    // rounds (never timed); whether it holds.
    template <class Condition>
    bool PumpUntil(Condition done, int rounds = 1000)
    {
        for (int i = 0; i < rounds && !done(); ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    bool m_started = false;
    std::unique_ptr<CScratchDir> m_scratch;
    std::string m_iniPath;
    std::unique_ptr<CProfile> m_profile;
};
