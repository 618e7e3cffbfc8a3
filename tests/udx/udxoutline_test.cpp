// Outline expansion through a stage: the thin-or-thick decision, hairlines handed whole or cut
// into dashes, thick strokes as polygons with joins and caps, and arrowheads on every device.
#include "udx/udxutils/udxoutline.h"

#include "fills/arrowlib.h"
#include "fills/fillrecords.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// A stage of 100 world units a device unit that keeps what the expansion hands it.
class RecordingStage : public UdxTestScaledStage {
public:
    explicit RecordingStage(int limit) : m_limit(limit) {}

    int GetThinLineLimit() override { return m_limit; }
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue*) override
    {
        polygons.emplace_back(points, points + count);
        return UdxOk;
    }
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue*) override
    {
        polylines.emplace_back(points, points + count);
        return UdxOk;
    }
    UdxResult StrokePathRaw(const POINT*, const BYTE*, int count, const ColorValue*) override
    {
        rawStrokes.push_back(count);
        return UdxOk;
    }
    int SetFillMode(int mode) override
    {
        fillModes.push_back(mode);
        return 1;
    }
    int RestoreFillMode() override
    {
        fillModes.push_back(-1);
        return 1;
    }

    bool HasPolygonPoint(POINT p) const
    {
        for (const auto& polygon : polygons)
            for (POINT q : polygon)
                if (q.x == p.x && q.y == p.y)
                    return true;
        return false;
    }

    std::vector<std::vector<POINT>> polygons;
    std::vector<std::vector<POINT>> polylines;
    std::vector<int> rawStrokes;
    std::vector<int> fillModes;

private:
    int m_limit;
};

OutlineRecord outlineOf(LONG width)
{
    OutlineRecord outline;
    OutlineRecordInitDefault(&outline, TRUE);
    outline.width = width;
    return outline;
}

// An arrowhead shape: a closed triangle whose base stands on the line's end, reaching one line
// width (127000) ahead; its set-back is its whole length.
MemHandle triangleArrow()
{
    const POINT points[4] = {{0, 63500}, {127000, 0}, {0, -63500}, {0, 63500}};
    const BYTE types[4] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    return ArrowShapeCreate(127000, 4, types, points);
}

const BYTE kOpenLine[2] = {UdxNodeMove, UdxNodeLine};

} // namespace

TEST(UdxOutlineThickness, TheNibIsMeasuredOnTheDeviceAgainstTheStagesLimit)
{
    struct Case {
        int limit;       // the stage's thin-line limit, or no stage
        bool withStage;
        LONG width;      // world units; the stage has 100 a device unit
        int stretch;
        bool scaledPen;  // a pen matrix that triples the nib
        int thick;
    } cases[] = {
        {1, true, 100, 100, false, 0},        // 1 device unit on a limit of 1: thin
        {1, true, 200, 100, false, 1},        // 2 units: thick
        {2, true, 200, 100, false, 1},        // at the limit of 2: thick
        {2, true, 100, 100, false, 0},
        {INT_MAX, true, 1000000, 100, false, 0}, // the PostScript device: every outline thin
        {-1, false, 8, 100, false, 1},        // no stage: 8 world units
        {-1, false, 7, 100, false, 0},
        {2, true, 100, 100, true, 1},         // the pen matrix applies: 3 units
        {2, true, 100, 300, false, 1},        // the stretched side: 3 units
        {2, true, 150, 10, false, 0},         // 1.5 and 0.15 units
    };
    for (const Case& c : cases) {
        RecordingStage stage(c.limit);
        OutlineRecord outline = outlineOf(c.width);
        outline.stretch = WORD(c.stretch);
        if (c.scaledPen) {
            MatSetLinear(&outline.penMatrix, 3.0, 0.0, 0.0, 3.0);
            outline.flags |= OutlineFollowsPenMatrix;
        }
        EXPECT_EQ(UdxOutlineIsThick(c.withStage ? &stage : nullptr, -1, &outline), c.thick)
            << "limit " << c.limit << " width " << c.width << " stretch " << c.stretch;
    }
    OutlineRecord none = outlineOf(10000);
    none.flags = OutlineKindNone;
    EXPECT_EQ(UdxOutlineIsThick(nullptr, -1, &none), 0);
}

