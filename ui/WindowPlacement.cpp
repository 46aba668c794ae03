/*
 * Loads the main window's rectangle, state, pane sizes and bar visibility from one profile section
 * and stores them back under the same entry names.
 */
#include "ui/WindowPlacement.h"

#include "platform/Profile.h"

#include <algorithm>

namespace {
constexpr const char* kSection = "Main Window";
constexpr int kMinimumPane = 10;
} // namespace

CWindowPlacement ReadWindowPlacement(const CProfile& p, int screenWidth, int screenHeight)
{
    CWindowPlacement w;
    w.x = p.GetInt(kSection, "x", 10);
    w.y = p.GetInt(kSection, "y", 10);
    w.cx = p.GetInt(kSection, "cx", screenWidth / 2);
    w.cy = p.GetInt(kSection, "cy", screenHeight / 2);
    w.state = p.GetInt(kSection, "State", WINDOW_NORMAL);
    // An unknown number, such as 5, falls back to the normal state.
    if (w.state != WINDOW_MINIMISED && w.state != WINDOW_MAXIMISED)
        w.state = WINDOW_NORMAL;
    // The pane defaults derive from the size read above, so cx and cy must come first: a cx of 900
    // gives a tree of 300, a cx of 24 gives 8, raised to 10.
    w.treeWidth = std::max(kMinimumPane, p.GetInt(kSection, "Devices", w.cx / 3));
    w.topHeight = std::max(kMinimumPane, p.GetInt(kSection, "Events", w.cy / 2));
    // The file keeps each bar's state under the other bar's name; both directions read it so.
    w.statusBarVisible = p.GetInt(kSection, "Toolbar", 1) != 0;
    w.toolbarVisible = p.GetInt(kSection, "Status Bar", 1) != 0;
    return w;
}

bool WriteWindowPlacement(CProfile& p, const CWindowPlacement& w)
{
    bool ok = true;
    if (w.state == WINDOW_NORMAL) {
        // The &= does not short-circuit: after a failed write the remaining entries are still
        // attempted, and the result stays false.
        ok &= p.WriteInt(kSection, "x", w.x);
        ok &= p.WriteInt(kSection, "y", w.y);
        ok &= p.WriteInt(kSection, "cx", w.cx);
        ok &= p.WriteInt(kSection, "cy", w.cy);
    }
    ok &= p.WriteInt(kSection, "State", w.state);
    ok &= p.WriteInt(kSection, "Devices", w.treeWidth);
    ok &= p.WriteInt(kSection, "Events", w.topHeight);
    ok &= p.WriteInt(kSection, "Toolbar", w.statusBarVisible ? 1 : 0);
    ok &= p.WriteInt(kSection, "Status Bar", w.toolbarVisible ? 1 : 0);
    return ok;
}
