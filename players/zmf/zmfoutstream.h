// The output stream through which the metafile's writers put typed values and chunks. Every
// write answers 0, or 301 when the stream takes fewer bytes than asked (201 when the byte-order
// layer has no memory). Numbers are little-endian unless the platform code asks for swapping.
#pragma once

#include "players/zmf/zmfstreamcore.h"

#include <cstdint>

class ZmfOutStream : public ZmfStreamCore {
public:
    // platformCode 0 or 2 writes little-endian under "RIFF"; 4 swaps under "RIFX"; any other
    // code swaps under "RIFF".
    ZmfOutStream(const StreamRec& stream, int platformCode);

    [[nodiscard]] int WriteBytes(const void* buffer, LONG count);
    [[nodiscard]] int Write16(const uint16_t* values, int count);
    [[nodiscard]] int Write32(const uint32_t* values, int count);
    [[nodiscard]] int Write64(const uint64_t* values, int count);
    [[nodiscard]] int WriteU8(uint8_t value);
    [[nodiscard]] int WriteU16(uint16_t value);
    [[nodiscard]] int WriteI16(int16_t value);
    [[nodiscard]] int WriteU32(uint32_t value);
    [[nodiscard]] int WriteI32(int32_t value);
    [[nodiscard]] int WriteF64(double value);
    // A 16-bit length, then the bytes.
    [[nodiscard]] int WriteCountedText(const char* text, int length);

    // The new chunk goes on the chunk stack; offset (when given) receives the position of its
    // header relative to the stream's start.
    [[nodiscard]] int CreateForm(int kind, int32_t* offset);
    [[nodiscard]] int CreateList(int kind, int32_t* offset);
    [[nodiscard]] int CreateChunk(int kind, int32_t* offset);
    // Closes the chunk on top of the stack, which must be of kind (else 301; it stays popped).
    [[nodiscard]] int CloseChunk(int kind);

    // Copies up to count bytes read from another multimedia file, in pieces of 8192 bytes; a
    // read that gives nothing ends the copy with success.
    [[nodiscard]] int CopyFromMmio(HMMIO source, LONG count);

private:
    int pushCreated(MMCKINFO* chunk, int32_t* offset);
};
