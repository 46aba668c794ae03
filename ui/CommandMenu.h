// Context menus of the panes: command ids in order (0 for a separator), each shown with the text
// the main menu gives it, so that the texts follow the language in use and keep their keys.
#pragma once

#include <vector>

class wxPoint;
class wxWindow;

// Shows the menu at the point (in the window's client coordinates) and waits for the choice; the
// chosen command id, or 0 when the user chose nothing or the list holds no command. The frame's
// enabling rules grey the items while the menu is open.
int ShowCommandMenu(wxWindow* window, const std::vector<int>& commands, const wxPoint& at);
