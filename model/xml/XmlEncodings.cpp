/*
 * Maps encoding names to code pages and code pages to ICU converter names, and uses those
 * converters to turn bytes into UTF-8 and back. A name is folded to lower case and looked up in a
 * table, its code page then picks a converter name, and that string is what the two conversion
 * functions take; an empty string means there is no converter. Both conversions go through UTF-16
 * in chunks, except decoding from UTF-8, which copies valid sequences directly. Replaced
 * characters add to the caller's lost count, so a lossy conversion still returns true.
 */
#include "model/xml/XmlEncodings.h"

#include "platform/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace {

struct CEncodingName {
    std::string_view name;
    int codePage;
};

struct CCodePageConverter {
    int codePage;
    const char* converter;
};

#include "model/xml/XmlEncodingTable.inc"

// Lets the unique_ptr close the converter on each return path, including the early failures of the
// two conversion functions.
struct CConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, CConverterCloser>;

// Counts every character the conversion had to replace, then lets ICU substitute it.
void CountingToU(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                 UConverterCallbackReason reason, UErrorCode* err)
{
    // Reasons above UCNV_IRREGULAR are reset, close and clone notices, not bad input, so they must
    // not be counted.
    if (reason <= UCNV_IRREGULAR)
        ++*static_cast<std::size_t*>(const_cast<void*>(context));
    // ICU's callback reads its context as an option string, so it gets null here and never the
    // counter; null asks for plain substitution.
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, reason, err);
}

void CountingFromU(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                   int32_t length, UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason <= UCNV_IRREGULAR)
        ++*static_cast<std::size_t*>(const_cast<void*>(context));
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, err);
}

ConverterPtr OpenConverter(const std::string& name)
{
    // An empty name is how XmlCodePageConverter reports an unsupported code page; the null pointer
    // makes the calling conversion return false.
    if (name.empty())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr conv(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    return conv;
}

} // namespace

int XmlEncodingToCodePage(std::string_view name)
{
    if (name.empty())
        return 0;
    if (name.size() > 99)
        return kXmlUnknownCodePage;
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // The binary search needs the table sorted bytewise by name with its letters in lower case; an
    // entry out of order or with a capital letter may never be found.
    auto it = std::lower_bound(std::begin(kEncodingNames), std::end(kEncodingNames), folded,
                               [](const CEncodingName& e, const std::string& n) { return e.name < n; });
    if (it == std::end(kEncodingNames) || it->name != folded)
        return kXmlUnknownCodePage;
    return it->codePage;
}

std::string XmlCodePageConverter(int codePage)
{
    if (codePage == 0)
        return FileApiCodePageName();
    for (const CCodePageConverter& c : kConverters)
        if (c.codePage == codePage)
            return c.converter;
    return {};
}

std::string XmlEncodingConverter(std::string_view name)
{
    int codePage = XmlEncodingToCodePage(name);
    // Only an unknown name falls back to the local code page. A known name whose code page has no
    // converter still gives the empty string, which callers report as unsupported.
    return XmlCodePageConverter(codePage == kXmlUnknownCodePage ? 0 : codePage);
}

std::size_t XmlEncodingNameCount()
{
    return std::size(kEncodingNames);
}

namespace {


// Appends UTF-16 units as UTF-8; a lone surrogate becomes U+FFFD. A high surrogate at the very end
// is kept back in pending so that a pair split between two chunks is joined.
void AppendUtf16(std::string& out, const UChar* s, std::size_t n, UChar& pending, std::size_t& lost)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        // A high surrogate waits here for its partner, even across calls: 0xD83D at the end of one
        // chunk and 0xDE00 at the start of the next give U+1F600.
        if (pending != 0) {
            if (U16_IS_TRAIL(c)) {
                AppendUtf8(out, U16_GET_SUPPLEMENTARY(pending, c));
                pending = 0;
                continue;
            }
            // The waiting surrogate had no partner. Only it is replaced; the current unit is then
            // handled below on its own.
            AppendUtf8(out, 0xFFFD);
            ++lost;
            pending = 0;
        }
        if (U16_IS_LEAD(c)) {
            pending = static_cast<UChar>(c);
        } else if (U16_IS_TRAIL(c)) {
            AppendUtf8(out, 0xFFFD);
            ++lost;
        } else {
            AppendUtf8(out, c);
        }
    }
}

// The next code point of UTF-8 text; an invalid sequence gives U+FFFD and moves one byte on.
uint32_t NextUtf8(std::string_view s, std::size_t& i, bool& invalid)
{
    const auto* p = reinterpret_cast<const uint8_t*>(s.data()) + i;
    const std::size_t left = s.size() - i;
    int32_t j = 0;
    UChar32 c;
    // Needs i below the text size, since the macro reads the first byte unchecked. No UTF-8
    // sequence is longer than 4 bytes, so the limit cuts nothing and keeps the cast to int32_t in
    // range for long texts.
    U8_NEXT(p, j, static_cast<int32_t>(std::min<std::size_t>(left, 4)), c);
    i += static_cast<std::size_t>(j);
    invalid = c < 0;
    return invalid ? 0xFFFD : static_cast<uint32_t>(c);
}

