#include "ui/AboutBox.h"

#include "model/ProgramDirectory.h"
#include "model/StringIds.h"
#include "model/StringTable.h"
#include "ui/Translate.h"
#include "ui/WxText.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>

#include <string>

namespace {

// "Mmm d yyyy" from the compiler's build date.
std::string BuildDate()
{
    std::string date = __DATE__;  // "Mmm dd yyyy", the day padded with a space
    const std::string month = date.substr(0, 3);
    std::string day = date.substr(4, 2);
    if (!day.empty() && day[0] == ' ')
        day.erase(0, 1);
    return month + " " + day + " " + date.substr(7);
}

} // namespace

wxIcon ProgramIcon()
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxIcon icon;
    const wxString path = ToWx(GetProgramDirectory() + "/Velmora.png");
    if (wxFileExists(path)) {
        wxLogNull quiet;  // a damaged file gives no icon, not an error box
        icon.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return icon;
}

wxAboutDialogInfo AboutBoxInfo()
{
    wxAboutDialogInfo info;
    info.SetName(ToWx(LoadResString(IDS_VELMORA)));
    info.SetVersion(Tr("Version 1.0"));
    info.SetDescription(Tr("Build: ") + ToWx(BuildDate() + "(Unicode)"));
    info.SetWebSite("https://velmora-orvane.example/", "Velmora-Orvane");
    // Without an icon of its own the toolkit's about box shows a missing-image placeholder.
    if (const wxIcon icon = ProgramIcon(); icon.IsOk())
        info.SetIcon(icon);
    return info;
}
