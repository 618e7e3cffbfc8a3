#include "players/zmf/zmfinputstream.h"

#include "players/zmf/zmfformat.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Chunks are always entered by hand: that path also knows forms under "RIFX", whose headers
// the platform's descent does not read.
ZmfInputStream::ZmfInputStream(const StreamRec& stream, int swapped)
    : ZmfStreamCore(stream, kZmfPlatformWindows)
{
    if (swapped != 0)
        setSwapped(true);
}

int ZmfInputStream::ReadBytes(void* buffer, LONG count)
{
    if (count <= 0)
        return count == 0 ? kZmfOk : kZmfUnreadable;
    return m_chunkIO->Read(buffer, count) == count ? kZmfOk : kZmfUnreadable;
}

int ZmfInputStream::ReadU16(uint16_t* values, int count)
{
    return readValues(values, 2, count, kZmfUnreadable);
}

int ZmfInputStream::ReadU32(uint32_t* values, int count)
{
    return readValues(values, 4, count, kZmfUnreadable);
}

int ZmfInputStream::ReadF64(double* values, int count)
{
    static_assert(sizeof(double) == sizeof(uint64_t), "doubles travel as 64-bit patterns");
    return readValues(values, 8, count, kZmfUnreadable);
}

int ZmfInputStream::ReadU8(uint8_t* value)
{
    return ReadBytes(value, 1);
}

int ZmfInputStream::ReadI16(int16_t* value)
{
    uint16_t raw = 0;
    const int result = ReadU16(&raw, 1);
    if (result == kZmfOk)
        *value = static_cast<int16_t>(raw);
    return result;
}

int ZmfInputStream::ReadI32(int32_t* value)
{
    uint32_t raw = 0;
    const int result = ReadU32(&raw, 1);
    if (result == kZmfOk)
        *value = static_cast<int32_t>(raw);
    return result;
}

int ZmfInputStream::ReadCountedString(char* buffer, int capacity, std::string* whole)
{
    if (whole != nullptr)
        whole->clear();
    if (buffer != nullptr && capacity > 0)
        buffer[0] = '\0';
    uint16_t length = 0;
    if (ReadU16(&length, 1) != kZmfOk)
        return kZmfUnreadable;
    std::vector<char> text;
    try {
        text.resize(static_cast<size_t>(length) + 1);
    } catch (const std::bad_alloc&) {
        return kZmfNoMemory;
    }
    if (ReadBytes(text.data(), length) != kZmfOk)
        return kZmfUnreadable;
    text[length] = '\0';
    if (buffer != nullptr && capacity > 0) {
        const size_t kept = std::min<size_t>(length, static_cast<size_t>(capacity) - 1);
        memcpy(buffer, text.data(), kept);
        buffer[kept] = '\0';
    }
    if (whole != nullptr)
        whole->assign(text.data(), length);
    return kZmfOk;
}

int ZmfInputStream::enter(MMCKINFO* (ZmfChunkIO::*how)(int), int kind, LONG position)
{
    if (position != -1 && Seek(position) != position)
        return kZmfUnreadable;
    MMCKINFO* chunk = (m_chunkIO.get()->*how)(kind);
    if (chunk == nullptr)
        return kZmfUnreadable;
    if (!pushChunk(chunk)) {
        delete chunk;
        return kZmfUnreadable;
    }
    return kZmfOk;
}

int ZmfInputStream::EnterChunk(int kind, LONG position)
{
    return enter(&ZmfChunkIO::EnterChunk, kind, position);
}

int ZmfInputStream::EnterList(int kind, LONG position)
{
    return enter(ZmfChunkIsList(kind) && kind != kZmfChunkForm && kind != kZmfChunkForm2
                     ? &ZmfChunkIO::EnterList
                     : &ZmfChunkIO::EnterForm,
                 kind, position);
}

int ZmfInputStream::LeaveChunk(int kind)
{
    MMCKINFO* chunk = popChunk();
    if (chunk == nullptr)
        return kZmfUnreadable;
    if (!m_chunkIO->BelongsTo(chunk, kind)) {
        delete chunk;
        return kZmfUnreadable;
    }
    return m_chunkIO->Leave(chunk) == kZmfOk ? kZmfOk : kZmfUnreadable;
}

LONG ZmfInputStream::ChunkEnd() const
{
    MMCKINFO* chunk = nullptr;
    if (m_chunks.Peek(0, &chunk) == nullptr)
        return -1;
    const int64_t end = static_cast<int64_t>(chunk->dwDataOffset) + chunk->cksize - m_startOffset;
    return end > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(end);
}

int ZmfInputStream::CopyToFile(HMMIO target, LONG count)
{
    char* buffer = static_cast<char*>(GetScratch(8192));
    if (buffer == nullptr)
        return kZmfWriteFailed;
    int result = kZmfOk;
    for (LONG remaining = count; remaining > 0;) {
        const LONG part = std::min<LONG>(remaining, 8192);
        if (m_chunkIO->Read(buffer, part) != part || mmioWrite(target, buffer, part) != part) {
            result = kZmfWriteFailed;
            break;
        }
        remaining -= part;
    }
    if (result == kZmfOk && count > 0 && mmioFlush(target, 0) != MMSYSERR_NOERROR)
        result = kZmfWriteFailed;
    UnlockScratch();
    return result;
}

int ZmfInputStream::SetByteOrder(int platform)
{
    if (!m_chunkIO)
        return kZmfUnreadable;
    return setSwapped(platform != kZmfPlatformWindows) ? kZmfOk : kZmfUnreadable;
}
