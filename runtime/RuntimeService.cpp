/*
 * Answers the SOAP calls of the gateway: reading, writing, browsing and subscribing to items, and
 * the project, users, ports, messages and history. CRuntimeServer listens with one master context
 * and copies it for each accepted connection; the copy serves that connection, normally in a
 * thread of its own. All copies refer to the same CRuntimeState and CSubscriptions, so a
 * subscription made on one connection can be polled on another. Request and reply live in the
 * memory of the serving context, so handlers may pass pointers from one to the other. Bind comes
 * before Start, and Stop joins the threads.
 */
#include "runtime/RuntimeService.h"

#include "gateway/ProductIdentity.h"
#include "gateway/SoapWire.h"
#include "runtime/RuntimeState.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <set>

namespace {

constexpr char kUnknownItem[] = "ns1:E_UNKNOWNITEMNAME";
constexpr char kBadRights[] = "ns1:E_BADRIGHTS";
constexpr char kUnknownItemText[] = "The item name is not known in the server address space.";
// gSOAP reads a negative time-out as microseconds and a positive one as seconds, so the sign
// carries the unit: this is 10 seconds, and the one below 0.2 seconds.
constexpr int kConnectionTimeoutUs = -10'000'000; // receive and send time-out of a connection
constexpr int kAcceptTimeoutUs = -200'000;        // how often the accepting thread looks at the stop flag

// An element missing from a request arrives as a null pointer, from which no std::string may be
// built. It becomes empty text, so a missing item name is looked up as "".
std::string Str(const char* text)
{
    return text ? std::string(text) : std::string();
}

// An error of the reply: its id, and its text when the request asked for error texts.
OPCError* NewError(soap* ctx, const char* id, const char* text, bool withText)
{
    OPCError* error = soap_new_OPCError(ctx);
    error->ID = soap_strdup(ctx, id);
    if (withText)
        error->Text = soap_strdup(ctx, text);
    return error;
}

} // namespace

// The counter is read and raised under the lock, so two connections that subscribe at the same
// moment get different handles, such as "S7" and "S8".
std::string CSubscriptions::Add(std::vector<std::string> items)
{
    std::lock_guard lock(m_mutex);
    const std::string handle = "S" + std::to_string(m_nNext++);
    m_subscriptions[handle] = std::move(items);
    return handle;
}

// Copies the names out under the lock, so the caller can work through them while another
// connection cancels the same handle. An unknown handle gives false and leaves items as it was.
bool CSubscriptions::Items(const std::string& handle, std::vector<std::string>& items) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_subscriptions.find(handle);
    if (it == m_subscriptions.end())
        return false;
    items = it->second;
    return true;
}

// False means that the handle was unknown or had been removed before.
bool CSubscriptions::Remove(const std::string& handle)
{
    std::lock_guard lock(m_mutex);
    return m_subscriptions.erase(handle) > 0;
}

// Makes the accepting context. SOAP_C_UTFSTRING tells gSOAP that plain char strings hold UTF-8,
// the encoding in which the project's texts are kept.
CRuntimeService::CRuntimeService(CRuntimeState& state, CSubscriptions& subscriptions)
    : XmlDaWebServiceService(SOAP_C_UTFSTRING)
    , m_state(state)
    , m_subscriptions(subscriptions)
{
    SetUpGatewayWire(this);
    // Lets the port be bound again right after a stop, while old connections still linger in
    // TIME_WAIT.
    bind_flags = SO_REUSEADDR;
}

// Makes the context for one connection. The base class copy brings the accepted socket along; the
// two references are bound to the same shared objects as before.
CRuntimeService::CRuntimeService(const CRuntimeService& accepting)
    : XmlDaWebServiceService(accepting)
    , m_state(accepting.m_state)
    , m_subscriptions(accepting.m_subscriptions)
{
    this->master = SOAP_INVALID_SOCKET; // only the accepting context may close the listening socket
    // Without these limits a silent client could hold its worker for good, and with it Stop, which
    // waits for every worker.
    recv_timeout = kConnectionTimeoutUs;
    send_timeout = kConnectionTimeoutUs;
}

// The caller owns the new context and must delete it, as AcceptLoop does once serve has returned.
CRuntimeService* CRuntimeService::copy()
{
    return new CRuntimeService(*this);
}

// Copies the text into memory of this context, so a local string may be passed in. The copy lives
// until the context is cleaned up, after the reply has gone out. A zero byte inside the text would
// end it early.
char* CRuntimeService::Text(const std::string& text)
{
    return soap_strdup(this, text.c_str());
}

// An optional time in a reply is a pointer, and null leaves it out. That is also the outcome when
// the allocation fails.
time_t* CRuntimeService::TimeOf(time_t value)
{
    auto* t = static_cast<time_t*>(soap_malloc(this, sizeof(time_t)));
    if (t)
        *t = value;
    return t;
}

