/*
 * Shows the dialogs' refusals, tests names and number ranges, and reads or writes remembered
 * defaults. The tests show one message before they return false, so a caller can simply stop
 * there.
 */
#include "ui/edit/ObjectDialogRules.h"

#include "model/NodeList.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"
#include "model/TreeNode.h"
#include "model/UniqueName.h"
#include "model/UserInterface.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

void ShowRefusal(unsigned stringId)
{
    ShowRefusalText(LoadResString(stringId));
}

void ShowRefusalText(const std::string& text)
{
    UserInterface().ShowMessage(text, UiIcon::Information);
}

bool CheckNameText(const std::string& name, unsigned emptyId)
{
    // Zero stands for "no refusal", so emptyId must not be zero or an empty name would pass. The
    // length counts UTF-16 units: 17 characters outside the basic plane make 34 units and are
    // refused.
    unsigned refusal = 0;
    if (name.empty())
        refusal = emptyId;
    else if (name.find('.') != std::string::npos)
        refusal = IDS_NAME_DOES_NOT_ACCEPT_DOTS;
    else if (Utf16Length(name) > kMaxUniqueNameUnits)
        refusal = IDS_EDIT_NAME_TOO_LONG;
    if (refusal == 0)
        return true;
    ShowRefusal(refusal);
    return false;
}

bool NameTakenByOther(const CNodeList& siblings, const std::string& name, const CTreeNode* self)
{
    // Skipping self by address lets an edited node keep its own name; a null self compares the
    // name with the whole list.
    for (const auto& node : siblings)
        if (node.get() != self && EqualsNoCase(node->GetName(), name))
            return true;
    return false;
}

bool CheckRange(long long value, CIntRange range)
{
    // Both ends belong to the range: with 1 to 1024, 1024 passes and 1025 is refused.
    if (range.Contains(value))
        return true;
    ShowRefusalText(FormatText(LoadResString(IDS_EDIT_NUMBER_OUT_OF_RANGE), {IntToText(range.min), IntToText(range.max)}));
    return false;
}

std::string ProfileText(std::string_view section, std::string_view entry, std::string_view def)
{
    const CProfile* profile = AppProfile();
    return profile ? profile->GetString(section, entry, def) : std::string(def);
}

int ProfileInt(std::string_view section, std::string_view entry, int def)
{
    const CProfile* profile = AppProfile();
    return profile ? profile->GetInt(section, entry, def) : def;
}

void WriteProfileText(std::string_view section, std::string_view entry, std::string_view value)
{
    if (CProfile* profile = AppProfile())
        profile->WriteString(section, entry, value);
}

void WriteProfileInt(std::string_view section, std::string_view entry, int value)
{
    if (CProfile* profile = AppProfile())
        profile->WriteInt(section, entry, value);
}
