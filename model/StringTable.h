// The program's string table: texts by identifier.
#pragma once

#include "model/StringIds.h"

#include <map>
#include <string>
#include <vector>

// The text of the identifier in the selected language, falling back to English; empty text
// when neither has it.
std::string LoadResString(unsigned id);

// The built-in English text; empty when the table lacks the identifier.
std::string LoadEnglishString(unsigned id);

// The identifiers of the built-in English table, in table order (for checks of the table).
std::vector<unsigned> EnglishStringIds();

// Replaces the translated entries (an empty catalog returns to English).
void SetStringCatalog(std::map<unsigned, std::string> catalog);