// The received time is the one its handler took from the Parameters clock, and the reply time is
// read from the same clock, so a client can compare the two even after the clock was set.
ReplyBase* CRuntimeService::Reply(time_t received)
{
    ReplyBase* reply = soap_new_ReplyBase(this);
    reply->RcvTime = received;
    reply->ReplyTime = m_state.Parameters().Now();
    reply->ServerState = serverState__running;
    return reply;
}

// The item's value as OPC XML-DA answers a read: value, quality good, time and name; an
// unknown name gets the error E_UNKNOWNITEMNAME, quality bad and no value.
ItemValue* CRuntimeService::Value(const char* name, const RequestOptions* options, time_t now)
{
    ItemValue* value = soap_new_ItemValue(this);
    // A request without options gets both name and time; only one that sends options can turn them
    // off.
    const bool withName = !options || options->ReturnItemName;
    const bool withTime = !options || options->ReturnItemTime;
    if (withName)
        value->ItemName = Text(Str(name));
    value->Quality = soap_new_OPCQuality(this);
    const auto reading = m_state.Values().Read(Str(name), m_state.Step(), now);
    // An unknown name still yields an entry, so the reply keeps one entry for each requested item,
    // in the order of the request.
    if (!reading) {
        value->Quality->QualityField = qualityBits__bad;
        value->ResultID = Text(kUnknownItem);
        return value;
    }
    value->Value = Text(reading->m_strValue);
    value->Quality->QualityField = qualityBits__good;
    if (withTime)
        value->Timestamp = TimeOf(reading->m_time);
    return value;
}

int CRuntimeService::Read(_Read* request, _ReadResponse& response)
{
    // Read once, so that all items of the call are valued for the same moment.
    const time_t now = m_state.Parameters().Now();
    response.ReadResult = Reply(now);
    response.RItemList = soap_new_ReplyItemList(this);
    // Header and list are already in place, so a request without items gets a complete, empty
    // answer.
    if (!request || !request->ItemList)
        return SOAP_OK;
    const bool errorText = !request->Options || request->Options->ReturnErrorText;
    // Errors explains an error id once for the whole reply: three unknown names give three entries
    // with a ResultID but a single entry in Errors.
    bool unknownReported = false;
    for (const ReadRequestItem* item : request->ItemList->Items) {
        if (!item)
            continue;
        ItemValue* value = Value(item->ItemName, request->Options, now);
        // Handed back unchanged, so the client can match the entry to its request even when names
        // are left out.
        value->ClientItemHandle = item->ClientItemHandle;
        if (value->ResultID && !unknownReported) {
            response.Errors.push_back(NewError(this, kUnknownItem, kUnknownItemText, errorText));
            unknownReported = true;
        }
        response.RItemList->Items.push_back(value);
    }
    return SOAP_OK;
}

// Items are written one after another in request order. A refused item neither stops the rest nor
// undoes those already written.
int CRuntimeService::Write(_Write* request, _WriteResponse& response)
{
    const time_t now = m_state.Parameters().Now();
    response.WriteResult = Reply(now);
    response.RItemList = soap_new_ReplyItemList(this);
    if (!request || !request->ItemList)
        return SOAP_OK;
    const bool errorText = !request->Options || request->Options->ReturnErrorText;
    std::set<std::string> reported;
    for (const ItemValue* item : request->ItemList->Items) {
        if (!item)
            continue;
        const WriteOutcome outcome = m_state.Values().Write(Str(item->ItemName), Str(item->Value), now);
        // The value is read back only for an item that was written, and only on request. Otherwise
        // the entry starts out blank and carries just the name, the handle and, if refused, the
        // error id.
        ItemValue* reply = request->ReturnValuesOnReply && outcome == WriteOutcome::Written
                               ? Value(item->ItemName, request->Options, now)
                               : soap_new_ItemValue(this);
        // Set whatever ReturnItemName says, since Value may have left it out and a blank entry has
        // none.
        reply->ItemName = item->ItemName;
        reply->ClientItemHandle = item->ClientItemHandle;
        if (outcome != WriteOutcome::Written) {
            // Any outcome other than Written and UnknownItem is answered as missing rights.
            const char* id = outcome == WriteOutcome::UnknownItem ? kUnknownItem : kBadRights;
            reply->ResultID = Text(id);
            // The insert succeeds only the first time an id turns up. Two unknown names and two
            // read-only items thus give four marked entries in the list but two in Errors.
            if (reported.insert(id).second) {
                const char* text = outcome == WriteOutcome::UnknownItem ? kUnknownItemText
                                                                        : "The item is read only and cannot be written.";
                response.Errors.push_back(NewError(this, id, text, errorText));
            }
        } else {
            m_state.Messages().AddInformation("'" + Str(item->ItemName) + "' written: " + Str(item->Value), now);
        }
        response.RItemList->Items.push_back(reply);
    }
    return SOAP_OK;
}

