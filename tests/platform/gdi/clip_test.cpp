// Clip regions, SaveDC/RestoreDC and the visibility questions.
#include "tests/support/canvas.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/region.h"

namespace {

class ClipTest : public ::testing::Test {
protected:
    Canvas canvas{40, 40};
    HDC dc = canvas.dc();

    RECT clipBox(int* kind = nullptr)
    {
        RECT r{};
        int k = GetClipBox(dc, &r);
        if (kind)
            *kind = k;
        return r;
    }
};

TEST_F(ClipTest, ClipRegionsAreSavedAndRestoredAtEveryLevel)
{
    // Twelve nested levels, each narrowing the clip by one pixel on the left.
    std::vector<int> levels;
    for (int i = 0; i < 12; ++i) {
        levels.push_back(SaveDC(dc));
        IntersectClipRect(dc, i + 1, 0, 40, 40);
    }
    EXPECT_EQ(levels.back(), 12);
    EXPECT_EQ(clipBox().left, 12);
    ASSERT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(clipBox().left, 11);
    ASSERT_TRUE(RestoreDC(dc, -3));
    EXPECT_EQ(clipBox().left, 8);
    ASSERT_TRUE(RestoreDC(dc, 5));
    EXPECT_EQ(clipBox().left, 4);
    EXPECT_FALSE(RestoreDC(dc, 5)); // that level is gone
    EXPECT_FALSE(RestoreDC(dc, -5));
    EXPECT_FALSE(RestoreDC(dc, 0));
    ASSERT_TRUE(RestoreDC(dc, 1));
    int kind = 0;
    RECT all = clipBox(&kind);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(all.left, 0);
    EXPECT_EQ(all.right, 40);
    EXPECT_EQ(SaveDC(dc), 1);
}

TEST_F(ClipTest, SelectClipRgnCopiesTheRegion)
{
    HRGN region = CreateRectRgn(5, 5, 15, 15);
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    // Later changes to the region do not move the clip.
    OffsetRgn(region, 20, 20);
    DeleteObject(region);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.pixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(14, 14), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 15, 15), CLR_INVALID); // outside the clip
    EXPECT_EQ(canvas.pixel(15, 15), RGB(255, 255, 255));
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(canvas.pixel(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(canvas.inkCount(), 100);
}

TEST_F(ClipTest, ExcludeAndCombineMakeComplexRegions)
{
    int kind = ExcludeClipRect(dc, 10, 10, 20, 20);
    EXPECT_EQ(kind, COMPLEXREGION);
    EXPECT_FALSE(PtVisible(dc, 15, 15));
    EXPECT_TRUE(PtVisible(dc, 9, 15));
    RECT inside{11, 11, 19, 19};
    EXPECT_FALSE(RectVisible(dc, &inside));
    RECT across{5, 5, 12, 12};
    EXPECT_TRUE(RectVisible(dc, &across));

    HRGN extra = CreateRectRgn(12, 12, 14, 14);
    EXPECT_EQ(ExtSelectClipRgn(dc, extra, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtVisible(dc, 13, 13));
    EXPECT_EQ(ExtSelectClipRgn(dc, extra, RGN_AND), SIMPLEREGION);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, copy), 1);
    RECT box{};
    GetRgnBox(copy, &box);
    EXPECT_EQ(box.left, 12);
    EXPECT_EQ(box.right, 14);
    EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);
    EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc, copy), 0);
    DeleteObject(copy);
    DeleteObject(extra);
}

TEST_F(ClipTest, ClipRectanglesFollowTheMapping)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    SetViewportExtEx(dc, 20, 20, nullptr);
    IntersectClipRect(dc, 1, 1, 5, 5); // device 2..10
    int kind = 0;
    RECT box = clipBox(&kind);
    EXPECT_EQ(kind, SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 5);
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(clipBox().right, 10);
}

TEST_F(ClipTest, EmptyClipDrawsNothing)
{
    EXPECT_EQ(IntersectClipRect(dc, 50, 50, 60, 60), NULLREGION);
    int kind = 0;
    clipBox(&kind);
    EXPECT_EQ(kind, NULLREGION);
    Rectangle(dc, 0, 0, 40, 40);
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(canvas.inkCount(), 0);
}

// A window DC draws into a shared surface at its origin, only inside its visible region.
// A recording DC has no surface: everything is visible until a clip region says otherwise, so
// that what draws only where it is visible is recorded.
TEST(RecordingDc, EverythingIsVisibleUntilClipped)
{
    for (HDC dc : {CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr), CreateMetaFile(nullptr)}) {
        const RECT far = {5000, 6000, 5100, 6100};
        EXPECT_TRUE(RectVisible(dc, &far));
        EXPECT_TRUE(PtVisible(dc, -300, 20));
        IntersectClipRect(dc, 0, 0, 100, 100);
        EXPECT_FALSE(RectVisible(dc, &far));
        const RECT inside = {10, 10, 20, 20};
        EXPECT_TRUE(RectVisible(dc, &inside));
        if (GetObjectType(dc) == OBJ_ENHMETADC)
            DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        else
            DeleteMetaFile(CloseMetaFile(dc));
    }
}

TEST(SurfaceDc, DrawsAtItsOriginInsideTheVisibleRegion)
{
    auto screen = std::make_shared<platform::Surface>(50, 50, 32, 4);
    auto visible = std::make_shared<platform::RegionData>(RECT{10, 10, 30, 30});
    HDC dc = platform::DcCreateSurfaceDC(screen, POINT{10, 10}, visible);
    ASSERT_NE(dc, nullptr);
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(screen->getPixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(screen->getPixel(29, 29), 0xFFFFFFu);
    EXPECT_EQ(screen->getPixel(30, 30), 0u);
    EXPECT_EQ(screen->getPixel(9, 9), 0u);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 20);
    // The window moves: the window system updates origin and visible region.
    platform::DcFromHandle(dc)->setOrigin(POINT{0, 0});
    platform::DcFromHandle(dc)->setVisibleRegion(std::make_shared<platform::RegionData>(RECT{0, 0, 5, 5}));
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(screen->getPixel(4, 4), 0x808080u);
    EXPECT_EQ(screen->getPixel(10, 10), 0xFFFFFFu);
    EXPECT_TRUE(DeleteDC(dc));
}

} // namespace
