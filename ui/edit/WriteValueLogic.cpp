/*
 * Refuses an empty typed value with a warning box; nothing is trimmed, so a single space passes.
 */
#include "ui/edit/WriteValueLogic.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"

bool AcceptWriteValue(const std::string& value)
{
    if (!value.empty())
        return true;
    UserInterface().ShowMessage(LoadResString(IDS_PLEASE_INPUT_VALUE), UiIcon::Warning);
    return false;
}
