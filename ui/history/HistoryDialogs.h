// The history dialogs: "Query History" (the chosen history tags and their menu), "History
// TagList" (the gateway's history tags, fetched on a worker), "Read History Data Points" (the
// time range), "History Data List" (the points, fetched on a worker; chart, print, export) and
// "Delete History Data".
#pragma once

#include "ui/DlgReSizeBase.h"
#include "ui/GuiPost.h"
#include "ui/history/HistoryRecords.h"

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <thread>

class wxButton;
class wxCheckBox;
class wxDatePickerCtrl;
class wxListBox;
class wxListCtrl;
class wxTimePickerCtrl;

// The popup menu's commands (menu 3622).
enum HistoryCommandId : int {
    ID_HISTORY_BROWSE = 32790,
    ID_HISTORY_VIEW_RAW = 32791,
    ID_HISTORY_REMOVE = 32792,
    ID_HISTORY_DELETE_RAW = 32793,
};

class CDlgSQLHistoryQuery : public CDlgReSizeBase {
public:
    // The client serves every dialog opened from here and must outlive this one.
    CDlgSQLHistoryQuery(wxWindow* parent, IHistoryClient& client);
    void AddHistoryTag(const CHistoryTag& tag);
    // Removes the selected rows (the others keep their IDs).
    void RemoveSelected();
    // Whether the popup command is enabled: 32790 always, the others while a row is selected.
    bool CommandEnabled(int id) const;
    void RunCommand(int id);
    const CHistoryTagRows& Rows() const { return m_rows; }
    wxListCtrl* List() const { return m_list; }
    IHistoryClient& Client() { return m_client; }

private:
    void FillList();
    long FirstSelected() const;
    void OnContextMenu(wxContextMenuEvent& event);

    IHistoryClient& m_client;
    CHistoryTagRows m_rows;
    wxListCtrl* m_list = nullptr;
};

class CDlgSQLBrowseList : public CDlgReSizeBase {
public:
    // Starts the worker that asks the gateway for its history tags.
    explicit CDlgSQLBrowseList(CDlgSQLHistoryQuery* query);
    // Stops and joins the worker; what it posts afterwards is dropped.
    ~CDlgSQLBrowseList() override;
    // GUI thread: a tag from the worker joins the list box.
    void OnAddBrowseItem(CHistoryTag tag);
    // "Add Tag" or a double click: the selected tag joins the query list.
    void AddSelected();
    std::size_t ItemCount() const { return m_tags.size(); }
    wxListBox* ListBox() const { return m_listBox; }

private:
    CDlgSQLHistoryQuery* m_query;
    std::vector<CHistoryTag> m_tags;
    wxListBox* m_listBox = nullptr;
    wxButton* m_add = nullptr;
    CGuiAnchor m_anchor;
    std::jthread m_worker;
};

class CDlgSQLReadPoints : public wxDialog {
public:
    // Mode 1: "Read Processed Data Points", the bounding check disabled.
    CDlgSQLReadPoints(int mode, wxWindow* parent, int maxPoints, bool bounding);
    // After OK: the range as wall-clock seconds, the points and the bounding flag.
    std::uint32_t Start() const { return m_start; }
    std::uint32_t End() const { return m_end; }
    int MaxPoints() const { return m_maxPoints; }
    bool Bounding() const { return m_bounding; }
    // OK: reads the range, writes it to "History" ("StartTime", "EndTime"), then validates.
    bool Accept();

private:
    std::uint32_t m_start = 0, m_end = 0;
    int m_maxPoints;
    bool m_bounding;
    wxCheckBox* m_boundingBox = nullptr;
    wxDatePickerCtrl *m_fromDate = nullptr, *m_toDate = nullptr;
    wxTimePickerCtrl *m_fromTime = nullptr, *m_toTime = nullptr;
};

class CDlgSQLDataValues : public CDlgReSizeBase {
public:
    // Starts the worker that reads the tag's points of the range.
    CDlgSQLDataValues(wxWindow* parent, IHistoryClient& client, const CHistoryTag& tag, std::uint32_t start,
                      std::uint32_t end, int maxPoints, bool bounding);
    ~CDlgSQLDataValues() override;
    // GUI thread: a point from the worker; listed when it is the tag's.
    void OnAddPoint(CHistoryPoint point);
    void ShowBarGraph();
    void PrintList();
    // Exports the list to the path (asked for when empty).
    void ExportToExcel(const std::string& path = {});
    wxListCtrl* List() const { return m_list; }
    const CHistoryPointRows& Points() const { return m_points; }

private:
    CHistoryTag m_tag;
    CHistoryPointRows m_points;
    wxListCtrl* m_list = nullptr;
    CGuiAnchor m_anchor;
    std::jthread m_worker;
};

class CDlgSQLDelete : public wxDialog {
public:
    CDlgSQLDelete(wxWindow* parent, IHistoryClient& client, std::string tagName);
    // "Delete": the whole history (Clear) or the picked range; the range goes to "History".
    void OnDelete();
    void SetClear(bool clear);

private:
    IHistoryClient& m_client;
    std::string m_tagName;
    wxCheckBox* m_clear = nullptr;
    wxDatePickerCtrl *m_fromDate = nullptr, *m_toDate = nullptr;
    wxTimePickerCtrl *m_fromTime = nullptr, *m_toTime = nullptr;
    wxButton* m_now = nullptr;
};
