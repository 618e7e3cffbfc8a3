#include "players/streamrec.h"

#include "foundation/mem.h"
#include "platform/system/globalmem.h"
#include "platform/system/mmio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string tempFolder()
{
    const char* env = std::getenv("VISTELLE_TEST_TMP");
    std::string folder;
    if (env != nullptr && *env != '\0') {
        folder = env;
        std::string command = "mkdir -p '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    } else {
        char pattern[] = "/tmp/vststrmXXXXXX";
        folder = mkdtemp(pattern);
    }
    return folder;
}

TEST(StreamRecTest, NullRecordAndUnknownKindFail)
{
    EXPECT_EQ(StrmOpen("x", 1, 1, nullptr), 0);
    StreamRec record;
    EXPECT_EQ(StrmOpen("x", 0x04, 1, &record), 0);
    EXPECT_EQ(record.flags, 0x04u);
    EXPECT_EQ(record.handle, 0u);
}

TEST(StreamRecTest, BorrowedHandleStartsWhereTheHandleStandsAndStaysOpen)
{
    MMIOINFO info;
    memset(&info, 0, sizeof info);
    info.fccIOProc = FOURCC_MEM;
    info.cchBuffer = 64;
    info.adwInfo[0] = 64;
    HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READWRITE | MMIO_CREATE | MMIO_ALLOCBUF);
    ASSERT_NE(mmio, nullptr);
    ASSERT_EQ(mmioWrite(mmio, "abc", 3), 3);
    StreamRec record;
    ASSERT_EQ(StrmOpen(mmio, 0x101, 1, &record), 1);
    EXPECT_EQ(record.startOffset, 3);
    EXPECT_EQ(record.write(record.handle, "de", 2), 2);
    EXPECT_EQ(record.seek(record.handle, 0, 1), 1);
    char got[2] = {};
    EXPECT_EQ(record.read(record.handle, got, 2), 2);
    EXPECT_EQ(std::string(got, 2), "bc");
    StrmClose(&record);
    EXPECT_EQ(record.handle, 0u);
    EXPECT_EQ(reinterpret_cast<HMMIO>(record.keptHandle), mmio);
    EXPECT_EQ(mmioSeek(mmio, 0, SEEK_CUR), 3);
    mmioClose(mmio, 0);
    EXPECT_EQ(StrmOpen(nullptr, 0x101, 1, &record), 0);
}

TEST(StreamRecTest, GlobalMemoryIsReadInPlaceAndWritingIntoMemoryIsRefused)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(block, nullptr);
    memcpy(GlobalLock(block), "wxyz", 4);
    GlobalUnlock(block);
    StreamRec record;
    ASSERT_EQ(StrmOpen(block, 0x80, 1, &record), 1);
    EXPECT_EQ(record.flags, 0x81u);
    char got[8] = {};
    EXPECT_EQ(record.read(record.handle, got, 8), 4);
    EXPECT_EQ(std::string(got), "wxyz");
    EXPECT_EQ(record.seek(record.handle, 2, -2), 2);
    StrmClose(&record);
    EXPECT_EQ(record.memory, block);
    EXPECT_EQ(StrmOpen(nullptr, 0x81, 1, &record), 0);
    EXPECT_EQ(StrmOpen(block, 0x81, 0, &record), 0);
    GlobalFree(block);
}

TEST(StreamRecTest, NamedFilesOfBothKindsWriteAndReadBack)
{
    const std::string folder = tempFolder();
    for (DWORD kind : {0x01u, 0x02u}) {
        const std::string name = folder + "/strm" + std::to_string(kind) + ".bin";
        StreamRec record;
        ASSERT_EQ(StrmOpen(name.c_str(), kind, 0, &record), 1) << kind;
        EXPECT_EQ(record.startOffset, 0);
        EXPECT_EQ(record.write(record.handle, "hello", 5), 5);
        StrmClose(&record);
        ASSERT_EQ(StrmOpen(name.c_str(), kind, 1, &record), 1) << kind;
        EXPECT_EQ(record.seek(record.handle, 2, 0), 5);
        EXPECT_EQ(record.seek(record.handle, 0, 1), 1);
        char got[8] = {};
        EXPECT_EQ(record.read(record.handle, got, 8), 4);
        EXPECT_EQ(std::string(got), "ello");
        StrmClose(&record);
        StrmClose(&record);
        EXPECT_EQ(StrmOpen((name + ".missing").c_str(), kind, 1, &record), 0) << kind;
    }
}

} // namespace
