// Upload packets: a datagram parsed as a start, data or end packet and judged as an
// acknowledgement of each kind.
#include "gateway/UploadPacket.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CUploadPacketFields fields;
    std::string error;
    if (ParseUploadPacket(data, size, fields, error) && fields.Payload)
        (void)fields.Payload[fields.PayloadLength ? fields.PayloadLength - 1 : 0];
    for (std::uint8_t kind = 0; kind <= 4; ++kind)
        (void)IsAcknowledgement(data, size, kind);
    return 0;
}
