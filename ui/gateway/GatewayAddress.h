// Addresses the user types for a gateway: read strictly as four decimal numbers 0-255, and the
// refusals of the transfer and settings dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CGatewayAddress {
    std::array<std::uint8_t, 4> octets{};
    std::optional<std::uint16_t> port;  // ":port" after the address (a stand-in's web service)

    // The dotted address without the port.
    std::string Host() const;
};

// "a.b.c.d" with each part one to three decimal digits of value 0 to 255, optionally followed by
// ":port" (1 to 65535) when allowPort; nothing else (no spaces, signs, hex or short forms).
// Nullopt for any other text.
std::optional<CGatewayAddress> ParseGatewayAddress(std::string_view text, bool allowPort = true);

// The refusal of a typed gateway address, as a string id: 121 when it is empty, 61225 when it is
// not an address as ParseGatewayAddress reads it, 135 when it is multicast (first number 224 to
// 239), 136 when it is a broadcast (last number 255); 0 when it may be used.
unsigned CheckGatewayAddress(std::string_view text, bool allowPort = true);

// The message box text of a refusal of CheckGatewayAddress (the address filled in where the text
// names it); empty for 0.
std::string GatewayAddressRefusalText(unsigned refusal, std::string_view text);

// True for a subnet mask: an address whose bits are ones followed by zeros, with at least one
// leading one (0.0.0.0 is refused).
bool IsValidSubnetMask(std::string_view text);
