// The program directory: where Protocol/, Lang/, Help/ and the sample project are looked up.
#pragma once

#include <string>

// The directory of the running executable without a trailing "/", or the one set by
// SetProgramDirectory; "." when the executable's path cannot be read.
std::string GetProgramDirectory();

// Replaces the program directory (tests, or an installation that moves its resources);
// an empty text returns to the executable's directory.
void SetProgramDirectory(std::string directory);

// The program directory followed by "/Lang/" (translation catalogs).
std::string LanguageDirectory();

// The path of a help document: the program directory, "/Help/", the file name.
std::string HelpDocumentPath(const std::string& fileName);
