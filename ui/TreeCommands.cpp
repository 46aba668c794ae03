/*
 * Carries out copy, cut, delete and paste on project tree nodes and answers the tree's questions
 * about menus, images and document hints. Copying turns a node into a format name and a record
 * block. Pasting picks a format that fits the target, rebuilds the record from the block, attaches
 * it and announces it, and CTreePaste tells the caller how far it got. DecideTreeHint maps such
 * announcements to what the tree has to do.
 */
#include "ui/TreeCommands.h"

#include "model/Channel.h"
#include "model/ClipboardRecords.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Group.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"
#include "ui/CommandEnabling.h"
#include "ui/CommandIds.h"
#include "ui/RecordClipboard.h"

// An empty result marks a node that cannot be copied, which CopyTreeNode relies on; a channel
// whose plugin is neither network nor serial is one.
std::string TreeCopyFormat(const CTreeNode& node)
{
    switch (node.GetType()) {
    case NODE_DRIVER: return kClipboardFormatDriver;
    case NODE_CHANNEL:
        switch (node.GetPluginType()) {
        case PLUGIN_NETWORK: return kClipboardFormatNetWork;
        case PLUGIN_SERIAL: return kClipboardFormatSerialPort;
        default: return {};
        }
    case NODE_DEVICE: return kClipboardFormatDevice;
    case NODE_GROUP: return kClipboardFormatGroup;
    default: return {};
    }
}

// Fills a CCommandState so that pasting follows the rule in TreePasteFormats. A null target counts
// as NODE_NONE, and the network flag is set for a driver alone, not for a network channel.
unsigned TreePasteFormatsUnder(const CTreeNode* target)
{
    CCommandState state;
    state.currentNodeType = target != nullptr ? target->GetType() : NODE_NONE;
    state.currentDriverIsNetwork = target != nullptr && target->GetType() == NODE_DRIVER &&
                                   target->GetPluginType() == PLUGIN_NETWORK;
    return TreePasteFormats(state);
}

bool CopyTreeNode(const CTreeNode& node, IRecordClipboard& clipboard)
{
    const std::string format = TreeCopyFormat(node);
    if (format.empty())
        return false;
    CWaitCursor wait;
    return clipboard.Put(format, SaveRecordBlock(node));
}

void DeleteTreeNode(CDoc& doc, CTreeNode* node)
{
    if (node == nullptr)
        return;
    CWaitCursor wait;
    switch (node->GetType()) {
    case NODE_DRIVER: doc.RemoveDriver(static_cast<CDriver*>(node)); break;
    case NODE_CHANNEL: doc.RemoveChannel(static_cast<CChannel*>(node)); break;
    case NODE_DEVICE: doc.RemoveDevice(static_cast<CDevice*>(node)); break;
    case NODE_GROUP: doc.RemoveGroup(static_cast<CGroup*>(node)); break;
    default: break;
    }
}

bool CutTreeNode(CDoc& doc, CTreeNode* node, IRecordClipboard& clipboard)
{
    if (node == nullptr)
        return false;
    // Nothing is deleted unless the copy succeeded; otherwise a failed Put would lose the node.
    if (!CopyTreeNode(*node, clipboard)) {
        UserInterface().ShowMessage(LoadResString(IDS_CUT_NOT_COPIED), UiIcon::Warning);
        return false;
    }
    DeleteTreeNode(doc, node);
    return true;
}

namespace {

// Call it after the record is attached and outcome.tags is filled, because the views receive both
// in this one update.
void Announce(CDoc& doc, CTreePaste& outcome, DocHint hint, CTreeNode* record)
{
    outcome.hint = hint;
    outcome.record = record;
    doc.UpdateAllViews(nullptr, hint, CDocUpdate{record, outcome.tags});
    doc.SetModified(true);
    outcome.modified = true;
}

} // namespace