int CRuntimeService::GetSystemTime(_GetSystemTime*, _GetSystemTimeResponse& response)
{
    response.GetSystemTimeResult = soap_new_SystemTime(this);
    response.GetSystemTimeResult->DateTime = m_state.Parameters().Now();
    response.GetSystemTimeResult->UpdateInterval = m_state.Parameters().UpdateInterval();
    return SOAP_OK;
}

int CRuntimeService::SetSystemTime(_SetSystemTime* request, _SetSystemTimeResponse&)
{
    if (request) {
        // The clock is set first, so the message below is stamped with the new time.
        m_state.Parameters().SetClock(request->DateTime);
        m_state.Parameters().SetUpdateInterval(request->UpdateInterval);
        m_state.Messages().AddInformation("Clock set", m_state.Parameters().Now());
    }
    return SOAP_OK;
}

namespace {

// The tags with their item names: the path (empty for the variable section) and the tag's own name.
Tags* SoapTags(soap* ctx, const std::vector<CRuntimeTag>& tags, const std::string& path)
{
    Tags* list = soap_new_Tags(ctx);
    for (const CRuntimeTag& t : tags) {
        Tag* tag = soap_new_Tag(ctx);
        tag->ItemID = soap_strdup(ctx, t.ItemID.c_str());
        // The name under which the client later reads and writes the tag, so it must match
        // CRuntimeProject::Items(): path "D.C.Dev." and tag "T1" give "D.C.Dev.T1".
        tag->ItemName = soap_strdup(ctx, (path + t.ItemID).c_str());
        // The SOAP fields are narrower than the project's int values, and the casts wrap what does
        // not fit: 70000 becomes 4464 in an unsigned short of 16 bits.
        tag->RegisterID = static_cast<unsigned short>(t.RegisterID);
        tag->RegisterName = soap_strdup(ctx, t.RegisterName.c_str());
        tag->Address = soap_strdup(ctx, t.Address.c_str());
        tag->DataType = static_cast<unsigned short>(t.DataType);
        tag->ModbusType = static_cast<unsigned short>(t.ModbusType);
        tag->ModbusAddr = t.ModbusAddr;
        tag->SaveToHistory = static_cast<unsigned short>(t.SaveToHistory);
        tag->Description = soap_strdup(ctx, t.Description.c_str());
        tag->Digital = t.Digital;
        tag->Writable = t.Writable;
        tag->EnableSubAddr = t.EnableSubAddr;
        tag->SubAddress = static_cast<unsigned char>(t.SubAddress);
        tag->EnableScaling = t.EnableScaling;
        // Sent for every tag, also when EnableScaling is off, so the ranges held in the project
        // reach the client either way.
        tag->Conversion_ = soap_new_Conversion(ctx);
        tag->Conversion_->MaxEngRange = t.Scaling.MaxEngRange;
        tag->Conversion_->MinEngRange = t.Scaling.MinEngRange;
        tag->Conversion_->MaxRawRange = t.Scaling.MaxRawRange;
        tag->Conversion_->MinRawRange = t.Scaling.MinRawRange;
        list->Tag_.push_back(tag);
    }
    return list;
}

// Rebuilds the project as the generated SOAP types, level by level. Each object and text is
// allocated from ctx and goes away with it, so nothing here is deleted by hand and the reply must
// be sent while ctx lives.
CRoot* SoapProject(soap* ctx, const CRuntimeProject& p)
{
    CRoot* root = soap_new_CRoot(ctx);
    root->WhichPort = static_cast<unsigned char>(p.WhichPort);
    root->DeviceID = static_cast<unsigned int>(p.DeviceID);
    root->Port = static_cast<unsigned short>(p.Port);
    // Switches held as numbers are reduced to a bool, so a 2 in the project file comes back as
    // true.
    root->EnablePort = p.EnablePort != 0;
    root->ComPort = static_cast<unsigned char>(p.ComPort);
    root->BaudRate = static_cast<unsigned int>(p.BaudRate);
    root->DataBits = static_cast<unsigned short>(p.DataBits);
    root->Paritybits = static_cast<unsigned char>(p.Paritybits);
    root->StopBits = static_cast<unsigned char>(p.StopBits);
    root->ShowASCII = p.ShowASCII != 0;
    root->UpdateInterval = static_cast<unsigned int>(p.UpdateInterval);
    for (const CRuntimeDriver& d : p.Drivers) {
        Driver* driver = soap_new_Driver(ctx);
        driver->Name = soap_strdup(ctx, d.Name.c_str());
        driver->PluginName = soap_strdup(ctx, d.PluginName.c_str());
        driver->PluginType = static_cast<unsigned char>(d.PluginType);
        driver->PollingTime = static_cast<unsigned short>(d.PollingTime);
        // Made even when there is nothing to put in, so a client finds an empty list and not a
        // missing one; the same goes for the devices and groups below.
        driver->Channels_ = soap_new_Channels(ctx);
        for (const CRuntimeChannel& c : d.Channels) {
            Channel* channel = soap_new_Channel(ctx);
            channel->Name = soap_strdup(ctx, c.Name.c_str());
            // Only a network driver's channels have an address. For the others the field stays
            // unset instead of carrying an empty text.
            if (d.PluginType == 1)
                channel->IP = soap_strdup(ctx, c.IP.c_str());
            channel->Port = static_cast<unsigned short>(c.Port);
            channel->TimeOut = static_cast<unsigned short>(c.TimeOut);
            channel->Baud = static_cast<unsigned int>(c.Baud);
            channel->Parity = static_cast<unsigned short>(c.Parity);
            channel->DataBits = static_cast<unsigned char>(c.DataBits);
            channel->Stop = static_cast<unsigned char>(c.Stop);
            channel->Flow = static_cast<unsigned char>(c.Flow);
            channel->Devices_ = soap_new_Devices(ctx);
            for (const CRuntimeDevice& v : c.Devices) {
                Device* device = soap_new_Device(ctx);
                // Ends in a dot, so that a tag name, or a group name with its own dot, can be
                // added directly.
                const std::string path = d.Name + "." + c.Name + "." + v.Name + ".";
                device->Name = soap_strdup(ctx, v.Name.c_str());
                device->StationID = soap_strdup(ctx, v.StationID.c_str());
                device->WordMaxSpan = static_cast<unsigned short>(v.WordMaxSpan);
                device->WordAdjacentSpan = static_cast<unsigned short>(v.WordAdjacentSpan);
                device->BitMaxSpan = static_cast<unsigned short>(v.BitMaxSpan);
                device->BitAdjacentSpan = static_cast<unsigned short>(v.BitAdjacentSpan);
                device->WordSwap = v.WordSwap;
                device->IntervalDelay = static_cast<unsigned short>(v.IntervalDelay);
                device->Tags_ = SoapTags(ctx, v.Tags, path);
                device->Groups_ = soap_new_Groups(ctx);
                for (const CRuntimeGroup& g : v.Groups) {
                    Group* group = soap_new_Group(ctx);
                    group->Name = soap_strdup(ctx, g.Name.c_str());
                    group->Tags_ = SoapTags(ctx, g.Tags, path + g.Name + ".");
                    device->Groups_->Group_.push_back(group);
                }
                channel->Devices_->Device_.push_back(device);
            }
            driver->Channels_->Channel_.push_back(channel);
        }
        root->Driver_.push_back(driver);
    }
    // Variables hold their whole item name already, hence the empty path.
    root->Vars = SoapTags(ctx, p.Vars, "");
    root->script_ = soap_new_script(ctx);
    root->script_->js = soap_strdup(ctx, p.ScriptCode.c_str());
    root->script_->language = soap_strdup(ctx, p.ScriptLanguage.c_str());
    root->script_->type = soap_strdup(ctx, p.ScriptType.c_str());
    return root;
}

} // namespace