constexpr std::size_t kChunk = 1 << 16;

} // namespace

bool XmlDecodeToUtf8(std::string_view bytes, const std::string& converter, std::string& out,
                     std::size_t& lost)
{
    out.clear();
    lost = 0;
    if (converter == "UTF-8") {
        // The common case: copy valid runs, replace each invalid sequence by U+FFFD.
        out.reserve(bytes.size());
        std::size_t i = 0;
        while (i < bytes.size()) {
            // ASCII runs are copied in one piece and only other bytes are decoded: 41 FF 42 gives
            // "A", U+FFFD, "B" and a lost count of 1.
            std::size_t run = i;
            while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
                ++run;
            out.append(bytes.data() + i, run - i);
            i = run;
            if (i >= bytes.size())
                break;
            const std::size_t begin = i;
            bool invalid = false;
            NextUtf8(bytes, i, invalid);
            if (invalid) {
                out += "\xEF\xBF\xBD";
                ++lost;
            } else {
                out.append(bytes.data() + begin, i - begin);
            }
        }
        return true;
    }
    ConverterPtr conv = OpenConverter(converter);
    if (!conv)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(conv.get(), CountingToU, &lost, nullptr, nullptr, &status);
    out.reserve(bytes.size());
    std::u16string buffer(kChunk, u'\0');
    const char* source = bytes.data();
    const char* sourceEnd = bytes.data() + bytes.size();
    UChar pending = 0;
    do {
        // The status must be cleared each round, because ICU functions return at once when handed
        // a failure and a full buffer counts as one. The source pointer has moved on, so the next
        // call resumes there.
        status = U_ZERO_ERROR;
        UChar* target = reinterpret_cast<UChar*>(buffer.data());
        ucnv_toUnicode(conv.get(), &target, target + buffer.size(), &source, sourceEnd, nullptr, true, &status);
        AppendUtf16(out, reinterpret_cast<const UChar*>(buffer.data()),
                    static_cast<std::size_t>(target - reinterpret_cast<UChar*>(buffer.data())), pending, lost);
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    // No chunk follows, so a high surrogate still waiting is a lone one.
    if (pending != 0) {
        AppendUtf8(out, 0xFFFD);
        ++lost;
    }
    if (U_FAILURE(status)) {
        out.clear();
        return false;
    }
    return true;
}

bool XmlEncodeFromUtf8(std::string_view utf8, const std::string& converter, std::string& out,
                       std::size_t& lost)
{
    out.clear();
    lost = 0;
    ConverterPtr conv = OpenConverter(converter);
    if (!conv)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(conv.get(), CountingFromU, &lost, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return false;
    std::u16string wide;
    std::string buffer(kChunk * 4, '\0');
    std::size_t i = 0;
    // The test for an empty wide lets the loop run once for empty text too, so the converter still
    // gets its final flush.
    while (i < utf8.size() || wide.empty()) {
        // UTF-16 of the next chunk of text, then through the converter.
        wide.clear();
        // The size is tested before each character and a pair is added whole, so a chunk may hold
        // kChunk + 1 units but never ends in half a pair.
        while (i < utf8.size() && wide.size() < kChunk) {
            bool invalid = false;
            uint32_t c = NextUtf8(utf8, i, invalid);
            if (invalid)
                ++lost;
            if (c > 0xFFFF) {
                wide += static_cast<char16_t>(U16_LEAD(c));
                wide += static_cast<char16_t>(U16_TRAIL(c));
            } else {
                wide += static_cast<char16_t>(c);
            }
        }
        // Flushing only with the last chunk keeps the converter's state between chunks and lets a
        // stateful encoding write its closing bytes at the end.
        const bool last = i >= utf8.size();
        const UChar* source = reinterpret_cast<const UChar*>(wide.data());
        const UChar* sourceEnd = source + wide.size();
        do {
            status = U_ZERO_ERROR;
            char* target = buffer.data();
            ucnv_fromUnicode(conv.get(), &target, buffer.data() + buffer.size(), &source, sourceEnd, nullptr,
                             last, &status);
            out.append(buffer.data(), static_cast<std::size_t>(target - buffer.data()));
        } while (status == U_BUFFER_OVERFLOW_ERROR);
        if (U_FAILURE(status)) {
            out.clear();
            return false;
        }
        if (last)
            break;
    }
    return true;
}

bool XmlIsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        bool invalid = false;
        NextUtf8(bytes, i, invalid);
        if (invalid)
            return false;
    }
    return true;
}
