// How views learn of changes to the project: the document's update hints with their record.
#pragma once

#include <span>

class CTreeNode;
class CTagItem;

// The update hints, in the numbering the views know.
enum DocHint : int {
    HINT_NEW_DRIVER = 1000,        // node: the driver, after it was appended
    HINT_ADD_DRIVER = 1001,        // node: a pasted driver with its subtree, after it was appended
    HINT_SELECT_DRIVER = 1002,     // node: the driver that became current
    HINT_REMOVE_DRIVER = 1003,     // node: the driver, before it is deleted
    HINT_NEW_CHANNEL = 1010,       // node: the channel, before it is appended
    HINT_PASTE_CHANNEL = 1011,     // node: the channel, after it was appended
    HINT_SELECT_CHANNEL = 1012,    // node: the channel that became current
    HINT_REMOVE_CHANNEL = 1013,    // node: the channel, before it is removed
    HINT_NEW_DEVICE = 1020,        // node: the device, before it is appended
    HINT_REMOVE_DEVICE = 1021,     // node: the device, before it is removed
    HINT_SELECT_DEVICE = 1022,     // node: the device that became current, or whose tags changed
    HINT_PASTE_DEVICE = 1023,      // node: the device, after it was appended
    HINT_NEW_GROUP = 1030,         // node: the group, before it is appended
    HINT_REMOVE_GROUP = 1031,      // node: the group, before it is removed
    HINT_SELECT_GROUP = 1032,      // node: the group that became current, or whose tags changed
    HINT_TAGS_ADDED = 1040,        // tags: the new tags, after they were added
    HINT_PROJECT_LOADED = 1060,    // no record
    HINT_CONTENTS_DELETED = 1061,  // no record; sent before the tree is emptied
    HINT_MONITORING = 1062,        // no record; monitoring started or stopped
};

// The record that travels with a hint: a tree node, or the tags of HINT_TAGS_ADDED.
struct CDocUpdate {
    CTreeNode* node = nullptr;
    std::span<CTagItem* const> tags;
};

// A view of the document. OnUpdate runs on the GUI thread; it may unsubscribe any observer.
class IDocObserver {
public:
    virtual ~IDocObserver() = default;
    virtual void OnUpdate(IDocObserver* sender, DocHint hint, const CDocUpdate& record) = 0;
};
