/*
 * Shows the event log as a virtual list: the control stores no rows and asks the OnGetItem
 * functions, which read m_model, for what it draws. AddEvent only queues an entry in the model.
 * The timer then calls MovePendingEntries on the GUI thread, which turns queued entries into shown
 * rows and gives the list its new count. Choices in the context menu run through ExecuteCommand,
 * the same entry the frame uses for routed commands, and the destructor writes the column widths
 * and the errors-only flag back to the profile.
 */
#include "ui/EventView.h"

#include "model/LogExport.h"
#include "model/StringTable.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "ui/CommandIds.h"
#include "ui/Translate.h"
#include "ui/WxText.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

namespace {

// Within this section the column widths are stored under the keys "0", "1" and "2".
constexpr const char* kSection = "Event View";
constexpr int kTimerPeriodMs = 100;
constexpr StringId kColumnTitles[3] = {IDS_DATE, IDS_TIME, IDS_EVENT};
constexpr int kCreationWidth = 120;
constexpr int kLanguageChangeWidths[3] = {120, 120, 80};

// Returns def when there is no profile or no stored value. A negative width, stored or passed as
// def, becomes 120, while a stored 0 stays 0.
int StoredWidth(int column, int def)
{
    const CProfile* profile = AppProfile();
    const int width = profile != nullptr ? profile->GetInt(kSection, std::to_string(column), def) : def;
    return width < 0 ? kCreationWidth : width;
}

} // namespace

CEventView::CEventView(wxWindow* parent)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | wxLC_NO_SORT_HEADER | wxBORDER_SIMPLE |
                     wxWANTS_CHARS),
      m_timer(this)
{
    const wxSize iconSize(16, 16);
    m_images = std::make_unique<wxImageList>(16, 16, true, 4);
    // One image per entry type, in type order.
    m_images->Add(wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_LIST, iconSize));
    // The position in the list is the entry type that OnGetItemImage returns, so the order of
    // these calls must not change.
    m_images->Add(wxArtProvider::GetBitmap(wxART_ERROR, wxART_LIST, iconSize));
    m_images->Add(wxArtProvider::GetBitmap(wxART_GO_FORWARD, wxART_LIST, iconSize));
    m_images->Add(wxArtProvider::GetBitmap(wxART_GO_BACK, wxART_LIST, iconSize));
    // SetImageList does not take ownership; m_images must keep the icons alive as long as the list
    // draws them.
    SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    m_errorAttr = std::make_unique<wxItemAttr>();
    m_errorAttr->SetTextColour(*wxRED);

    for (int c = 0; c < 3; ++c)
        AppendColumn(ToWx(LoadResString(kColumnTitles[c])), wxLIST_FORMAT_LEFT, StoredWidth(c, kCreationWidth));

    const CProfile* profile = AppProfile();
    if (profile != nullptr)
        m_model.SetErrorsOnly(profile->GetInt(kSection, "Log Errors Only", 0) != 0);
    // Until the user has sized it, the text column takes the width the date and time leave.
    m_fillTextColumn = profile == nullptr || profile->GetInt(kSection, "2", -1) < 0;
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (m_fillTextColumn) {
            // With date and time at 120 each, a client width of 600 leaves 360 for the text; a
            // width of 300 would leave 60 and is raised to 120.
            const int rest = GetClientSize().x - GetColumnWidth(0) - GetColumnWidth(1);
            SetColumnWidth(2, std::max(kCreationWidth, rest));
        }
    });
    Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
        // From the first drag of a column border on, resizing the pane no longer overrides the
        // widths.
        m_fillTextColumn = false;
        event.Skip();
    });

    Bind(wxEVT_TIMER, &CEventView::OnTimer, this, m_timer.GetId());
    Bind(wxEVT_KEY_DOWN, &CEventView::OnKeyDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CEventView::OnRightDown, this);
    // Registered after the errors-only flag is set, since entries may be posted from other threads
    // from here on.
    RegisterEventSink(this);
    m_timer.Start(kTimerPeriodMs);
}

CEventView::~CEventView()
{
    // The sink goes first, because AddEvent writes into m_model, which is destroyed after this
    // body. The layout can still be read here, as the list control itself is destroyed later.
    UnregisterEventSink(this);
    m_timer.Stop();
    StoreLayout();
}