TEST(UdxOutlineThin, SolidHairlinesGoWholeUnlessAnOpenEndCarriesAnArrowhead)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const MemHandle arrow = triangleArrow();
    ASSERT_NE(arrow, 0u);
    const POINT open[2] = {{0, 0}, {100000, 0}};
    const POINT closed[4] = {{0, 0}, {100000, 0}, {0, 100000}, {0, 0}};
    const BYTE closedTypes[4] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    struct Case {
        const char* what;
        const POINT* points;
        const BYTE* types;
        int count;
        bool arrow;
        size_t raw, polylines, polygons;
    } cases[] = {
        {"open, no arrowhead", open, kOpenLine, 2, false, 1, 0, 0},
        {"closed, arrowhead", closed, closedTypes, 4, true, 1, 0, 0},
        {"open, arrowhead", open, kOpenLine, 2, true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        RecordingStage stage(INT_MAX);
        OutlineRecord outline = outlineOf(12700);
        outline.endArrow = c.arrow ? arrow : 0;
        EXPECT_EQ(UdxExpandOutline(&stage, c.types, c.points, c.count, &outline, 1, 45000000), 1) << c.what;
        EXPECT_EQ(stage.rawStrokes.size(), c.raw) << c.what;
        EXPECT_EQ(stage.polylines.size(), c.polylines) << c.what;
        EXPECT_EQ(stage.polygons.size(), c.polygons) << c.what;
    }
    MemFree(arrow);
}

TEST(UdxOutlineThin, AnEndArrowheadPullsTheLineBackOrStandsBeyondAShortOne)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const MemHandle arrow = triangleArrow();
    // A round nib 12700 wide: the shape at a tenth of its size, its set-back 12700.
    struct Case {
        LONG length;
        LONG lineEnd;  // where the hairline stops
        LONG anchor;   // where the shape's origin stands
    } cases[] = {
        {100000, 87300, 100000}, // pulled back by the set-back, the shape at the end as it was
        {10000, 10000, 22700},   // shorter than the set-back: kept, the shape one set-back beyond
    };
    for (const Case& c : cases) {
        RecordingStage stage(INT_MAX);
        OutlineRecord outline = outlineOf(12700);
        outline.endArrow = arrow;
        const POINT points[2] = {{0, 0}, {c.length, 0}};
        ASSERT_EQ(UdxExpandOutline(&stage, kOpenLine, points, 2, &outline, 1, 45000000), 1);
        ASSERT_EQ(stage.polylines.size(), 1u);
        EXPECT_EQ(stage.polylines[0].back().x, c.lineEnd) << c.length;
        ASSERT_EQ(stage.polygons.size(), 1u);
        // From the shape's origin round the triangle at a tenth of its size and back.
        const LONG o = c.anchor;
        const std::vector<POINT> expected = {{o, 0}, {o, 6350}, {o + 12700, 0}, {o, -6350}, {o, 6350}, {o, 0}};
        ASSERT_EQ(stage.polygons[0].size(), expected.size()) << c.length;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(stage.polygons[0][i].x, expected[i].x) << c.length << " point " << i;
            EXPECT_EQ(stage.polygons[0][i].y, expected[i].y) << c.length << " point " << i;
        }
    }
    MemFree(arrow);
}

