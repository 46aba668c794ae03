// Gateway calls of the settings, message and history pages, made against the running stand-in.
#pragma once

#include "gateway/GatewayClient.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

// The text, or "(absent)" for a missing one.
inline std::string Str(const char* text) { return text ? text : "(absent)"; }

// SetSerialPortParameter with one element holding the ports (name, mode) in order; the status.
inline int SetSerialPorts(const CGatewayEndpoint& endpoint, const std::vector<std::pair<const char*, int>>& modes)
{
    CGatewayCall call(endpoint, "SetSerialPortParameter");
    soap* ctx = &call.Proxy();
    _SetSerialPortParameter request;
    request.soap_default(ctx);
    SerialPortList list;
    list.soap_default(ctx);
    std::vector<SerialPort> ports(modes.size());
    for (std::size_t i = 0; i < modes.size(); ++i) {
        ports[i].soap_default(ctx);
        ports[i].Name = const_cast<char*>(modes[i].first);
        ports[i].Mode = modes[i].second;
        list.Items.push_back(&ports[i]);
    }
    request.SerialPort_.push_back(&list);
    _SetSerialPortParameterResponse response;
    return call.Proxy().SetSerialPortParameter(nullptr, nullptr, &request, response);
}

// SetSystemTime with the time and the update interval; the status.
inline int SetClock(const CGatewayEndpoint& endpoint, std::time_t when, unsigned interval)
{
    CGatewayCall call(endpoint, "SetSystemTime");
    _SetSystemTime request;
    request.soap_default(&call.Proxy());
    request.DateTime = when;
    request.UpdateInterval = interval;
    _SetSystemTimeResponse response;
    return call.Proxy().SetSystemTime(nullptr, nullptr, &request, response);
}

struct CAlarm {
    std::string m_strSource, m_strMessage, m_strActor;
    std::time_t m_active = 0;
};

// The messages from the one numbered first on (GetAlarmList); a failed call is a test failure.
inline std::vector<CAlarm> Alarms(const CGatewayEndpoint& endpoint, unsigned first)
{
    CGatewayCall call(endpoint, "GetAlarmList");
    _GetAlarmList request;
    request.soap_default(&call.Proxy());
    request.nAlarmID = first;
    _GetAlarmListResponse response;
    EXPECT_EQ(call.Proxy().GetAlarmList(nullptr, nullptr, &request, response), SOAP_OK);
    std::vector<CAlarm> alarms;
    if (response.GetAlarmListResult)
        for (const AlarmItem* a : response.GetAlarmListResult->Items)
            alarms.push_back({Str(a->Source), Str(a->Message), Str(a->ActorID), a->ActiveTime});
    return alarms;
}

struct CHistoryPoint {
    std::string m_strName;
    unsigned m_nQuality = 0;
    std::time_t m_time = 0;
};

// The recorded values of the tag from start to end, at most count of them, as the history data
// dialog asks for them; a failed call is a test failure.
inline std::vector<CHistoryPoint> HistoryPoints(const CGatewayEndpoint& endpoint, const char* name,
                                                std::time_t start, std::time_t end, int count)
{
    CGatewayCall call(endpoint, "GetHistoryList");
    _GetHistoryList request;
    request.soap_default(&call.Proxy());
    HistoryQuery query;
    query.soap_default(&call.Proxy());
    query.ItemName = const_cast<char*>(name);
    query.StartTime = start;
    query.EndTime = end;
    query.NumValues = count;
    request.History.push_back(&query);
    _GetHistoryListResponse response;
    EXPECT_EQ(call.Proxy().GetHistoryList(nullptr, nullptr, &request, response), SOAP_OK);
    std::vector<CHistoryPoint> points;
    if (response.GetHistoryListResult)
        for (const HistoryItem* item : response.GetHistoryListResult->Items)
            points.push_back({Str(item->ItemName), static_cast<unsigned>(item->Quality), item->TimeStamp});
    return points;
}
