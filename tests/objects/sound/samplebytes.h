// 16-bit sample values to and from their little-endian bytes, for the sound tests.
#pragma once

#include "platform/system/types.h"

#include <vector>

inline std::vector<BYTE> Bytes16(const std::vector<int>& samples)
{
    std::vector<BYTE> bytes;
    for (int s : samples) {
        bytes.push_back(static_cast<BYTE>(s & 0xFF));
        bytes.push_back(static_cast<BYTE>((s >> 8) & 0xFF));
    }
    return bytes;
}

inline std::vector<int> Samples16(const std::vector<BYTE>& bytes)
{
    std::vector<int> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<SHORT>(static_cast<WORD>(bytes[i] | (bytes[i + 1] << 8))));
    return samples;
}
