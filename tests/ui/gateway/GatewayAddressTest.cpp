/*
 * Tables of typed text are run through the address parser, the check of a typed gateway address
 * and the subnet mask check. The parser yields an optional address with a host and an optional
 * port. The check yields a string id, where 0 means accepted, and that id together with the typed
 * text gives the message for the user. The cases lie mostly on the edges of the ranges, so a
 * loosened comparison shows up as a failing row named by its text.
 */
#include "ui/gateway/GatewayAddress.h"

#include "model/StringIds.h"

#include <gtest/gtest.h>

TEST(GatewayAddress, IsReadStrictlyAsFourNumbers)
{
    struct Case {
        const char* text;
        bool allowPort;
        bool valid;
        const char* host;
        int port;  // 0: none
    } cases[] = {
        {"192.168.1.88", true, true, "192.168.1.88", 0},
        {"0.0.0.0", true, true, "0.0.0.0", 0},
        {"255.255.255.255", true, true, "255.255.255.255", 0},
        {"127.0.0.1:8080", true, true, "127.0.0.1", 8080},
        {"127.0.0.1:8080", false, false, "", 0},
        {"127.0.0.1:0", true, false, "", 0},
        {"127.0.0.1:65536", true, false, "", 0},
        {"256.1.1.1", true, false, "", 0},
        {"1.2.3", true, false, "", 0},
        {"1.2.3.4.5", true, false, "", 0},
        {"1.2.3.", true, false, "", 0},
        {" 1.2.3.4", true, false, "", 0},
        {"1.2.3.4 ", true, false, "", 0},
        {"+1.2.3.4", true, false, "", 0},
        {"0x7f.0.0.1", true, false, "", 0},
        {"1.2.3.0004", true, false, "", 0},
        {"10.1", true, false, "", 0},
        {"gateway.local", true, false, "", 0},
        {"1.2.3.4; reboot", true, false, "", 0},
        {"", true, false, "", 0},
    };
    for (const auto& c : cases) {
        const auto address = ParseGatewayAddress(c.text, c.allowPort);
        ASSERT_EQ(address.has_value(), c.valid) << c.text;
        // A refused text has no host or port to compare; the ASSERT above has already made sure
        // that the refusal was expected.
        if (!address)
            continue;
        EXPECT_EQ(address->Host(), c.host) << c.text;
        // Folding a missing port into 0 is unambiguous, because a typed ":0" is refused.
        EXPECT_EQ(address->port.value_or(0), c.port) << c.text;
    }
}

TEST(GatewayAddress, RefusalsOfATypedAddressAndTheirMessages)
{
    struct Case {
        const char* text;
        unsigned refusal;
        const char* message;
    } cases[] = {
        {"", IDS_PLEASE_INPUT_IP_ADDRESS, "Please input IP address"},
        {"224.0.0.1", IDS_IP_ADDRESS_IS_MULTICAST, "IP address is multicast!"},
        {"239.255.255.254", IDS_IP_ADDRESS_IS_MULTICAST, "IP address is multicast!"},
        {"10.0.0.255", IDS_IP_ADDRESS_IS_BROADCAST, "IP address is broastcast!"},
        {"255.255.255.255", IDS_IP_ADDRESS_IS_BROADCAST, "IP address is broastcast!"},
        {"10.0.0.300", IDS_NOT_AN_IPV4_ADDRESS,
         "'10.0.0.300' is not an IP address: four numbers from 0 to 255 separated by dots."},
        {"223.1.1.1", 0, ""},
        {"240.0.0.1", 0, ""},
        {"127.0.0.1:45000", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckGatewayAddress(c.text), c.refusal) << c.text;
        // Refusal 0 has an empty text. The typed text is quoted only in the message for what is no
        // IPv4 address.
        EXPECT_EQ(GatewayAddressRefusalText(c.refusal, c.text), c.message) << c.text;
    }
}

TEST(GatewayAddress, ASubnetMaskIsOnesThenZeros)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"255.255.255.0", true}, {"255.255.254.0", true}, {"255.0.0.0", true}, {"128.0.0.0", true},
        {"255.255.255.255", true}, {"255.255.255.252", true}, {"0.0.0.0", false}, {"255.0.255.0", false},
        {"255.255.255.1", false}, {"0.255.255.255", false}, {"255.255.256.0", false}, {"255.255.255", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidSubnetMask(c.text), c.valid) << c.text;
}
