#include "players/zmf/zmfbyteswapper.h"

#include "players/zmf/zmfchunkio.h"
#include "players/zmf/zmfformat.h"

#include <cstring>
#include <new>

namespace {

uint64_t loadHostValue(const void* values, int width, int index)
{
    switch (width) {
    case 2:
        return static_cast<const uint16_t*>(values)[index];
    case 4:
        return static_cast<const uint32_t*>(values)[index];
    default:
        return static_cast<const uint64_t*>(values)[index];
    }
}

void storeHostValue(void* values, int width, int index, uint64_t value)
{
    switch (width) {
    case 2:
        static_cast<uint16_t*>(values)[index] = static_cast<uint16_t>(value);
        break;
    case 4:
        static_cast<uint32_t*>(values)[index] = static_cast<uint32_t>(value);
        break;
    default:
        static_cast<uint64_t*>(values)[index] = value;
        break;
    }
}

// One read of 16-bit values counts its bytes in 16 bits, so it takes at most this many.
constexpr int kMaxShortsPerRead = 16383;

} // namespace

ZmfByteSwapper::ZmfByteSwapper(ZmfChunkIO* chunkIO) : m_chunkIO(chunkIO)
{
    m_chunkIO->SetSwapper(this);
}

ZmfByteSwapper::~ZmfByteSwapper()
{
    m_chunkIO->SetSwapper(nullptr);
}

void ZmfByteSwapper::Encode(uint8_t* bytes, const void* values, int width, int count, bool bigEndian)
{
    for (int i = 0; i < count; ++i) {
        const uint64_t value = loadHostValue(values, width, i);
        for (int b = 0; b < width; ++b) {
            const int shift = 8 * (bigEndian ? width - 1 - b : b);
            bytes[static_cast<size_t>(i) * width + b] = static_cast<uint8_t>(value >> shift);
        }
    }
}

void ZmfByteSwapper::Decode(void* values, const uint8_t* bytes, int width, int count, bool bigEndian)
{
    for (int i = 0; i < count; ++i) {
        uint64_t value = 0;
        for (int b = 0; b < width; ++b) {
            const int shift = 8 * (bigEndian ? width - 1 - b : b);
            value |= static_cast<uint64_t>(bytes[static_cast<size_t>(i) * width + b]) << shift;
        }
        storeHostValue(values, width, i, value);
    }
}

int ZmfByteSwapper::Write(const void* values, int width, int count)
{
    if (count <= 0)
        return kZmfOk;
    const int64_t bytes = static_cast<int64_t>(width) * count;
    if (bytes > 0x7FFFFFFF)
        return kZmfWriteFailed;
    try {
        if (m_scratch.size() < static_cast<size_t>(bytes))
            m_scratch.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return kZmfNoMemory;
    }
    Encode(m_scratch.data(), values, width, count, true);
    return m_chunkIO->Write(m_scratch.data(), static_cast<LONG>(bytes)) == bytes ? kZmfOk : kZmfWriteFailed;
}

int ZmfByteSwapper::Read(void* values, int width, int count)
{
    const int step = width == 2 ? kMaxShortsPerRead : count;
    for (int done = 0; done < count; done += step) {
        const int part = count - done < step ? count - done : step;
        uint8_t* target = static_cast<uint8_t*>(values) + static_cast<size_t>(done) * width;
        const LONG bytes = static_cast<LONG>(part) * width;
        if (m_chunkIO->Read(target, bytes) != bytes)
            return kZmfUnreadable;
        // The raw bytes sit where their values go; each value is decoded through a copy.
        for (int i = 0; i < part; ++i) {
            uint8_t raw[8];
            memcpy(raw, target + static_cast<size_t>(i) * width, static_cast<size_t>(width));
            Decode(target + static_cast<size_t>(i) * width, raw, width, 1, true);
        }
    }
    return kZmfOk;
}
