// What the script editor's command bar and keypad insert: each button's caption and text.
#pragma once

#include <span>

struct CScriptButton {
    int id;
    const char* caption;  // as shown (the keypad's captions are also what it inserts)
    const char* text;     // inserted at the caret in place of the selection
};

// The command bar's snippet and operator buttons.
std::span<const CScriptButton> CommandBarSnippets();
// The keypad's 27 keys; each inserts its own caption, without a trailing blank.
std::span<const CScriptButton> KeypadKeys();
// The text of a button id of either table; null for an unknown id.
const char* ScriptButtonText(int id);

// The command bar's other buttons.
enum ScriptCommandId : int {
    ID_SCRIPT_KEYBOARD = 1035,
    ID_SCRIPT_FUNCTION = 1036,
    ID_SCRIPT_SYNTAX_CHECK = 1037,
    ID_SCRIPT_INTERNAL_TAG = 1038,
    ID_SCRIPT_EXTERNAL_TAG = 1039,
};