TEST(UdxOutlineThin, DashesCutTheHairlineByTheWidthAndFaultyPatternsDrawSolid)
{
    const POINT points[2] = {{0, 0}, {1000, 0}};
    struct Case {
        const char* what;
        int count;
        std::vector<SHORT> entries;
        std::vector<std::pair<LONG, LONG>> pieces;
    } cases[] = {
        // Width 100: a dash of 2 is 200 long, a gap of 1 is 100.
        {"2 1", 2, {2, 1}, {{0, 200}, {300, 500}, {600, 800}, {900, 1000}}},
        {"3 entries wrap", 3, {1, 1, 2}, {{0, 100}, {200, 400}, {400, 500}, {600, 800}, {800, 900}}},
        {"all entries 0", 2, {0, 0}, {{0, 1000}}},
        {"eleven entries", 11, {1, 1}, {{0, 1000}}},
    };
    for (const Case& c : cases) {
        RecordingStage stage(INT_MAX);
        OutlineRecord outline = outlineOf(100);
        outline.flags = OutlineKindDashed;
        outline.dashCount = WORD(c.count);
        std::copy(c.entries.begin(), c.entries.end(), outline.dashes);
        ASSERT_EQ(UdxExpandOutline(&stage, kOpenLine, points, 2, &outline, 1, 45000000), 1) << c.what;
        ASSERT_EQ(stage.polylines.size(), c.pieces.size()) << c.what;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(stage.polylines[i].front().x, c.pieces[i].first) << c.what << " piece " << i;
            EXPECT_EQ(stage.polylines[i].back().x, c.pieces[i].second) << c.what << " piece " << i;
        }
    }
}

TEST(UdxOutlineThin, HairlinesWhoseGapsCannotPassOverAPixelAreDrawnWhole)
{
    const POINT points[2] = {{0, 0}, {1000, 0}};
    struct Case {
        const char* what;
        std::vector<SHORT> entries;
        size_t pieces;
    } cases[] = {
        // Width 10 on a stage of 100 world units a pixel.
        {"gaps of 0.3 pixels", {2, 3}, 1},
        {"dashes of 3 pixels, gaps of 0.3", {30, 3}, 1},
        // The third entry is a dash again: only the second is a gap.
        {"three entries, one short gap", {1, 1, 30}, 1},
        {"gaps of a pixel", {2, 10}, 9},
    };
    for (const Case& c : cases) {
        RecordingStage stage(INT_MAX);
        OutlineRecord outline = outlineOf(10);
        outline.flags = OutlineKindDashed;
        outline.dashCount = WORD(c.entries.size());
        std::copy(c.entries.begin(), c.entries.end(), outline.dashes);
        ASSERT_EQ(UdxExpandOutline(&stage, kOpenLine, points, 2, &outline, 1, 45000000), 1) << c.what;
        ASSERT_EQ(stage.polylines.size(), c.pieces) << c.what;
        EXPECT_EQ(stage.polylines.front().front().x, 0) << c.what;
        EXPECT_EQ(stage.polylines.back().back().x, c.pieces == 1 ? 1000 : 980) << c.what;
    }
}

// A recording stage that shows only what reaches world x from 0 to 30000.
class WindowStage : public RecordingStage {
public:
    using RecordingStage::RecordingStage;
    static constexpr LONG kRight = 30000;

    int IsRectVisible(const POINT* a, const POINT* b) override
    {
        return std::max(a->x, b->x) >= 0 && std::min(a->x, b->x) <= kRight ? 1 : 0;
    }
};

