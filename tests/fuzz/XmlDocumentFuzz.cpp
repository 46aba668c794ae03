// The XML document reader: parses the text, walks every element with its attributes and text,
// and edits and writes it back.
#include "model/xml/XmlDoc.h"

#include <cstdint>
#include <string>

namespace {

void Walk(CXmlDoc& xml, int depth)
{
    while (xml.FindChild()) {
        (void)xml.GetChildTagName();
        (void)xml.GetChildText();
        if (depth < 64 && xml.EnterElem()) {
            (void)xml.GetAttrs();
            Walk(xml, depth + 1);
            xml.LeaveElem();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXmlDoc xml;
    xml.SetDocText(std::string(reinterpret_cast<const char*>(data), size));
    (void)xml.IsWellFormed();
    Walk(xml, 0);
    if (xml.FindNextElem()) {
        xml.SetAttr("Name", "a&b\"<c>");
        xml.AppendChildElem("Child", "text");
    }
    (void)xml.GetDocText();
    return 0;
}
