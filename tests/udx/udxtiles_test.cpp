// The tile walk of pattern and texture fills: tile counts, offsets, stagger and alignment; the
// tiled fills that draw the fill's object into a tile image and lay it over a path.
#include "udx/udxutils/udxtiles.h"

#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

FillTileParams tileOf(LONG width, LONG height, WORD offsetX = 0, WORD offsetY = 0, WORD stagger = 0,
                      WORD flags = 0)
{
    return {width, height, offsetX, offsetY, stagger, flags};
}

std::vector<WorldRect> walk(const FillTileParams& tile, const WorldRect& bounds, bool single = false)
{
    UdxTestScaledStage stage;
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
    UdxTestScaledStage stage;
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

// ---- Tiled fills ----

namespace {

// The client's drawing of a tile: the left half of the tile's world rectangle in red.
struct TileClient {
    WorldRect tile;
    UdxResult answer = UdxOk;
    LONG object = 0;
    int calls = 0;
};

UdxResult drawTileObject(WUdxHead* pipeline, LONG value, void* user)
{
    auto* client = static_cast<TileClient*>(user);
    client->object = value;
    ++client->calls;
    FillUniform red = {};
    red.header.type = FillTypeUniform;
    red.color = UdxTestRgb(255, 0, 0);
    const UdxAttributePair pair = {&red.header, nullptr, nullptr, 0, nullptr};
    const WorldRect half = {client->tile.left, client->tile.top, (client->tile.left + client->tile.right) / 2,
                            client->tile.bottom};
    (void)UdxDrawRectFromBounds(pipeline, &pair, &half, nullptr, nullptr);
    return client->answer;
}

FillPatternTile tiledFill(WORD type, LONG tileSize, LONG object)
{
    FillPatternTile fill = {};
    fill.header.type = type;
    fill.patternObject = MemHandle(object);
    fill.tile.tileWidth = fill.tile.tileHeight = tileSize;
    fill.tileRect[0] = 0;
    fill.tileRect[1] = tileSize;
    fill.tileRect[2] = tileSize;
    fill.tileRect[3] = 0;
    return fill;
}

} // namespace

TEST(TiledFill, ATextureTileCoversTheObjectPlusTen)
{
    struct Case {
        WORD type;
        WorldRect bounds;
        LONG width, height;
    };
    const Case cases[] = {
        {FillTypeTexture, {100, 900, 600, 400}, 510, 510},
        {FillTypeTexture, {600, 400, 100, 900}, 510, 510}, // reversed sides count by their size
        {FillTypeTexture, {0, 30, 2000, 0}, 2010, 40},
        {FillTypeFullColorPattern, {100, 900, 600, 400}, 77, 77}, // patterns keep their tile
    };
    for (const Case& c : cases) {
        FillTexture fill = {};
        fill.head = tiledFill(c.type, 77, 1);
        UdxSetTextureTile(&fill.head.header, &c.bounds);
        EXPECT_EQ(fill.head.tile.tileWidth, c.width) << c.type;
        EXPECT_EQ(fill.head.tile.tileHeight, c.height) << c.type;
    }
}

namespace {

class TiledFillTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.IsStarted()); }
    void TearDown() override
    {
        UdxClose(m_head);
        if (m_block.image)
            ImgDestroy(m_block.image);
    }
    // A 40 x 40 pipeline over (0, 0)-(4000, 4000) whose client draws tiles.
    WUdxHead* open()
    {
        UdxTestMemoryBlock(&m_block);
        m_block.hooks.subPipelineProc = drawTileObject;
        m_block.hooks.user = &m_client;
        m_head = UdxOpen(UdxDeviceMemory, &m_block);
        return m_head;
    }

    UdxTestLibrary m_library;
    MemorySinkBlock m_block = {};
    WUdxHead* m_head = nullptr;
    TileClient m_client;
};

const POINT kSquare[5] = {{0, 3000}, {3000, 3000}, {3000, 0}, {0, 0}, {0, 3000}};
const BYTE kSquareTypes[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};

} // namespace

