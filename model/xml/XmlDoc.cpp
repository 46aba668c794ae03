/*
 * Holds an XML document as plain text together with an index of element records, which give each
 * element's offset and lengths in that text and its links to parent, siblings and first child.
 * Setting or loading a text runs CXmlParser over it, which builds the index in one pass, carries
 * on after errors and notes them in m_strResult. Navigation moves three positions (parent,
 * current, child) through the records, and the reading methods cut tags and content out of the
 * text by their offsets. Each edit changes the text and must then correct the records, or later
 * reads would cut in the wrong places. Record 0 stands for the document itself, so index 0 also
 * means "none".
 */
#include "model/xml/XmlDoc.h"

#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Classes of a byte, combined as bits so that each test is one table lookup. An element name ends
// at quotes and "<" too, while an attribute name runs on over them.
enum : unsigned char { kSpace = 1, kNameDelim = 2, kAttrNameStop = 4, kEscaped = 8, kTextEscaped = 16, kNotInName = 32 };

constexpr std::array<unsigned char, 256> MakeClasses()
{
    // Bytes above 0x7F get no bit at all, so the parts of a UTF-8 sequence pass as name characters
    // and as ordinary text.
    std::array<unsigned char, 256> t{};
    for (unsigned char c : {' ', '\t', '\r', '\n'})
        t[c] |= kSpace | kNameDelim | kAttrNameStop;
    for (unsigned char c : {'/', '>', '<', '=', '"', '\''})
        t[c] |= kNameDelim;
    for (unsigned char c : {'=', '>', '/'})
        t[c] |= kAttrNameStop;
    for (unsigned char c : {'&', '<', '>', '"', '\''})
        t[c] |= kEscaped;
    for (unsigned char c : {'&', '<', '>'})
        t[c] |= kTextEscaped;
    // Builds on the kNameDelim bits, so it has to come after the loops that set them.
    for (int c = 0; c < 256; ++c)
        if ((t[c] & kNameDelim) || c == '&' || c == 0)
            t[c] |= kNotInName;
    return t;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

inline bool IsSpace(char c) { return kClasses[static_cast<unsigned char>(c)] & kSpace; }
inline bool IsNameDelim(char c) { return kClasses[static_cast<unsigned char>(c)] & kNameDelim; }
// From 0x61 on everything is accepted, which takes in all bytes of UTF-8 sequences. The cast to
// unsigned is needed for that, as a plain char may be negative there. Digits, "-" and "." cannot
// start a name.
inline bool IsNameStart(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x61;
}

// Folds only A to Z; other bytes must be equal, so the result depends neither on a locale nor on
// the text's encoding.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Offsets count from the start of the view given to ScanStartTag, which is not always the start of
// the tag. The value offsets mean something only when hasValue is set.
struct CAttrSpan {
    std::size_t nameBegin = 0, nameEnd = 0;
    std::size_t valueBegin = 0, valueEnd = 0; // the value with its quotes, if any
    bool hasValue = false;
    bool quoted = false;
};

// When the callback stops the scan, complete stays false and end stays 0; only nameEnd and
// lastAttrEnd can be used then.
struct CTagScan {
    bool complete = false;
    bool empty = false;          // ended by "/>"
    std::size_t end = 0;         // one past the closing ">"
    std::size_t nameEnd = 0;
    std::size_t lastAttrEnd = 0; // behind the last attribute (or the name)
};

// Remembers, while one text is parsed, which scans are known to run off the end of the text, so
// that broken input cannot make the parser rescan the same tail again and again.
struct CScanMemo {
    // Stays empty until the first failure, so well-formed text never pays for it.
    std::vector<bool> failing;      // positions between attributes from which a scan fails
    // Positions passed by the scan now running. A failure moves them to failing, and reaching the
    // end of the tag drops them.
    std::vector<std::size_t> visited;
    std::size_t quoteFailFrom[2] = {npos, npos}; // no closing " (') at or after this offset
};

// Scans the start tag that begins with "<" at s[begin]; calls onAttr for each attribute and
// stops early when it returns true. complete is false when the text ends inside the tag.
template <class OnAttr>
CTagScan ScanStartTag(std::string_view s, std::size_t begin, OnAttr&& onAttr, CScanMemo* memo = nullptr)
{
    CTagScan r;
    const std::size_t n = s.size();
    std::size_t i = begin + 1;
    while (i < n && !IsNameDelim(s[i]))
        ++i;
    r.nameEnd = r.lastAttrEnd = i;
    // Every position this scan went through leads to the same dead end, so all of them are marked
    // at once.
    auto fail = [&]() {
        if (memo) {
            if (memo->failing.empty())
                memo->failing.resize(n + 1);
            for (std::size_t v : memo->visited)
                memo->failing[v] = true;
            memo->visited.clear();
        }
        return r;
    };
    for (;;) {
        while (i < n && IsSpace(s[i]))
            ++i;
        if (i >= n)
            return fail();
        if (memo) {
            // What follows such a position does not depend on the tag the scan came from. In "<a
            // <a <a" the first scan passes 3 and 6 and fails; the second one, starting at 3, meets
            // 6 and stops there.
            if (!memo->failing.empty() && memo->failing[i])
                return fail();
            memo->visited.push_back(i);
        }
        const char c = s[i];
        if (c == '>') {
            r.complete = true;
            r.end = i + 1;
            break;
        }
        if (c == '/') {
            if (i + 1 < n && s[i + 1] == '>') {
                r.complete = r.empty = true;
                r.end = i + 2;
                break;
            }
            ++i; // a stray slash
            continue;
        }
        // The name is empty when the text has a bare "=" here. The "=" is then consumed below, so
        // the loop still moves on.
        CAttrSpan a;
        a.nameBegin = i;
        while (i < n && !(kClasses[static_cast<unsigned char>(s[i])] & kAttrNameStop))
            ++i;
        // In x/y="1" the name is "x/y", but in <a b/> the slash belongs to the end of the tag.
        while (i < n && s[i] == '/' && !(i + 1 < n && s[i + 1] == '>')) {
            // a slash inside a name belongs to it
            ++i;
            while (i < n && !(kClasses[static_cast<unsigned char>(s[i])] & kAttrNameStop))
                ++i;
        }
        a.nameEnd = i;
        // Looks ahead with j while i stays behind the name, so that without an "=" lastAttrEnd
        // does not take in the white space.
        std::size_t j = i;
        while (j < n && IsSpace(s[j]))
            ++j;
        if (j < n && s[j] == '=') {
            ++j;
            while (j < n && IsSpace(s[j]))
                ++j;
            if (j >= n)
                return fail();
            a.hasValue = true;
            a.valueBegin = j;
            if (s[j] == '"' || s[j] == '\'') {
                const int q = s[j] == '"' ? 0 : 1;
                const void* hit = nullptr;
                // Jumps right to the closing quote, so ">" and "/>" inside a quoted value do not
                // end the tag. The search is skipped if one from the same or an earlier offset has
                // already found no such quote.
                if (!memo || j < memo->quoteFailFrom[q])
                    hit = std::memchr(s.data() + j + 1, s[j], n - j - 1);
                if (!hit) {
                    if (memo)
                        memo->quoteFailFrom[q] = std::min(memo->quoteFailFrom[q], j);
                    return fail();
                }
                a.quoted = true;
                a.valueEnd = static_cast<std::size_t>(static_cast<const char*>(hit) - s.data()) + 1;
            } else {
                std::size_t k = j;
                // A slash ends an unquoted value only as part of "/>": x=a/b has the value "a/b".
                while (k < n && !IsSpace(s[k]) && s[k] != '>' && !(s[k] == '/' && k + 1 < n && s[k + 1] == '>'))
                    ++k;
                a.valueEnd = k;
            }
            i = a.valueEnd;
        }
        r.lastAttrEnd = i;
        // lastAttrEnd is set before the call, so it also holds when the callback stops here.
        if (onAttr(a))
            return r;
    }
    if (memo)
        memo->visited.clear();
    return r;
}

constexpr auto kNoAttrs = [](const CAttrSpan&) { return false; };

// Finds a terminator, remembering failures: once it is missing from some offset on, it is
// missing from every later offset too.
struct CFinder {
    std::string_view s;
    // Knows nothing of the string searched for, so one CFinder must serve one terminator only.
    std::size_t failFrom = npos;
    std::size_t Find(std::string_view what, std::size_t from)
    {
        if (from >= failFrom || from > s.size())
            return npos;
        const std::size_t at = s.find(what, from);
        if (at == npos)
            failFrom = from;
        return at;
    }
};

std::string ToText(std::size_t n)
{
    // A 64-bit number has at most 20 digits, so to_chars always has room and its error code needs
    // no test.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
}

} // namespace

