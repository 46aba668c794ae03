// The configuration download: a project sent by a gateway becomes the open project, complete and
// with valid names, and a failed download leaves the open project alone.
#include "LoopbackPeers.h"
#include "support/GatewayRequests.h"
#include "support/ProjectComparison.h"
#include "support/RecordingSink.h"

#include "gateway/ConfigDownload.h"
#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/DownloadedProject.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/ProgramDirectory.h"
#include "model/ServerSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// Copies the string into memory owned by the soap context, so a record stays valid after the
// std::string is gone, until soap_end frees it.
char* Text(soap* context, const std::string& text) { return soap_strdup(context, text.c_str()); }

Tag* TagFromRecord(soap* s, const CTagItem& tag)
{
    Tag* t = soap_new_Tag(s);
    t->ItemID = Text(s, tag.ItemID);
    t->ItemName = Text(s, tag.GetFullName());
    t->RegisterID = static_cast<unsigned short>(tag.RegisterID);
    t->RegisterName = Text(s, tag.RegisterName);
    t->Address = Text(s, tag.Address);
    t->DataType = static_cast<unsigned short>(tag.DataType);
    t->ModbusType = static_cast<unsigned short>(tag.ModbusType);
    t->ModbusAddr = tag.ModbusAddr;
    t->SaveToHistory = static_cast<unsigned short>(tag.SaveToHistory);
    t->Description = Text(s, tag.Description);
    t->Digital = tag.Digital;
    t->Writable = tag.Writable;
    t->EnableSubAddr = tag.EnableSubAddr;
    t->SubAddress = static_cast<unsigned char>(tag.SubAddress);
    t->EnableScaling = tag.EnableScaling;
    // Conversion_ is a pointer and needs a record of its own before the ranges can be written. It
    // is sent even when EnableScaling is false, so the ranges travel either way.
    t->Conversion_ = soap_new_Conversion(s);
    t->Conversion_->MinRawRange = tag.Scaling.MinRawRange;
    t->Conversion_->MaxRawRange = tag.Scaling.MaxRawRange;
    t->Conversion_->MinEngRange = tag.Scaling.MinEngRange;
    t->Conversion_->MaxEngRange = tag.Scaling.MaxEngRange;
    return t;
}

Tags* TagsFromList(soap* s, const CTagList& list)
{
    Tags* tags = soap_new_Tags(s);
    for (const auto& tag : list)
        tags->Tag_.push_back(TagFromRecord(s, *tag));
    return tags;
}

