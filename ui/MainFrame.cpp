/*
 * Builds the main window and decides where each command goes. Menu, toolbar and accelerator events
 * arrive at OnMenu, and RouteCommand offers them to the active pane, the document, the frame
 * itself, the application and last the other panes. OnUpdateCommandUI gathers the current state
 * for the same ids and sets what is enabled or ticked. m_activePane, kept up to date by focus
 * changes, ties the two together. The owner sets panes, document and worker hooks first, then
 * calls ActivateFrame; OnClose stops the workers and stores the placement.
 */
#include "ui/MainFrame.h"

#include "model/Globals.h"
#include "model/ProgramDirectory.h"
#include "model/StringTable.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "ui/CommandIds.h"
#include "ui/CommandTarget.h"
#include "ui/EventView.h"
#include "ui/FrameDocument.h"
#include "ui/RecordClipboard.h"
#include "ui/RecentFiles.h"
#include "ui/StatusPaneLayout.h"
#include "ui/Translate.h"
#include "ui/WindowPlacement.h"
#include "ui/WxText.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <filesystem>

namespace {

// The window ids of all commands (see WxIdOfCommand).
constexpr int kFirstCommand = 2000;
// Both ends are used by the Bind calls in the constructor, so a command whose window id lies
// outside them would reach neither OnMenu nor OnUpdateCommandUI.
constexpr int kLastCommand = 9999;
constexpr int kValidItemsLimit = 1024;
// The status panes: the hint text takes the rest; the others are sized to their texts later.
constexpr int kStatusPanes = 4;
// A negative width means a share of the remaining space. These values serve only until
// ApplyStatusWidths computes widths from the texts.
constexpr int kStatusWidths[kStatusPanes] = {-1, 64, 64, 400};
// Room around a pane's text: the field's border and padding.
constexpr int kPaneTextMargin = 16;

// A pane that stands in until its view is built; it takes the focus so that pane switching works.
wxWindow* MakePlaceholder(wxWindow* parent)
{
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxWANTS_CHARS);
}

// Every command of the frame's rules and menu, for the update and routing handlers.
bool IsFrameCommand(int wxId)
{
    // An id that CommandOfWxId gives back unchanged stands for no command, even inside the range,
    // and OnMenu passes it on.
    return wxId >= kFirstCommand && wxId <= kLastCommand && CommandOfWxId(wxId) != wxId;
}

} // namespace

// The order matters: the update handler reads m_eventView without a null test, so the panes must
// exist before the events are bound.
CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, ToWx(LoadResString(IDS_VELMORA)), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE)
{
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // Half the screen is the size kept when there is no profile; otherwise ActivateFrame replaces
    // it with the stored one.
    SetSize(wxSize(screen.width / 2, screen.height / 2));
    CreateMenu();
    CreateBars();
    CreatePanes();
    UpdateTitle();

    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this, kFirstCommand, kLastCommand);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommandUI, this, kFirstCommand, kLastCommand);
    Bind(wxEVT_MENU_OPEN, &CMainFrame::OnMenuOpen, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_CHILD_FOCUS, &CMainFrame::OnChildFocus, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    DragAcceptFiles(true);
}

// m_activated is tested because the workers are started in ActivateFrame and nowhere else in the
// frame.
CMainFrame::~CMainFrame()
{
    // Closing stops the workers; a frame destroyed without closing does it here.
    if (m_activated && m_stopWorkers && !m_closing)
        m_stopWorkers();
}

