/*
 * Translates between plain values and the proxy's pointer-based requests and replies. Read,
 * GetMessages and Write follow one path: clear the output, build the request from locals, take a
 * copy of the shared endpoint, make the call, and copy the reply out only on status 0. The copying
 * happens while the call and response objects still exist, so the results hold no pointers into
 * them.
 */
#include "gateway/SoapGatewayClient.h"

#include <string>

void CSharedEndpoint::Set(const CGatewayEndpoint& endpoint)
{
    std::lock_guard lock(m_mutex);
    m_endpoint = endpoint;
}

CGatewayEndpoint CSharedEndpoint::Get() const
{
    // The lock covers only the copy, so a slow gateway call never blocks the thread that sets the
    // endpoint.
    std::lock_guard lock(m_mutex);
    return m_endpoint;
}

namespace {

RequestOptions MonitoringOptions()
{
    RequestOptions options;
    options.ReturnErrorText = true;
    options.ReturnDiagnosticInfo = false;
    options.ReturnItemTime = true;
    options.ReturnItemPath = false;
    options.ReturnItemName = true;
    return options;
}

} // namespace

// Null entries are skipped, so the result can be shorter than the list; match readings by name,
// not by position. Fields missing from an item keep their defaults.
std::vector<CGatewayReading> ReadingsOfReply(const _ReadResponse& reply)
{
    std::vector<CGatewayReading> readings;
    if (reply.RItemList == nullptr)
        return readings;
    for (const ItemValue* item : reply.RItemList->Items) {
        if (item == nullptr)
            continue;
        CGatewayReading reading;
        if (item->ItemName != nullptr)
            reading.itemName = item->ItemName;
        // An empty text still counts as a value; only a null pointer leaves it absent.
        if (item->Value != nullptr)
            reading.value = std::string(item->Value);
        if (item->Quality != nullptr)
            reading.quality = static_cast<std::uint16_t>(item->Quality->QualityField);
        if (item->Timestamp != nullptr)
            reading.timestamp = *item->Timestamp;
        readings.push_back(std::move(reading));
    }
    return readings;
}

int CSoapGatewayClient::Read(const std::vector<std::string>& itemNames, std::vector<CGatewayReading>& readings)
{
    readings.clear();
    // The request points into these texts; they live until the call has returned.
    std::vector<std::string> names = itemNames;
    std::vector<std::string> handles;
    handles.reserve(names.size());
    // Handles are the positions counted from 1, so two names get "1" and "2".
    for (std::size_t i = 0; i < names.size(); ++i)
        handles.push_back(std::to_string(i + 1));
    // Sized in full before any address is taken, since growing the vector later would invalidate
    // the pointers in the list.
    std::vector<ReadRequestItem> items(names.size());
    ReadRequestItemList list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        items[i].ItemName = names[i].data();
        items[i].ClientItemHandle = handles[i].data();
        list.Items.push_back(&items[i]);
    }
    RequestOptions options = MonitoringOptions();
    _Read request;
    request.Options = &options;
    request.ItemList = &list;

    CGatewayCall call(m_endpoint.Get(), "Read");
    _ReadResponse response;
    const int status = call.Proxy().Read(nullptr, nullptr, &request, response);
    if (status == 0)
        readings = ReadingsOfReply(response);
    return status;
}

int CSoapGatewayClient::GetMessages(std::uint32_t firstId, std::vector<CGatewayMessage>& messages)
{
    messages.clear();
    _GetAlarmList request;
    request.nAlarmID = firstId;
    CGatewayCall call(m_endpoint.Get(), "GetAlarmList");
    _GetAlarmListResponse response;
    const int status = call.Proxy().GetAlarmList(nullptr, nullptr, &request, response);
    if (status == 0 && response.GetAlarmListResult != nullptr) {
        for (const AlarmItem* item : response.GetAlarmListResult->Items) {
            if (item == nullptr)
                continue;
            // A null text becomes an empty one, because a std::string must not be built from a
            // null pointer.
            messages.push_back({item->Source != nullptr ? item->Source : "",
                                item->Message != nullptr ? item->Message : ""});
        }
    }
    return status;
}

int CSoapGatewayClient::Write(const std::string& itemName, const std::string& value, std::vector<std::string>& written)
{
    written.clear();
    // Local copies give the request writable character pointers, which the const parameters
    // cannot.
    std::string nameText = itemName;
    std::string valueText = value;
    ItemValue item;
    item.ItemName = nameText.data();
    item.Value = valueText.data();
    WriteRequestItemList list;
    list.Items.push_back(&item);
    RequestOptions options = MonitoringOptions();
    _Write request;
    request.Options = &options;
    request.ItemList = &list;
    request.ReturnValuesOnReply = false;

    CGatewayCall call(m_endpoint.Get(), "Write");
    _WriteResponse response;
    const int status = call.Proxy().Write(nullptr, nullptr, &request, response);
    // On a failed call or a reply without a list, written stays empty. An entry without a name
    // still adds an empty string.
    if (status == 0 && response.RItemList != nullptr)
        for (const ItemValue* v : response.RItemList->Items)
            if (v != nullptr)
                written.emplace_back(v->ItemName != nullptr ? v->ItemName : "");
    return status;
}

std::string CSoapGatewayClient::UrlOf(std::string_view operation) const
{
    // Uses the endpoint as it is now, which may differ from that of an earlier call if Set ran in
    // between.
    return GatewayUrl(m_endpoint.Get(), operation);
}
