// A 32-bit flag of a record as the stored forms hold it: set when not 0, and written back with
// the number it was read with (a file's -1 stays -1).
#pragma once

#include <cstdint>

class CFlag32 {
public:
    constexpr CFlag32() = default;
    // true is stored as 1, false as 0.
    constexpr CFlag32(bool set) : m_value(set ? 1 : 0) {}
    // The number as read; any value but 0 is set.
    constexpr explicit CFlag32(std::int32_t value) : m_value(value) {}

    constexpr operator bool() const { return m_value != 0; }
    // The number to write.
    constexpr std::int32_t Value() const { return m_value; }

private:
    std::int32_t m_value = 0;
};
