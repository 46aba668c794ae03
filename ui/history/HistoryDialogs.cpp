/*
 * Lets the user collect history tags in a list and read, chart, print, export or delete their
 * stored data. The query window owns the row model and lends its client to the dialogs it opens:
 * the tag list adds rows back to it, and the range chosen for reading feeds the data list. Fetches
 * run on a worker thread that posts each record to the GUI thread, where a list and its backing
 * vector grow together. Both dialogs with a worker stop and join it before their members go.
 */
#include "ui/history/HistoryDialogs.h"

#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/history/DlgBarChart.h"
#include "ui/history/WxPrinting.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/timectrl.h>
#include <wx/valgen.h>
#include <wx/valnum.h>

namespace {

const long kReportStyle = wxLC_REPORT | wxLC_HRULES | wxLC_VRULES;

// The picked date and time as "%Y-%m-%d %H:%M:%S".
std::string PickedText(const wxDatePickerCtrl* date, const wxTimePickerCtrl* time)
{
    // Each picker contributes only its own half, giving for instance "2024-03-05 14:07:09", the
    // form HistorySecondsOf reads.
    return FromWx(date->GetValue().Format("%Y-%m-%d") + " " + time->GetValue().Format("%H:%M:%S"));
}

// Sets both pickers from a stored "%Y-%m-%d %H:%M:%S"; a text that does not parse leaves them.
void SetPicked(wxDatePickerCtrl* date, wxTimePickerCtrl* time, const std::string& text)
{
    wxDateTime value;
    wxString::const_iterator end;
    const wxString wide = ToWx(text);
    // ParseFormat can succeed on the front part of a text, so end must also reach the end of it;
    // "2024-03-05 14:07:09x" is refused.
    if (text.empty() || !value.ParseFormat(wide, "%Y-%m-%d %H:%M:%S", &end) || end != wide.end())
        return;
    date->SetValue(value);
    time->SetValue(value);
}

void SetNow(wxDatePickerCtrl* date, wxTimePickerCtrl* time)
{
    date->SetValue(wxDateTime::Now());
    time->SetValue(wxDateTime::Now());
}

std::string ProfileText(const char* section, const char* entry)
{
    // Without a profile the result is empty, which SetPicked ignores, so the pickers keep their
    // initial values.
    const CProfile* profile = AppProfile();
    return profile != nullptr ? profile->GetString(section, entry) : std::string();
}

// A row of From and To pickers.
wxSizer* RangeRows(wxWindow* parent, wxDatePickerCtrl*& fromDate, wxTimePickerCtrl*& fromTime,
                   wxDatePickerCtrl*& toDate, wxTimePickerCtrl*& toTime)
{
    // Three columns with gaps of 4: the six Adds fill two rows of label, date and time. The
    // pickers are created in From, To order, which sets the tab order, and are handed back through
    // the reference parameters.
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    fromDate = new wxDatePickerCtrl(parent, 1274);
    fromTime = new wxTimePickerCtrl(parent, 1275);
    toDate = new wxDatePickerCtrl(parent, 1276);
    toTime = new wxTimePickerCtrl(parent, 1277);
    grid->Add(new wxStaticText(parent, wxID_ANY, Tr("From:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(fromDate);
    grid->Add(fromTime);
    grid->Add(new wxStaticText(parent, wxID_ANY, Tr("To:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(toDate);
    grid->Add(toTime);
    return grid;
}

} // namespace

// ---- Query History -------------------------------------------------------------------------

CDlgSQLHistoryQuery::CDlgSQLHistoryQuery(wxWindow* parent, IHistoryClient& client)
    : CDlgReSizeBase(parent, Tr("Query History"), wxSize(700, 400)), m_client(client)
{
    const wxSize c = GetClientSize();
    m_list = new wxListCtrl(this, 1003, wxPoint(0, 0), c, kReportStyle);
    m_list->AppendColumn(Tr("ID"), wxLIST_FORMAT_LEFT, 50);
    m_list->AppendColumn(Tr("History Tag"), wxLIST_FORMAT_LEFT, 200);
    m_list->AppendColumn(Tr("DataType"), wxLIST_FORMAT_LEFT, 100);
    // The first three columns take 50 + 200 + 100 = 350 pixels and the description gets the rest:
    // 330 for a client width of 680, and at least 50.
    m_list->AppendColumn(Tr("Description"), wxLIST_FORMAT_LEFT, std::max(50, c.GetWidth() - 350));
    InitLayout();
    AddAnchor(m_list, ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH);
    m_list->Bind(wxEVT_CONTEXT_MENU, &CDlgSQLHistoryQuery::OnContextMenu, this);
    // A right click on a row that is already selected keeps a multiple selection, so Remove can
    // take all of it; a click on another row replaces the selection with that row.
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent& event) {
        // The clicked row is selected before its menu opens, so the menu acts on it.
        if (m_list->GetItemState(event.GetIndex(), wxLIST_STATE_SELECTED) == 0) {
            for (long i = -1; (i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
                m_list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
            m_list->SetItemState(event.GetIndex(), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
        event.Skip();
    });
}

// The model assigns the ID, so the tag is added there first and the row read back. Both sides
// append at the end, which keeps list index and m_rows position equal; RunCommand and
// RemoveSelected rely on that. A tag added twice gets two rows.
void CDlgSQLHistoryQuery::AddHistoryTag(const CHistoryTag& tag)
{
    m_rows.Add(tag);
    const auto& row = m_rows.Rows().back();
    const long index = m_list->GetItemCount();
    m_list->InsertItem(index, wxString::Format("%d", row.id));
    m_list->SetItem(index, 1, ToWx(tag.name));
    m_list->SetItem(index, 2, ToWx(tag.dataType));
    m_list->SetItem(index, 3, ToWx(tag.description));
}

// Rebuilds the list from the model in model order, showing the stored IDs rather than new ones.
// The selection is lost, so the row commands stay disabled until a row is picked again.
void CDlgSQLHistoryQuery::FillList()
{
    m_list->DeleteAllItems();
    long index = 0;
    for (const auto& row : m_rows.Rows()) {
        m_list->InsertItem(index, wxString::Format("%d", row.id));
        m_list->SetItem(index, 1, ToWx(row.tag.name));
        m_list->SetItem(index, 2, ToWx(row.tag.dataType));
        m_list->SetItem(index, 3, ToWx(row.tag.description));
        ++index;
    }
}

long CDlgSQLHistoryQuery::FirstSelected() const
{
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

// Collects the indexes before erasing anything, because they serve as positions in m_rows and
// those shift as rows go. FillList then brings the list back in step.
void CDlgSQLHistoryQuery::RemoveSelected()
{
    CWaitCursor wait;
    std::vector<std::size_t> selected;
    for (long i = -1; (i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        selected.push_back(static_cast<std::size_t>(i));
    m_rows.Remove(selected);
    FillList();
}

bool CDlgSQLHistoryQuery::CommandEnabled(int id) const
{
    return id == ID_HISTORY_BROWSE || FirstSelected() >= 0;
}

// Can be called without the menu, so it repeats the enabled check; past it, first is a real row
// for the commands that need one. View and delete use the first selected row, while remove takes
// the whole selection.
void CDlgSQLHistoryQuery::RunCommand(int id)
{
    if (!CommandEnabled(id))
        return;
    const long first = FirstSelected();
    switch (id) {
    case ID_HISTORY_BROWSE: {
        CDlgSQLBrowseList browse(this);
        browse.ShowModal();
        break;
    }
    case ID_HISTORY_REMOVE:
        RemoveSelected();
        break;
    case ID_HISTORY_VIEW_RAW: {
        // Supplies the range and the limits; on Cancel nothing is read. Accept has stored the
        // values by the time wxID_OK comes back, so the getters can be used below.
        CDlgSQLReadPoints points(1, nullptr, 100, false);
        if (points.ShowModal() != wxID_OK || first < 0)
            break;
        const CHistoryTag tag = m_rows.Rows()[static_cast<std::size_t>(first)].tag;
        CDlgSQLDataValues values(this, m_client, tag, points.Start(), points.End(), points.MaxPoints(), points.Bounding());
        values.ShowModal();
        break;
    }
    case ID_HISTORY_DELETE_RAW: {
        CDlgSQLDelete remove(this, m_client, m_rows.Rows()[static_cast<std::size_t>(first)].tag.name);
        remove.ShowModal();
        break;
    }
    default:
        break;
    }
}

void CDlgSQLHistoryQuery::OnContextMenu(wxContextMenuEvent& event)
{
    wxMenu menu;
    menu.Append(ID_HISTORY_BROWSE, Tr("Browse History Tags..."));
    menu.Append(ID_HISTORY_REMOVE, Tr("Remove History Tags"));
    menu.AppendSeparator();
    menu.Append(ID_HISTORY_VIEW_RAW, Tr("View Raw History Data..."));
    menu.Append(ID_HISTORY_DELETE_RAW, Tr("Delete Raw Histroy Data..."));
    for (int id : {ID_HISTORY_REMOVE, ID_HISTORY_VIEW_RAW, ID_HISTORY_DELETE_RAW})
        menu.Enable(id, CommandEnabled(id));
    // A menu opened from the keyboard comes with wxDefaultPosition and is placed at the list's top
    // left corner; a mouse position is in screen coordinates and has to be converted for the list.
    wxPoint at = event.GetPosition();
    at = at == wxDefaultPosition ? wxPoint(0, 0) : m_list->ScreenToClient(at);
    const int chosen = m_list->GetPopupMenuSelectionFromUser(menu, at);
    if (chosen != wxID_NONE)
        RunCommand(chosen);
}

// ---- History TagList -----------------------------------------------------------------------

CDlgSQLBrowseList::CDlgSQLBrowseList(CDlgSQLHistoryQuery* query)
    : CDlgReSizeBase(query, Tr("History TagList"), wxSize(420, 360)), m_query(query)
{
    const wxSize c = GetClientSize();
    const int margin = 8, buttonWidth = 100;
    // Created without a sort style: an item's index must equal the tag's index in m_tags, which
    // AddSelected uses for both.
    m_listBox = new wxListBox(this, 1012, wxPoint(margin, margin),
                              wxSize(c.GetWidth() - buttonWidth - 3 * margin, c.GetHeight() - 2 * margin));
    m_add = new wxButton(this, 1020, Tr("Add Tag"), wxPoint(c.GetWidth() - buttonWidth - margin, margin), wxSize(buttonWidth, -1));
    auto* cancel = new wxButton(this, wxID_CANCEL, Tr("Cancel"), wxPoint(c.GetWidth() - buttonWidth - margin, margin + 40),
                                wxSize(buttonWidth, -1));
    InitLayout();
    AddAnchor(m_listBox, ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH);
    AddAnchor(m_add, ANCHOR_MOVE_RIGHT, ANCHOR_SIZE_NONE);
    AddAnchor(cancel, ANCHOR_MOVE_RIGHT, ANCHOR_SIZE_NONE);
    m_listBox->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_add->Enable(m_listBox->GetSelection() != wxNOT_FOUND); });
    m_listBox->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { AddSelected(); });
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelected(); });

    CWaitCursor wait;
    IHistoryClient& client = query->Client();
    // The thread gets the client by reference and its own poster; the dialog's controls are
    // touched only inside the posted function, on the GUI thread. Moving each tag into that
    // function lets it outlive the worker's local list. The thread starts last, when the controls
    // it reports to exist.
    m_worker = std::jthread([&client, poster = m_anchor.Poster(), this](std::stop_token stop) {
        LoadBrowseList(client, stop, [&](CHistoryTag tag) {
            poster.Post([this, tag = std::move(tag)]() mutable { OnAddBrowseItem(std::move(tag)); });
        });
    });
}

// Joins while the members still exist, so the worker cannot outlive what it uses. The stop request
// takes effect between two tags; a gateway call under way is waited for.
CDlgSQLBrowseList::~CDlgSQLBrowseList()
{
    m_worker.request_stop();
    if (m_worker.joinable())
        m_worker.join();
}

void CDlgSQLBrowseList::OnAddBrowseItem(CHistoryTag tag)
{
    m_listBox->Append(ToWx(tag.name));
    m_tags.push_back(std::move(tag));
}

// Leaves the dialog open, so several tags can be added in turn. Without a selection it does
// nothing, which covers a button press before a tag is chosen.
void CDlgSQLBrowseList::AddSelected()
{
    const int selected = m_listBox->GetSelection();
    if (selected == wxNOT_FOUND || static_cast<std::size_t>(selected) >= m_tags.size())
        return;
    m_query->AddHistoryTag(m_tags[static_cast<std::size_t>(selected)]);
}

// ---- Read History Data Points ---------------------------------------------------------------

CDlgSQLReadPoints::CDlgSQLReadPoints(int mode, wxWindow* parent, int maxPoints, bool bounding)
    : wxDialog(parent, wxID_ANY, mode == 1 ? Tr("Read Processed Data Points") : Tr("Read History Data Points")),
      m_maxPoints(maxPoints), m_bounding(bounding)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(RangeRows(this, m_fromDate, m_fromTime, m_toDate, m_toTime), 0, wxALL, 8);
    auto* now = new wxButton(this, 1011, Tr("Current Time"));
    now->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetNow(m_toDate, m_toTime); });
    outer->Add(now, 0, wxLEFT | wxRIGHT, 8);
    auto* points = new wxBoxSizer(wxHORIZONTAL);
    points->Add(new wxStaticText(this, wxID_ANY, Tr("Max Points:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // The text control keeps its own clone of this local validator, but both point at m_maxPoints,
    // which fills the field when the dialog opens and takes the typed number in Accept. The limits
    // match ValidHistoryPointCount.
    wxIntegerValidator<int> range(&m_maxPoints);
    range.SetRange(1, 1000);
    points->Add(new wxTextCtrl(this, 1001, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, range));
    outer->Add(points, 0, wxALL, 8);
    m_boundingBox = new wxCheckBox(this, 1000, Tr("Get Bounding Values:"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxGenericValidator(&m_bounding));
    m_boundingBox->Enable(mode != 1);
    outer->Add(m_boundingBox, 0, wxALL, 8);
    outer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(outer);

    SetPicked(m_toDate, m_toTime, ProfileText("History", "EndTime"));
    SetPicked(m_fromDate, m_fromTime, ProfileText("History", "StartTime"));
    // Takes the place of wxDialog's own OK handling, so the dialog closes only when Accept
    // succeeds and stays open on a number outside 1 to 1000.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept())
            EndModal(wxID_OK);
    }, wxID_OK);
}

// The order in the last line matters: m_maxPoints and m_bounding are written only after Validate
// passes. The range has been stored by then, so a refused number does not lose the picked times.
bool CDlgSQLReadPoints::Accept()
{
    const CHistoryRange range = TakeHistoryRange(PickedText(m_fromDate, m_fromTime), PickedText(m_toDate, m_toTime));
    m_start = range.start;
    m_end = range.end;
    return Validate() && TransferDataFromWindow();
}

// ---- History Data List ----------------------------------------------------------------------

CDlgSQLDataValues::CDlgSQLDataValues(wxWindow* parent, IHistoryClient& client, const CHistoryTag& tag,
                                     std::uint32_t start, std::uint32_t end, int maxPoints, bool bounding)
    : CDlgReSizeBase(parent, Tr("History Data List"), wxSize(640, 460)), m_tag(tag), m_points(tag.name)
{
    const wxSize c = GetClientSize();
    const int margin = 8, buttons = 36;
    m_list = new wxListCtrl(this, 1003, wxPoint(margin, margin),
                            wxSize(c.GetWidth() - 2 * margin, c.GetHeight() - buttons - 2 * margin), kReportStyle);
    m_list->AppendColumn(Tr("ID"), wxLIST_FORMAT_LEFT, 50);
    m_list->AppendColumn(Tr("Timestamp"), wxLIST_FORMAT_LEFT, 150);
    m_list->AppendColumn(Tr("Value"), wxLIST_FORMAT_LEFT, 80);
    // The other columns take 50 + 150 + 80 = 280 pixels; quality gets what is left of the list's
    // client width, at least 60.
    m_list->AppendColumn(Tr("Quality"), wxLIST_FORMAT_LEFT, std::max(60, m_list->GetClientSize().GetWidth() - 280));
    const int y = c.GetHeight() - buttons;
    auto* bar = new wxButton(this, 1011, Tr("Bar Graph..."), wxPoint(margin, y), wxSize(110, 28));
    auto* print = new wxButton(this, 1010, Tr("Print List"), wxPoint(margin + 118, y), wxSize(110, 28));
    auto* excel = new wxButton(this, 1004, Tr("Export to Excel..."), wxPoint(c.GetWidth() - 2 * (130 + margin), y), wxSize(130, 28));
    auto* cancel = new wxButton(this, wxID_CANCEL, Tr("Cancel"), wxPoint(c.GetWidth() - 130 - margin, y), wxSize(130, 28));
    InitLayout();
    AddAnchor(m_list, ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH);
    AddAnchor(bar, ANCHOR_MOVE_BOTTOM, ANCHOR_SIZE_NONE);
    AddAnchor(print, ANCHOR_MOVE_BOTTOM, ANCHOR_SIZE_NONE);
    AddAnchor(excel, ANCHOR_MOVE_BOTTOM_RIGHT, ANCHOR_SIZE_NONE);
    AddAnchor(cancel, ANCHOR_MOVE_BOTTOM_RIGHT, ANCHOR_SIZE_NONE);
    bar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowBarGraph(); });
    print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PrintList(); });
    excel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExportToExcel(); });

    CWaitCursor wait;
    // Captured by value below, because this constructor returns while the worker may still be
    // reading.
    const CHistoryQuery query{tag.name, start, end, maxPoints, bounding};
    m_worker = std::jthread([&client, query, poster = m_anchor.Poster(), this](std::stop_token stop) {
        LoadHistoryPoints(client, query, stop, [&](CHistoryPoint point) {
            poster.Post([this, point = std::move(point)]() mutable { OnAddPoint(std::move(point)); });
        });
    });
}

