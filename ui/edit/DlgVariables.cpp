/*
 * Shows the internal tags in a virtual list and runs the commands on them. CVariableList holds the
 * rows, and the list control asks it for the text of a cell when it needs one, so a change to the
 * rows must be followed by ShowRows() or a refresh. Popup menu and shortcut keys meet in one
 * handler that checks CommandEnabled() and then calls RunCommand(). A timer repaints the visible
 * rows during monitoring. PickInternalTag() wraps the dialog for callers who want the name of a
 * chosen tag.
 */
#include "ui/edit/DlgVariables.h"

#include "model/ClipboardRecords.h"
#include "model/Doc.h"
#include "model/Globals.h"
#include "model/StringIds.h"
#include "model/TagItem.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/edit/DlgNewVariable.h"
#include "ui/edit/ObjectDialog.h"
#include "ui/CommandEnabling.h"
#include "ui/RecordClipboard.h"

#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace {

// One hook shared by all instances of the dialog, created on first use.
CDlgVariables::TestHook& Hook()
{
    static CDlgVariables::TestHook hook;
    return hook;
}

constexpr int kRefreshMs = 100;

} // namespace

// The virtual list: a thin adapter that asks the rows for each cell.
class CDlgVariables::CListView : public wxListCtrl {
public:
    // Keeps a reference to the rows and not a copy, so sorting and editing need no transfer of
    // data into the control.
    CListView(wxWindow* parent, const CVariableList& rows)
        : wxListCtrl(parent, ID_LIST, wxDefaultPosition, wxSize(900, 400), wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES),
          m_rows(rows)
    {
        for (int column = 0; column < CVariableList::kColumnCount; ++column)
            AppendColumn(column == 0 ? Tr("ID") : ToWx(CVariableList::ColumnTitle(column)), wxLIST_FORMAT_LEFT,
                         CVariableList::ColumnWidth(column));
    }

    // `item` is a position in the current order of m_rows, so after a sort the same number can
    // stand for another tag.
    wxString OnGetItemText(long item, long column) const override
    {
        return ToWx(m_rows.CellText(static_cast<std::size_t>(item), static_cast<int>(column)));
    }

private:
    const CVariableList& m_rows;
};

CDlgVariables::CDlgVariables(wxWindow* parent, CDoc& doc, IRecordClipboard& clipboard)
    : wxDialog(parent, wxID_ANY, Tr("Internal Tag List"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_doc(doc), m_clipboard(clipboard), m_rows(doc), m_timer(this)
{
    m_list = new CListView(this, m_rows);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    ShowRows();

    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { Pick(); });
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) {
        m_rows.ClickColumn(e.GetColumn());
        ShowRows();
    });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& e) {
        // The row under the mouse is selected before the menu acts on the selection.
        if (e.GetIndex() >= 0 && m_list->GetItemState(e.GetIndex(), wxLIST_STATE_SELECTED) == 0) {
            // A right click outside the selection replaces it, while one inside keeps it. With
            // rows 2, 3 and 5 selected, a click on 3 leaves all three, but a click on 7 leaves
            // only 7.
            for (std::size_t row : SelectedRows())
                m_list->SetItemState(static_cast<long>(row), 0, wxLIST_STATE_SELECTED);
            m_list->SetItemState(e.GetIndex(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
        wxMenu menu;
        menu.Append(ID_POPUP_NEW, Tr("New..."));
        menu.AppendSeparator();
        menu.Append(ID_POPUP_CUT, Tr("Cut\tCtrl+X"));
        menu.Append(ID_POPUP_COPY, Tr("Copy\tCtrl+C"));
        menu.Append(ID_POPUP_PASTE, Tr("Paste\tCtrl+V"));
        menu.Append(ID_POPUP_DELETE, Tr("Delete"));
        menu.AppendSeparator();
        menu.Append(ID_POPUP_PROPERTIES, Tr("Properties..."));
        for (int id : {ID_POPUP_NEW, ID_POPUP_CUT, ID_POPUP_COPY, ID_POPUP_PASTE, ID_POPUP_DELETE, ID_POPUP_PROPERTIES})
            menu.Enable(id, CommandEnabled(id));
        PopupMenu(&menu);
    });
    // Shortcut keys arrive here as menu events without the popup having been opened, so its greyed
    // entries cannot stop them and the command is tested again. The ids of the popup commands must
    // lie between ID_POPUP_NEW and ID_POPUP_PASTE to reach this handler.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
        if (CommandEnabled(e.GetId()))
            RunCommand(e.GetId());
    }, ID_POPUP_NEW, ID_POPUP_PASTE);
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'X', ID_POPUP_CUT}, {wxACCEL_CTRL, 'C', ID_POPUP_COPY},
                                 {wxACCEL_CTRL, 'V', ID_POPUP_PASTE}, {wxACCEL_NORMAL, WXK_DELETE, ID_POPUP_DELETE}};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    m_timer.Start(kRefreshMs);
    CentreOnParent();
}

void CDlgVariables::SetTestHook(TestHook hook)
{
    Hook() = std::move(hook);
}

