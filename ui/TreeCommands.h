// The project tree's editing commands without its window: Copy, Cut, Paste and Delete of
// drivers, channels, devices and groups (and tags pasted under a device or group) through the
// record clipboard, and the decision which record a paste makes under which node.
#pragma once

#include <string>
#include <vector>

class CDoc;
class CTagItem;
class CTreeNode;
class IRecordClipboard;

// The clipboard format of the node's record: "QxDriver", "QxNetWork" or "QxSerialPort" by the
// channel's driver, "QxDevice", "QxGroup"; empty for a channel whose driver is of neither kind.
std::string TreeCopyFormat(const CTreeNode& node);

// The ClipboardFormatBit formats a paste accepts under the node (null: the project's root).
unsigned TreePasteFormatsUnder(const CTreeNode* target);

// Copy: the node's record with its whole subtree onto the clipboard; false, nothing placed,
// when it has no format or the clipboard did not take it.
bool CopyTreeNode(const CTreeNode& node, IRecordClipboard& clipboard);

// Delete: the node leaves the document by its type, with the removal hint; no question asked.
void DeleteTreeNode(CDoc& doc, CTreeNode* node);

// Cut: Copy, then Delete only when the copy reached the clipboard; otherwise nothing is deleted
// and the user is told. True when the node was cut.
bool CutTreeNode(CDoc& doc, CTreeNode* node, IRecordClipboard& clipboard);

// What a paste did.
struct CTreePaste {
    std::string format;             // the format taken; empty when none fitted
    CTreeNode* parent = nullptr;    // the node the record went under; null for a driver
    CTreeNode* record = nullptr;    // the record added (null for tags and when nothing was added)
    std::vector<CTagItem*> tags;    // the tags added ("QxItem")
    int hint = 0;                   // the hint sent; 0 when nothing was added
    bool modified = false;          // the document was marked modified
    bool refused = false;           // a second driver of a type already in the project (message 120)
};

// Paste under the target (null: the root): the first format present that fits there, in the
// order driver, network channel, serial channel, device, group, tags. The record is read with
// names, field addresses and COM ports made unique and registers linked, adopted, announced
// (1001 driver, 1011 channel, 1023 device, 1030 group, 1040 tags) and the document marked
// modified. A driver whose protocol is in the project already is refused with message 120. A
// damaged block, or none that fits, adds, registers and counts nothing. The clipboard is never
// changed.
CTreePaste PasteIntoTree(CDoc& doc, CTreeNode* target, IRecordClipboard& clipboard);

// What the tree's context menu offers, in order (0 for a separator), for a row of the node type
// (NODE_DRIVER ... NODE_GROUP) or the empty area (NODE_NONE, with Paste only when the clipboard
// holds a driver).
std::vector<int> TreeMenuCommands(int nodeType, bool clipboardHasDriver);

// The image of a node in the tree's image list: driver 0 (1 while monitoring), network channel
// 7, other channel 2, device 3, group 5.
int TreeNodeImage(const CTreeNode& node, bool monitoring);

// What the tree view does with a document hint: insert the record alone or with its subtree
// under its parent's item (and select it), select the record's item, delete its item with the
// subtree, show the whole project again, or redraw the drivers' images. Other hints change
// nothing in the tree.
enum class TreeHintAction { None, Insert, InsertWithSubtree, Select, Remove, Reload, RedrawImages };
TreeHintAction DecideTreeHint(int hint);