CDlgSQLDataValues::~CDlgSQLDataValues()
{
    m_worker.request_stop();
    if (m_worker.joinable())
        m_worker.join();
}

// m_points decides whether the point belongs to this tag; a refused one gets no row. The ID is the
// list row counted from 1, so refused points leave no gaps in the numbering.
void CDlgSQLDataValues::OnAddPoint(CHistoryPoint point)
{
    if (!m_points.Add(point))
        return;
    const long index = m_list->GetItemCount();
    m_list->InsertItem(index, wxString::Format("%ld", index + 1));
    m_list->SetItem(index, 1, ToWx(point.timestamp));
    m_list->SetItem(index, 2, ToWx(point.value));
    m_list->SetItem(index, 3, ToWx(point.quality));
}

// Charts what the list shows at this moment, value from column 2 and time stamp from column 1, so
// points not yet delivered are left out.
void CDlgSQLDataValues::ShowBarGraph()
{
    CWaitCursor wait;
    CDlgBarChart chart("", nullptr);
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        chart.AddValue(CChartValue{FromWx(m_list->GetItemText(row, 2)), FromWx(m_list->GetItemText(row, 1))});
    chart.ShowModal();
}

void CDlgSQLDataValues::PrintList()
{
    CWaitCursor wait;
    CWxPrintDevice device(this);
    CListCtrlPrintList list(*m_list);
    GListPrintJob job(device, list, false, ReadPrintFooter());
    job.Print();
}