TEST_F(TiledFillTest, APatternFillIsDrawnByTheClientAndLaidInsideThePath)
{
    ASSERT_NE(open(), nullptr);
    // Tiles of 2000 units (20 pixels): red left halves, white right halves, inside 0..3000 only.
    FillPatternTile fill = tiledFill(FillTypeFullColorPattern, 2000, 77);
    m_client.tile = {0, 2000, 2000, 0};
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    const WorldRect bounds = {0, 3000, 3000, 0};
    EXPECT_EQ(m_head->DrawPath(&pair, 5, kSquare, kSquareTypes, &bounds, nullptr), UdxOk);
    EXPECT_EQ(m_client.object, 77);
    ImgImage* image = static_cast<WUdxMemorySink*>(m_head->FindLast())->GetTargetImage();
    struct Check {
        LONG x, y;
        const char* colour;
    };
    const Check checks[] = {{5, 5, "ff0000"},  {15, 5, "ffffff"},  {25, 5, "ff0000"}, {5, 25, "ff0000"},
                            {35, 5, "ffffff"}, {5, 35, "ffffff"}, {25, 25, "ff0000"}};
    for (const Check& c : checks)
        EXPECT_EQ(UdxTestPixel(image, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(TiledFillTest, NoTileWhenTheClientDrawsNothingAndOtherFillsAreRefused)
{
    ASSERT_NE(open(), nullptr);
    WUdxStage* sink = m_head->FindLast();
    FillPatternTile fill = tiledFill(FillTypeVectorPattern, 2000, 5);
    m_client.tile = {0, 2000, 2000, 0};
    m_client.answer = UdxFailed;
    const WorldRect bounds = {0, 3000, 3000, 0};
    EXPECT_EQ(UdxDrawTiledFill(sink, m_head, 5, kSquare, kSquareTypes, &fill.header, &bounds), UdxOutOfMemory);
    EXPECT_EQ(m_client.calls, 1);
    ImgImage* image = static_cast<WUdxMemorySink*>(sink)->GetTargetImage();
    EXPECT_EQ(UdxTestPixel(image, 5, 5), "ffffff");
    FillUniform uniform = {};
    uniform.header.type = FillTypeUniform;
    EXPECT_EQ(UdxDrawTiledFill(sink, m_head, 5, kSquare, kSquareTypes, &uniform.header, &bounds), UdxWrongNesting);
    EXPECT_EQ(UdxDrawTiledFillBanded(sink, m_head, 5, kSquare, kSquareTypes, &uniform.header, &bounds),
              UdxWrongNesting);
}

namespace {

// A printing sink at one world unit a device unit that records how tiles reach it.
class BandRecorder : public WUdxStage {
public:
    explicit BandRecorder(TileClient* client) : m_client(client) {}
    int WorldToDevice(int count, const POINT* in, POINT* out) override
    {
        std::copy(in, in + count, out);
        return 1;
    }
    int DeviceToWorld(int count, const POINT* in, POINT* out) override
    {
        std::copy(in, in + count, out);
        return 1;
    }
    int GetFountainSteps() override { return 20; }
    int ExchangeClientHooks(const UdxClientHooks*, UdxClientHooks* old) override
    {
        *old = {};
        old->subPipelineProc = drawTileObject;
        old->user = m_client;
        return 0;
    }
    UdxResult PushColorTransform(ColorTransformStep* step) override
    {
        suspended += step ? 0 : 1;
        return UdxOk;
    }
    UdxResult PopColorTransform(int count) override
    {
        suspended -= count;
        return UdxOk;
    }
    UdxResult FillPathWithImageBanded(UdxImage* image, const FillRecord*, const LONG*, const POINT*, const BYTE*,
                                      int count, const WorldRect*) override
    {
        recordImage(image, count, nullptr);
        return UdxOk;
    }
    UdxResult FillBandWithImage(UdxImage* image, int count, const POINT*, const BYTE*, const ColorValue*,
                                const ColorValue*, const WorldRect* band) override
    {
        recordImage(image, count, band);
        return answer;
    }

    struct Laid {
        LONG width, height;
        std::string left, right; // colours of the band's first and last column, middle row
        WorldRect band;
        bool whole;
        int suspended;
    };
    std::vector<Laid> laid;
    int suspended = 0;
    UdxResult answer = UdxOk;

private:
    void recordImage(UdxImage* image, int count, const WorldRect* band)
    {
        EXPECT_EQ(count, 5);
        const ImgImage* pixels = UdxGetImage(image)->image;
        const LONG middle = pixels->height / 2;
        laid.push_back({pixels->width, pixels->height, UdxTestPixel(pixels, 0, middle),
                        UdxTestPixel(pixels, pixels->width - 1, middle), band ? *band : WorldRect{}, band == nullptr,
                        suspended});
    }
    TileClient* m_client;
};

} // namespace

TEST_F(TiledFillTest, SmallTilesAreRenderedWholeAndLargeOnesInBands)
{
    struct Case {
        const char* name;
        WORD type;
        LONG tileSize;     // world units = device units
        WorldRect bounds;  // of the filled object
        bool banded;
        size_t positions;  // tile positions each band is laid at
    };
    const Case cases[] = {
        {"300 x 300 pattern: 270000 bytes, whole", FillTypeFullColorPattern, 300, {0, 600, 600, 0}, false, 0},
        {"1000 x 1000 pattern: 3000000 bytes, bands", FillTypeFullColorPattern, 1000, {0, 1000, 2000, 0}, true, 2},
        {"texture: one tile of the object plus 10", FillTypeTexture, 5, {0, 700, 700, 0}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileClient client;
        BandRecorder sink(&client);
        FillTexture fill = {};
        fill.head = tiledFill(c.type, c.tileSize, 9);
        client.tile = {0, c.tileSize, c.tileSize, 0};
        // A texture's tile shows the object plus its margin.
        if (c.type == FillTypeTexture) {
            fill.head.tileRect[1] = fill.head.tileRect[2] = 710;
            client.tile = {0, 710, 710, 0};
        }
        EXPECT_EQ(UdxDrawTiledFillBanded(&sink, &sink, 5, kSquare, kSquareTypes, &fill.head.header, &c.bounds),
                  UdxOk);
        EXPECT_EQ(client.object, 9);
        EXPECT_EQ(sink.suspended, 0);
        ASSERT_FALSE(sink.laid.empty());
        for (const BandRecorder::Laid& laid : sink.laid) {
            EXPECT_EQ(laid.suspended, 1);
            EXPECT_EQ(laid.left, "ff0000");
            EXPECT_EQ(laid.right, "ffffff");
        }
        if (!c.banded) {
            ASSERT_EQ(sink.laid.size(), 1u);
            EXPECT_TRUE(sink.laid[0].whole);
            EXPECT_EQ(sink.laid[0].width, c.tileSize);
            EXPECT_EQ(sink.laid[0].height, c.tileSize);
            continue;
        }
        // Every band holds at most 256000 bytes, is as wide as the tile and is laid once at
        // each tile position; together the bands cover the tile's height.
        const size_t bands = sink.laid.size() / c.positions;
        EXPECT_EQ(sink.laid.size(), bands * c.positions);
        EXPECT_GT(bands, 1u);
        LONG rows = 0;
        for (size_t i = 0; i < sink.laid.size(); i += c.positions) {
            EXPECT_EQ(sink.laid[i].width, client.tile.right);
            EXPECT_LE(sink.laid[i].width * 3 * sink.laid[i].height, 256000);
            rows += sink.laid[i].height;
        }
        EXPECT_GE(rows, client.tile.top);
        // The first position's bands lie inside the first tile.
        const WorldRect& first = sink.laid[0].band;
        EXPECT_GE(first.left, 0);
        EXPECT_LE(first.right, client.tile.right + 2);
    }
}

TEST_F(TiledFillTest, TheFirstFailingBandEndsTheFill)
{
    TileClient client;
    BandRecorder sink(&client);
    sink.answer = UdxNoNextStage;
    FillTexture fill = {};
    fill.head = tiledFill(FillTypeFullColorPattern, 1000, 9);
    client.tile = {0, 1000, 1000, 0};
    const WorldRect bounds = {0, 1000, 3000, 0};
    EXPECT_EQ(UdxDrawTiledFillBanded(&sink, &sink, 5, kSquare, kSquareTypes, &fill.head.header, &bounds),
              UdxNoNextStage);
    EXPECT_EQ(sink.laid.size(), 1u);
    EXPECT_EQ(sink.suspended, 0);
    client.answer = UdxFailed;
    EXPECT_EQ(UdxDrawTiledFillBanded(&sink, &sink, 5, kSquare, kSquareTypes, &fill.head.header, &bounds),
              UdxOutOfMemory);
    // A tile that shows no area makes no image and asks the client for nothing.
    client.answer = UdxOk;
    client.calls = 0;
    fill.head.tileRect[2] = fill.head.tileRect[0];
    fill.head.tile.tileWidth = fill.head.tile.tileHeight = 100;
    EXPECT_EQ(UdxDrawTiledFillBanded(&sink, &sink, 5, kSquare, kSquareTypes, &fill.head.header, &bounds),
              UdxOutOfMemory);
    EXPECT_EQ(client.calls, 0);
}
