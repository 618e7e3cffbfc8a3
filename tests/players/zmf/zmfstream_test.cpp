#include "players/zmf/zmfformat.h"
#include "players/zmf/zmfinputstream.h"
#include "players/zmf/zmfoutstream.h"
#include "zmf_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<uint8_t> text(const char* bytes, size_t count)
{
    return std::vector<uint8_t>(bytes, bytes + count);
}

// A plain chunk of five data bytes inside a LIST, written by hand (platform code 2) and
// through the platform's chunk calls (code 0): both give the same bytes.
TEST(ZmfOutStreamTest, OddChunkIsPaddedAndSizedTheSameByHandAndByPlatform)
{
    const std::vector<uint8_t> expected = {
        'L', 'I', 'S', 'T', 18, 0, 0, 0, 'i', 'n', 'd', 'x',
        'x', 't', 'n', 't', 5, 0, 0, 0, 1, 2, 3, 4, 5, 0};
    for (int platform : {0, 2}) {
        ZmfMemFile file;
        {
            ZmfOutStream out(file.Stream(), platform);
            int32_t listOffset = 99, chunkOffset = 99;
            ASSERT_EQ(out.CreateList(kZmfChunkIndex, &listOffset), kZmfOk);
            ASSERT_EQ(out.CreateChunk(kZmfChunkExtent, &chunkOffset), kZmfOk);
            const uint8_t data[5] = {1, 2, 3, 4, 5};
            ASSERT_EQ(out.WriteBytes(data, 5), kZmfOk);
            ASSERT_EQ(out.CloseChunk(kZmfChunkExtent), kZmfOk);
            ASSERT_EQ(out.CloseChunk(kZmfChunkIndex), kZmfOk);
            EXPECT_EQ(listOffset, 0);
            EXPECT_EQ(chunkOffset, 12);
            EXPECT_EQ(out.Tell(), 26);
        }
        EXPECT_EQ(file.Bytes(26), expected) << "platform " << platform;
    }
}

TEST(ZmfInputStreamTest, LeavingAnOddChunkSkipsItsPadByte)
{
    ZmfMemFile file;
    file.Put({'x', 't', 'n', 't', 5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 'A', 'B'});
    ZmfInputStream in(file.Stream(), 0);
    ASSERT_EQ(in.EnterChunk(kZmfChunkExtent, -1), kZmfOk);
    uint8_t first = 0;
    ASSERT_EQ(in.ReadU8(&first), kZmfOk);
    EXPECT_EQ(first, 1);
    ASSERT_EQ(in.LeaveChunk(kZmfChunkExtent), kZmfOk);
    EXPECT_EQ(in.Tell(), 14);
    EXPECT_EQ(in.LeaveChunk(kZmfChunkExtent), kZmfUnreadable);
}

TEST(ZmfOutStreamTest, PositionsAreRelativeToWhereTheStreamStarted)
{
    ZmfMemFile file;
    ASSERT_EQ(mmioWrite(file.Mmio(), "0123456", 7), 7);
    int32_t offset = -5;
    {
        ZmfOutStream out(file.Stream(), 2);
        EXPECT_EQ(out.Tell(), 0);
        ASSERT_EQ(out.CreateChunk(kZmfChunkExtent, &offset), kZmfOk);
        ASSERT_EQ(out.WriteI32(-2), kZmfOk);
        ASSERT_EQ(out.CloseChunk(kZmfChunkExtent), kZmfOk);
        EXPECT_EQ(out.Tell(), 12);
        EXPECT_EQ(out.Seek(4), 4);
    }
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(file.Bytes(19), text("0123456xtnt\4\0\0\0\xFE\xFF\xFF\xFF", 19));
}

