// The three monitoring calls of the gateway's web service (Read, GetMessages, Write) behind one
// small interface, with plain values in and out, so that polling and writing can be tested
// against a fake gateway. The real client makes one proxy per call with the endpoint's time-outs.
#pragma once

#include "gateway/GatewayClient.h"

#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One value of a Read reply, as the gateway sent it (texts in UTF-8).
struct CGatewayReading {
    std::string itemName;               // empty when the reply gave none
    std::optional<std::string> value;   // absent: the item carried no Value
    std::uint16_t quality = 0;          // position in the quality enumeration; 0 without Quality
    std::optional<std::time_t> timestamp;
};

// One gateway message of a GetMessages reply.
struct CGatewayMessage {
    std::string source;
    std::string message;
};

class IGatewayClient {
public:
    virtual ~IGatewayClient() = default;
    // One Read of the items (ReturnErrorText, ReturnItemTime, ReturnItemName set; one request
    // item per name with a distinct handle). Returns the status code (0 success); the readings
    // are filled only on success (none when the reply has no item list).
    virtual int Read(const std::vector<std::string>& itemNames, std::vector<CGatewayReading>& readings) = 0;
    // One GetMessages asking for the messages from firstId on; the status code, messages on 0.
    virtual int GetMessages(std::uint32_t firstId, std::vector<CGatewayMessage>& messages) = 0;
    // One Write of the value to the item; the status code, and on 0 the names the reply lists.
    virtual int Write(const std::string& itemName, const std::string& value, std::vector<std::string>& written) = 0;
    // The URL the operation is posted to (for the event-log texts).
    virtual std::string UrlOf(std::string_view operation) const = 0;
};

// The endpoint of the monitoring calls, handed over between threads: the GUI thread sets it
// from the profile and the monitor mode (the profile is not thread-safe), workers read a copy.
class CSharedEndpoint {
public:
    void Set(const CGatewayEndpoint& endpoint);
    CGatewayEndpoint Get() const;

private:
    mutable std::mutex m_mutex;
    CGatewayEndpoint m_endpoint;
};

// The gateway's web service through the generated proxy, at the endpoint of the holder.
class CSoapGatewayClient : public IGatewayClient {
public:
    // The holder must outlive the client.
    explicit CSoapGatewayClient(const CSharedEndpoint& endpoint) : m_endpoint(endpoint) {}
    int Read(const std::vector<std::string>& itemNames, std::vector<CGatewayReading>& readings) override;
    int GetMessages(std::uint32_t firstId, std::vector<CGatewayMessage>& messages) override;
    int Write(const std::string& itemName, const std::string& value, std::vector<std::string>& written) override;
    std::string UrlOf(std::string_view operation) const override;

private:
    const CSharedEndpoint& m_endpoint;
};

// The readings of a Read reply's item list, in order (none without a list). Value and ItemName
// are kept as the UTF-8 text they are on the wire.
std::vector<CGatewayReading> ReadingsOfReply(const _ReadResponse& reply);