int CRuntimeService::GetConfigFile(_GetConfigFile*, _GetConfigFileResponse& response)
{
    // Converted afresh for each call, because the result belongs to the context of this one
    // connection.
    response.GetConfigFileResult = SoapProject(this, m_state.Project());
    return SOAP_OK;
}

int CRuntimeService::SetCommand(_SetCommand* request, _SetCommandResponse&)
{
    // A missing request counts as action 0, the stop command.
    const std::uint32_t action = request ? request->nActionID : 0;
    if (action == 0) {
        m_state.Messages().AddInformation("Stop command received", m_state.Parameters().Now());
        m_state.RequestStop(); // the process stops once this answer has gone out
        return SOAP_OK;
    }
    // An unknown action shows up in the message list alone; the call itself still answers without
    // a fault.
    if (!m_state.Command(action))
        m_state.Messages().Add("Error", "Unknown command " + std::to_string(action), m_state.Parameters().Now());
    return SOAP_OK;
}

int CRuntimeService::GetUser(_GetUser*, _GetUserResponse& response)
{
    // Works on one fetched list of users, of which only the first is reported. With no users the
    // result is left unset.
    const auto users = m_state.Parameters().Users();
    if (!users.empty()) {
        response.GetUserResult = soap_new_User(this);
        response.GetUserResult->Name = Text(users.front().Name);
        response.GetUserResult->Permission = users.front().Permission; // passwords are never sent back
    }
    return SOAP_OK;
}

// A request may carry several lists, with gaps in the lists and among their users. Entries without
// a name are passed over, and a missing password is stored as empty text.
int CRuntimeService::AddUser(_AddUser* request, _AddUserResponse&)
{
    if (request)
        for (const UserList* list : request->User_)
            if (list)
                for (const User* user : list->Items)
                    if (user && user->Name)
                        m_state.Parameters().AddUser({Str(user->Name), Str(user->Password), user->Permission});
    return SOAP_OK;
}

