// Little-endian byte records: a writer that appends fields and a reader that takes them with a
// bounds check on every step. Texts travel as a 32-bit count of UTF-16 units followed by the
// units (UTF-16LE, no terminator).
#pragma once

#include "model/Flag32.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CByteWriter {
public:
    void WriteI32(std::int32_t value);
    void WriteU32(std::uint32_t value);
    void WriteU16(std::uint16_t value);
    void WriteDouble(double value);
    // The UTF-8 text as UTF-16LE after its unit count; bytes that are not valid UTF-8 are
    // written as U+FFFD.
    void WriteText(std::string_view utf8);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(m_bytes); }

private:
    void WriteLittleEndian(std::uint64_t value, int size);
    std::vector<std::uint8_t> m_bytes;
};

// Every read fails (false, the output left as it was) when fewer bytes remain than the field
// needs; after the first failure the reader stays failed and reads nothing more.
class CByteReader {
public:
    explicit CByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool ReadI32(std::int32_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadU16(std::uint16_t& value);
    bool ReadDouble(double& value);
    // A counted UTF-16LE text as UTF-8; fails when the count exceeds the bytes that remain or
    // the units hold an unpaired surrogate.
    bool ReadText(std::string& utf8);
    // A 32-bit flag, kept with the number read.
    bool ReadFlag(CFlag32& flag);
    // A count of records that each take at least `minRecordSize` bytes: fails when it is
    // negative or more such records than the remaining bytes could hold.
    bool ReadCount(std::int32_t& count, std::size_t minRecordSize);

    bool Failed() const { return m_failed; }
    std::size_t Offset() const { return m_offset; }
    std::size_t Remaining() const { return m_bytes.size() - m_offset; }
    // Marks the reader failed, for callers that find a record inconsistent.
    void Fail() { m_failed = true; }

private:
    bool Take(std::size_t size, const std::uint8_t*& data);
    std::uint64_t ReadLittleEndian(const std::uint8_t* data, int size) const;

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
    bool m_failed = false;
};
