// A clipboard for tests: holds blocks by format in memory, can refuse every Put, and counts what
// was asked of it.
#pragma once

#include "ui/RecordClipboard.h"

#include <map>

class CFakeRecordClipboard : public IRecordClipboard {
public:
    bool Put(const std::string& format, std::span<const std::uint8_t> block) override
    {
        ++puts;
        if (refusePut)
            return false;
        blocks.clear();  // like the system clipboard: one owner's data at a time
        blocks[format].assign(block.begin(), block.end());
        return true;
    }
    std::optional<std::vector<std::uint8_t>> Get(const std::string& format) override
    {
        const auto it = blocks.find(format);
        if (it == blocks.end())
            return std::nullopt;
        return it->second;
    }
    unsigned Formats() override
    {
        unsigned bits = 0;
        for (const auto& [format, block] : blocks)
            bits |= ClipboardFormatBitOf(format);
        return bits;
    }

    bool refusePut = false;
    int puts = 0;
    std::map<std::string, std::vector<std::uint8_t>> blocks;
};
