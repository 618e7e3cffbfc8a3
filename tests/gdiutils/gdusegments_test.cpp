// The curve, segment and containment routines shared by the area operations. Expected values
// are worked by hand from the cubic and the cross products, not read back from the code.
#include "tests/gdiutils/gdutest.h"

#include <cmath>

namespace {

bool samePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

::testing::AssertionResult pointIs(POINT actual, POINT expected)
{
    if (samePoint(actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of (" << expected.x
                                         << ", " << expected.y << ")";
}

// An arch: P(0.5) = (50, 75), P(0.25) = (15.625, 56.25), P(0.75) = (84.375, 56.25).
const POINT kArch[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};

} // namespace

TEST(GduCurveTest, SplitAtHalfSharesTheCurvePointAndRoundsHalfAwayFromZero)
{
    POINT first[4], second[4];
    GduBezierSplitAt(kArch, 0.5, first, second);
    const POINT expectFirst[4] = {{0, 0}, {0, 50}, {25, 75}, {50, 75}};
    const POINT expectSecond[4] = {{50, 75}, {75, 75}, {100, 50}, {100, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pointIs(first[i], expectFirst[i])) << i;
        EXPECT_TRUE(pointIs(second[i], expectSecond[i])) << i;
    }
    struct Case {
        POINT a, b;
        double t;
        POINT expected;
    } cases[] = {
        {{0, 0}, {-5, 0}, 0.5, {-3, 0}}, // -2.5 goes away from zero, not to -2
        {{0, 0}, {5, 1}, 0.5, {3, 1}},
        {{-10, -10}, {10, 10}, 0.25, {-5, -5}},
        {{7, 7}, {7, 7}, 0.5, {7, 7}},
    };
    for (const Case& c : cases) {
        POINT out;
        GduLinePointAt(&c.a, &c.b, c.t, &out);
        EXPECT_TRUE(pointIs(out, c.expected));
    }
}

TEST(GduCurveTest, SplitsAtTheEndsAndOfADotCurve)
{
    const POINT dot[4] = {{7, -7}, {7, -7}, {7, -7}, {7, -7}};
    const POINT start[4] = {kArch[0], kArch[0], kArch[0], kArch[0]};
    const POINT end[4] = {kArch[3], kArch[3], kArch[3], kArch[3]};
    struct Case {
        const char* name;
        const POINT* curve;
        double t;
        const POINT* first;
        const POINT* second;
    } cases[] = {
        {"at 0: a dot at the start, then the whole curve", kArch, 0, start, kArch},
        {"at 1: the whole curve, then a dot at the end", kArch, 1, kArch, end},
        {"a dot curve stays a dot", dot, 0.5, dot, dot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT first[4], second[4];
        GduBezierSplitAt(c.curve, c.t, first, second);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(pointIs(first[i], c.first[i])) << i;
            EXPECT_TRUE(pointIs(second[i], c.second[i])) << i;
        }
    }
    // A dot curve flattens into its one point and counts as a small curve.
    POINT flat[5];
    EXPECT_EQ(GduBezierSegmentCount(nullptr, dot), 4);
    GduFlattenBezier(dot, flat, 4);
    for (const POINT& p : flat)
        EXPECT_TRUE(pointIs(p, dot[0]));
}

TEST(GduCurveTest, SubcurveRunsBetweenItsParameters)
{
    struct Case {
        const char* name;
        double t0, t1;
        POINT start, end;
    } cases[] = {
        {"whole", 0, 1, {0, 0}, {100, 0}},
        {"middle half", 0.25, 0.75, {16, 56}, {84, 56}},
        {"first half", 0, 0.5, {0, 0}, {50, 75}},
        {"at the very end", 1, 1, {100, 0}, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT part[4];
        GduBezierSubcurve(kArch, c.t0, c.t1, part);
        EXPECT_TRUE(pointIs(part[0], c.start));
        EXPECT_TRUE(pointIs(part[3], c.end));
    }
    // The middle of the middle half is the curve's own middle, (50, 75).
    POINT part[4], mid;
    GduBezierSubcurve(kArch, 0.25, 0.75, part);
    GduBezierPointAt(part, 0.5, &mid);
    EXPECT_LE(std::abs(mid.x - 50), 1);
    EXPECT_LE(std::abs(mid.y - 75), 1);
    // A piece ending at the very end is a dot there.
    GduBezierSubcurve(kArch, 1 - 1e-9, 1, part);
    for (const POINT& p : part)
        EXPECT_TRUE(pointIs(p, kArch[3]));
}

TEST(GduCurveTest, SegmentCountFollowsTheLargerExtent)
{
    struct Case {
        LONG extent;
        int pieces;
    } cases[] = {{0, 4}, {29, 4}, {30, 8}, {159, 8}, {160, 16}, {649, 16}, {650, 32}, {100000, 32}};
    for (const Case& c : cases) {
        const POINT tall[4] = {{0, 0}, {1, c.extent}, {2, c.extent}, {3, 0}};
        const POINT wide[4] = {{0, 0}, {c.extent, 1}, {0, 2}, {c.extent, 3}};
        EXPECT_EQ(GduBezierSegmentCount(nullptr, tall), c.pieces) << c.extent;
        EXPECT_EQ(GduBezierSegmentCount(nullptr, wide), c.pieces) << c.extent;
    }
    WorldRect box;
    GduBezierBounds(kArch, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.top, 100);
    EXPECT_EQ(box.bottom, 0);
}

TEST(GduCurveTest, FlatteningGivesThePointsAtEvenParameters)
{
    // Evenly spaced control points make x = 300 t.
    const POINT straight[4] = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    POINT out[33];
    GduFlattenBezier(straight, out, 4);
    const LONG expect[5] = {0, 75, 150, 225, 300};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pointIs(out[i], {expect[i], 0})) << i;
    // More than 32 pieces are taken as 32: 33 points, ending at the curve's end.
    std::fill(out, out + 33, POINT{-1, -1});
    GduFlattenBezier(straight, out, 40);
    EXPECT_TRUE(pointIs(out[16], {150, 0}));
    EXPECT_TRUE(pointIs(out[32], {300, 0}));
    GduFlattenBezier(kArch, out, 2);
    EXPECT_TRUE(pointIs(out[1], {50, 75}));
}

TEST(GduCurveTest, ArcsBecomeOneToFourCubics)
{
    const double half = M_PI / 2;
    struct Case {
        const char* name;
        double start, end;
        int direction;
        int nodes;        // 1 for a line, 3 per cubic
        POINT last;       // the arc's end point
    } cases[] = {
        {"no turn: a line to the end", 0, 0, 1, 1, {1000, 0}},
        {"one degree: still a line", 0, 0.017453292519943, 1, 1, {1000, 17}},
        {"a quarter: one piece", 0, half, 1, 3, {0, 1000}},
        {"a little over a quarter: two", 0, half + 0.01, 1, 6, {-10, 1000}},
        {"a half: two", 0, M_PI, 1, 6, {-1000, 0}},
        {"three quarters: three", 0, 3 * half, 1, 9, {0, -1000}},
        {"the full turn: four", 0, 2 * M_PI, 1, 12, {1000, 0}},
        {"counter-clockwise past the start wraps", half, 0.1, 1, 12, {995, 100}},
        {"clockwise a quarter", 0, -half, 0, 3, {0, -1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT points[16];
        BYTE types[16];
        int position = 1;
        ASSERT_EQ(GduArcToBeziers(c.start, c.end, c.direction, 0, 0, 1000, points, types, &position, 16), 1);
        ASSERT_EQ(position, 1 + c.nodes);
        EXPECT_TRUE(pointIs(points[position - 1], c.last));
        if (c.nodes == 1) {
            EXPECT_EQ(types[1], 0x44);
        } else {
            for (int i = 1; i < position; ++i)
                EXPECT_EQ(types[i], i % 3 == 0 ? 0x94 : 0xC0) << i;
        }
    }
    // A quarter's control points lie 1000 * 4/3 * tan(pi / 8) = 552.28 along the tangents.
    POINT points[3];
    BYTE types[3];
    int position = 0;
    ASSERT_EQ(GduArcToBeziers(0, half, 1, 0, 0, 1000, points, types, &position, 3), 1);
    EXPECT_TRUE(pointIs(points[0], {1000, 552}));
    EXPECT_TRUE(pointIs(points[1], {552, 1000}));
    position = 0;
    ASSERT_EQ(GduArcToBeziers(0, -half, 0, 0, 0, 1000, points, types, &position, 3), 1);
    EXPECT_TRUE(pointIs(points[0], {1000, -552}));
    // A half turn is two quarters, each with its own control points at 552.28 along its
    // tangents, either way round.
    const struct {
        double end;
        int direction;
        POINT nodes[6];
    } halves[] = {
        {M_PI, 1, {{1000, 552}, {552, 1000}, {0, 1000}, {-552, 1000}, {-1000, 552}, {-1000, 0}}},
        {-M_PI, 0, {{1000, -552}, {552, -1000}, {0, -1000}, {-552, -1000}, {-1000, -552}, {-1000, 0}}},
    };
    for (const auto& h : halves) {
        POINT two[6];
        BYTE twoTypes[6];
        position = 0;
        ASSERT_EQ(GduArcToBeziers(0, h.end, h.direction, 0, 0, 1000, two, twoTypes, &position, 6), 1);
        ASSERT_EQ(position, 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(pointIs(two[i], h.nodes[i])) << "direction " << h.direction << " node " << i;
    }
    // No room for the three nodes of a piece: nothing is written.
    position = 1;
    EXPECT_EQ(GduArcToBeziers(0, half, 1, 0, 0, 1000, points, types, &position, 3), 0);
    EXPECT_EQ(position, 1);
}

TEST(GduCurveTest, SegmentPartsRunEitherWay)
{
    const POINT line[2] = {{0, 0}, {100, 0}};
    struct Case {
        const POINT* segment;
        int isCurve;
        int direction;
        int nodes;
        POINT last;
    } cases[] = {
        {line, 0, 1, 1, {75, 0}},
        {line, 0, 0, 1, {25, 0}},
        {kArch, 1, 1, 3, {84, 56}},
        {kArch, 1, 0, 3, {16, 56}},
    };
    for (const Case& c : cases) {
        POINT points[4];
        BYTE types[4];
        int position = 0;
        ASSERT_EQ(GduEmitSegmentPart(c.segment, c.isCurve, 0.25, 0.75, c.direction, points, types, &position, 4), 1);
        ASSERT_EQ(position, c.nodes);
        EXPECT_TRUE(pointIs(points[position - 1], c.last));
        EXPECT_EQ(types[position - 1], c.isCurve ? 0x84 : 0x44);
    }
    // Backward, a curve's control points come in reverse: the first one lies near P(0.75).
    POINT points[3];
    BYTE types[3];
    int position = 0;
    ASSERT_EQ(GduEmitSegmentPart(kArch, 1, 0.25, 0.75, 0, points, types, &position, 3), 1);
    EXPECT_GT(points[0].x, 50);
    EXPECT_LT(points[1].x, 50);
    position = 1;
    EXPECT_EQ(GduEmitSegmentPart(kArch, 1, 0.25, 0.75, 1, points, types, &position, 3), 0);
}

TEST(GduSegmentTest, IntersectionOfLinesAndCollinearPieces)
{
    struct Case {
        const char* name;
        POINT a[2], b[2];
        int meets;
        double ta, tb;
    } cases[] = {
        {"crossing diagonals", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, 1, 0.5, 0.5},
        {"end meets start", {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, 1, 1, 0},
        {"short of the other", {{0, 0}, {10, 0}}, {{5, 1}, {5, 10}}, 0, 0, 0},
        {"parallel apart", {{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}, 0, 0, 0},
        {"collinear overlapping", {{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, 1, 0, 1},
        {"collinear, one inside the other", {{0, 0}, {10, 0}}, {{2, 0}, {8, 0}}, 1, 0, -1},
        {"collinear apart", {{0, 0}, {10, 0}}, {{20, 0}, {30, 0}}, 0, -1, -1},
        {"a dot on the segment", {{5, 0}, {5, 0}}, {{0, 0}, {10, 0}}, 1, -1, 0},
        {"a dot off the line", {{5, 3}, {5, 3}}, {{0, 0}, {10, 0}}, 0, 0, 0},
        {"collinear, end to end", {{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, 1, 0, 1},
        {"two dots at one point", {{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}, 1, 0, 0},
        {"two dots apart", {{5, 5}, {5, 5}}, {{6, 5}, {6, 5}}, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double ta = 0, tb = 0;
        EXPECT_EQ(GduSegmentIntersection(c.a, c.b, &ta, &tb), c.meets);
        if (c.meets || c.ta < 0) {
            EXPECT_DOUBLE_EQ(ta, c.ta);
            EXPECT_DOUBLE_EQ(tb, c.tb);
        }
    }
}

TEST(GduSegmentTest, ClassificationFlagsAndMeetingPoint)
{
    struct Case {
        const char* name;
        POINT a[2], b[2];
        int flags;
        POINT point;
    } cases[] = {
        {"crossing", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, 0x214, {5, 5}},
        {"A's end is B's start", {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, 0x1314, {10, 0}},
        {"B starts on A", {{0, 0}, {10, 0}}, {{4, 0}, {4, 10}}, 0x1214, {4, 0}},
        {"A starts on B", {{4, 0}, {4, 10}}, {{0, 0}, {10, 0}}, 0x294, {4, 0}},
        {"B stops short above A", {{0, 0}, {10, 0}}, {{5, 1}, {5, 10}}, 0x412, {5, 0}},
        {"B stops short, running down", {{0, 0}, {10, 0}}, {{5, 10}, {5, 1}}, 0x812, {5, 0}},
        {"A stops short below B", {{5, -10}, {5, -1}}, {{0, 0}, {10, 0}}, 0x242, {5, 0}},
        {"apart", {{0, 0}, {10, 0}}, {{20, 5}, {30, 20}}, 0x1, {-1, -1}},
        {"parallel", {{0, 0}, {10, 0}}, {{0, 5}, {10, 5}}, 0x1, {-1, -1}},
        {"collinear", {{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, 0x8, {-1, -1}},
        {"a dot on the other's line", {{3, 0}, {3, 0}}, {{0, 0}, {10, 0}}, 0x8, {-1, -1}},
        {"B a dot off A's line", {{0, 0}, {10, 0}}, {{5, 3}, {5, 3}}, 0x1, {-1, -1}},
        {"collinear, end to end", {{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, 0x8, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT point{-1, -1};
        EXPECT_EQ(GduClassifySegments(c.a, c.b, &point), c.flags);
        EXPECT_TRUE(pointIs(point, c.point));
    }
}

TEST(GduSegmentTest, CrossingParametersAndKinds)
{
    struct Case {
        const char* name;
        POINT a[2], b[2];
        int meets;
        double ta, tb;
        int kind;
    } cases[] = {
        {"crossing inside both", {{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, 1, 0.5, 0.5, 0},
        {"B starts on A", {{0, 0}, {10, 0}}, {{4, 0}, {4, 10}}, 1, 0.4, 0, 1},
        {"both start there", {{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}, 1, 0, 0, 2},
        {"A starts on B", {{4, 0}, {4, 10}}, {{0, 0}, {10, 0}}, 1, 0, 0.4, 3},
        {"at A's end: left to A's next segment", {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, 0, 0, 0, 0},
        {"at B's end", {{0, 0}, {10, 0}}, {{4, 10}, {4, 0}}, 0, 0, 0, 0},
        {"B stops short", {{0, 0}, {10, 0}}, {{5, 1}, {5, 10}}, 0, 0, 0, 0},
        {"collinear, B leaves A", {{0, 0}, {10, 0}}, {{6, 0}, {20, 0}}, 1, 0.6, 0, 1},
        {"collinear, B leaves from A's start", {{0, 0}, {10, 0}}, {{0, 0}, {-5, 0}}, 1, 0, 0, 2},
        {"collinear, B inside A", {{0, 0}, {10, 0}}, {{2, 0}, {8, 0}}, 0, 0, 0, 0},
        {"collinear, B arrives into A", {{0, 0}, {10, 0}}, {{-5, 0}, {5, 0}}, 0, 0, 0, 0},
        {"collinear, B goes on from A's end", {{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, 1, 1, 0, 1},
        {"collinear, B back over A from its end", {{0, 0}, {10, 0}}, {{10, 0}, {4, 0}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT point{0, 0};
        const int relation = GduClassifySegments(c.a, c.b, &point);
        double ta = -1, tb = -1;
        int kind = -1;
        ASSERT_EQ(GduCrossingParameters(c.a, c.b, &point, &ta, &tb, relation, &kind), c.meets);
        if (c.meets) {
            EXPECT_DOUBLE_EQ(ta, c.ta);
            EXPECT_DOUBLE_EQ(tb, c.tb);
            EXPECT_EQ(kind, c.kind);
        }
    }
}

TEST(GduSegmentTest, PointInPathBothForms)
{
    TestPath square;
    square.rect(0, 0, 100, 100);
    TestPath diamond;
    diamond.move(50, 0).line(100, 50).line(50, 100).line(0, 50).line(50, 0, 0x4C);
    // A notch whose bottom vertex (20, 50) the half-line from (60, 50) only touches.
    TestPath notch;
    notch.move(0, 100).line(20, 50).line(40, 100).line(40, 150).line(0, 150).line(0, 100, 0x4C);
    TestPath bowtie;
    bowtie.move(0, 0).line(100, 100).line(100, 0).line(0, 100).line(0, 0, 0x4C);
    TestPath openTriangle;
    openTriangle.move(0, 0, 0x04).line(100, 0).line(50, 100);
    TestPath openAndClosed = openTriangle;
    openAndClosed.rect(500, 500, 600, 600);
    TestPath circle;
    circle.circle(0, 0, 1000);
    TestPath empty;
    struct Case {
        const char* name;
        const TestPath* path;
        POINT point;
        int closedResult, closedInside; // GduPointInClosedSubpaths
        int pathResult, pathInside;     // GduPointInPath
    } cases[] = {
        {"square, inside", &square, {50, 50}, 1, 1, 1, 1},
        {"square, outside", &square, {150, 50}, 1, 0, 1, 0},
        {"square, on an edge", &square, {100, 50}, 0, 0, 0, 0},
        {"square, on a corner", &square, {0, 0}, 0, 0, 0, 0},
        {"square, level with its top", &square, {150, 100}, 1, 0, 1, 0},
        {"diamond, through a vertex, inside", &diamond, {50, 50}, 1, 1, 1, 1},
        {"diamond, level with both vertices, outside", &diamond, {150, 50}, 1, 0, 1, 0},
        {"diamond, left of it", &diamond, {-10, 50}, 1, 0, 1, 0},
        {"notch, touched vertex", &notch, {60, 50}, 1, 0, 1, 0},
        {"notch, inside", &notch, {30, 120}, 1, 1, 1, 1},
        {"bowtie, a lobe", &bowtie, {20, 50}, 1, 1, 1, 1},
        {"bowtie, between the lobes", &bowtie, {50, 20}, 1, 0, 1, 0},
        {"bowtie, its crossing", &bowtie, {50, 50}, 0, 0, 0, 0},
        {"open triangle without any close flag", &openTriangle, {50, 20}, 1, 0, 1, 0},
        {"open triangle beside a closed square", &openAndClosed, {50, 20}, 1, 0, 1, 1},
        {"open triangle's closing line", &openAndClosed, {25, 50}, 1, 0, 0, 0},
        {"circle, centre", &circle, {0, 0}, 1, 1, 1, 1},
        {"circle, outside its box corner", &circle, {900, 900}, 1, 0, 1, 0},
        {"empty path", &empty, {0, 0}, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int inside = -1;
        EXPECT_EQ(GduPointInClosedSubpaths(c.path->points.data(), c.path->types.data(), c.path->count(), c.point,
                                           &inside),
                  c.closedResult);
        if (c.closedResult) {
            EXPECT_EQ(inside, c.closedInside);
        }
        inside = -1;
        EXPECT_EQ(GduPointInPath(c.path->points.data(), c.path->types.data(), c.path->count(), c.point, &inside),
                  c.pathResult);
        if (c.pathResult) {
            EXPECT_EQ(inside, c.pathInside);
        }
    }
}