// The project as a gateway holding it would send it.
CRoot* RootFromDoc(soap* s, CDoc& doc)
{
    CRoot* root = soap_new_CRoot(s);
    // These values come from the shared ServerSettings(), not from doc, so a caller has to set
    // them before the configuration is built.
    const CServerSettings& server = ServerSettings();
    root->WhichPort = static_cast<unsigned char>(server.WhichPort);
    root->DeviceID = static_cast<unsigned>(server.DeviceID);
    root->Port = static_cast<unsigned short>(server.Port);
    root->EnablePort = server.EnablePort != 0;
    root->ComPort = static_cast<unsigned char>(server.ComPort);
    root->BaudRate = static_cast<unsigned>(server.BaudRate);
    root->DataBits = static_cast<unsigned short>(server.DataBits);
    root->Paritybits = static_cast<unsigned char>(server.Paritybits);
    root->StopBits = static_cast<unsigned char>(server.StopBits);
    root->ShowASCII = doc.ShowASCII != 0;
    root->UpdateInterval = static_cast<unsigned>(doc.UpdateInterval);
    root->Vars = soap_new_Tags(s);
    for (const auto& node : doc.Drivers()) {
        const auto& driver = static_cast<const CDriver&>(*node);
        Driver* d = soap_new_Driver(s);
        d->Name = Text(s, driver.GetName());
        d->PluginName = Text(s, driver.PluginName);
        d->PluginType = static_cast<unsigned char>(driver.PluginType);
        d->PollingTime = static_cast<unsigned short>(driver.PollingTime);
        d->Channels_ = soap_new_Channels(s);
        for (const auto& channelNode : driver.GetChildren()) {
            Channel* c = soap_new_Channel(s);
            c->Name = Text(s, channelNode->GetName());
            // A channel that is not a network channel is taken to be a serial one. The static_cast
            // does not check this, so a third kind of channel would need a branch of its own. Both
            // kinds send their port in the same Port field.
            if (auto* net = dynamic_cast<const CNetWorkChannel*>(channelNode.get())) {
                c->IP = Text(s, net->IP);
                c->Port = static_cast<unsigned short>(net->Port);
                c->TimeOut = static_cast<unsigned short>(net->TimeOut);
            } else {
                const auto& serial = static_cast<const CSerialPortChannel&>(*channelNode);
                c->Port = static_cast<unsigned short>(serial.Port);
                c->TimeOut = static_cast<unsigned short>(serial.TimeOut);
                c->Baud = static_cast<unsigned>(serial.Baud);
                c->Parity = serial.Parity;
                c->DataBits = static_cast<unsigned char>(serial.DataBits);
                c->Stop = static_cast<unsigned char>(serial.Stop);
                c->Flow = static_cast<unsigned char>(serial.Flow);
            }
            c->Devices_ = soap_new_Devices(s);
            for (const auto& deviceNode : channelNode->GetChildren()) {
                const auto& device = static_cast<const CDevice&>(*deviceNode);
                Device* v = soap_new_Device(s);
                v->Name = Text(s, device.GetName());
                v->StationID = Text(s, device.StationID);
                v->WordMaxSpan = static_cast<unsigned short>(device.WordMaxSpan);
                v->WordAdjacentSpan = static_cast<unsigned short>(device.WordAdjacentSpan);
                v->BitMaxSpan = static_cast<unsigned short>(device.BitMaxSpan);
                v->BitAdjacentSpan = static_cast<unsigned short>(device.BitAdjacentSpan);
                v->WordSwap = device.WordSwap != 0;
                v->IntervalDelay = static_cast<unsigned short>(device.IntervalDelay);
                v->Tags_ = TagsFromList(s, device.GetTags());
                v->Groups_ = soap_new_Groups(s);
                for (const auto& groupNode : device.GetChildren()) {
                    Group* g = soap_new_Group(s);
                    g->Name = Text(s, groupNode->GetName());
                    g->Tags_ = TagsFromList(s, static_cast<const CGroup&>(*groupNode).GetTags());
                    v->Groups_->Group_.push_back(g);
                }
                c->Devices_->Device_.push_back(v);
                // The status tag travels in root->Vars, not in the device's own Tags_, so the
                // receiver has to find the device by the path in the tag's name. A device without
                // a status tag adds no entry.
                if (const CTagItem* status = device.GetCommStatusTag())
                    root->Vars->Tag_.push_back(TagFromRecord(s, *status));
            }
            d->Channels_->Channel_.push_back(c);
        }
        root->Driver_.push_back(d);
    }
    for (const auto& tag : doc.Variables())
        root->Vars->Tag_.push_back(TagFromRecord(s, *tag));
    root->script_ = soap_new_script(s);
    root->script_->js = Text(s, doc.GetScript());
    return root;
}

// A gateway that sends the configuration that `build` makes.
class CConfigGateway : public CTestGatewayService {
public:
    // The function runs anew for each request and gets the service itself as the soap context to
    // allocate from.
    explicit CConfigGateway(std::function<CRoot*(soap*)> build) : m_build(std::move(build)) {}
    int GetConfigFile(_GetConfigFile*, _GetConfigFileResponse& response) override
    {
        // A null configuration is passed on as it is and the call still returns SOAP_OK, which
        // gives an answered request with nothing in it.
        response.GetConfigFileResult = m_build(this);
        return SOAP_OK;
    }

private:
    std::function<CRoot*(soap*)> m_build;
};

// Sets the program directory before each test body and clears it afterwards, so no later test
// depends on it.
class ProgramDirectoryOfBuild : public ::testing::Test {
protected:
    ProgramDirectoryOfBuild() { SetProgramDirectory(VELMORA_BIN_DIR); }
    ~ProgramDirectoryOfBuild() override { SetProgramDirectory({}); }
};

