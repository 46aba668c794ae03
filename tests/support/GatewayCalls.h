// Gateway calls for tests: one operation per call object, and the calls of the settings, message
// and history pages as the tool makes them.
#pragma once

#include "gateway/GatewayClient.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One call of an operation, made when the object is built: the request starts from its defaults
// and fill, when given, completes it (with the proxy's context for allocations). The reply
// belongs to the call's proxy and lives as long as the object. For example
//     CServiceCall time(endpoint, "GetSystemTime", &XmlDaWebServiceProxy::GetSystemTime);
//     ASSERT_EQ(time.Status(), SOAP_OK);
template <class Request, class Response>
class CServiceCall {
public:
    using Method = int (XmlDaWebServiceProxy::*)(const char*, const char*, Request*, Response&);
    using Fill = std::function<void(Request& request, soap* context)>;

    CServiceCall(const CGatewayEndpoint& endpoint, const char* operation, Method method, const Fill& fill = {})
        : m_call(endpoint, operation)
    {
        m_request.soap_default(&m_call.Proxy());
        if (fill)
            fill(m_request, &m_call.Proxy());
        m_status = (m_call.Proxy().*method)(nullptr, nullptr, &m_request, m_response);
    }
    CServiceCall(const CServiceCall&) = delete;
    CServiceCall& operator=(const CServiceCall&) = delete;

    // The status code of the call: SOAP_OK on success.
    int Status() const { return m_status; }
    const Response& Reply() const { return m_response; }

private:
    CGatewayCall m_call;
    Request m_request;
    Response m_response;
    int m_status = -1;
};
template <class Request, class Response>
CServiceCall(const CGatewayEndpoint&, const char*,
             int (XmlDaWebServiceProxy::*)(const char*, const char*, Request*, Response&))
    -> CServiceCall<Request, Response>;
template <class Request, class Response, class Fill>
CServiceCall(const CGatewayEndpoint&, const char*,
             int (XmlDaWebServiceProxy::*)(const char*, const char*, Request*, Response&), Fill)
    -> CServiceCall<Request, Response>;

// The text, or "(absent)" for a missing one.
inline std::string Str(const char* text) { return text ? text : "(absent)"; }

// SetSerialPortParameter with one element holding the ports (name, mode) in order; the status.
inline int SetSerialPorts(const CGatewayEndpoint& endpoint, const std::vector<std::pair<const char*, int>>& modes)
{
    SerialPortList list;
    std::vector<SerialPort> ports(modes.size());
    const CServiceCall call(endpoint, "SetSerialPortParameter", &XmlDaWebServiceProxy::SetSerialPortParameter,
                            [&](_SetSerialPortParameter& request, soap* context) {
                                list.soap_default(context);
                                for (std::size_t i = 0; i < modes.size(); ++i) {
                                    ports[i].soap_default(context);
                                    ports[i].Name = const_cast<char*>(modes[i].first);
                                    ports[i].Mode = modes[i].second;
                                    list.Items.push_back(&ports[i]);
                                }
                                request.SerialPort_.push_back(&list);
                            });
    return call.Status();
}

// SetSystemTime with the time and the update interval; the status.
inline int SetClock(const CGatewayEndpoint& endpoint, std::time_t when, unsigned interval)
{
    const CServiceCall call(endpoint, "SetSystemTime", &XmlDaWebServiceProxy::SetSystemTime,
                            [&](_SetSystemTime& request, soap*) {
                                request.DateTime = when;
                                request.UpdateInterval = interval;
                            });
    return call.Status();
}

struct CAlarm {
    std::string m_strSource, m_strMessage, m_strActor;
    std::time_t m_active = 0;
};

// The messages from the one numbered first on (GetAlarmList); a failed call is a test failure.
inline std::vector<CAlarm> Alarms(const CGatewayEndpoint& endpoint, unsigned first)
{
    const CServiceCall call(endpoint, "GetAlarmList", &XmlDaWebServiceProxy::GetAlarmList,
                            [&](_GetAlarmList& request, soap*) { request.nAlarmID = first; });
    EXPECT_EQ(call.Status(), SOAP_OK);
    std::vector<CAlarm> alarms;
    if (call.Reply().GetAlarmListResult)
        for (const AlarmItem* a : call.Reply().GetAlarmListResult->Items)
            alarms.push_back({Str(a->Source), Str(a->Message), Str(a->ActorID), a->ActiveTime});
    return alarms;
}

struct CHistoryReply {
    std::string m_strName;
    unsigned m_nQuality = 0;
    std::time_t m_time = 0;
};

// A query of the history calls (GetHistoryList's or DeleteHistoryList's): the tag and the range.
template <class Query>
void SetHistoryRange(Query& query, soap* context, const char* name, std::time_t start, std::time_t end)
{
    query.soap_default(context);
    query.ItemName = const_cast<char*>(name);
    query.StartTime = start;
    query.EndTime = end;
}

// The recorded values of the tag from start to end, at most count of them, as the history data
// dialog asks for them; a failed call is a test failure.
inline std::vector<CHistoryReply> HistoryPoints(const CGatewayEndpoint& endpoint, const char* name,
                                                std::time_t start, std::time_t end, int count)
{
    HistoryQuery query;
    const CServiceCall call(endpoint, "GetHistoryList", &XmlDaWebServiceProxy::GetHistoryList,
                            [&](_GetHistoryList& request, soap* context) {
                                SetHistoryRange(query, context, name, start, end);
                                query.NumValues = count;
                                request.History.push_back(&query);
                            });
    EXPECT_EQ(call.Status(), SOAP_OK);
    std::vector<CHistoryReply> points;
    if (call.Reply().GetHistoryListResult)
        for (const HistoryItem* item : call.Reply().GetHistoryListResult->Items)
            points.push_back({Str(item->ItemName), static_cast<unsigned>(item->Quality), item->TimeStamp});
    return points;
}