// Runs at start and again from RebuildTexts, so it builds a complete new bar and swaps it for the
// old one. Afterwards the File menu holds only the placeholder for recent files, and
// FillRecentFiles has to run to bring the list back.
void CMainFrame::CreateMenu()
{
    auto* file = new wxMenu;
    file->Append(WxIdOfCommand(ID_FILE_NEW), Tr("&New\tCtrl+N"));
    file->Append(WxIdOfCommand(ID_FILE_OPEN), Tr("&Open...\tCtrl+O"));
    file->Append(WxIdOfCommand(ID_FILE_SAVE), Tr("&Save\tCtrl+S"));
    file->Append(WxIdOfCommand(ID_FILE_SAVE_AS), Tr("Save &As..."));
    file->AppendSeparator();
    // Marks the place of the recent files: FillRecentFiles finds its position through this id.
    file->Append(WxIdOfCommand(ID_FILE_MRU_FIRST), Tr("Recent File"));
    file->AppendSeparator();
    file->Append(WxIdOfCommand(ID_APP_EXIT), Tr("E&xit"));
    m_fileMenu = file;

    auto* edit = new wxMenu;
    edit->Append(WxIdOfCommand(ID_EDIT_NEW_DRIVER), Tr("New &Driver..."));
    edit->Append(WxIdOfCommand(ID_EDIT_NEW_CHANNEL), Tr("New &Channel..."));
    edit->Append(WxIdOfCommand(ID_EDIT_NEW_DEVICE), Tr("New De&vice..."));
    edit->Append(WxIdOfCommand(ID_EDIT_NEW_GROUP), Tr("New &Group..."));
    edit->Append(WxIdOfCommand(ID_EDIT_NEW_TAG), Tr("New &Tag..."));
    edit->AppendSeparator();
    edit->Append(WxIdOfCommand(ID_EDIT_CUT), Tr("Cu&t\tCtrl+X"));
    edit->Append(WxIdOfCommand(ID_EDIT_COPY), Tr("&Copy\tCtrl+C"));
    edit->Append(WxIdOfCommand(ID_EDIT_PASTE), Tr("&Paste\tCtrl+V"));
    edit->Append(WxIdOfCommand(ID_EDIT_DELETE), Tr("De&lete\tDel"));
    edit->AppendSeparator();
    edit->Append(WxIdOfCommand(ID_EDIT_PROPERTIES), Tr("P&roperties..."));

    auto* frameMode = new wxMenu;
    frameMode->AppendCheckItem(WxIdOfCommand(ID_VIEW_FRAME_HEX), Tr("&HEX"));
    frameMode->AppendCheckItem(WxIdOfCommand(ID_VIEW_FRAME_ASCII), Tr("&ASCII"));
    auto* view = new wxMenu;
    view->Append(WxIdOfCommand(ID_VIEW_UPDATE_INTERVAL), Tr("Item &Update Interval..."));
    view->Append(WxIdOfCommand(ID_VIEW_INTERNAL_TAG), Tr("&Internal Tag..."));
    view->Append(WxIdOfCommand(ID_VIEW_JS_SCRIPT_EDITOR), Tr("&JS Script Editor..."));
    view->AppendSeparator();
    view->Append(WxIdOfCommand(ID_VIEW_CLEAR_MESSAGES), Tr("&Clear Messages"));
    view->AppendCheckItem(WxIdOfCommand(ID_VIEW_LOG_ERRORS_ONLY), Tr("Log &Errors Only"));
    view->Append(WxIdOfCommand(ID_VIEW_SAVE_LOG), Tr("&Save Log..."));
    view->AppendSubMenu(frameMode, Tr("&Frame Display Mode"));
    view->AppendSeparator();
    view->Append(WxIdOfCommand(ID_VIEW_LANGUAGE_SETTING), Tr("&Language Setting..."));
    view->AppendSeparator();
    view->AppendCheckItem(WxIdOfCommand(ID_VIEW_TOOLBAR), Tr("&Toolbar"));
    view->AppendCheckItem(WxIdOfCommand(ID_VIEW_STATUS_BAR), Tr("Status &Bar"));

    auto* mode = new wxMenu;
    mode->AppendCheckItem(WxIdOfCommand(ID_TOOLS_MONITOR_LOCAL), Tr("&Local PC"));
    mode->AppendCheckItem(WxIdOfCommand(ID_TOOLS_MONITOR_REMOTE), Tr("&Remote GateWay"));
    auto* device = new wxMenu;
    device->Append(WxIdOfCommand(ID_TOOLS_EXPORT_EXCEL), Tr("&Export EXCEL..."));
    device->Append(WxIdOfCommand(ID_TOOLS_IMPORT_EXCEL), Tr("&Import EXCEL..."));
    auto* group = new wxMenu;
    // The same ids as in the Device menu, so both entries run one command and are enabled
    // together.
    group->Append(WxIdOfCommand(ID_TOOLS_EXPORT_EXCEL), Tr("&Export EXCEL..."));
    group->Append(WxIdOfCommand(ID_TOOLS_IMPORT_EXCEL), Tr("&Import EXCEL..."));
    auto* tag = new wxMenu;
    tag->Append(WxIdOfCommand(ID_TOOLS_SET0), Tr("Set &0"));
    tag->Append(WxIdOfCommand(ID_TOOLS_SET1), Tr("Set &1"));
    tag->Append(WxIdOfCommand(ID_TOOLS_SET_VALUE), Tr("Set &Value..."));
    auto* tools = new wxMenu;
    tools->AppendSubMenu(mode, Tr("&Monitor Mode"));
    tools->AppendSeparator();
    tools->Append(WxIdOfCommand(ID_TOOLS_START_MONITOR), Tr("&Start Monitor"));
    tools->Append(WxIdOfCommand(ID_TOOLS_STOP_MONITOR), Tr("S&top Monitor"));
    tools->AppendSeparator();
    tools->AppendSubMenu(device, Tr("&Device"));
    tools->AppendSubMenu(group, Tr("&Group"));
    tools->AppendSubMenu(tag, Tr("T&ag"));

    auto* modbus = new wxMenu;
    modbus->Append(WxIdOfCommand(ID_MODBUS_TCP_SETTING), Tr("Modbus &TCP Setting..."));
    modbus->Append(WxIdOfCommand(ID_MODBUS_RTU_SETTING), Tr("Modbus &RTU Setting..."));

    auto* web = new wxMenu;
    web->Append(WxIdOfCommand(ID_WEB_SERVER), Tr("&Web Server..."), ToWx(LoadResString(IDS_LOCAL_WEB_SERVER_SETTING)));

    auto* gateway = new wxMenu;
    gateway->Append(WxIdOfCommand(ID_GATEWAY_SETTING), Tr("&Setting..."));
    gateway->Append(WxIdOfCommand(ID_GATEWAY_DOWNLOAD), Tr("&Download..."));
    gateway->Append(WxIdOfCommand(ID_GATEWAY_UPLOAD), Tr("&Upload..."));
    gateway->AppendSeparator();
    gateway->Append(WxIdOfCommand(ID_GATEWAY_QUERY_HISTORY), Tr("&Query History..."));

    auto* help = new wxMenu;
    help->Append(WxIdOfCommand(ID_HELP_CONTENTS), Tr("&Help Contents"));
    help->Append(WxIdOfCommand(ID_HELP_RELEASE_NOTE), Tr("&Release Note..."));
    help->Append(WxIdOfCommand(ID_HELP_COMMUNICATION_MANUAL), Tr("&Communication Manual..."));
    help->AppendSeparator();
    help->Append(WxIdOfCommand(ID_APP_ABOUT), Tr("&About Velmora..."));

    auto* bar = new wxMenuBar;
    bar->Append(file, Tr("&File"));
    bar->Append(edit, Tr("&Edit"));
    bar->Append(view, Tr("&View"));
    bar->Append(tools, Tr("&Tools"));
    bar->Append(modbus, Tr("&Modbus Server"));
    bar->Append(web, Tr("&Web Server"));
    bar->Append(gateway, Tr("&Gateway"));
    bar->Append(help, Tr("&Help"));
    // SetMenuBar does not delete the bar it replaces. The old one is deleted after the swap, and
    // its menus go with it; m_fileMenu already points at the new File menu by then.
    wxMenuBar* old = GetMenuBar();
    SetMenuBar(bar);
    delete old;

    // The second keys of the clipboard commands, undo, and the pane keys.
    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, WXK_INSERT, WxIdOfCommand(ID_EDIT_COPY)},   {wxACCEL_SHIFT, WXK_DELETE, WxIdOfCommand(ID_EDIT_CUT)},
        {wxACCEL_SHIFT, WXK_INSERT, WxIdOfCommand(ID_EDIT_PASTE)}, {wxACCEL_CTRL, 'Z', WxIdOfCommand(ID_EDIT_UNDO)},
        {wxACCEL_ALT, WXK_BACK, WxIdOfCommand(ID_EDIT_UNDO)},      {wxACCEL_NORMAL, WXK_F6, WxIdOfCommand(ID_NEXT_PANE)},
        {wxACCEL_SHIFT, WXK_F6, WxIdOfCommand(ID_PREV_PANE)},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

