// The clip-path filter on a memory device, which takes neither clip shapes nor clipped images:
// an image under a clip that is not a rectangle is laid as the one tile of a tiled fill, which is
// clipped like any fill; outlines under a band are cut at the band without gaining its edges. And
// what the device behind the filter refuses is no success.
#include "fills/fillrecords.h"
#include "imaging/imgimage.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxclipfilter.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"
#include "udx/udxsink.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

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

namespace {

struct Pixel {
    long x;
    long y;
};

} // namespace

// A hairline square outline (550, 550)-(3450, 3450) under a band across its middle: the sides
// inside the band are drawn up to its edges, the parts outside and the band's own edges are not.
TEST(ClippedOutlines, AHairlineUnderABandIsCutAtTheBandWithoutItsEdges)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    struct Case {
        const char* name;
        UdxClipShape band;
        std::vector<Pixel> inked;
        std::vector<Pixel> blank;
    };
    UdxClipShape xBand = {};
    xBand.kind = UdxClipXBand;
    xBand.xBand = {1000, 3000};
    UdxClipShape yBand = {};
    yBand.kind = UdxClipYBand;
    yBand.yBand = {1000, 3000};
    // Pixels are 100 units, row 0 at the bottom; the square's sides lie in rows and columns 5 and
    // 34, the band's edges between columns (or rows) 9 and 10 and between 29 and 30.
    const Case cases[] = {
        {"x band",
         xBand,
         {{11, 5}, {15, 5}, {25, 34}, {28, 34}},
         {{7, 5}, {32, 34}, {5, 20}, {34, 20}, {9, 20}, {10, 20}, {29, 20}, {30, 20}, {20, 20}}},
        {"y band",
         yBand,
         {{5, 11}, {5, 15}, {34, 25}, {34, 28}},
         {{5, 7}, {34, 32}, {20, 5}, {20, 34}, {20, 9}, {20, 10}, {20, 29}, {20, 30}, {20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySinkBlock block;
        UdxTestMemoryBlock(&block);
        WUdxHead* head = UdxOpen(UdxDeviceMemory, &block);
        ASSERT_NE(head, nullptr);
        const OutlineRecord outline = UdxTestOutline(50, UdxTestRgb(0, 0, 0));
        const UdxAttributePair pair = {nullptr, &outline, nullptr, 0, nullptr};
        const WorldRect square = {550, 3450, 3450, 550};
        ASSERT_EQ(UdxPushClipShape(head, &c.band, 1), UdxOk);
        EXPECT_EQ(UdxDrawRectFromBounds(head, &pair, &square, nullptr, nullptr), UdxOk);
        EXPECT_EQ(UdxPopClipShape(head), UdxOk);
        const ImgImage* target = static_cast<WUdxMemorySink*>(head->FindLast())->GetTargetImage();
        for (const Pixel& p : c.inked)
            EXPECT_EQ(UdxTestPixel(target, p.x, p.y), "000000") << p.x << ", " << p.y;
        for (const Pixel& p : c.blank)
            EXPECT_EQ(UdxTestPixel(target, p.x, p.y), "ffffff") << p.x << ", " << p.y;
        UdxClose(head);
        if (block.image)
            ImgDestroy(block.image);
    }
}

namespace {

// A device that takes no clip shapes, strokes every outline itself as a thin line and refuses
// every drawing that reaches it.
class RefusingSink : public WUdxSink {
public:
    RefusingSink() : WUdxSink(nullptr) {}
    int QueryCapability(int number, const void*) override { return number == UdxCapOutline ? 1 : 0; }
    UdxResult SetClipPath(const UdxClipShape*) override { return UdxClipFailed; }
    int GetThinLineLimit() override { return INT_MAX; }
    UdxResult DrawPath(const UdxAttributePair*, int, const POINT*, const BYTE*, const WorldRect*, WorldRect*) override
    {
        return refuse();
    }
    UdxResult FillPolygon(const POINT*, int, const ColorValue*) override { return refuse(); }
    UdxResult StrokePolyline(const POINT*, int, const ColorValue*) override { return refuse(); }
    UdxResult FillPathRaw(const POINT*, const BYTE*, int, const ColorValue*) override { return refuse(); }
    UdxResult StrokePathRaw(const POINT*, const BYTE*, int, const ColorValue*) override { return refuse(); }
    int reached = 0;

private:
    UdxResult refuse()
    {
        ++reached;
        return UdxFailed;
    }
};

} // namespace

// Each drawing the filter clips reaches the device in pieces; when the device refuses a piece the
// filter answers a failure, and a drawing wholly outside the clip reaches nothing and succeeds.
TEST(ClippedOutlines, APieceTheDeviceRefusesIsAFailure)
{
    auto* sink = new RefusingSink;
    WUdxClipPathFilter filter(nullptr, sink, 1, 45000000);
    UdxClipShape band = {};
    band.kind = UdxClipXBand;
    band.xBand = {1000, 3000};
    ASSERT_EQ(filter.PushClipShape(&band, 0, 1), UdxOk);
    ASSERT_EQ(filter.IsClipEmulated(), 1);
    const ColorValue black = UdxTestRgb(0, 0, 0);
    const OutlineRecord outline = UdxTestOutline(50, black);
    const UdxAttributePair outlined = {nullptr, &outline, nullptr, 0, nullptr};
    struct Case {
        const char* name;
        UdxResult (*draw)(WUdxStage*, const POINT*, const BYTE*, int, const ColorValue*, const UdxAttributePair*);
        UdxResult failure;
    };
    const Case cases[] = {
        {"outlined path",
         [](WUdxStage* s, const POINT* p, const BYTE* t, int n, const ColorValue*, const UdxAttributePair* pair) {
             return s->DrawPath(pair, n, p, t, nullptr, nullptr);
         },
         UdxClipFailed},
        {"raw stroke",
         [](WUdxStage* s, const POINT* p, const BYTE* t, int n, const ColorValue* c, const UdxAttributePair*) {
             return s->StrokePathRaw(p, t, n, c);
         },
         UdxFailed},
        {"raw fill",
         [](WUdxStage* s, const POINT* p, const BYTE* t, int n, const ColorValue* c, const UdxAttributePair*) {
             return s->FillPathRaw(p, t, n, c);
         },
         UdxFailed},
        {"polyline",
         [](WUdxStage* s, const POINT* p, const BYTE*, int n, const ColorValue* c, const UdxAttributePair*) {
             return s->StrokePolyline(p, n - 1, c);
         },
         UdxFailed},
        {"polygon",
         [](WUdxStage* s, const POINT* p, const BYTE*, int n, const ColorValue* c, const UdxAttributePair*) {
             return s->FillPolygon(p, n - 1, c);
         },
         UdxFailed},
    };
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    const POINT across[5] = {{500, 500}, {500, 3500}, {3500, 3500}, {3500, 500}, {500, 500}};
    const POINT outside[5] = {{4000, 500}, {4000, 3500}, {5000, 3500}, {5000, 500}, {4000, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->reached = 0;
        EXPECT_EQ(c.draw(&filter, across, types, 5, &black, &outlined), c.failure);
        EXPECT_GT(sink->reached, 0);
        sink->reached = 0;
        EXPECT_EQ(c.draw(&filter, outside, types, 5, &black, &outlined), UdxOk);
        EXPECT_EQ(sink->reached, 0);
    }
    EXPECT_EQ(filter.PopClipShape(), UdxOk);
}