TEST(UdxOutlineDashes, AStrokeFarPastTheStageIsCutOnlyWhereItShowsAndKeepsItsPhase)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    // 2^30 world units long: cut whole, the pattern would make millions of pieces.
    const POINT points[2] = {{-536870912, 0}, {536870912, 0}};
    struct Case {
        const char* what;
        int limit;  // the stage's thin line limit
        LONG width; // dash 2, gap 1: a round of 3 widths
    } cases[] = {
        {"hairline", INT_MAX, 100},
        {"thick", 1, 1000},
    };
    for (const Case& c : cases) {
        WindowStage stage(c.limit);
        OutlineRecord outline = outlineOf(c.width);
        outline.flags = OutlineKindDashed;
        outline.dashCount = 2;
        outline.dashes[0] = 2;
        outline.dashes[1] = 1;
        ASSERT_EQ(UdxExpandOutline(&stage, kOpenLine, points, 2, &outline, 1, 45000000), 1) << c.what;
        const auto& pieces = c.limit == 1 ? stage.polygons : stage.polylines;
        EXPECT_LT(pieces.size(), 1000u) << c.what;
        // Every dash within the window starts a whole number of rounds from the line's start,
        // and is two widths long.
        const LONG round = 3 * c.width;
        int shown = 0;
        for (const auto& piece : pieces) {
            LONG left = INT_MAX, right = INT_MIN;
            for (POINT p : piece) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
            if (left < 0 || right > WindowStage::kRight)
                continue;
            ++shown;
            EXPECT_EQ((int64_t(left) - points[0].x) % round, 0) << c.what << " at " << left;
            EXPECT_EQ(right - left, 2 * c.width) << c.what << " at " << left;
        }
        EXPECT_GE(shown, int(WindowStage::kRight / round) - 1) << c.what;
    }
}

TEST(UdxOutlineThin, LongHairlinesAreHandedOverEveryFourThousandPoints)
{
    std::vector<POINT> points;
    std::vector<BYTE> types;
    for (int i = 0; i < 5000; ++i) {
        points.push_back({i * 10, (i % 2) * 10});
        types.push_back(i == 0 ? UdxNodeMove : UdxNodeLine);
    }
    RecordingStage stage(INT_MAX);
    OutlineRecord outline = outlineOf(100);
    outline.flags = OutlineKindDashed; // not plain solid: drawn as hairlines by the expansion
    ASSERT_EQ(UdxExpandOutline(&stage, types.data(), points.data(), 5000, &outline, 1, 45000000), 1);
    ASSERT_EQ(stage.polylines.size(), 2u);
    EXPECT_EQ(stage.polylines[0].size(), 4000u);
    // The second starts again at the first's last point.
    EXPECT_EQ(stage.polylines[1].size(), 1001u);
    EXPECT_EQ(stage.polylines[1].front().x, stage.polylines[0].back().x);
}

TEST(UdxOutlineThick, MiterJoinsFollowTheAngleLimitAndSmoothNodesGetNone)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    // A closed square 0..100000 with a nib 10000 wide on a 1-unit limit: thick.
    const POINT square[5] = {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}};
    const BYTE squareTypes[5] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine,
                                 UdxNodeLine | UdxNodeClose};
    RecordingStage stage(1);
    OutlineRecord outline = outlineOf(10000);
    outline.lineJoin = 0;
    ASSERT_EQ(UdxExpandOutline(&stage, squareTypes, square, 5, &outline, 1, 45000000), 1);
    ASSERT_EQ(stage.polygons.size(), 4u);
    for (const auto& polygon : stage.polygons)
        EXPECT_EQ(polygon.size(), 9u); // six points with the bevel and the three of the miter
    for (POINT tip : {POINT{105000, -5000}, POINT{105000, 105000}, POINT{-5000, 105000}, POINT{-5000, -5000}})
        EXPECT_TRUE(stage.HasPolygonPoint(tip)) << tip.x << "," << tip.y;
    EXPECT_EQ(stage.fillModes, (std::vector<int>{1, -1}));

    // A turn of 170 degrees: past the limit, the bevel stays.
    const POINT sharp[3] = {{0, 0}, {100000, 0}, {1519, 17365}};
    const BYTE sharpTypes[3] = {UdxNodeMove, UdxNodeLine, UdxNodeLine};
    RecordingStage sharpStage(1);
    ASSERT_EQ(UdxExpandOutline(&sharpStage, sharpTypes, sharp, 3, &outline, 1, 45000000), 1);
    ASSERT_EQ(sharpStage.polygons.size(), 2u);
    EXPECT_EQ(sharpStage.polygons[0].size(), 6u);

    // Two curves meeting at a smooth node: the first curve's polygon carries no join.
    // The first curve arrives heading along x, the second leaves heading down: a right angle.
    const POINT curves[7] = {{0, 0}, {0, 50000}, {50000, 100000}, {100000, 100000},
                             {100000, 50000}, {150000, 0}, {200000, 0}};
    BYTE curveTypes[7] = {UdxNodeMove, UdxNodeControl, UdxNodeControl, UdxNodeCurve | 0x10,
                          UdxNodeControl, UdxNodeControl, UdxNodeCurve};
    for (BYTE smooth : {BYTE(0x10), BYTE(0)}) {
        curveTypes[3] = UdxNodeCurve | smooth;
        RecordingStage curveStage(1);
        ASSERT_EQ(UdxExpandOutline(&curveStage, curveTypes, curves, 7, &outline, 1, 45000000), 1);
        ASSERT_EQ(curveStage.polygons.size(), 2u);
        // 33 flattened points a side and the pair towards the next curve; a corner node adds
        // the miter's three.
        EXPECT_EQ(curveStage.polygons[0].size(), smooth ? 68u : 71u) << int(smooth);
    }
}

