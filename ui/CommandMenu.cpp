/*
 * Builds a popup menu from a list of command ids, borrowing each label from the frame's menu bar,
 * and maps the picked wx id back to a command id.
 */
#include "ui/CommandMenu.h"

#include "ui/CommandIds.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/window.h>

int ShowCommandMenu(wxWindow* window, const std::vector<int>& commands, const wxPoint& at)
{
    wxMenuBar* bar = nullptr;
    if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(window)))
        bar = frame->GetMenuBar();
    wxMenu menu;
    bool any = false;
    for (int id : commands) {
        if (id == 0) {
            // A 0 ahead of the first item is dropped, so {0, 5} shows one item and no separator.
            if (menu.GetMenuItemCount() > 0)
                menu.AppendSeparator();
            continue;
        }
        const wxMenuItem* item = bar != nullptr ? bar->FindItem(WxIdOfCommand(id)) : nullptr;
        menu.Append(WxIdOfCommand(id), item != nullptr ? item->GetItemLabel() : wxString::Format("%d", id));
        any = true;
    }
    if (!any)
        return 0;
    const int chosen = window->GetPopupMenuSelectionFromUser(menu, at);
    return chosen == wxID_NONE ? 0 : CommandOfWxId(chosen);
}