TEST(ZmfOutStreamTest, PlatformFourWritesRifxWithReversedNumbers)
{
    ZmfMemFile file;
    {
        ZmfOutStream out(file.Stream(), 4);
        ASSERT_EQ(out.CreateForm(kZmfChunkForm, nullptr), kZmfOk);
        ASSERT_EQ(out.WriteU16(0x1234), kZmfOk);
        ASSERT_EQ(out.WriteU32(0x01020304), kZmfOk);
        ASSERT_EQ(out.WriteF64(1.0), kZmfOk);
        ASSERT_EQ(out.WriteCountedText("ab", 2), kZmfOk);
        ASSERT_EQ(out.CloseChunk(kZmfChunkForm), kZmfOk);
    }
    EXPECT_EQ(file.Bytes(30), text("RIFX\0\0\0\x16ZMX1\x12\x34\1\2\3\4\x3F\xF0\0\0\0\0\0\0\0\2ab", 30));
}

TEST(ZmfOutStreamTest, OtherPlatformCodesSwapUnderRiff)
{
    ZmfMemFile file;
    {
        ZmfOutStream out(file.Stream(), 7);
        ASSERT_EQ(out.CreateForm(kZmfChunkForm, nullptr), kZmfOk);
        ASSERT_EQ(out.WriteU16(0x1234), kZmfOk);
        ASSERT_EQ(out.CloseChunk(kZmfChunkForm), kZmfOk);
    }
    EXPECT_EQ(file.Bytes(14), text("RIFF\0\0\0\6ZMX1\x12\x34", 14));
}

TEST(ZmfOutStreamTest, ClosingAnotherKindThanTheTopFails)
{
    ZmfMemFile file;
    ZmfOutStream out(file.Stream(), 2);
    ASSERT_EQ(out.CreateChunk(kZmfChunkPage, nullptr), kZmfOk);
    EXPECT_EQ(out.CloseChunk(kZmfChunkProcedure), kZmfWriteFailed);
    EXPECT_EQ(out.OpenChunks(), 0);
    EXPECT_EQ(out.CloseChunk(kZmfChunkPage), kZmfWriteFailed);
}

TEST(ZmfInputStreamTest, SwappedStreamReadsBigEndianValues)
{
    ZmfMemFile file({0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0x34, 0x12});
    ZmfInputStream in(file.Stream(), 1);
    uint16_t shortValue = 0;
    uint32_t longValue = 0;
    ASSERT_EQ(in.ReadU16(&shortValue, 1), kZmfOk);
    ASSERT_EQ(in.ReadU32(&longValue, 1), kZmfOk);
    EXPECT_EQ(shortValue, 0x1234);
    EXPECT_EQ(longValue, 0x01020304u);
    ASSERT_EQ(in.SetByteOrder(kZmfPlatformWindows), kZmfOk);
    ASSERT_EQ(in.ReadU16(&shortValue, 1), kZmfOk);
    EXPECT_EQ(shortValue, 0x1234);
    EXPECT_EQ(in.ReadU16(&shortValue, 1), kZmfUnreadable);
}

TEST(ZmfInputStreamTest, SwappedReadOfManyShortsIsSplit)
{
    ZmfMemFile file;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes.push_back(static_cast<uint8_t>(i >> 8));
        bytes.push_back(static_cast<uint8_t>(i));
    }
    file.Put(bytes);
    ZmfInputStream in(file.Stream(), 1);
    std::vector<uint16_t> values(20000);
    ASSERT_EQ(in.ReadU16(values.data(), 20000), kZmfOk);
    EXPECT_EQ(values[16383], 16383);
    EXPECT_EQ(values[19999], 19999);
}

