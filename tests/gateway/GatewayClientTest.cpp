/*
 * Drives the gateway client over loopback connections and checks the bytes it sends, the answers
 * it accepts, the URLs it builds and the settings it reads. The wire and record tests hand a
 * canned peer one prepared HTTP answer, make one call, and then look at the recorded request, the
 * status or the decoded reply. The service tests talk to a running CTestGatewayService instead, so
 * both directions of the format are exercised together. Throughout, a status of zero means
 * success, and pointers in a reply are asserted non-null before they are followed. The endpoint
 * tests need no peer.
 */
#include "LoopbackPeers.h"
#include "support/GatewayCalls.h"
#include "support/GatewayRequests.h"
#include "support/ScratchDir.h"

#include "gateway/GatewayClient.h"

#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <string>
#include <vector>

namespace {

// The length is taken from body.size(), which counts bytes and not characters, so a two-byte UTF-8
// letter adds two. The status line is passed without its line end, because the CRLF that follows
// it is added here.
std::string HttpAnswer(const std::string& statusLine, const std::string& contentType, const std::string& body)
{
    return statusLine + "\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The trailing newline is part of the message: it precedes the Envelope in the expected requests
// and is counted in their Content-Length.
const std::string kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Used as it stands for answers. A request carries the same type with an action parameter
// appended, which is why the expected request spells its header out.
const std::string kSoap12 = "application/soap+xml; charset=utf-8";
// Ends in a slash so that an operation name can be appended directly, as in kAction + "Read". The
// same URI is declared as ns1 in the request envelope.
const std::string kAction = "http://opcfoundation.org/webservices/XMLDA/1.0/";

// Compares the entire request, headers and body, so a change in attribute order, header order or
// white space fails here. The peer answers 404 merely to end the exchange; the call is therefore
// expected to fail, and what matters is the request it left behind.
TEST(GatewayClientWire, ReadRequestGoesOutByteForByte)
{
    CCannedPeer peer(HttpAnswer("HTTP/1.1 404 Not Found", "text/plain", ""));
    {
        CGatewayCall call(LoopbackEndpoint(peer.Port()), "Read");
        // The second name mixes multi-byte UTF-8 with XML's special characters. Its UTF-8 bytes
        // must go out unescaped, while <&> becomes &lt;&amp;> because the closing bracket is left
        // alone. Handles follow the position in the list, starting at 1.
        CReadRequest read({"Line1.Net.PLC.Speed", "Kessel.\xE6\xB8\xA9\xE5\xBA\xA6<&>"});
        _ReadResponse response;
        EXPECT_NE(0, call.Proxy().Read(nullptr, nullptr, &read.m_request, response));
    }
    // The payload elements carry no prefix although ns1 is declared. The CRLF after the closing
    // Envelope belongs to the body and is included in body.size() below.
    const std::string body =
        kXmlDecl +
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:ns1=\"http://opcfoundation.org/webservices/XMLDA/1.0/\">"
        "<soap:Body><Read>"
        "<Options ReturnErrorText=\"true\" ReturnDiagnosticInfo=\"false\" ReturnItemTime=\"true\" "
        "ReturnItemPath=\"false\" ReturnItemName=\"true\"></Options>"
        "<ItemList><Items ItemName=\"Line1.Net.PLC.Speed\" ClientItemHandle=\"1\"></Items>"
        "<Items ItemName=\"Kessel.\xE6\xB8\xA9\xE5\xBA\xA6&lt;&amp;>\" ClientItemHandle=\"2\"></Items></ItemList>"
        "</Read></soap:Body></soap:Envelope>\r\n";
    // Host names the port the peer is listening on, so it differs from run to run and has to be
    // built here. The action appears twice, once as a parameter of Content-Type and once in
    // SOAPAction, and both must agree.
    const std::string expected =
        "POST /soap/Read HTTP/1.1\r\n"
        "Host: 127.0.0.1:" + std::to_string(peer.Port()) + "\r\n"
        "User-Agent: gSOAP/2.8\r\n"
        "Content-Type: application/soap+xml; charset=utf-8; action=\"" + kAction + "Read\"\r\n"
        "Content-Length: " + std::to_string(body.size()) + "\r\n"
        "Connection: close\r\n"
        "SOAPAction: \"" + kAction + "Read\"\r\n"
        "\r\n" + body;
    EXPECT_EQ(expected, peer.Request());
}

// The envelope's prefix is renamed in the markup only: texts that read like the toolkit's own
// envelope names reach the peer as they are, and the Content-Length still counts every byte.
TEST(GatewayClientWire, TextsLikeEnvelopeNamesGoOutUnchanged)
{
    // Each text would be damaged by a plain search and replace over the finished message. Turning
    // SOAP-ENV into soap also shortens a text by four bytes, so a replacement made after counting
    // would leave Content-Length too large. The last name checks that escaping its bracket does
    // not disturb the rest, and the single space must survive as an attribute value.
    const std::vector<std::string> names = {"SOAP-ENV:Body", "xmlns:SOAP-ENV", "SOAP-ENV:Envelope", " ", "<SOAP-ENV:Body"};
    CCannedPeer peer(HttpAnswer("HTTP/1.1 404 Not Found", "text/plain", ""));
    {
        CGatewayCall call(LoopbackEndpoint(peer.Port()), "Read");
        CReadRequest read(names);
        _ReadResponse response;
        EXPECT_NE(0, call.Proxy().Read(nullptr, nullptr, &read.m_request, response));
    }
    const std::string request = peer.Request();
    // The first empty line ends the headers; the four bytes skipped are its CRLF CRLF, so the size
    // compared below is that of the body alone.
    const size_t bodyStart = request.find("\r\n\r\n") + 4;
    const std::string body = request.substr(bodyStart);
    EXPECT_NE(std::string::npos, request.find("Content-Length: " + std::to_string(body.size()) + "\r\n"));
    EXPECT_NE(std::string::npos,
              body.find("<ItemList><Items ItemName=\"SOAP-ENV:Body\" ClientItemHandle=\"1\"></Items>"
                        "<Items ItemName=\"xmlns:SOAP-ENV\" ClientItemHandle=\"2\"></Items>"
                        "<Items ItemName=\"SOAP-ENV:Envelope\" ClientItemHandle=\"3\"></Items>"
                        "<Items ItemName=\" \" ClientItemHandle=\"4\"></Items>"
                        "<Items ItemName=\"&lt;SOAP-ENV:Body\" ClientItemHandle=\"5\"></Items></ItemList>"));
    // Position 0 means the body starts with this text, so nothing may precede the XML declaration.
    // The next two checks cover the opening and closing markup, where the renamed prefix must
    // appear.
    EXPECT_EQ(0u, body.find(kXmlDecl + "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "));
    EXPECT_NE(std::string::npos, body.find("\"><soap:Body><Read>"));
    EXPECT_NE(std::string::npos, body.find("</Read></soap:Body></soap:Envelope>\r\n"));
}

// What goes out for other requests: the request line, the action and the request element.
TEST(GatewayClientWire, PathActionAndElementPerOperation)
{
    // The calls are plain function pointers, which works because the lambdas capture nothing. Each
    // lambda builds its own request and response, and these live just until the proxy method
    // returns.
    struct Case {
        const char* operation;
        int (*call)(XmlDaWebServiceProxy&);
        const char* requestLine;
        const char* element;
    };
    // Must stay static: a lambda without captures may name a static local but not an automatic
    // one. It is a writable array because the request member is assigned from it without a cast.
    static char firmWare[] = "VGW";
    const Case cases[] = {
        {"GetAlarmList",
         [](XmlDaWebServiceProxy& proxy) {
             // This operation is posted to GetMessages, while its action and its element keep the
             // name GetAlarmList. The path can thus not be derived from the operation name in
             // general.
             _GetAlarmList request;
             request.nAlarmID = 7;
             _GetAlarmListResponse response;
             return proxy.GetAlarmList(nullptr, nullptr, &request, response);
         },
         "POST /soap/GetMessages HTTP/1.1", "<GetAlarmList nAlarmID=\"7\"></GetAlarmList>"},
        {"SetCommand",
         [](XmlDaWebServiceProxy& proxy) {
             // With nothing set, szFirmWare is left out of the element, but nActionID is still
             // written as 0. The next case sets both and expects both attributes.
             _SetCommand request;
             _SetCommandResponse response;
             return proxy.SetCommand(nullptr, nullptr, &request, response);
         },
         "POST /soap/SetCommand HTTP/1.1", "<SetCommand nActionID=\"0\"></SetCommand>"},
        {"SetCommand",
         [](XmlDaWebServiceProxy& proxy) {
             _SetCommand request;
             request.szFirmWare = firmWare;
             request.nActionID = 1;
             _SetCommandResponse response;
             return proxy.SetCommand(nullptr, nullptr, &request, response);
         },
         "POST /soap/SetCommand HTTP/1.1", "<SetCommand szFirmWare=\"VGW\" nActionID=\"1\"></SetCommand>"},
        {"GetHistoryList",
         [](XmlDaWebServiceProxy& proxy) {
             // The expected element includes the surrounding Body tags, which proves that the
             // request has no attributes and no sibling elements.
             _GetHistoryList request;
             _GetHistoryListResponse response;
             return proxy.GetHistoryList(nullptr, nullptr, &request, response);
         },
         "POST /soap/GetHistoryList HTTP/1.1", "<soap:Body><GetHistoryList></GetHistoryList></soap:Body>"},
    };
    for (const Case& c : cases) {
        // Traced by element, since two cases share the operation SetCommand and its name would not
        // tell them apart.
        SCOPED_TRACE(c.element);
        CCannedPeer peer(HttpAnswer("HTTP/1.1 404 Not Found", "text/plain", ""));
        {
            CGatewayCall call(LoopbackEndpoint(peer.Port()), c.operation);
            EXPECT_NE(0, c.call(call.Proxy()));
        }
        const std::string request = peer.Request();
        // Finding the line at position 0, together with its CRLF, pins the complete request line
        // rather than some part of it.
        EXPECT_EQ(0u, request.find(std::string(c.requestLine) + "\r\n"));
        const std::string action = std::string(c.operation) == "GetAlarmList" ? "GetAlarmList" : c.operation;
        EXPECT_NE(std::string::npos, request.find("SOAPAction: \"" + kAction + action + "\"\r\n"));
        EXPECT_NE(std::string::npos, request.find(c.element));
    }
}

// A caller has just the status to go by, so a failure at any layer must show in it: the
// connection, the HTTP status, the XML, a SOAP fault or the wrong response element.
TEST(GatewayClientWire, EveryFailureGivesNonZeroStatus)
{
    const std::string fault =
        kXmlDecl +
        "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault>"
        "<env:Code><env:Value>env:Receiver</env:Value></env:Code>"
        "<env:Reason><env:Text xml:lang=\"en\">no such item</env:Text></env:Reason>"
        "</env:Fault></env:Body></env:Envelope>";
    const std::string wrongElement =
        kXmlDecl +
        "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>"
        "<WriteResponse/></env:Body></env:Envelope>";
    struct Case {
        const char* what;
        std::optional<std::string> answer; // nullopt: the peer stays silent
    };
    // HTTP 200 alone is not success. Three of these cases arrive with it and must still fail for
    // their body: an empty one, one holding WriteResponse where a Read was made, and one that is
    // not XML.
    const Case cases[] = {
        {"HTTP 404", HttpAnswer("HTTP/1.1 404 Not Found", "text/html", "<html>gone</html>")},
        {"empty 200", HttpAnswer("HTTP/1.1 200 OK", kSoap12, "")},
        {"SOAP Fault", HttpAnswer("HTTP/1.1 500 Internal Server Error", kSoap12, fault)},
        {"another response element", HttpAnswer("HTTP/1.1 200 OK", kSoap12, wrongElement)},
        {"not XML", HttpAnswer("HTTP/1.1 200 OK", kSoap12, "hello")},
        {"silent peer", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCannedPeer peer(c.answer);
        CGatewayCall call(LoopbackEndpoint(peer.Port(), 100), "Read");
        CReadRequest read({"A.B.C.D"});
        _ReadResponse response;
        EXPECT_NE(0, call.Proxy().Read(nullptr, nullptr, &read.m_request, response));
    }
    // Stands outside the loop because here no peer may accept the connection, whereas each loop
    // case needs a CCannedPeer.
    CRefusingPort refusing;
    CGatewayCall call(LoopbackEndpoint(refusing.Port()), "Read");
    CReadRequest read({"A.B.C.D"});
    _ReadResponse response;
    EXPECT_NE(0, call.Proxy().Read(nullptr, nullptr, &read.m_request, response)) << "connection refused";
}

// Responses are read by local name, with any envelope prefix, a SOAP 1.1 envelope, headers
// (mustUnderstand included) and extra elements around the result.
TEST(GatewayClientWire, LenientResponsesAreRead)
{
    // The first answer puts the response in an unrelated namespace and adds a header marked
    // mustUnderstand, which must not cause a refusal. The second uses a SOAP 1.1 envelope under a
    // SOAP 1.2 content type. It also shows which result counts: the one nested in Junk is passed
    // over, and of the two direct children the first wins, so the name is neither "inner" nor
    // "second".
    const std::string cases[] = {
        "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:x=\"urn:elsewhere\">"
        "<e:Header><x:Session e:mustUnderstand=\"true\">42</x:Session></e:Header><e:Body>"
        "<x:GetFirmWareInfoResponse><x:GetFirmWareInfoResult Name=\"VGW-\xC3\x9C\" Version=\"1\"/>"
        "</x:GetFirmWareInfoResponse></e:Body></e:Envelope>",
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
        "<GetFirmWareInfoResponse xmlns=\"http://opcfoundation.org/webservices/XMLDA/1.0/\">"
        "<Junk><GetFirmWareInfoResult Name=\"inner\"/></Junk>"
        "<GetFirmWareInfoResult Name=\"VGW-\xC3\x9C\"/><GetFirmWareInfoResult Name=\"second\"/>"
        "</GetFirmWareInfoResponse></soap:Body></soap:Envelope>",
    };
    for (const std::string& envelope : cases) {
        SCOPED_TRACE(envelope);
        CCannedPeer peer(HttpAnswer("HTTP/1.1 200 OK", kSoap12, kXmlDecl + envelope));
        // Kept as a named object while info is in use, because info is a pointer taken out of its
        // reply.
        const CServiceCall call(LoopbackEndpoint(peer.Port()), "GetFirmWareInfo", &XmlDaWebServiceProxy::GetFirmWareInfo);
        ASSERT_EQ(0, call.Status());
        const auto* info = call.Reply().GetFirmWareInfoResult;
        ASSERT_NE(nullptr, info);
        ASSERT_NE(nullptr, info->Name);
        EXPECT_STREQ("VGW-\xC3\x9C", info->Name);
    }
}

// The text in root starts inside the opening tag of GetConfigFileResult. It must therefore give
// the attributes first, then the closing bracket of that tag, then any children; "Port=\"12x\">"
// is a complete example without children.
std::string ConfigFileAnswer(const std::string& root)
{
    return HttpAnswer("HTTP/1.1 200 OK", kSoap12,
                      kXmlDecl + "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                                 "<GetConfigFileResponse><GetConfigFileResult " + root +
                          "</GetConfigFileResult></GetConfigFileResponse></soap:Body></soap:Envelope>");
}

TEST(GatewayRecords, ProjectTreeIsReadAsReceived)
{
    // The tree holds deliberate irregularities: a Tags list inside an unknown element, a tag
    // without ItemID, an empty Conversion, two Vars elements and a Driver placed after the first
    // of them. The assertions below state how each is resolved.
    CCannedPeer peer(ConfigFileAnswer(
        "WhichPort=\"1\" DeviceID=\"7\" Port=\"502\" EnablePort=\"1\" ComPort=\"2\" BaudRate=\"5\">"
        "<Driver Name=\"D1\" PluginType=\"1\"><Channels><Channel Name=\"C1\" IP=\"10.0.0.2\" Baud=\"9600\">"
        "<Devices><Device Name=\"Dev\"><Unknown><Tags><Tag ItemID=\"hidden\"/></Tags></Unknown>"
        "<Tags><Tag RegisterID=\"3\"><Conversion/></Tag><Tag ItemID=\"T2\" ModbusAddr=\"-4\"/></Tags>"
        "<Groups><Group Name=\"G\"><Tags><Tag ItemID=\"GT\"><Conversion MaxEngRange=\"1.5\"/></Tag></Tags></Group>"
        "</Groups></Device></Devices></Channel></Channels></Driver>"
        "<Vars><Tag ItemID=\"$Status\"/></Vars><Driver Name=\"D2\"/><Vars><Tag ItemID=\"ignored\"/></Vars>"
        "<script language=\"JavaScript\"><js>var a = 1 &lt; 2;</js></script>"));
    const CServiceCall call(LoopbackEndpoint(peer.Port()), "GetConfigFile", &XmlDaWebServiceProxy::GetConfigFile);
    ASSERT_EQ(0, call.Status());
    const CRoot* root = call.Reply().GetConfigFileResult;
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(1, root->WhichPort);
    EXPECT_EQ(7u, root->DeviceID);
    EXPECT_TRUE(root->EnablePort);
    EXPECT_EQ(0, root->FlowCtrl); // missing: default
    // Both drivers are collected in document order even though a Vars element stands between them.
    ASSERT_EQ(2u, root->Driver_.size());
    EXPECT_STREQ("D2", root->Driver_[1]->Name);
    const Channel* channel = root->Driver_[0]->Channels_->Channel_.at(0);
    EXPECT_EQ(9600u, channel->Baud); // serial member on a network channel is still read
    const Device* device = channel->Devices_->Device_.at(0);
    // Two tags and not three, since the one named "hidden" sits inside Unknown, whose whole
    // content is skipped.
    ASSERT_EQ(2u, device->Tags_->Tag_.size());
    const Tag* unnamed = device->Tags_->Tag_[0];
    EXPECT_EQ(nullptr, unnamed->ItemID);
    EXPECT_EQ(3, unnamed->RegisterID);
    // An element that is present but empty yields a record with default values, so MaxEngRange is
    // 0.0. An absent element leaves the pointer null, as the second tag shows, so code using
    // Conversion_ must test it first.
    ASSERT_NE(nullptr, unnamed->Conversion_);
    EXPECT_EQ(0.0, unnamed->Conversion_->MaxEngRange);
    EXPECT_EQ(nullptr, device->Tags_->Tag_[1]->Conversion_);
    EXPECT_EQ(-4, device->Tags_->Tag_[1]->ModbusAddr);
    const Group* group = device->Groups_->Group_.at(0);
    EXPECT_EQ(1.5, group->Tags_->Tag_.at(0)->Conversion_->MaxEngRange);
    ASSERT_NE(nullptr, root->Vars);
    // Repeated Vars elements are not merged: the first is kept with its single tag, and the tag
    // named "ignored" never appears.
    ASSERT_EQ(1u, root->Vars->Tag_.size());
    EXPECT_STREQ("$Status", root->Vars->Tag_[0]->ItemID);
    ASSERT_NE(nullptr, root->script_);
    EXPECT_STREQ("JavaScript", root->script_->language);
    // The script text arrives decoded, with &lt; turned back into the less-than sign.
    EXPECT_STREQ("var a = 1 < 2;", root->script_->js);
}

// A bad value must fail the whole call rather than be cut down or replaced by a default. The same
// attributes are accepted with 2, 502 and 1 in the tree above, so the values alone cause the
// failure: 256 is not wrapped to 0, "12x" is not read as 12, and "yes" is not taken as true.
TEST(GatewayRecords, UnreadableScalarFailsTheCall)
{
    for (const char* root : {"ComPort=\"256\">", "Port=\"12x\">", "EnablePort=\"yes\">"}) {
        SCOPED_TRACE(root);
        CCannedPeer peer(ConfigFileAnswer(root));
        const CServiceCall call(LoopbackEndpoint(peer.Port()), "GetConfigFile", &XmlDaWebServiceProxy::GetConfigFile);
        EXPECT_NE(0, call.Status());
    }
}

TEST(GatewayEndpoint, UrlByModeAndWhichPort)
{
    struct Case {
        GatewayMode mode;
        int whichPort;
        int localPort;
        const char* operation;
        const char* url;
    };
    // In local mode a non-zero local port wins, so whichPort 1 with 40123 gives :40123 and not
    // :81. With local port 0, whichPort 1 selects 81 and 2 selects 8080, while 0, 3 and 255 give a
    // URL without a port. Remote mode uses the address alone and ignores both numbers.
    const Case cases[] = {
        {GatewayMode::Local, 1, 0, "Read", "http://127.0.0.1:81/soap/Read"},
        {GatewayMode::Local, 2, 0, "Write", "http://127.0.0.1:8080/soap/Write"},
        {GatewayMode::Local, 0, 0, "Read", "http://127.0.0.1/soap/Read"},
        {GatewayMode::Local, 3, 0, "Read", "http://127.0.0.1/soap/Read"},
        {GatewayMode::Local, 255, 0, "SetCommand", "http://127.0.0.1/soap/SetCommand"},
        {GatewayMode::Local, 1, 40123, "GetAlarmList", "http://127.0.0.1:40123/soap/GetMessages"},
        {GatewayMode::Remote, 1, 0, "GetAlarmList", "http://gateway.invalid/soap/GetMessages"},
        {GatewayMode::Remote, 2, 40123, "GetConfigFile", "http://gateway.invalid/soap/GetConfigFile"},
    };
    for (const Case& c : cases) {
        CGatewayEndpoint endpoint;
        endpoint.m_mode = c.mode;
        // Set for the local cases too, which shows that local mode does not use it.
        endpoint.m_strRemoteAddress = "gateway.invalid";
        endpoint.m_nWhichPort = c.whichPort;
        endpoint.m_nLocalPort = c.localPort;
        EXPECT_EQ(c.url, GatewayUrl(endpoint, c.operation));
    }
}

TEST(GatewayEndpoint, SettingsFromProfileWithShortDefaults)
{
    const CScratchDir scratch("velmora-endpoint");
    CProfile profile(scratch.File("Velmora.ini"));
    // Read before anything is written to the profile, so these are the defaults. The time-outs are
    // merely required to be positive, which lets their values change without touching this test.
    CGatewayEndpoint fresh = ReadGatewayEndpoint(profile, GatewayMode::Remote, 2);
    EXPECT_EQ("192.168.1.88", fresh.m_strRemoteAddress);
    EXPECT_GT(fresh.m_nConnectTimeoutMs, 0);
    EXPECT_GT(fresh.m_nSendTimeoutMs, 0);
    EXPECT_GT(fresh.m_nReceiveTimeoutMs, 0);

    // The address may carry a port and is kept whole. Of the three time-outs, only 250 is usable;
    // "soon" is no number and -5 is negative, so both must fall back to the defaults held in
    // fresh. Mode and port choice come from the arguments, not from the profile.
    profile.WriteString("Adapter", "IP", "127.0.0.1:9");
    profile.WriteString("Adapter", "ReceiveTimeout", "250");
    profile.WriteString("Adapter", "ConnectTimeout", "soon");
    profile.WriteString("Adapter", "SendTimeout", "-5");
    const CGatewayEndpoint set = ReadGatewayEndpoint(profile, GatewayMode::Local, 1);
    EXPECT_EQ(GatewayMode::Local, set.m_mode);
    EXPECT_EQ(1, set.m_nWhichPort);
    EXPECT_EQ("127.0.0.1:9", set.m_strRemoteAddress);
    EXPECT_EQ(250, set.m_nReceiveTimeoutMs);
    EXPECT_EQ(fresh.m_nConnectTimeoutMs, set.m_nConnectTimeoutMs);
    EXPECT_EQ(fresh.m_nSendTimeoutMs, set.m_nSendTimeoutMs);
}

// Names and values beyond ASCII (non-BMP included) and XML's special characters travel as they
// are, through the generated service and back.
TEST(GatewayService, NamesAndValuesRoundTripThroughWriteAndRead)
{
    CServing<CTestGatewayService> service;
    const CGatewayEndpoint endpoint = LoopbackEndpoint(service.Port());
    // The first name is split before its final e because a hexadecimal escape takes in every hex
    // digit that follows, and e would become part of \x9F. The empty value checks that empty text
    // is not lost on the way.
    const std::vector<std::pair<std::string, std::string>> items = {
        {"Kessel.\xE6\xB8\xA9\xE5\xBA\xA6.Gr\xC3\xBC\xC3\x9F" "e", "21.5"},
        {"Clef.\xF0\x9D\x84\x9E.Tag", "\xF0\x9F\x98\x80 <a & b>"},
        {"Plain.Name", ""},
    };
    for (const auto& [name, value] : items) {
        CGatewayCall call(endpoint, "Write");
        // Writable copies, because the record members are given non-const pointers from data().
        // The request only links these locals together by address, so the texts, the item, the
        // list and the options must all outlive the Write call.
        std::string nameText = name;
        std::string valueText = value;
        RequestOptions options;
        ItemValue item;
        item.ItemName = nameText.data();
        item.Value = valueText.data();
        WriteRequestItemList list;
        list.Items.push_back(&item);
        _Write request;
        request.Options = &options;
        request.ItemList = &list;
        _WriteResponse response;
        ASSERT_EQ(0, call.Proxy().Write(nullptr, nullptr, &request, response)) << name;
        ASSERT_NE(nullptr, response.RItemList);
        ASSERT_EQ(1u, response.RItemList->Items.size());
        EXPECT_STREQ(name.c_str(), response.RItemList->Items[0]->ItemName);
    }

    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.first);
    // All names go out in one request after the separate writes, and the answer must list the
    // items in the order asked for, since they are compared index by index.
    CReadRequest read(names);
    CGatewayCall call(endpoint, "Read");
    _ReadResponse response;
    ASSERT_EQ(0, call.Proxy().Read(nullptr, nullptr, &read.m_request, response));
    ASSERT_NE(nullptr, response.RItemList);
    ASSERT_EQ(items.size(), response.RItemList->Items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemValue* value = response.RItemList->Items[i];
        EXPECT_STREQ(items[i].first.c_str(), value->ItemName);
        // Also required for the item with the empty value: it must come back as empty text, not as
        // a null pointer.
        ASSERT_NE(nullptr, value->Value);
        EXPECT_EQ(items[i].second, value->Value);
        ASSERT_NE(nullptr, value->Quality);
        EXPECT_EQ(14, static_cast<int>(value->Quality->QualityField));
    }
}

// A fault goes out in the same envelope form as every other message: all of its elements and
// its code in the prefix `soap` that the Envelope declares.
TEST(GatewayService, FaultIsWrittenInTheDeclaredEnvelopePrefix)
{
    CServing<CTestGatewayService> service;
    // Sent as raw text because the client would reduce a fault to a non-zero status and hide its
    // markup. GetMemoryInfo is used since the test service does not provide it.
    const std::string body = kXmlDecl +
                             "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                             "<GetMemoryInfo/></soap:Body></soap:Envelope>";
    const std::string answer = ExchangeRaw(
        service.Port(), "POST /soap/GetMemoryInfo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + kSoap12 +
                            "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    const size_t envelope = answer.find("\r\n\r\n");
    ASSERT_NE(std::string::npos, envelope) << answer;
    const std::string xml = answer.substr(envelope + 4);
    // The length must match the bytes that follow the headers exactly, so it has to be counted
    // with the prefix in its final form.
    EXPECT_NE(std::string::npos, answer.find("Content-Length: " + std::to_string(xml.size()) + "\r\n")) << answer;
    EXPECT_EQ(std::string::npos, xml.find("SOAP-ENV")) << xml;
    // The match stops where the reason text begins, and the next check resumes at its closing tag,
    // so the wording of the reason is left open.
    EXPECT_NE(std::string::npos, xml.find("<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Sender</soap:Value>"
                                          "</soap:Code><soap:Reason><soap:Text xml:lang=\"en\">"))
        << xml;
    EXPECT_NE(std::string::npos, xml.find("</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>")) << xml;
}

TEST(GatewayService, ProjectTreeAndCommandsReachTheCaller)
{
    CServing<CTestGatewayService> service;
    const CGatewayEndpoint endpoint = LoopbackEndpoint(service.Port());
    {
        const CServiceCall call(endpoint, "GetConfigFile", &XmlDaWebServiceProxy::GetConfigFile);
        ASSERT_EQ(0, call.Status());
        const CRoot* root = call.Reply().GetConfigFileResult;
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(1, root->WhichPort);
        ASSERT_EQ(1u, root->Driver_.size());
        EXPECT_STREQ("Modbus\xC3\xA9", root->Driver_[0]->Name);
    }
    {
        // The temporary lasts until the end of the full expression, which is long enough to read
        // its status. Where a reply is inspected, as above, the call is given a name instead.
        EXPECT_EQ(0, CServiceCall(endpoint, "SetCommand", &XmlDaWebServiceProxy::SetCommand).Status());
    }
    {
        // An operation the service does not provide ends in a fault, hence a failure.
        EXPECT_NE(0, CServiceCall(endpoint, "GetMemoryInfo", &XmlDaWebServiceProxy::GetMemoryInfo).Status());
    }
}

} // namespace
