// The bundled communication manual describes the wire the service really speaks.
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>
#include <stdsoap2.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

extern SOAP_NMAC struct Namespace namespaces[];

namespace {

// The text with every run of white space made one blank (a PDF breaks its lines anywhere).
std::string Flattened(const std::string& text)
{
    std::string flat;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank)
            flat += c;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    return flat;
}

} // namespace

TEST(CommunicationManual, NamesTheSoapVersionAndEnvelopeOfTheService)
{
    // The envelope namespace the generated service reads and writes.
    ASSERT_STREQ(namespaces[0].id, "SOAP-ENV");
    const std::string envelope = namespaces[0].ns;
    const bool soap12 = envelope == "http://www.w3.org/2003/05/soap-envelope";
    ASSERT_TRUE(soap12 || envelope == "http://schemas.xmlsoap.org/soap/envelope/") << envelope;
    const std::string version = soap12 ? "SOAP 1.2" : "SOAP 1.1";
    const std::string other = soap12 ? "SOAP 1.1" : "SOAP 1.2";

    std::ifstream in(std::string(VELMORA_BIN_DIR) + "/Help/src/CommunicationManual-En.txt");
    ASSERT_TRUE(in);
    const std::string source = Flattened(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_NE(source.find(version), std::string::npos);
    EXPECT_NE(source.find(envelope), std::string::npos);
    EXPECT_EQ(source.find(other), std::string::npos);

    // The shipped document is built from that text (scripts/build-help).
    const std::string pdf = Flattened(RunAndCapture(
        {"/usr/bin/pdftotext", std::string(VELMORA_BIN_DIR) + "/Help/CommunicationManual-En.pdf", "-"},
        std::chrono::seconds(30)));
    EXPECT_NE(pdf.find(version), std::string::npos);
    EXPECT_EQ(pdf.find(other), std::string::npos);
}
