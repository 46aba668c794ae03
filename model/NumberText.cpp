#include "model/NumberText.h"

#include "model/StringFields.h"
#include "platform/CodePage.h"

double WideToDouble(std::string_view text)
{
    // At most 255 characters are read, as the tool always has.
    return TextToDouble(Utf16Prefix(text, 255));
}

bool IsDigitString(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
