/*
 * Walks the received tree from the top down and builds a separate project from it, which replaces
 * the open one only once it is complete. At each level a record is created, given its parent,
 * filled, and only then added to its owner, because name repair looks at the siblings already
 * added. Drivers come before the Vars list, whose entries may point to devices by their received
 * paths. Fetching is kept apart from applying, so that the network call needs no document.
 */
#include "gateway/ConfigDownload.h"

#include "model/Channel.h"
#include "model/DataTypes.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/DownloadedProject.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Group.h"
#include "model/TagItem.h"
#include "model/TagScaling.h"
#include "platform/CodePage.h"

#include <unicode/ustring.h>

#include <cstring>
#include <map>
#include <memory>

namespace {

// Both passes of ReceivedText must use the same substitute, or the measured length would not fit
// the converted text.
constexpr UChar32 kReplacement = 0xFFFD;

void TakeText(std::string& field, const char* received)
{
    // Only a null pointer keeps the old value; a received empty text overwrites the field with an
    // empty string.
    if (std::optional<std::string> text = ReceivedText(received))
        field = std::move(*text);
}

std::string NameOf(const char* received)
{
    // A missing name becomes an empty path part, so the dots of the path stay in place.
    return ReceivedText(received).value_or(std::string());
}

// A new tag of the owner, filled from the received one and named uniquely among its siblings.
std::unique_ptr<CTagItem> NewTag(CGroup& owner, const Tag& received, CDownloadedProject& project)
{
    auto tag = std::make_unique<CTagItem>();
    tag->SetParent(&owner);
    CopyFromSoap(*tag, received);
    // The owner does not hold the new tag yet, so the tag's own name does not count as taken.
    tag->ItemID = RepairReceivedName(tag->ItemID, "Tag_", project.TakenNames(owner.GetTags()));
    return tag;
}

// The received dotted path (driver.channel.device, names as received) of every device built.
using ReceivedDevices = std::map<std::string, CDevice*>;

// Walks the received tree and the built one side by side. The keys use the names as received
// because repair may have changed the built names, while Vars entries still refer to the received
// ones.
void NoteReceivedDevices(const CRoot& root, const CDownloadedProject& project, ReceivedDevices& devices)
{
    std::size_t driverIndex = 0;
    for (const Driver* driver : root.Driver_) {
        if (!driver)
            continue;
        // The index moves on only for entries that are not null, since null ones were never built.
        // With a received list of null, A, B, driver A is built at 0 and B at 1. The cast holds
        // because BuildFromRoot adds only CDriver records here.
        auto* built = static_cast<CDriver*>(project.Drivers.GetAt(driverIndex++));
        // A driver of no channel kind was built without channels even if some were received, so
        // there is nothing to pair up.
        if (!built || !driver->Channels_ || built->GetChannelCount() == 0)
            continue;
        std::size_t channelIndex = 0;
        for (const Channel* channel : driver->Channels_->Channel_) {
            if (!channel)
                continue;
            CChannel* builtChannel = built->GetChannel(channelIndex++);
            if (!builtChannel || !channel->Devices_)
                continue;
            std::size_t deviceIndex = 0;
            for (const Device* device : channel->Devices_->Device_) {
                if (!device)
                    continue;
                CDevice* builtDevice = builtChannel->GetDevice(deviceIndex++);
                const std::string path = NameOf(driver->Name) + "." + NameOf(channel->Name) + "." + NameOf(device->Name);
                if (builtDevice)
                    devices.emplace(path, builtDevice);  // the first of two same paths keeps it
            }
        }
    }
}

// The device whose status tag the Vars entry names ("$." + received device path + "." + any
// last part), or null.
CDevice* StatusTagDevice(const std::string& itemId, const ReceivedDevices& devices)
{
    if (itemId.rfind("$.", 0) != 0)
        return nullptr;
    // For "$.D.C.V.S" the last dot is at 7, and substr(2, 5) gives the path "D.C.V".
    const std::size_t last = itemId.rfind('.');
    // "$.S" has its last dot at 1 and so holds no path; without this test, last - 2 would wrap
    // round to a huge count.
    if (last <= 1)
        return nullptr;
    const auto found = devices.find(itemId.substr(2, last - 2));
    return found == devices.end() ? nullptr : found->second;
}

std::size_t CountParts(const std::string& itemId)
{
    // Counts the dots plus one, so "$.D.C.V.S" has five parts and an empty text has one.
    std::size_t parts = 1;
    for (const char c : itemId)
        parts += c == '.';
    return parts;
}

// Sorts each entry into one of three cases: the status tag of a received device, an entry to skip,
// or a project variable. The device lookup comes first, since a status tag that is found would
// otherwise be dropped by the part count below.
void ReadVars(const Tags& vars, const ReceivedDevices& devices, CDownloadedProject& project)
{
    for (const Tag* received : vars.Tag_) {
        if (!received)
            continue;
        const std::string itemId = NameOf(received->ItemID);
        if (CDevice* device = StatusTagDevice(itemId, devices)) {
            auto status = std::make_unique<CTagItem>();
            // A status tag takes just its Modbus type and address from the entry; its data type is
            // fixed and the other received members are not used.
            status->DataType = DATATYPE_BOOLEAN;
            status->ModbusType = received->ModbusType;
            status->ModbusAddr = received->ModbusAddr;
            // A device named twice keeps the later entry; the earlier one is never registered.
            project.ForgetRegistration(device->GetCommStatusTag());
            // The move leaves status empty, so the pointer to queue is the one the setter returns.
            project.QueueRegistration(device->SetCommStatusTag(std::move(status)));
            continue;
        }
        // A status tag of a device that was not received (at least five parts, as a received
        // name may hold "."), or five parts that name no item. Fewer parts name a variable.
        const std::size_t parts = CountParts(itemId);
        // "$.D.C.V.S" with an unknown device is skipped, and so is "$.D.1.C.V.S" with six parts.
        // "A.B.C.D.E.F", also six parts but without the "$." start, becomes a variable.
        if (parts == 5 || (parts > 5 && itemId.rfind("$.", 0) == 0))
            continue;
        CTagItem* tag = project.Variables.AddTag(NewTag(project.Variables, *received, project));
        project.QueueRegistration(tag);
    }
}

} // namespace

