/*
 * Appends markup to the document's string and fills one index record per element along the way, so
 * text and offsets grow together. The stack of open elements steers the calls: the content state
 * of its top entry decides whether an attribute, a child or a text is still accepted. A start tag
 * stays without its closing bracket until a child, a text or the end arrives, which is what lets
 * attributes be appended one by one.
 */
#include "model/xml/XmlWriter.h"

#include <charconv>

CXmlWriter::CXmlWriter(CXmlDoc& doc)
    : m_doc(doc)
{
    m_doc.m_nBuilt = 0;
    m_doc.m_builtNames.clear();
    m_doc.SetPositions(0, 0, 0);
}

CXmlWriter::~CXmlWriter()
{
    while (EndElem()) {
    }
    m_doc.SetPositions(0, 0, 0);
}

void CXmlWriter::CloseStartTag(COpen& open)
{
    std::string& text = m_doc.m_strDoc;
    CXmlElemRecord& r = m_doc.m_aRecords[open.pos];
    text += '>';
    r.nStartTagLen = text.size() - r.nStart;
}

bool CXmlWriter::StartElem(CXmlName name)
{
    if (!CXmlDoc::IsValidName(name.View()))
        return false;
    XmlPos parent = 0;
    std::size_t level = 0;
    std::string& text = m_doc.m_strDoc;
    if (!m_open.empty()) {
        COpen& open = m_open.back();
        if (open.content == Content::Text)
            return false;
        // The first child ends the parent's start tag and its line; later children find Children
        // here and follow the CR LF that EndElem wrote.
        if (open.content == Content::None) {
            CloseStartTag(open);
            text += "\r\n";
            open.content = Content::Children;
        }
        parent = open.pos;
        level = m_doc.m_aRecords[parent].nLevel + 1;
    }
    const XmlPos pos = m_doc.NewRecord();
    m_doc.LinkLast(parent, pos);
    CXmlElemRecord& r = m_doc.m_aRecords[pos];
    // Taken before the tag is appended, since the lengths of this record are measured from it.
    r.nStart = text.size();
    r.nLevel = level;
    text += '<';
    text += name.View();
    m_open.push_back({pos, std::string(name.View()), Content::None});
    return true;
}

bool CXmlWriter::BeginAttr(CXmlName name)
{
    if (m_open.empty() || m_open.back().content != Content::None || !CXmlDoc::IsValidName(name.View()))
        return false;
    std::string& text = m_doc.m_strDoc;
    text += ' ';
    text += name.View();
    text += "=\"";
    return true;
}

bool CXmlWriter::Attr(CXmlName name, CXmlName value)
{
    if (!BeginAttr(name))
        return false;
    CXmlDoc::AppendEscaped(m_doc.m_strDoc, value.View(), XIF_ATTRIBUTE);
    m_doc.m_strDoc += '"';
    return true;
}

bool CXmlWriter::AttrInt(CXmlName name, long long value)
{
    if (!BeginAttr(name))
        return false;
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    m_doc.m_strDoc.append(digits, written.ptr);
    m_doc.m_strDoc += '"';
    return true;
}

bool CXmlWriter::Text(CXmlName value)
{
    if (m_open.empty() || m_open.back().content != Content::None)
        return false;
    // The state stays None, so attributes may still follow.
    if (value.IsEmpty())
        return true;
    COpen& open = m_open.back();
    CloseStartTag(open);
    CXmlDoc::AppendEscaped(m_doc.m_strDoc, value.View(), 0);
    open.content = Content::Text;
    return true;
}

bool CXmlWriter::EndElem()
{
    if (m_open.empty())
        return false;
    const COpen& open = m_open.back();
    std::string& text = m_doc.m_strDoc;
    CXmlElemRecord& r = m_doc.m_aRecords[open.pos];
    if (open.content == Content::None) {
        text += "/>";
        r.nStartTagLen = text.size() - r.nStart;
    } else {
        text += "</";
        text += open.name;
        text += '>';
        // Two characters before the name and one after it: "item" gives 7.
        r.nEndTagLen = open.name.size() + 3;
    }
    // Measured before the line break, which therefore lies outside the element; record 0 is
    // measured after it.
    r.nLength = text.size() - r.nStart;
    text += "\r\n";
    m_doc.m_aRecords[0].nLength = text.size();
    m_open.pop_back();
    return true;
}
