#include "imaging/imgscreen.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgdither.h"
#include "tests/imaging/imgscreen_test_util.h"

#include <gtest/gtest.h>

namespace {

struct TileScaleCase {
    const char* name;
    LONG deviceX, deviceY, sourceX, sourceY;
    BOOL across, down;
    LONG reduced[4]; // device x, device y, source x, source y
    LONG oneToOne;
    LONG tiles[4];   // device width, height, source width, height
};

TEST(ImgScreenTest, TileScale)
{
    const TileScaleCase cases[] = {
        {"one to one", 7, 9, 7, -9, FALSE, FALSE, {1, 1, 1, -1}, 1, {1, 1, 1, 1}},
        // L = 65535 / (4 x 2 x 1) = 8191, r = 90: across 80 / 3 = 26, down 80 / 1.
        {"3:2 across", 3, 5, 2, 5, FALSE, FALSE, {3, 1, 2, 1}, 0, {78, 80, 52, 80}},
        {"6:4 is reduced first", 6, 5, 4, 5, FALSE, FALSE, {3, 1, 2, 1}, 0, {78, 80, 52, 80}},
        {"a negative term keeps its sign only", 6, 5, 4, -5, FALSE, FALSE, {3, 1, 2, -1}, 0, {78, 80, 52, 80}},
        // L = 65535 / 4000 = 16, so k = 16 rather than 80, and L / k = 1 leaves the rows.
        {"prefer across, 1:1000", 1, 1, 1000, 1, TRUE, FALSE, {1, 1, 1000, 1}, 0, {16, 1, 16000, 1}},
        // L = 16383; k = (1 + 79) / 1 = 80 down, and across L / k = 204.
        {"prefer down, 2:1 across", 2, 1, 1, 1, FALSE, TRUE, {2, 1, 1, 1}, 0, {408, 80, 204, 80}},
        {"300 x 200 from 100 x 100", 300, 200, 100, -100, FALSE, FALSE, {3, 2, 1, -1}, 0, {78, 80, 26, 40}},
    };
    for (const TileScaleCase& c : cases) {
        ContextPtr context(ImgCreatePaintContext());
        ImgSetScale(context.get(), c.deviceX, c.deviceY, c.sourceX, c.sourceY);
        ImgTileScale scale;
        ASSERT_TRUE(ImgDisplayTileScale(&scale, context.get(), c.across, c.down)) << c.name;
        EXPECT_EQ(c.reduced[0], scale.deviceX) << c.name;
        EXPECT_EQ(c.reduced[1], scale.deviceY) << c.name;
        EXPECT_EQ(c.reduced[2], scale.sourceX) << c.name;
        EXPECT_EQ(c.reduced[3], scale.sourceY) << c.name;
        EXPECT_EQ(c.oneToOne, scale.oneToOne) << c.name;
        EXPECT_EQ(c.tiles[0], scale.deviceTileWidth) << c.name;
        EXPECT_EQ(c.tiles[1], scale.deviceTileHeight) << c.name;
        EXPECT_EQ(c.tiles[2], scale.sourceTileWidth) << c.name;
        EXPECT_EQ(c.tiles[3], scale.sourceTileHeight) << c.name;
    }
}

TEST(ImgScreenTest, IntersectAndSnap)
{
    const ImgRect a{0, 10, 10, 0}, b{20, 30, 30, 20};
    ImgRect out{};
    ImgIntersectTileRects(&out, &a, &b);
    EXPECT_LT(out.right, out.left);

    ImgTileScale scale;
    scale.deviceTileWidth = 10;
    scale.deviceTileHeight = 4;
    scale.origin = {3, 5};
    struct Case {
        LONG x, y, w, h;
        LONG ex, ey, ew, eh;
    } cases[] = {
        {3, 5, 10, 4, 3, 5, 10, 4},   // on the grid already
        {4, 6, 1, 1, 3, 5, 10, 4},    // inside one tile
        {12, 8, 2, 2, 3, 5, 20, 8},   // across a tile boundary both ways
        {-10, 0, 5, 1, -17, -3, 20, 4}, // before the origin: floor, not truncation
    };
    for (const Case& c : cases) {
        LONG x = c.x, y = c.y, w = c.w, h = c.h;
        ImgSnapToTiles(&scale, &x, &y, &w, &h);
        EXPECT_EQ(c.ex, x);
        EXPECT_EQ(c.ey, y);
        EXPECT_EQ(c.ew, w);
        EXPECT_EQ(c.eh, h);
    }
}

TEST(ImgScreenTest, GeometryOf300By200)
{
    const ImgTileScale scale = displayGeometry({0, 99, 99, 0}, 300, 200, {10, 20});
    EXPECT_EQ(3, scale.deviceX);
    EXPECT_EQ(1, scale.sourceX);
    EXPECT_EQ(2, scale.deviceY);
    EXPECT_EQ(-1, scale.sourceY);
    EXPECT_EQ(10, scale.deviceRect.left);
    EXPECT_EQ(309, scale.deviceRect.right);
    EXPECT_EQ(20, scale.deviceRect.bottom);
    EXPECT_EQ(219, scale.deviceRect.top);
    // Device (13, 22) shows source (1, 98); and back.
    LONG sx = 0, sy = 0;
    ImgTileMapPoint(&sx, &sy, &scale, 13, 22);
    EXPECT_EQ(1, sx);
    EXPECT_EQ(98, sy);
    LONG dx = 0, dy = 0;
    ImgTileUnmapPoint(&dx, &dy, &scale, 1, 98);
    EXPECT_EQ(13, dx);
    EXPECT_EQ(22, dy);
}

TEST(ImgScreenTest, OneToOneDisplayUsesBandsOfTenRows)
{
    const ImgTileScale scale = displayGeometry({0, 99, 99, 0}, 100, 100);
    ImgTilePlan plan;
    ASSERT_TRUE(ImgPlanTiles(&plan, &scale, 0, 0, 100, 100, nullptr));
    EXPECT_EQ(100, plan.deviceTileWidth);
    EXPECT_EQ(10, plan.deviceTileHeight);
    EXPECT_EQ(1, plan.columns);
    EXPECT_EQ(10, plan.rows);
    EXPECT_FALSE(plan.partial[0] || plan.partial[1] || plan.partial[2] || plan.partial[3]);
    EXPECT_EQ(99, plan.sourceWhole.top);

    // 25 visible rows: two bands and a partial band of 5 after them.
    ASSERT_TRUE(ImgPlanTiles(&plan, &scale, 0, 0, 100, 25, nullptr));
    EXPECT_EQ(2, plan.rows);
    EXPECT_TRUE(plan.partial[3]);
    EXPECT_EQ(20, plan.partialDevice[3].bottom);
    EXPECT_EQ(24, plan.partialDevice[3].top);
    EXPECT_EQ(79, plan.partialSource[3].top);
    EXPECT_EQ(75, plan.partialSource[3].bottom);

    EXPECT_FALSE(ImgPlanTiles(&plan, &scale, 200, 0, 10, 10, nullptr)) << "a request beside the image";
}

TEST(ImgScreenTest, ScaledPlanCoversTheRequestWithoutGaps)
{
    // 3:1 across, 2:1 down: every device column and row of the clipped request lies in
    // exactly one piece, and each whole tile keeps the exact tile ratio.
    const ImgTileScale scale = displayGeometry({0, 99, 99, 0}, 300, 200);
    ImgTilePlan plan;
    ASSERT_TRUE(ImgPlanTiles(&plan, &scale, 5, 7, 250, 150, nullptr));
    LONG columns = (plan.partial[0] ? plan.partialDevice[0].right - plan.partialDevice[0].left + 1 : 0) +
                   plan.columns * plan.deviceTileWidth +
                   (plan.partial[1] ? plan.partialDevice[1].right - plan.partialDevice[1].left + 1 : 0);
    LONG rows = (plan.partial[2] ? plan.partialDevice[2].top - plan.partialDevice[2].bottom + 1 : 0) +
                plan.rows * plan.deviceTileHeight +
                (plan.partial[3] ? plan.partialDevice[3].top - plan.partialDevice[3].bottom + 1 : 0);
    EXPECT_EQ(plan.device.right - plan.device.left + 1, columns);
    EXPECT_EQ(plan.device.top - plan.device.bottom + 1, rows);
    EXPECT_EQ(plan.deviceTileWidth, 3 * plan.sourceTileWidth);
    EXPECT_EQ(plan.deviceTileHeight, 2 * plan.sourceTileHeight);
}

TEST(ImgScreenTest, ContextOfTheDisplay)
{
    ImgScreenPtr screen(ImgCreateScreenContext());
    ASSERT_TRUE(screen);
    EXPECT_EQ(32, screen->depth);
    EXPECT_EQ(1 << 24, screen->colourCount);
    EXPECT_EQ(236, ImgGetColorTableCount(screen->colorTable));
    EXPECT_EQ(IMG_DITHER_NEAREST, ImgGetScreenDitherMode(screen.get()));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(GetBValue(face), screen->background[0]);
    EXPECT_EQ(GetRValue(face), screen->background[2]);
    EXPECT_TRUE(screen->stretchByEngine);
    EXPECT_EQ(screen.get(), ImgSetScreenShrinkByCpu(screen.get(), FALSE));
    EXPECT_FALSE(screen->shrinkByEngine);

    ColorValue grey{};
    grey.model = ClrModelGrey;
    grey.comp[0] = 77;
    ImgSetScreenBackground(screen.get(), &grey);
    EXPECT_EQ(77, screen->background[0]);
    EXPECT_EQ(77, screen->background[1]);
    EXPECT_EQ(77, screen->background[2]);
    ImgSetScreenBackground(screen.get(), nullptr);
    EXPECT_EQ(77, screen->background[0]);

    // A 4-bit screen: 16 colours and ordered dithering to them.
    screen->depth = 4;
    ASSERT_TRUE(ImgSetScreenColorTable(screen.get()));
    EXPECT_EQ(16, ImgGetColorTableCount(screen->colorTable));
    EXPECT_TRUE(ImgSetScreenDitherMode(screen.get(), IMG_DITHER_BAYER));
    EXPECT_EQ(IMG_DITHER_BAYER, ImgGetScreenDitherMode(screen.get()));
    // Above 8 bits the VGA mode becomes nearest colour.
    screen->depth = 32;
    ASSERT_TRUE(ImgSetScreenColorTable(screen.get()));
    EXPECT_TRUE(ImgSetScreenDitherMode(screen.get(), IMG_DITHER_VGA));
    EXPECT_EQ(IMG_DITHER_NEAREST, ImgGetScreenDitherMode(screen.get()));

    EXPECT_EQ(0, ImgGetScreenDitherMode(nullptr));
    EXPECT_FALSE(ImgDestroyScreenContext(nullptr));
}

} // namespace
