/*
 * Shows tag records as rows of a virtual list and gives the monitoring thread the names to read.
 * Document hints reach OnUpdate, which fills, extends or clears m_items, sorts it and hands the
 * names over. Read outcomes are posted back to the GUI thread, change the records, and show when
 * the repaint timer makes the list ask for its cells again. m_items holds borrowed pointers and
 * the row number is the index into it, so the item count must follow each change of its size.
 */
#include "ui/TagView.h"

#include "model/Device.h"
#include "model/Doc.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "platform/Profile.h"
#include "ui/CommandIds.h"
#include "ui/CommandMenu.h"
#include "ui/RecordClipboard.h"
#include "ui/TagColumns.h"
#include "ui/WxText.h"
#include "ui/edit/TagListCommands.h"

#include <wx/utils.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kSection = "Item View";

// The entry is named by the bare column number, so column 3 is kept under "3"; renumbering the
// columns would hand stored widths to other columns.
std::string ColumnEntry(int column)
{
    return std::to_string(column);
}

// The column's width as the profile keeps it; the default without a profile or an entry.
int StoredColumnWidth(const CProfile* profile, int column, int def)
{
    return profile != nullptr ? profile->GetInt(kSection, ColumnEntry(column), def) : def;
}

} // namespace

// The order matters: the thread object must exist before HandOverItems uses it, and the item list
// is set before the thread starts, so that its first round has a list.
CTagView::CTagView(wxWindow* parent, CDoc& doc, IGatewayClient& client)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SIMPLE | wxWANTS_CHARS),
      m_doc(doc), m_client(client), m_timer(this)
{
    const CProfile* profile = AppProfile();
    for (int column = 0; column < kTagColumnCount; ++column)
        AppendColumn(ToWx(LoadResString(TagColumnTitleId(column))), wxLIST_FORMAT_LEFT,
                     StoredColumnWidth(profile, column, TagColumnDefaultWidth(column)));
    if (profile != nullptr) {
        // A stored column outside 0 to 10 is pulled to the nearest end, so 15 becomes 10. An order
        // other than 1 counts as 0, and an interval of 0 or less falls back to 1000.
        m_sortColumn = std::clamp(profile->GetInt(kSection, "Sort Column", 0), 0, kTagColumnCount - 1);
        m_sortOrder = profile->GetInt(kSection, "Sort Order", 0) == 1 ? 1 : 0;
        m_updateInterval = profile->GetInt(kSection, "Update Interval", 1000);
        if (m_updateInterval <= 0)
            m_updateInterval = 1000;
    }
    SetItemCount(0);

    Bind(wxEVT_LIST_COL_CLICK, &CTagView::OnColumnClick, this);
    Bind(wxEVT_TIMER, &CTagView::OnTimer, this, m_timer.GetId());
    Bind(wxEVT_MOTION, &CTagView::OnMotion, this);
    Bind(wxEVT_CHAR, &CTagView::OnKey, this);
    Bind(wxEVT_CONTEXT_MENU, &CTagView::OnContextMenu, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CTagView::OnActivated, this);

    m_doc.Subscribe(this);

    // The poster is captured by value, so the worker does not touch m_anchor itself. The outcome
    // is moved into the posted call, which runs after this callback has returned.
    m_thread = std::make_unique<CMonitorThread>(m_client, [poster = m_anchor.Poster(), this](CReadOutcome outcome) {
        // Worker thread: only the hand-over to the GUI thread happens here.
        poster.Post([this, outcome = std::move(outcome)] { OnReadOutcome(outcome); });
    });
    HandOverItems();
    m_thread->Start();
    m_timer.Start(m_updateInterval);
}

// The timer stops first so that no tick runs during teardown. The widths are read while the
// columns still exist, and the thread stops before the members its callback uses are destroyed.
CTagView::~CTagView()
{
    m_timer.Stop();
    StoreLayout();
    m_thread->Stop();
    m_doc.Unsubscribe(this);
}