// Goes by the name alone; any other field of the user in the request is ignored.
int CRuntimeService::DeleteUser(_DeleteUser* request, _DeleteUserResponse&)
{
    if (request)
        for (const UserList* list : request->User_)
            if (list)
                for (const User* user : list->Items)
                    if (user && user->Name)
                        m_state.Parameters().DeleteUser(Str(user->Name));
    return SOAP_OK;
}

int CRuntimeService::GetFirmWareInfo(_GetFirmWareInfo*, _GetFirmWareInfoResponse& response)
{
    response.GetFirmWareInfoResult = soap_new_FirmWare(this);
    response.GetFirmWareInfoResult->Name = Text(m_state.FirmwareName());
    // GetStatus reports the same constant as its product version, so a change to it shows in both
    // answers. The name, in contrast, is taken from the state.
    response.GetFirmWareInfoResult->Version = Text(kFirmwareVersion);
    return SOAP_OK;
}

int CRuntimeService::GetMemoryInfo(_GetMemoryInfo*, _GetMemoryInfoResponse& response)
{
    // Read once into a local, so the three figures of the answer belong to the same reading.
    const CMemoryFigures figures = ReadMemoryFigures();
    response.GetMemoryInfoResult = soap_new_Memory(this);
    response.GetMemoryInfoResult->MemoryLoad = figures.MemoryLoad;
    response.GetMemoryInfoResult->TotalPhys = figures.TotalPhys;
    response.GetMemoryInfoResult->UsedPhys = figures.UsedPhys;
    return SOAP_OK;
}

int CRuntimeService::GetNetWorkParameter(_GetNetWorkParameter*, _GetNetWorkParameterResponse& response)
{
    response.GetNetWorkParameterResult = soap_new_NetWorkList(this);
    // Keeps a setting that is absent apart from one that is empty: no value gives a null pointer,
    // an empty value an empty text. SetNetWorkParameter maps them back the same way.
    auto text = [this](const std::optional<std::string>& v) { return v ? Text(*v) : nullptr; };
    for (const CNetworkSettings& a : m_state.Parameters().Network()) {
        NetWork* n = soap_new_NetWork(this);
        n->Name = text(a.Name);
        n->IP = text(a.IP);
        n->Mask = text(a.Mask);
        n->Gateway = text(a.Gateway);
        n->PrimaryDNS = text(a.PrimaryDNS);
        n->SecondardDNS = text(a.SecondardDNS);
        n->PrimaryWINS = text(a.PrimaryWINS);
        n->SecondardWINS = text(a.SecondardWINS);
        response.GetNetWorkParameterResult->Items.push_back(n);
    }
    return SOAP_OK;
}

int CRuntimeService::SetNetWorkParameter(_SetNetWorkParameter* request, _SetNetWorkParameterResponse&)
{
    // Without a request the settings stay as they are and no message is written.
    if (!request)
        return SOAP_OK;
    auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    std::vector<CNetworkSettings> adapters;
    for (const NetWorkList* list : request->NetWork_)
        if (list)
            for (const NetWork* n : list->Items)
                if (n)
                    adapters.push_back({opt(n->Name), opt(n->IP), opt(n->Mask), opt(n->Gateway), opt(n->PrimaryDNS),
                                        opt(n->SecondardDNS), opt(n->PrimaryWINS), opt(n->SecondardWINS)});
    // All lists of the request are gathered first and handed over in one call. Adapters without a
    // name are included, unlike nameless ports in SetSerialPortParameter.
    m_state.Parameters().SetNetwork(adapters);
    m_state.Messages().AddInformation("Network parameters set", m_state.Parameters().Now());
    return SOAP_OK;
}

int CRuntimeService::GetSerialPortParameter(_GetSerialPortParameter*, _GetSerialPortParameterResponse& response)
{
    response.GetSerialPortParameterResult = soap_new_SerialPortList(this);
    for (const CSerialPortSettings& p : m_state.Parameters().SerialPorts()) {
        SerialPort* port = soap_new_SerialPort(this);
        port->Name = Text(p.Name);
        port->Mode = p.Mode;
        response.GetSerialPortParameterResult->Items.push_back(port);
    }
    return SOAP_OK;
}

int CRuntimeService::SetSerialPortParameter(_SetSerialPortParameter* request, _SetSerialPortParameterResponse&)
{
    if (!request)
        return SOAP_OK;
    // Collects the ports of all lists before the settings are touched. An entry without a name is
    // dropped, since the name is what tells the ports apart.
    std::vector<CSerialPortSettings> ports;
    for (const SerialPortList* list : request->SerialPort_)
        if (list)
            for (const SerialPort* p : list->Items)
                if (p && p->Name)
                    ports.push_back({p->Name, p->Mode});
    m_state.Parameters().SetSerialPorts(ports);
    m_state.Messages().AddInformation("Serial port parameters set", m_state.Parameters().Now());
    return SOAP_OK;
}

