// One monitoring cycle's work, apart from the thread that runs it: which items a Read carries,
// how its reply reaches the tags, and the GetMessages and Write calls.
//
// The worker never touches the project tree: it reads the gateway with a list of item names
// taken on the GUI thread, and the GUI thread applies the outcome, looking every tag up by name.
#pragma once

#include "gateway/SoapGatewayClient.h"
#include "monitor/StoredTime.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CDoc;
class CTagItem;

// The items of one Read, taken on the GUI thread: each listed tag's dotted name, in list order;
// each internal variable's name, in the document's order; each device's status tag name, in
// tree order. Empty when there is nothing to read.
std::vector<std::string> BuildReadItemNames(const CDoc& doc, std::span<CTagItem* const> listed);

// What one Read brought back, stamped with the monitoring session and the item list it was
// made for, so that the GUI thread can tell a reply that came too late.
struct CReadOutcome {
    std::uint64_t session = 0;
    std::uint64_t listVersion = 0;
    std::vector<std::string> requested;
    int status = -1;
    std::vector<CGatewayReading> readings;
};

// GUI thread. Applies the outcome to the document's tags, found by name (a name that finds no
// tag is passed over): on success each reading with a Value sets value, quality and time (now
// when the reading has none); on failure every requested tag goes offline (quality 9, no time).
// An outcome of another session or item list than the current ones, or one arriving while
// monitoring is off, is dropped: false.
bool ApplyReadOutcome(CDoc& doc, const CReadOutcome& outcome, std::uint64_t currentSession,
                      std::uint64_t currentListVersion);

// Monitoring thread. One GetMessages from g_nMessageCount on; when stillWanted() holds after the
// reply, each message becomes an event-log entry and counts 1. A failed call logs
// IDS_FAILED_TO_CALL_WEB_SERVICE with the URL. Returns the status code.
int SoapGetMessages(IGatewayClient& client, const std::function<bool()>& stillWanted);

// Write worker. One Write; success logs IDS_SUCCEED_TO_WRITE_VALUE for each item of the reply,
// failure IDS_FAILED_TO_WRITE_VALUE with the item id.
void SoapWrite(IGatewayClient& client, const std::string& itemId, const std::string& value);
