#include "players/zmf/zmfoutstream.h"

#include "players/zmf/zmfformat.h"

#include <cstring>

ZmfOutStream::ZmfOutStream(const StreamRec& stream, int platformCode) : ZmfStreamCore(stream, platformCode)
{
    if (platformCode != 0 && platformCode != kZmfPlatformWindows)
        setSwapped(true);
}

int ZmfOutStream::WriteBytes(const void* buffer, LONG count)
{
    if (count <= 0)
        return kZmfOk;
    return m_chunkIO->Write(buffer, count) == count ? kZmfOk : kZmfWriteFailed;
}

int ZmfOutStream::Write16(const uint16_t* values, int count)
{
    return writeValues(values, 2, count, kZmfWriteFailed);
}

int ZmfOutStream::Write32(const uint32_t* values, int count)
{
    return writeValues(values, 4, count, kZmfWriteFailed);
}

int ZmfOutStream::Write64(const uint64_t* values, int count)
{
    return writeValues(values, 8, count, kZmfWriteFailed);
}

int ZmfOutStream::WriteU8(uint8_t value)
{
    return WriteBytes(&value, 1);
}

int ZmfOutStream::WriteU16(uint16_t value)
{
    return Write16(&value, 1);
}

int ZmfOutStream::WriteI16(int16_t value)
{
    return WriteU16(static_cast<uint16_t>(value));
}

int ZmfOutStream::WriteU32(uint32_t value)
{
    return Write32(&value, 1);
}

int ZmfOutStream::WriteI32(int32_t value)
{
    return WriteU32(static_cast<uint32_t>(value));
}

int ZmfOutStream::WriteF64(double value)
{
    uint64_t bits = 0;
    memcpy(&bits, &value, sizeof bits);
    return Write64(&bits, 1);
}

int ZmfOutStream::WriteCountedText(const char* text, int length)
{
    if (length < 0 || length > 0xFFFF)
        return kZmfWriteFailed;
    const int result = WriteU16(static_cast<uint16_t>(length));
    return result != kZmfOk ? result : WriteBytes(text, length);
}

int ZmfOutStream::pushCreated(MMCKINFO* chunk, int32_t* offset)
{
    if (chunk == nullptr)
        return kZmfWriteFailed;
    if (!pushChunk(chunk)) {
        delete chunk;
        return kZmfWriteFailed;
    }
    if (offset != nullptr)
        *offset = m_chunkIO->HeaderPosition(chunk) - m_startOffset;
    return kZmfOk;
}

int ZmfOutStream::CreateForm(int kind, int32_t* offset)
{
    return pushCreated(m_chunkIO->CreateForm(kind), offset);
}

int ZmfOutStream::CreateList(int kind, int32_t* offset)
{
    return pushCreated(m_chunkIO->CreateList(kind), offset);
}

int ZmfOutStream::CreateChunk(int kind, int32_t* offset)
{
    return pushCreated(m_chunkIO->CreateChunk(kind), offset);
}

int ZmfOutStream::CloseChunk(int kind)
{
    MMCKINFO* chunk = popChunk();
    if (chunk == nullptr)
        return kZmfWriteFailed;
    if (!m_chunkIO->BelongsTo(chunk, kind)) {
        delete chunk;
        return kZmfWriteFailed;
    }
    return m_chunkIO->Leave(chunk);
}

int ZmfOutStream::CopyFromMmio(HMMIO source, LONG count)
{
    char* buffer = static_cast<char*>(GetScratch(8192));
    if (buffer == nullptr)
        return kZmfWriteFailed;
    int result = kZmfOk;
    for (LONG remaining = count; remaining > 0;) {
        const LONG got = mmioRead(source, buffer, remaining < 8192 ? remaining : 8192);
        if (got <= 0)
            break;
        if (m_chunkIO->Write(buffer, got) != got) {
            result = kZmfWriteFailed;
            break;
        }
        remaining -= got;
    }
    UnlockScratch();
    return result;
}
