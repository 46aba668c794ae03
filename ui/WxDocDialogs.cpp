/*
 * Shows the wx file dialogs for project files and links the document's save and beep requests to
 * the application.
 */
#include "ui/WxDocDialogs.h"

#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

namespace {
constexpr const char* kProjectFilter = "Velmora Files (*.vmp)|*.vmp";
}

std::string AskProjectOpenPath(wxWindow* owner)
{
    return FromWx(wxFileSelector(Tr("Open"), wxEmptyString, wxEmptyString, "vmp", Tr(kProjectFilter),
                                 wxFD_OPEN | wxFD_FILE_MUST_EXIST, owner));
}

std::string AskProjectSavePath(wxWindow* owner, const std::string& current)
{
    return FromWx(wxFileSelector(Tr("Save As"), wxEmptyString, ToWx(current), "vmp", Tr(kProjectFilter),
                                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT, owner));
}

bool CWxDocDialogs::RunSaveAsDialog(std::string& path)
{
    // Without an application or a top window the dialog simply has no owner.
    std::string chosen = AskProjectSavePath(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, path);
    // An empty result means Cancel; the caller's path is then left untouched.
    if (chosen.empty())
        return false;
    path = std::move(chosen);
    return true;
}

void CWxDocDialogs::OnBeforeFileSave()
{
    // The callback is optional, and calling an empty std::function would throw.
    if (m_beforeSave)
        m_beforeSave();
}

void CWxDocDialogs::Beep()
{
    wxBell();
}
