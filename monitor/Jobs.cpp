/*
 * Carries values, writes and messages from the place they arise to the place they take effect.
 * Each job owns copies of its strings, so it can outlive the data it was built from.
 */
#include "monitor/Jobs.h"

#include "model/Doc.h"
#include "model/EventLog.h"
#include "model/TagItem.h"
#include "monitor/StoredTime.h"

// The time is fixed here, so a delay before ApplyTo does not shift the stamp.
CTagValueJob::CTagValueJob(std::string itemId, std::string value, std::uint16_t quality,
                           std::optional<std::time_t> time)
    : m_itemId(std::move(itemId)), m_value(std::move(value)), m_quality(quality),
      m_time(time ? *time : std::time(nullptr))
{
}

void CTagValueJob::ApplyTo(CDoc& doc) const
{
    if (CTagItem* tag = doc.FindItem(m_itemId))
        tag->SetValue(m_value, m_quality, StoredTimeText(m_time));
}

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
    // The first occurrence decides: "[TX]" has it at 1 and counts as sent, while "TX" has it at 0
    // and ends as an error entry. A kind holding both marks counts as sent, being tested for TX
    // first.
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
