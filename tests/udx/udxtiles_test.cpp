// The tile walk of pattern and texture fills: tile counts, offsets, stagger and alignment.
#include "udx/udxutils/udxtiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A device of 100 world units a device unit.
class ScaledStage : public WUdxStage {
public:
    int WorldToDevice(int count, const POINT* in, POINT* out) override
    {
        for (int i = 0; i < count; ++i)
            out[i] = {in[i].x / 100, in[i].y / 100};
        return 1;
    }
    int DeviceToWorld(int count, const POINT* in, POINT* out) override
    {
        for (int i = 0; i < count; ++i)
            out[i] = {in[i].x * 100, in[i].y * 100};
        return 1;
    }
};

FillTileParams tileOf(LONG width, LONG height, WORD offsetX = 0, WORD offsetY = 0, WORD stagger = 0,
                      WORD flags = 0)
{
    return {width, height, offsetX, offsetY, stagger, flags};
}

std::vector<WorldRect> walk(const FillTileParams& tile, const WorldRect& bounds, bool single = false)
{
    ScaledStage stage;
    std::vector<WorldRect> rects;
    UdxTileIterator* tiles = UdxBeginTiles(&tile, &stage, &bounds, single);
    if (!tiles)
        return rects;
    WorldRect rect;
    while (UdxNextTile(tiles, &rect))
        rects.push_back(rect);
    UdxEndTiles(tiles);
    return rects;
}

} // namespace

TEST(TileWalk, TilesCoverTheAreaRowByRowFromTheTopLeft)
{
    const std::vector<WorldRect> rects = walk(tileOf(1000, 500), {0, 1000, 2500, 0});
    // Three columns, two rows; one world unit apart, each reaching one device unit (100) further.
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_EQ(rects[0].left, 0);
    EXPECT_EQ(rects[0].top, 1000);
    EXPECT_EQ(rects[0].right, 1101);
    EXPECT_EQ(rects[0].bottom, 399);
    EXPECT_EQ(rects[1].left, 1001);
    EXPECT_EQ(rects[2].left, 2002);
    EXPECT_EQ(rects[3].left, 0);
    EXPECT_EQ(rects[3].top, 499);
}

TEST(TileWalk, CountsOffsetsStaggerAndAlignment)
{
    struct Case {
        const char* name;
        FillTileParams tile;
        bool single;
        size_t count;
        LONG firstLeft;  // of the first tile of the first row
        LONG secondLeft; // of the first tile of the second row
        LONG width;      // right - left of a tile, less the unit and overlap
    };
    const WorldRect bounds = {0, 2000, 2000, 0};
    const Case cases[] = {
        {"plain", tileOf(1000, 1000), false, 4, 0, 0, 1000},
        {"single", tileOf(1000, 1000), true, 1, 0, 0, 1000},
        {"offsets of 0 and 100 mean none", tileOf(1000, 1000, 100, 0), false, 4, 0, 0, 1000},
        // The area moves left by the offset, the first tile then starts where the area did.
        {"x offset", tileOf(1000, 1000, 50), false, 6, 0, 0, 1000},
        // Every second row is shifted by half the tile width.
        {"row stagger", tileOf(1000, 1000, 0, 0, 50), false, 6, -1000, -500, 1000},
        {"aligned to 8 device units", tileOf(2100, 2100, 0, 0, 0, FillTileWithObject), false, 4, 0, 0, 1600},
        {"zero size", tileOf(0, 1000), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<WorldRect> rects = walk(c.tile, bounds, c.single);
        ASSERT_EQ(rects.size(), c.count);
        if (rects.empty())
            continue;
        EXPECT_EQ(rects[0].left, c.firstLeft);
        EXPECT_EQ(rects[0].right - rects[0].left - 1 - 100, c.width);
        if (rects.size() > 1 && !c.single) {
            const size_t perRow = rects.size() / 2;
            EXPECT_EQ(rects[perRow].left, c.secondLeft);
        }
    }
}

TEST(TileWalk, AWalkOfTooManyTilesIsRefused)
{
    ScaledStage stage;
    const FillTileParams tile = tileOf(1, 1);
    const WorldRect bounds = {0, 100000, 100000, 0};
    EXPECT_EQ(UdxBeginTiles(&tile, &stage, &bounds, false), nullptr);
    const WorldRect huge = {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    const FillTileParams big = tileOf(INT32_MAX, INT32_MAX);
    UdxTileIterator* tiles = UdxBeginTiles(&big, &stage, &huge, false);
    ASSERT_NE(tiles, nullptr);
    WorldRect rect;
    int count = 0;
    while (UdxNextTile(tiles, &rect))
        ++count;
    EXPECT_LE(count, 9);
    UdxEndTiles(tiles);
}
