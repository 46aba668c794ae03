/*
 * Turns the model's messages, questions, error entries and wait-cursor requests into wx calls and
 * event-log entries.
 */
#include "ui/WxUserInterface.h"

#include "model/EventLog.h"
#include "model/StringTable.h"
#include "ui/WxText.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

wxWindow* Owner()
{
    // Looked up for each box, because the top window can change or not exist yet; null gives a box
    // without an owner.
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

long IconStyle(UiIcon icon)
{
    switch (icon) {
    case UiIcon::Warning: return wxICON_WARNING;
    case UiIcon::Error: return wxICON_ERROR;
    case UiIcon::Question: return wxICON_QUESTION;
    default: return wxICON_INFORMATION;
    }
}

wxString Caption()
{
    return ToWx(LoadResString(IDS_VELMORA));
}

} // namespace

void CWxUserInterface::ShowMessage(const std::string& text, UiIcon icon)
{
    wxMessageBox(ToWx(text), Caption(), wxOK | IconStyle(icon), Owner());
}

UiAnswer CWxUserInterface::Ask(const std::string& text, UiButtons buttons)
{
    const bool withCancel = buttons == UiButtons::YesNoCancel;
    const int answer = wxMessageBox(ToWx(text), Caption(),
                                    (withCancel ? wxYES_NO | wxCANCEL : wxYES_NO) | wxICON_QUESTION, Owner());
    if (answer == wxYES)
        return UiAnswer::Yes;
    if (answer == wxNO)
        return UiAnswer::No;
    // An answer that is neither Yes nor No counts as Cancel only where Cancel was offered; a plain
    // Yes/No question takes it as No.
    return withCancel ? UiAnswer::Cancel : UiAnswer::No;
}

void CWxUserInterface::AddErrorEntry(const std::string& text)
{
    LogEvent(EVENT_ERROR, text);
}

void CWxUserInterface::BeginWaitCursor()
{
    wxBeginBusyCursor();
}

void CWxUserInterface::EndWaitCursor()
{
    // wx counts nested busy cursors and asserts on an end without a begin, so a surplus call is
    // ignored here.
    if (wxIsBusy())
        wxEndBusyCursor();
}