void CEventView::StoreLayout()
{
    // The layout is written at most once in the life of the view.
    if (m_layoutStored)
        return;
    m_layoutStored = true;
    CProfile* profile = AppProfile();
    if (profile == nullptr)
        return;
    for (int c = 0; c < GetColumnCount(); ++c)
        profile->WriteInt(kSection, std::to_string(c), GetColumnWidth(c));
    profile->WriteInt(kSection, "Log Errors Only", m_model.ErrorsOnly() ? 1 : 0);
}

// Runs on the posting thread, so it must stay free of any window call; the row appears with a
// later timer tick.
void CEventView::AddEvent(int type, const std::string& text)
{
    m_model.Post(type, text);
}

void CEventView::OnTimer(wxTimerEvent&)
{
    MovePendingEntries();
}

void CEventView::MovePendingEntries()
{
    // When nothing was moved, the tick ends here and the list is neither redrawn nor scrolled.
    if (!m_model.MovePending())
        return;
    const long count = static_cast<long>(m_model.ShownCount());
    Freeze();
    // The list must know the new count before it can scroll to the last row, count - 1. Freezing
    // around both steps avoids drawing the state in between.
    SetItemCount(count);
    if (count > 0)
        EnsureVisible(count - 1);
    Thaw();
    Refresh();
}

void CEventView::ResetColumns()
{
    // The bound of 3 guards the two constant arrays. The mask limits SetColumn to the title; the
    // width is set separately, from the profile or else 120, 120 and 80.
    for (int c = 0; c < GetColumnCount() && c < 3; ++c) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        item.SetText(ToWx(LoadResString(kColumnTitles[c])));
        SetColumn(c, item);
        SetColumnWidth(c, StoredWidth(c, kLanguageChangeWidths[c]));
    }
}

wxString CEventView::OnGetItemText(long item, long column) const
{
    if (item < 0)
        return {};
    const auto row = static_cast<std::size_t>(item);
    switch (column) {
    case 0: return ToWx(m_model.DateText(row));
    case 1: return ToWx(m_model.TimeText(row));
    // The text column shows the same string that CopySelection puts on the clipboard.
    case 2: return ToWx(m_model.CopyText(row));
    default: return {};
    }
}

int CEventView::OnGetItemImage(long item) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= m_model.ShownCount())
        return -1;
    const int type = m_model.Shown()[static_cast<std::size_t>(item)].type;
    // Types 0 to 3 index the four icons; another type gets -1, which means no icon.
    return type >= 0 && type < 4 ? type : -1;
}

wxItemAttr* CEventView::OnGetItemAttr(long item) const
{
    // Error rows share one attribute object, which stays owned by m_errorAttr; a null result means
    // the default look.
    if (item >= 0 && static_cast<std::size_t>(item) < m_model.ShownCount() &&
        m_model.Shown()[static_cast<std::size_t>(item)].type == EVENT_ERROR)
        return m_errorAttr.get();
    return nullptr;
}

bool CEventView::HandlesCommand(int id) const
{
    return id == ID_VIEW_CLEAR_MESSAGES || id == ID_VIEW_LOG_ERRORS_ONLY || id == ID_VIEW_SAVE_LOG ||
           id == ID_EDIT_COPY;
}

bool CEventView::ExecuteCommand(int id)
{
    switch (id) {
    case ID_VIEW_CLEAR_MESSAGES:
        Freeze();
        m_model.Clear();
        // The count follows the cleared model at once, so the list does not ask for rows that are
        // gone.
        SetItemCount(0);
        Thaw();
        Refresh();
        return true;
    case ID_VIEW_LOG_ERRORS_ONLY:
        // The flag lives in the model; the menu's check mark reads it from there, and StoreLayout
        // saves it.
        m_model.ToggleErrorsOnly();
        return true;
    case ID_VIEW_SAVE_LOG:
        SaveLog();
        return true;
    case ID_EDIT_COPY:
        CopySelection();
        return true;
    default:
        return false;
    }
}

bool CEventView::SaveLogTo(const std::string& path) const
{
    return WriteLogFile(path, m_model.ExportLines());
}

