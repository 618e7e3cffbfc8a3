#include "players/zmf/zmfstreamcore.h"

#include "players/zmf/zmfformat.h"

#include <algorithm>
#include <new>
#include <vector>

ZmfStreamCore::ZmfStreamCore(const StreamRec& stream, int chunkByteOrderOption)
    : m_chunkIO(new ZmfMmioChunkIO(stream, chunkByteOrderOption)), m_chunks(sizeof(MMCKINFO*))
{
    m_startOffset = m_chunkIO->Tell();
}

ZmfStreamCore::~ZmfStreamCore()
{
    // Chunks still open own their information records.
    while (MMCKINFO* chunk = popChunk())
        delete chunk;
    m_swapper.reset();
    FreeScratch();
}

LONG ZmfStreamCore::Tell()
{
    return m_chunkIO->Tell() - m_startOffset;
}

LONG ZmfStreamCore::Seek(LONG position)
{
    const int64_t target = static_cast<int64_t>(m_startOffset) + position;
    if (position < 0 || target > 0x7FFFFFFF)
        return -1;
    const LONG reached = m_chunkIO->Seek(static_cast<LONG>(target), 0);
    return reached < 0 ? -1 : reached - m_startOffset;
}

LONG ZmfStreamCore::Length()
{
    const LONG here = m_chunkIO->Tell();
    const LONG end = m_chunkIO->Seek(0, 2);
    if (here < 0 || m_chunkIO->Seek(here, 0) != here || end < 0)
        return -1;
    return end - m_startOffset;
}

bool ZmfStreamCore::setSwapped(bool swapped)
{
    m_swapper.reset();
    if (swapped) {
        m_swapper.reset(new (std::nothrow) ZmfByteSwapper(m_chunkIO.get()));
        return m_swapper != nullptr;
    }
    return true;
}

int ZmfStreamCore::writeValues(const void* values, int width, int count, int failure)
{
    if (count <= 0)
        return kZmfOk;
    if (m_swapper != nullptr) {
        const int result = m_swapper->Write(values, width, count);
        return result == kZmfNoMemory ? result : (result == kZmfOk ? kZmfOk : failure);
    }
    const int64_t bytes = static_cast<int64_t>(width) * count;
    if (bytes > 0x7FFFFFFF)
        return failure;
    std::vector<uint8_t> encoded;
    try {
        encoded.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return kZmfNoMemory;
    }
    ZmfByteSwapper::Encode(encoded.data(), values, width, count, false);
    return m_chunkIO->Write(encoded.data(), static_cast<LONG>(bytes)) == bytes ? kZmfOk : failure;
}

int ZmfStreamCore::readValues(void* values, int width, int count, int failure)
{
    if (count <= 0)
        return kZmfOk;
    if (m_swapper != nullptr)
        return m_swapper->Read(values, width, count) == kZmfOk ? kZmfOk : failure;
    const int64_t bytes = static_cast<int64_t>(width) * count;
    if (bytes > 0x7FFFFFFF || m_chunkIO->Read(values, static_cast<LONG>(bytes)) != bytes)
        return failure;
    uint8_t* target = static_cast<uint8_t*>(values);
    for (int i = 0; i < count; ++i) {
        uint8_t raw[8];
        std::copy(target + static_cast<size_t>(i) * width, target + static_cast<size_t>(i + 1) * width, raw);
        ZmfByteSwapper::Decode(target + static_cast<size_t>(i) * width, raw, width, 1, false);
    }
    return kZmfOk;
}

bool ZmfStreamCore::pushChunk(MMCKINFO* chunk)
{
    return m_chunks.Push(&chunk) != nullptr;
}

MMCKINFO* ZmfStreamCore::popChunk()
{
    MMCKINFO* chunk = nullptr;
    return m_chunks.Pop(&chunk) != nullptr ? chunk : nullptr;
}

void* ZmfStreamCore::GetScratch(DWORD size)
{
    if (m_scratchPointer != nullptr)
        return m_scratchPointer;
    if (m_scratch != 0 && m_scratchSize < size)
        FreeScratch();
    if (m_scratch == 0) {
        const DWORD bytes = std::max<DWORD>(size, 8192);
        m_scratch = MemAlloc(1, 0, bytes);
        if (m_scratch == 0)
            return nullptr;
        m_scratchSize = bytes;
    }
    m_scratchPointer = MemLock(m_scratch, 0);
    return m_scratchPointer;
}

void ZmfStreamCore::UnlockScratch()
{
    if (m_scratchPointer != nullptr)
        MemUnlock(m_scratch);
    m_scratchPointer = nullptr;
}

void ZmfStreamCore::FreeScratch()
{
    UnlockScratch();
    MemFreeHandle(&m_scratch);
    m_scratchSize = 0;
}
