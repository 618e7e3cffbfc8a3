// A growing memory file under a stream record, for writing a metafile and reading it back.
#pragma once

#include "foundation/mem.h"
#include "platform/system/mmio.h"
#include "players/streamrec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class ZmfMemFile {
public:
    ZmfMemFile()
    {
        MemInit();
        MMIOINFO info;
        memset(&info, 0, sizeof info);
        info.fccIOProc = FOURCC_MEM;
        info.cchBuffer = 256;
        info.adwInfo[0] = 256;
        m_mmio = mmioOpen(nullptr, &info, MMIO_READWRITE | MMIO_CREATE | MMIO_ALLOCBUF);
        EXPECT_NE(m_mmio, nullptr);
        EXPECT_EQ(StrmOpen(m_mmio, kStrmBorrowedHandle | kStrmKindMmio, 0, &m_stream), 1);
    }
    // A read-only file of exactly these bytes.
    explicit ZmfMemFile(std::vector<uint8_t> bytes) : m_fixed(std::move(bytes))
    {
        MemInit();
        MMIOINFO info;
        memset(&info, 0, sizeof info);
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = reinterpret_cast<HPSTR>(m_fixed.data());
        info.cchBuffer = static_cast<LONG>(m_fixed.size());
        m_mmio = mmioOpen(nullptr, &info, MMIO_READWRITE);
        EXPECT_NE(m_mmio, nullptr);
        EXPECT_EQ(StrmOpen(m_mmio, kStrmBorrowedHandle | kStrmKindMmio, 1, &m_stream), 1);
    }
    ~ZmfMemFile()
    {
        StrmClose(&m_stream);
        mmioClose(m_mmio, 0);
        MemTerm();
    }

    const StreamRec& Stream() const { return m_stream; }
    HMMIO Mmio() const { return m_mmio; }
    // The size of a read-only file made from bytes.
    int32_t FixedSize() const { return static_cast<int32_t>(m_fixed.size()); }

    // The first count bytes of the file; the position is restored.
    std::vector<uint8_t> Bytes(LONG count)
    {
        const LONG here = mmioSeek(m_mmio, 0, SEEK_CUR);
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        mmioSeek(m_mmio, 0, SEEK_SET);
        EXPECT_EQ(mmioRead(m_mmio, reinterpret_cast<HPSTR>(bytes.data()), count), count);
        mmioSeek(m_mmio, here, SEEK_SET);
        return bytes;
    }
    // Replaces the file's first bytes and rewinds.
    void Put(const std::vector<uint8_t>& bytes)
    {
        mmioSeek(m_mmio, 0, SEEK_SET);
        EXPECT_EQ(mmioWrite(m_mmio, reinterpret_cast<const char*>(bytes.data()), static_cast<LONG>(bytes.size())),
                  static_cast<LONG>(bytes.size()));
        mmioSeek(m_mmio, 0, SEEK_SET);
    }
    void Rewind(LONG position = 0) { mmioSeek(m_mmio, position, SEEK_SET); }

private:
    std::vector<uint8_t> m_fixed;
    HMMIO m_mmio = nullptr;
    StreamRec m_stream;
};
