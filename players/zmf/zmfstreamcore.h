// What the metafile's output and input streams share: the chunk I/O with its optional
// byte-order layer, the stack of open chunks, positions relative to where the stream started,
// typed values in the stream's byte order, and a scratch block for bulk copies.
#pragma once

#include "foundation/mem.h"
#include "players/zmf/zmfbyteswapper.h"
#include "players/zmf/zmfchunkio.h"
#include "players/zmf/zmfstack.h"

#include <memory>

class ZmfStreamCore {
public:
    ZmfStreamCore(const StreamRec& stream, int chunkByteOrderOption);
    ~ZmfStreamCore();
    ZmfStreamCore(const ZmfStreamCore&) = delete;
    ZmfStreamCore& operator=(const ZmfStreamCore&) = delete;

    // Position relative to the stream's start.
    LONG Tell();
    // Moves to start + position; the new position relative to the start (-1 style failures
    // come back as a different value than asked).
    LONG Seek(LONG position);

    // Position of the end of the underlying stream relative to the start, the position kept;
    // -1 when it cannot be had.
    LONG Length();

    bool Swapped() const { return m_swapper != nullptr; }
    ZmfChunkIO* ChunkIO() const { return m_chunkIO.get(); }
    LONG StartOffset() const { return m_startOffset; }
    int OpenChunks() const { return m_chunks.Count(); }

    // The locked scratch block when one is locked; else at least max(size, 8192) bytes.
    void* GetScratch(DWORD size);
    void UnlockScratch();
    void FreeScratch();

protected:
    // Installs or drops the byte-order layer.
    bool setSwapped(bool swapped);
    // Encodes or decodes count values of width bytes in the stream's byte order.
    int writeValues(const void* values, int width, int count, int failure);
    int readValues(void* values, int width, int count, int failure);
    bool pushChunk(MMCKINFO* chunk);
    MMCKINFO* popChunk();

    std::unique_ptr<ZmfMmioChunkIO> m_chunkIO;
    std::unique_ptr<ZmfByteSwapper> m_swapper;
    ZmfStack m_chunks;
    LONG m_startOffset = 0;

private:
    DWORD m_scratchSize = 0;
    MemHandle m_scratch = 0;
    void* m_scratchPointer = nullptr;
};
