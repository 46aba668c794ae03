/*
 * Computes the pane widths: with bar 300, minimum 100 and fitted 80 and 150, pane 0 lacks 30,
 * giving -1, 80, 120.
 */
#include "ui/StatusPaneLayout.h"

#include <algorithm>
#include <numeric>

std::vector<int> StatusPaneWidths(int barWidth, int pane0Minimum, const std::vector<int>& fitted)
{
    std::vector<int> widths{-1};
    widths.insert(widths.end(), fitted.begin(), fitted.end());
    if (fitted.empty())
        return widths;
    const int fixed = std::accumulate(fitted.begin(), fitted.end(), 0);
    const int shortfall = pane0Minimum - (barWidth - fixed);
    if (shortfall > 0)
        widths.back() = std::max(0, widths.back() - shortfall);
    return widths;
}
