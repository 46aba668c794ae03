/*
 * Cuts text into fields and reads numbers out of them independently of the program's locale. Split
 * fills the vector; the getters fetch a field through Field, which answers a bad index with null,
 * and the numeric ones pass its text to TextToInt or TextToDouble. The only shared state is the
 * locale object used for floating-point numbers.
 */
#include "model/StringFields.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

// The "C" locale, made once and only read afterwards, so that concurrent readers need no lock
// and a program locale with a decimal comma changes nothing.
locale_t NumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

// from_chars skips no blanks and takes no sign for an unsigned type, so both are handled first. A
// second sign, as in "+-5", counts as no digits and gives 0.
std::int32_t TextToInt(std::string_view text)
{
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
    (void)end;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (ec == std::errc::invalid_argument)
        return 0;
    // The negative side reaches one further: "-2147483648" is exact, "2147483648" becomes
    // 2147483647. Text too long even for 64 bits leaves magnitude at 0, so the error code is
    // tested too.
    if (ec == std::errc::result_out_of_range || magnitude > kMax + (negative ? 1 : 0))
        return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

double TextToDouble(std::string_view text)
{
    // strtod_l needs a terminated string; the copy also stops at an embedded NUL as the
    // field reader always has.
    const std::string terminated(text);
    const locale_t locale = NumericLocale();
    if (locale == static_cast<locale_t>(nullptr))
        return 0.0;
    return strtod_l(terminated.c_str(), nullptr, locale);
}

void CStringFields::Split(std::string_view text, std::string_view separator)
{
    // The text must not point into this object's own fields, which are destroyed here.
    clear();
    // An empty separator would be found at the same place forever.
    if (separator.empty()) {
        emplace_back(text);
        return;
    }
    std::size_t start = 0;
    // Adjacent separators give empty fields: "a..b" cut at "." gives "a", "" and "b".
    for (std::size_t p = text.find(separator); p != std::string_view::npos; p = text.find(separator, start)) {
        emplace_back(text.substr(start, p - start));
        start = p + separator.size();
    }
    emplace_back(text.substr(start));
}

// The pointer holds only until the fields change.
const std::string* CStringFields::Field(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= size())
        return nullptr;
    return &(*this)[static_cast<std::size_t>(index)];
}

std::string CStringFields::GetString(int index) const
{
    const std::string* field = Field(index);
    return field ? *field : std::string();
}

std::int32_t CStringFields::GetInt(int index) const
{
    const std::string* field = Field(index);
    return field ? TextToInt(*field) : 0;
}

std::uint16_t CStringFields::GetShort(int index) const
{
    // The limit of GetInt applies first: 70000 gives 4464, but 3000000000 becomes 2147483647 and
    // then 65535.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(GetInt(index)) & 0xFFFFu);
}

double CStringFields::GetDouble(int index) const
{
    const std::string* field = Field(index);
    return field ? TextToDouble(*field) : 0.0;
}
