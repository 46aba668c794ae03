// The XML document of the system: the whole text in one UTF-8 string and beside it an index of
// the elements found in it. Navigation and reading work on the index; every change edits the
// text in place and brings the index up to date, so that the text is always the document.
// The members are defined in XmlDoc.cpp, the escaping of texts in XmlText.cpp and the reading and
// writing of text files in XmlTextFile.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A position in the element index: 0 is the document record and also means "none".
using XmlPos = std::size_t;

// One element of the index. Offsets and lengths count bytes of the document text.
struct CXmlElemRecord {
    std::size_t nStart = 0;       // offset of the element's "<"
    std::size_t nLength = 0;      // bytes from "<" to the end of the end tag (or empty-element tag)
    std::size_t nStartTagLen = 0; // length of the start tag
    std::size_t nEndTagLen = 0;   // length of the end tag; 0 for an empty element or one without end tag
    std::size_t nLevel = 0;       // depth: top-level elements 0, children one more than their parent
    std::uint32_t nFlags = 0;     // XER_* bits
    XmlPos nParent = 0;           // 0 at the top level
    XmlPos nFirstChild = 0;       // 0 when the element has no child elements
    XmlPos nNextSibling = 0;      // 0 for the last child
    XmlPos nPrevSibling = 0;      // for the first child: the LAST child of the same parent
};

// Record flags.
constexpr std::uint32_t XER_NO_END_TAG = 0x100000;    // the element has no end tag
constexpr std::uint32_t XER_ERROR_INSIDE = 0x200000;  // a parse error was met inside
constexpr std::uint32_t XER_ILL_FORMED = 0x800000;    // on record 0: the document is not well formed

// Document flags: the byte-order mark of the file, and case-insensitive names.
constexpr int XDF_UTF16LE = 0x01;
constexpr int XDF_UTF8 = 0x04;
constexpr int XDF_IGNORECASE = 0x08;
constexpr int XDF_UTF16BE = 0x80;
constexpr int XDF_BOM_MASK = XDF_UTF16LE | XDF_UTF8 | XDF_UTF16BE;

// Flags of the inserting operations.
constexpr int XIF_CDATA = 0x01;          // write the text as a CDATA section instead of escaping it
constexpr int XIF_NOLINES = 0x02;        // no line breaks
constexpr int XIF_SPACE_EMPTY = 0x04;    // an empty element with a blank before its "/>"
constexpr int XIF_NO_END_TAG = 0x10;     // an element without end tag (start tag alone, no text)
constexpr int XIF_REPLACE = 0x1000;      // replace the content
constexpr int XIF_BEFORE = 0x2000;       // insert before the sibling instead of after
constexpr int XIF_CHILD = 0x4000;        // insert as a child of the current element
constexpr int XIF_ATTRIBUTE = 0x100;     // EscapeText: attribute mode

// A name or text argument: made from a zero-terminated text (null is the empty text) or a string.
class CXmlName {
public:
    CXmlName() = default;
    CXmlName(const char* text) : m_str(text ? std::string_view(text) : std::string_view()) {}
    CXmlName(std::string_view text) : m_str(text) {}
    CXmlName(const std::string& text) : m_str(text) {}
    std::string_view View() const { return m_str; }
    bool IsEmpty() const { return m_str.empty(); }

private:
    std::string_view m_str;
};

// The attributes of one start tag, found in one scan, for a reader that asks for several of
// them. It points into the document's text: valid until the document changes.
class CXmlAttrReader {
public:
    // The unescaped value of the first attribute of that name; the empty text when none.
    std::string Get(CXmlName name) const;

private:
    friend class CXmlDoc;
    struct CSpan {
        std::size_t nameBegin, nameLength;
        std::size_t valueBegin, valueLength;  // the value inside its quotes, if any
        bool hasValue;
    };
    std::string_view m_tag;
    bool m_noCase = false;
    std::vector<CSpan> m_spans;
};

class CXmlDoc {
public:
    CXmlDoc() { ResetIndex(); }
    // As SetDocText.
    explicit CXmlDoc(CXmlName text) { SetDocText(text); }

    // Replaces the whole text, empties the result text and parses; true when well formed.
    bool SetDocText(CXmlName text);
    const std::string& GetDocText() const { return m_strDoc; }
    // Diagnostics of the last load, parse or save, as empty elements named by result words.
    const std::string& GetResult() const { return m_strResult; }
    bool IsWellFormed() const;

    // Reads the file (any encoding the file layer knows) and parses it; false when the file
    // cannot be read or its encoding is unsupported, else whether it is well formed.
    bool LoadFile(const std::string& path);
    // Writes the text with the byte-order mark the document flags select; false on failure.
    bool SaveFile(const std::string& path);

    int GetDocFlags() const { return m_nDocFlags; }
    void SetDocFlags(int flags) { m_nDocFlags = flags; }

    // Navigation. A failed move returns false and leaves the positions unchanged.
    bool FindNextElem(CXmlName name = {});
    bool FindChild(CXmlName name = {});
    bool EnterElem();
    bool LeaveElem();
    void SetPositions(XmlPos parent, XmlPos current, XmlPos child);
    XmlPos GetParentPos() const { return m_iPosParent; }
    XmlPos GetPos() const { return m_iPos; }
    XmlPos GetChildPos() const { return m_iPosChild; }
    int GetNodeKind() const { return m_iPos ? 1 : 0; }

