/*
 * Maps the script editor command to a modal editor run and writes the outcome back to the
 * document. EditScript reads the close action and the text after ShowModal returns, and TakeScript
 * decides whether they count.
 */
#include "ui/script/ScriptCommands.h"

#include "model/Doc.h"
#include "ui/CommandIds.h"

bool CScriptCommands::HandlesCommand(int id) const
{
    return id == ID_VIEW_JS_SCRIPT_EDITOR;
}

bool CScriptCommands::ExecuteCommand(int id)
{
    if (!HandlesCommand(id))
        return false;
    // True means the command was handled, even if no script was stored.
    EditScript();
    return true;
}

bool CScriptCommands::EditScript()
{
    CDlgJavaScript editor(m_parent, m_doc.GetScript(), m_doc);
    editor.SetInternalTagPicker(m_pickInternalTag);
    editor.ShowModal();
    return TakeScript(m_doc, editor.CloseAction(), editor.GetScript());
}

bool CScriptCommands::TakeScript(CDoc& doc, ScriptCloseAction action, const std::string& script)
{
    if (action != ScriptCloseAction::CloseAndStore)
        return false;
    doc.SetScript(script);
    doc.SetModified(true);
    return true;
}
