// The clipboard as the edit commands use it: byte blocks under the record formats ("QxItem" and
// the others of model/ClipboardRecords.h). The application uses the system clipboard; tests a
// fake.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class IRecordClipboard {
public:
    virtual ~IRecordClipboard() = default;
    // True when the clipboard holds a block of the format.
    virtual bool Has(const char* format) const = 0;
    // The block of the format; nullopt when there is none or the clipboard cannot be opened.
    virtual std::optional<std::vector<std::uint8_t>> Read(const char* format) const = 0;
    // Replaces the clipboard's contents by the block; false, the clipboard as it was, when it
    // cannot be opened or refuses the data.
    virtual bool Write(const char* format, const std::vector<std::uint8_t>& block) = 0;
};

// The system clipboard (wxClipboard with one custom data format per record kind).
IRecordClipboard& SystemRecordClipboard();
