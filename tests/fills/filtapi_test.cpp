// Native drawing files read for vector patterns: the page bounds of versions 501 and 600, the
// preview bitmap of every version, and files that are not native or whose chunks overrun.
#include "fills/filtapi.h"

#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "imaging/imgimage.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "tests/fills/nativefiles.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace nativefiles;

// A 4 x 4 24-bit bitmap: a red border around a green middle, bottom row first.
Bytes dib(uint32_t headerSize = 40)
{
    Bytes header = u32(headerSize) + u32(4) + u32(4) + u16(1) + u16(24) + u32(0) + u32(0) + u32(0) + u32(0) +
                   u32(0) + u32(0);
    header.resize(headerSize, '\0');
    Bytes bits;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            bits += (x == 0 || x == 3 || y == 0 || y == 3) ? Bytes{0, 0, char(255)} : Bytes{0, char(255), 0};
    return header + bits;
}

class FiltApiTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        MemInit();
    }
    void TearDown() override
    {
        MemTerm();
        DriveTest::TearDown();
    }
    // Writes the file and answers its Windows name.
    std::string file(const Bytes& bytes)
    {
        testing_support::WriteHostFile(host("pattern.tsl"), bytes);
        return "D:\\pattern.tsl";
    }
    // A name block naming the file.
    MemHandle nameBlock(const std::string& name)
    {
        MemHandle block = MemAlloc(0, 0, FILL_PATTERN_OBJECT_SIZE);
        std::memcpy(MemLock(block, 0), name.c_str(), name.size() + 1);
        MemUnlock(block);
        return block;
    }
    // Whether the file has a preview, taken as an image.
    bool hasPreview(const std::string& name)
    {
        MemHandle block = nameBlock(name);
        ImgImage* image = nullptr;
        EXPECT_EQ(FiltApiDrawPreview(block, nullptr, nullptr, 0, &image), 1);
        MemFree(block);
        const bool found = image != nullptr;
        if (image)
            ImgDestroy(image);
        return found;
    }
};

TEST_F(FiltApiTest, BoundsAndPreviewsByVersion)
{
    const Bytes bounds501 = list("doc ", chunk("ptrt", u16(100) + u16(200) + u16(300) + u16(400)));
    const Bytes bounds600 = list("doc ", chunk("ptrt", u32(10) + u32(uint32_t(-20)) + u32(30) + u32(40) + u32(99)));
    const Bytes display = chunk("DISP", u32(8) + dib());
    struct Case {
        const char* name;
        Bytes bytes;
        bool bounds;
        std::vector<LONG> rect;
        bool preview;
    };
    const Case cases[] = {
        {"501 with bounds", riff("TSL5", chunk("junk", "abc") + bounds501 + display), true, {25400, 50800, 76200, 101600}, true},
        {"600 with bounds", riff("tst6", display + bounds600), true, {10, -20, 30, 40}, true},
        {"404 preview only", riff("TSL4", display + bounds501), false, {}, true},
        {"300 page preview", riff("TSL ", list("page", chunk("imhd", Bytes(14, 'x') + dib()))), false, {}, true},
        {"another form", riff("WAVE", display + bounds501), false, {}, false},
        {"DISP not 8", riff("TSL5", chunk("DISP", u32(9) + dib()) + bounds501), true, {25400, 50800, 76200, 101600}, false},
        {"short header completed", riff("tsl6", chunk("DISP", u32(8) + dib(16))), false, {}, true},
        {"ptrt too short", riff("tsl6", list("doc ", chunk("ptrt", u32(1) + u32(2)))), false, {}, false},
        {"chunk past its parent", riff("TSL5", Bytes("DISP", 4) + u32(4000) + u32(8) + dib()), false, {}, false},
        {"list past its parent", riff("TSL5", Bytes("LIST", 4) + u32(40) + "doc " + chunk("ptrt", u32(1))), false, {}, false},
        {"bitmap past its chunk", riff("TSL5", chunk("DISP", u32(8) + dib().substr(0, 60))), false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = file(c.bytes);
        LONG rect[4] = {7, 7, 7, 7};
        EXPECT_EQ(FiltApiReadBounds(name.c_str(), rect) != FALSE, c.bounds);
        if (c.bounds)
            EXPECT_EQ(std::vector<LONG>(rect, rect + 4), c.rect);
        else
            EXPECT_EQ(std::vector<LONG>(rect, rect + 4), (std::vector<LONG>{7, 7, 7, 7})) << "left unchanged";
        EXPECT_EQ(hasPreview(name), c.preview);
    }
    EXPECT_FALSE(FiltApiReadBounds("D:\\missing.tsl", nullptr));
}

// Drawn, the preview fills the rectangle inset by 2 pixels without its own 1-pixel border, on
// white inside a 1-pixel margin; a file without preview draws only the white.
TEST_F(FiltApiTest, APreviewIsDrawnWithoutItsBorder)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all = {0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    MemHandle block = nameBlock(file(riff("TSL4", chunk("DISP", u32(8) + dib()))));
    EXPECT_EQ(FiltApiDrawPreview(block, dc, &all, 1, nullptr), 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "the margin";
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0, 255, 0)) << "the bitmap's middle only";
    EXPECT_EQ(GetPixel(dc, 17, 17), RGB(0, 255, 0));
    MemFree(block);
    block = nameBlock(file(riff("WAVE", Bytes())));
    EXPECT_EQ(FiltApiDrawPreview(block, dc, &all, 1, nullptr), 0);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
    MemFree(block);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
