// The clipboard as the project tree and the tag list use it: one record block under one of the
// six record formats ("QxDriver" ... "QxItem"). The system clipboard sits behind it; tests fake it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class IRecordClipboard {
public:
    virtual ~IRecordClipboard() = default;
    // Replaces the clipboard's contents by the block under the format. False when the clipboard
    // cannot be opened or refuses the data; the block then did not reach it.
    virtual bool Put(const std::string& format, std::span<const std::uint8_t> block) = 0;
    // A copy of the block held under the format; nullopt when the clipboard cannot be opened or
    // holds no such block. Never changes what the clipboard holds.
    virtual std::optional<std::vector<std::uint8_t>> Get(const std::string& format) = 0;
    // The record formats present, as ClipboardFormatBit bits; 0 when it cannot be opened.
    virtual unsigned Formats() = 0;
};

// The ClipboardFormatBit of a record format name; 0 for any other name.
unsigned ClipboardFormatBitOf(const std::string& format);

// The system clipboard (wxClipboard), each block a wxCustomDataObject of its format.
class CWxRecordClipboard : public IRecordClipboard {
public:
    bool Put(const std::string& format, std::span<const std::uint8_t> block) override;
    std::optional<std::vector<std::uint8_t>> Get(const std::string& format) override;
    unsigned Formats() override;
};
