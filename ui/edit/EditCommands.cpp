/*
 * Claims a single command id and answers it by running the tag list modally, so ExecuteCommand
 * returns only after the list has closed, and returns true whatever the user did there.
 */
#include "ui/edit/EditCommands.h"

#include "ui/CommandIds.h"
#include "ui/edit/DlgVariables.h"

#include <wx/app.h>

CEditCommands::CEditCommands(CDoc& doc, IRecordClipboard* clipboard, std::function<wxWindow*()> owner)
    : m_doc(doc), m_clipboard(clipboard ? *clipboard : m_systemClipboard), m_owner(std::move(owner))
{
}

bool CEditCommands::HandlesCommand(int id) const
{
    return id == ID_VIEW_INTERNAL_TAG;
}

bool CEditCommands::ExecuteCommand(int id)
{
    if (!HandlesCommand(id))
        return false;
    wxWindow* owner = m_owner ? m_owner() : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    CDlgVariables dialog(owner, m_doc, m_clipboard);
    dialog.RunModal();
    return true;
}
