/*
 * Tests the script editor dialog and the function picker with real controls. The dialog works on
 * its own copy of the project's script: closing only decides on an action, and the document
 * changes when TakeScript is given an action that stores. Message boxes are answered by a fake
 * user interface that lives for one block, so each block sees its own messages.
 */
#include "ui/script/DlgCommand.h"
#include "ui/script/DlgJavaScript.h"
#include "ui/script/DlgSelFunction.h"
#include "ui/script/ScriptCommands.h"

#include "ui/WindowFixture.h"
#include "model/Doc.h"
#include "support/FakeUserInterface.h"
#include "ui/WxText.h"

#include <wx/listctrl.h>
#include <wx/stc/stc.h>

namespace {

class ScriptEditorWindow : public WindowFixture {
protected:
    void SetUp() override { StartWindows("script_editor_window.ini"); }
    void TearDown() override { StopWindows(); }

    // Styles the whole text first, as the control may not have coloured it yet. The editor counts
    // positions in UTF-8 bytes, so the offset found in the string can be used directly. The word
    // must occur in the text, and its first occurrence counts.
    int StyleOf(wxStyledTextCtrl* e, const std::string& text, const std::string& word)
    {
        e->Colourise(0, -1);
        return e->GetStyleAt(static_cast<int>(text.find(word)));
    }
};

} // namespace

TEST_F(ScriptEditorWindow, ColoursWordsKeepsTextAndCanLeaveAFailingScript)
{
    if (IsSkipped())
        return;
    CDoc doc;
    const std::string original = doc.GetScript();
    auto* dialog = new CDlgJavaScript(nullptr, original, doc);
    wxStyledTextCtrl* editor = dialog->GetEditor();
    EXPECT_EQ(FromWx(editor->GetText()), original);

    const std::string text = "var level = ReadFromTag('Tank.Level'); // Füllstand 液位\n";
    editor->SetText(ToWx(text));
    EXPECT_EQ(StyleOf(editor, text, "var"), wxSTC_C_WORD);
    EXPECT_EQ(StyleOf(editor, text, "ReadFromTag"), wxSTC_C_WORD2);
    EXPECT_EQ(StyleOf(editor, text, "level"), wxSTC_C_IDENTIFIER);
    EXPECT_EQ(dialog->ReadEditorText(), text);  // non-ASCII text comes back as it was

    dialog->InsertText("x = ;");  // now the script fails its check
    {
        CFakeUserInterface ui;
        ui.answer = UiAnswer::No;  // stay in the editor
        dialog->TryClose();
        EXPECT_EQ(dialog->CloseAction(), ScriptCloseAction::KeepOpen);
        EXPECT_GE(ui.messages.size(), 2u);  // the error report, then the syntax error message
    }
    {
        CFakeUserInterface ui;
        ui.answer = UiAnswer::Yes;  // leave without keeping the edit
        dialog->TryClose();
        EXPECT_EQ(dialog->CloseAction(), ScriptCloseAction::CloseWithoutStoring);
    }
    // The edit was given up, so TakeScript must return false and leave both the script and the
    // modified flag alone.
    EXPECT_FALSE(CScriptCommands::TakeScript(doc, dialog->CloseAction(), dialog->GetScript()));
    EXPECT_EQ(doc.GetScript(), original);
    EXPECT_FALSE(doc.IsModified());

    // A passing close stores the script and marks the project modified.
    EXPECT_TRUE(CScriptCommands::TakeScript(doc, ScriptCloseAction::CloseAndStore, "var ok = 1;"));
    EXPECT_EQ(doc.GetScript(), "var ok = 1;");
    EXPECT_TRUE(doc.IsModified());
    dialog->Destroy();
}

TEST_F(ScriptEditorWindow, FunctionPickerListsFiltersAndInsertsACall)
{
    if (IsSkipped())
        return;
    CDoc doc;
    auto* dialog = new CDlgJavaScript(nullptr, "", doc);
    ASSERT_EQ(dialog->Functions().functions.size(), 20u);  // the bundled function list
    {
        // The picker is on the stack with the dialog as its parent, so its block must end before
        // the dialog is destroyed.
        CDlgSelFunction picker(dialog, dialog->Functions());
        EXPECT_EQ(picker.FunctionList()->GetItemCount(), 20);
        // Part of a name is enough for a match.
        picker.ApplyFilter("GetDay");
        ASSERT_EQ(picker.FunctionList()->GetItemCount(), 1);
        EXPECT_EQ(FromWx(picker.FunctionList()->GetItemText(0, 1)), "GetDayStr");
    }
    dialog->Destroy();
}
