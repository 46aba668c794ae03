// Where the program looks for the files installed beside it; the program directory itself is
// GetProgramDirectory() of model/ProgramDirectory.h.
#pragma once

#include <string>

// The program directory followed by "/Lang/" (translation catalogs).
std::string LanguageDirectory();

// The path of a help document: the program directory, "/Help/", the file name.
std::string HelpDocumentPath(const std::string& fileName);