int CRuntimeService::GetAlarmList(_GetAlarmList* request, _GetAlarmListResponse& response)
{
    response.GetAlarmListResult = soap_new_AlarmItemList(this);
    // The client's nAlarmID chooses where the list starts; a missing request asks from 0.
    for (const CRuntimeMessage& m : m_state.Messages().From(request ? request->nAlarmID : 0)) {
        AlarmItem* item = soap_new_AlarmItem(this);
        item->Source = Text(m.m_strSource);
        item->Message = Text(m.m_strMessage);
        item->ActiveTime = m.m_time;
        // The message id travels as text in this field.
        item->ActorID = Text(std::to_string(m.m_nId));
        response.GetAlarmListResult->Items.push_back(item);
    }
    return SOAP_OK;
}

// Lists the tags known to the history, not the live items; those are found through Browse.
int CRuntimeService::GetBrowseList(_GetBrowseList*, _GetBrowseListResponse& response)
{
    response.GetBrowseListResult = soap_new_BrowserItemList(this);
    for (const CHistoryTagInfo& info : m_state.History().Items()) {
        BrowserItem* item = soap_new_BrowserItem(this);
        item->ItemName = Text(info.m_strName);
        item->DataType = Text(info.m_strDataType);
        item->Description = Text(info.m_strDescription);
        response.GetBrowseListResult->Items.push_back(item);
    }
    return SOAP_OK;
}

int CRuntimeService::GetHistoryList(_GetHistoryList* request, _GetHistoryListResponse& response)
{
    response.GetHistoryListResult = soap_new_HistoryItemList(this);
    if (!request)
        return SOAP_OK;
    // Fetched once before the loop, as each query looks up its data type in it.
    const auto infos = m_state.History().Items();
    for (const HistoryQuery* query : request->History) {
        if (!query)
            continue;
        const std::string name = Str(query->ItemName);
        // Stays empty when the history does not list the name; the query is run all the same.
        std::string dataType;
        for (const CHistoryTagInfo& info : infos)
            if (info.m_strName == name)
                dataType = info.m_strDataType;
        // The records of all queries go into one flat list in query order, so each record repeats
        // its item name and type to show where it belongs.
        for (const CHistoryRecord& r :
             m_state.History().Query(name, query->StartTime, query->EndTime, query->NumValues, query->IncludeBounds)) {
            HistoryItem* item = soap_new_HistoryItem(this);
            item->ItemName = Text(name);
            item->DataType = Text(dataType);
            item->Value = Text(r.m_strValue);
            item->Quality = r.m_nQuality;
            item->TimeStamp = r.m_time;
            response.GetHistoryListResult->Items.push_back(item);
        }
    }
    return SOAP_OK;
}

// Answers with the names for which Delete reported success, so a client can tell from what is
// missing which ranges were not deleted.
int CRuntimeService::DeleteHistoryList(_DeleteHistoryList* request, _DeleteHistoryListResponse& response)
{
    response.DeleteHistoryListResult = soap_new_TagList(this);
    if (request)
        for (const SQLQuery* query : request->SQL)
            if (query && m_state.History().Delete(Str(query->ItemName), query->StartTime, query->EndTime))
                response.DeleteHistoryListResult->Items.push_back(Text(Str(query->ItemName)));
    return SOAP_OK;
}

// Takes a single item name and removes its records without a time range. The list in the answer
// holds that name on success and is empty otherwise.
int CRuntimeService::DeleteAllHistory(_DeleteAllHistory* request, _DeleteAllHistoryResponse& response)
{
    response.DeleteAllHistoryResult = soap_new_TagList(this);
    if (request && m_state.History().DeleteAll(Str(request->ItemName)))
        response.DeleteAllHistoryResult->Items.push_back(Text(Str(request->ItemName)));
    return SOAP_OK;
}

int CRuntimeService::GetStatus(_GetStatus*, _GetStatusResponse& response)
{
    response.GetStatusResult = Reply(m_state.Parameters().Now());
    response.Status = soap_new_ServerStatus(this);
    response.Status->VendorInfo = Text(kProductIdentifier);
    response.Status->ProductVersion = Text(kFirmwareVersion);
    // Derived and not stored: the step count is taken as seconds since the start, so a clock at
    // 1000 and step 60 give a start time of 940.
    response.Status->StartTime = m_state.Parameters().Now() - static_cast<time_t>(m_state.Step());
    response.Status->SupportedInterfaceVersions.push_back(Text("XML_DA_Version_1_0"));
    return SOAP_OK;
}

