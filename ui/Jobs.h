// Work on the gateway's data, packaged as small command objects.
#pragma once

#include <functional>
#include <string>

enum JobKind : int { JOB_TAG_VALUE = 1, JOB_TAG_WRITE = 2, JOB_MESSAGE = 3 };

class CJob {
public:
    virtual ~CJob() = default;
    // Performs the job; failures are reported by the job itself (event log), never thrown.
    virtual void Execute() = 0;
    virtual int GetKind() const = 0;
};

// Writes one value to the gateway: the write worker's job.
class CTagWriteJob : public CJob {
public:
    using Writer = std::function<void(const std::string& itemId, const std::string& value)>;

    CTagWriteJob(Writer writer, std::string itemId, std::string value);
    void Execute() override;
    int GetKind() const override { return JOB_TAG_WRITE; }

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
class CMessageJob : public CJob {
public:
    CMessageJob(std::string kind, std::string message);
    void Execute() override;
    int GetKind() const override { return JOB_MESSAGE; }

    // The event-log entry type and text the message becomes.
    static std::pair<int, std::string> EntryFor(const std::string& kind, const std::string& message);

private:
    std::string m_kind;
    std::string m_message;
};
