// The emulation filter's fills on a device that paints bitmap fills but not pattern or fountain
// fills of its own: two-colour patterns go to its banded bitmap fill, fountains are painted as
// bands of their step colours, anything it cannot read is middle grey.
#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "imaging/imgimage.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udxmemorysink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// An 8 x 8 pattern block whose left four columns are clear bits, with the given bit depth.
MemHandle halfPatternBlock(WORD bitsPerPixel)
{
    const MemHandle block = MemAlloc(0, 0, 48 + 2 * 8);
    auto* p = static_cast<BYTE*>(MemLock(block, 0));
    if (!p)
        return 0;
    const DWORD headerSize = 40;
    const LONG side = 8;
    const WORD planes = 1;
    std::memcpy(p, &headerSize, 4);
    std::memcpy(p + 4, &side, 4);
    std::memcpy(p + 8, &side, 4);
    std::memcpy(p + 12, &planes, 2);
    std::memcpy(p + 14, &bitsPerPixel, 2);
    for (int row = 0; row < 8; ++row)
        p[48 + row * 2] = 0x0F;
    return block;
}

// The test memory pipeline and the square (0, 0)-(3000, 3000) to fill.
class EmulatedFills : public ::testing::Test {
protected:
    void TearDown() override { close(); }
    WUdxHead* open()
    {
        close();
        UdxTestMemoryBlock(&m_block);
        m_head = UdxOpen(UdxDeviceMemory, &m_block);
        return m_head;
    }
    void close()
    {
        if (m_head)
            UdxClose(m_head);
        m_head = nullptr;
        if (m_block.image)
            ImgDestroy(m_block.image);
        m_block.image = nullptr;
    }
    // Fills the square with the fill; the pipeline's image, or null when the drawing failed.
    const ImgImage* fillSquare(const FillRecord* fill)
    {
        static const POINT square[5] = {{0, 3000}, {3000, 3000}, {3000, 0}, {0, 0}, {0, 3000}};
        static const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
        const WorldRect bounds = {0, 3000, 3000, 0};
        const UdxAttributePair pair = {fill, nullptr, nullptr, 0, nullptr};
        if (m_head->DrawPath(&pair, 5, square, types, &bounds, nullptr) != UdxOk)
            return nullptr;
        return static_cast<WUdxMemorySink*>(m_head->FindLast())->GetTargetImage();
    }

    UdxTestLibrary m_library;
    MemorySinkBlock m_block = {};
    WUdxHead* m_head = nullptr;
};

} // namespace

TEST_F(EmulatedFills, FountainsArePaintedAsBandsOfTheirStepColours)
{
    ASSERT_TRUE(m_library.IsStarted());
    struct Case {
        const char* name;
        WORD kind;
        long x1, y1; // two pixels inside the object
        const char* first;
        long x2, y2;
        const char* second;
    };
    const Case cases[] = {
        {"linear: a half for each step across the angle", 1, 5, 15, "00ff00", 25, 15, "0000ff"},
        {"radial: the first step outside, the last at the centre", 2, 1, 1, "00ff00", 15, 15, "0000ff"},
        {"square: the first step at the edge, the last at the centre", 4, 15, 1, "00ff00", 15, 15, "0000ff"},
        {"conical: the first step on the far side of the angle", 3, 5, 15, "00ff00", 25, 15, "0000ff"},
        {"an unknown kind is middle grey", 9, 5, 15, "808080", 25, 15, "808080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        FillFountain fountain = {};
        fountain.header.type = FillTypeFountain;
        fountain.kind = c.kind;
        fountain.steps = 2;
        fountain.stopCount = 2;
        fountain.stops[0].color = UdxTestRgb(0, 255, 0);
        fountain.stops[1].color = UdxTestRgb(0, 0, 255);
        fountain.stops[1].position = 100;
        const ImgImage* image = fillSquare(&fountain.header);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(UdxTestPixel(image, c.x1, c.y1), c.first);
        EXPECT_EQ(UdxTestPixel(image, c.x2, c.y2), c.second);
        // Nothing is painted outside the object.
        EXPECT_EQ(UdxTestPixel(image, 35, 35), "ffffff");
    }
}

TEST_F(EmulatedFills, TwoColourPatternsAreLaidAsBandedBitmapsOrGreyWhenUnreadable)
{
    ASSERT_TRUE(m_library.IsStarted());
    // Tiles of 2000 units (20 pixels) inside 0..3000.
    struct Case {
        const char* name;
        WORD bitsPerPixel;
        const char* left;  // of each tile
        const char* right;
    };
    const Case cases[] = {{"1-bit pattern", 1, "ff0000", "0000ff"},
                          {"a pattern of another depth is not read", 8, "808080", "808080"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(open(), nullptr);
        FillTwoColorPattern pattern = {};
        pattern.header.type = FillTypeTwoColorPattern;
        pattern.pattern = halfPatternBlock(c.bitsPerPixel);
        ASSERT_NE(pattern.pattern, 0u);
        pattern.tile.tileWidth = pattern.tile.tileHeight = 2000;
        pattern.foreground = UdxTestRgb(255, 0, 0);
        pattern.background = UdxTestRgb(0, 0, 255);
        const ImgImage* image = fillSquare(&pattern.header);
        MemFree(pattern.pattern);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(UdxTestPixel(image, 5, 5), c.left);
        EXPECT_EQ(UdxTestPixel(image, 15, 5), c.right);
        EXPECT_EQ(UdxTestPixel(image, 25, 25), c.left);
        EXPECT_EQ(UdxTestPixel(image, 35, 5), "ffffff");
    }
}