    // Reading. Missing elements or attributes give the empty text.
    std::string GetTagName() const { return GetTagNameAt(m_iPos); }
    std::string GetChildTagName() const { return GetTagNameAt(m_iPosChild); }
    std::string GetAttr(CXmlName name) const { return GetAttrAt(m_iPos, name); }
    std::string GetChildAttr(CXmlName name) const { return GetAttrAt(m_iPosChild, name); }
    std::string GetText() const { return GetTextAt(m_iPos); }
    // The attributes of the current element (none when there is no current element).
    CXmlAttrReader GetAttrs() const { return GetAttrsAt(m_iPos); }
    std::string GetChildText() const { return GetTextAt(m_iPosChild); }

    // Editing. Each returns false and changes nothing when refused: no element where one is
    // needed, an invalid element or attribute name, text for an element without end tag.
    bool AppendElem(CXmlName name, CXmlName text = {}, int flags = 0);
    bool AppendChildElem(CXmlName name, CXmlName text = {}, int flags = 0);
    bool SetAttr(CXmlName name, CXmlName value) { return SetAttrAt(m_iPos, name, value); }
    bool SetAttrInt(CXmlName name, long long value) { return SetAttrIntAt(m_iPos, name, value); }
    bool SetChildAttr(CXmlName name, CXmlName value) { return SetAttrAt(m_iPosChild, name, value); }
    bool SetChildAttrInt(CXmlName name, long long value) { return SetAttrIntAt(m_iPosChild, name, value); }
    // Replaces the content of the current element; false when it has child elements.
    bool SetText(CXmlName text, int flags = 0) { return SetTextAt(m_iPos, text, flags); }

    // Positional forms.
    std::string GetTagNameAt(XmlPos pos) const;
    std::string GetAttrAt(XmlPos pos, CXmlName name) const;
    CXmlAttrReader GetAttrsAt(XmlPos pos) const;
    std::string GetTextAt(XmlPos pos) const;
    bool SetAttrAt(XmlPos pos, CXmlName name, CXmlName value);
    bool SetAttrIntAt(XmlPos pos, CXmlName name, long long value);
    bool SetTextAt(XmlPos pos, CXmlName text, int flags = 0);
    // Inserts an element under parent after (XIF_BEFORE: before) sibling, or as the last child
    // when sibling is 0; returns its position, 0 when refused.
    XmlPos InsertElem(XmlPos parent, XmlPos sibling, CXmlName name, CXmlName text, int flags);

    // The index: record 0 is the document (its length is the text length, its first child the root).
    const CXmlElemRecord* GetRecord(XmlPos pos) const;
    std::size_t GetRecordCount() const { return m_aRecords.size(); }
    XmlPos GetRoot() const { return m_aRecords.empty() ? 0 : m_aRecords[0].nFirstChild; }

    // Text rules shared with the file layer and the records.
    static std::string EscapeText(std::string_view text, int flags = 0);
    // EscapeText appending to out.
    static void AppendEscaped(std::string& out, std::string_view text, int flags = 0);
    static std::string UnescapeText(std::string_view text);
    static std::string EncodeCData(std::string_view text);
    // The encoding an XML declaration or an HTML meta element names; empty when none.
    static std::string FindDeclaredEncoding(std::string_view text);
    // True when the name can stand as an element or attribute name without breaking the markup.
    static bool IsValidName(std::string_view name);

    // The file layer: reads a file into UTF-8 text (flags keep their other bits and come back
    // with the file's byte-order-mark bit), or writes the text with the mark the flags select in
    // the encoding of the mark, the declaration or the one given. False on failure, with the
    // reason in result.
    static bool ReadTextFile(const std::string& path, std::string& result, std::string& text, int& flags);
    static bool WriteTextFile(const std::string& path, std::string_view text, std::string& result, int& flags,
                              std::string_view encoding = {});

private:
    void ParseDoc();
    void ResetIndex();
    XmlPos NewRecord();
    void LinkLast(XmlPos parent, XmlPos node);
    void LinkAfter(XmlPos parent, XmlPos sibling, XmlPos node);
    void LinkBefore(XmlPos parent, XmlPos sibling, XmlPos node);
    void ShiftSubtree(XmlPos node, std::size_t delta);
    void ShiftChildren(XmlPos node, std::size_t delta);
    void ShiftFollowing(XmlPos node, std::size_t delta);
    void FixLevels();
    bool IsElement(XmlPos pos) const { return pos != 0 && pos < m_aRecords.size(); }
    std::string_view NameAt(XmlPos pos) const;
    bool NameMatches(XmlPos pos, std::string_view name) const;
    void AddResult(std::string_view word, std::initializer_list<std::pair<std::string_view, std::string>> attrs);

    std::string m_strDoc;
    std::string m_strResult;
    XmlPos m_iPosParent = 0;
    XmlPos m_iPos = 0;
    XmlPos m_iPosChild = 0;
    int m_nDocFlags = 0;
    std::vector<CXmlElemRecord> m_aRecords;
    // The element InsertElem made last and the names (offset from its "<", length) of the
    // attributes SetAttrAt has appended to it since: while it holds no others, a name not among
    // them is new to the tag, and the tag need not be searched.
    XmlPos m_nBuilt = 0;
    std::vector<std::pair<std::size_t, std::size_t>> m_builtNames;
    std::string m_strScratch;

    friend class CXmlParser;
    friend class CXmlWriter;
};

// Appends a result entry to a result text unless it already holds 1000 bytes or more.
void AppendXmlResult(std::string& result, std::string_view word,
                     std::initializer_list<std::pair<std::string_view, std::string>> attrs);