using ConfigDownload = ProgramDirectoryOfBuild;

// Sends the sample project through a loopback call and compares settings, script, tree and status
// tags with the original. Gateway and client run in one process and share one ServerSettings(),
// which decides the order of the steps below.
TEST_F(ConfigDownload, SampleProjectSentByAGatewayComesBackRecordForRecord)
{
    CDoc original;
    ASSERT_TRUE(original.OnOpenDocument(std::string(VELMORA_BIN_DIR) + "/Sample.vmp"));
    original.ShowASCII = 1;
    original.UpdateInterval = 15;
    CServerSettings sent = ServerSettings();
    sent.Port = 1502;
    sent.DeviceID = 7;
    sent.EnablePort = 1;
    sent.ComPort = 2;
    sent.BaudRate = 9;
    sent.WhichPort = 1;
    ServerSettings() = sent;

    CServing<CConfigGateway> gateway([&](soap* s) {
        CRoot* root = RootFromDoc(s, original);
        // The settings go back to their defaults once they are in the reply and before the client
        // can read it. Otherwise the checks of got against sent would pass even if the download
        // ignored the settings.
        ServerSettings() = CServerSettings{};
        return root;
    });
    CDoc received;
    ASSERT_TRUE(DownloadProject(received, LoopbackEndpoint(gateway.Port())));

    EXPECT_TRUE(received.IsModified());
    EXPECT_EQ(1, received.ShowASCII);
    EXPECT_EQ(15, received.UpdateInterval);
    const CServerSettings& got = ServerSettings();
    EXPECT_EQ(sent.Port, got.Port);
    EXPECT_EQ(sent.DeviceID, got.DeviceID);
    EXPECT_EQ(sent.EnablePort, got.EnablePort);
    EXPECT_EQ(sent.ComPort, got.ComPort);
    EXPECT_EQ(sent.BaudRate, got.BaudRate);
    EXPECT_EQ(sent.WhichPort, got.WhichPort);
    EXPECT_EQ(original.GetScript(), received.GetScript());

    ExpectSameProject(original, received);
    for (const auto& driver : received.Drivers())
        for (const auto& channel : driver->GetChildren())
            for (const auto& device : channel->GetChildren())
                EXPECT_NE(nullptr, static_cast<const CDevice&>(*device).GetCommStatusTag()) << device->GetName();
    ServerSettings() = CServerSettings{};
}

// Tries two ways of failing: a refused connection, and a gateway that answers without a
// configuration. Afterwards the driver count, path and modified flag must be those of the opened
// sample, and the two attempts must have logged two errors.
TEST_F(ConfigDownload, FailedDownloadLeavesTheOpenProjectAsItWas)
{
    CDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(std::string(VELMORA_BIN_DIR) + "/Sample.vmp"));
    const std::size_t drivers = doc.Drivers().GetCount();
    const std::string path = doc.GetPathName();
    RecordingSink sink;
    CRefusingPort refusing;
    EXPECT_FALSE(DownloadProject(doc, LoopbackEndpoint(refusing.Port())));

    CServing<CConfigGateway> empty([](soap*) { return nullptr; });
    EXPECT_FALSE(DownloadProject(doc, LoopbackEndpoint(empty.Port())));

    EXPECT_EQ(drivers, doc.Drivers().GetCount());
    EXPECT_EQ(path, doc.GetPathName());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(2u, sink.Errors().size());
    EXPECT_TRUE(sink.Contains("Failed to download project!"));
}