TEST(UdxOutlineThick, CapsStandOnOpenEndsAndOnEveryDash)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const POINT points[2] = {{0, 0}, {100000, 0}};
    struct Case {
        const char* what;
        int cap;
        bool dashed;
        size_t polygons;
        std::vector<POINT> corners; // points the square caps must reach
    } cases[] = {
        {"butt", 0, false, 1, {}},
        {"square", 2, false, 3, {{-5000, 5000}, {105000, -5000}}},
        // Dash 4 gap 2 of width 10000: dashes 0-40000, 60000-100000; each a strip and two caps.
        {"square dashed", 2, true, 6, {{-5000, 5000}, {45000, 5000}, {55000, -5000}, {105000, 5000}}},
        {"round", 1, false, 3, {{-5000, 0}, {105000, 0}}},
    };
    for (const Case& c : cases) {
        RecordingStage stage(1);
        OutlineRecord outline = outlineOf(10000);
        outline.lineCap = WORD(c.cap);
        if (c.dashed) {
            outline.flags = OutlineKindDashed;
            outline.dashCount = 2;
            outline.dashes[0] = 4;
            outline.dashes[1] = 2;
        }
        ASSERT_EQ(UdxExpandOutline(&stage, kOpenLine, points, 2, &outline, 1, 45000000), 1) << c.what;
        EXPECT_EQ(stage.polygons.size(), c.polygons) << c.what;
        for (POINT p : c.corners)
            EXPECT_TRUE(stage.HasPolygonPoint(p)) << c.what << " " << p.x << "," << p.y;
    }
}

TEST(UdxOutlineThick, ArrowheadsAreDrawnOnEveryDevice)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const MemHandle arrow = triangleArrow();
    const POINT points[2] = {{0, 0}, {100000, 0}};
    RecordingStage stage(1);
    OutlineRecord outline = outlineOf(12700);
    outline.startArrow = arrow;
    ASSERT_EQ(UdxExpandOutline(&stage, kOpenLine, points, 2, &outline, 1, 45000000), 1);
    // The start arrowhead mirrored at the start, then the line from under it.
    ASSERT_EQ(stage.polygons.size(), 2u);
    // The shape at a tenth of its size, turned to point away from the line: its origin at the
    // start as it was, its tip one set-back (12700) beyond.
    const std::vector<POINT>& head = stage.polygons[0];
    ASSERT_EQ(head.size(), 6u);
    const POINT expected[6] = {{0, 0}, {0, 6350}, {-12700, 0}, {0, -6350}, {0, 6350}, {0, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(head[i].x, expected[i].x) << i;
        EXPECT_EQ(head[i].y, expected[i].y) << i;
    }
    // The line starts from under the shape, pulled back by the set-back.
    const std::vector<POINT>& line = stage.polygons[1];
    LONG left = line[0].x;
    for (POINT p : line)
        left = std::min(left, p.x);
    EXPECT_EQ(left, 12700);
    MemFree(arrow);
}
