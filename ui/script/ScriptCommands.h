// View / JS Script Editor...: opens the script editor on the project's script and takes back a
// script that passed its check (the project is then marked modified, changed or not).
#pragma once

#include "ui/CommandTarget.h"
#include "ui/script/DlgJavaScript.h"

class CDoc;
class wxWindow;

class CScriptCommands : public ICommandTarget {
public:
    // The document must outlive this object; the parent window is the editor's parent.
    explicit CScriptCommands(CDoc& doc) : m_doc(doc) {}

    void SetParentWindow(wxWindow* parent) { m_parent = parent; }
    // The internal tag picker the editor's "Internal Tag..." button runs.
    void SetInternalTagPicker(CDlgJavaScript::PickTag pick) { m_pickInternalTag = std::move(pick); }

    bool HandlesCommand(int id) const override;
    bool ExecuteCommand(int id) override;

    // Runs the editor modally; true when its script was stored in the project.
    bool EditScript();
    // Stores the editor's outcome in the project: the script of a passing close, nothing else.
    static bool TakeScript(CDoc& doc, ScriptCloseAction action, const std::string& script);

private:
    CDoc& m_doc;
    wxWindow* m_parent = nullptr;
    CDlgJavaScript::PickTag m_pickInternalTag;
};
