// Image blocks of temporary storage: the header types and sizes of stream blocks, their copies
// with the second reserved word cleared, plain streams copied whole, raw images written by the
// image engine, and the blocks refused.
#include "players/imgblock.h"

#include "foundation/tmp.h"
#include "imaging/imgimage.h"
#include "imaging/imgstream.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ImgBlockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TmpStartup(), 1); }
    void TearDown() override
    {
        for (HMMIO m : m_files)
            mmioClose(m, 0);
        TmpShutdown();
    }

    // A stream block over a memory file holding the bytes.
    int streamBlock(const std::string& bytes)
    {
        m_buffers.push_back(bytes);
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = m_buffers.back().data();
        info.cchBuffer = LONG(bytes.size());
        HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READ);
        m_files.push_back(mmio);
        return TmpRegisterMmio(mmio);
    }

    // Copies the block into a memory file; the bytes written, or "failed".
    std::string copy(int block)
    {
        std::string out(1 << 16, '\0');
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = out.data();
        info.cchBuffer = LONG(out.size());
        HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READWRITE);
        mmioWrite(mmio, "xy", 2); // the copy goes where the destination stands
        DWORD written = 0;
        int ok = ImgBlockCopy(mmio, block, &written);
        LONG end = mmioSeek(mmio, 0, SEEK_CUR);
        mmioClose(mmio, 0);
        if (!ok)
            return "failed";
        EXPECT_EQ(LONG(written), end - 2);
        return out.substr(2, written);
    }

    UdxTestConfiguration m_configuration;
    std::vector<std::string> m_buffers;
    std::vector<HMMIO> m_files;
};

std::string header(const char* type, std::vector<uint8_t> size, uint8_t reserved2 = 0x77)
{
    std::string h = type;
    h.append(size.begin(), size.end());
    h += std::string{'\x11', '\x22', char(reserved2), char(reserved2)};
    h += std::string("\x0e\0\0\0", 4);
    return h;
}

TEST_F(ImgBlockTest, StreamBlocksByTheirTypeWord)
{
    const std::string body(20, 'd');
    struct Case {
        const char* name;
        std::string bytes;
        int info;
        WORD type;
        DWORD size; // 0: left unset
        std::string copied;
    };
    const Case cases[] = {
        {"bitmap file", header("BM", {34, 0, 0, 0}) + body + "tail", 1, kImgBlockBitmap, 34,
         header("BM", {34, 0, 0, 0}, 0) + body},
        {"pixel map size big-endian", header("PM", {0, 0, 0, 34}) + body, 1, kImgBlockPixelMap, 34,
         header("PM", {0, 0, 0, 34}, 0) + body},
        {"pixel map of 256 bytes", header("PM", {0, 0, 1, 0}), 1, kImgBlockPixelMap, 256, "failed"},
        {"bitmap of exactly its header", header("BM", {14, 0, 0, 0}), 1, kImgBlockBitmap, 14, "failed"},
        {"size past the stream", header("RI", {200, 0, 0, 0}) + body, 1, kImgBlockRawImage, 200, "failed"},
        {"plain text copied whole", "plain text of some length", 1, WORD('p' | 'l' << 8), 0,
         "plain text of some length"},
        {"shorter than a header", "short", 0, 0, 0, "failed"},
    };
    for (const Case& c : cases) {
        int block = streamBlock(c.bytes);
        ASSERT_NE(block, 0) << c.name;
        WORD type = 0;
        DWORD size = 0;
        EXPECT_EQ(ImgBlockInfo(block, &type, &size), c.info) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        EXPECT_EQ(copy(block), c.copied) << c.name;
    }
}

TEST_F(ImgBlockTest, RawImageObjectsAreWrittenByTheImageEngine)
{
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, 3, 2, 72000, 72000);
    ASSERT_NE(image, nullptr);
    int block = TmpRegisterObject(0, image, 64);
    ASSERT_NE(block, 0);
    ASSERT_EQ(TmpSetUserValue(block, kImgBlockRawImage), 1);
    WORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(ImgBlockInfo(block, &type, &size), 1);
    EXPECT_EQ(type, kImgBlockRawImage);
    std::string copied = copy(block);
    EXPECT_EQ(copied.size(), size);
    EXPECT_EQ(copied.substr(0, 2), "RI");

    // Another tag, or an image wider than 65535 pixels, is refused.
    ASSERT_EQ(TmpSetUserValue(block, 0x1234), 1);
    EXPECT_EQ(ImgBlockInfo(block, &type, &size), 0);
    ASSERT_EQ(TmpSetUserValue(block, kImgBlockRawImage), 1);
    image->width = 70000;
    EXPECT_EQ(ImgBlockInfo(block, &type, &size), 0);
    EXPECT_EQ(copy(block), "failed");
    image->width = 3;
    ImgDestroy(image);
}

} // namespace