// A path passed in is used as it is, with no dialog and no added extension. Otherwise the user
// picks one, Cancel ends the export, and a missing extension is appended: "points" becomes
// "points.xls".
void CDlgSQLDataValues::ExportToExcel(const std::string& requested)
{
    std::string path = requested;
    if (path.empty()) {
        wxFileDialog dialog(this, wxEmptyString, wxEmptyString, wxEmptyString, "All Files(*.xls)|*.xls",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK)
            return;
        path = FromWx(dialog.GetPath());
        if (!path.ends_with(".xls"))
            path += ".xls";
    }
    // Headings and cells come from the list itself, in column order, so a new list column reaches
    // the workbook without a change here.
    const CListCtrlPrintList list(*m_list);
    std::vector<std::string> headings;
    for (int c = 0; c < list.ColumnCount(); ++c)
        headings.push_back(list.Heading(c));
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < list.ColumnCount(); ++c)
            row.push_back(list.Cell(r, c));
        rows.push_back(std::move(row));
    }
    ExportHistoryWorkbook(path, headings, rows);
}

// ---- Delete History Data --------------------------------------------------------------------

CDlgSQLDelete::CDlgSQLDelete(wxWindow* parent, IHistoryClient& client, std::string tagName)
    : wxDialog(parent, wxID_ANY, Tr("Delete History Data")), m_client(client), m_tagName(std::move(tagName))
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(RangeRows(this, m_fromDate, m_fromTime, m_toDate, m_toTime), 0, wxALL, 8);
    m_now = new wxButton(this, 1011, Tr("Current Time"));
    m_now->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetNow(m_toDate, m_toTime); });
    outer->Add(m_now, 0, wxLEFT | wxRIGHT, 8);
    m_clear = new wxCheckBox(this, 1013, Tr("Clear:"));
    m_clear->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetClear(m_clear->GetValue()); });
    outer->Add(m_clear, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* remove = new wxButton(this, wxID_ANY, Tr("Delete"));
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    buttons->Add(remove, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, Tr("Cancel")));
    outer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(outer);
    // The range last used for history, where the read-points dialog finds it too.
    SetPicked(m_toDate, m_toTime, ProfileText("History", "EndTime"));
    SetPicked(m_fromDate, m_fromTime, ProfileText("History", "StartTime"));
}

// Setting the box from code raises no checkbox event, so the handler that calls this is not
// entered again. With Clear on, the pickers and Current Time are disabled, as the range plays no
// part.
void CDlgSQLDelete::SetClear(bool clear)
{
    m_clear->SetValue(clear);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_fromDate, m_fromTime, m_toDate, m_toTime, m_now})
        w->Enable(!clear);
}

// Runs the gateway call on the GUI thread under a wait cursor and leaves the dialog open; the
// outcome goes to the event log. With Clear checked the disabled pickers are still read and
// stored, but DeleteHistory does not use their range.
void CDlgSQLDelete::OnDelete()
{
    CWaitCursor wait;
    // The range is taken first, so that it is in "History" even when the call fails.
    const CHistoryRange range = TakeHistoryRange(PickedText(m_fromDate, m_fromTime), PickedText(m_toDate, m_toTime));
    DeleteHistory(m_client, m_tagName, m_clear->GetValue(), range.start, range.end);
}
