// Where the program looks for the files installed beside it.
#pragma once

#include <string>

// The program directory of model/ProgramDirectory.h (the running executable's, no trailing '/').
std::string ProgramDirectory();

// The program directory followed by "/Lang/" (translation catalogs).
std::string LanguageDirectory();

// The path of a help document: the program directory, "/Help/", the file name.
std::string HelpDocumentPath(const std::string& fileName);
