// Hinting of the player's glyph programs: stem widths snapped to whole pixels or to the
// standard stem, flat edges on alignment zones with and without overshoot, the map between
// snapped edges, and curves halved into the number of lines their depth asks for.
#include "fonts/playerglyph.h"

#include <gtest/gtest.h>

#include <vector>

namespace fonttest {
namespace {

constexpr int32_t kPx = 256; // sub-pixel units of a pixel at these sizes

// 16 pixels per em of 1024 units: a unit is 4 sub-pixel units.
PlayerScaling sixteenPixels()
{
    const int32_t identity[4] = {0x10000, 0, 0, 0x10000};
    const int32_t output[4] = {16 << 16, 0, 0, 16 << 16};
    const int16_t box[4] = {0, -256, 1024, 768};
    PlayerScaling s;
    PlayerDeriveScaling(identity, output, 1024, box, 0, &s);
    EXPECT_EQ(s.precision, 8);
    return s;
}

PlayerSizeHints hintsFor(const PlayerScaling& s, std::vector<int16_t> blues, int blueScale, int stdV, int stdH)
{
    static std::vector<int16_t> kept;
    kept = blues;
    const PlayerFontHints font = {kept.data(), static_cast<int>(kept.size()), 0, blueScale, stdV, stdH, 1024};
    PlayerSizeHints hints;
    PlayerBuildHints(s, font, &hints);
    return hints;
}

PlayerAxisMap axis(std::vector<int32_t> values)
{
    PlayerAxisMap map = {};
    map.count = static_cast<uint32_t>(values.size());
    std::copy(values.begin(), values.end(), map.values);
    return map;
}

TEST(PlayerGlyphTest, StemWidthsSnapToPixelsOrTheStandardStem)
{
    const PlayerScaling s = sixteenPixels();
    // A standard stem of 1.5 px (96 units) snaps to 2 px and takes widths of 1.275 to 2.1 px.
    const PlayerSizeHints hints = hintsFor(s, {}, 0, 96, 96);
    EXPECT_EQ(hints.xStem.width, 2 * kPx);
    EXPECT_EQ(hints.xStem.lower, 327);
    EXPECT_EQ(hints.xStem.upper, 537);
    struct Case {
        bool across;
        int32_t width;   // units
        int32_t snapped; // sub-pixel units
    };
    const Case cases[] = {
        {true, 83, 2 * kPx},  // 1.3 px lies in the window
        {false, 83, 2 * kPx},
        {true, 173, 3 * kPx}, // 2.7 px is past it: rounded
        {true, 26, kPx},      // 0.4 px: at least a pixel
        {false, 26, kPx},
        {false, 0, 0},        // a flat horizontal stem stays flat
        {true, 0, kPx},       // a vertical one does not
    };
    for (const Case& c : cases) {
        PlayerAxisMap map = axis({300, 300 + c.width});
        if (c.across)
            PlayerSnapXStems(s, hints, &map);
        else
            PlayerSnapYStems(s, hints, &map);
        EXPECT_EQ(map.device[1] - map.device[0], c.snapped) << c.across << " " << c.width;
        EXPECT_EQ(map.device[0] % kPx, 0) << "edges on pixel boundaries";
    }
    // Without a standard stem 1.3 px rounds to 1 px.
    PlayerAxisMap plain = axis({300, 383});
    PlayerSnapXStems(s, hintsFor(s, {}, 0, 0, 0), &plain);
    EXPECT_EQ(plain.device[1] - plain.device[0], kPx);
}

TEST(PlayerGlyphTest, FlatEdgesSitOnAlignmentZones)
{
    const PlayerScaling s = sixteenPixels();
    // A bottom zone [-48, 0] at the baseline and a top zone [700, 740].
    const std::vector<int16_t> blues = {-48, 0, 700, 740};
    struct Case {
        int32_t bottom, top; // units
        int blueScale;       // 20 makes 16 px a small size
        int32_t low, high;   // sub-pixel units
    };
    const Case cases[] = {
        // An overshoot of 0.625 px below the baseline keeps a pixel of its own,
        {-40, 100, 0, -kPx, kPx},
        // but not below the blue scale: the bottom sits on the baseline.
        {-40, 100, 20, 0, 2 * kPx},
        // The same at a top zone whose flat edge (700 units, 10.94 px) rounds to 11 px.
        {600, 740, 0, 10 * kPx, 12 * kPx},
        {600, 740, 20, 9 * kPx, 11 * kPx},
        // Between the zones a stem is centred on its place.
        {300, 400, 0, 4 * kPx, 6 * kPx},
    };
    for (const Case& c : cases) {
        PlayerAxisMap map = axis({c.bottom, c.top});
        PlayerSnapYStems(s, hintsFor(s, blues, c.blueScale, 0, 0), &map);
        EXPECT_EQ(map.device[0], c.low) << c.bottom << " " << c.blueScale;
        EXPECT_EQ(map.device[1], c.high) << c.top << " " << c.blueScale;
    }
}

TEST(PlayerGlyphTest, PointsMapBetweenTheSnappedEdges)
{
    const PlayerScaling s = sixteenPixels();
    PlayerAxisMap map = axis({100, 183, 400, 483});
    PlayerSnapXStems(s, hintsFor(s, {}, 0, 96, 0), &map);
    for (uint32_t i = 0; i < map.count; ++i)
        EXPECT_EQ(PlayerMapValue(s, map, map.values[i]), map.device[i]) << i;
    // Halfway between two edges lands halfway between their snapped places.
    EXPECT_NEAR(PlayerMapValue(s, map, 291), (map.device[1] + map.device[2]) / 2, 2);
    // Past the last edge and before the first the plain scale runs on from the edge.
    EXPECT_EQ(PlayerMapValue(s, map, 583), map.device[3] + 400);
    EXPECT_EQ(PlayerMapValue(s, map, 0), map.device[0] - 400);
}

// Records the lines a curve is split into.
class LineLog : public OutputMethodTable {
public:
    void Stem(int, int32_t, int32_t) override {}
    void BeginContour(PlayerPoint, bool) override {}
    void CurveTo(PlayerPoint, PlayerPoint, PlayerPoint, int) override {}
    void LineTo(PlayerPoint p) override { points.push_back(p); }
    void EndContour() override {}
    std::vector<PlayerPoint> points;
};

TEST(PlayerGlyphTest, CurvesAreHalvedAsDeepAsTheirDepth)
{
    const PlayerPoint p0 = {0, 0}, c1 = {0, 800}, c2 = {800, 800}, p3 = {800, 0};
    const struct {
        int depth;
        size_t lines;
    } cases[] = {{-3, 2}, {0, 2}, {1, 2}, {3, 8}, {5, 32}};
    for (const auto& c : cases) {
        LineLog log;
        PlayerSplitCurve(&log, p0, c1, c2, p3, c.depth);
        ASSERT_EQ(log.points.size(), c.lines) << c.depth;
        EXPECT_EQ(log.points.back().x, p3.x);
        EXPECT_EQ(log.points.back().y, p3.y);
        // The curve's midpoint is always a vertex.
        EXPECT_EQ(log.points[c.lines / 2 - 1].x, 400) << c.depth;
        EXPECT_EQ(log.points[c.lines / 2 - 1].y, 600) << c.depth;
    }
}

} // namespace
} // namespace fonttest
