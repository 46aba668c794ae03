// The sample project shipped in res/ is the project built here, saved by the document.
// Run with VELMORA_UPDATE_SAMPLE=1 to write it into the source tree after a change.
#include "DocTestSupport.h"

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/Globals.h"
#include "model/ServerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One row of the sample's tag lists. The area goes into ModbusType, and an empty registerName
// marks a variable that reads no device register.
struct SampleTag {
    const char* name;
    const char* registerName;
    const char* address;
    int dataType;
    int area;
    const char* description;
};

// The owner must already hang below a driver, because its register table is read here without a
// null check. That is why devices and groups are added to the tree first and filled afterwards.
void AddTags(CDoc& doc, CGroup& owner, std::initializer_list<SampleTag> tags)
{
    CDriver* driver = owner.GetDriver();
    for (const SampleTag& t : tags) {
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = t.name;
        tag->RegisterName = t.registerName;
        tag->RegisterID = driver->FindRegID(t.registerName);
        // Takes the two flags from the register type in the driver's table. The names are compared
        // exactly here, and a name that is not in the table leaves both flags as a new tag has
        // them.
        for (const CRegDef& reg : driver->RegDefs)
            if (reg.RegName == t.registerName) {
                tag->Digital = reg.IsDigital;
                tag->Writable = reg.Writable;
            }
        tag->Address = t.address;
        tag->DataType = t.dataType;
        tag->ModbusType = t.area;
        // Rows of the same area all start from the same address, so nothing tells them apart yet;
        // that is left to LinkByArea below.
        tag->ModbusAddr = 1;
        tag->Description = t.description;
        // The parent is set by hand because linking comes before AddTag. Moving the unique_ptr
        // afterwards does not move the tag itself, so a pointer to it stays good.
        tag->SetParent(&owner);
        tag->LinkByArea(doc.SlaveTable());
        owner.AddTag(std::move(tag));
    }
}

CDevice& AddDevice(CChannel& channel, const char* name, const char* station)
{
    auto device = std::make_unique<CDevice>();
    device->SetName(name);
    device->StationID = station;
    // The move leaves the local pointer empty, so the reference has to come from what the channel
    // returns. The channel owns the device.
    return *channel.AddDevice(std::move(device));
}

