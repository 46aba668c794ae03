// The main window's placement as the profile section "Main Window" keeps it. Widget-free.
#pragma once

class CProfile;

enum WindowState : int { WINDOW_MINIMISED = -1, WINDOW_NORMAL = 0, WINDOW_MAXIMISED = 1 };

struct CWindowPlacement {
    int x = 10, y = 10, cx = 0, cy = 0;
    int state = WINDOW_NORMAL;
    int treeWidth = 0;        // "Devices": width of the tree pane
    int topHeight = 0;        // "Events": height of the row above the event log
    bool toolbarVisible = true;
    bool statusBarVisible = true;

    bool operator==(const CWindowPlacement&) const = default;
};

// Reads the placement; missing entries take their defaults (position 10, 10; half the screen;
// tree a third of the width, top row half the height, each at least 10; both bars shown).
CWindowPlacement ReadWindowPlacement(const CProfile& profile, int screenWidth, int screenHeight);

// Writes the placement; position and size only in the normal state, so that a maximised or
// minimised window keeps the last normal rectangle. False when the profile cannot be written.
bool WriteWindowPlacement(CProfile& profile, const CWindowPlacement& placement);
