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
class IFrameDocument;

class CVelmoraApp : public wxApp, public ICommandTarget {
public:
    CVelmoraApp();
    ~CVelmoraApp() override;

    // Start-up: profile, recent files, slave table, language directory, frame, first project.
    // False ends the program.
    bool OnInit() override;
    // Shut-down after the frame is gone: recent files written, profile and interface released.
    int OnExit() override;

    // ICommandTarget: About and the recent files (these once a document can open them).
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

    // Rewrites the recent-file section of the profile; nothing without a profile.
    void WriteRecentFileList();
    CRecentFileList& RecentFiles() { return m_recent; }

    // The program directory (of the running executable, no trailing '/') and "<it>/Lang/".
    const std::string& ProgramDir() const { return m_programDir; }
    const std::string& LanguageDir() const { return m_languageDir; }

    // The document plugs in here; the frame and the start-up use it (null: an empty frame).
    void SetDocument(IFrameDocument* document);
    CMainFrame* MainFrame() const { return m_frame; }
    // The document, gateway client and write queue of this run; null before OnInit.
    CProjectSession* Session() const { return m_session.get(); }


private:
    void ShowAbout();
    bool OpenProject(const std::string& path);

    std::unique_ptr<CProfile> m_profile;
    std::unique_ptr<CWxUserInterface> m_ui;
    std::unique_ptr<CWxDocDialogs> m_dialogs;
    std::unique_ptr<CProjectSession> m_session;
    CRecentFileList m_recent;
    std::string m_programDir;
    std::string m_languageDir;
    IFrameDocument* m_document = nullptr;
    CMainFrame* m_frame = nullptr;
};

wxDECLARE_APP(CVelmoraApp);
