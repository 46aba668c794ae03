/*
 * Carries out the commands of the tag list: creating, editing and deleting tags, the clipboard,
 * writing values, and file export and import. Commands that need a target take the document's
 * current node, and the others work on the tags the caller passes in. Questions go through the
 * prompts object and blocks through the clipboard object, so the command logic opens no dialog
 * itself apart from message boxes. The chosen file folder is kept in the profile and offered again
 * by the next export or import.
 */
#include "ui/edit/TagListCommands.h"

#include "model/ClipboardRecords.h"
#include "model/Doc.h"
#include "model/Globals.h"
#include "model/Group.h"
#include "model/MonitoringPause.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "model/TagRows.h"
#include "model/UserInterface.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "ui/CommandIds.h"
#include "ui/RecordClipboard.h"
#include "ui/TagWriteCommands.h"

#include <filesystem>

namespace {

constexpr const char* kPathsSection = "Paths";
constexpr const char* kOpenFileEntry = "Open File";

void ShowPathMessage(unsigned id, const std::string& path)
{
    UserInterface().ShowMessage(FormatText(LoadResString(id), {path}), UiIcon::Warning);
}

} // namespace

TagFileKind TagFileKindOf(const std::string& path)
{
    // The extension includes its dot and is compared without regard to case, so "A.XLS" is Excel;
    // "tags" and "tags.txt" are both Other.
    const std::string extension = std::filesystem::path(path).extension().string();
    if (EqualsNoCase(extension, ".xls"))
        return TagFileKind::Excel;
    if (EqualsNoCase(extension, ".csv"))
        return TagFileKind::Csv;
    return TagFileKind::Other;
}

std::vector<int> TagListMenuCommands(const CTagListMenuState& s)
{
    std::vector<int> menu;
    // Paste stands alone only when nothing is selected; with a selection it comes with the editing
    // group below, so it never appears twice.
    if (s.hasCurrentNode) {
        menu.push_back(ID_EDIT_NEW_TAG);
        if (s.selectedCount == 0 && s.clipboardHasTags)
            menu.insert(menu.end(), {0, ID_EDIT_PASTE});
    }
    if (s.selectedCount > 0) {
        menu.insert(menu.end(), {0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, 0, ID_EDIT_PROPERTIES});
        // The write commands need monitoring and exactly one writable tag. A digital tag gets the
        // two set commands, any other tag the one that sets a value.
        if (s.monitoring && s.selectedCount == 1 && s.singleWritable) {
            if (s.singleDigital)
                menu.insert(menu.end(), {0, ID_TOOLS_SET1, ID_TOOLS_SET0});
            else
                menu.insert(menu.end(), {0, ID_TOOLS_SET_VALUE});
        }
    }
    return menu;
}

std::string TagFileFolder()
{
    const CProfile* profile = AppProfile();
    return profile != nullptr ? profile->GetString(kPathsSection, kOpenFileEntry) : std::string();
}

void RememberTagFileFolder(const std::string& chosenPath)
{
    // Only the folder is kept, without the file name. Without a profile nothing is remembered and
    // TagFileFolder returns an empty string.
    if (CProfile* profile = AppProfile())
        profile->WriteString(kPathsSection, kOpenFileEntry, std::filesystem::path(chosenPath).parent_path().string());
}

CTagListCommands::CTagListCommands(CDoc& doc, IRecordClipboard& clipboard, ITagListPrompts& prompts, PostWrite post)
    : m_doc(doc), m_clipboard(clipboard), m_prompts(prompts), m_post(std::move(post))
{
}

// The cast gives null both for a missing current node and for a node that is no group, so callers
// need just one test.
CGroup* CTagListCommands::CurrentGroup() const
{
    // A device is a group with groups of its own; drivers and channels list no tags.
    return dynamic_cast<CGroup*>(m_doc.GetCurrentNode());
}

void CTagListCommands::NewTag()
{
    m_doc.NewTag();
}

void CTagListCommands::Delete(std::span<CTagItem* const> selected)
{
    if (selected.empty())
        return;
    CWaitCursor wait;
    m_doc.RemoveTags(selected);
}

bool CTagListCommands::Properties(std::span<CTagItem* const> selected)
{
    // With several tags selected, only the first is edited.
    return !selected.empty() && m_doc.EditTag(selected.front());
}

bool CTagListCommands::Copy(std::span<CTagItem* const> selected)
{
    if (selected.empty())
        return false;
    CWaitCursor wait;
    const std::vector<const CTagItem*> tags(selected.begin(), selected.end());
    return m_clipboard.Put(kClipboardFormatItem, SaveTagsBlock(tags));
}

bool CTagListCommands::Cut(std::span<CTagItem* const> selected)
{
    if (selected.empty())
        return false;
    // The tags are deleted only after the copy has succeeded; otherwise a clipboard that cannot be
    // filled would cost the user the tags.
    if (!Copy(selected)) {
        UserInterface().ShowMessage(LoadResString(IDS_CUT_NOT_COPIED), UiIcon::Warning);
        return false;
    }
    Delete(selected);
    return true;
}

