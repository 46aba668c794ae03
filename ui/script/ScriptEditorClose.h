// What closing the script editor does. A script that passes the check is stored in the project
// (and marks it modified, changed or not). A failing one keeps the editor open, unless the user
// chooses to leave without keeping the edit, which leaves the project's script as it was. An
// editor that could not be created stores nothing.
#pragma once

enum class ScriptCloseAction { KeepOpen, CloseAndStore, CloseWithoutStoring };

// Asks the user through the model's user interface when the check failed: the syntax error
// message, then whether to leave without keeping the edit (Yes leaves).
ScriptCloseAction DecideScriptClose(bool editorCreated, bool checkPassed);
