// The decisions of the Write Value dialog, apart from its window.
#pragma once

#include <string>

// Whether OK may close the dialog with the typed value: an empty value shows message 122
// "Please input value!" and keeps the dialog open (false); any other text is taken as typed,
// unchecked against the tag's data type.
bool AcceptWriteValue(const std::string& value);