CTreePaste PasteIntoTree(CDoc& doc, CTreeNode* target, IRecordClipboard& clipboard)
{
    static constexpr const char* kOrder[] = {kClipboardFormatDriver, kClipboardFormatNetWork,
                                             kClipboardFormatSerialPort, kClipboardFormatDevice,
                                             kClipboardFormatGroup, kClipboardFormatItem};
    CTreePaste outcome;
    // Keeps the formats that both fit the target and lie on the clipboard. The first match in
    // kOrder wins, so a group block goes before a tag block; no match leaves the format empty and
    // ends the paste.
    const unsigned fits = TreePasteFormatsUnder(target) & clipboard.Formats();
    for (const char* format : kOrder)
        if ((fits & ClipboardFormatBitOf(format)) != 0) {
            outcome.format = format;
            break;
        }
    if (outcome.format.empty())
        return outcome;
    const std::optional<std::vector<std::uint8_t>> block = clipboard.Get(outcome.format);
    if (!block)
        return outcome;
    CWaitCursor wait;
    const CPasteContext context = MakePasteContext(doc);
    const unsigned bit = ClipboardFormatBitOf(outcome.format);

    if (bit == CLIP_DRIVER) {
        auto read = ReadDriverBlock(*block, context);
        if (!read)
            return outcome;
        // The check comes before release, so a refused driver still belongs to read and goes away
        // on return.
        if (doc.DriverTypeExists(read.m_value->PluginName)) {
            outcome.refused = true;
            UserInterface().ShowMessage(LoadResString(IDS_THE_DRIVER_TYPE_IS_ALREADY_EXIST), UiIcon::Information);
            return outcome;
        }
        CDriver* driver = read.m_value.release();
        // AddDriver announces the driver itself, so the protocol is loaded before it and Announce
        // is not used here.
        driver->LoadProtocol();
        outcome.record = driver;
        outcome.hint = HINT_ADD_DRIVER;
        doc.AddDriver(driver, true);  // hint 1001 and the modified mark
        outcome.modified = true;
        return outcome;
    }
    // The casts below rest on the format having passed TreePasteFormatsUnder for this target. They
    // do not check the node's type again, so a new format needs a matching rule there.
    outcome.parent = target;
    if (bit == CLIP_NETWORK || bit == CLIP_SERIALPORT) {
        auto* driver = static_cast<CDriver*>(target);
        auto read = ReadChannelBlock(*block, bit == CLIP_SERIALPORT, *driver, context);
        if (!read)
            return outcome;
        Announce(doc, outcome, HINT_PASTE_CHANNEL, driver->AddChannel(std::move(read.m_value)));
    } else if (bit == CLIP_DEVICE) {
        auto* channel = static_cast<CChannel*>(target);
        auto read = ReadDeviceBlock(*block, *channel, context);
        if (!read)
            return outcome;
        Announce(doc, outcome, HINT_PASTE_DEVICE, channel->AddDevice(std::move(read.m_value)));
    } else if (bit == CLIP_GROUP) {
        auto* device = static_cast<CDevice*>(target);
        auto read = ReadGroupBlock(*block, *device, context);
        if (!read)
            return outcome;
        Announce(doc, outcome, HINT_NEW_GROUP, device->AddGroup(std::move(read.m_value)));
    } else {
        auto* group = static_cast<CGroup*>(target);
        auto read = ReadTagsBlock(*block, *group, context);
        if (!read)
            return outcome;
        // The raw pointers are collected before the move hands the tags to the group; afterwards
        // read.m_value no longer holds them.
        for (const auto& tag : read.m_value)
            outcome.tags.push_back(tag.get());
        group->AddTags(std::move(read.m_value));
        Announce(doc, outcome, HINT_TAGS_ADDED, nullptr);
    }
    return outcome;
}

std::vector<int> TreeMenuCommands(int nodeType, bool clipboardHasDriver)
{
    // A 0 stands between groups of commands. A driver node gets New Channel, 0, Cut, Copy, Paste,
    // Delete, 0, Properties. NODE_NONE returns early without that common tail, and an unknown type
    // gives an empty menu.
    std::vector<int> menu;
    switch (nodeType) {
    case NODE_NONE:
        menu = {ID_EDIT_NEW_DRIVER, 0, ID_TOOLS_START_MONITOR, ID_TOOLS_STOP_MONITOR};
        if (clipboardHasDriver)
            menu.insert(menu.end(), {0, ID_EDIT_PASTE});
        return menu;
    case NODE_DRIVER: menu = {ID_EDIT_NEW_CHANNEL}; break;
    case NODE_CHANNEL: menu = {ID_EDIT_NEW_DEVICE}; break;
    case NODE_DEVICE:
        menu = {ID_EDIT_NEW_GROUP, 0, ID_EDIT_NEW_TAG, 0, ID_TOOLS_EXPORT_EXCEL, ID_TOOLS_IMPORT_EXCEL};
        break;
    case NODE_GROUP: menu = {ID_EDIT_NEW_TAG, 0, ID_TOOLS_EXPORT_EXCEL, ID_TOOLS_IMPORT_EXCEL}; break;
    default: return menu;
    }
    menu.insert(menu.end(), {0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0, ID_EDIT_PROPERTIES});
    return menu;
}

int TreeNodeImage(const CTreeNode& node, bool monitoring)
{
    // Monitoring changes the image of driver nodes alone, so HINT_MONITORING needs redrawn images
    // and no reload.
    switch (node.GetType()) {
    case NODE_DRIVER: return monitoring ? 1 : 0;
    case NODE_CHANNEL: return node.GetPluginType() == PLUGIN_NETWORK ? 7 : 2;
    case NODE_DEVICE: return 3;
    default: return 5;
    }
}

TreeHintAction DecideTreeHint(int hint)
{
    // Pasted channels and devices and added drivers may bring children, so their subtree is
    // inserted too. A pasted group is announced as HINT_NEW_GROUP and takes the plain Insert.
    switch (hint) {
    case HINT_NEW_DRIVER:
    case HINT_NEW_CHANNEL:
    case HINT_NEW_DEVICE:
    case HINT_NEW_GROUP:
        return TreeHintAction::Insert;
    case HINT_ADD_DRIVER:
    case HINT_PASTE_CHANNEL:
    case HINT_PASTE_DEVICE:
        return TreeHintAction::InsertWithSubtree;
    case HINT_SELECT_DRIVER:
    case HINT_SELECT_CHANNEL:
    case HINT_SELECT_DEVICE:
    case HINT_SELECT_GROUP:
        return TreeHintAction::Select;
    case HINT_REMOVE_DRIVER:
    case HINT_REMOVE_CHANNEL:
    case HINT_REMOVE_DEVICE:
    case HINT_REMOVE_GROUP:
        return TreeHintAction::Remove;
    case HINT_PROJECT_LOADED:
        return TreeHintAction::Reload;
    case HINT_MONITORING:
        return TreeHintAction::RedrawImages;
    default:
        // 1040 (tags are the tag list's) and 1061 (the drivers' removal hints follow).
        return TreeHintAction::None;
    }
}