void CEventView::SaveLog()
{
    wxFileDialog dialog(wxGetTopLevelParent(this), Tr("Save Log"), wxEmptyString, ToWx(LoadResString(IDS_VELMORA)),
                        Tr("Log Files (*.log)|*.log|All files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::string path = FromWx(dialog.GetPath());
    // A name without an extension gets one, so "run1" is written as "run1.log".
    if (!wxFileName(dialog.GetPath()).HasExt())
        path += ".log";
    if (!SaveLogTo(path))
        wxMessageBox(ToWx(FormatText(LoadResString(IDS_FAILED_TO_SAVE_THE_LOG), {path})), ToWx(LoadResString(IDS_VELMORA)),
                     wxOK | wxICON_ERROR, wxGetTopLevelParent(this));
}

void CEventView::CopySelection()
{
    const long row = FirstSelected();
    if (row < 0)
        return;
    // The locker opens the clipboard and closes it when the function returns; if another program
    // holds it, nothing is copied.
    wxClipboardLocker locker;
    if (!locker)
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(ToWx(m_model.CopyText(static_cast<std::size_t>(row)))));
}

void CEventView::OnKeyDown(wxKeyEvent& event)
{
    // Tab is consumed even without a handler; with a modifier such as Shift it falls through to
    // Skip and the default handling.
    if (event.GetKeyCode() == WXK_TAB && !event.HasAnyModifiers()) {
        if (m_nextPane)
            m_nextPane(this);
        return;
    }
    if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) {
        const long row = FirstSelected();
        // The menu opens at the middle of the selected row's label, or at the middle of the pane
        // when no row is selected or its rectangle cannot be had.
        wxPoint at(GetClientSize().x / 2, GetClientSize().y / 2);
        if (row >= 0) {
            // The row is scrolled into view first, so that its rectangle lies inside the pane.
            EnsureVisible(row);
            wxRect rect;
            if (GetItemRect(row, rect, wxLIST_RECT_LABEL))
                at = wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
        ShowContextMenu(at);
        return;
    }
    event.Skip();
}

// The event is not skipped, which keeps the native list from acting on the click.
void CEventView::OnRightDown(wxMouseEvent& event)
{
    // The click leaves the selection as it is.
    ShowContextMenu(event.GetPosition());
}

void CEventView::ShowContextMenu(const wxPoint& clientPoint)
{
    // Texts come from the main menu, so they follow the language in use.
    wxMenuBar* bar = nullptr;
    // If the top-level window is no wxFrame, or the bar lacks the command, the fallback text is
    // used.
    if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this)))
        bar = frame->GetMenuBar();
    auto label = [bar](int id, const char* fallback) {
        wxMenuItem* item = bar != nullptr ? bar->FindItem(WxIdOfCommand(id)) : nullptr;
        return item != nullptr ? item->GetItemLabel() : Tr(fallback);
    };
    // An empty log offers only the errors-only switch; clearing, saving and copying need entries,
    // and copying also needs a selection.
    const bool hasEntries = m_model.ShownCount() > 0;
    wxMenu menu;
    if (hasEntries)
        menu.Append(WxIdOfCommand(ID_VIEW_CLEAR_MESSAGES), label(ID_VIEW_CLEAR_MESSAGES, "Clear Messages"));
    menu.AppendCheckItem(WxIdOfCommand(ID_VIEW_LOG_ERRORS_ONLY), label(ID_VIEW_LOG_ERRORS_ONLY, "Log Errors Only"));
    menu.Check(WxIdOfCommand(ID_VIEW_LOG_ERRORS_ONLY), m_model.ErrorsOnly());
    if (hasEntries) {
        menu.AppendSeparator();
        menu.Append(WxIdOfCommand(ID_VIEW_SAVE_LOG), label(ID_VIEW_SAVE_LOG, "Save Log..."));
        menu.Append(WxIdOfCommand(ID_EDIT_COPY), label(ID_EDIT_COPY, "&Copy"));
        menu.Enable(WxIdOfCommand(ID_EDIT_COPY), HasSelection());
    }
    const int chosen = GetPopupMenuSelectionFromUser(menu, clientPoint);
    if (chosen != wxID_NONE)
        ExecuteCommand(CommandOfWxId(chosen));
}
