// Escaping, unescaping and CDATA sections of the XML document.
#include "model/xml/XmlDoc.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace {

struct CNamedReference {
    std::string_view name;
    unsigned codePoint;
};

#include "model/xml/XmlEntityTable.inc"


const CNamedReference* FindNamed(std::string_view name)
{
    auto it = std::lower_bound(std::begin(kNamedReferences), std::end(kNamedReferences), name,
                               [](const CNamedReference& r, std::string_view n) { return r.name < n; });
    if (it != std::end(kNamedReferences) && it->name == name)
        return it;
    return nullptr;
}

// The character a reference body (between "&" and ";") stands for; 0 when it stands for none.
// Names match exactly first and then without regard to case, so that "&AMP;" reads as "&"
// while "&Agrave;" and "&agrave;" keep their own letters.
unsigned ResolveReference(std::string_view body)
{
    std::string folded(body);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (folded.size() >= 2 && folded[0] == '#') {
        const bool hex = folded[1] == 'x';
        std::size_t i = hex ? 2 : 1;
        if (i >= folded.size())
            return 0;
        unsigned long long value = 0;
        for (; i < folded.size(); ++i) {
            const char c = folded[i];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else
                return 0;
            value = value * (hex ? 16 : 10) + digit; // at most 9 digits: no overflow
        }
        // Beyond Unicode or a lone surrogate names no character: the reference stays as written.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        return static_cast<unsigned>(value);
    }
    if (const CNamedReference* r = FindNamed(body))
        return r->codePoint;
    if (const CNamedReference* r = FindNamed(folded))
        return r->codePoint;
    // A folded name may belong to a capital-letter entry ("&OELIG;" for "OElig").
    for (const CNamedReference& r : kNamedReferences) {
        if (r.name.size() != folded.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < folded.size() && same; ++i) {
            char c = r.name[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            same = c == folded[i];
        }
        if (same)
            return r.codePoint;
    }
    return 0;
}

} // namespace

std::string CXmlDoc::EscapeText(std::string_view text, int flags)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendEscaped(out, text, flags);
    return out;
}

std::string CXmlDoc::UnescapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (std::size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', amp + 1)) {
        // "&", up to 9 ASCII characters, ";".
        std::size_t semi = amp + 1;
        while (semi < text.size() && semi - amp <= 10 && text[semi] != ';' &&
               static_cast<unsigned char>(text[semi]) < 0x80 && text[semi] != '&')
            ++semi;
        if (semi >= text.size() || text[semi] != ';' || semi == amp + 1 || semi - amp > 10)
            continue;
        const unsigned c = ResolveReference(text.substr(amp + 1, semi - amp - 1));
        if (c == 0)
            continue;
        out.append(text.data() + done, amp - done);
        AppendUtf8(out, c);
        done = semi + 1;
        amp = semi;
    }
    out.append(text.data() + done, text.size() - done);
    return out;
}

std::string CXmlDoc::EncodeCData(std::string_view text)
{
    std::string out = "<![CDATA[";
    std::size_t done = 0;
    for (std::size_t at = text.find("]]>"); at != std::string_view::npos; at = text.find("]]>", at + 3)) {
        out.append(text.data() + done, at - done);
        out += "]]]]><![CDATA[>";
        done = at + 3;
    }
    out.append(text.data() + done, text.size() - done);
    out += "]]>";
    return out;
}
