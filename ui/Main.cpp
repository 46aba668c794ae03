// The program's entry point.
#include "ui/VelmoraApp.h"

wxIMPLEMENT_APP(CVelmoraApp);