// The address space is the tree of the dotted item names: a branch per name part.
int CRuntimeService::Browse(_Browse* request, _BrowseResponse& response)
{
    response.BrowseResult = Reply(m_state.Parameters().Now());
    const std::string branch = request ? Str(request->ItemName) : std::string();
    // The dot keeps similar names apart: branch "D.C" must not match "D.C2.Dev.T1". At the top the
    // prefix is empty and every name matches.
    const std::string prefix = branch.empty() ? std::string() : branch + ".";
    std::vector<std::string> seen;
    for (const CRuntimeItem& item : m_state.Values().Items()) {
        // The second test drops a name with nothing after the prefix, which would give an element
        // without a name.
        if (!item.Name.starts_with(prefix) || item.Name.size() == prefix.size())
            continue;
        // The next dot decides the kind of element. For prefix "D.C.", the item "D.C.Dev.T1" has
        // one after "Dev", so "Dev" is a branch; for prefix "D.C.Dev." there is none left, so "T1"
        // is an item.
        const std::size_t dot = item.Name.find('.', prefix.size());
        const std::string part = item.Name.substr(prefix.size(), dot == std::string::npos ? std::string::npos : dot - prefix.size());
        const bool isItem = dot == std::string::npos;
        // Many items share a branch, which must be listed once. Branches are remembered with a
        // trailing dot, so a branch "Dev." and an item "Dev" on the same level do not hide each
        // other.
        auto existing = std::find(seen.begin(), seen.end(), part + (isItem ? "" : "."));
        if (existing != seen.end())
            continue;
        seen.push_back(part + (isItem ? "" : "."));
        // The two filters come after the duplicate check and only decide whether the element is
        // sent.
        if (request && request->BrowseFilter == browseFilter__item && !isItem)
            continue;
        if (request && request->BrowseFilter == browseFilter__branch && isItem)
            continue;
        BrowseElement* element = soap_new_BrowseElement(this);
        element->Name = Text(part);
        // The full name, which the client sends back as ItemName to open this branch or to read
        // this item.
        element->ItemName = Text(prefix + part);
        element->IsItem = isItem;
        element->HasChildren = !isItem;
        response.Elements.push_back(element);
    }
    return SOAP_OK;
}

int CRuntimeService::GetProperties(_GetProperties* request, _GetPropertiesResponse& response)
{
    const time_t now = m_state.Parameters().Now();
    response.GetPropertiesResult = Reply(now);
    if (!request)
        return SOAP_OK;
    // A copy of its own, so the iterator found in it below stays valid throughout the call.
    const auto items = m_state.Values().Items();
    for (const ItemIdentifier* id : request->ItemIDs) {
        if (!id)
            continue;
        PropertyReplyList* list = soap_new_PropertyReplyList(this);
        list->ItemName = id->ItemName;
        const std::string name = Str(id->ItemName);
        const auto it = std::find_if(items.begin(), items.end(), [&](const CRuntimeItem& i) { return i.Name == name; });
        if (it == items.end()) {
            // An unknown item still gets its list, with the error id and no properties, and the
            // other items go on.
            list->ResultID = Text(kUnknownItem);
        } else {
            // Without ReturnPropertyValues the client gets the property names alone.
            auto add = [&](const char* property, const std::string& value) {
                ItemProperty* p = soap_new_ItemProperty(this);
                p->Name = Text(property);
                if (request->ReturnPropertyValues)
                    p->Value = Text(value);
                list->Properties.push_back(p);
            };
            add("dataType", DataTypeName(it->DataType));
            // Left out when the item cannot be read, whereas the other properties come from the
            // item's description and need no reading.
            if (const auto reading = m_state.Values().Read(name, m_state.Step(), now))
                add("value", reading->m_strValue);
            add("quality", "good");
            add("description", it->Description);
        }
        response.PropertyLists.push_back(list);
    }
    return SOAP_OK;
}

int CRuntimeService::Subscribe(_Subscribe* request, _SubscribeResponse& response)
{
    const time_t now = m_state.Parameters().Now();
    response.SubscribeResult = Reply(now);
    response.RItemList = soap_new_SubscribeReplyItemList(this);
    std::vector<std::string> names;
    if (request && request->ItemList)
        for (const SubscribeRequestItem* item : request->ItemList->Items)
            if (item) {
                // Names are kept without a check. An unknown one is accepted here and comes back
                // with its error id in each value reply.
                names.push_back(Str(item->ItemName));
                if (request->ReturnValuesOnReply) {
                    SubscribeItemValue* v = soap_new_SubscribeItemValue(this);
                    v->ItemValue_ = Value(item->ItemName, request->Options, now);
                    v->ItemValue_->ClientItemHandle = item->ClientItemHandle;
                    response.RItemList->Items.push_back(v);
                }
            }
    // A handle is given even for an empty list, so the client can poll and cancel it like any
    // other.
    response.ServerSubHandle = Text(m_subscriptions.Add(std::move(names)));
    return SOAP_OK;
}

