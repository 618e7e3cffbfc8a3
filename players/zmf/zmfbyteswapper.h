// The byte-order layer: 16-, 32- and 64-bit values travel byte-reversed (big-endian), texts and
// single bytes unchanged. The static coders are shared with the little-endian paths of the
// streams, so no path depends on the host's byte order.
#pragma once

#include <cstdint>
#include <vector>

class ZmfChunkIO;

class ZmfByteSwapper {
public:
    // Installs itself on chunkIO (chunk sizes then pass through it); the destructor removes it.
    explicit ZmfByteSwapper(ZmfChunkIO* chunkIO);
    ~ZmfByteSwapper();
    ZmfByteSwapper(const ZmfByteSwapper&) = delete;
    ZmfByteSwapper& operator=(const ZmfByteSwapper&) = delete;

    // Writes count values of width 2, 4 or 8 bytes. 0, 201 (no scratch memory) or 301.
    [[nodiscard]] int Write(const void* values, int width, int count);
    // Reads count values of width 2, 4 or 8 bytes into values. 0 or 350.
    [[nodiscard]] int Read(void* values, int width, int count);

    // Encodes count host values of width bytes into bytes, little- or big-endian.
    static void Encode(uint8_t* bytes, const void* values, int width, int count, bool bigEndian);
    // Decodes count values of width bytes from bytes into host values.
    static void Decode(void* values, const uint8_t* bytes, int width, int count, bool bigEndian);

private:
    ZmfChunkIO* m_chunkIO;
    std::vector<uint8_t> m_scratch;
};