int CDlgVariables::RunModal()
{
    // ShowModal() blocks, so the hook is queued beforehand and runs inside the modal loop. The
    // lambda holds its own copy, which a later SetTestHook() does not affect.
    if (TestHook hook = Hook())
        CallAfter([this, hook] { hook(*this); });
    const int result = ShowModal();
    m_timer.Stop();
    return result;
}

// Needed after each change to the rows: the control only asks for cells below the item count it
// was told. The refresh covers changes that keep the count, such as a sort.
void CDlgVariables::ShowRows()
{
    m_list->SetItemCount(static_cast<long>(m_rows.Count()));
    m_list->Refresh();
}

void CDlgVariables::OnTimer()
{
    // Only the rows in view are repainted, and only while live values can change.
    if (!g_bMonitoring || m_rows.Count() == 0)
        return;
    const long top = m_list->GetTopItem();
    // Ends one row past the full page to include a partly visible row, but not past the last tag.
    // With top 10, 20 rows per page and 25 tags, rows 10 to 24 are repainted.
    const long last = std::min<long>(top + m_list->GetCountPerPage(), static_cast<long>(m_rows.Count()) - 1);
    if (top >= 0 && last >= top)
        m_list->RefreshItems(top, last);
}

// Walks the selection from the top until GetNextItem() returns -1, so the rows come in ascending
// order and front() is the uppermost selected one.
std::vector<std::size_t> CDlgVariables::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = m_list->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<std::size_t>(item));
    return rows;
}

// Decides both for the popup menu and for the handler that runs commands. Paste depends on the
// clipboard holding tag records, the editing commands on a selection, and an unknown id is
// refused.
bool CDlgVariables::CommandEnabled(int id)
{
    switch (id) {
    case ID_POPUP_NEW:
        return true;
    case ID_POPUP_PASTE:
        return (m_clipboard.Formats() & CLIP_ITEM) != 0;
    case ID_POPUP_CUT:
    case ID_POPUP_COPY:
    case ID_POPUP_DELETE:
    case ID_POPUP_PROPERTIES:
        return m_list->GetSelectedItemCount() > 0;
    default:
        return false;
    }
}

void CDlgVariables::RunCommand(int id)
{
    const std::vector<std::size_t> selected = SelectedRows();
    switch (id) {
    case ID_POPUP_NEW: {
        // The parent is set first because the dialog expects it. Until AddNew() takes the tag
        // over, this pointer owns it, so cancelling destroys the record; the dialog, declared
        // later, goes first and never outlives the tag it refers to.
        auto tag = std::make_unique<CTagItem>();
        tag->SetParent(&m_doc.VariableDevice());
        CDlgNewVariable dialog(this, m_doc, *tag, true);
        if (dialog.RunModal() != wxID_OK)
            return;
        const std::size_t row = m_rows.AddNew(std::move(tag));
        ShowRows();
        m_list->EnsureVisible(static_cast<long>(row));
        break;
    }
    case ID_POPUP_PROPERTIES: {
        // With several rows selected, only the uppermost is edited.
        CTagItem* tag = selected.empty() ? nullptr : m_rows.Row(selected.front());
        if (!tag)
            return;
        CDlgNewVariable dialog(this, m_doc, *tag, false);
        if (dialog.RunModal() == wxID_OK) {
            m_doc.SetModified(true);
            m_list->Refresh();
        }
        break;
    }
    case ID_POPUP_DELETE:
    case ID_POPUP_CUT:
        if ((id == ID_POPUP_CUT ? m_rows.Cut(selected, m_clipboard) : m_rows.Delete(selected)) > 0) {
            // The control remembers selected positions, not tags. If row 2 were removed and stayed
            // selected, the tag that moved up from row 3 would appear selected and be hit by the
            // next command.
            for (std::size_t row : SelectedRows())
                m_list->SetItemState(static_cast<long>(row), 0, wxLIST_STATE_SELECTED);
            ShowRows();
        }
        break;
    case ID_POPUP_COPY:
        m_rows.Copy(selected, m_clipboard);
        break;
    case ID_POPUP_PASTE:
        if (m_rows.Paste(m_clipboard) > 0) {
            ShowRows();
            // Scrolls to the last row, and only when at least one tag was pasted.
            m_list->EnsureVisible(static_cast<long>(m_rows.Count()) - 1);
        }
        break;
    default:
        break;
    }
}

// Closes with OK only if the uppermost selected row yields a tag; otherwise the user is told to
// select one and the dialog stays open. The name is stored before closing, as callers read it once
// the dialog has ended.
void CDlgVariables::Pick()
{
    const std::vector<std::size_t> selected = SelectedRows();
    if (selected.empty() || !m_rows.Row(selected.front())) {
        ShowRefusal(IDS_EDIT_SELECT_TAG_NAME);
        return;
    }
    m_selectedName = m_rows.PickText(selected.front());
    EndDialogWith(*this, wxID_OK);
}

std::optional<std::string> PickInternalTag(wxWindow* parent, CDoc& doc)
{
    // Declared before the dialog, which works on it through the interface, so it is destroyed
    // after the dialog.
    CWxRecordClipboard clipboard;
    CDlgVariables dialog(parent, doc, clipboard);
    // An empty name counts as no choice, so a returned string is never empty.
    if (dialog.RunModal() != wxID_OK || dialog.SelectedName().empty())
        return std::nullopt;
    return dialog.SelectedName();
}
