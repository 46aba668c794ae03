// The object dialogs the document opens for its edit operations; the application implements
// them with its windows, tests with fakes. Each edits the given record in place and returns
// whether the user pressed OK; on FALSE the document discards the record.
#pragma once

#include <string>

class CDriver;
class CChannel;
class CNetWorkChannel;
class CSerialPortChannel;
class CDevice;
class CGroup;
class CTagItem;
class CTreeNode;

class IDocDialogs {
public:
    virtual ~IDocDialogs() = default;
    // A new driver (its type chosen in the dialog, template loaded by the dialog).
    virtual bool RunDriverDialog(CDriver& driver) = 0;
    // A new channel of the driver; its parent is already set.
    virtual bool RunNetworkChannelDialog(CNetWorkChannel& channel) = 0;
    virtual bool RunSerialChannelDialog(CSerialPortChannel& channel) = 0;
    // A new device of the channel / a new group of the device; parents already set.
    virtual bool RunDeviceDialog(CDevice& device) = 0;
    virtual bool RunGroupDialog(CGroup& group) = 0;
    // A new tag of the node (a device or a group); its parent is already set.
    virtual bool RunTagDialog(CTagItem& tag) = 0;
    // The edit dialog of an existing driver, channel, device or group, by its kind, editing it in
    // place; FALSE on Cancel (the record as it was) and for a record that has no dialog.
    virtual bool RunNodePropertiesDialog(CTreeNode& /*node*/) { return false; }
    // The tag dialog on an existing tag; FALSE on Cancel, the tag as it was.
    virtual bool RunTagPropertiesDialog(CTagItem& /*tag*/) { return false; }
    // Asks where to save a project that is bound to no file; FALSE when the user cancels.
    virtual bool RunSaveAsDialog(std::string& path) = 0;
    // Before every File Save: the application records its recent-file list.
    virtual void OnBeforeFileSave() {}
    // The default warning sound of a failed check.
    virtual void Beep() {}
};

// The dialogs the document uses; null (the default) makes every dialog answer Cancel and
// every beep silent.
IDocDialogs* DocDialogs();
void SetDocDialogs(IDocDialogs* dialogs);
