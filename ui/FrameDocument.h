// What the main frame needs to know of the project document: its title and modified state, the
// current node of the tree, and its commands (File New/Open/Save, display mode, monitoring...).
#pragma once

#include "ui/CommandTarget.h"

#include <string>

class IFrameDocument : public ICommandTarget {
public:
    // The title shown before the application name ("Untitled" for a new project).
    virtual std::string Title() const = 0;
    virtual bool IsModified() const = 0;
    // NODE_NONE, NODE_DRIVER, NODE_CHANNEL, NODE_DEVICE or NODE_GROUP.
    virtual int CurrentNodeType() const = 0;
    // True when the current node is a driver of the network kind.
    virtual bool CurrentDriverIsNetwork() const = 0;
    // The frame display mode: false HEX, true ASCII.
    virtual bool ShowAscii() const = 0;
    // Before the frame closes: offers to save a modified project; false when the user cancels.
    virtual bool CanClose() = 0;
    // Opens the project file (a dropped file, a recent file); false when it cannot be opened.
    virtual bool OpenProject(const std::string& path) = 0;
};
