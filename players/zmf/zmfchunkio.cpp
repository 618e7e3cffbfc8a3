#include "players/zmf/zmfchunkio.h"

#include "players/zmf/zmfbyteswapper.h"
#include "players/zmf/zmfformat.h"
#include "platform/system/littleendian.h"

#include <new>

namespace {

constexpr FOURCC kZmfRifx = mmioFOURCC('R', 'I', 'F', 'X');

bool isListCode(FOURCC code)
{
    return code == FOURCC_RIFF || code == kZmfRifx || code == FOURCC_LIST;
}

} // namespace

ZmfChunkIO::ZmfChunkIO(const StreamRec& stream, int byteOrderOption)
    : m_stream(stream), m_outerCode(byteOrderOption == 4 ? kZmfRifx : FOURCC_RIFF)
{
}

LONG ZmfChunkIO::Seek(LONG offset, int origin)
{
    return m_stream.seek != nullptr ? m_stream.seek(m_stream.handle, origin, offset) : -1;
}

LONG ZmfChunkIO::Read(void* buffer, LONG count)
{
    return m_stream.read != nullptr ? m_stream.read(m_stream.handle, buffer, count) : -1;
}

LONG ZmfChunkIO::Write(const void* buffer, LONG count)
{
    return m_stream.write != nullptr ? m_stream.write(m_stream.handle, buffer, count) : -1;
}

LONG ZmfChunkIO::Tell()
{
    return Seek(0, 1);
}

void ZmfChunkIO::SetSwapper(ZmfByteSwapper* swapper)
{
    m_swapper = swapper;
}

bool ZmfChunkIO::writeSize(DWORD size)
{
    if (m_swapper != nullptr)
        return m_swapper->Write(&size, 4, 1) == kZmfOk;
    uint8_t bytes[4];
    platform::LePut32(bytes, size);
    return Write(bytes, 4) == 4;
}

bool ZmfChunkIO::readSize(DWORD* size)
{
    if (m_swapper != nullptr)
        return m_swapper->Read(size, 4, 1) == kZmfOk;
    uint8_t bytes[4];
    if (Read(bytes, 4) != 4)
        return false;
    *size = platform::LeGet32(bytes);
    return true;
}

MMCKINFO* ZmfChunkIO::WriteHeader(FOURCC outerCode, int kind)
{
    const LONG position = Tell();
    if (position < 0)
        return nullptr;
    MMCKINFO* chunk = new (std::nothrow) MMCKINFO();
    if (chunk == nullptr)
        return nullptr;
    chunk->dwDataOffset = static_cast<DWORD>(position + 8);
    chunk->dwFlags = MMIO_DIRTY;
    uint8_t code[4];
    if (outerCode != 0) {
        chunk->ckid = outerCode;
        chunk->fccType = ZmfChunkCode(kind);
    } else {
        chunk->ckid = ZmfChunkCode(kind);
    }
    // Codes are bytes in file order, whatever the byte order of the numbers.
    platform::LePut32(code, chunk->ckid);
    bool written = Write(code, 4) == 4 && writeSize(0);
    if (written && outerCode != 0) {
        platform::LePut32(code, chunk->fccType);
        written = Write(code, 4) == 4;
    }
    if (!written) {
        delete chunk;
        return nullptr;
    }
    return chunk;
}

MMCKINFO* ZmfChunkIO::Enter(const MMCKINFO*, FOURCC code, FOURCC type)
{
    MMCKINFO* chunk = new (std::nothrow) MMCKINFO();
    if (chunk == nullptr)
        return nullptr;
    uint8_t bytes[4];
    bool accepted = Read(bytes, 4) == 4 && readSize(&chunk->cksize);
    if (accepted) {
        chunk->ckid = platform::LeGet32(bytes);
        if (isListCode(chunk->ckid)) {
            // A reader never looks at the outer code itself: "RIFF" and "RIFX" both open a form.
            accepted = isListCode(code) && (chunk->ckid == FOURCC_LIST) == (code == FOURCC_LIST) &&
                       Read(bytes, 4) == 4;
            if (accepted) {
                chunk->fccType = platform::LeGet32(bytes);
                accepted = chunk->fccType == type;
            }
            const LONG position = Tell();
            chunk->dwDataOffset = static_cast<DWORD>(position - 4);
            accepted = accepted && position >= 4;
        } else {
            accepted = chunk->ckid == code;
            const LONG position = Tell();
            chunk->dwDataOffset = static_cast<DWORD>(position);
            accepted = accepted && position >= 0;
        }
    }
    if (!accepted) {
        delete chunk;
        return nullptr;
    }
    return chunk;
}

bool ZmfChunkIO::BelongsTo(const MMCKINFO* chunk, int kind) const
{
    if (chunk == nullptr)
        return false;
    const FOURCC code = ZmfChunkCode(kind);
    return isListCode(chunk->ckid) ? chunk->fccType == code : chunk->ckid == code;
}

LONG ZmfChunkIO::HeaderPosition(const MMCKINFO* chunk) const
{
    return static_cast<LONG>(chunk->dwDataOffset) - 8;
}

MMCKINFO* ZmfChunkIO::CreateForm(int kind)
{
    return WriteHeader(m_outerCode, kind);
}

