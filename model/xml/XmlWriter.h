// Builds an XML document by appending, element after element in file order: the text and the
// element index come out exactly as the editing operations of CXmlDoc would make them (each
// element on a line of its own, ended by CR LF, no indentation), at the cost of one append per
// piece instead of an edit of the text and its index per attribute.
#pragma once

#include "model/xml/XmlDoc.h"

#include <string>
#include <vector>

class CXmlWriter {
public:
    // Writes at the end of the document's text, at its top level. The document must not be
    // changed otherwise while the writer lives; its positions are 0 once the writer is done.
    explicit CXmlWriter(CXmlDoc& doc);
    // Closes every element still open.
    ~CXmlWriter();
    CXmlWriter(const CXmlWriter&) = delete;
    CXmlWriter& operator=(const CXmlWriter&) = delete;

    // Opens an element as the next child of the open element (or at the top level). False, and
    // nothing written, for an invalid name or when the open element already holds text.
    bool StartElem(CXmlName name);
    // Adds an attribute to the element opened last; each name is written once, in call order.
    // False, and nothing written, for an invalid name or once the element has children or text.
    bool Attr(CXmlName name, CXmlName value);
    bool AttrInt(CXmlName name, long long value);
    // Gives the element opened last its text, escaped; an empty text leaves it an empty element.
    // False, and nothing written, once the element has children or text.
    bool Text(CXmlName text);
    // Closes the element opened last; false when none is open.
    bool EndElem();

private:
    enum class Content { None, Children, Text };
    struct COpen {
        XmlPos pos;
        std::string name;
        Content content;
    };
    void CloseStartTag(COpen& open);
    // Writes the blank, the name, "=" and the opening quote; false when the attribute is refused.
    bool BeginAttr(CXmlName name);

    CXmlDoc& m_doc;
    std::vector<COpen> m_open;
};
