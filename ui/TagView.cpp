#include "ui/TagView.h"

#include "model/Device.h"
#include "model/Doc.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "platform/Profile.h"
#include "ui/TagColumns.h"
#include "ui/WxText.h"

#include <wx/utils.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kSection = "Item View";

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

    m_doc.Subscribe(this);

    m_thread = std::make_unique<CMonitorThread>(m_client, [poster = m_anchor.Poster(), this](CReadOutcome outcome) {
        // Worker thread: only the hand-over to the GUI thread happens here.
        poster.Post([this, outcome = std::move(outcome)] { OnReadOutcome(outcome); });
    });
    HandOverItems();
    m_thread->Start();
    m_timer.Start(m_updateInterval);
}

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
        SetColumnWidth(column, StoredColumnWidth(profile, column, TagColumnDefaultWidth(column, true)));
    }
}

// ----- the rows

wxString CTagView::OnGetItemText(long item, long column) const
{
    if (item < 0 || static_cast<std::size_t>(item) >= m_items.size())
        return {};
    return ToWx(TagCellText(*m_items[static_cast<std::size_t>(item)], static_cast<int>(column)));
}

void CTagView::ClearItems()
{
    m_items.clear();
    m_listedNode = nullptr;
    SetItemCount(0);
    Refresh();
}

void CTagView::AppendTags(std::span<CTagItem* const> tags)
{
    for (CTagItem* tag : tags)
        if (tag != nullptr)
            m_items.push_back(tag);
}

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
    HandOverItems();
}

void CTagView::HandOverItems()
{
    // A list that is not on screen has the monitoring thread read nothing at all.
    m_thread->SetItems(IsShownOnScreen() ? BuildReadItemNames(m_doc, m_items) : std::vector<std::string>());
}

void CTagView::OnReadOutcome(const CReadOutcome& outcome)
{
    // Only the records change here: the repaint tick shows the new values. Repainting the whole
    // list on every Read as well would paint all rows, columns and the header twice a second.
    ApplyReadOutcome(m_doc, outcome, m_thread->Session(), m_thread->ListVersion());
}

// ----- sorting

void CTagView::SortRows()
{
    if (m_items.empty())
        return;
    std::vector<CTagItem*> selected;
    CTagItem* focused = nullptr;
    const long focusRow = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    for (long row = NextSelected(-1); row != -1; row = NextSelected(row)) {
        selected.push_back(m_items[static_cast<std::size_t>(row)]);
        if (row == focusRow && focused == nullptr)
            focused = m_items[static_cast<std::size_t>(row)];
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
    HandOverItems();
    if (!IsShownOnScreen() || m_items.empty())
        return;
    // Only the value area: from the end of the name column to the right edge.
    const int x = GetColumnWidth(TAGCOL_NAME);
    const wxSize client = GetClientSize();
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
    int left = -GetScrollPos(wxHORIZONTAL);
    for (int c = 0; c < kTagColumnCount; ++c) {
        const int width = GetColumnWidth(c);
        if (event.GetX() >= left && event.GetX() < left + width) {
            column = c;
            break;
        }
        left += width;
    }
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
    if (event.GetKeyCode() == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    event.Skip();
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

bool CTagView::HandlesCommand(int id) const
{
    return IsTagWriteCommand(id);
}

std::optional<CCommandUi> CTagView::OwnCommandUi(int id) const
{
    return DecideTagWriteUi(id, GetSelectedTags(), g_bMonitoring);
}

bool CTagView::ExecuteCommand(int id)
{
    return RunTagWriteCommand(id, GetSelectedTags(), m_askValue, m_postWrite);
}