// Converts to UTF-16 and back, which is what replaces the invalid sequences. A failed conversion
// gives an empty string and not nullopt, so TakeText then clears the field.
std::optional<std::string> ReceivedText(const char* text)
{
    if (!text)
        return std::nullopt;
    const auto length = static_cast<int32_t>(std::strlen(text));
    UErrorCode status = U_ZERO_ERROR;
    int32_t units = 0;
    // The first pass has no buffer and only counts UTF-16 units. A buffer overflow is therefore
    // the normal result; an empty text gives zero units and a mere warning.
    u_strFromUTF8WithSub(nullptr, 0, &units, text, length, kReplacement, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::string();
    std::u16string wide(static_cast<std::size_t>(units), u'\0');
    // ICU functions return at once when the status passed in is already a failure, so the overflow
    // from the first pass must be cleared.
    status = U_ZERO_ERROR;
    // The buffer has exactly the measured size, with no room for ICU's terminator; that raises a
    // warning, which U_FAILURE does not count.
    u_strFromUTF8WithSub(wide.data(), units, &units, text, length, kReplacement, nullptr, &status);
    if (U_FAILURE(status))
        return std::string();
    return WideToUtf8(wide).value_or(std::string());
}

void FromSoap(CDriver& driver, const Driver& received, CDownloadedProject& project)
{
    std::string name = driver.GetName();
    TakeText(name, received.Name);
    // The driver is not in the project yet, so only the drivers before it are compared.
    driver.SetName(RepairReceivedName(name, "Driver_", project.TakenNames(project.Drivers)));
    TakeText(driver.PluginName, received.PluginName);
    // Needs PluginName to be set already. PluginType and PollingTime follow it, so the received
    // values win over anything the template sets, and PluginType is in place before CreateChannel
    // is called.
    driver.LoadProtocol();
    driver.PluginType = received.PluginType;
    driver.PollingTime = received.PollingTime;
    if (!received.Channels_)
        return;
    for (const Channel* channel : received.Channels_->Channel_) {
        if (!channel)
            continue;
        std::unique_ptr<CChannel> built = driver.CreateChannel();
        if (!built)
            return;  // a driver of no channel kind keeps no channels
        // Must come before FromSoap, because ChannelFromSoap finds the sibling channels through
        // the parent.
        built->SetParent(&driver);
        // The built channel's own class picks the overload. The cast in the other branch relies on
        // CreateChannel making only network and serial channels.
        if (auto* network = dynamic_cast<CNetWorkChannel*>(built.get()))
            FromSoap(*network, *channel, project);
        else
            FromSoap(static_cast<CSerialPortChannel&>(*built), *channel, project);
        driver.AddChannel(std::move(built));
    }
}

namespace {

// Does the part common to both channel kinds. The channel's parent must be set, as it is used
// without a test.
void ChannelFromSoap(CChannel& channel, const Channel& received, CDownloadedProject& project)
{
    std::string name = channel.GetName();
    TakeText(name, received.Name);
    CTreeNode* driver = channel.GetParent();
    channel.SetName(RepairReceivedName(name, "Channel_", project.TakenNames(driver->GetChildren())));
    if (!received.Devices_)
        return;
    for (const Device* device : received.Devices_->Device_) {
        if (!device)
            continue;
        auto built = std::make_unique<CDevice>();
        // The device's name check reads its siblings through this parent.
        built->SetParent(&channel);
        FromSoap(*built, *device, project);
        channel.AddDevice(std::move(built));
    }
}

} // namespace

void FromSoap(CNetWorkChannel& channel, const Channel& received, CDownloadedProject& project)
{
    TakeText(channel.IP, received.IP);
    channel.Port = received.Port;
    channel.TimeOut = received.TimeOut;
    ChannelFromSoap(channel, received, project);
}

void FromSoap(CSerialPortChannel& channel, const Channel& received, CDownloadedProject& project)
{
    channel.Port = received.Port;
    channel.TimeOut = received.TimeOut;
    channel.Baud = static_cast<int>(received.Baud);
    channel.Parity = received.Parity;
    channel.DataBits = received.DataBits;
    channel.Stop = received.Stop;
    channel.Flow = received.Flow;
    ChannelFromSoap(channel, received, project);
}

void FromSoap(CDevice& device, const Device& received, CDownloadedProject& project)
{
    std::string name = device.GetName();
    TakeText(name, received.Name);
    device.SetName(RepairReceivedName(name, "Device_", project.TakenNames(device.GetParent()->GetChildren())));
    TakeText(device.StationID, received.StationID);
    device.IntervalDelay = received.IntervalDelay;
    device.WordSwap = received.WordSwap ? 1 : 0;
    device.WordAdjacentSpan = received.WordAdjacentSpan;
    device.WordMaxSpan = received.WordMaxSpan;
    device.BitAdjacentSpan = received.BitAdjacentSpan;
    device.BitMaxSpan = received.BitMaxSpan;
    // A device is itself a group, so its own tags take the same path as those of its groups.
    FromSoap(static_cast<CGroup&>(device), received.Tags_, project);
    if (!received.Groups_)
        return;
    for (const Group* group : received.Groups_->Group_) {
        if (!group)
            continue;
        auto built = std::make_unique<CGroup>();
        built->SetParent(&device);
        // Unlike the other records, a group does not start from its own default name: a missing
        // name reaches the repair as an empty text.
        std::string groupName;
        TakeText(groupName, group->Name);
        built->SetName(RepairReceivedName(groupName, "Group_", project.TakenNames(device.GetChildren())));
        FromSoap(*built, group->Tags_, project);
        device.AddGroup(std::move(built));
    }
}

void FromSoap(CGroup& group, const Tags* received, CDownloadedProject& project)
{
    if (!received)
        return;
    // Each tag is added before the next is built, so of two tags with the same name the second
    // finds it taken. The group owns the tag; the queue gets only the pointer that AddTag returns.
    for (const Tag* tag : received->Tag_)
        if (tag)
            project.QueueRegistration(group.AddTag(NewTag(group, *tag, project)));
}

// Missing texts keep what the tag had, while numbers and flags are overwritten in every case.
void CopyFromSoap(CTagItem& tag, const Tag& received)
{
    TakeText(tag.ItemID, received.ItemID);
    tag.RegisterID = received.RegisterID;
    TakeText(tag.RegisterName, received.RegisterName);
    TakeText(tag.Address, received.Address);
    tag.DataType = received.DataType;
    tag.ModbusType = received.ModbusType;
    tag.ModbusAddr = received.ModbusAddr;
    tag.SaveToHistory = received.SaveToHistory;
    TakeText(tag.Description, received.Description);
    tag.Digital = received.Digital;
    tag.Writable = received.Writable;
    tag.EnableSubAddr = received.EnableSubAddr;
    tag.SubAddress = received.SubAddress;
    tag.EnableScaling = received.EnableScaling;
    // EnableScaling is copied separately, so a tag can have scaling switched on and still use the
    // default ranges.
    if (received.Conversion_)
        CopyFromSoap(tag.Scaling, *received.Conversion_);
}

void CopyFromSoap(CTagScaling& scaling, const Conversion& received)
{
    scaling.MinRawRange = received.MinRawRange;
    scaling.MaxRawRange = received.MaxRawRange;
    scaling.MinEngRange = received.MinEngRange;
    scaling.MaxEngRange = received.MaxEngRange;
}

void SetFromSoap(CDocScript& target, const ::script& received)
{
    // The temporary string lives until the end of this statement, so its pointer stays valid
    // throughout the call.
    target.SetFromSoapText(ReceivedText(received.js).value_or(std::string()).c_str());
}

void BuildFromRoot(const CRoot& root, CDownloadedProject& project)
{
    project.ShowASCII = root.ShowASCII ? 1 : 0;
    project.UpdateInterval = static_cast<int>(root.UpdateInterval);
    CServerSettings& server = project.Server;
    server.WhichPort = root.WhichPort;
    server.Port = root.Port;
    server.DeviceID = static_cast<int>(root.DeviceID);
    server.EnablePort = root.EnablePort ? 1 : 0;
    server.ComPort = root.ComPort;
    server.BaudRate = static_cast<int>(root.BaudRate);
    server.DataBits = root.DataBits;
    server.StopBits = root.StopBits;
    server.Paritybits = root.Paritybits;

    for (const Driver* driver : root.Driver_) {
        if (!driver)
            continue;
        auto built = std::make_unique<CDriver>();
        FromSoap(*built, *driver, project);
        project.Drivers.AddChild(std::move(built));
    }
    if (root.Vars) {
        // Holds plain pointers to devices owned by the project, and is needed only while Vars is
        // read.
        ReceivedDevices devices;
        NoteReceivedDevices(root, project, devices);
        ReadVars(*root.Vars, devices, project);
    }
    if (root.script_) {
        CDocScript script;
        SetFromSoap(script, *root.script_);
        project.ScriptCode = script.code;
    }
}

void LoadFromRoot(CDoc& doc, const CRoot& root)
{
    // The document is untouched until the build is finished; this local project ends with the
    // function.
    CDownloadedProject project;
    BuildFromRoot(root, project);
    doc.AdoptProject(project);
}

std::unique_ptr<CReceivedConfiguration> FetchConfiguration(const CGatewayEndpoint& endpoint)
{
    auto received = std::make_unique<CReceivedConfiguration>(endpoint);
    _GetConfigFile request;
    // The two null arguments leave the proxy with the URL and the action it already has.
    const int status = received->m_call.Proxy().GetConfigFile(nullptr, nullptr, &request, received->m_response);
    // A call can succeed and still bring no tree. Testing for both here lets ApplyConfiguration
    // use Root() without a test.
    if (status != SOAP_OK || received->Root() == nullptr) {
        LogEventRes(EVENT_ERROR, IDS_FAILED_TO_DOWNLOAD_PROJECT);
        return nullptr;
    }
    return received;
}

void ApplyConfiguration(CDoc& doc, const CReceivedConfiguration& received)
{
    LoadFromRoot(doc, *received.Root());
    LogEventRes(EVENT_INFO, IDS_SUCCEED_TO_DOWNLOAD_PROJECT);
    // Views are told only when the new project is in place, as they may read it during this call.
    doc.UpdateAllViews(nullptr, HINT_PROJECT_LOADED);
    doc.SetModified(true);
}

bool DownloadProject(CDoc& doc, const CGatewayEndpoint& endpoint)
{
    // Runs on the calling thread until the network call ends. The result must outlive
    // ApplyConfiguration, which reads the tree held by its proxy.
    const std::unique_ptr<CReceivedConfiguration> received = FetchConfiguration(endpoint);
    if (!received)
        return false;
    ApplyConfiguration(doc, *received);
    return true;
}
