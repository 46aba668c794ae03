// The project file: the bytes of a vmp file decoded, parsed and read into a document.
#include "model/Doc.h"
#include "model/ServerSettings.h"
#include "model/xml/XmlDoc.h"
#include "model/xml/XmlTextFile.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text, result;
    int flags = 0;
    if (!CXmlTextFile::DecodeText(bytes, text, flags, result))
        return 0;
    const CServerSettings kept = ServerSettings();
    {
        CXmlDoc xml(text);
        CDoc doc;
        doc.LoadXml(xml);
        doc.LinkModbusRegisters();
        CXmlDoc saved;
        doc.SaveXml(saved);
    }
    ServerSettings() = kept;
    return 0;
}
