#include "ui/WxDocDialogs.h"

#include "ui/WxText.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

bool CWxDocDialogs::RunSaveAsDialog(std::string& path)
{
    wxWindow* owner = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const wxString chosen = wxFileSelector("Save As", wxEmptyString, ToWx(path), "vmp", "Velmora Files (*.vmp)|*.vmp",
                                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT, owner);
    if (chosen.empty())
        return false;
    path = FromWx(chosen);
    return true;
}

void CWxDocDialogs::OnBeforeFileSave()
{
    if (m_beforeSave)
        m_beforeSave();
}

void CWxDocDialogs::Beep()
{
    wxBell();
}