void CTagView::StoreLayout()
{
    CProfile* profile = AppProfile();
    if (profile == nullptr)
        return;
    for (int column = 0; column < kTagColumnCount; ++column)
        profile->WriteInt(kSection, ColumnEntry(column), GetColumnWidth(column));
    profile->WriteInt(kSection, "Sort Column", m_sortColumn);
    profile->WriteInt(kSection, "Sort Order", m_sortOrder);
    profile->WriteInt(kSection, "Update Interval", m_updateInterval);
}

void CTagView::ReloadColumnHeadings()
{
    const CProfile* profile = AppProfile();
    for (int column = 0; column < kTagColumnCount; ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        item.SetText(ToWx(LoadResString(TagColumnTitleId(column))));
        SetColumn(column, item);
        // A width stored in the profile wins even after a language change; the language-change
        // default fills in just where the entry is missing.
        SetColumnWidth(column, StoredColumnWidth(profile, column, TagColumnDefaultWidth(column, true)));
    }
}

// ----- the rows

wxString CTagView::OnGetItemText(long item, long column) const
{
    // m_items can change before SetItemCount follows, so a row beyond the vector gets an empty
    // cell instead of an invalid access.
    if (item < 0 || static_cast<std::size_t>(item) >= m_items.size())
        return {};
    return ToWx(TagCellText(*m_items[static_cast<std::size_t>(item)], static_cast<int>(column)));
}

// Drops the pointers without deleting the records. Forgetting m_listedNode as well keeps
// ListsUnder from later walking up from a node that is gone.
void CTagView::ClearItems()
{
    m_items.clear();
    m_listedNode = nullptr;
    SetItemCount(0);
    Refresh();
}

// The caller must call SetItemCount and SortRows afterwards. Null entries are dropped; a tag that
// is already listed is not filtered out.
void CTagView::AppendTags(std::span<CTagItem* const> tags)
{
    for (CTagItem* tag : tags)
        if (tag != nullptr)
            m_items.push_back(tag);
}

// A null node, or one that is not a CGroup, leaves the present rows alone. The count is set before
// SortRows, which works with row numbers.
void CTagView::FillFrom(CTreeNode* node)
{
    auto* group = dynamic_cast<CGroup*>(node);
    if (group == nullptr)
        return;
    Freeze();
    if (!m_items.empty())
        ClearItems();
    for (const auto& tag : group->GetTags())
        m_items.push_back(tag.get());
    m_listedNode = node;
    SetItemCount(static_cast<long>(m_items.size()));
    SortRows();
    Thaw();
}

// Climbs from the listed node, itself included, to the root. With a group listed, the device above
// it gives true and a sibling group false; with nothing listed the answer is false.
bool CTagView::ListsUnder(const CTreeNode* node) const
{
    for (const CTreeNode* n = m_listedNode; n != nullptr; n = n->GetParent()) {
        if (n == node)
            return true;
        if (n->IsRoot())
            break;
    }
    return false;
}

void CTagView::OnUpdate(IDocObserver*, DocHint hint, const CDocUpdate& record)
{
    wxBusyCursor wait;
    switch (hint) {
    case HINT_SELECT_DRIVER:
    case HINT_SELECT_CHANNEL:
    case HINT_CONTENTS_DELETED:
        if (!m_items.empty() || m_listedNode != nullptr)
            ClearItems();
        break;
    case HINT_SELECT_DEVICE:
    case HINT_SELECT_GROUP:
        if (record.node != nullptr)
            FillFrom(record.node);
        break;
    case HINT_TAGS_ADDED:
        Freeze();
        AppendTags(record.tags);
        SetItemCount(static_cast<long>(m_items.size()));
        SortRows();
        Thaw();
        break;
    case HINT_MONITORING:
        // Stopped: a Read still waiting for the gateway has nothing left to bring.
        if (!g_bMonitoring)
            m_thread->CutCallInFlight();
        break;
    case HINT_REMOVE_DRIVER:
    case HINT_REMOVE_CHANNEL:
    case HINT_REMOVE_DEVICE:
    case HINT_REMOVE_GROUP:
        // The rows would point at records about to be deleted.
        if (record.node != nullptr && ListsUnder(record.node))
            ClearItems();
        break;
    default:
        break;
    }
    // Runs after every hint, even one not handled above, so the thread does not go on with the
    // names of rows just cleared.
    HandOverItems();
}

