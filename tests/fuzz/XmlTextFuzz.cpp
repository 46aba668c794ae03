// The XML text layer: the bytes of a whole file decoded by their byte-order mark or declared
// encoding, and the text encoded back.
#include "model/xml/XmlTextFile.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string text, result;
    int flags = 0;
    if (CXmlTextFile::DecodeText(bytes, text, flags, result)) {
        std::string again;
        CXmlTextFile::EncodeText(text, again, flags, result);
    }
    return 0;
}
