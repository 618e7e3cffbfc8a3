// The reading end of the binary metafile: positions relative to where the stream started,
// typed values (swapped when the byte-order layer is installed), counted strings, a stack of
// entered chunks and a bulk copy into another multimedia file. Reads answer 0 or 350.
#pragma once

#include "players/zmf/zmfstreamcore.h"

#include <cstdint>
#include <string>

class ZmfInputStream : public ZmfStreamCore {
public:
    // swapped non-zero installs the byte-order layer at once.
    ZmfInputStream(const StreamRec& stream, int swapped);

    [[nodiscard]] int ReadBytes(void* buffer, LONG count);
    [[nodiscard]] int ReadU16(uint16_t* values, int count);
    [[nodiscard]] int ReadU32(uint32_t* values, int count);
    [[nodiscard]] int ReadF64(double* values, int count);
    [[nodiscard]] int ReadU8(uint8_t* value);
    [[nodiscard]] int ReadI16(int16_t* value);
    [[nodiscard]] int ReadI32(int32_t* value);

    // Reads a 16-bit length n and n bytes. buffer (capacity bytes, may be 0) receives at most
    // capacity - 1 of them and a terminating zero; whole (when given) receives all n bytes.
    // All n bytes are consumed either way.
    [[nodiscard]] int ReadCountedString(char* buffer, int capacity, std::string* whole);

    // Seeks to position unless it is -1, then enters the chunk (or LIST) of kind found there.
    [[nodiscard]] int EnterChunk(int kind, LONG position);
    [[nodiscard]] int EnterList(int kind, LONG position);
    // Leaves the innermost entered chunk, which must be of kind. 350 when none is entered.
    [[nodiscard]] int LeaveChunk(int kind);

    // Copies the next count bytes into target and flushes it. 0 or 301.
    [[nodiscard]] int CopyToFile(HMMIO target, LONG count);

    // End of the innermost entered chunk's data (pad byte excluded), relative to the start;
    // -1 when no chunk is entered.
    LONG ChunkEnd() const;

    // Platform 2 reads little-endian; every other code installs the byte-order layer.
    [[nodiscard]] int SetByteOrder(int platform);

private:
    int enter(MMCKINFO* (ZmfChunkIO::*how)(int), int kind, LONG position);
};
