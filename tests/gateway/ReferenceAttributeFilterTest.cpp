/*
 * Passes HTTP messages through a streaming filter and compares the complete output. In start tags
 * of the body the filter changes the attribute names id, ref and href to iD, reF and hreF, with or
 * without a prefix, and copies the rest as it is. It keeps its place between Take calls, so the
 * chunk size must not alter the result.
 */
#include "gateway/ReferenceAttributeFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The head contains id=1 and a tag-like value on purpose: both must come out unchanged, since
// renaming starts after the blank line.
const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; id=1\r\nX-A: <b id=\"1\">\r\n\r\n";

std::string Filtered(const std::string& message, std::size_t chunk)
{
    CReferenceAttributeFilter filter;
    std::string out;
    // substr shortens the last chunk by itself; chunk must be above 0 or the loop would not
    // advance.
    for (std::size_t at = 0; at < message.size(); at += chunk)
        filter.Take(std::string_view(message).substr(at, chunk), out);
    return out;
}

// What a message turns into, whatever the chunks it arrives in.
TEST(ReferenceAttributeFilter, RenamesReferenceAttributesOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<a id=\"\" x:id='1' SOAP-ENC:ref=\"r\" href=\"#h\" enc:href=\"#h\"/>",
         "<a iD=\"\" x:iD='1' SOAP-ENC:reF=\"r\" hreF=\"#h\" enc:hreF=\"#h\"/>"},
        {"<a\tid\n=\n\"1\" ItemID=\"id\" identity=\"x\" x:idx=\"1\" ref/>", "<a\tiD\n=\n\"1\" ItemID=\"id\" identity=\"x\" x:idx=\"1\" reF/>"},
        {"<a v=\"id=1 href=2\" w='x\" id=3'>id=\"4\" &lt;b id=\"5\"&gt;</a>",
         "<a v=\"id=1 href=2\" w='x\" id=3'>id=\"4\" &lt;b id=\"5\"&gt;</a>"},
        {"<!-- <a id=\"1\"> --><![CDATA[<a id=\"2\">]]><?pi <a id=\"3\"> ?><!DOCTYPE a><b id=\"4\">",
         "<!-- <a id=\"1\"> --><![CDATA[<a id=\"2\">]]><?pi <a id=\"3\"> ?><!DOCTYPE a><b iD=\"4\">"},
        {"<a v=unquoted id=1></a><b/><c id='x'/>", "<a v=unquoted iD=1></a><b/><c iD='x'/>"},
        {"</a id=\"1\"><a\xC3\xA9:id=\"1\">", "</a id=\"1\"><a\xC3\xA9:id=\"1\">"}, // an end tag; a name with no blank
        {"<a \xC3\xA9:id=\"1\">", "<a \xC3\xA9:iD=\"1\">"},
    };
    for (const auto& c : cases) {
        // 1000 exceeds each message and delivers it whole; 1 splits every name, quote and comment
        // mark.
        for (std::size_t chunk : {1000u, 1u, 2u, 3u, 7u}) {
            SCOPED_TRACE(std::string(c.in) + " in chunks of " + std::to_string(chunk));
            EXPECT_EQ(kHead + c.out, Filtered(kHead + c.in, chunk));
        }
    }
}

TEST(ReferenceAttributeFilter, LongNamesPassAndANameAtTheEndIsHeld)
{
    // The 200-character prefix keeps its :id as it is, while the short id after it is still
    // renamed.
    const std::string longName = "<a " + std::string(200, 'n') + ":id=\"1\" id=\"2\">";
    EXPECT_EQ(kHead + "<a " + std::string(200, 'n') + ":id=\"1\" iD=\"2\">", Filtered(kHead + longName, 5));

    CReferenceAttributeFilter filter;
    std::string out;
    // The trailing "i" is held back, because only the following bytes show whether the name is id
    // or something longer.
    filter.Take(kHead + "<a i", out);
    EXPECT_EQ(kHead + "<a ", out) << "the name may still grow";
    filter.Take("d=\"1\"", out);
    EXPECT_EQ(kHead + "<a iD=\"1\"", out);

    // Returns the filter to the start of a message, so the next bytes are read as a head again.
    filter.Reset();
    out.clear();
    filter.Take("HTTP/1.1 200 OK\n\n<a id=\"1\">", out);
    EXPECT_EQ("HTTP/1.1 200 OK\n\n<a iD=\"1\">", out) << "bare line feeds end the head too";
}

} // namespace
