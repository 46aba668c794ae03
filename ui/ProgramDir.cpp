/*
 * Appends fixed subfolders to the program directory; nothing here checks the paths exist.
 */
#include "ui/ProgramDir.h"

#include "model/ProgramDirectory.h"

std::string LanguageDirectory()
{
    return GetProgramDirectory() + "/Lang/";
}

std::string HelpDocumentPath(const std::string& fileName)
{
    return GetProgramDirectory() + "/Help/" + fileName;
}
