// The script editor "JavaScript": the command bar above an editor with colouring of reserved
// words and of the gateway's script functions. Closing runs the syntax check; a script that
// passes is handed back to the project, a failing one keeps the editor open unless the user
// leaves without keeping the edit.
#pragma once

#include "ui/DlgReSizeBase.h"
#include "ui/script/FunctionConfig.h"
#include "ui/script/ScriptEditorClose.h"

#include <functional>
#include <optional>
#include <string>

class CDlgCommand;
class CDoc;
class wxStyledTextCtrl;

class CDlgJavaScript : public CDlgReSizeBase {
public:
    // Picks an internal tag and returns its quoted name; nullopt when the user cancels.
    using PickTag = std::function<std::optional<std::string>(wxWindow* parent)>;

    // The editor starts with the script; the function list is read from FunctionConfig.xml in
    // the program directory. The document serves the external tag picker.
    CDlgJavaScript(wxWindow* parent, const std::string& script, const CDoc& doc);

    // The script field: the text given, replaced by the editor's text at every syntax check.
    const std::string& GetScript() const { return m_script; }
    // Focuses the editor and replaces its selection (or inserts at the caret) with the text.
    void InsertText(const std::string& text);
    // The editor's whole text, also stored as the script field.
    std::string ReadEditorText();
    wxStyledTextCtrl* GetEditor() const { return m_editor; }
    const CFunctionList& Functions() const { return m_functions; }
    const CDoc& Doc() const { return m_doc; }
    CDlgCommand* CommandBar() const { return m_bar; }

    void SetInternalTagPicker(PickTag pick) { m_pickInternalTag = std::move(pick); }
    const PickTag& InternalTagPicker() const { return m_pickInternalTag; }

    // The close box, Esc and Cancel: the close decision; ends the dialog unless it keeps it open.
    void TryClose();
    // How the dialog ended (KeepOpen until it has).
    ScriptCloseAction CloseAction() const { return m_closeAction; }

private:
    void SetUpEditor();

    const CDoc& m_doc;
    std::string m_script;
    CFunctionList m_functions;
    CDlgCommand* m_bar = nullptr;
    wxStyledTextCtrl* m_editor = nullptr;
    PickTag m_pickInternalTag;
    ScriptCloseAction m_closeAction = ScriptCloseAction::KeepOpen;
};
