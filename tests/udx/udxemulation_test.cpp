// The emulation filter's fills on a device that paints bitmap fills but not pattern fills of its
// own: two-colour patterns go to its banded bitmap fill, anything it cannot read is middle grey.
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

} // namespace

TEST(EmulatedFills, TwoColourPatternsAreLaidAsBandedBitmapsOrGreyWhenUnreadable)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    // 40 x 40 pixels over (0, 0)-(4000, 4000); tiles of 2000 units (20 pixels) inside 0..3000.
    const POINT square[5] = {{0, 3000}, {3000, 3000}, {3000, 0}, {0, 0}, {0, 3000}};
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    const WorldRect bounds = {0, 3000, 3000, 0};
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
        MemorySinkBlock block = {};
        block.createMode = 1;
        block.kind = MemorySinkRgb;
        block.width = block.height = 40;
        block.xResolution = block.yResolution = 96;
        block.worldRect = {0, 4000, 4000, 0};
        block.fountainSteps = 10;
        block.miterLimit = 45000000;
        block.ditherMode = 3;
        WUdxHead* head = UdxOpen(UdxDeviceMemory, &block);
        ASSERT_NE(head, nullptr);
        FillTwoColorPattern pattern = {};
        pattern.header.type = FillTypeTwoColorPattern;
        pattern.pattern = halfPatternBlock(c.bitsPerPixel);
        ASSERT_NE(pattern.pattern, 0u);
        pattern.tile.tileWidth = pattern.tile.tileHeight = 2000;
        pattern.foreground = UdxTestRgb(255, 0, 0);
        pattern.background = UdxTestRgb(0, 0, 255);
        const UdxAttributePair pair = {&pattern.header, nullptr, nullptr, 0, nullptr};
        EXPECT_EQ(head->DrawPath(&pair, 5, square, types, &bounds, nullptr), UdxOk);
        const ImgImage* image = static_cast<WUdxMemorySink*>(head->FindLast())->GetTargetImage();
        EXPECT_EQ(UdxTestPixel(image, 5, 5), c.left);
        EXPECT_EQ(UdxTestPixel(image, 15, 5), c.right);
        EXPECT_EQ(UdxTestPixel(image, 25, 25), c.left);
        EXPECT_EQ(UdxTestPixel(image, 35, 5), "ffffff");
        UdxClose(head);
        if (block.image)
            ImgDestroy(block.image);
        MemFree(pattern.pattern);
    }
}
