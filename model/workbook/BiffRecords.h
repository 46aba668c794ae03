// Record identifiers of the workbook stream and the little-endian byte helpers that the
// workbook writer and reader share.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace biff {

// The fixed 16-bit type matches the id field of a record header, so values read with GetU16
// compare with these names directly.
enum RecordId : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kPrecision = 0x000E,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kFont = 0x0031,
    kContinue = 0x003C,
    kWindow1 = 0x003D,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kMulBlank = 0x00BE,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kExtSst = 0x00FF,
    kLabelSst = 0x00FD,
    kDimensions = 0x0200,
    kBlank = 0x0201,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kWindow2 = 0x023E,
    kRk = 0x027E,
    kStyle = 0x0293,
    kBof = 0x0809,
};

inline constexpr std::uint16_t kBiff8Version = 0x0600;
inline constexpr std::uint16_t kBofGlobals = 0x0005;
inline constexpr std::uint16_t kBofWorksheet = 0x0010;
// Largest record body a reader of the format accepts; longer data goes on in CONTINUE records.
inline constexpr std::size_t kMaxRecordData = 8224;

// The mask drops the higher bits, which lets PutU16 pass its whole value for the low byte.
inline void PutU8(std::string& out, unsigned value) { out.push_back(static_cast<char>(value & 0xFF)); }
inline void PutU16(std::string& out, unsigned value)
{
    PutU8(out, value);
    PutU8(out, value >> 8);
}
// The low half goes first: 0x12345678 is appended as 78 56 34 12.
inline void PutU32(std::string& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}
inline void PutF64(std::string& out, double value)
{
    // Going through an integer fixes the byte order by the shifts, whatever order the machine
    // keeps a double in.
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, static_cast<std::uint32_t>(bits));
    PutU32(out, static_cast<std::uint32_t>(bits >> 32));
}
// Overwrites two bytes that are already there. Both at and at + 1 must lie inside out, because
// nothing is appended or checked.
inline void PatchU16(std::string& out, std::size_t at, unsigned value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
inline void PatchU32(std::string& out, std::size_t at, std::uint32_t value)
{
    PatchU16(out, at, value & 0xFFFF);
    PatchU16(out, at + 2, value >> 16);
}

// The Get functions read byte by byte, so p needs no alignment, but the caller must know that
// enough bytes follow it.
inline unsigned GetU8(const unsigned char* p) { return p[0]; }
inline unsigned GetU16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline std::uint32_t GetU32(const unsigned char* p)
{
    return GetU16(p) | (static_cast<std::uint32_t>(GetU16(p + 2)) << 16);
}
inline double GetF64(const unsigned char* p)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    std::uint64_t bits = GetU32(p) | (static_cast<std::uint64_t>(GetU32(p + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace biff
