/*
 * Gives the enabling of the write commands and carries each out as a single post of the tag's full
 * name and a value text.
 */
#include "ui/TagWriteCommands.h"

#include "model/TagItem.h"
#include "ui/CommandIds.h"

bool IsTagWriteCommand(int id)
{
    return id == ID_TOOLS_SET0 || id == ID_TOOLS_SET1 || id == ID_TOOLS_SET_VALUE;
}

std::optional<CCommandUi> DecideTagWriteUi(int id, std::span<CTagItem* const> selected, bool monitoring)
{
    if (!IsTagWriteCommand(id))
        return std::nullopt;
    // No row, several rows or a single null entry all disable the command.
    const CTagItem* tag = selected.size() == 1 ? selected.front() : nullptr;
    if (tag == nullptr)
        return CCommandUi{false, false};
    return CCommandUi{TagWriteAllowed(id, 1, tag->Writable, tag->Digital, monitoring), false};
}

bool RunTagWriteCommand(int id, std::span<CTagItem* const> selected, const AskTagValue& ask,
                        const PostTagWrite& post)
{
    if (!IsTagWriteCommand(id))
        return false;
    // True means that the command was recognised, even when nothing is posted.
    if (selected.empty() || !post)
        return true;
    const CTagItem& tag = *selected.front();
    std::string value;
    if (id == ID_TOOLS_SET0)
        value = "0";
    else if (id == ID_TOOLS_SET1)
        value = "1";
    else if (!ask || !ask(tag, value))
        return true;
    post(tag.GetFullName(), value);
    return true;
}
