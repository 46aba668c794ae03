// The commands of the tag list without its window: new tag, delete, properties, the clipboard
// ("QxItem"), Set 0 / Set 1 / Set Value, export and import of tag rows, and the update interval.
// The list hands in its selection and its rows; the user is asked through the prompts, the
// clipboard and the write queue are given; everything else goes through the document.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDoc;
class CGroup;
class CTagItem;
class IRecordClipboard;

// What the commands ask the user in windows of their own; tests answer for the user.
class ITagListPrompts {
public:
    virtual ~ITagListPrompts() = default;
    // The text to write to the tag (the Write Value dialog); false when the user cancels.
    virtual bool AskWriteValue(const CTagItem& tag, std::string& value) = 0;
    // The file to export to (save dialog with the suggested name, starting in the folder);
    // empty when the user cancels.
    virtual std::string AskExportPath(const std::string& suggestedName, const std::string& folder) = 0;
    // The file to import (open dialog starting in the folder); empty when the user cancels.
    virtual std::string AskImportPath(const std::string& folder) = 0;
    // The tag list's repaint interval in milliseconds (250 to 10000), shown from `interval`;
    // false when the user cancels.
    virtual bool AskUpdateInterval(int& interval) = 0;
};

// The kind of tag file a path names, by its extension without regard to case.
enum class TagFileKind { Excel, Csv, Other };
TagFileKind TagFileKindOf(const std::string& path);

class CTagListCommands {
public:
    using PostWrite = std::function<void(const std::string& itemId, const std::string& value)>;

    // All references must outlive the object.
    CTagListCommands(CDoc& doc, IRecordClipboard& clipboard, ITagListPrompts& prompts, PostWrite post);

    // New Tag: the document's tag dialog for the current device or group.
    void NewTag();
    // Delete: the selected tags leave the current node (nothing without a selection).
    void Delete(std::span<CTagItem* const> selected);
    // Properties: the tag dialog on the first selected tag; true when it ended with OK.
    bool Properties(std::span<CTagItem* const> selected);
    // Copy: the selected tags as one "QxItem" block; false (the clipboard as it was) when nothing
    // is selected or the clipboard did not take it.
    bool Copy(std::span<CTagItem* const> selected);
    // Cut: Copy, then Delete only when the copy reached the clipboard; otherwise nothing is
    // deleted and the user is told. True when the tags were cut.
    bool Cut(std::span<CTagItem* const> selected);
    // Paste: the "QxItem" block into the current device or group (names and field addresses made
    // unique, registers linked), hint 1040 with the new tags, modified. The tags added; none (and
    // nothing registered, counted or changed, the clipboard untouched) when there is no such
    // node or block, or the block is damaged.
    std::vector<CTagItem*> Paste();
    // Set 0 / Set 1 / Set Value on the one selected tag, only while the command is allowed
    // (TagWriteAllowed); Set Value asks for the text. True when a write was posted.
    bool Write(int commandId, std::span<CTagItem* const> selected);
    // Export: asks for the file (suggested: the current node's name; folder: "Paths" / "Open
    // File"), until it ends in .xls or .csv (no extension takes .xls; another is refused with a
    // message) or the user cancels, then writes the listed tags in their order; a failure shows
    // message 108. True when a file was written.
    bool Export(std::span<const CTagItem* const> listed);
    // Import: with monitoring paused throughout, asks for a .xls or .csv file and imports it into
    // the current device or group; a file that cannot be read shows message 109. True when rows
    // were read.
    bool Import();
    // Item Update Interval: the new interval when the user chose another one.
    std::optional<int> UpdateInterval(int current);

private:
    CGroup* CurrentGroup() const;

    CDoc& m_doc;
    IRecordClipboard& m_clipboard;
    ITagListPrompts& m_prompts;
    PostWrite m_post;
};

// What the tag list's context menu offers, in order (0 for a separator): with a current node
// New Tag, and Paste when nothing is selected and the clipboard holds tags; with rows selected
// Cut, Copy, Paste, Delete, Properties; while monitoring with one writable row selected, Set 1
// and Set 0 (digital tag) or Set Value.
struct CTagListMenuState {
    bool hasCurrentNode = false;
    int selectedCount = 0;
    bool clipboardHasTags = false;
    bool monitoring = false;
    bool singleWritable = false;  // exactly one row selected, its tag writable
    bool singleDigital = false;   // exactly one row selected, its tag digital
};
std::vector<int> TagListMenuCommands(const CTagListMenuState& state);

// The initial folder of the tag-file dialogs ("Paths" / "Open File"; empty without a profile),
// and remembering the folder of a chosen file there.
std::string TagFileFolder();
void RememberTagFileFolder(const std::string& chosenPath);
