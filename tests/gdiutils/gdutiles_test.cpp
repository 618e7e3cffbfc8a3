// Tiled object and texture fills drawn at 2540 world units a pixel through a tile procedure that
// draws its object with the path entry on the DC it is handed, as a sub-pipeline does: the clip
// way, the exclusive-or mask way, mirrored and aligned tiles and tiles drawn in strips, checked
// pixel by pixel against the tiling worked out from the fill record.
#include "tests/gdiutils/gdutest.h"

#include <functional>

namespace {

using colourtest::rgb;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The tile object spans (0, 100) - (100, 0) in its own units: its left half red and, drawn over
// it, its top quarter blue; the rest is left undrawn (white through the tile).
struct TileObject {
    int calls = 0;
    bool quarter = false;
    HDC device = nullptr; // the canvas: a DC handed over that is this one draws directly
    bool direct = false;
};

void fillRect(GduDrawContext* context, LONG left, LONG bottom, LONG right, LONG top, COLORREF colour)
{
    TestPath r = TestPath().rect(left, bottom, right, top);
    FillUniform f{};
    f.header.type = FillTypeUniform;
    f.color = rgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    GduDrawPathOnDC(context, r.count(), r.points.data(), r.types.data(), &f.header, nullptr, 0, nullptr, nullptr);
}

int CALLBACK drawTileObject(const FillRecord*, ScaledDC* sdc, MemHandle, void* data)
{
    auto* object = static_cast<TileObject*>(data);
    ++object->calls;
    object->direct = sdc->hdc == object->device;
    GduDrawContext nested;
    GduInitDrawContext(&nested, sdc, nullptr);
    fillRect(&nested, 0, 0, 50, 100, kRed);
    if (object->quarter)
        fillRect(&nested, 0, 75, 100, 100, kBlue);
    return 1;
}

// A pipeline clip stage: whether it clips on the device and what a push answers.
struct ClipStage {
    int onDevice = 0;
    int pushAnswer = 0;
    int pushes = 0;
    int pops = 0;
};

GduClipState clipStateOf(ClipStage* stage)
{
    GduClipState state{};
    state.stage = stage;
    state.isClipPathOnDevice = [](void* s) { return static_cast<ClipStage*>(s)->onDevice; };
    state.pushPathClip = [](void* s, int, const POINT*, const BYTE*) {
        auto* c = static_cast<ClipStage*>(s);
        ++c->pushes;
        return c->pushAnswer;
    };
    state.popClip = [](void* s) {
        ++static_cast<ClipStage*>(s)->pops;
        return 0;
    };
    return state;
}

class GduTilesTest : public GduScaledCanvasTest {
protected:
    // Fills the square from (left, bottom) to (right, top) pixels (its own layout rectangle) and
    // compares every pixel of the canvas with expected(dx, dy) inside the square (dx, dy from
    // its top-left pixel), white outside; pixels within `slack` of a tile edge are not compared.
    // Returns the count of differing pixels.
    int fillAndCompare(const FillPatternTile* fill, int left, int bottom, int right, int top,
                       const std::function<COLORREF(int, int)>& expected, const std::function<bool(int, int)>& near)
    {
        TestPath square = TestPath().rect(left * kUnit, bottom * kUnit, right * kUnit, top * kUnit);
        WorldRect layout{left * kUnit, top * kUnit, right * kUnit, bottom * kUnit};
        EXPECT_EQ(GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(), &fill->header,
                                  nullptr, 0, &layout, nullptr),
                  1);
        const Pixels p = pixels();
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int dx = x - left, dy = y - (kHeight - 1 - top);
                const bool inside = dx >= 0 && x < right && dy >= 0 && dy < top - bottom;
                if (inside && near(dx, dy))
                    continue;
                const COLORREF want = inside ? expected(dx, dy) : kWhite;
                if (p.at(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << p.at(x, y) << ", not "
                                  << want;
            }
        return wrong;
    }
};

FillPatternTile tileFill(WORD type, LONG width, LONG height, WORD flags = 0)
{
    FillPatternTile fill{};
    fill.header.type = type;
    fill.patternObject = 7;
    fill.tile.tileWidth = width;
    fill.tile.tileHeight = height;
    fill.tile.tileFlags = flags;
    fill.tileRect[0] = 0;
    fill.tileRect[1] = 100;
    fill.tileRect[2] = 100;
    fill.tileRect[3] = 0;
    return fill;
}

// Every tile: red in its left half, white in its right half; mirrored tiles the other way round.
TEST_F(GduTilesTest, TilesShowTheObjectInEveryWayOfConfiningTheFill)
{
    enum Confine { kRegion, kStageWithoutClip, kMaskWay };
    const struct {
        const char* name;
        WORD type;
        LONG tilePixels; // negative mirrors
        Confine confine;
        int calls; // of the tile procedure for the whole fill
        bool direct; // drawn straight onto the canvas rather than off-screen
    } cases[] = {
        // A region of the shape clips one copy-mode pass of a 20-pixel tile drawn off-screen.
        {"vector pattern in a region clip", FillTypeVectorPattern, 20, kRegion, 1, false},
        {"full-colour pattern in a region clip", FillTypeFullColorPattern, 20, kRegion, 1, false},
        // The pipeline's clip stage that does not clip on the device leaves the region to us.
        {"vector pattern, pipeline stage without a clip", FillTypeVectorPattern, 20, kStageWithoutClip, 1, false},
        {"mirrored tile, pipeline stage without a clip", FillTypeVectorPattern, -20, kStageWithoutClip, 1, false},
        // Without any clip the two exclusive-or passes draw the object once: the second pass
        // takes the strip from the cache.
        {"vector pattern by the mask way", FillTypeVectorPattern, 20, kMaskWay, 1, false},
        {"mirrored tile by the mask way", FillTypeVectorPattern, -20, kMaskWay, 1, false},
        // A texture is one tile over the layout: drawn directly in copy mode (so a pipeline
        // stage without a clip must leave the region to us), off-screen in the mask way.
        {"texture in a region clip", FillTypeTexture, 0, kRegion, 1, true},
        {"texture, pipeline stage without a clip", FillTypeTexture, 0, kStageWithoutClip, 1, true},
        {"texture by the mask way", FillTypeTexture, 0, kMaskWay, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        TileObject object;
        object.device = canvas->dc();
        context.hooks.tileProc = drawTileObject;
        context.hooks.tileData = &object;
        ClipStage stage;
        stage.onDevice = c.confine == kMaskWay ? 1 : 0;
        stage.pushAnswer = 100; // a refused push leaves no clip: the mask way
        GduClipState state = clipStateOf(&stage);
        context.clipState = c.confine == kRegion ? nullptr : &state;
        const FillPatternTile fill = tileFill(c.type, c.tilePixels * kUnit, std::abs(c.tilePixels) * kUnit);
        const int tile = c.type == FillTypeTexture ? 100 : std::abs(c.tilePixels);
        const bool mirrored = c.tilePixels < 0;
        auto expected = [&](int dx, int) { return ((dx % tile) < tile / 2) != mirrored ? kRed : kWhite; };
        auto nearEdge = [&](int dx, int) { return dx % (tile / 2) == 0 || dx % (tile / 2) == tile / 2 - 1; };
        EXPECT_EQ(fillAndCompare(&fill, 20, 20, 120, 120, expected, nearEdge), 0);
        EXPECT_EQ(object.calls, c.calls);
        EXPECT_EQ(object.direct, c.direct);
        EXPECT_EQ(stage.pushes, c.confine == kMaskWay ? 1 : 0);
        EXPECT_EQ(stage.pops, 0);
    }
    context.clipState = nullptr;
}

// A tile of 110 pixels at 32 bits a pixel is estimated above 48 KB: it is drawn in two strips
// of 56 rows. The object (red left half, blue top quarter) runs across the seam unbroken, and
// the mask way draws each strip once for both passes.
TEST_F(GduTilesTest, LargeTilesAreDrawnInStripsAndCachedBetweenTheMaskPasses)
{
    for (int maskWay = 0; maskWay < 2; ++maskWay) {
        SCOPED_TRACE(maskWay ? "mask way" : "region clip");
        clear();
        TileObject object;
        object.quarter = true;
        context.hooks.tileProc = drawTileObject;
        context.hooks.tileData = &object;
        ClipStage stage;
        stage.onDevice = maskWay;
        stage.pushAnswer = 100;
        GduClipState state = clipStateOf(&stage);
        context.clipState = &state;
        const FillPatternTile fill = tileFill(FillTypeVectorPattern, 110 * kUnit, 110 * kUnit);
        auto expected = [](int dx, int dy) {
            if (dy < 110 / 4)
                return kBlue;
            return dx < 55 ? kRed : kWhite;
        };
        auto nearEdge = [](int dx, int dy) { return std::abs(dx - 55) <= 1 || std::abs(dy - 27) <= 1; };
        EXPECT_EQ(fillAndCompare(&fill, 10, 10, 120, 120, expected, nearEdge), 0);
        EXPECT_EQ(object.calls, 2);
    }
    context.clipState = nullptr;
}

// Flag bit 1 aligns the tiles to 8 device pixels: a 20-pixel tile repeats every 24 pixels.
TEST_F(GduTilesTest, AlignedTilesRepeatEveryMultipleOfEightPixels)
{
    TileObject object;
    context.hooks.tileProc = drawTileObject;
    context.hooks.tileData = &object;
    const FillPatternTile fill = tileFill(FillTypeVectorPattern, 20 * kUnit, 20 * kUnit, 2);
    auto expected = [](int dx, int) { return dx % 24 < 12 ? kRed : kWhite; };
    auto nearEdge = [](int dx, int) { return dx % 12 == 0 || dx % 12 == 11; };
    EXPECT_EQ(fillAndCompare(&fill, 20, 20, 116, 116, expected, nearEdge), 0);
}

// A tile procedure that answers 0 fails the off-screen fill; nothing of the object is shown.
TEST_F(GduTilesTest, TileProcedureAnsweringZeroFailsTheFill)
{
    context.hooks.tileProc = [](const FillRecord*, ScaledDC*, MemHandle, void*) { return 0; };
    const FillPatternTile fill = tileFill(FillTypeVectorPattern, 20 * kUnit, 20 * kUnit);
    WorldRect layout{20 * kUnit, 120 * kUnit, 120 * kUnit, 20 * kUnit};
    WorldRect shape = layout;
    EXPECT_EQ(GduDrawComplexFill(&context, nullptr, 0, &shape, &layout, &fill.header, 1, nullptr, 0, 0), 0);
    EXPECT_EQ(canvas->inkCount(), 0);
}

// A text run with a texture: the run's bounds are prepared with the first exclusive-or pass, the
// glyphs (here one black bar) drawn black, and the second pass shows the texture inside them
// only. The texture is drawn once: the second pass takes it from the cache.
TEST_F(GduTilesTest, TextRunWithATextureShowsItInsideTheGlyphsOnly)
{
    TileObject object;
    object.device = canvas->dc();
    context.hooks.tileProc = drawTileObject;
    context.hooks.tileData = &object;
    const FillPatternTile texture = tileFill(FillTypeTexture, 0, 0);
    WorldRect bounds{20 * kUnit, 120 * kUnit, 120 * kUnit, 20 * kUnit};
    EXPECT_EQ(GduTextRunComplexFill(&context, &bounds, &texture.header, 1), 1);
    TestPath bar = TestPath().rect(40 * kUnit, 60 * kUnit, 100 * kUnit, 80 * kUnit);
    FillUniform black{};
    black.header.type = FillTypeUniform;
    black.color = rgb(0, 0, 0);
    EXPECT_EQ(GduDrawPathOnDC(&context, bar.count(), bar.points.data(), bar.types.data(), &black.header, nullptr, 0,
                              nullptr, nullptr),
              1);
    EXPECT_EQ(GduTextRunComplexFill(&context, &bounds, &texture.header, 0), 1);
    EXPECT_EQ(object.calls, 1);
    EXPECT_FALSE(object.direct);
    const Pixels p = pixels();
    auto at = [&](int x, int y) { return p.at(x, kHeight - 1 - y); };
    EXPECT_EQ(at(50, 70), kRed);   // the bar over the texture's left half
    EXPECT_EQ(at(90, 70), kWhite); // over its right half, which the object leaves white
    EXPECT_EQ(at(30, 70), kWhite); // beside the bar, inside the run's bounds
    EXPECT_EQ(at(50, 100), kWhite);
    EXPECT_EQ(canvas->inkCount(), 30 * 20);
}

} // namespace