MMCKINFO* ZmfChunkIO::CreateList(int kind)
{
    return WriteHeader(m_listCode, kind);
}

MMCKINFO* ZmfChunkIO::CreateChunk(int kind)
{
    return WriteHeader(0, kind);
}

MMCKINFO* ZmfChunkIO::EnterChunk(int kind)
{
    return Enter(nullptr, ZmfChunkCode(kind), 0);
}

MMCKINFO* ZmfChunkIO::EnterList(int kind)
{
    return Enter(nullptr, m_listCode, ZmfChunkCode(kind));
}

MMCKINFO* ZmfChunkIO::EnterForm(int kind)
{
    return Enter(nullptr, m_outerCode, ZmfChunkCode(kind));
}

int ZmfChunkIO::Leave(MMCKINFO* chunk)
{
    if (chunk == nullptr)
        return kZmfWriteFailed;
    int result = kZmfOk;
    if (chunk->dwFlags & MMIO_DIRTY) {
        const LONG end = Tell();
        const int64_t size = static_cast<int64_t>(end) - chunk->dwDataOffset;
        if (end < 0 || size < 0) {
            result = kZmfWriteFailed;
        } else {
            LONG finalEnd = end;
            if (size % 2 != 0) {
                const uint8_t pad = 0;
                if (Write(&pad, 1) != 1)
                    result = kZmfWriteFailed;
                ++finalEnd;
            }
            const LONG sizeField = static_cast<LONG>(chunk->dwDataOffset) - 4;
            if (result == kZmfOk &&
                (Seek(sizeField, 0) != sizeField || !writeSize(static_cast<DWORD>(size)) ||
                 Seek(finalEnd, 0) != finalEnd))
                result = kZmfWriteFailed;
        }
    } else {
        const int64_t end = static_cast<int64_t>(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize % 2);
        if (end > 0x7FFFFFFF || Seek(static_cast<LONG>(end), 0) != end)
            result = kZmfWriteFailed;
    }
    delete chunk;
    return result;
}

ZmfMmioChunkIO::ZmfMmioChunkIO(const StreamRec& stream, int byteOrderOption)
    : ZmfChunkIO(stream, byteOrderOption)
{
    m_handMade = !(byteOrderOption == 0 && (stream.flags & kStrmKindMask) == kStrmKindMmio);
}

void ZmfMmioChunkIO::SetSwapper(ZmfByteSwapper* swapper)
{
    ZmfChunkIO::SetSwapper(swapper);
    if (swapper != nullptr) {
        m_forceHandMade = true;
        m_handMade = true;
    }
}

MMCKINFO* ZmfMmioChunkIO::create(int kind, UINT flags)
{
    MMCKINFO* chunk = new (std::nothrow) MMCKINFO();
    if (chunk == nullptr)
        return nullptr;
    if (flags != 0)
        chunk->fccType = ZmfChunkCode(kind);
    else
        chunk->ckid = ZmfChunkCode(kind);
    if (mmioCreateChunk(mmio(), chunk, flags) != MMSYSERR_NOERROR) {
        delete chunk;
        return nullptr;
    }
    return chunk;
}

MMCKINFO* ZmfMmioChunkIO::CreateForm(int kind)
{
    return m_handMade ? ZmfChunkIO::CreateForm(kind) : create(kind, MMIO_CREATERIFF);
}

MMCKINFO* ZmfMmioChunkIO::CreateList(int kind)
{
    return m_handMade ? ZmfChunkIO::CreateList(kind) : create(kind, MMIO_CREATELIST);
}

MMCKINFO* ZmfMmioChunkIO::CreateChunk(int kind)
{
    return m_handMade ? ZmfChunkIO::CreateChunk(kind) : create(kind, 0);
}

MMCKINFO* ZmfMmioChunkIO::Enter(const MMCKINFO* parent, FOURCC code, FOURCC type)
{
    if (m_handMade)
        return ZmfChunkIO::Enter(parent, code, type);
    MMCKINFO* chunk = new (std::nothrow) MMCKINFO();
    if (chunk == nullptr)
        return nullptr;
    // The chunk must be the one at the current position: no search past other chunks.
    const bool ok = mmioDescend(mmio(), chunk, parent, 0) == MMSYSERR_NOERROR &&
                    (isListCode(code) ? (isListCode(chunk->ckid) &&
                                         (chunk->ckid == FOURCC_LIST) == (code == FOURCC_LIST) &&
                                         chunk->fccType == type)
                                      : chunk->ckid == code);
    if (!ok) {
        delete chunk;
        return nullptr;
    }
    return chunk;
}

int ZmfMmioChunkIO::Leave(MMCKINFO* chunk)
{
    if (m_handMade)
        return ZmfChunkIO::Leave(chunk);
    if (chunk == nullptr)
        return kZmfWriteFailed;
    const int result = mmioAscend(mmio(), chunk, 0) == MMSYSERR_NOERROR ? kZmfOk : kZmfWriteFailed;
    delete chunk;
    return result;
}

int ZmfMmioChunkIO::Flush()
{
    if ((m_stream.flags & kStrmKindMask) != kStrmKindMmio)
        return kZmfOk;
    return mmioFlush(mmio(), 0) == MMSYSERR_NOERROR ? kZmfOk : kZmfWriteFailed;
}
