/*
 * Turns the document into a list of names to read, and the replies back into tag changes and
 * event-log entries. Names are the only link between the two sides, so a tag removed while a call
 * was under way is simply not found. Read outcomes are checked against session and list version,
 * messages against the running message count.
 */
#include "monitor/Monitoring.h"

#include "model/Channel.h"
#include "model/Device.h"
#include "model/Doc.h"
#include "model/Driver.h"
#include "model/EventLog.h"
#include "model/Globals.h"
#include "model/StringTable.h"
#include "model/TagItem.h"
#include "monitor/Jobs.h"
#include "platform/TextUtil.h"

namespace {

// Walks depth first and appends in tree order. A device ends the descent whether or not it has a
// status tag, so its children are not visited.
void CollectStatusTags(const CNodeList& nodes, std::vector<std::string>& names)
{
    for (const auto& node : nodes) {
        if (auto* device = dynamic_cast<const CDevice*>(node.get())) {
            if (const CTagItem* status = device->GetCommStatusTag())
                names.push_back(status->GetFullName());
            continue;
        }
        if (node->GetType() == NODE_DRIVER || node->GetType() == NODE_CHANNEL)
            CollectStatusTags(node->GetChildren(), names);
    }
}

} // namespace

std::vector<std::string> BuildReadItemNames(const CDoc& doc, std::span<CTagItem* const> listed)
{
    std::vector<std::string> names;
    for (const CTagItem* tag : listed)
        if (tag != nullptr)
            names.push_back(tag->GetFullName());
    for (const auto& variable : doc.Variables())
        names.push_back(variable->ItemID);
    CollectStatusTags(doc.Drivers(), names);
    return names;
}

bool ApplyReadOutcome(CDoc& doc, const CReadOutcome& outcome, std::uint64_t currentSession,
                      std::uint64_t currentListVersion)
{
    if (!g_bMonitoring || outcome.session != currentSession || outcome.listVersion != currentListVersion)
        return false;
    // Any status but 0 is a failure, including the -1 an outcome starts with.
    if (outcome.status != 0) {
        for (const std::string& name : outcome.requested)
            if (CTagItem* tag = doc.FindItem(name))
                tag->SetOnline(false);
        return true;
    }
    for (const CGatewayReading& reading : outcome.readings) {
        // Without a value the tag keeps its former value, quality and time.
        if (!reading.value)
            continue;
        CTagValueJob job(reading.itemName, *reading.value, reading.quality, reading.timestamp);
        job.ApplyTo(doc);
    }
    return true;
}

int SoapGetMessages(IGatewayClient& client, const std::function<bool()>& stillWanted)
{
    std::vector<CGatewayMessage> messages;
    // Remembered for the exchange below; a failed call leaves the count alone, so the next one
    // asks from the same number.
    const auto first = static_cast<std::uint32_t>(g_nMessageCount.load());
    const int status = client.GetMessages(first, messages);
    if (status != 0) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_CALL_WEB_SERVICE), {client.UrlOf("GetMessages")}));
        return status;
    }
    if (stillWanted && !stillWanted())
        return status;
    // The messages are counted only while the count is still the one they were asked from: a
    // stop and a new start in between reset it, and the new session must not skip them.
    int expected = static_cast<int>(first);
    // Asked from 40 with 3 messages back, the count becomes 43 if it is still 40; if it was reset
    // to 0 meanwhile, it stays 0 and the 3 messages are not logged. The strong form matters, as a
    // spurious failure would discard a good reply.
    if (!g_nMessageCount.compare_exchange_strong(expected, expected + static_cast<int>(messages.size())))
        return status;
    for (const CGatewayMessage& m : messages) {
        CMessageJob job(m.source, m.message);
        job.Execute();
    }
    return status;
}

void SoapWrite(IGatewayClient& client, const std::string& itemId, const std::string& value)
{
    std::vector<std::string> written;
    if (client.Write(itemId, value, written) != 0) {
        LogEvent(EVENT_ERROR, FormatText(LoadResString(IDS_FAILED_TO_WRITE_VALUE), {itemId}));
        return;
    }
    // The entries follow the names in the reply, not itemId, so a successful write whose reply
    // names nothing logs nothing.
    for (const std::string& name : written)
        LogEvent(EVENT_INFO, FormatText(LoadResString(IDS_SUCCEED_TO_WRITE_VALUE), {name}));
}
