// The external tag picker "Select External Tag": the project's drivers, channels, devices and
// groups in a tree, the tags of the clicked device or group in a list, and the chosen tag,
// returned as its quoted dotted name. The picker reads the records and changes none.
#pragma once

#include "ui/DlgReSizeBase.h"

#include <string>
#include <vector>

class CDoc;
class CTagItem;
class wxListCtrl;
class wxTreeCtrl;
class wxTreeItemId;

class CDlgBrowser : public CDlgReSizeBase {
public:
    CDlgBrowser(wxWindow* parent, const CDoc& doc);
    // The quoted name of the chosen tag; empty when none is chosen.
    const std::string& GetResult() const { return m_result; }

    // Lists the tags of the tree item (a device or a group; other records empty the list).
    void ShowTagsOf(const wxTreeItemId& item);
    // Chooses the listed tag in the row (a double-click on it).
    void ChooseRow(long row);
    // Forgets the choice (a double-click on the selected-tag list).
    void ClearChoice();
    wxTreeCtrl* Tree() const { return m_tree; }
    wxListCtrl* TagList() const { return m_tags; }

private:
    void FillTree();

    const CDoc& m_doc;
    std::string m_result;
    std::vector<const CTagItem*> m_listed;
    wxTreeCtrl* m_tree = nullptr;
    wxListCtrl* m_tags = nullptr;
    wxListCtrl* m_selected = nullptr;
};
