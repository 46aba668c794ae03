// The event log pane: a virtual list of the entries that LogEvent posts from any thread.
#pragma once

#include "model/EventLog.h"
#include "model/EventLogModel.h"
#include "ui/CommandTarget.h"

#include <wx/listctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class wxImageList;

class CEventView : public wxListCtrl, public IEventSink, public ICommandTarget {
public:
    // Creates the list in the parent, reads its column widths and errors-only flag from the
    // profile section "Event View" (when a profile is set), registers as the event sink and
    // starts moving posted entries every 100 ms.
    explicit CEventView(wxWindow* parent);
    // Withdraws the sink and stores the layout.
    ~CEventView() override;

    // IEventSink, any thread: queues the entry; never touches the window.
    void AddEvent(int type, const std::string& text) override;

    // ICommandTarget: Clear Messages, Log Errors Only, Save Log, Copy.
    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

    // Moves the queued entries into the list now (what the timer does).
    void MovePendingEntries();

    // After a language change: titles from the string table, widths from the profile.
    void ResetColumns();

    // Asks the user for a path and saves the log there; a failure is shown in a message box.
    void SaveLog();
    // Writes the log to the path; false when the file cannot be written.
    bool SaveLogTo(const std::string& path) const;
    // The first selected entry's text to the clipboard; nothing without a selection.
    void CopySelection();

    const CEventLogModel& Model() const { return m_model; }
    CEventLogModel& Model() { return m_model; }
    bool HasSelection() const { return FirstSelected() >= 0; }
    // The first selected row, or -1.
    long FirstSelected() const { return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    // Called with this view when Tab asks for the next pane.
    void SetNextPaneHandler(std::function<void(wxWindow*)> handler) { m_nextPane = std::move(handler); }

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    void OnTimer(wxTimerEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void ShowContextMenu(const wxPoint& clientPoint);
    void StoreLayout();

    CEventLogModel m_model;
    wxTimer m_timer;
    std::unique_ptr<wxImageList> m_images;
    std::unique_ptr<wxItemAttr> m_errorAttr;
    std::function<void(wxWindow*)> m_nextPane;
    bool m_layoutStored = false;
    bool m_fillTextColumn = false;
};
