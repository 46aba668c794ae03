/*
 * Compares, keys and formats text without shared state. Name comparison and hash keys draw their
 * code points from the same folding step, which is why they agree on what counts as the same name;
 * a change to that step affects both. Formatting fills placeholders with texts the caller has
 * already converted.
 */
#include "platform/TextUtil.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <charconv>

namespace {

// Folds one code point at a time so that no buffer is needed; full folding of the few
// characters that expand (such as U+00DF) is not needed for names.
UChar32 NextFolded(std::string_view s, int32_t& i)
{
    UChar32 c;
    const auto n = static_cast<int32_t>(s.size());
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, n, c);
    // 0x110000 is one above the last code point, so an invalid byte such as 0xFF becomes 0x1100FF,
    // which never equals valid text and sorts after it.
    if (c < 0)
        return 0x110000 + static_cast<unsigned char>(s[static_cast<std::size_t>(i - 1)]);
    return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

} // namespace

int CompareNoCase(std::string_view a, std::string_view b)
{
    int32_t i = 0, j = 0;
    const auto na = static_cast<int32_t>(a.size());
    const auto nb = static_cast<int32_t>(b.size());
    while (i < na && j < nb) {
        UChar32 ca = NextFolded(a, i);
        UChar32 cb = NextFolded(b, j);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When one name is the beginning of the other, the shorter sorts first.
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return 0;
}

std::string NoCaseKey(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    int32_t i = 0;
    const auto n = static_cast<int32_t>(name.size());
    while (i < n) {
        const UChar32 c = NextFolded(name, i);
        // ASCII stays one byte below 0x80 and other values become three bytes with the top bit
        // set, so different folded sequences cannot share a key. U+00C9 folds to U+00E9 and is
        // stored as 80 81 E9.
        if (c < 0x80) {
            key += static_cast<char>(c);
        } else {
            // Three bytes cover every folded code point and the stand-ins of invalid bytes.
            key += static_cast<char>(0x80 | ((c >> 14) & 0x7F));
            key += static_cast<char>(0x80 | ((c >> 7) & 0x7F));
            key += static_cast<char>(0x80 | (c & 0x7F));
        }
    }
    return key;
}

std::string FormatText(std::string_view format, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(format.size() + 32);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        std::size_t j = i + 1;
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        while (j < format.size() && format[j] == 'l')
            ++j;
        if (j < format.size() && std::string_view("sduxXigf").find(format[j]) != std::string_view::npos) {
            if (next < args.size())
                out += args[next];
            ++next;
            i = j;
            continue;
        }
        // An unknown conversion is copied as text and takes no argument: "%5d" comes out
        // unchanged.
        out += c;
    }
    return out;
}

std::string IntToText(long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters. to_chars adds no terminator,
    // so r.ptr marks the end.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}
