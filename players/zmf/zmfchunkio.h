// RIFF chunk I/O over a stream record: chunks are created, entered and left either through
// the platform's multimedia chunk calls or by hand through the record's read, seek and write
// procedures. Every open chunk has a chunk information record (MMCKINFO) allocated by the
// create and enter calls and freed by Leave; whoever keeps it on a chunk stack owns it.
#pragma once

#include "platform/system/mmio.h"
#include "players/streamrec.h"

#include <cstdint>

class ZmfByteSwapper;

class ZmfChunkIO {
public:
    // byteOrderOption is the writer's platform code: 4 selects the outer code "RIFX".
    ZmfChunkIO(const StreamRec& stream, int byteOrderOption);
    virtual ~ZmfChunkIO() = default;
    ZmfChunkIO(const ZmfChunkIO&) = delete;
    ZmfChunkIO& operator=(const ZmfChunkIO&) = delete;

    // Writes a chunk header at the current position: with an outer code, that code, a zero
    // size and the kind's code as type; without, the kind's code and a zero size.
    virtual MMCKINFO* WriteHeader(FOURCC outerCode, int kind);
    // Reads the chunk header at the current position and accepts it when it is a chunk of code
    // (or, for a RIFF form or LIST, of form type type). Null on a mismatch or short read.
    virtual MMCKINFO* Enter(const MMCKINFO* parent, FOURCC code, FOURCC type);
    bool BelongsTo(const MMCKINFO* chunk, int kind) const;
    LONG HeaderPosition(const MMCKINFO* chunk) const;
    LONG Tell();
    virtual MMCKINFO* CreateForm(int kind);
    virtual MMCKINFO* CreateList(int kind);
    virtual MMCKINFO* CreateChunk(int kind);
    MMCKINFO* EnterChunk(int kind);
    MMCKINFO* EnterList(int kind);
    MMCKINFO* EnterForm(int kind);
    // Leaves a chunk and frees its record. A chunk being written gets its size (and an odd
    // size a pad byte); a chunk being read is skipped with its pad byte. 0 or 301.
    virtual int Leave(MMCKINFO* chunk);
    LONG Seek(LONG offset, int origin);
    LONG Read(void* buffer, LONG count);
    LONG Write(const void* buffer, LONG count);
    // Chunk sizes pass through swapper while one is set (null removes it).
    virtual void SetSwapper(ZmfByteSwapper* swapper);

    FOURCC OuterCode() const { return m_outerCode; }

protected:
    StreamRec m_stream;
    ZmfByteSwapper* m_swapper = nullptr;
    FOURCC m_outerCode;
    FOURCC m_listCode = FOURCC_LIST;
    bool m_forceHandMade = false;
    bool m_handMade = true;

private:
    bool writeSize(DWORD size);
    bool readSize(DWORD* size);
};

// The variant that uses the platform's multimedia chunk calls when the byte-order option is 0
// and the stream is a multimedia handle; otherwise it works by hand like the base class.
class ZmfMmioChunkIO : public ZmfChunkIO {
public:
    ZmfMmioChunkIO(const StreamRec& stream, int byteOrderOption);

    MMCKINFO* Enter(const MMCKINFO* parent, FOURCC code, FOURCC type) override;
    MMCKINFO* CreateForm(int kind) override;
    MMCKINFO* CreateList(int kind) override;
    MMCKINFO* CreateChunk(int kind) override;
    int Leave(MMCKINFO* chunk) override;
    // Installing a swapper forces hand-made chunks.
    void SetSwapper(ZmfByteSwapper* swapper) override;
    // Flushes the multimedia buffer. 0 or 301.
    int Flush();

    bool UsesPlatformChunks() const { return !m_handMade; }

private:
    MMCKINFO* create(int kind, UINT flags);
    HMMIO mmio() const { return reinterpret_cast<HMMIO>(m_stream.handle); }
};
