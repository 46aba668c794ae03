/*
 * Reads typed addresses from the front of the text: each step removes what it has read, and
 * anything left over at the end refuses the whole. The checks for gateway addresses and subnet
 * masks both start from this parser and add their own rules on the octets. A refusal travels as a
 * string id, 0 meaning none, and becomes text only on request.
 */
#include "ui/gateway/GatewayAddress.h"

#include "model/StringIds.h"
#include "model/StringTable.h"
#include "platform/TextUtil.h"

#include <charconv>

namespace {

// Reads one to max decimal digits from the front of text into value.
bool ReadNumber(std::string_view& text, std::size_t maxDigits, unsigned long& value)
{
    // The whole run of digits is counted before it is judged, so "1234" with a limit of 3 is
    // refused instead of being read as 123. The limits in use, 3 and 5, also keep from_chars from
    // overflowing. On failure neither text nor value changes.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > maxDigits)
        return false;
    std::from_chars(text.data(), text.data() + digits, value);
    text.remove_prefix(digits);
    return true;
}

} // namespace

std::string CGatewayAddress::Host() const
{
    return IntToText(octets[0]) + "." + IntToText(octets[1]) + "." + IntToText(octets[2]) + "." + IntToText(octets[3]);
}

std::optional<CGatewayAddress> ParseGatewayAddress(std::string_view text, bool allowPort)
{
    CGatewayAddress address;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            if (text.empty() || text.front() != '.')
                return std::nullopt;
            text.remove_prefix(1);
        }
        unsigned long value = 0;
        // Leading zeros are read as decimal, so "010" gives 10 and not 8.
        if (!ReadNumber(text, 3, value) || value > 255)
            return std::nullopt;
        address.octets[i] = static_cast<std::uint8_t>(value);
    }
    // Without allowPort a colon stays in the text and is refused by the final check for leftovers.
    if (allowPort && !text.empty() && text.front() == ':') {
        text.remove_prefix(1);
        unsigned long port = 0;
        // Five digits reach 99999, so the range is checked before the value is narrowed to 16
        // bits.
        if (!ReadNumber(text, 5, port) || port == 0 || port > 65535)
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(port);
    }
    if (!text.empty())
        return std::nullopt;
    return address;
}

unsigned CheckGatewayAddress(std::string_view text, bool allowPort)
{
    if (text.empty())
        return IDS_PLEASE_INPUT_IP_ADDRESS;
    const auto address = ParseGatewayAddress(text, allowPort);
    if (!address)
        return IDS_NOT_AN_IPV4_ADDRESS;
    if (address->octets[0] >= 224 && address->octets[0] <= 239)
        return IDS_IP_ADDRESS_IS_MULTICAST;
    if (address->octets[3] == 255)
        return IDS_IP_ADDRESS_IS_BROADCAST;
    return 0;
}

std::string GatewayAddressRefusalText(unsigned refusal, std::string_view text)
{
    if (refusal == 0)
        return {};
    return FormatText(LoadResString(refusal), {std::string(text)});
}

bool IsValidSubnetMask(std::string_view text)
{
    const auto mask = ParseGatewayAddress(text, false);
    if (!mask)
        return false;
    const std::uint32_t bits = (std::uint32_t{mask->octets[0]} << 24) | (std::uint32_t{mask->octets[1]} << 16) |
                               (std::uint32_t{mask->octets[2]} << 8) | mask->octets[3];
    // Zero needs its own test: its inverse is all ones, adding one wraps to 0, and the test below
    // would accept it.
    if (bits == 0)
        return false;
    // Ones followed by zeros: the inverted mask plus one is a power of two.
    const std::uint32_t inverted = ~bits;
    return (inverted & (inverted + 1)) == 0;
}
