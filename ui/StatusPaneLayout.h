// How the main frame's status panes share the bar's width. Widget-free.
#pragma once

#include <vector>

// The widths for SetStatusWidths: pane 0 (the prompts) stretches (-1) over what the others
// leave; panes 1 and following keep their fitted widths, except that the last one gives up what
// pane 0 needs to show its minimum (the idle text) when the bar is too narrow for all (down to
// 0). `fitted` holds the widths of panes 1 and following.
std::vector<int> StatusPaneWidths(int barWidth, int pane0Minimum, const std::vector<int>& fitted);