namespace {

// The toolbar's buttons in order (0: a separator) with their tool tips.
struct CToolButton {
    // Zero marks a separator, whose other two fields are null, so loops test the id before they
    // use them.
    int id;
    const char* art;
    // Kept untranslated and passed through Tr at each use, so that RebuildTexts can produce it in
    // another language.
    const char* tip;
};
const CToolButton kToolButtons[] = {
    {ID_FILE_NEW, wxART_NEW, "New"},
    {ID_FILE_OPEN, wxART_FILE_OPEN, "Open"},
    {ID_FILE_SAVE, wxART_FILE_SAVE, "Save"},
    {0, nullptr, nullptr},
    {ID_EDIT_NEW_DRIVER, wxART_NEW_DIR, "New Driver"},
    {ID_EDIT_NEW_CHANNEL, wxART_FOLDER, "New Channel"},
    {ID_EDIT_NEW_DEVICE, wxART_HARDDISK, "New Device"},
    {ID_EDIT_NEW_GROUP, wxART_FOLDER_OPEN, "New Group"},
    {ID_EDIT_NEW_TAG, wxART_NORMAL_FILE, "New Tag"},
    {ID_EDIT_PROPERTIES, wxART_REPORT_VIEW, "Properties"},
    {0, nullptr, nullptr},
    {ID_EDIT_CUT, wxART_CUT, "Cut"},
    {ID_EDIT_COPY, wxART_COPY, "Copy"},
    {ID_EDIT_PASTE, wxART_PASTE, "Paste"},
    {ID_EDIT_DELETE, wxART_DELETE, "Delete"},
    {0, nullptr, nullptr},
    {ID_VIEW_JS_SCRIPT_EDITOR, wxART_EDIT, "JS Script Editor"},
    {0, nullptr, nullptr},
    {ID_TOOLS_START_MONITOR, wxART_GO_FORWARD, "Start Monitor"},
    {ID_TOOLS_STOP_MONITOR, wxART_CROSS_MARK, "Stop Monitor"},
    {0, nullptr, nullptr},
    {ID_GATEWAY_SETTING, wxART_EXECUTABLE_FILE, "Setting"},
    {ID_GATEWAY_DOWNLOAD, wxART_GO_DOWN, "Download"},
    {ID_GATEWAY_UPLOAD, wxART_GO_UP, "Upload"},
};

} // namespace