// Called again on each tick, so a list that was hidden or shown is noticed within one update
// interval.
void CTagView::HandOverItems()
{
    // A list that is not on screen has the monitoring thread read nothing at all.
    m_thread->SetItems(IsShownOnScreen() ? BuildReadItemNames(m_doc, m_items) : std::vector<std::string>());
}

// The session and list version are asked for now, not when the Read began, since either may have
// moved on while the outcome waited in the queue.
void CTagView::OnReadOutcome(const CReadOutcome& outcome)
{
    // Only the records change here: the repaint tick shows the new values. Repainting the whole
    // list on every Read as well would paint all rows, columns and the header twice a second.
    ApplyReadOutcome(m_doc, outcome, m_thread->Session(), m_thread->ListVersion());
}

// ----- sorting

void CTagView::SortRows()
{
    // The list control keeps selection and focus by row number, so the selected records are noted,
    // their rows cleared, and each record is looked up again after the sort. If the tags on rows 0
    // and 2 move to rows 4 and 1, rows 4 and 1 end up selected.
    if (m_items.empty())
        return;
    std::vector<CTagItem*> selected;
    CTagItem* focused = nullptr;
    const long focusRow = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    for (long row = NextSelected(-1); row != -1; row = NextSelected(row)) {
        selected.push_back(m_items[static_cast<std::size_t>(row)]);
        if (row == focusRow && focused == nullptr)
            focused = m_items[static_cast<std::size_t>(row)];
        // Clearing this row does not disturb the loop, because NextSelected searches after it.
        SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    SortTags(m_items, m_sortColumn, m_sortOrder);
    for (CTagItem* tag : selected) {
        const auto it = std::find(m_items.begin(), m_items.end(), tag);
        const long row = static_cast<long>(it - m_items.begin());
        if (tag == focused) {
            SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            EnsureVisible(row);
        } else {
            SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
    Refresh();
}

void CTagView::ClickColumn(int column)
{
    if (column < 0 || column >= kTagColumnCount)
        return;
    // Sorted by column 3 in order 0, a click on 3 gives order 1; a click on 5 then sorts by 5,
    // still in order 1.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == 0 ? 1 : 0;
    else
        m_sortColumn = column;
    wxBusyCursor wait;
    SortRows();
}

void CTagView::OnColumnClick(wxListEvent& event)
{
    ClickColumn(event.GetColumn());
}

// ----- the repaint tick and tool tips

void CTagView::Tick()
{
    if (m_beforeTick)
        m_beforeTick();
    // This comes before the visibility check: a hidden list must still pass on an empty name list,
    // or the thread would keep reading the old one.
    HandOverItems();
    if (!IsShownOnScreen() || m_items.empty())
        return;
    // Only the value area: from the end of the name column to the right edge.
    const int x = GetColumnWidth(TAGCOL_NAME);
    const wxSize client = GetClientSize();
    // With a name column of 150 pixels in a client area 600 wide, the 450 pixels from x 150 on are
    // repainted, without erasing the background first.
    if (client.x > x)
        RefreshRect(wxRect(x, 0, client.x - x, client.y), false);
}

void CTagView::OnTimer(wxTimerEvent&)
{
    Tick();
}

void CTagView::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    int column = -1;
    // Columns are laid out from the negative scroll position. At position 40 with widths 100 and
    // 80, column 0 covers x from -40 to 59 and column 1 from 60 to 139, so a pointer at 70 is in
    // column 1.
    int left = -GetScrollPos(wxHORIZONTAL);
    for (int c = 0; c < kTagColumnCount; ++c) {
        const int width = GetColumnWidth(c);
        if (event.GetX() >= left && event.GetX() < left + width) {
            column = c;
            break;
        }
        left += width;
    }
    // Moves inside one cell end here, so its text is built and measured once on entering it.
    if (row == m_tipRow && column == m_tipColumn)
        return;
    m_tipRow = row;
    m_tipColumn = column;
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= m_items.size()) {
        UnsetToolTip();
        return;
    }
    const wxString text = ToWx(TagCellText(*m_items[static_cast<std::size_t>(row)], column));
    // A cell whose text nearly fills it gets its full text as the tip.
    if (CellTextNeedsTip(GetTextExtent(text).x, GetColumnWidth(column)))
        SetToolTip(text.Left(kTagTipMaxChars));
    else
        UnsetToolTip();
}

void CTagView::OnKey(wxKeyEvent& event)
{
    // Keys handled here are not skipped, so the control does not act on them too. Tab without a
    // next-pane handler falls back to the wx navigation.
    switch (event.GetKeyCode()) {
    case WXK_TAB:
        if (m_nextPane)
            m_nextPane(this);
        else
            Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    case WXK_SPACE: {
        // The menu of the first selected row, at the centre of its label.
        const long row = NextSelected(-1);
        if (row < 0)
            return;
        EnsureVisible(row);
        wxRect rect;
        if (GetItemRect(row, rect, wxLIST_RECT_LABEL))
            ShowContextMenu(row, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        return;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (GetSelectedCount() > 0)
            ExecuteCommand(ID_EDIT_PROPERTIES);
        return;
    default:
        event.Skip();
    }
}

void CTagView::OnActivated(wxListEvent&)
{
    // A double click or Enter on a row.
    ExecuteCommand(ID_EDIT_PROPERTIES);
}

void CTagView::OnContextMenu(wxContextMenuEvent& event)
{
    // The event may come from a child window whose client origin differs from the list's. The hit
    // test uses the source's coordinates, and the menu position is then converted to the list's
    // own.
    wxWindow* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (source == nullptr)
        source = this;
    wxPoint at = event.GetPosition();
    long row = -1;
    if (at == wxDefaultPosition) {
        // From the keyboard: the first selected row's menu.
        row = NextSelected(-1);
        wxRect rect;
        at = row >= 0 && GetItemRect(row, rect, wxLIST_RECT_LABEL) ? rect.GetPosition() : wxPoint(0, 0);
    } else {
        at = source->ScreenToClient(at);
        int flags = 0;
        row = HitTest(at, flags);
        if (source != this)
            at = ScreenToClient(source->ClientToScreen(at));
    }
    ShowContextMenu(row, at);
}

void CTagView::SelectOnly(long row)
{
    // The wanted row is left out, so it does not lose its selection and regain it; -1 clears the
    // whole selection.
    for (long r = NextSelected(-1); r != -1; r = NextSelected(r))
        if (r != row)
            SetItemState(r, 0, wxLIST_STATE_SELECTED);
    if (row >= 0)
        SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CTagView::SelectForContextMenu(long hitRow)
{
    // With rows 2, 3 and 4 selected, a hit on 3 keeps all three, a hit on 7 leaves 7 alone
    // selected, and -1 leaves none.
    if (hitRow < 0 || static_cast<std::size_t>(hitRow) >= m_items.size())
        SelectOnly(-1);
    else if (GetItemState(hitRow, wxLIST_STATE_SELECTED) == 0)
        SelectOnly(hitRow);  // the menu acts on the row clicked, never on another selection
}

void CTagView::ShowContextMenu(long hitRow, const wxPoint& at)
{
    // The selection settles first, because the count and the flags of the menu state below are
    // taken from it.
    SelectForContextMenu(hitRow);
    if (m_commands == nullptr)
        return;
    CTagListMenuState state;
    state.hasCurrentNode = m_doc.GetCurrentNode() != nullptr;
    state.selectedCount = GetSelectedCount();
    state.clipboardHasTags = m_clipboard != nullptr && (m_clipboard->Formats() & CLIP_ITEM) != 0;
    state.monitoring = g_bMonitoring;
    if (const CTagItem* tag = SingleSelected()) {
        state.singleWritable = tag->Writable;
        state.singleDigital = tag->Digital;
    }
    SetFocus();  // the commands go to the active pane first
    const int chosen = ShowCommandMenu(this, TagListMenuCommands(state), at);
    if (chosen != 0) {
        if (m_route)
            m_route(chosen);
        else
            ExecuteCommand(chosen);
    }
}

// ----- selection and commands

std::vector<CTagItem*> CTagView::GetSelectedTags() const
{
    std::vector<CTagItem*> tags;
    for (long row = NextSelected(-1); row != -1; row = NextSelected(row))
        if (static_cast<std::size_t>(row) < m_items.size())
            tags.push_back(m_items[static_cast<std::size_t>(row)]);
    return tags;
}

CTagItem* CTagView::SingleSelected() const
{
    const std::vector<CTagItem*> tags = GetSelectedTags();
    return tags.size() == 1 ? tags.front() : nullptr;
}

void CTagView::SetCommands(CTagListCommands* commands, IRecordClipboard* clipboard)
{
    m_commands = commands;
    m_clipboard = clipboard;
}

// These ids and the cases in ExecuteCommand must agree: an id listed here alone would count as
// handled without doing anything, and one listed there alone would not get past the first check.
bool CTagView::HandlesCommand(int id) const
{
    if (m_commands == nullptr)
        return false;
    switch (id) {
    case ID_EDIT_NEW_TAG:
    case ID_EDIT_DELETE:
    case ID_EDIT_PROPERTIES:
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
    case ID_TOOLS_SET0:
    case ID_TOOLS_SET1:
    case ID_TOOLS_SET_VALUE:
    case ID_TOOLS_EXPORT_EXCEL:
    case ID_TOOLS_IMPORT_EXCEL:
    case ID_VIEW_UPDATE_INTERVAL:
        return true;
    default:
        return false;
    }
}

void CTagView::FillCommandState(CCommandState& state) const
{
    state.tagListSelectedCount = GetSelectedCount();
    if (const CTagItem* tag = SingleSelected()) {
        state.tagListSelectionWritable = tag->Writable;
        state.tagListSelectionDigital = tag->Digital;
    }
}

bool CTagView::ExecuteCommand(int id)
{
    if (!HandlesCommand(id))
        return false;
    const std::vector<CTagItem*> selected = GetSelectedTags();
    switch (id) {
    case ID_EDIT_NEW_TAG:
        m_commands->NewTag();
        break;
    case ID_EDIT_DELETE:
        m_commands->Delete(selected);
        break;
    case ID_EDIT_PROPERTIES:
        if (m_commands->Properties(selected))
            Refresh();
        break;
    case ID_EDIT_COPY:
        m_commands->Copy(selected);
        break;
    case ID_EDIT_CUT:
        m_commands->Cut(selected);
        break;
    case ID_EDIT_PASTE:
        m_commands->Paste();
        break;
    case ID_TOOLS_SET0:
    case ID_TOOLS_SET1:
    case ID_TOOLS_SET_VALUE:
        m_commands->Write(id, selected);
        break;
    case ID_TOOLS_EXPORT_EXCEL: {
        // Export takes the listed tags in the order shown, not the selection.
        const std::vector<const CTagItem*> listed(m_items.begin(), m_items.end());
        m_commands->Export(listed);
        break;
    }
    case ID_TOOLS_IMPORT_EXCEL:
        m_commands->Import();
        break;
    case ID_VIEW_UPDATE_INTERVAL:
        // An empty result keeps the running timer. A new interval takes effect through the restart
        // and reaches the profile when the destructor stores the layout.
        if (const std::optional<int> interval = m_commands->UpdateInterval(m_updateInterval)) {
            m_updateInterval = *interval;
            m_timer.Stop();
            m_timer.Start(m_updateInterval);
        }
        break;
    default:
        break;
    }
    HandOverItems();
    return true;
}
