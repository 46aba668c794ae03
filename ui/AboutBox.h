// The program's icon and what the About box shows.
#pragma once

#include <wx/aboutdlg.h>
#include <wx/icon.h>

// The program's icon, "Velmora.png" in the program directory; an invalid icon (IsOk false)
// when the file is missing or cannot be read.
wxIcon ProgramIcon();

// Name, version, build date, web site and the program's icon.
wxAboutDialogInfo AboutBoxInfo();
