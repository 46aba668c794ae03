/*
 * Chooses how the script editor closes from whether it was created and whether the check passed,
 * asking the user only after a failed check.
 */
#include "ui/script/ScriptEditorClose.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "model/UserInterface.h"

ScriptCloseAction DecideScriptClose(bool editorCreated, bool checkPassed)
{
    // Tested first, so checkPassed has no effect without an editor.
    if (!editorCreated)
        return ScriptCloseAction::CloseWithoutStoring;
    if (checkPassed)
        return ScriptCloseAction::CloseAndStore;
    UserInterface().ShowMessage(LoadResString(IDS_SCRIPT_SYNTAX_ERROR), UiIcon::Error);
    if (UserInterface().Ask(LoadResString(IDS_SCRIPT_LEAVE_WITHOUT_KEEPING), UiButtons::YesNo) == UiAnswer::Yes)
        return ScriptCloseAction::CloseWithoutStoring;
    return ScriptCloseAction::KeepOpen;
}
