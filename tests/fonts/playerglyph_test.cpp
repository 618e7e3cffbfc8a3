// Hinting of the player's glyph programs: stem widths snapped to whole pixels or to the
// standard stem, flat edges on alignment zones with and without overshoot, the map between
// snapped edges, and curves halved into the number of lines their depth asks for.
#include "fonts/fontplayer.h"
#include "fonts/playerglyph.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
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


// Glyph programs from memory.
class MemoryPrograms : public PlayerPrograms {
public:
    explicit MemoryPrograms(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    const uint8_t* Fetch(uint32_t offset, uint32_t size, bool, int* result) override
    {
        *result = kFpBadGlyph;
        return offset + size <= m_bytes.size() ? m_bytes.data() + offset : nullptr;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// Records the slots called, answering the end slots from queues (true once they run out).
class SlotLog : public OutputMethodTable {
public:
    bool BeginChar(PlayerPoint escapement, PlayerPoint boxMin, PlayerPoint boxMax) override
    {
        calls += "C";
        frame = {escapement, boxMin, boxMax};
        return true;
    }
    bool BeginElement(PlayerPoint, PlayerPoint) override
    {
        calls += "E";
        return true;
    }
    void BeginContour(PlayerPoint, bool) override { calls += "M"; }
    void CurveTo(PlayerPoint, PlayerPoint, PlayerPoint, int) override {}
    void LineTo(PlayerPoint) override {}
    void EndContour() override { calls += "Z"; }
    bool EndElement() override { return answer(&elementAnswers, "e"); }
    bool EndChar() override { return answer(&charAnswers, "c"); }

    std::string calls;
    std::deque<bool> elementAnswers;
    std::deque<bool> charAnswers;
    struct {
        PlayerPoint escapement, boxMin, boxMax;
    } frame = {};

private:
    bool answer(std::deque<bool>* answers, const char* name)
    {
        calls += name;
        if (answers->empty())
            return true;
        const bool a = answers->front();
        answers->pop_front();
        return a;
    }
};

TEST(PlayerGlyphTest, TablesAreCalledPerCharacterAndElementAndMayAskForAnotherPass)
{
    // A square of 100 units at offset 0, and at 16 a compound glyph of it twice.
    std::vector<uint8_t> section = {0x00, 0x55, 0, 0, 0, 0, 0x1D, 0, 100, 0x17, 0, 100, 0x1D, 0, 0, 0x00};
    const std::vector<uint8_t> compound = {0x82, 0x19, 0x20, 0x00, 0x01, 0x2C, 50, 16, 0, 0, 0x0C, 16, 0, 0};
    section.insert(section.end(), compound.begin(), compound.end());
    MemoryPrograms programs(section);
    const PlayerScaling s = sixteenPixels();
    const PlayerSizeHints hints = hintsFor(s, {}, 0, 0, 0);
    const PlayerCharFrame frame = {0x10000, false, {16 * kPx, 0}, {-kPx, -5 * kPx}, {17 * kPx, 13 * kPx}};
    const struct {
        uint32_t offset, size;
        std::deque<bool> elementAnswers, charAnswers;
        const char* calls;
    } cases[] = {
        {0, 16, {}, {}, "CMZc"},
        {0, 16, {}, {false, false}, "CMZcMZcMZc"},
        {16, 14, {}, {}, "CEMZeEMZec"},
        // The first element drawn twice; the character drawn again.
        {16, 14, {false}, {false}, "CEMZeMZeEMZecEMZeEMZec"},
    };
    for (const auto& c : cases) {
        SlotLog log;
        log.elementAnswers = c.elementAnswers;
        log.charAnswers = c.charAnswers;
        int32_t shift = 0;
        EXPECT_EQ(PlayerDecodeGlyph(&programs, c.offset, c.size, s, hints, frame, &log, &shift), kFpOk);
        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(log.frame.escapement.x, 16 * kPx);
        EXPECT_EQ(log.frame.boxMax.y, 13 * kPx);
    }
    // An element outside the section ends the character without its end slot.
    section[16 + 7] = 200;
    MemoryPrograms damaged(section);
    SlotLog log;
    int32_t shift = 0;
    EXPECT_EQ(PlayerDecodeGlyph(&damaged, 16, 14, s, hints, frame, &log, &shift), kFpBadGlyph);
    EXPECT_EQ(log.calls, "C");
}

// A table that never has enough: it asks for every character and element again, counting the
// lines it was handed (a curve the lines it is split into).
class Insatiable : public OutputMethodTable {
public:
    void BeginContour(PlayerPoint, bool) override {}
    void CurveTo(PlayerPoint, PlayerPoint, PlayerPoint, int depth) override { lines += PlayerCurveLines(depth); }
    void LineTo(PlayerPoint) override { ++lines; }
    void EndContour() override {}
    bool EndElement() override { return false; }
    bool EndChar() override { return false; }
    int64_t lines = 0;
};

// However often a table asks, the decoder stops once the character's work over all its passes
// passes the limit, and refuses it for want of memory.
TEST(PlayerGlyphTest, WorkOverAllPassesIsBounded)
{
    // A square (four lines a pass), a compound glyph of it, and a curve of depth 7.
    std::vector<uint8_t> section = {0x00, 0x55, 0, 0, 0, 0, 0x1D, 0, 100, 0x17, 0, 100, 0x1D, 0, 0, 0x00};
    const std::vector<uint8_t> compound = {0x81, 0x0C, 16, 0, 0};
    const std::vector<uint8_t> curve = {0x00, 0x55, 0, 0, 0, 0, 0xF5, 0, 0, 3, 0, 0x55, 3, 0, 3, 0, 3, 0, 0, 0, 0x00};
    section.insert(section.end(), compound.begin(), compound.end());
    section.insert(section.end(), curve.begin(), curve.end());
    MemoryPrograms programs(section);
    const PlayerScaling s = sixteenPixels();
    const PlayerSizeHints hints = hintsFor(s, {}, 0, 0, 0);
    const PlayerCharFrame frame = {0x10000, false, {16 * kPx, 0}, {-kPx, -5 * kPx}, {17 * kPx, 13 * kPx}};
    const struct {
        const char* name;
        uint32_t offset, size;
    } cases[] = {{"square", 0, 16}, {"element", 16, 5}, {"curve", 21, 21}};
    for (const auto& c : cases) {
        Insatiable table;
        int32_t shift = 0;
        EXPECT_EQ(PlayerDecodeGlyph(&programs, c.offset, c.size, s, hints, frame, &table, &shift), kFpNoMemory) << c.name;
        EXPECT_LE(table.lines, kPlayerMaxGlyphWork) << c.name;
        EXPECT_GT(table.lines, kPlayerMaxGlyphWork / 2) << c.name << ": the limit, not the program, stopped it";
    }
}

} // namespace
} // namespace fonttest
