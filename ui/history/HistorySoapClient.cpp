/*
 * Turns history requests into gSOAP calls and copies the replies into plain C++ records. Each
 * method asks m_endpoint for the endpoint afresh, builds a CGatewayCall on it, sends one request
 * and appends what came back to the caller's vector. The vectors are not cleared first, and false
 * means the call did not return SOAP_OK.
 */
#include "ui/history/HistorySoapClient.h"

namespace {

std::string Str(const char* text)
{
    // A std::string must not be built from a null pointer, so a null field in a reply becomes an
    // empty text.
    return text != nullptr ? std::string(text) : std::string();
}

char* Dup(struct soap* soap, const std::string& text)
{
    // The copy belongs to the soap context and goes when that is cleaned up, so it must not be
    // freed by hand; text after an embedded zero byte is lost.
    return soap_strdup(soap, text.c_str());
}

} // namespace

bool CSoapHistoryClient::GetBrowseList(std::vector<CHistoryTag>& tags, std::string& url)
{
    CGatewayCall call(m_endpoint(), "GetBrowseList");
    // Set before the call is sent, so the caller has the URL even when false is returned.
    url = call.Url();
    _GetBrowseList request;
    request.nBrowserID = 0;
    _GetBrowseListResponse response;
    if (call.Proxy().GetBrowseList(nullptr, nullptr, &request, response) != SOAP_OK)
        return false;
    // A successful call without a result still returns true and adds nothing.
    if (response.GetBrowseListResult != nullptr)
        for (const BrowserItem* item : response.GetBrowseListResult->Items)
            if (item != nullptr)
                tags.push_back(CHistoryTag{Str(item->ItemName), Str(item->DataType), Str(item->Description)});
    return true;
}

bool CSoapHistoryClient::GetHistoryList(const CHistoryQuery& query, std::vector<CHistoryItem>& items, std::string& url)
{
    CGatewayCall call(m_endpoint(), "GetHistoryList");
    url = call.Url();
    struct soap* soap = &call.Proxy();
    _GetHistoryList request;
    // Allocated in the call's soap context: there is no delete here, and q must not be used once
    // call is gone.
    HistoryQuery* q = soap_new_HistoryQuery(soap);
    q->ItemName = Dup(soap, query.itemName);
    q->StartTime = static_cast<std::time_t>(query.start);
    q->EndTime = static_cast<std::time_t>(query.end);
    q->NumValues = query.numValues;
    q->IncludeBounds = query.includeBounds;
    request.History.push_back(q);
    _GetHistoryListResponse response;
    if (call.Proxy().GetHistoryList(nullptr, nullptr, &request, response) != SOAP_OK)
        return false;
    if (response.GetHistoryListResult != nullptr)
        for (const HistoryItem* item : response.GetHistoryListResult->Items)
            if (item != nullptr)
                items.push_back(CHistoryItem{Str(item->ItemName), Str(item->DataType), Str(item->Value), item->Quality,
                                             item->TimeStamp});
    return true;
}

bool CSoapHistoryClient::DeleteHistoryList(const std::string& name, std::uint32_t start, std::uint32_t end,
                                           std::vector<std::string>& deleted, std::string& url)
{
    CGatewayCall call(m_endpoint(), "DeleteHistoryList");
    url = call.Url();
    struct soap* soap = &call.Proxy();
    _DeleteHistoryList request;
    SQLQuery* q = soap_new_SQLQuery(soap);
    q->ItemName = Dup(soap, name);
    // The unsigned 32-bit values widen without a sign: 3000000000 stays positive where time_t has
    // 64 bits.
    q->StartTime = static_cast<std::time_t>(start);
    q->EndTime = static_cast<std::time_t>(end);
    request.SQL.push_back(q);
    _DeleteHistoryListResponse response;
    if (call.Proxy().DeleteHistoryList(nullptr, nullptr, &request, response) != SOAP_OK)
        return false;
    // Null entries are not skipped as in the query methods: Str makes them empty texts, so deleted
    // grows by one for each returned entry.
    if (response.DeleteHistoryListResult != nullptr)
        for (const char* item : response.DeleteHistoryListResult->Items)
            deleted.push_back(Str(item));
    return true;
}

bool CSoapHistoryClient::DeleteAllHistory(const std::string& name, std::vector<std::string>& cleared, std::string& url)
{
    CGatewayCall call(m_endpoint(), "DeleteAllHistory");
    url = call.Url();
    _DeleteAllHistory request;
    request.ItemName = Dup(&call.Proxy(), name);
    _DeleteAllHistoryResponse response;
    if (call.Proxy().DeleteAllHistory(nullptr, nullptr, &request, response) != SOAP_OK)
        return false;
    if (response.DeleteAllHistoryResult != nullptr)
        for (const char* item : response.DeleteAllHistoryResult->Items)
            cleared.push_back(Str(item));
    return true;
}