// Brings the frame's texts up to date with what Tr and the string table now return. The menu is
// built anew, while the toolbar keeps its buttons and only gets new tool tips.
void CMainFrame::RebuildTexts()
{
    CreateMenu();
    // Needed right after CreateMenu, whose new File menu has only the placeholder.
    FillRecentFiles(m_fileMenu);
    if (wxToolBar* toolbar = GetToolBar())
        for (const auto& b : kToolButtons)
            if (b.id != 0)
                toolbar->SetToolShortHelp(WxIdOfCommand(b.id), Tr(b.tip));
    SetStatusText(ToWx(LoadResString(IDS_READY)), 0);
    // Forced, because the item count may be unchanged while the wording around it is not.
    UpdateStatusPanes(true);
    UpdateTitle();
}

void CMainFrame::CreateBars()
{
    wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_DOCKABLE);
    toolbar->SetToolBitmapSize(wxSize(16, 16));
    for (const auto& b : kToolButtons) {
        if (b.id == 0)
            toolbar->AddSeparator();
        else
            toolbar->AddTool(WxIdOfCommand(b.id), Tr(b.tip), wxArtProvider::GetBitmap(b.art, wxART_TOOLBAR, wxSize(16, 16)),
                             Tr(b.tip));
    }
    // The added tools take effect only with Realize, so it follows the last of them.
    toolbar->Realize();

    wxStatusBar* status = CreateStatusBar(kStatusPanes);
    status->SetStatusWidths(kStatusPanes, kStatusWidths);
    status->Bind(wxEVT_LEFT_DCLICK, &CMainFrame::OnStatusDoubleClick, this);
    // Pane widths depend on the bar's width, so they are computed again at each resize; Skip lets
    // the status bar do its own layout too.
    status->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        ApplyStatusWidths();
        event.Skip();
    });
    SetStatusText(ToWx(LoadResString(IDS_READY)), 0);
    UpdateStatusPanes(true);
}

// Nests two splitters: the outer one has the inner above the event log, the inner one has the tree
// beside the tag list. With a client area of 800 by 600 the tree starts 400 wide and the upper
// part 450 high. The tree and tag list begin as placeholders, since their views are supplied later
// through SetTreePane and SetTagListPane.
void CMainFrame::CreatePanes()
{
    const wxSize client = GetClientSize();
    m_outer = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, client, wxSP_3D | wxSP_LIVE_UPDATE);
    // With a minimum above zero the user cannot drag a pane shut and so remove it from the
    // splitter.
    m_outer->SetMinimumPaneSize(10);
    m_inner = new wxSplitterWindow(m_outer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    m_inner->SetMinimumPaneSize(10);
    m_treePane = MakePlaceholder(m_inner);
    m_tagPane = MakePlaceholder(m_inner);
    m_eventView = new CEventView(m_outer);
    m_eventView->SetNextPaneHandler([this](wxWindow* sender) { ActivateNextPane(sender); });
    // The tree and the tag list share the top three quarters; the event log takes the rest.
    m_inner->SplitVertically(m_treePane, m_tagPane, client.x / 2);
    m_outer->SplitHorizontally(m_inner, m_eventView, client.y * 3 / 4);
}

// The parent for the real tree and tag list: ReplacePane swaps windows inside this splitter, so
// they must be created as its children.
wxWindow* CMainFrame::PaneParent() const
{
    return m_inner;
}

// Puts a new window in the slot's place and keeps the sash where it was. A null pane or the one
// already there changes nothing.
void CMainFrame::ReplacePane(wxWindow*& slot, wxWindow* pane)
{
    if (pane == nullptr || pane == slot)
        return;
    wxWindow* old = slot;
    m_inner->ReplaceWindow(old, pane);
    // The slot is switched before the old window is destroyed, so PaneOf and PaneWindow do not
    // meet a window that is going away.
    slot = pane;
    old->Destroy();
}

// Window and target are set together, because focus is traced by window but commands go to the
// target. A null target is allowed and simply handles nothing.
void CMainFrame::SetTreePane(wxWindow* pane, ICommandTarget* target)
{
    ReplacePane(m_treePane, pane);
    m_treeTarget = target;
}

void CMainFrame::SetTagListPane(wxWindow* pane, ICommandTarget* target)
{
    ReplacePane(m_tagPane, pane);
    m_tagTarget = target;
}

// The pointer is borrowed. Null is accepted: the title then reads "Untitled" and the document's
// place in the command route is skipped.
void CMainFrame::SetDocument(IFrameDocument* document)
{
    m_document = document;
    UpdateTitle();
}

void CMainFrame::SetApplication(ICommandTarget* application)
{
    m_application = application;
}

// The list is borrowed, not copied, and read again whenever the File menu opens, so it must live
// as long as it is set here.
void CMainFrame::SetRecentFiles(const CRecentFileList* recent)
{
    m_recent = recent;
    FillRecentFiles(m_fileMenu);
}

