/*
 * Carries out two kinds of job: handing a value to the writer function, if there is one, and
 * turning a gateway message into an event-log entry.
 */
#include "ui/Jobs.h"

#include "model/EventLog.h"

CTagWriteJob::CTagWriteJob(Writer writer, std::string itemId, std::string value)
    : m_writer(std::move(writer)), m_itemId(std::move(itemId)), m_value(std::move(value))
{
}

void CTagWriteJob::Execute()
{
    if (m_writer)
        m_writer(m_itemId, m_value);
}

CMessageJob::CMessageJob(std::string kind, std::string message)
    : m_kind(std::move(kind)), m_message(std::move(message))
{
}

std::pair<int, std::string> CMessageJob::EntryFor(const std::string& kind, const std::string& message)
{
    // Position 0 does not count: "[TX]" has it at 1 and is logged as sent, while plain "TX" ends
    // as an error.
    const std::size_t tx = kind.find("TX");
    if (tx != std::string::npos && tx >= 1)
        return {EVENT_SENT, kind + message};
    const std::size_t rx = kind.find("RX");
    if (rx != std::string::npos && rx >= 1)
        return {EVENT_RECEIVED, kind + message};
    if (kind == "Information")
        return {EVENT_INFO, message};
    return {EVENT_ERROR, message};
}

void CMessageJob::Execute()
{
    auto [type, text] = EntryFor(m_kind, m_message);
    LogEvent(type, text);
}