CGroup& AddGroup(CDevice& device, const char* name)
{
    auto group = std::make_unique<CGroup>();
    group->SetName(name);
    return *device.AddGroup(std::move(group));
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this function only: the
// caller goes on with the part that was built, in a test already marked as failed.
void BuildSampleProject(CDoc& doc)
{
    // The settings are shared by the process, so values left by an earlier test are replaced with
    // defaults first.
    ServerSettings() = CServerSettings{};
    doc.UpdateInterval = 1000;

    auto plc = std::make_unique<CDriver>();
    plc->SetName("Line1");
    plc->PluginName = "Tamrick R9 PLC";
    // PluginName has to be set before this call, and the call has to come before AddTags, which
    // looks up its register names in the table loaded here.
    ASSERT_TRUE(plc->LoadProtocol());
    // The reference is taken before release() empties the pointer. The document owns the driver
    // from then on, and the reference is used to add the channel.
    CDriver& line = *plc;
    doc.AddDriver(plc.release(), false);
    auto network = std::make_unique<CNetWorkChannel>();
    network->SetName("Ethernet");
    network->IP = "127.0.0.1";
    network->Port = 502;
    network->TimeOut = 1000;
    CChannel& ethernet = *line.AddChannel(std::move(network));

    CDevice& press = AddDevice(ethernet, "Press", "1");
    press.WordSwap = 1;
    AddTags(doc, press, {{"Running", "Y", "0", 1, 0, "Press running"},
                         {"Fault", "X", "4", 1, 1, "Press fault input"},
                         {"StrokeCount", "D", "100", 4, 2, "Strokes since reset"}});
    CGroup& hydraulics = AddGroup(press, "Hydraulics");
    // Type 6 takes two registers, so Pressure at D 200 is followed by OilTemp at D 202.
    AddTags(doc, hydraulics, {{"Pressure", "D", "200", 6, 2, "Pressure (bar)"},
                              {"OilTemp", "D", "202", 6, 2, "Oil temperature"},
                              {"PumpOn", "Y", "10", 1, 0, "Pump contactor"},
                              {"PressureSet", "D", "210", 6, 3, "Pressure set point"},
                              {"FilterAlarm", "M", "50", 1, 1, "Filter clogged"}});
    CGroup& counters = AddGroup(press, "Counters");
    AddTags(doc, counters, {{"GoodParts", "CV", "0", 2, 2, "Good parts"},
                            {"RejectParts", "CV", "1", 2, 2, "Rejected parts"},
                            {"CycleTime", "TV", "3", 2, 2, "Last cycle (100 ms)"},
                            {"BatchTarget", "D", "300", 5, 3, "Parts per batch"}});

    CDevice& oven = AddDevice(ethernet, "Oven", "2");
    AddTags(doc, oven, {{"HeaterOn", "Y", "20", 1, 0, "Heater contactor"},
                        {"DoorOpen", "X", "12", 1, 1, "Door switch"}});
    CGroup& zones = AddGroup(oven, "Zones");
    // Type 7 takes four registers: Zone1Temp at D 400 reaches to 403 and Zone2Temp begins at 404.
    // The set points are of type 6 and lie two apart.
    AddTags(doc, zones, {{"Zone1Temp", "D", "400", 7, 2, "Zone 1 temperature"},
                         {"Zone2Temp", "D", "404", 7, 2, "Zone 2 temperature"},
                         {"Zone1Set", "D", "410", 6, 3, "Zone 1 set point"},
                         {"Zone2Set", "D", "412", 6, 3, "Zone 2 set point"}});

    auto rtu = std::make_unique<CDriver>();
    rtu->SetName("Field");
    rtu->PluginName = "Modbus RTU Device";
    ASSERT_TRUE(rtu->LoadProtocol());
    CDriver& field = *rtu;
    doc.AddDriver(rtu.release(), false);
    auto serial = std::make_unique<CSerialPortChannel>();
    serial->SetName("COM1");
    serial->Port = 0;
    serial->Baud = 19200;
    CChannel& com1 = *field.AddChannel(std::move(serial));

    CDevice& meter = AddDevice(com1, "EnergyMeter", "5");
    AddTags(doc, meter, {{"Voltage", "3X", "1", 6, 2, "Phase voltage (V)"},
                         {"Current", "3X", "3", 6, 2, "Phase current (A)"},
                         {"Energy", "3X", "5", 4, 2, "Energy (kWh)"}});
    CGroup& limits = AddGroup(meter, "Limits");
    AddTags(doc, limits, {{"MaxCurrent", "4X", "10", 2, 3, "Current limit"},
                          {"Reset", "0X", "1", 1, 0, "Reset counters"}});
    CDevice& valve = AddDevice(com1, "ValveBlock", "6");
    AddTags(doc, valve, {{"Valve1", "0X", "1", 1, 0, "Valve 1 open"},
                         {"Valve2", "0X", "2", 1, 0, "Valve 2 open"},
                         {"Position", "4X", "1", 2, 3, "Valve 3 position (%)"},
                         {"Flow", "3X", "1", 3, 2, "Flow (l/min)"}});

    // These belong to the document itself and not to a device or group, so they have no register
    // name and no address.
    const SampleTag variables[] = {{"ShiftCount", "", "", 2, 3, "Parts this shift"},
                                   {"LineReady", "", "", 1, 0, "Line ready for production"},
                                   {"BatchNo", "", "", 4, 3, "Current batch number"}};
    for (const SampleTag& v : variables) {
        auto tag = std::make_unique<CTagItem>();
        tag->ItemID = v.name;
        tag->DataType = v.dataType;
        tag->ModbusType = v.area;
        tag->ModbusAddr = 1;
        // There is no register type to take this flag from, so it is set directly.
        tag->Writable = true;
        tag->Description = v.description;
        // Kept because release() empties the unique_ptr; the document owns the tag after
        // AddVariable. Unlike in AddTags, the link is made once the tag has been added.
        CTagItem* added = tag.get();
        doc.AddVariable(tag.release());
        added->LinkByArea(doc.SlaveTable());
    }
}

} // namespace

TEST(SampleProject, IsTheProjectBuiltHere)
{
    // Must stand before the build, since LoadProtocol searches the program directory for its
    // templates.
    CShippedProgramDirectory programDirectory;
    CScratchDir dir;
    CDoc doc;
    BuildSampleProject(doc);
    const std::string path = dir.File("Sample.vmp");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The fixture directory is tests/model/fixtures of the source tree.
    const std::string shipped =
        (std::filesystem::path(VELMORA_FIXTURE_DIR).parent_path().parent_path().parent_path() / "res" / "Sample.vmp")
            .string();
    // Only the first character is looked at; an unset or empty variable leaves the shipped file
    // untouched. After an update the comparison below reads back what was just written.
    if (const char* update = std::getenv("VELMORA_UPDATE_SAMPLE"); update && *update == '1')
        WriteBytes(shipped, ReadBytes(path));
    // Compared byte for byte, so a changed name, number or text that reaches the file fails here
    // until the sample is written again.
    EXPECT_EQ(ReadBytes(path), ReadBytes(shipped));

    // A second document, so the items found below come from the shipped file and not from the
    // objects built above.
    CDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(shipped));
    EXPECT_NE(reread.FindItem("Line1.Ethernet.Press.Hydraulics.Pressure"), nullptr);
    // No row above adds CommStatus; the item is reached through a path that starts with "$".
    EXPECT_NE(reread.FindItem("$.Field.COM1.ValveBlock.CommStatus"), nullptr);
    // A variable has no driver, channel or device in front of its name.
    EXPECT_NE(reread.FindItem("BatchNo"), nullptr);
    EXPECT_EQ(reread.GetScript(), kDefaultScriptCode);
}
