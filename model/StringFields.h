// One line of text cut into fields at a separator: dotted item names, CSV rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Element i is field i, in text order, copied without the separators and untrimmed. There is
// no quoting: a separator always splits, so the field count is the separator count plus one.
class CStringFields : public std::vector<std::string> {
public:
    CStringFields() = default;
    CStringFields(std::string_view text, std::string_view separator) { Split(text, separator); }

    // Replaces the fields by those of the text. An empty separator gives the whole text as the
    // one field.
    void Split(std::string_view text, std::string_view separator);

    // The getters treat an index outside 0 .. size()-1 as a missing field: empty text, 0 or 0.0.
    // Numbers are read the same way in every locale and on every thread.
    std::string GetString(int index) const;
    void GetString(int index, std::string& out) const { out = GetString(index); }

    // Decimal integer: leading blanks and a sign accepted, reading stops at the first other
    // character, no digits give 0; values beyond the 32-bit range give its nearest limit.
    std::int32_t GetInt(int index) const;
    void GetInt(int index, std::int32_t& out) const { out = GetInt(index); }

    // The low 16 bits of GetInt.
    std::uint16_t GetShort(int index) const;
    void GetShort(int index, std::uint16_t& out) const { out = GetShort(index); }

    // Floating-point number with "." as decimal point and an optional exponent: leading
    // blanks and a sign accepted, reading stops at the first other character, no number gives
    // 0.0; a value beyond the double range gives +-HUGE_VAL.
    double GetDouble(int index) const;
    void GetDouble(int index, double& out) const { out = GetDouble(index); }

private:
    const std::string* Field(int index) const;
};

// The number readers of CStringFields, for any text.
std::int32_t TextToInt(std::string_view text);
double TextToDouble(std::string_view text);