// Must be called before ActivateFrame, which calls the start hook once; a hook set later would not
// be started.
void CMainFrame::SetWorkerHooks(std::function<void()> start, std::function<void()> stop)
{
    m_startWorkers = std::move(start);
    m_stopWorkers = std::move(stop);
}

void CMainFrame::UpdateTitle()
{
    const std::string doc = m_document != nullptr ? m_document->Title() : std::string("Untitled");
    const wxString title = ToWx(doc + " - " + LoadResString(IDS_VELMORA));
    // OnIdle calls this over and over, so the window is touched only when the text differs.
    if (GetTitle() != title)
        SetTitle(title);
}

// Applies the stored placement and starts the workers, once; later calls return at once. Without a
// profile the constructor's size stays, but the workers are started all the same.
void CMainFrame::ActivateFrame()
{
    if (m_activated)
        return;
    m_activated = true;
    if (const CProfile* profile = AppProfile()) {
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const CWindowPlacement p = ReadWindowPlacement(*profile, screen.width, screen.height);
        GetToolBar()->Show(p.toolbarVisible);
        GetStatusBar()->Show(p.statusBarVisible);
        SetSize(p.x, p.y, p.cx, p.cy);
        // The bars were just shown or hidden and the frame resized. The layout has to settle
        // before the sashes are set, as a splitter limits a sash position to its current size.
        Layout();
        SendSizeEvent();
        m_inner->SetSashPosition(p.treeWidth);
        m_outer->SetSashPosition(p.topHeight);
        // Comes after SetSize, so that the stored rectangle is the one the window returns to when
        // restored.
        if (p.state == WINDOW_MINIMISED)
            Iconize(true);
        else if (p.state == WINDOW_MAXIMISED)
            Maximize(true);
    }
    if (m_startWorkers)
        m_startWorkers();
}

void CMainFrame::StorePlacement()
{
    CProfile* profile = AppProfile();
    if (profile == nullptr)
        return;
    // The rectangle is read only in the normal state: that of a minimised or maximised window is
    // not the size to return to, so the structure's initial values stay. Sash positions and bar
    // visibility are taken in all three states.
    CWindowPlacement p;
    if (IsIconized()) {
        p.state = WINDOW_MINIMISED;
    } else if (IsMaximized()) {
        p.state = WINDOW_MAXIMISED;
    } else {
        const wxRect r = GetRect();
        p.x = r.x;
        p.y = r.y;
        p.cx = r.width;
        p.cy = r.height;
    }
    p.treeWidth = m_inner->GetSashPosition();
    p.topHeight = m_outer->GetSashPosition();
    p.toolbarVisible = GetToolBar() != nullptr && GetToolBar()->IsShown();
    p.statusBarVisible = GetStatusBar() != nullptr && GetStatusBar()->IsShown();
    WriteWindowPlacement(*profile, p);
}

// ----- panes and routing

wxWindow* CMainFrame::PaneWindow(ActivePane pane) const
{
    switch (pane) {
    case ActivePane::Tree: return m_treePane;
    case ActivePane::TagList: return m_tagPane;
    case ActivePane::EventLog: return m_eventView;
    default: return nullptr;
    }
}

// The event view is its own command target. The other two stay null until they are set, so callers
// test the result.
ICommandTarget* CMainFrame::PaneTarget(ActivePane pane) const
{
    switch (pane) {
    case ActivePane::Tree: return m_treeTarget;
    case ActivePane::TagList: return m_tagTarget;
    case ActivePane::EventLog: return m_eventView;
    default: return nullptr;
    }
}

// Climbs from a window through its parents, so focus in a control inside a pane still counts as
// that pane. It stops at the frame, and a window outside the three panes gives None.
ActivePane CMainFrame::PaneOf(wxWindow* window) const
{
    for (wxWindow* w = window; w != nullptr && w != this; w = w->GetParent()) {
        if (w == m_treePane) return ActivePane::Tree;
        if (w == m_tagPane) return ActivePane::TagList;
        if (w == m_eventView) return ActivePane::EventLog;
    }
    return ActivePane::None;
}

void CMainFrame::ActivateNextPane(wxWindow* sender, bool backwards)
{
    static constexpr ActivePane kOrder[3] = {ActivePane::Tree, ActivePane::TagList, ActivePane::EventLog};
    // A pane that calls with itself as sender is looked up; the F6 commands pass null and start
    // from the active pane.
    ActivePane from = sender != nullptr ? PaneOf(sender) : m_activePane;
    // A start that is none of the three counts as the tree, so going forward from it leads to the
    // tag list.
    int index = 0;
    for (int i = 0; i < 3; ++i)
        if (kOrder[i] == from)
            index = i;
    // Adding 2 modulo 3 is a step back without a negative index: from the tree, (0 + 2) % 3 = 2 is
    // the event log; forward from the event log, (2 + 1) % 3 = 0 is the tree.
    const ActivePane to = kOrder[(index + (backwards ? 2 : 1)) % 3];
    // Set directly, without waiting for the focus event, so the next command already goes to the
    // new pane.
    m_activePane = to;
    if (wxWindow* w = PaneWindow(to))
        w->SetFocus();
}

