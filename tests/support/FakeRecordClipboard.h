// A clipboard for tests: one block per format, a switch that makes writes fail, and a count of
// the writes.
#pragma once

#include "ui/edit/RecordClipboard.h"

#include <map>
#include <string>

class CFakeRecordClipboard : public IRecordClipboard {
public:
    bool Has(const char* format) const override { return blocks.count(format) != 0; }
    std::optional<std::vector<std::uint8_t>> Read(const char* format) const override
    {
        auto it = blocks.find(format);
        return it == blocks.end() ? std::nullopt : std::optional(it->second);
    }
    bool Write(const char* format, const std::vector<std::uint8_t>& block) override
    {
        ++writes;
        if (failWrites)
            return false;
        blocks.clear();
        blocks[format] = block;
        return true;
    }

    std::map<std::string, std::vector<std::uint8_t>> blocks;
    bool failWrites = false;
    int writes = 0;
};