TEST(ZmfInputStreamTest, CountedStrings)
{
    struct Case {
        const char* name;
        std::string stored;
        int capacity;
        std::string inBuffer;
    };
    const Case cases[] = {
        {"empty", "", 32, ""},
        {"fits", "Arial", 32, "Arial"},
        {"cut", std::string(40, 'n'), 32, std::string(31, 'n')},
        {"exactly capacity", std::string(32, 'x'), 32, std::string(31, 'x')},
    };
    for (const Case& c : cases) {
        ZmfMemFile file;
        std::vector<uint8_t> bytes = {static_cast<uint8_t>(c.stored.size()), 0};
        bytes.insert(bytes.end(), c.stored.begin(), c.stored.end());
        bytes.push_back('Z');
        file.Put(bytes);
        ZmfInputStream in(file.Stream(), 0);
        char buffer[32];
        std::string whole;
        ASSERT_EQ(in.ReadCountedString(buffer, c.capacity, &whole), kZmfOk) << c.name;
        EXPECT_EQ(std::string(buffer), c.inBuffer) << c.name;
        EXPECT_EQ(whole, c.stored) << c.name;
        uint8_t next = 0;
        ASSERT_EQ(in.ReadU8(&next), kZmfOk);
        EXPECT_EQ(next, 'Z') << c.name;
    }
}

TEST(ZmfInputStreamTest, CountedStringLongerThanTheFileFails)
{
    ZmfMemFile file({10, 0, 'a', 'b'});
    ZmfInputStream in(file.Stream(), 0);
    char buffer[8] = "junk";
    std::string whole = "old";
    EXPECT_EQ(in.ReadCountedString(buffer, 8, &whole), kZmfUnreadable);
    EXPECT_EQ(whole, "");
    EXPECT_EQ(std::string(buffer), "");
}

TEST(ZmfInputStreamTest, EnteringChecksCodesAndTypes)
{
    ZmfMemFile file({'R', 'I', 'F', 'X', 0, 0, 0, 4, 'Z', 'M', 'X', '1',
                     'L', 'I', 'S', 'T', 4, 0, 0, 0, 'i', 'n', 'd', 'x'});
    {
        ZmfInputStream in(file.Stream(), 0);
        // A reader accepts either outer code for the form.
        EXPECT_EQ(in.EnterList(kZmfChunkForm, 0), kZmfOk);
        EXPECT_EQ(in.EnterList(kZmfChunkInfo, 12), kZmfUnreadable);
        EXPECT_EQ(in.EnterChunk(kZmfChunkIndex, 12), kZmfUnreadable);
        EXPECT_EQ(in.EnterList(kZmfChunkIndex, 12), kZmfOk);
        EXPECT_EQ(in.LeaveChunk(kZmfChunkIndex), kZmfOk);
        EXPECT_EQ(in.Tell(), 24);
        EXPECT_EQ(in.EnterChunk(kZmfChunkPage, 100000), kZmfUnreadable);
    }
}

TEST(ZmfInputStreamTest, CopyToFileCopiesExactlyAndZeroCopiesNothing)
{
    ZmfMemFile source;
    std::vector<uint8_t> bytes(10000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    source.Put(bytes);
    ZmfMemFile target;
    ZmfInputStream in(source.Stream(), 0);
    EXPECT_EQ(in.CopyToFile(target.Mmio(), 0), kZmfOk);
    EXPECT_EQ(mmioSeek(target.Mmio(), 0, SEEK_CUR), 0);
    ASSERT_EQ(in.CopyToFile(target.Mmio(), 9000), kZmfOk);
    EXPECT_EQ(mmioSeek(target.Mmio(), 0, SEEK_CUR), 9000);
    EXPECT_EQ(target.Bytes(9000), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9000));
}

TEST(ZmfOutStreamTest, CopyFromMmioStopsAtTheSourceEnd)
{
    ZmfMemFile source;
    source.Put({1, 2, 3});
    ZmfMemFile target;
    ZmfOutStream out(target.Stream(), 2);
    ASSERT_EQ(out.CopyFromMmio(source.Mmio(), 3), kZmfOk);
    EXPECT_EQ(out.Tell(), 3);
    EXPECT_EQ(target.Bytes(3), (std::vector<uint8_t>{1, 2, 3}));
}

} // namespace