void CMainFrame::SetActivePaneOf(wxWindow* window)
{
    if (const ActivePane pane = PaneOf(window); pane != ActivePane::None)
        m_activePane = pane;
}

void CMainFrame::OnChildFocus(wxChildFocusEvent& event)
{
    const ActivePane pane = PaneOf(event.GetWindow());
    // Focus outside the panes, for example on the toolbar, keeps the last pane active, so a button
    // still acts on the records the user was working with.
    if (pane != ActivePane::None)
        m_activePane = pane;
    event.Skip();
}

// Must list the same ids as ExecuteOwnCommand: an id missing here is not routed to the frame, and
// one missing there would be shown as available but do nothing.
bool CMainFrame::HandlesOwnCommand(int id) const
{
    switch (id) {
    case ID_APP_EXIT:
    case ID_HELP_CONTENTS:
    case ID_HELP_RELEASE_NOTE:
    case ID_HELP_COMMUNICATION_MANUAL:
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        return true;
    default:
        return false;
    }
}

bool CMainFrame::ExecuteOwnCommand(int id)
{
    switch (id) {
    case ID_APP_EXIT:
        // Goes through OnClose, so the document can still refuse.
        Close();
        return true;
    case ID_HELP_CONTENTS:
        OpenHelpDocument(IDS_VELMORA_EN_PDF);
        return true;
    case ID_HELP_RELEASE_NOTE:
        OpenHelpDocument(IDS_RELEASE_NOTE_EN_PDF);
        return true;
    case ID_HELP_COMMUNICATION_MANUAL:
        OpenHelpDocument(IDS_COMMUNICATION_MANUAL_EN_PDF);
        return true;
    case ID_VIEW_TOOLBAR:
        GetToolBar()->Show(!GetToolBar()->IsShown());
        // Makes the frame lay itself out again, so that the panes take or give up the bar's space.
        SendSizeEvent();
        return true;
    case ID_VIEW_STATUS_BAR:
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
        return true;
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
        ActivateNextPane(nullptr, id == ID_PREV_PANE);
        return true;
    default:
        return false;
    }
}

// Tells whether RouteCommand would find a taker, for enabling menu items. Pane commands depend on
// the active pane alone, just as they do there. For the others the order of the questions does not
// matter, since only yes or no is returned.
bool CMainFrame::IsHandled(int id) const
{
    if (IsPaneCommand(id)) {
        const ICommandTarget* active = PaneTarget(m_activePane);
        return active != nullptr && active->HandlesCommand(id);
    }
    if (HandlesOwnCommand(id))
        return true;
    if (m_document != nullptr && m_document->HandlesCommand(id))
        return true;
    if (m_application != nullptr && m_application->HandlesCommand(id))
        return true;
    for (ActivePane pane : {ActivePane::Tree, ActivePane::TagList, ActivePane::EventLog})
        if (ICommandTarget* t = PaneTarget(pane); t != nullptr && t->HandlesCommand(id))
            return true;
    return false;
}

// The first target that claims the command gets it, and its result is returned as it is: if that
// target then fails, no other one is tried. Pane commands end at the active pane; everything else
// goes on to the document, the frame, the application and the remaining panes.
bool CMainFrame::RouteCommand(int id)
{
    m_clipFormatsKnown = false;  // a command may have changed the clipboard
    ICommandTarget* active = PaneTarget(m_activePane);
    if (active != nullptr && active->HandlesCommand(id))
        return active->ExecuteCommand(id);
    // The clipboard and edit commands act on the active pane's records or nowhere: with the tree
    // active, Copy must not copy an event-log line, nor Delete remove the tag list's rows.
    if (IsPaneCommand(id))
        return false;
    if (m_document != nullptr && m_document->HandlesCommand(id))
        return m_document->ExecuteCommand(id);
    if (HandlesOwnCommand(id))
        return ExecuteOwnCommand(id);
    if (m_application != nullptr && m_application->HandlesCommand(id))
        return m_application->ExecuteCommand(id);
    // The last resort for commands that are not bound to the active pane: one that only another
    // pane handles still reaches it without a change of focus.
    for (ActivePane pane : {ActivePane::Tree, ActivePane::TagList, ActivePane::EventLog}) {
        ICommandTarget* t = PaneTarget(pane);
        if (pane != m_activePane && t != nullptr && t->HandlesCommand(id))
            return t->ExecuteCommand(id);
    }
    return false;
}

void CMainFrame::OnMenu(wxCommandEvent& event)
{
    // Events that are not the frame's, or that nobody carried out, are skipped, so that wxWidgets
    // goes on looking for a handler.
    if (!IsFrameCommand(event.GetId()) || !RouteCommand(CommandOfWxId(event.GetId())))
        event.Skip();
}