void AppendXmlResult(std::string& result, std::string_view word,
                     std::initializer_list<std::pair<std::string_view, std::string>> attrs)
{
    // Bounds the notes that badly broken input can pile up. The size is tested before appending,
    // so the last entry may go past 1000 bytes.
    if (result.size() >= 1000)
        return;
    result += '<';
    result += word;
    for (const auto& [name, value] : attrs) {
        result += ' ';
        result += name;
        result += "=\"";
        // Escaping keeps each entry an XML element of its own, such as <lone_end_tag tagname="b"
        // offset="12"/>, whatever the document had in that place.
        result += CXmlDoc::EscapeText(value, XIF_ATTRIBUTE);
        result += '"';
    }
    result += "/>";
}

void CXmlDoc::AddResult(std::string_view word,
                        std::initializer_list<std::pair<std::string_view, std::string>> attrs)
{
    AppendXmlResult(m_strResult, word, attrs);
}

// Looser than the XML grammar: behind the first character, only name delimiters, "&" and the zero
// byte are refused. InsertElem and SetAttrAt rely on this so that a new name cannot end its tag
// early.
bool CXmlDoc::IsValidName(std::string_view name)
{
    if (name.empty() || !IsNameStart(name[0]))
        return false;
    for (char c : name)
        if (kClasses[static_cast<unsigned char>(c)] & kNotInName)
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Parsing

// The open elements while parsing, with a name lookup that is switched on for deep nesting so
// that end tags which match nothing cannot make the search quadratic.
class CXmlParser {
public:
    // m_s and the names in m_open are views into m_strDoc, so that text must not change while the
    // parser is at work.
    explicit CXmlParser(CXmlDoc& doc) : m_doc(doc), m_s(doc.m_strDoc), m_recs(doc.m_aRecords) {}
    void Run();

private:
    struct COpen {
        XmlPos pos;
        std::string_view name;
    };
    static constexpr std::size_t kDeep = 64;

    void Push(XmlPos pos, std::string_view name);
    void PopTo(std::size_t size);
    std::size_t FindOpen(std::string_view name) const;
    void CloseUnended(std::size_t matched);
    void SyntaxError(std::string_view word, std::size_t offset, std::string_view type = {});

    CXmlDoc& m_doc;
    std::string_view m_s;
    std::vector<CXmlElemRecord>& m_recs;
    std::vector<COpen> m_open;
    // For each name, the indexes in m_open of the elements that bear it, innermost last. Kept only
    // while m_bDeep is set.
    std::unordered_map<std::string_view, std::vector<std::size_t>> m_byName;
    bool m_bDeep = false;
    bool m_bIllFormed = false;
    // Set once children have been given a new parent, which leaves their nLevel out of date until
    // FixLevels runs.
    bool m_bMoved = false;
};

// The 65th open element switches the lookup on, and the whole stack is entered then; from there on
// each push adds its own entry.
void CXmlParser::Push(XmlPos pos, std::string_view name)
{
    m_open.push_back({pos, name});
    if (m_bDeep) {
        m_byName[name].push_back(m_open.size() - 1);
    } else if (m_open.size() > kDeep) {
        m_bDeep = true;
        for (std::size_t i = 0; i < m_open.size(); ++i)
            m_byName[m_open[i].name].push_back(i);
    }
}

void CXmlParser::PopTo(std::size_t size)
{
    while (m_open.size() > size) {
        if (m_bDeep) {
            // The element on top of the stack is also the last entry for its name, so pop_back
            // removes the right one. Lists that run empty are erased, because FindOpen takes
            // back() of any list it finds.
            auto it = m_byName.find(m_open.back().name);
            it->second.pop_back();
            if (it->second.empty())
                m_byName.erase(it);
        }
        m_open.pop_back();
    }
    // Switches off only below 32, so that nesting which swings around 64 does not rebuild the
    // lookup time and again.
    if (m_bDeep && m_open.size() < kDeep / 2) {
        m_bDeep = false;
        m_byName.clear();
    }
}

// Returns the innermost open element of that name. The first test settles properly nested end tags
// at once, and the loop at the end never has more than 64 entries to go through.
std::size_t CXmlParser::FindOpen(std::string_view name) const
{
    if (m_open.empty())
        return npos;
    if (m_open.back().name == name)
        return m_open.size() - 1;
    if (m_bDeep) {
        auto it = m_byName.find(name);
        return it == m_byName.end() ? npos : it->second.back();
    }
    for (std::size_t i = m_open.size(); i-- > 0;)
        if (m_open[i].name == name)
            return i;
    return npos;
}

// Besides the whole document, the innermost open element is marked, so a caller can tell where the
// damage lies. The offset is that of the "<".
void CXmlParser::SyntaxError(std::string_view word, std::size_t offset, std::string_view type)
{
    m_bIllFormed = true;
    if (!m_open.empty())
        m_recs[m_open.back().pos].nFlags |= XER_ERROR_INSIDE;
    if (type.empty())
        m_doc.AddResult(word, {{"offset", ToText(offset)}});
    else
        m_doc.AddResult(word, {{"type", std::string(type)}, {"offset", ToText(offset)}});
}

// Closes every element open inside m_open[matched] (npos: every open element, at the end of the
// text) as an element without end tag; their children move up behind them.
void CXmlParser::CloseUnended(std::size_t matched)
{
    const XmlPos target = matched == npos ? 0 : m_open[matched].pos;
    const std::size_t from = matched == npos ? 0 : matched + 1;
    // Goes from the outside in. An open element is the last child of the one before it, so moving
    // each one's children to the end of target's list keeps document order. In <a><b><c/></a> the
    // end tag leaves b without content and c becomes the sibling behind it.
    for (std::size_t k = from; k < m_open.size(); ++k) {
        const XmlPos u = m_open[k].pos;
        CXmlElemRecord& ur = m_recs[u];
        ur.nFlags |= XER_NO_END_TAG;
        ur.nLength = ur.nStartTagLen;
        m_bIllFormed = true;
        m_doc.AddResult("unended_start_tag", {{"tagname", std::string(m_open[k].name)}, {"offset", ToText(ur.nStart)}});
        const XmlPos first = ur.nFirstChild;
        if (first == 0)
            continue;
        m_bMoved = true;
        ur.nFirstChild = 0;
        // The first child's nPrevSibling names the last child, as LinkLast sets it up.
        const XmlPos last = m_recs[first].nPrevSibling;
        for (XmlPos x = first; x != 0; x = m_recs[x].nNextSibling)
            m_recs[x].nParent = target;
        // u lies in target's children, so the list is not empty.
        const XmlPos tFirst = m_recs[target].nFirstChild;
        const XmlPos tLast = m_recs[tFirst].nPrevSibling;
        m_recs[tLast].nNextSibling = first;
        m_recs[first].nPrevSibling = tLast;
        m_recs[tFirst].nPrevSibling = last;
    }
    PopTo(from);
}

// Jumps from one "<" to the next and never looks at the text between. Comments, processing
// instructions, CDATA sections and the document type are passed over without a record. After a
// syntax error only the "<" is skipped, so markup behind it is still found.
void CXmlParser::Run()
{
    const std::string_view s = m_s;
    const std::size_t n = s.size();
    // Record 0 spans the whole text, and ShiftFollowing keeps its length up to date from here on.
    m_recs[0].nLength = n;
    CScanMemo memo;
    CFinder gt{s}, piEnd{s}, commentEnd{s}, cdataEnd{s}, bracketEnd{s};

    std::size_t i = 0;
    while (i < n) {
        const void* hit = std::memchr(s.data() + i, '<', n - i);
        if (!hit)
            break;
        const std::size_t b = static_cast<std::size_t>(static_cast<const char*>(hit) - s.data());
        i = b + 1; // where the scan goes on after a syntax error
        if (b + 1 >= n) {
            SyntaxError("unterminated_tag_syntax", b, "tag");
            break;
        }
        const char c = s[b + 1];
        if (IsNameStart(c)) {
            const CTagScan t = ScanStartTag(s, b, kNoAttrs, &memo);
            if (!t.complete) {
                SyntaxError("unterminated_tag_syntax", b, "start_tag");
                continue;
            }
            const XmlPos pos = m_doc.NewRecord();
            CXmlElemRecord& r = m_recs[pos];
            r.nStart = b;
            r.nStartTagLen = t.end - b;
            r.nLength = r.nStartTagLen;
            // Taken before Push, so a top-level element has level 0.
            r.nLevel = m_open.size();
            const XmlPos parent = m_open.empty() ? 0 : m_open.back().pos;
            m_doc.LinkLast(parent, pos);
            if (!t.empty)
                Push(pos, s.substr(b + 1, t.nameEnd - b - 1));
            i = t.end;
        } else if (c == '/') {
            const std::size_t close = gt.Find(">", b + 2);
            if (close == npos) {
                SyntaxError("unterminated_tag_syntax", b, "end_tag");
                continue;
            }
            // The name stops at white space, so "</a >" closes a as well.
            std::size_t e = b + 2;
            while (e < close && !IsNameDelim(s[e]))
                ++e;
            const std::string_view name = s.substr(b + 2, e - b - 2);
            i = close + 1;
            const std::size_t k = FindOpen(name);
            if (k == npos) {
                m_bIllFormed = true;
                m_doc.AddResult("lone_end_tag", {{"tagname", std::string(name)}, {"offset", ToText(b)}});
                continue;
            }
            // Leaves m_open[k] on top of the stack, with every element opened after it already
            // closed.
            CloseUnended(k);
            CXmlElemRecord& r = m_recs[m_open[k].pos];
            // For <a>x</a> at offset 0, b is 4 and close is 7, which gives a length of 8 and an
            // end tag of 4.
            r.nLength = close + 1 - r.nStart;
            r.nEndTagLen = close + 1 - b;
            PopTo(k);
        } else if (c == '?') {
            const std::size_t e = piEnd.Find("?>", b + 2);
            if (e == npos) {
                SyntaxError("unterminated_tag_syntax", b, "processing_instruction");
                continue;
            }
            i = e + 2;
        } else if (c == '!') {
            const std::string_view rest = s.substr(b);
            // The full openings are tested before their beginnings, so reaching "<!-" or "<!["
            // below means a malformed tag. The search starts behind the opening so that its own
            // dashes do not count: "<!-->" is still open.
            if (rest.starts_with("<!--")) {
                const std::size_t e = commentEnd.Find("-->", b + 4);
                if (e == npos) {
                    SyntaxError("unterminated_tag_syntax", b, "comment");
                    continue;
                }
                i = e + 3;
            } else if (rest.starts_with("<!-")) {
                SyntaxError("comment_tag_syntax", b);
            } else if (rest.starts_with("<![CDATA[")) {
                const std::size_t e = cdataEnd.Find("]]>", b + 9);
                if (e == npos) {
                    SyntaxError("unterminated_tag_syntax", b, "cdata_section");
                    continue;
                }
                i = e + 3;
            } else if (rest.starts_with("<![")) {
                SyntaxError("cdata_section_syntax", b);
            } else if (rest.size() > 2 && rest[2] == 'D') {
                if (!rest.starts_with("<!DOCTYPE")) {
                    SyntaxError("doctype_tag_syntax", b);
                    continue;
                }
                // An internal subset in brackets may hold ">"; it ends at "]" before the ">".
                std::size_t e = gt.Find(">", b + 9);
                // Only a "[" ahead of the first ">" opens a subset; one further on belongs to the
                // document.
                const std::size_t open = e == npos ? npos : s.substr(0, e).find('[', b + 9);
                if (open != npos) {
                    const std::size_t closeBracket = bracketEnd.Find("]", open + 1);
                    e = closeBracket == npos ? npos : gt.Find(">", closeBracket + 1);
                }
                if (e == npos) {
                    SyntaxError("unterminated_tag_syntax", b, "document_type");
                    continue;
                }
                i = e + 1;
            } else {
                SyntaxError("exclamation_tag_syntax", b);
            }
        } else {
            SyntaxError("first_tag_syntax", b);
        }
    }
    // Must precede the root checks, because it can create top-level elements: in <a><b/> without
    // an end tag, b moves up beside a and the root gets a sibling.
    CloseUnended(npos);
    if (m_bMoved)
        m_doc.FixLevels();

    const XmlPos root = m_recs[0].nFirstChild;
    if (root == 0) {
        m_bIllFormed = true;
        m_doc.AddResult("no_root_element", {});
    } else if (m_recs[root].nNextSibling != 0) {
        m_bIllFormed = true;
        m_doc.AddResult("root_has_sibling", {{"offset", ToText(m_recs[m_recs[root].nNextSibling].nStart)}});
    }
    if (m_bIllFormed)
        m_recs[0].nFlags |= XER_ILL_FORMED;
}

// Old record numbers mean nothing in the new index, so the positions and the names tracked for
// SetAttrAt go with it. Record 0 exists again when this returns.
void CXmlDoc::ResetIndex()
{
    m_nBuilt = 0;
    m_builtNames.clear();
    m_iPosParent = m_iPos = m_iPosChild = 0;
    m_aRecords.clear();
    if (m_strDoc.empty()) {
        m_aRecords.shrink_to_fit();
    } else {
        // A guess of one element per 64 bytes, which spares most of the regrowth; a wrong guess
        // does no harm.
        m_aRecords.reserve(m_strDoc.size() / 64 + 8);
    }
    m_aRecords.emplace_back();
}

void CXmlDoc::ParseDoc()
{
    ResetIndex();
    CXmlParser parser(*this);
    parser.Run();
}

// One pass forward is enough, since the parent's level is already right when a child is reached.
void CXmlDoc::FixLevels()
{
    // A parent always precedes its children in the index.
    for (std::size_t i = 1; i < m_aRecords.size(); ++i) {
        const XmlPos p = m_aRecords[i].nParent;
        m_aRecords[i].nLevel = p == 0 ? 0 : m_aRecords[p].nLevel + 1;
    }
}

// Returns whether the text is well formed. The index is built and can be used either way, and
// m_strResult then tells what was wrong.
bool CXmlDoc::SetDocText(CXmlName text)
{
    m_strDoc.assign(text.View());
    m_strResult.clear();
    ParseDoc();
    return IsWellFormed();
}

// Tells how the last parse went; the editing methods below leave the flag alone.
bool CXmlDoc::IsWellFormed() const
{
    return !m_aRecords.empty() && !(m_aRecords[0].nFlags & XER_ILL_FORMED);
}

bool CXmlDoc::LoadFile(const std::string& path)
{
    m_strResult.clear();
    std::string text;
    const bool read = ReadTextFile(path, m_strResult, text, m_nDocFlags);
    m_strDoc = std::move(text);
    // Runs even when reading failed, so that the index always belongs to the text now held.
    ParseDoc();
    return read && IsWellFormed();
}

bool CXmlDoc::SaveFile(const std::string& path)
{
    m_strResult.clear();
    return WriteTextFile(path, m_strDoc, m_strResult, m_nDocFlags);
}

// ---------------------------------------------------------------------------------------------
// Index upkeep

XmlPos CXmlDoc::NewRecord()
{
    // May move all records, so a reference into m_aRecords taken earlier must not be used after
    // this call.
    m_aRecords.emplace_back();
    return m_aRecords.size() - 1;
}

// Siblings are chained by nNextSibling up to 0, but the first child's nPrevSibling points at the
// last child, and an only child's at itself. That makes appending possible without walking the
// list.
void CXmlDoc::LinkLast(XmlPos parent, XmlPos node)
{
    CXmlElemRecord& p = m_aRecords[parent];
    CXmlElemRecord& r = m_aRecords[node];
    r.nParent = parent;
    r.nNextSibling = 0;
    if (p.nFirstChild == 0) {
        p.nFirstChild = node;
        r.nPrevSibling = node;
        return;
    }
    CXmlElemRecord& first = m_aRecords[p.nFirstChild];
    const XmlPos last = first.nPrevSibling;
    m_aRecords[last].nNextSibling = node;
    r.nPrevSibling = last;
    first.nPrevSibling = node;
}

void CXmlDoc::LinkAfter(XmlPos parent, XmlPos sibling, XmlPos node)
{
    const XmlPos next = m_aRecords[sibling].nNextSibling;
    // Behind the last child, the first child's link to the last one has to change too, and
    // LinkLast does that.
    if (next == 0) {
        LinkLast(parent, node);
        return;
    }
    CXmlElemRecord& r = m_aRecords[node];
    r.nParent = parent;
    r.nPrevSibling = sibling;
    r.nNextSibling = next;
    m_aRecords[sibling].nNextSibling = node;
    m_aRecords[next].nPrevSibling = node;
}

void CXmlDoc::LinkBefore(XmlPos parent, XmlPos sibling, XmlPos node)
{
    CXmlElemRecord& p = m_aRecords[parent];
    if (p.nFirstChild != sibling) {
        LinkAfter(parent, m_aRecords[sibling].nPrevSibling, node);
        return;
    }
    CXmlElemRecord& r = m_aRecords[node];
    r.nParent = parent;
    r.nNextSibling = sibling;
    // The new first child takes over the link to the last child, so it must be read before the
    // next line overwrites it. For an only child that link is the sibling itself, which is then
    // indeed the last one.
    r.nPrevSibling = m_aRecords[sibling].nPrevSibling; // the last child
    m_aRecords[sibling].nPrevSibling = node;
    p.nFirstChild = node;
}

// Offsets move by delta, a signed change carried in unsigned arithmetic.
void CXmlDoc::ShiftSubtree(XmlPos top, std::size_t delta)
{
    // Walks without recursion, so deep nesting does not use up the stack. To move back by 3, delta
    // is 0 - 3, and the addition wraps round to the right offset.
    XmlPos n = top;
    for (;;) {
        m_aRecords[n].nStart += delta;
        if (m_aRecords[n].nFirstChild != 0) {
            n = m_aRecords[n].nFirstChild;
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling but never above top, so the
        // siblings of top stay where they are.
        while (n != top && m_aRecords[n].nNextSibling == 0)
            n = m_aRecords[n].nParent;
        if (n == top)
            return;
        n = m_aRecords[n].nNextSibling;
    }
}

// For a change in the start tag of node, which moves its content but not its own start.
void CXmlDoc::ShiftChildren(XmlPos node, std::size_t delta)
{
    for (XmlPos c = m_aRecords[node].nFirstChild; c != 0; c = m_aRecords[c].nNextSibling)
        ShiftSubtree(c, delta);
}

// After a change inside (or at) node: every element behind it moves, every enclosing one grows.
void CXmlDoc::ShiftFollowing(XmlPos node, std::size_t delta)
{
    // The caller corrects the lengths of node itself. If a grows by 4 bytes in <r><a/><b/></r>, b
    // starts 4 later and both r and record 0 become 4 longer; the loop ends after record 0 has
    // been updated.
    for (XmlPos x = node; x != 0;) {
        for (XmlPos s = m_aRecords[x].nNextSibling; s != 0; s = m_aRecords[s].nNextSibling)
            ShiftSubtree(s, delta);
        const XmlPos p = m_aRecords[x].nParent;
        m_aRecords[p].nLength += delta;
        x = p;
    }
}

// The pointer lasts only until the next element is inserted.
const CXmlElemRecord* CXmlDoc::GetRecord(XmlPos pos) const
{
    return pos < m_aRecords.size() ? &m_aRecords[pos] : nullptr;
}

// Names are not stored but read from the start tag each time. The view points into m_strDoc and
// ends with the next edit.
std::string_view CXmlDoc::NameAt(XmlPos pos) const
{
    if (!IsElement(pos))
        return {};
    const CXmlElemRecord& r = m_aRecords[pos];
    const std::size_t end = r.nStart + r.nStartTagLen;
    std::size_t i = r.nStart + 1;
    while (i < end && !IsNameDelim(m_strDoc[i]))
        ++i;
    return std::string_view(m_strDoc).substr(r.nStart + 1, i - r.nStart - 1);
}

bool CXmlDoc::NameMatches(XmlPos pos, std::string_view name) const
{
    // An empty name matches every element, so a search without a name simply steps on.
    if (name.empty())
        return true;
    const std::string_view own = NameAt(pos);
    return (m_nDocFlags & XDF_IGNORECASE) ? EqualsNoCase(own, name) : own == name;
}

// ---------------------------------------------------------------------------------------------
// Navigation

bool CXmlDoc::FindNextElem(CXmlName name)
{
    if (m_aRecords.empty() || !GetRecord(m_iPosParent))
        return false;
    // Goes on behind the current element, or starts at the parent's first child when there is
    // none. A failed search leaves all positions as they were.
    XmlPos p = IsElement(m_iPos) ? m_aRecords[m_iPos].nNextSibling : m_aRecords[m_iPosParent].nFirstChild;
    for (; p != 0; p = m_aRecords[p].nNextSibling) {
        if (NameMatches(p, name.View())) {
            m_iPos = p;
            // The child position belonged to the element just left.
            m_iPosChild = 0;
            return true;
        }
    }
    return false;
}

bool CXmlDoc::FindChild(CXmlName name)
{
    // Finding a current element first may move the positions, so they are kept and put back if no
    // child matches.
    const XmlPos parent = m_iPosParent, current = m_iPos, child = m_iPosChild;
    if (!IsElement(m_iPos) && !FindNextElem())
        return false;
    // Starts behind the child found last, so repeated calls go through all matching children.
    XmlPos p = IsElement(m_iPosChild) ? m_aRecords[m_iPosChild].nNextSibling : m_aRecords[m_iPos].nFirstChild;
    for (; p != 0; p = m_aRecords[p].nNextSibling) {
        if (NameMatches(p, name.View())) {
            m_iPosChild = p;
            return true;
        }
    }
    m_iPosParent = parent;
    m_iPos = current;
    m_iPosChild = child;
    return false;
}

// The child position becomes the current one. If it was 0, the next FindNextElem starts at the
// first child.
bool CXmlDoc::EnterElem()
{
    if (!IsElement(m_iPos))
        return false;
    m_iPosParent = m_iPos;
    m_iPos = m_iPosChild;
    m_iPosChild = 0;
    return true;
}

bool CXmlDoc::LeaveElem()
{
    if (!IsElement(m_iPosParent))
        return false;
    // The element left becomes the child position, so a FindChild afterwards goes on behind it.
    m_iPosChild = m_iPos;
    m_iPos = m_iPosParent;
    m_iPosParent = m_aRecords[m_iPosParent].nParent;
    return true;
}

void CXmlDoc::SetPositions(XmlPos parent, XmlPos current, XmlPos child)
{
    // Each position is checked by itself; whether the three belong together is up to the caller.
    m_iPosParent = IsElement(parent) ? parent : 0;
    m_iPos = IsElement(current) ? current : 0;
    m_iPosChild = IsElement(child) ? child : 0;
}

// ---------------------------------------------------------------------------------------------
// Reading

std::string CXmlDoc::GetTagNameAt(XmlPos pos) const
{
    return std::string(NameAt(pos));
}

std::string CXmlDoc::GetAttrAt(XmlPos pos, CXmlName name) const
{
    // The result is empty for a missing attribute, for one without a value and for one with an
    // empty value alike.
    if (!IsElement(pos) || name.IsEmpty())
        return {};
    const CXmlElemRecord& r = m_aRecords[pos];
    const std::string_view tag = std::string_view(m_strDoc).substr(r.nStart, r.nStartTagLen);
    const bool noCase = (m_nDocFlags & XDF_IGNORECASE) != 0;
    std::string value;
    ScanStartTag(tag, 0, [&](const CAttrSpan& a) {
        const std::string_view own = tag.substr(a.nameBegin, a.nameEnd - a.nameBegin);
        if (noCase ? !EqualsNoCase(own, name.View()) : own != name.View())
            return false;
        if (a.hasValue) {
            std::string_view v = tag.substr(a.valueBegin, a.valueEnd - a.valueBegin);
            if (a.quoted)
                v = v.substr(1, v.size() - 2);
            value = UnescapeText(v);
        }
        // Stops at the first match, so of two attributes with the same name the first one counts.
        return true;
    });
    return value;
}

// Scans the tag once and keeps the spans, which pays off when several attributes of one element
// are read. The reader holds a view into m_strDoc and must not be used after an edit.
CXmlAttrReader CXmlDoc::GetAttrsAt(XmlPos pos) const
{
    CXmlAttrReader attrs;
    if (!IsElement(pos))
        return attrs;
    const CXmlElemRecord& r = m_aRecords[pos];
    attrs.m_tag = std::string_view(m_strDoc).substr(r.nStart, r.nStartTagLen);
    attrs.m_noCase = (m_nDocFlags & XDF_IGNORECASE) != 0;
    attrs.m_spans.reserve(20);
    ScanStartTag(attrs.m_tag, 0, [&](const CAttrSpan& a) {
        CXmlAttrReader::CSpan span{a.nameBegin, a.nameEnd - a.nameBegin, a.valueBegin, a.valueEnd - a.valueBegin,
                                  a.hasValue};
        if (a.quoted) {
            // Takes the quotes off the span: "ab" with its quotes has length 4 and is kept as
            // length 2, starting one further on.
            span.valueBegin += 1;
            span.valueLength -= 2;
        }
        attrs.m_spans.push_back(span);
        return false;
    });
    return attrs;
}

// Gives the same answers as GetAttrAt, first match included, and unescapes a value only when it is
// asked for.
std::string CXmlAttrReader::Get(CXmlName name) const
{
    const std::string_view wanted = name.View();
    if (wanted.empty())
        return {};
    for (const CSpan& span : m_spans) {
        const std::string_view own = m_tag.substr(span.nameBegin, span.nameLength);
        if (m_noCase ? !EqualsNoCase(own, wanted) : own != wanted)
            continue;
        return span.hasValue ? CXmlDoc::UnescapeText(m_tag.substr(span.valueBegin, span.valueLength)) : std::string();
    }
    return {};
}

std::string CXmlDoc::GetTextAt(XmlPos pos) const
{
    if (!IsElement(pos))
        return {};
    const CXmlElemRecord& r = m_aRecords[pos];
    // Without an end tag there is no content to read.
    if (r.nEndTagLen == 0)
        return {};
    const std::string_view content =
        std::string_view(m_strDoc).substr(r.nStart + r.nStartTagLen, r.nLength - r.nStartTagLen - r.nEndTagLen);
    // Joins the pieces between comments and processing instructions. Only white space at the end
    // of a piece is dropped, so "a <!-- x --> b" becomes "a" and " b", together "a b".
    std::string out;
    std::size_t i = 0;
    while (i < content.size()) {
        const std::size_t lt = content.find('<', i);
        const std::size_t segEnd = lt == npos ? content.size() : lt;
        std::size_t e = segEnd; // white space right before a tag is no text
        while (e > i && IsSpace(content[e - 1]))
            --e;
        if (e > i)
            out += UnescapeText(content.substr(i, e - i));
        if (lt == npos)
            break;
        const std::string_view rest = content.substr(lt);
        std::size_t next;
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = content.find("]]>", lt + 9);
            // Taken as it stands, neither unescaped nor trimmed.
            out.append(content.substr(lt + 9, (end == npos ? content.size() : end) - lt - 9));
            next = end == npos ? content.size() : end + 3;
        } else if (rest.starts_with("<!--")) {
            const std::size_t end = content.find("-->", lt + 4);
            next = end == npos ? content.size() : end + 3;
        } else if (rest.starts_with("<?")) {
            const std::size_t end = content.find("?>", lt + 2);
            next = end == npos ? content.size() : end + 2;
        } else if (rest.size() > 1 && IsNameStart(rest[1])) {
            return {}; // a child element: the element holds no text of its own
        } else {
            const std::size_t end = content.find('>', lt + 1);
            next = end == npos ? content.size() : end + 1;
        }
        i = next;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Editing

void CXmlDoc::AppendEscaped(std::string& out, std::string_view text, int flags)
{
    // Quotes need escaping only in attribute values. An "&" is always escaped, so text that
    // already holds "&amp;" comes out as "&amp;amp;".
    const unsigned char escaped = (flags & XIF_ATTRIBUTE) ? kEscaped : kTextEscaped;
    const std::size_t n = text.size();
    // Start of the stretch not copied yet. Plain stretches are appended whole: for "a<b" this adds
    // "a", then "&lt;", moves done to 2, and the last append adds "b".
    std::size_t done = 0;
    for (std::size_t i = 0;; ++i) {
        while (i < n && !(kClasses[static_cast<unsigned char>(text[i])] & escaped))
            ++i;
        if (i == n)
            break;
        out.append(text.data() + done, i - done);
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += "&apos;"; break;
        }
        done = i + 1;
    }
    out.append(text.data() + done, n - done);
}

// Returns the new record's number, or 0 when refused; the checks all come before the first change.
// With sibling 0 the element goes to the end of the parent, or to its front with XIF_BEFORE.
XmlPos CXmlDoc::InsertElem(XmlPos parent, XmlPos sibling, CXmlName name, CXmlName text, int flags)
{
    if (!IsValidName(name.View()) || parent >= m_aRecords.size() || sibling >= m_aRecords.size())
        return 0;
    if ((flags & XIF_NO_END_TAG) && !text.IsEmpty())
        return 0;
    if (sibling != 0 && m_aRecords[sibling].nParent != parent)
        return 0;
    if (parent != 0 && (m_aRecords[parent].nFlags & XER_NO_END_TAG))
        return 0; // its content cannot hold a child

    const std::string_view nm = name.View();
    std::string elem;
    elem.reserve(nm.size() * 2 + text.View().size() + 8);
    elem += '<';
    elem += nm;
    std::size_t startTagLen, endTagLen = 0;
    if (text.IsEmpty()) {
        elem += (flags & XIF_NO_END_TAG) ? ">" : (flags & XIF_SPACE_EMPTY) ? " />" : "/>";
        startTagLen = elem.size();
    } else {
        elem += '>';
        startTagLen = elem.size();
        elem += (flags & XIF_CDATA) ? EncodeCData(text.View()) : EscapeText(text.View());
        elem += "</";
        elem += nm;
        elem += '>';
        endTagLen = nm.size() + 3;
    }
    const bool lines = !(flags & XIF_NOLINES);

    std::size_t start, delta;
    // The parent and the sibling are looked up by number again after this, because the records may
    // have moved.
    const XmlPos pos = NewRecord();
    if (parent != 0 && m_aRecords[parent].nEndTagLen == 0) {
        // The parent is still an empty element: its "/>" opens, and its end tag follows the child.
        const std::string_view parentName = NameAt(parent);
        std::string rep = ">";
        if (lines)
            rep += "\r\n";
        // For <p/> at offset 0 and a child <c/> with line breaks, rep is 3 long here and the child
        // starts at 0 + 4 - 2 + 3 = 5. The start tag's length must still be the old one.
        start = m_aRecords[parent].nStart + m_aRecords[parent].nStartTagLen - 2 + rep.size();
        rep += elem;
        if (lines)
            rep += "\r\n";
        rep += "</";
        rep += parentName;
        m_aRecords[parent].nEndTagLen = parentName.size() + 3;
        // Only the slash is replaced. The ">" behind it stays and ends the new end tag, which is
        // why rep stops after the name.
        const std::size_t slash = m_aRecords[parent].nStart + m_aRecords[parent].nStartTagLen - 2;
        m_strDoc.replace(slash, 1, rep);
        m_aRecords[parent].nStartTagLen -= 1;
        delta = rep.size() - 1;
        LinkLast(parent, pos);
    } else {
        std::size_t off;
        bool before = false;
        if (sibling != 0) {
            before = (flags & XIF_BEFORE) != 0;
            off = before ? m_aRecords[sibling].nStart : m_aRecords[sibling].nStart + m_aRecords[sibling].nLength;
        } else if ((flags & XIF_BEFORE) && m_aRecords[parent].nFirstChild != 0) {
            sibling = m_aRecords[parent].nFirstChild;
            before = true;
            off = m_aRecords[sibling].nStart;
        } else if (parent != 0) {
            const CXmlElemRecord& p = m_aRecords[parent];
            off = p.nStart + p.nLength - p.nEndTagLen;
        } else {
            off = m_strDoc.size();
        }
        // Steps over white space, such as the line break behind the sibling, so that the new
        // element starts on the next line. If text follows instead of a tag, the place stays as it
        // was.
        if (!(flags & (XIF_REPLACE | XIF_NOLINES))) {
            std::size_t j = off;
            while (j < m_strDoc.size() && IsSpace(m_strDoc[j]))
                ++j;
            if (j == m_strDoc.size() || m_strDoc[j] == '<')
                off = j;
        }
        // True for a parent like <p></p>, where no line break follows the start tag yet, so one
        // has to be put in front of the child.
        const bool contentless = parent != 0 && m_aRecords[parent].nLength ==
                                                    m_aRecords[parent].nStartTagLen + m_aRecords[parent].nEndTagLen;
        std::string ins;
        if (lines && contentless)
            ins = "\r\n";
        start = off + ins.size();
        ins += elem;
        if (lines)
            ins += "\r\n";
        m_strDoc.insert(off, ins);
        delta = ins.size();
        if (before)
            LinkBefore(parent, sibling, pos);
        else if (sibling != 0)
            LinkAfter(parent, sibling, pos);
        else
            LinkLast(parent, pos);
    }
    CXmlElemRecord& r = m_aRecords[pos];
    r.nStart = start;
    // The line breaks around the element belong to the parent's content and are not counted.
    r.nLength = elem.size();
    r.nStartTagLen = startTagLen;
    r.nEndTagLen = endTagLen;
    r.nLevel = parent == 0 ? 0 : m_aRecords[parent].nLevel + 1;
    r.nFlags = (flags & XIF_NO_END_TAG) ? XER_NO_END_TAG : 0;
    // Follows the sibling and parent links, so the new record must be linked in before this.
    ShiftFollowing(pos, delta);
    // The new tag has no attributes yet. SetAttrAt lists the ones it adds in m_builtNames and so
    // need not scan this tag for names.
    m_nBuilt = pos;
    m_builtNames.clear();
    return pos;
}

bool CXmlDoc::AppendElem(CXmlName name, CXmlName text, int flags)
{
    // Without a current element the new one goes to the end of m_iPosParent; otherwise it becomes
    // the current one's sibling. It is the current element afterwards.
    const XmlPos parent = IsElement(m_iPos) ? m_aRecords[m_iPos].nParent : m_iPosParent;
    const XmlPos pos = InsertElem(parent, IsElement(m_iPos) ? m_iPos : 0, name, text, flags & ~XIF_CHILD);
    if (pos == 0)
        return false;
    m_iPosParent = parent;
    m_iPos = pos;
    m_iPosChild = 0;
    return true;
}

bool CXmlDoc::AppendChildElem(CXmlName name, CXmlName text, int flags)
{
    if (!IsElement(m_iPos))
        return false;
    // The child position counts only if it really lies under the current element; otherwise the
    // new element is added as the last child.
    const XmlPos sibling =
        IsElement(m_iPosChild) && m_aRecords[m_iPosChild].nParent == m_iPos ? m_iPosChild : 0;
    const XmlPos pos = InsertElem(m_iPos, sibling, name, text, flags | XIF_CHILD);
    if (pos == 0)
        return false;
    m_iPosChild = pos;
    return true;
}

bool CXmlDoc::SetAttrAt(XmlPos pos, CXmlName name, CXmlName value)
{
    if (!IsElement(pos) || !IsValidName(name.View()))
        return false;
    const CXmlElemRecord& r = m_aRecords[pos];
    const std::string_view tag = std::string_view(m_strDoc).substr(r.nStart, r.nStartTagLen);
    const std::string_view nm = name.View();
    const bool noCase = (m_nDocFlags & XDF_IGNORECASE) != 0;
    bool known = false; // the tag's attributes are those of m_builtNames
    bool fresh = false; // the name occurs in no attribute of the tag
    // The tracked names are compared byte by byte, so this shortcut is not taken when case is
    // ignored.
    if (!noCase && pos == m_nBuilt) {
        known = fresh = true;
        for (const auto& [offset, length] : m_builtNames)
            if (length == nm.size() && tag[offset] == nm[0] && tag.substr(offset, length) == nm) {
                fresh = false;
                break;
            }
    }
    CAttrSpan found;
    bool hit = false;
    CTagScan t;
    // If the bytes of the name occur nowhere in the tag, no attribute can have it. A hit may also
    // lie in a value or in the element's name, so then the full scan decides.
    if (fresh || (!known && !noCase && tag.find(nm, 1) == npos)) {
        // The name occurs nowhere in the tag (the common case while building): the new attribute
        // goes behind whatever ends the last one, before the white space and "/>" or ">".
        std::size_t end = tag.size() - (tag.ends_with("/>") ? 2 : 1);
        while (end > 1 && IsSpace(tag[end - 1]))
            --end;
        t.lastAttrEnd = end;
    } else {
        t = ScanStartTag(tag, 0, [&](const CAttrSpan& a) {
            const std::string_view own = tag.substr(a.nameBegin, a.nameEnd - a.nameBegin);
            if (noCase ? EqualsNoCase(own, nm) : own == nm) {
                found = a;
                hit = true;
            }
            return hit;
        });
    }
    // A member, so that its memory is used again when many attributes are set in a row.
    std::string& ins = m_strScratch;
    ins.clear();
    std::size_t off, removed = 0;
    // The old quotes are replaced along with the value, so x='1' becomes x="2".
    if (hit && found.hasValue) {
        off = found.valueBegin;
        removed = found.valueEnd - found.valueBegin;
    } else if (hit) {
        off = found.nameEnd;
        ins = "=";
    } else {
        // In <a b="1"/> the last attribute ends at 8, and adding c with the value 2 inserts 6
        // bytes there. The name then starts at 9, the offset noted in m_builtNames.
        off = t.lastAttrEnd;
        ins = ' ';
        ins += nm;
        ins += '=';
    }
    ins += '"';
    const std::string_view v = value.View();
    if (std::none_of(v.begin(), v.end(), [](char c) { return kClasses[static_cast<unsigned char>(c)] & kEscaped; }))
        ins += v;
    else
        ins += EscapeText(v, XIF_ATTRIBUTE);
    ins += '"';
    if (pos == m_nBuilt) {
        if (hit)
            m_nBuilt = 0; // later attributes moved: the names are no longer tracked
        else if (known)
            m_builtNames.emplace_back(off + 1, nm.size());
    }
    // tag is a view into m_strDoc and must not be used after this line.
    m_strDoc.replace(r.nStart + off, removed, ins);
    const std::size_t delta = ins.size() - removed;
    m_aRecords[pos].nStartTagLen += delta;
    m_aRecords[pos].nLength += delta;
    // A longer or shorter start tag moves the element's own children as well as everything behind
    // it.
    ShiftChildren(pos, delta);
    ShiftFollowing(pos, delta);
    return true;
}

bool CXmlDoc::SetAttrIntAt(XmlPos pos, CXmlName name, long long value)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return SetAttrAt(pos, name, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

bool CXmlDoc::SetTextAt(XmlPos pos, CXmlName text, int flags)
{
    if (!IsElement(pos))
        return false;
    CXmlElemRecord& r = m_aRecords[pos];
    // Refuses an element with child elements, whose records would otherwise point into replaced
    // text, and one without an end tag, which has no content.
    if (r.nFirstChild != 0 || (r.nFlags & XER_NO_END_TAG))
        return false;
    const std::string body = (flags & XIF_CDATA) ? EncodeCData(text.View()) : EscapeText(text.View());
    std::string ins;
    std::size_t off, removed;
    if (r.nEndTagLen == 0) {
        // An empty text leaves <a/> in its short form.
        if (body.empty())
            return true;
        const std::string_view name = NameAt(pos);
        ins.reserve(body.size() + name.size() + 4);
        ins = ">";
        ins += body;
        ins += "</";
        ins += name;
        ins += '>';
        // For <a/> and "x", the last 2 bytes give way to ">x</a>". The start tag shrinks from 4 to
        // 3 and the whole element grows from 4 to 8.
        off = r.nStart + r.nStartTagLen - 2;
        removed = 2;
        r.nEndTagLen = name.size() + 3;
        r.nStartTagLen -= 1;
    } else {
        off = r.nStart + r.nStartTagLen;
        // Covers the whole content, so comments and CDATA sections in it are replaced too.
        removed = r.nLength - r.nStartTagLen - r.nEndTagLen;
        ins = body;
    }
    m_strDoc.replace(off, removed, ins);
    const std::size_t delta = ins.size() - removed;
    r.nLength += delta;
    ShiftFollowing(pos, delta);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Declared encoding

std::string CXmlDoc::FindDeclaredEncoding(std::string_view text)
{
    // Returns the value as written, without its quotes but not unescaped, or an empty string if
    // the attribute is missing.
    auto attrValue = [](std::string_view tag, std::string_view name, bool noCase) {
        std::string value;
        bool found = false;
        ScanStartTag(tag, 0, [&](const CAttrSpan& a) {
            const std::string_view own = tag.substr(a.nameBegin, a.nameEnd - a.nameBegin);
            if (!(noCase ? EqualsAsciiNoCase(own, name) : own == name))
                return false;
            found = true;
            if (a.hasValue) {
                std::string_view v = tag.substr(a.valueBegin, a.valueEnd - a.valueBegin);
                if (a.quoted)
                    v = v.substr(1, v.size() - 2);
                value = std::string(v);
            }
            return true;
        });
        return value;
    };

    // The sixth character is tested so that "<?xml-stylesheet" is not taken for the declaration.
    // If there is a declaration, it alone decides, even when it names no encoding.
    if (text.starts_with("<?xml") && text.size() > 5 && (IsSpace(text[5]) || text[5] == '?')) {
        const std::size_t end = text.find("?>");
        if (end == npos)
            return {};
        // Read the declaration like a start tag: "?xml" is its name, "?" a last attribute.
        return attrValue(text.substr(0, end + 2), "encoding", false);
    }
    // Otherwise the text is searched like HTML for a meta tag that names a charset. The search
    // gives up at any tag that does not end and at the end tag of head.
    bool inHtml = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t b = text.find('<', i);
        if (b == npos || b + 1 >= text.size())
            return {};
        const std::string_view rest = text.substr(b);
        std::size_t end;
        if (rest.starts_with("<!--")) {
            end = text.find("-->", b + 4);
            if (end == npos)
                return {};
            i = end + 3;
        } else if (rest.starts_with("<?")) {
            end = text.find("?>", b + 2);
            if (end == npos)
                return {};
            i = end + 2;
        } else if (rest.starts_with("<!")) {
            end = text.find('>', b + 2);
            if (end == npos)
                return {};
            i = end + 1;
        } else if (rest[1] == '/') {
            end = text.find('>', b + 2);
            if (end == npos)
                return {};
            std::size_t e = b + 2;
            while (e < end && !IsNameDelim(text[e]))
                ++e;
            if (EqualsAsciiNoCase(text.substr(b + 2, e - b - 2), "head"))
                return {};
            i = end + 1;
        } else if (IsNameStart(rest[1])) {
            const CTagScan t = ScanStartTag(text, b, kNoAttrs);
            if (!t.complete)
                return {};
            const std::string_view name = text.substr(b + 1, t.nameEnd - b - 1);
            const std::string_view tag = text.substr(b, t.end - b);
            if (EqualsAsciiNoCase(name, "html")) {
                // Any element ahead of html ends the search, so other XML without a declaration is
                // left after its first tag.
                inHtml = true;
            } else if (!inHtml) {
                return {};
            } else if (EqualsAsciiNoCase(name, "meta") &&
                       EqualsAsciiNoCase(attrValue(tag, "http-equiv", true), "Content-Type")) {
                const std::string content = attrValue(tag, "content", true);
                // Folding keeps the length, so an offset found here also holds in content, from
                // which the value is returned in its own case. For "text/html; Charset=UTF-8" the
                // result is "UTF-8".
                std::string folded = content;
                for (char& c : folded)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
                const std::size_t cs = folded.find("charset");
                if (cs != npos) {
                    std::size_t j = cs + 7;
                    while (j < content.size() && IsSpace(content[j]))
                        ++j;
                    if (j < content.size() && content[j] == '=') {
                        ++j;
                        while (j < content.size() && IsSpace(content[j]))
                            ++j;
                        std::size_t e = j;
                        while (e < content.size() && !IsSpace(content[e]) && content[e] != ';' &&
                               content[e] != '"' && content[e] != '\'' && content[e] != ',')
                            ++e;
                        // With nothing behind the "=", the search goes on to the next tag.
                        if (e > j)
                            return content.substr(j, e - j);
                    }
                }
            }
            i = t.end;
        } else {
            return {};
        }
    }
    return {};
}