std::vector<CTagItem*> CTagListCommands::Paste()
{
    // The target is needed before reading, because the block is read for that group. Without a
    // group, a block or a readable content, nothing is added and the document stays unmodified.
    CGroup* target = CurrentGroup();
    if (target == nullptr)
        return {};
    CWaitCursor wait;
    const std::optional<std::vector<std::uint8_t>> block = m_clipboard.Get(kClipboardFormatItem);
    if (!block)
        return {};
    auto read = ReadTagsBlock(*block, *target, MakePasteContext(m_doc));
    if (!read)
        return {};
    // The plain pointers are collected before the owning list is moved into the group, since
    // read.m_value can't be relied on afterwards. The views and the caller receive these pointers.
    std::vector<CTagItem*> added;
    added.reserve(read.m_value.size());
    for (const auto& tag : read.m_value)
        added.push_back(tag.get());
    target->AddTags(std::move(read.m_value));
    m_doc.UpdateAllViews(nullptr, HINT_TAGS_ADDED, CDocUpdate{nullptr, added});
    m_doc.SetModified(true);
    return added;
}

bool CTagListCommands::Write(int commandId, std::span<CTagItem* const> selected)
{
    // No decision, a disabled command or an empty post function ends the command before the user
    // is asked for a value.
    const std::optional<CCommandUi> allowed = DecideTagWriteUi(commandId, selected, g_bMonitoring);
    if (!allowed || !allowed->enabled || !m_post)
        return false;
    // Set by the callback below, so the result is true once at least one value was posted. The
    // callback holds a reference to this local and must not be called after the method returns.
    bool posted = false;
    RunTagWriteCommand(
        commandId, selected,
        [this](const CTagItem& tag, std::string& value) { return m_prompts.AskWriteValue(tag, value); },
        [this, &posted](const std::string& itemId, const std::string& value) {
            posted = true;
            m_post(itemId, value);
        });
    return posted;
}

bool CTagListCommands::Export(std::span<const CTagItem* const> listed)
{
    const CTreeNode* node = m_doc.GetCurrentNode();
    const std::string suggested = node != nullptr ? node->GetName() : std::string();
    std::string path;
    // The user is asked until the name has a usable extension or the path comes back empty, which
    // ends the export. "pump" becomes "pump.xls" and is accepted; "pump.txt" brings the message
    // and the question again.
    for (;;) {
        path = m_prompts.AskExportPath(suggested, TagFileFolder());
        if (path.empty())
            return false;
        if (std::filesystem::path(path).extension().empty())
            path += ".xls";  // the dialog's default extension
        if (TagFileKindOf(path) != TagFileKind::Other)
            break;
        // Nothing is written under a name the import could not read back; the user chooses again.
        ShowPathMessage(IDS_EXPORT_NEEDS_XLS_OR_CSV, path);
    }
    // Remembered before writing, so the folder is offered again even if the export fails.
    RememberTagFileFolder(path);
    CWaitCursor wait;
    const bool written = TagFileKindOf(path) == TagFileKind::Excel ? ExportTagsExcel(path, listed)
                                                                   : ExportTagsCsv(path, listed);
    if (!written)
        ShowPathMessage(IDS_FAILED_TO_EXPORT_FILE, path);
    return written;
}

bool CTagListCommands::Import()
{
    CGroup* target = CurrentGroup();
    if (target == nullptr)
        return false;
    // Whichever way the command ends, monitoring comes back as it was.
    CMonitoringPause pause;
    const std::string path = m_prompts.AskImportPath(TagFileFolder());
    if (path.empty())
        return false;
    RememberTagFileFolder(path);
    const TagFileKind kind = TagFileKindOf(path);
    CTagImport result;
    // Starting as a failure lets a file of another kind reach the same message below without any
    // import being tried.
    result.m_result = Result::Failure("the file is neither .xls nor .csv");
    if (kind != TagFileKind::Other) {
        // The wait cursor ends with this block, before a failure message can appear.
        CWaitCursor wait;
        result = kind == TagFileKind::Excel ? ImportTagsExcel(m_doc, *target, path) : ImportTagsCsv(m_doc, *target, path);
    }
    if (!result.m_result)
        ShowPathMessage(IDS_FAILED_TO_IMPORT_FILE, path);
    return static_cast<bool>(result.m_result);
}

std::optional<int> CTagListCommands::UpdateInterval(int current)
{
    // The prompt works on a copy. An unchanged interval gives the same empty result as a cancelled
    // prompt, so the caller acts only on a new value.
    int interval = current;
    if (!m_prompts.AskUpdateInterval(interval) || interval == current)
        return std::nullopt;
    return interval;
}
