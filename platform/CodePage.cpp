/*
 * Converts text between encodings with ICU, using UTF-16 as the middle form: code page bytes go
 * through ToUnicode and FromUnicode, UTF-8 through the ICU string functions. Failures come back as
 * nullopt instead of replacement characters. The file-API variants look up the code page name on
 * each call, from an override guarded by a mutex or else from the locale. The last functions
 * measure, cut and build UTF-8 directly, without a converter.
 */
#include "platform/CodePage.h"

#include <langinfo.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>
#include <mutex>

namespace {

std::mutex g_codePageMutex;
// Empty means no override. Read and written only under g_codePageMutex.
std::string g_codePageOverride;

// Lets the early returns in this file close the converter by themselves.
struct CConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, CConverterCloser>;

// A converter that fails instead of substituting, so that losses are reported.
ConverterPtr OpenStrictConverter(std::string_view name)
{
    UErrorCode status = U_ZERO_ERROR;
    // The name is copied because ICU needs a terminated string, which a string_view does not
    // promise.
    ConverterPtr conv(ucnv_open(std::string(name).c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    // By default ICU replaces what it cannot convert; the stop callbacks turn such input into an
    // error status, in both directions.
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return nullptr;
    return conv;
}

std::optional<std::u16string> ToUnicode(std::string_view bytes, std::string_view codePage)
{
    ConverterPtr conv = OpenStrictConverter(codePage);
    if (!conv)
        return std::nullopt;
    // Two units for each byte plus one for the terminator: 3 bytes get room for 7 units. The
    // resize below trims this to the real length.
    std::u16string out(bytes.size() * 2 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(out.data()),
                              static_cast<int32_t>(out.size()), bytes.data(),
                              static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> FromUnicode(std::u16string_view wide, std::string_view codePage)
{
    ConverterPtr conv = OpenStrictConverter(codePage);
    if (!conv)
        return std::nullopt;
    // Sized for the worst case: if the code page needs up to 3 bytes for a unit, 4 units reserve 4
    // * 3 + 1 = 13 bytes.
    std::string out(wide.size() * static_cast<std::size_t>(ucnv_getMaxCharSize(conv.get())) + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv.get(), out.data(), static_cast<int32_t>(out.size()),
                                reinterpret_cast<const UChar*>(wide.data()),
                                static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

} // namespace

std::optional<std::u16string> Utf8ToWide(std::string_view utf8)
{
    // UTF-8 never gives more units than it has bytes: one byte gives one unit, and a four-byte
    // character gives two.
    std::u16string out(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                  utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    // "abc" fills its three units exactly and leaves no room for a terminator; ICU reports that as
    // a warning, and the result is complete.
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::optional<std::string> WideToUtf8(std::u16string_view wide)
{
    // A single unit takes at most 3 bytes, and a surrogate pair takes 4 for its two units, so
    // three for each unit is enough.
    std::string out(wide.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length,
                reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string FileApiCodePageName()
{
    {
        // The lock covers the copy of the override, so a change on another thread cannot alter the
        // string while it is read.
        std::lock_guard lock(g_codePageMutex);
        if (!g_codePageOverride.empty())
            return g_codePageOverride;
    }
    const char* codeset = nl_langinfo(CODESET);
    // UTF-8 is the fallback when the locale names no character set.
    if (codeset == nullptr || *codeset == '\0')
        return "UTF-8";
    return codeset;
}

void SetFileApiCodePageName(std::string_view name)
{
    std::lock_guard lock(g_codePageMutex);
    // Takes effect with the next file-API conversion, since no converter is kept between calls.
    g_codePageOverride = std::string(name);
}

std::optional<std::string> WideToFileApiCodePage(std::u16string_view wide)
{
    return FromUnicode(wide, FileApiCodePageName());
}

std::optional<std::string> Utf8ToFileApiCodePage(std::string_view utf8)
{
    return Utf8ToCodePage(utf8, FileApiCodePageName());
}

std::optional<std::string> FileApiCodePageToUtf8(std::string_view bytes)
{
    return CodePageToUtf8(bytes, FileApiCodePageName());
}

std::optional<std::string> CodePageToUtf8(std::string_view bytes, std::string_view codePage)
{
    // Either step can fail: the bytes may be invalid in the code page, or the name unknown to ICU.
    auto wide = ToUnicode(bytes, codePage);
    if (!wide)
        return std::nullopt;
    return WideToUtf8(*wide);
}

std::optional<std::string> Utf8ToCodePage(std::string_view utf8, std::string_view codePage)
{
    auto wide = Utf8ToWide(utf8);
    if (!wide)
        return std::nullopt;
    return FromUnicode(*wide, codePage);
}

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    int32_t i = 0;
    const auto n = static_cast<int32_t>(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    while (i < n) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        // Characters above U+FFFF need a surrogate pair. An "a", a euro sign and an emoji are 1 +
        // 3 + 4 = 8 bytes but 1 + 1 + 2 = 4 units. U8_NEXT gives a negative value for an invalid
        // sequence, which counts as one.
        units += (c > 0xFFFF) ? 2 : 1;
    }
    return units;
}

std::string Utf16Prefix(std::string_view utf8, std::size_t units)
{
    std::size_t used = 0;
    int32_t i = 0;
    const auto n = static_cast<int32_t>(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    while (i < n) {
        // U8_NEXT moves i past the character, so its start is kept as the place to cut.
        int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        std::size_t w = (c > 0xFFFF) ? 2 : 1;
        // For "a", an emoji and "b" with a limit of 2, the emoji would bring the count to 1 + 2 =
        // 3, so only "a" is returned.
        if (used + w > units)
            return std::string(utf8.substr(0, static_cast<std::size_t>(start)));
        used += w;
    }
    return std::string(utf8);
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    uint8_t buf[U8_MAX_LENGTH];
    int32_t n = 0;
    // This macro does not check its argument, so the range named in the header is the caller's
    // duty. U+20AC, for example, appends the three bytes E2 82 AC.
    U8_APPEND_UNSAFE(buf, n, static_cast<UChar32>(codePoint));
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}
