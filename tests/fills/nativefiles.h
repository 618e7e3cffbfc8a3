// Pieces of the product family's native drawing files (RIFF, little-endian) for tests.
#pragma once

#include <cstdint>
#include <string>

namespace nativefiles {

using Bytes = std::string;

inline Bytes u32(uint32_t v)
{
    return Bytes{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

inline Bytes u16(uint16_t v)
{
    return Bytes{char(v), char(v >> 8)};
}

inline Bytes chunk(const char* id, const Bytes& data)
{
    Bytes bytes = Bytes(id, 4) + u32(uint32_t(data.size())) + data;
    if (data.size() % 2)
        bytes += '\0';
    return bytes;
}

inline Bytes list(const char* type, const Bytes& chunks)
{
    return chunk("LIST", Bytes(type, 4) + chunks);
}

inline Bytes riff(const char* form, const Bytes& chunks)
{
    return chunk("RIFF", Bytes(form, 4) + chunks);
}

} // namespace nativefiles