// Answers at once with the current value of each subscribed item; it does not wait for a change.
int CRuntimeService::SubscriptionPolledRefresh(_SubscriptionPolledRefresh* request,
                                               _SubscriptionPolledRefreshResponse& response)
{
    const time_t now = m_state.Parameters().Now();
    response.SubscriptionPolledRefreshResult = Reply(now);
    if (!request)
        return SOAP_OK;
    for (char* handle : request->ServerSubHandles) {
        std::vector<std::string> names;
        // One invalid handle does not spoil the poll: it is named in the reply and the remaining
        // handles are still served.
        if (!m_subscriptions.Items(Str(handle), names)) {
            response.InvalidServerSubHandles.push_back(handle);
            continue;
        }
        SubscribePolledRefreshReplyItemList* list = soap_new_SubscribePolledRefreshReplyItemList(this);
        list->SubscriptionHandle = handle;
        // The text behind c_str() needs to last only for this call, since Value copies the name
        // into the context.
        for (const std::string& name : names)
            list->Items.push_back(Value(name.c_str(), request->Options, now));
        response.RItemList.push_back(list);
    }
    return SOAP_OK;
}

int CRuntimeService::SubscriptionCancel(_SubscriptionCancel* request, _SubscriptionCancelResponse& response)
{
    if (request) {
        // The result is not looked at, so cancelling an unknown handle is answered like a
        // successful cancel.
        m_subscriptions.Remove(Str(request->ServerSubHandle));
        response.ClientRequestHandle = request->ClientRequestHandle;
    }
    return SOAP_OK;
}

CRuntimeServer::CRuntimeServer(CRuntimeState& state)
    : m_state(state)
    , m_master(state, m_subscriptions)
{
    // Without a time-out accept would block until the next client came, and Stop would wait in
    // join for just as long.
    m_master.accept_timeout = kAcceptTimeoutUs;
}

// The workers use the state and the subscriptions by reference, so they have to end before this
// object's members go. A Stop called earlier does no harm, as nothing is left to join then.
CRuntimeServer::~CRuntimeServer()
{
    Stop();
}

bool CRuntimeServer::Bind(int port, std::string& error)
{
    // Listens on the loopback address, so only programs on the same machine can connect. Up to 16
    // connections may wait to be accepted.
    if (!soap_valid_socket(soap_bind(&m_master, "127.0.0.1", port, 16))) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        if (const char* text = *soap_faultstring(&m_master))
            error += std::string(": ") + text;
        return false;
    }
    // With port 0 the system picks a free port, so the number in use is asked from the socket. It
    // comes in network byte order.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(m_master.master, reinterpret_cast<sockaddr*>(&address), &length);
    m_nPort = ntohs(address.sin_port);
    return true;
}

// Needs a successful Bind before it, since the loop accepts on the master's socket. Stop leaves
// its flag set, so a server that was stopped does not accept again.
void CRuntimeServer::Start()
{
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

void CRuntimeServer::Stop()
{
    // The order matters: the flag ends the accept loop within about one accept time-out, and only
    // after that thread is joined can no new worker appear and the list be emptied from here.
    m_bStop = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    ReapFinished(true);
}

// Runs in the accepting thread, or in Stop once that thread has ended, so the list of workers has
// one user at a time and needs no lock.
void CRuntimeServer::ReapFinished(bool all)
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (all || it->m_bDone) {
            // Returns almost at once for a worker that is done. With all set it waits until the
            // worker's connection has ended. The join must come before the erase, since destroying
            // a joinable std::thread ends the program.
            it->m_thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

void CRuntimeServer::AcceptLoop()
{
    while (!m_bStop) {
        if (!soap_valid_socket(m_master.accept()))
            continue; // time-out (to look at the stop flag) or a failed accept
        // Finished workers are collected here, before the count below is taken, so they do not use
        // up places.
        ReapFinished(false);
        // The copy must be made while the master still holds the accepted socket, and the master
        // lets go of it right after; otherwise both contexts would close the same connection.
        CRuntimeService* worker = m_master.copy();
        m_master.socket = SOAP_INVALID_SOCKET; // the connection belongs to the worker now
        // At the limit the connection is served in this thread. Nothing further is accepted
        // meanwhile, so new clients wait in the queue and the number of threads stays bounded;
        // Stop also has to wait for it.
        if (m_workers.size() >= kMaxWorkers) {
            worker->serve();
            delete worker;
            continue;
        }
        // The thread keeps a reference to its slot, so the container has to leave its elements in
        // place while others are added and erased.
        CWorker& slot = m_workers.emplace_back();
        slot.m_thread = std::thread([worker, &slot] {
            worker->serve();
            delete worker;
            // Set last, when the context is already deleted, so a worker seen as done has only its
            // thread left to join.
            slot.m_bDone = true;
        });
    }
}
