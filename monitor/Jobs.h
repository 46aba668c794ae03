// Work on the gateway's data, packaged as small command objects. Each reports its own failures
// (event log) and never throws.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

class CDoc;

// One value read from the gateway for its tag, found by its dotted item id; applied on the GUI
// thread to the document it is given.
class CTagValueJob {
public:
    // Without a time the value is stamped with the time now.
    CTagValueJob(std::string itemId, std::string value, std::uint16_t quality, std::optional<std::time_t> time);
    // Sets value, quality and the stored time text on the tag the id names; an id that names no
    // tag changes nothing.
    void ApplyTo(CDoc& doc) const;

private:
    std::string m_itemId;
    std::string m_value;
    std::uint16_t m_quality;
    std::time_t m_time;
};

// Writes one value to the gateway: the write worker's job.
class CTagWriteJob {
public:
    using Writer = std::function<void(const std::string& itemId, const std::string& value)>;

    CTagWriteJob(Writer writer, std::string itemId, std::string value);
    // Hands the write to the writer, which reports its outcome; nothing without a writer.
    void Execute();

    const std::string& ItemId() const { return m_itemId; }
    const std::string& Value() const { return m_value; }

private:
    Writer m_writer;
    std::string m_itemId;
    std::string m_value;
};

// Posts one gateway message to the event log: "TX" or "RX" after the first character of the
// kind make a transmitted or received frame (kind followed by the message), "Information" an
// information entry, anything else an error entry (message alone).
class CMessageJob {
public:
    CMessageJob(std::string kind, std::string message);
    // Posts the entry that EntryFor gives.
    void Execute();

    // The event-log entry type and text the message becomes.
    static std::pair<int, std::string> EntryFor(const std::string& kind, const std::string& message);

private:
    std::string m_kind;
    std::string m_message;
};
