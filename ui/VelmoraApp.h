// The application: profile, recent files, start-up project, main window, shut-down.
#pragma once

#include "ui/CommandTarget.h"
#include "ui/RecentFiles.h"

#include <wx/app.h>

#include <memory>
#include <string>

class CMainFrame;
class CProfile;
class CProjectSession;
class CWxDocDialogs;
class CWxUserInterface;

class CVelmoraApp : public wxApp, public ICommandTarget {
public:
    CVelmoraApp();
    ~CVelmoraApp() override;

    // Start-up: profile, recent files, document dialogs, session and frame, first project.
    // False ends the program (a project named on the command line that cannot be opened).
    bool OnInit() override;
    // Shut-down after the frame is gone: recent files written, profile and interface released.
    int OnExit() override;

    // ICommandTarget: About, the gateway transfers, the edit commands and the recent files.
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

    // Rewrites the recent-file section of the profile; nothing without a profile.
    void WriteRecentFileList();

private:
    void ShowAbout();
    // Opens the project through the session's document (which updates the recent files and
    // the frame); false when it cannot be opened or there is no session.
    bool OpenProject(const std::string& path);
    // The project now open under the path (empty: a new project) joins the recent files; the
    // frame shows the list and the title.
    void RememberProject(const std::string& path);

    std::unique_ptr<CProfile> m_profile;
    std::unique_ptr<CWxUserInterface> m_ui;
    std::unique_ptr<CWxDocDialogs> m_dialogs;
    std::unique_ptr<CProjectSession> m_session;
    CRecentFileList m_recent;
    CMainFrame* m_frame = nullptr;
};

wxDECLARE_APP(CVelmoraApp);