// A small configuration with the faults a gateway may send.
CRoot* FaultyRoot(soap* s)
{
    // A null id leaves ItemID unset, for an entry that arrives with no name at all. The area and
    // address become the pair by which the slave table finds a tag.
    auto tag = [s](const char* id, int area, int address) {
        Tag* t = soap_new_Tag(s);
        t->ItemID = id ? Text(s, id) : nullptr;
        t->DataType = 2;
        t->ModbusType = static_cast<unsigned short>(area);
        t->ModbusAddr = address;
        return t;
    };
    CRoot* root = soap_new_CRoot(s);
    Driver* d = soap_new_Driver(s);
    // The dot also separates the parts of an item path, so this name turns the device's status
    // path into six parts instead of five.
    d->Name = Text(s, "Line.1");
    d->PluginName = Text(s, "No such template");
    d->PluginType = 1;
    d->Channels_ = soap_new_Channels(s);
    // The names differ only in case, and both channels get the same device and the same five tags.
    // This makes a name clash and also repeats every Modbus address in the second channel.
    for (const char* name : {"Net", "NET"}) {
        Channel* c = soap_new_Channel(s);
        c->Name = Text(s, name);
        c->Devices_ = soap_new_Devices(s);
        Device* v = soap_new_Device(s);
        v->Name = Text(s, "PLC");
        v->Tags_ = soap_new_Tags(s);
        // In order: two names that differ only in case and share an address, a missing name, a
        // broken byte with an address beyond the area, and a dot. The literal is split after \xFF
        // because a hex escape takes in every hex digit that follows, and B is one.
        v->Tags_->Tag_ = {tag("Temp\xC3\xA9rature\xE2\x82\xAC", 3, 10), tag("temp\xC3\xA9rature\xE2\x82\xAC", 3, 10),
                          tag(nullptr, 3, 20), tag("Bad\xFF" "Byte", 3, 5000), tag("A.B", 2, 1)};
        c->Devices_->Device_.push_back(v);
        d->Channels_->Channel_.push_back(c);
    }
    // This driver has type 0 and one channel. The test expects the driver to arrive and its
    // channel to be left out.
    Driver* none = soap_new_Driver(s);
    none->Name = Text(s, "Other");
    none->PluginType = 0;
    none->Channels_ = soap_new_Channels(s);
    none->Channels_->Channel_.push_back(soap_new_Channel(s));
    root->Driver_ = {d, none};
    root->Vars = soap_new_Tags(s);
    // In order: status entries for the first device, for a missing device and for the second
    // channel's device, then a five-part name that is no status path, then two short variable
    // names. The status paths use the names as sent, Line.1 and NET, not the mended Line_1 and
    // NET1.
    root->Vars->Tag_ = {tag("$.Line.1.Net.PLC.CommStatus", 1, 3), tag("$.Line.1.Net.Missing.CommStatus", 1, 4),
                        tag("$.Line.1.NET.PLC.CommStatus", 1, 9), tag("X.Y.Z.W.V", 3, 30), tag("Var.One", 3, 40),
                        tag("$.Flag", 3, 41)};
    return root;
}

