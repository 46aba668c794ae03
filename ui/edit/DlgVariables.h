// "Internal Tag List": the status tags and internal tags with their live values, with New,
// Properties, Delete and the clipboard in a popup menu; a double-click picks a tag's name.
#pragma once

#include "ui/edit/InternalTagLogic.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <functional>
#include <optional>
#include <string>

class IRecordClipboard;

class CDlgVariables : public wxDialog {
public:
    enum ControlId { ID_LIST = 1075 };
    // The popup menu's commands.
    enum PopupId { ID_POPUP_NEW = 2839, ID_POPUP_DELETE = 2840, ID_POPUP_PROPERTIES = 2841,
                   ID_POPUP_CUT = 2843, ID_POPUP_COPY = 2844, ID_POPUP_PASTE = 2845 };

    CDlgVariables(wxWindow* parent, CDoc& doc, IRecordClipboard& clipboard);

    // Runs modally; wxID_OK after a double-click picked a tag.
    int RunModal();
    // The picked name, quoted for a script ("'name'" with ' and \ escaped); empty until picked.
    const std::string& SelectedName() const { return m_selectedName; }

    CVariableList& List() { return m_rows; }
    // The selected rows, in row order.
    std::vector<std::size_t> SelectedRows() const;
    // The popup commands, as the menu runs them.
    void RunCommand(int id);
    // Whether the popup command is enabled now.
    bool CommandEnabled(int id);
    // A double-click: the first selected row's name becomes the picked name and the dialog ends
    // with wxID_OK; without a selected row 158 is shown.
    void Pick();

    // Called once each list dialog runs modally, with the dialog (tests).
    using TestHook = std::function<void(CDlgVariables&)>;
    static void SetTestHook(TestHook hook);

private:
    class CListView;
    void ShowRows();
    void OnTimer();

    CDoc& m_doc;
    IRecordClipboard& m_clipboard;
    CVariableList m_rows;
    CListView* m_list = nullptr;
    wxTimer m_timer;
    std::string m_selectedName;
};

// The internal-tag picker of the script editor: the list over the parent; the quoted name of the
// tag the user double-clicked, nullopt when the list was closed otherwise.
std::optional<std::string> PickInternalTag(wxWindow* parent, CDoc& doc);