// Collects what DecideCommandUi needs for one command. The result is good for this id alone:
// handledCommands holds at most that id, and the clipboard formats are filled in for Paste only.
// Without a document its fields keep their initial values.
CCommandState CMainFrame::BuildCommandState(int id) const
{
    CCommandState s;
    s.monitoring = g_bMonitoring;
    s.monitorMode = g_nMonitorMode;
    s.totalItems = g_nTotalItems;
    if (m_document != nullptr) {
        s.documentModified = m_document->IsModified();
        s.currentNodeType = m_document->CurrentNodeType();
        s.currentDriverIsNetwork = m_document->CurrentDriverIsNetwork();
        s.showAscii = m_document->ShowAscii();
    }
    s.activePane = m_activePane;
    // The tree and the tag list add their own facts here; those of the event log are read from its
    // view below.
    for (ActivePane pane : {ActivePane::Tree, ActivePane::TagList})
        if (const ICommandTarget* t = PaneTarget(pane))
            t->FillCommandState(s);
    s.gatewayTransferBusy = m_gatewayBusy && m_gatewayBusy();
    s.eventLogHasEntries = m_eventView->Model().ShownCount() > 0;
    s.eventLogHasSelection = m_eventView->HasSelection();
    s.logErrorsOnly = m_eventView->Model().ErrorsOnly();
    s.toolbarVisible = GetToolBar() != nullptr && GetToolBar()->IsShown();
    s.statusBarVisible = GetStatusBar() != nullptr && GetStatusBar()->IsShown();
    if (IsHandled(id)) {
        s.handledCommands.insert(id);
        if (id == ID_EDIT_PASTE) {
            const auto now = std::chrono::steady_clock::now();
            // Update events come often and the clipboard is costly to ask, so an answer is kept
            // for a second: asked at 0.0 s, it still serves at 0.4 s and is fetched again at 1.0
            // s. RouteCommand drops it earlier, so a Copy enables Paste at the next update.
            if (!m_clipFormatsKnown || now - m_clipFormatsAt >= std::chrono::seconds(1)) {
                // Without a clipboard set, a temporary one answers.
                m_clipFormats = m_clipboard != nullptr ? m_clipboard->Formats() : CWxRecordClipboard().Formats();
                m_clipFormatsAt = now;
                m_clipFormatsKnown = true;
            }
            s.clipboardFormats = m_clipFormats;
        }
    }
    return s;
}

void CMainFrame::OnUpdateCommandUI(wxUpdateUIEvent& event)
{
    const int id = CommandOfWxId(event.GetId());
    // Recent-file items need no full state: they are enabled when the list has entries and
    // somebody handles the id, which leaves the placeholder of an empty list grey.
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
        event.Enable(m_recent != nullptr && !m_recent->Files().empty() && IsHandled(id));
        return;
    }
    const CCommandState state = BuildCommandState(id);
    CCommandUi ui = DecideCommandUi(id, state);
    // The active pane has the last word: if it supplies its own state for the command, that
    // replaces the general decision.
    if (ICommandTarget* active = PaneTarget(m_activePane); active != nullptr && active->HandlesCommand(id))
        if (auto own = active->OwnCommandUi(id))
            ui = *own;
    event.Enable(ui.enabled);
    if (event.IsCheckable())
        event.Check(ui.checked);
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event)
{
    // Filled on opening, so that files opened or saved since the last time appear; the other menus
    // are left as they are.
    if (event.GetMenu() == m_fileMenu)
        FillRecentFiles(m_fileMenu);
    event.Skip();
}

// Replaces the recent-file items in place. At least one item stays in the range, a file or the
// placeholder, because its position is how the next call finds the spot. The list must not be
// longer than the id range from ID_FILE_MRU_FIRST to ID_FILE_MRU_LAST, or the surplus items would
// not be found and removed.
void CMainFrame::FillRecentFiles(wxMenu* fileMenu)
{
    if (fileMenu == nullptr)
        return;
    // The slot of the list: the position of the first recent-file item.
    int position = -1;
    for (int id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id) {
        wxMenuItem* item = fileMenu->FindChildItem(WxIdOfCommand(id));
        if (item == nullptr)
            continue;
        // Taken from the first item found and before it is destroyed; the ones removed later stand
        // behind it, so the position stays right.
        if (position < 0)
            position = fileMenu->GetMenuItems().IndexOf(item);
        fileMenu->Destroy(item);
    }
    if (position < 0)
        return;
    if (m_recent == nullptr || m_recent->Files().empty()) {
        fileMenu->Insert(static_cast<size_t>(position), WxIdOfCommand(ID_FILE_MRU_FIRST), Tr("Recent File"));
        return;
    }
    int n = 0;
    for (const auto& path : m_recent->Files()) {
        const wxString label = wxString::Format("&%d %s", n + 1, ToWx(path));
        // With three files and position 5, the items go to 5, 6 and 7 under the first three ids,
        // labelled from 1.
        fileMenu->Insert(static_cast<size_t>(position + n), WxIdOfCommand(ID_FILE_MRU_FIRST + n), label);
        ++n;
    }
}

// ----- status bar

