#include "ui/ProgramDir.h"

#include "model/ProgramDirectory.h"

std::string ProgramDirectory()
{
    return GetProgramDirectory();
}

std::string LanguageDirectory()
{
    return ProgramDirectory() + "/Lang/";
}

std::string HelpDocumentPath(const std::string& fileName)
{
    return ProgramDirectory() + "/Help/" + fileName;
}
