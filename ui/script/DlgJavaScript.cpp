/*
 * Hosts the script text in a Scintilla editor below the command bar and decides what happens on
 * closing. The constructor loads the function list, sizes the bar, sets up the editor and then
 * fills in the script. The bar works back through this dialog: it inserts with InsertText, and its
 * syntax check fetches the text with ReadEditorText, which also refreshes m_script. TryClose runs
 * that same check and records the outcome in m_closeAction.
 */
#include "ui/script/DlgJavaScript.h"

#include "ui/Translate.h"
#include "ui/WxText.h"
#include "ui/script/DlgCommand.h"

#include <wx/stc/stc.h>

namespace {

const wxColour kWhite(255, 255, 255);
const wxColour kBlack(0, 0, 0);

void SetStyle(wxStyledTextCtrl* e, int style, const wxColour& fore, bool bold = false)
{
    e->StyleSetForeground(style, fore);
    e->StyleSetBackground(style, kWhite);
    if (bold)
        e->StyleSetBold(style, true);
}

} // namespace

CDlgJavaScript::CDlgJavaScript(wxWindow* parent, const std::string& script, const CDoc& doc)
    : CDlgReSizeBase(parent, Tr("JavaScript"), wxSize(820, 620)), m_doc(doc), m_script(script)
{
    // Must come before SetUpEditor, which builds the second keyword list from these functions.
    m_functions = LoadFunctionConfigFile(FunctionConfigPath());

    const wxSize client = GetClientSize();
    m_bar = new CDlgCommand(this);
    // The bar wraps its buttons, so its height depends on the width and must be known before the
    // editor is placed below it.
    const int barHeight = m_bar->GetBestHeight(client.GetWidth());
    m_bar->SetSize(0, 0, client.GetWidth(), barHeight);
    m_editor = new wxStyledTextCtrl(this, wxID_ANY, wxPoint(0, barHeight + 4),
                                    wxSize(client.GetWidth(), client.GetHeight() - barHeight - 4));

    InitLayout();
    AddAnchor(m_bar, ANCHOR_MOVE_NONE, ANCHOR_SIZE_WIDTH);
    AddAnchor(m_editor, ANCHOR_MOVE_NONE, ANCHOR_SIZE_BOTH);
    AddTopBottomGap(m_bar, m_editor);
    SetUpEditor();
    m_editor->AppendText(ToWx(m_script));
    m_editor->DocumentEnd();
    // Without this the first undo would take away the script just loaded.
    m_editor->EmptyUndoBuffer();

    // The event is not skipped, so the default close handling does not run and TryClose alone
    // decides. The key hook below sends Esc the same way before the focused control sees it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { TryClose(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            TryClose();
        else
            event.Skip();
    });
}

void CDlgJavaScript::SetUpEditor()
{
    wxStyledTextCtrl* e = m_editor;
    e->SetLexer(wxSTC_LEX_CPP);
    e->SetLexerLanguage("cpp");
    // Keyword list 0 is coloured by the WORD style and list 1 by WORD2, so reserved words appear
    // bold and the gateway's functions do not.
    e->SetKeyWords(0, kScriptReservedWords);
    e->SetKeyWords(1, ToWx(FunctionKeywords(m_functions)));
    e->StyleClearAll();
    e->StyleSetForeground(wxSTC_STYLE_DEFAULT, kBlack);
    e->StyleSetBackground(wxSTC_STYLE_DEFAULT, kWhite);
    e->StyleSetSize(wxSTC_STYLE_DEFAULT, 11);
    e->StyleSetFaceName(wxSTC_STYLE_DEFAULT, "Verdana");
    SetStyle(e, wxSTC_C_DEFAULT, kBlack);
    SetStyle(e, wxSTC_C_IDENTIFIER, kBlack);
    for (int comment : {wxSTC_C_COMMENT, wxSTC_C_COMMENTLINE, wxSTC_C_COMMENTDOC, wxSTC_C_COMMENTLINEDOC,
                        wxSTC_C_COMMENTDOCKEYWORD, wxSTC_C_COMMENTDOCKEYWORDERROR})
        SetStyle(e, comment, wxColour(0, 128, 0));
    SetStyle(e, wxSTC_C_NUMBER, wxColour(0, 128, 128));
    SetStyle(e, wxSTC_C_WORD, wxColour(0, 0, 128), true);
    SetStyle(e, wxSTC_C_WORD2, wxColour(0, 0, 136));
    SetStyle(e, wxSTC_C_STRING, wxColour(128, 0, 128));
    SetStyle(e, wxSTC_C_PREPROCESSOR, wxColour(128, 0, 0));
    SetStyle(e, wxSTC_C_OPERATOR, wxColour(128, 128, 0));
    e->SetCaretLineVisible(true);
    e->SetCaretLineBackground(wxColour(255, 255, 176));
    e->SetMarginWidth(0, 32);
    e->SetMarginSensitive(2, true);
    e->SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    e->SetMarginMask(2, wxSTC_MASK_FOLDERS);
    // Makes the lexer compute fold levels, without which the margin would have nothing to fold.
    e->SetProperty("fold", "1");
    e->MarkerDefine(wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_MINUS, kWhite, wxColour(0, 0, 255));
    e->MarkerDefine(wxSTC_MARKNUM_FOLDER, wxSTC_MARK_PLUS, kWhite, kBlack);
    // Empty markers leave plain plus and minus signs, with no connecting lines between them.
    for (int marker : {wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARKNUM_FOLDEREND,
                       wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARKNUM_FOLDERMIDTAIL})
        e->MarkerDefine(marker, wxSTC_MARK_EMPTY, kWhite, kBlack);
    // Character 10 is the line feed, so an entry of a completion list may contain spaces.
    e->AutoCompSetSeparator(10);
    e->SetMouseDwellTime(1000);
    e->SetMultipleSelection(true);
    // Folding follows a click in the fold margin.
    e->Bind(wxEVT_STC_MARGINCLICK, [e](wxStyledTextEvent& event) {
        if (event.GetMargin() == 2)
            e->ToggleFold(e->LineFromPosition(event.GetPosition()));
    });
}

void CDlgJavaScript::InsertText(const std::string& text)
{
    // A click on a bar button takes the focus, so it is given back for the user to type on after
    // the inserted text.
    m_editor->SetFocus();
    m_editor->ReplaceSelection(ToWx(text));
}

std::string CDlgJavaScript::ReadEditorText()
{
    m_script = FromWx(m_editor->GetText());
    return m_script;
}

void CDlgJavaScript::TryClose()
{
    // Besides checking, this copies the editor's text into m_script, so GetScript is up to date
    // when the dialog ends.
    const bool passed = m_bar->CheckSyntax();
    const ScriptCloseAction action = DecideScriptClose(true, passed);
    if (action == ScriptCloseAction::KeepOpen)
        return;
    m_closeAction = action;
    // The modal result is wxID_CANCEL whatever was decided, so a caller must read CloseAction to
    // learn the outcome. A modeless dialog is hidden, not destroyed.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