TEST_F(ConfigDownload, ReceivedFaultsAreMendedAndLogged)
{
    CDoc doc;
    RecordingSink sink;
    soap context;
    soap_init(&context);
    LoadFromRoot(doc, *FaultyRoot(&context));
    // The wire records are freed before the first check, so the document must hold its own copies
    // of what is checked. soap_destroy deletes the C++ objects and has to come before soap_end,
    // which frees the remaining data.
    soap_destroy(&context);
    soap_end(&context);
    soap_done(&context);

    ASSERT_EQ(2u, doc.Drivers().GetCount());
    auto* driver = static_cast<CDriver*>(doc.Drivers().GetAt(0));
    EXPECT_EQ("Line_1", driver->GetName());
    EXPECT_EQ(PLUGIN_NETWORK, driver->PluginType);  // the template is missing, the received kind holds
    ASSERT_EQ(2u, driver->GetChannelCount());
    EXPECT_EQ("Net", driver->GetChannel(0)->GetName());
    // Channel names clash regardless of case, so the second one gets a number.
    EXPECT_EQ("NET1", driver->GetChannel(1)->GetName());
    EXPECT_EQ(0u, static_cast<CDriver*>(doc.Drivers().GetAt(1))->GetChannelCount());

    CDevice* plc = driver->GetChannel(0)->GetDevice(0);
    ASSERT_EQ(5u, plc->GetTags().GetCount());
    const std::string tempName = "Temp\xC3\xA9rature\xE2\x82\xAC";
    struct Expected {
        const char* name;
        int area;
        int address;
    };
    // The rows follow the order sent. Only the address 5000 changes; both tags at address 10 keep
    // that number, although just one tag can hold the slot.
    const Expected expected[] = {{"Temp\xC3\xA9rature\xE2\x82\xAC", 3, 10},
                                 {"temp\xC3\xA9rature\xE2\x82\xAC" "1", 3, 10},
                                 {"Tag_", 3, 20},
                                 {"Bad\xEF\xBF\xBD" "Byte", 3, 1},
                                 {"A_B", 2, 1}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CTagItem* tag = plc->GetTags().GetAt(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, tag->ItemID);
        EXPECT_EQ(expected[i].area, tag->ModbusType);
        EXPECT_EQ(expected[i].address, tag->ModbusAddr);
    }
    // Tags at one address: the one received last (in the second channel) holds the slot.
    CDevice* second = driver->GetChannel(1)->GetDevice(0);
    // Four tags ask for address 10 of area 3: the first two of Net, then the first two of NET.
    // Each takes the slot over from the one before, so the second tag of NET ends up with it.
    EXPECT_EQ(second->GetTags().GetAt(1), doc.SlaveTable().GetTagHandle(3, 10));
    // The address beyond the area was placed by the search, not registered out of range.
    EXPECT_TRUE(plc->GetTags().GetAt(3)->IsRegistered());

    // Status tags are named at once; the entry of a missing device and the foreign five-part
    // entry are dropped; the status entry of the renamed channel finds the device by the
    // received path.
    ASSERT_NE(nullptr, plc->GetCommStatusTag());
    // The entry came as $.Line.1.Net.PLC.CommStatus. It was matched by that path and then named
    // after the mended driver, while its address 3 in area 1 was kept.
    EXPECT_EQ("$.Line_1.Net.PLC.CommStatus", plc->GetCommStatusTag()->ItemID);
    EXPECT_EQ(plc->GetCommStatusTag(), doc.SlaveTable().GetTagHandle(1, 3));
    ASSERT_NE(nullptr, second->GetCommStatusTag());
    EXPECT_EQ("$.Line_1.NET1.PLC.CommStatus", second->GetCommStatusTag()->ItemID);
    EXPECT_EQ(nullptr, doc.SlaveTable().GetTagHandle(1, 4));
    EXPECT_EQ(plc->GetCommStatusTag(), doc.FindItem("$.Line_1.Net.PLC.CommStatus"));
    // Fewer than five parts name an internal variable, "$" first or not.
    ASSERT_EQ(2u, doc.Variables().GetCount());
    EXPECT_EQ("Var_One", doc.Variables().GetAt(0)->ItemID);
    EXPECT_EQ("$_Flag", doc.Variables().GetAt(1)->ItemID);
    EXPECT_EQ(doc.Variables().GetAt(1), doc.SlaveTable().GetTagHandle(3, 41));

    // Every repair is logged with both forms of the name.
    for (const char* change : {"'Line.1' changed to 'Line_1'", "'NET' changed to 'NET1'", "'' changed to 'Tag_'",
                               "'A.B' changed to 'A_B'", "'Var.One' changed to 'Var_One'"})
        EXPECT_TRUE(sink.ContainsPart(EVENT_ERROR, change)) << change;
}

// Null and empty text stay distinct, valid UTF-8 of three and four bytes per character passes
// unchanged, and a broken sequence is marked with U+FFFD.
TEST(ReceivedText, KeepsEveryCharacterAndMarksBrokenBytes)
{
    EXPECT_FALSE(ReceivedText(nullptr).has_value());
    EXPECT_EQ("", ReceivedText(""));
    EXPECT_EQ("\xE6\xB8\xA9\xE5\xBA\xA6 \xF0\x9F\x98\x80", ReceivedText("\xE6\xB8\xA9\xE5\xBA\xA6 \xF0\x9F\x98\x80"));
    // C3 announces a two-byte character, but b cannot be its second byte. Only C3 is replaced by
    // EF BF BD, and b is kept.
    EXPECT_EQ("a\xEF\xBF\xBD" "b", ReceivedText("a\xC3" "b"));
}

} // namespace
