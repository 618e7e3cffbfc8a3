// The clip-path filter on a memory device, which takes neither clip shapes nor clipped images:
// an image under a clip that is not a rectangle is laid as the one tile of a tiled fill, which is
// clipped like any fill.
#include "imaging/imgimage.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"

#include <gtest/gtest.h>

TEST(ClippedImages, AnImageUnderAPolygonClipIsDrawnAsATiledFillInsideTheClip)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    MemorySinkBlock block;
    UdxTestMemoryBlock(&block);
    WUdxHead* head = UdxOpen(UdxDeviceMemory, &block);
    ASSERT_NE(head, nullptr);
    // A red image over (0, 0)-(4000, 4000) under the triangle (0, 0), (4000, 0), (0, 4000).
    UdxImage* image = UdxTestSolidImage(8, 8, 255, 0, 0);
    ASSERT_NE(image, nullptr);
    POINT triangle[4] = {{0, 0}, {4000, 0}, {0, 4000}, {0, 0}};
    BYTE types[4] = {0x0C, 0x44, 0x44, 0x48};
    UdxClipShape clip = {};
    clip.kind = UdxClipPath;
    clip.path = {4, triangle, types, 0, 0};
    ASSERT_EQ(UdxPushClipShape(head, &clip, 1), UdxOk);
    const WorldRect rect = {0, 4000, 4000, 0};
    const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(UdxDrawBitmap(head, &pair, image, 5, &rect, nullptr, nullptr, 0, 0), UdxOk);
    EXPECT_EQ(UdxPopClipShape(head), UdxOk);
    UdxReleaseImage(image);
    const ImgImage* target = static_cast<WUdxMemorySink*>(head->FindLast())->GetTargetImage();
    // Inside the triangle (row 0 at the bottom) and beyond its long side.
    EXPECT_EQ(UdxTestPixel(target, 5, 5), "ff0000");
    EXPECT_EQ(UdxTestPixel(target, 30, 5), "ff0000");
    EXPECT_EQ(UdxTestPixel(target, 35, 35), "ffffff");
    EXPECT_EQ(UdxTestPixel(target, 25, 25), "ffffff");
    UdxClose(head);
    if (block.image)
        ImgDestroy(block.image);
}
