/*
 * Creates the program's services at start-up, opens a first project and takes everything down
 * again at exit. The profile, the user interface and the document dialogs are owned here but
 * registered as global pointers, so they are set up before the session and released after it.
 * Projects open through the session's commands, whose callback feeds the recent files and
 * refreshes the frame. Menu commands go to the session's four handlers in turn, while About and
 * the recent files are dealt with here.
 */
#include "ui/VelmoraApp.h"

#include "model/Doc.h"
#include "model/ProgramDirectory.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "ui/CommandIds.h"
#include "ui/MainFrame.h"
#include "ui/ProjectSession.h"
#include "ui/StartupProject.h"
#include "ui/Translate.h"
#include "ui/WxDocDialogs.h"
#include "ui/WxText.h"
#include "ui/WxUserInterface.h"
#include "ui/gateway/LanguageSelection.h"

#include <wx/aboutdlg.h>
#include <wx/cmdline.h>

#include <filesystem>

namespace {

// "Mmm d yyyy" from the compiler's build date.
std::string BuildDate()
{
    std::string date = __DATE__;  // "Mmm dd yyyy", the day padded with a space
    const std::string month = date.substr(0, 3);
    // A one-digit day arrives as " 5" and loses its pad, so that one space follows the month; "15"
    // passes unchanged.
    std::string day = date.substr(4, 2);
    if (!day.empty() && day[0] == ' ')
        day.erase(0, 1);
    return month + " " + day + " " + date.substr(7);
}

} // namespace

CVelmoraApp::CVelmoraApp() = default;
CVelmoraApp::~CVelmoraApp() = default;

bool CVelmoraApp::OnInit()
{
    SetAppName(ToWx(LoadResString(IDS_VELMORA)));
    SetVendorName("Velmora-Orvane");

    m_profile = std::make_unique<CProfile>(CProfile::DefaultPath());
    SetAppProfile(m_profile.get());
    m_ui = std::make_unique<CWxUserInterface>();
    SetUserInterface(m_ui.get());
    m_recent.Load(*m_profile);
    m_dialogs = std::make_unique<CWxDocDialogs>([this] { WriteRecentFileList(); });
    SetDocDialogs(m_dialogs.get());

    // The interface language ("Setting" / "Language") from the catalogs of Lang/.
    SelectStartupLanguage(*m_profile);

    // The session's document owns the Modbus slave table (four areas of 1024 registers).
    m_session = std::make_unique<CProjectSession>();
    // Set before the frame exists, hence the null test inside. An empty path stays out of the
    // list, but the frame's list and title are still refreshed.
    m_session->Commands().SetOnOpened([this](const std::string& path) {
        if (!path.empty())
            m_recent.Add(path);
        if (m_frame != nullptr) {
            m_frame->SetRecentFiles(&m_recent);
            m_frame->UpdateTitle();
        }
    });
    m_frame = m_session->CreateFrame();
    m_frame->SetApplication(this);
    m_frame->SetRecentFiles(&m_recent);
    SetTopWindow(m_frame);

    CStartupInputs in;
    // Only the first argument counts, taken as it stands: wxApp::OnInit, which would parse the
    // command line, is not called.
    if (argc > 1)
        in.commandLinePath = FromWx(argv[1]);
    in.firstRecentFile = m_recent.First();
    in.fileExists = [](const std::string& path) {
        // With the error_code overload a path that cannot be examined counts as no file instead of
        // throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    };
    in.programDir = GetProgramDirectory();
    in.programDirProjects = ListProjectFiles(in.programDir);
    const std::string project = ChooseStartupProject(in);
    if (!project.empty() && !OpenProject(project)) {
        // A project named on the command line must open; one chosen automatically (a recent or
        // a bundled file that has become unreadable) must not keep the program from starting:
        // its error entry is logged and the program starts with an empty project.
        if (project == in.commandLinePath)
            return false;
        m_session->Doc().OnNewDocument();
    }

    m_frame->ActivateFrame();
    m_frame->Show(true);
    m_frame->Maximize(true);
    return true;
}

int CVelmoraApp::OnExit()
{
    // Must come before SetAppProfile(nullptr), since the list is written through the registered
    // profile. The session goes next, while the services are still registered; each of these is
    // then unregistered before its object is destroyed, so that no global pointer dangles.
    WriteRecentFileList();
    m_session.reset();
    SetDocDialogs(nullptr);
    m_dialogs.reset();
    SetUserInterface(nullptr);
    m_ui.reset();
    SetAppProfile(nullptr);
    m_profile.reset();
    return wxApp::OnExit();
}

bool CVelmoraApp::OpenProject(const std::string& path)
{
    return m_session != nullptr && m_session->Commands().OpenProject(path);
}

void CVelmoraApp::WriteRecentFileList()
{
    if (CProfile* profile = AppProfile())
        m_recent.Write(*profile);
}

bool CVelmoraApp::HandlesCommand(int id) const
{
    if (id == ID_APP_ABOUT)
        return true;
    if (m_session != nullptr && m_session->GatewayDialogs().HandlesCommand(id))
        return true;
    if (m_session != nullptr && m_session->Gateway().HandlesCommand(id))
        return true;
    if (m_session != nullptr && m_session->Script().HandlesCommand(id))
        return true;
    if (m_session != nullptr && m_session->History().HandlesCommand(id))
        return true;
    // Covers all kSize slots, filled or not; ExecuteCommand deals with the empty ones.
    const bool recent = id >= ID_FILE_MRU_FIRST && id < ID_FILE_MRU_FIRST + static_cast<int>(CRecentFileList::kSize);
    return recent && m_session != nullptr;
}

bool CVelmoraApp::ExecuteCommand(int id)
{
    if (id == ID_APP_ABOUT) {
        ShowAbout();
        return true;
    }
    // Past this test m_session is not null, because ids other than About are accepted only with a
    // session. An id that none of the four handlers below takes must therefore be a recent-file
    // id.
    if (!HandlesCommand(id))
        return false;
    if (m_session->GatewayDialogs().HandlesCommand(id))
        return m_session->GatewayDialogs().ExecuteCommand(id);
    if (m_session->Gateway().HandlesCommand(id))
        return m_session->Gateway().ExecuteCommand(id);
    if (m_session->Script().HandlesCommand(id))
        return m_session->Script().ExecuteCommand(id);
    if (m_session->History().HandlesCommand(id))
        return m_session->History().ExecuteCommand(id);
    const auto index = static_cast<std::size_t>(id - ID_FILE_MRU_FIRST);
    // With three files listed, ID_FILE_MRU_FIRST + 3 gives index 3 and names no file; the command
    // counts as handled and does nothing.
    if (index >= m_recent.Files().size())
        return true;
    // A copy, not a reference: a successful opening runs the callback that adds to m_recent, which
    // may move the entries while the path is in use.
    const std::string path = m_recent.Files()[index];
    if (!m_session->Commands().CanClose())
        return true;  // the modified project stays open
    if (!OpenProject(path)) {
        m_recent.Remove(index);  // a file that cannot be opened leaves the list
        if (m_frame != nullptr)
            m_frame->SetRecentFiles(&m_recent);
    }
    return true;
}

void CVelmoraApp::ShowAbout()
{
    wxAboutDialogInfo info;
    info.SetName(ToWx(LoadResString(IDS_VELMORA)));
    info.SetVersion(Tr("Version 1.0"));
    info.SetDescription(Tr("Build: ") + ToWx(BuildDate() + "(Unicode)"));
    info.SetWebSite("https://velmora-orvane.example/", "Velmora-Orvane");
    wxAboutBox(info, m_frame);
}