void CMainFrame::SetPaneTextFit(int pane, const wxString& text)
{
    wxStatusBar* status = GetStatusBar();
    if (status == nullptr)
        return;
    // Panes 1 to 3 are kept at index 0 to 2. Pane 0 has no entry because it takes what the others
    // leave.
    if (pane > 0 && pane < kStatusPanes)
        m_fittedPaneWidths[static_cast<std::size_t>(pane - 1)] = status->GetTextExtent(text).x + kPaneTextMargin;
    // Widths first, so that the text lands in a field already made for it.
    ApplyStatusWidths();
    status->SetStatusText(text, pane);
}

void CMainFrame::ApplyStatusWidths()
{
    wxStatusBar* status = GetStatusBar();
    if (status == nullptr)
        return;
    // Pane 0 keeps room for the idle text however narrow the frame is. The bar's borders and
    // gaps take their share too: what the first layout leaves short is asked for once more.
    const int barWidth = status->GetClientSize().x;
    const int wanted = status->GetTextExtent(ToWx(LoadResString(IDS_READY))).x + kPaneTextMargin;
    std::vector<int> widths = StatusPaneWidths(barWidth, wanted, m_fittedPaneWidths);
    status->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    wxRect pane0;
    if (status->GetFieldRect(0, pane0) && pane0.width < wanted) {
        // Asks for the missing part on top: if 60 was wanted and the field came out 52 wide, 2 *
        // 60 - 52 = 68 is requested, which is 60 plus the 8 that were lost.
        widths = StatusPaneWidths(barWidth, 2 * wanted - pane0.width, m_fittedPaneWidths);
        status->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    }
}

// Called at each idle moment, so it measures and sets the item count only when that has changed.
// With force it also sets panes 2 and 3, whose texts change with the language only.
void CMainFrame::UpdateStatusPanes(bool force)
{
    const int total = g_nTotalItems;
    if (force || total != m_shownTotalItems) {
        m_shownTotalItems = total;
        SetPaneTextFit(1, ToWx(FormatText(LoadResString(IDS_TOTAL_ITEMS), {IntToText(total)})));
    }
    if (force) {
        SetPaneTextFit(2, ToWx(FormatText(LoadResString(IDS_VALID_ITEMS), {IntToText(kValidItemsLimit)})));
        SetPaneTextFit(3, ToWx(LoadResString(IDS_VELMORA_MODBUS_GATEWAY_CONFIGURATION_AND_MONITORING)));
    }
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    // The count is a plain global that announces no change, so it is compared here.
    UpdateStatusPanes(false);
    UpdateTitle();  // the document's title follows its path and modified mark
    event.Skip();
}

bool CMainFrame::ToggleMonitorMode()
{
    // Switching under a running monitor would change its target mid-run.
    if (g_bMonitoring)
        return false;
    // Any value other than MONITOR_LOCAL turns into MONITOR_LOCAL.
    g_nMonitorMode = g_nMonitorMode == MONITOR_LOCAL ? MONITOR_REMOTE : MONITOR_LOCAL;
    return true;
}

void CMainFrame::OnStatusDoubleClick(wxMouseEvent& event)
{
    wxRect pane;
    // Only pane 1, the item count, reacts. The handler is bound to the status bar, so the mouse
    // position and the field's rectangle share its coordinates.
    if (GetStatusBar()->GetFieldRect(1, pane) && pane.Contains(event.GetPosition()))
        ToggleMonitorMode();
    event.Skip();
}

// ----- help, files, close

void CMainFrame::OpenHelpDocument(StringId stringId)
{
    wxBusyCursor wait;
    const std::string path = HelpDocumentPath(LoadResString(stringId));
    // A help document that is missing or has no viewer is passed over without a message.
    std::error_code ec;
    // With the error code a bad path gives false and throws nothing.
    if (std::filesystem::is_regular_file(path, ec)) {
        // Silences wxWidgets' own messages until the end of this block, in case the launch fails.
        wxLogNull quiet;
        wxLaunchDefaultApplication(ToWx(path));
    }
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    if (m_document == nullptr || event.GetNumberOfFiles() <= 0)
        return;
    // Like File Open: a modified project is offered for saving first.
    if (!m_document->CanClose())
        return;
    // Several files may be dropped at once; the first is opened and the rest are ignored.
    m_document->OpenProject(FromWx(event.GetFiles()[0]));
    UpdateTitle();
}

// Asks the document first, then stops the workers, stores the placement and destroys the frame. If
// the close cannot be vetoed, as when the session is ending, the question is left out.
void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (m_closing) {
        event.Skip();
        return;
    }
    if (m_document != nullptr && event.CanVeto() && !m_document->CanClose()) {
        event.Veto();
        return;
    }
    // Set before the workers are stopped, so that another close event in the meantime neither asks
    // again nor stops them twice; the destructor reads it for the same reason.
    m_closing = true;
    if (m_activated && m_stopWorkers)
        m_stopWorkers();
    // Must come before Destroy, as it reads the splitters and bars.
    StorePlacement();
    Destroy();
}
