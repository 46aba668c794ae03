// The program's string table: texts by identifier.
#pragma once

#include "model/StringIds.h"

#include <functional>
#include <map>
#include <optional>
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

// Looks an English text up in the active language catalog: its translation, or nullopt when the
// catalog has none. Called from any thread.
using StringTranslator = std::function<std::optional<std::string>(const std::string& english)>;

// Makes LoadResString consult the translator by each entry's English text (after the entries of
// SetStringCatalog); an empty function returns to English.
void SetStringTranslator(StringTranslator translator);
