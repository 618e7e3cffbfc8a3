// Fixed-width little-endian fields in stored bytes (files, resources, shared records). Stored
// formats never depend on the host's byte order, so every reader and writer of them goes
// through these.
#pragma once

#include <cstdint>

namespace platform {

inline uint16_t LeGet16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LeGet32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void LePut16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void LePut32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Signed fields are stored as their two's-complement bits.
inline int32_t LeGetI32(const uint8_t* p)
{
    return static_cast<int32_t>(LeGet32(p));
}

inline void LePutI32(uint8_t* p, int32_t value)
{
    LePut32(p, static_cast<uint32_t>(value));
}

} // namespace platform
