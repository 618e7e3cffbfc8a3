// Crossings of a path with a line, their linking, the path pieces between them and the slab
// outlines built from them. Expected points and areas are worked by hand from the shapes.
#include "tests/gdiutils/gdutest.h"

#include <cmath>

namespace {

struct Found {
    int result = 0;
    std::vector<GduCrossing> records;
};

Found lineCrossings(const TestPath& path, LONG c)
{
    Found f;
    f.records.resize(GduMaxCrossings);
    int n = 0;
    f.result = GduLineCrossings(c, path.points.data(), path.types.data(), path.count(), f.records.data(), &n);
    f.records.resize(size_t(n));
    return f;
}

struct Clipped {
    int result = 0;
    std::vector<POINT> points;
    std::vector<BYTE> types;
    double area() const { return EvenOddArea(points.data(), types.data(), int(points.size())); }
};

Clipped slab(const TestPath& path, LONG low, LONG high, int axis)
{
    Clipped c;
    c.points.resize(GduMaxBandPoints);
    c.types.resize(GduMaxBandPoints);
    int n = 0;
    const GduSlab s{low, high, axis};
    c.result = GduClipPathToSlab(path.points.data(), path.types.data(), path.count(), c.points.data(),
                                 c.types.data(), &n, &s);
    c.points.resize(size_t(n));
    c.types.resize(size_t(n));
    return c;
}

} // namespace

TEST(GduCrossingsTest, LineCrossingsCountOnlyRealPasses)
{
    TestPath square;
    square.rect(0, 0, 100, 100);
    TestPath diamond;
    diamond.move(50, 0).line(100, 50).line(50, 100).line(0, 50).line(50, 0, 0x4C);
    // The same diamond starting on the line it is cut along.
    TestPath diamondFromLine;
    diamondFromLine.move(0, 50).line(50, 0).line(100, 50).line(50, 100).line(0, 50, 0x4C);
    TestPath open;
    open.move(0, 0, 0x04).line(100, 100).line(200, 0);
    TestPath circle;
    circle.circle(0, 0, 1000);
    struct Case {
        const char* name;
        const TestPath* path;
        LONG c;
        std::vector<LONG> xs;
    } cases[] = {
        {"square across", &square, 50, {0, 100}},
        {"corner touching from below", &diamond, 100, {}},
        {"bottom side along the line", &square, 0, {}},
        {"top side along the line", &square, 100, {}},
        {"through two vertices", &diamond, 50, {0, 100}},
        {"starting on the line", &diamondFromLine, 50, {0, 100}},
        {"an open path has no area to cut", &open, 50, {}},
        {"circle across", &circle, 500, {-866, 866}},
        {"circle missed", &circle, 2000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Found f = lineCrossings(*c.path, c.c);
        ASSERT_EQ(f.result, 1);
        ASSERT_EQ(f.records.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_LE(std::abs(f.records[i].x - c.xs[i]), 1) << i;
            EXPECT_NE(f.records[i].before, f.records[i].after) << i;
        }
    }
    // A pass through a vertex is recorded where the arriving segment ends.
    Found through = lineCrossings(diamond, 50);
    ASSERT_EQ(through.records.size(), 2u);
    EXPECT_EQ(through.records[1].node, 1);
    EXPECT_EQ(through.records[1].t, 1.0);
    EXPECT_EQ(through.records[1].before, 1);
    EXPECT_EQ(through.records[0].node, 3);
    EXPECT_EQ(through.records[0].before, 0);
    // A curve's parameter is the whole curve's, its x the cubic's own.
    Found curved = lineCrossings(circle, 500);
    ASSERT_EQ(curved.records.size(), 2u);
    for (const GduCrossing& r : curved.records) {
        EXPECT_EQ(circle.types[size_t(r.node)], r.node == 12 ? 0x8C : 0x84);
        EXPECT_GT(r.t, 0.0);
        EXPECT_LT(r.t, 1.0);
    }
}

TEST(GduCrossingsTest, MoreThanATableOfCrossingsFails)
{
    Found full = lineCrossings(CombOfTeeth(512), 0);
    EXPECT_EQ(full.result, 1);
    EXPECT_EQ(full.records.size(), 1024u);
    for (size_t i = 1; i < full.records.size(); ++i)
        EXPECT_LE(full.records[i - 1].x, full.records[i].x);
    EXPECT_EQ(lineCrossings(CombOfTeeth(513), 0).result, 0);
}

namespace {

struct RayFound {
    int result = 0;
    std::vector<GduRayCrossing> records;
};

RayFound rayCrossings(const TestPath& path, LONG cx, LONG cy, Angle angle)
{
    RayFound f;
    f.records.resize(GduMaxCrossings);
    std::vector<POINT> work(path.points.size());
    int n = 0;
    f.result = GduRayCrossings(path.points.data(), path.types.data(), path.count(), work.data(), f.records.data(),
                               &n, cx, cy, angle);
    f.records.resize(size_t(n));
    return f;
}

} // namespace

// The half-line from the centre opposite to the angle: a pass across it gives a record of each
// kind (the arriving segment's start side, the leaving one's end side); a vertex on it gives the
// arriving segment's record at t = 1 and the leaving segment's at t = 0; nothing within 4 units
// of the centre counts.
TEST(GduCrossingsTest, RayCrossingsRecordBothSegmentsOfEachMeeting)
{
    TestPath square;
    square.rect(-100, -50, -20, 50);
    TestPath beyond;
    beyond.rect(20, -50, 100, 50);
    TestPath nearFour;
    nearFour.rect(-4, -50, 100, 50);
    TestPath nearFive;
    nearFive.rect(-5, -50, 100, 50);
    TestPath diamond;
    diamond.move(-100, -50).line(-50, 0).line(-100, 50).line(-150, 0).line(-100, -50, 0x4C);
    TestPath touching;
    touching.move(-100, 0).line(-50, 50).line(-100, 100).line(-150, 50).line(-100, 0, 0x4C);
    TestPath open;
    open.move(-100, -50, 0x04).line(-100, 50).line(-200, -50);
    TestPath circle;
    circle.circle(0, 0, 1000);
    TestPath movedCircle;
    movedCircle.circle(1000, 2000, 1000);
    struct Record {
        LONG x;
        int node;
        int kind;
        int side;
        double t;
    };
    struct Case {
        const char* name;
        const TestPath* path;
        LONG cx, cy;
        Angle angle;
        std::vector<Record> records;
    } cases[] = {
        {"square across", &square, 0, 0, 0,
         {{-100, 4, 1, 1, 0.5}, {-100, 4, 0, 0, 0.5}, {-20, 2, 1, 0, 0.5}, {-20, 2, 0, 1, 0.5}}},
        {"square on the other side of the centre", &beyond, 0, 0, 0, {}},
        {"crossing 4 units from the centre", &nearFour, 0, 0, 0, {}},
        {"crossing 5 units from the centre", &nearFive, 0, 0, 0,
         {{-5, 4, 1, 1, 0.5}, {-5, 4, 0, 0, 0.5}}},
        {"through two vertices", &diamond, 0, 0, 0,
         {{-150, 3, 1, 1, 1.0}, {-150, 4, 0, 0, 0.0}, {-50, 1, 1, 0, 1.0}, {-50, 2, 0, 1, 0.0}}},
        {"a vertex touching from above", &touching, 0, 0, 0, {{-100, 1, 0, 1, 0.0}, {-100, 4, 1, 1, 1.0}}},
        {"an open path has no area to cut", &open, 0, 0, 0, {}},
        {"circle through its left node", &circle, 0, 0, 0, {{-1000, 6, 1, 1, 1.0}, {-1000, 9, 0, 0, 0.0}}},
        {"turned a quarter about a moved centre", &movedCircle, 1000, 2000, 90000000,
         {{-1000, 9, 1, 1, 1.0}, {-1000, 12, 0, 0, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayFound f = rayCrossings(*c.path, c.cx, c.cy, c.angle);
        ASSERT_EQ(f.result, 1);
        ASSERT_EQ(f.records.size(), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            const GduRayCrossing& r = f.records[i];
            const Record& e = c.records[i];
            EXPECT_LE(std::abs(r.x - e.x), 1) << i;
            EXPECT_EQ(r.node, e.node) << i;
            EXPECT_EQ(r.kind, e.kind) << i;
            EXPECT_EQ(r.side, e.side) << i;
            EXPECT_EQ(r.t, e.t) << i;
            EXPECT_EQ(r.reserved, 0) << i;
        }
    }
    // Each pass is two records: 256 teeth fill the table, 257 overflow it.
    EXPECT_EQ(rayCrossings(CombOfTeeth(256), 10000, 0, 0).records.size(), 1024u);
    EXPECT_EQ(rayCrossings(CombOfTeeth(257), 10000, 0, 0).result, 0);
}

namespace {

// The sector from the half-line in direction from to the one in direction to (millionths of a
// degree, counter-clockwise) about (cx, cy), cut as the conical fountain cuts it: the first
// half-line's records seen from the sector's side.
Clipped sector(const TestPath& path, LONG cx, LONG cy, Angle from, Angle to)
{
    Clipped c;
    std::vector<POINT> work1(path.points.size()), work2(path.points.size());
    std::vector<GduRayCrossing> table1(GduMaxCrossings), table2(GduMaxCrossings);
    int n1 = 0, n2 = 0;
    // A boundary is named by the angle its half-line is opposite to.
    if (!GduRayCrossings(path.points.data(), path.types.data(), path.count(), work1.data(), table1.data(), &n1, cx,
                         cy, from - 180000000) ||
        !GduRayCrossings(path.points.data(), path.types.data(), path.count(), work2.data(), table2.data(), &n2, cx,
                         cy, to - 180000000))
        return c;
    for (int i = 0; i < n1; ++i)
        table1[size_t(i)].side = !table1[size_t(i)].side;
    int inside[GduMaxInsideList];
    int insideCount = 0, n = 0;
    c.points.resize(GduMaxBandPoints);
    c.types.resize(GduMaxBandPoints);
    c.result = GduLinkSectorCrossings(work1.data(), work2.data(), path.types.data(), path.count(), table1.data(), n1,
                                      table2.data(), n2, inside, &insideCount) &&
               GduBuildSectorOutline(path.points.data(), path.types.data(), path.count(), table1.data(), n1,
                                     table2.data(), n2, inside, insideCount, c.points.data(), c.types.data(), &n,
                                     cx, cy);
    c.points.resize(size_t(n));
    c.types.resize(size_t(n));
    return c;
}

// A circle drawn clockwise, as a hole in a counter-clockwise one.
TestPath& clockwiseCircle(TestPath& p, LONG cx, LONG cy, LONG r)
{
    const LONG k = static_cast<LONG>(std::lround(r * 0.5522847498));
    p.move(cx + r, cy);
    p.curve({cx + r, cy - k}, {cx + k, cy - r}, {cx, cy - r});
    p.curve({cx - k, cy - r}, {cx - r, cy - k}, {cx - r, cy});
    p.curve({cx - r, cy + k}, {cx - k, cy + r}, {cx, cy + r});
    return p.curve({cx + k, cy + r}, {cx + r, cy + k}, {cx + r, cy}, 0x8C);
}

} // namespace

// The part of a shape between two half-lines from a centre: the path where it runs inside the
// sector, the half-lines where they run inside the shape, through the centre when the shape
// holds it; a subpath wholly inside whole, one wholly outside not at all. Areas worked by hand.
TEST(GduCrossingsTest, SectorOutlines)
{
    constexpr Angle kDegree = 1000000;
    constexpr double kPi = 3.14159265358979323846;
    TestPath square;
    square.rect(-1000, -1000, 1000, 1000);
    TestPath circle;
    circle.circle(0, 0, 1000);
    TestPath ring;
    ring.circle(0, 0, 1000);
    clockwiseCircle(ring, 0, 0, 500);
    TestPath sameWayRing;
    sameWayRing.circle(0, 0, 1000).circle(0, 0, 500);
    TestPath small;
    small.rect(100, 100, 300, 300);
    TestPath acrossFirst;
    acrossFirst.rect(100, -100, 300, 100);
    TestPath behind;
    behind.rect(-300, -300, -100, -100);
    TestPath acrossSecondTwice;
    acrossSecondTwice.rect(-300, 150, -100, 400);
    TestPath twoSquares;
    twoSquares.rect(-1000, -1000, 1000, 1000).rect(100, 100, 300, 300);
    struct Case {
        const char* name;
        const TestPath* path;
        Angle from, to;
        double area;
        double tolerance; // share of the area
    } cases[] = {
        {"quarter of a square about the centre", &square, 0, 90 * kDegree, 1e6, 1e-6},
        {"half of a square", &square, 0, 180 * kDegree, 2e6, 1e-6},
        {"an eighth of a square, turned", &square, 45 * kDegree, 90 * kDegree, 5e5, 1e-3},
        {"quarter of a circle", &circle, 0, 90 * kDegree, kPi * 1e6 / 4, 1e-3},
        {"quarter of a ring with a clockwise hole", &ring, 0, 90 * kDegree, kPi * 0.75e6 / 4, 1e-3},
        {"quarter of a ring whose hole runs the same way", &sameWayRing, 0, 90 * kDegree, kPi * 0.75e6 / 4, 1e-3},
        {"a square wholly inside", &small, 0, 90 * kDegree, 40000, 1e-6},
        {"a square across the first half-line", &acrossFirst, 0, 90 * kDegree, 20000, 1e-6},
        {"a square behind the centre", &behind, 0, 90 * kDegree, 0, 0},
        {"a square the second half-line crosses twice", &acrossSecondTwice, 90 * kDegree, 135 * kDegree, 38750,
         1e-3},
        {"a hole wholly inside", &twoSquares, 0, 90 * kDegree, 1e6 - 40000, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipped got = sector(*c.path, 0, 0, c.from, c.to);
        ASSERT_EQ(got.result, 1);
        EXPECT_NEAR(got.area(), c.area, c.area * c.tolerance + 1);
        if (c.area == 0) {
            EXPECT_TRUE(got.points.empty());
        }
        for (size_t i = 0; i < got.types.size(); ++i) {
            const bool last = i + 1 == got.types.size() || (got.types[i + 1] & 0xC0) == 0;
            if (last) {
                EXPECT_NE(got.types[i] & 0x08, 0) << i;
            }
        }
    }
    // The quarter of the square goes through the centre.
    Clipped quarter = sector(square, 0, 0, 0, 90 * kDegree);
    EXPECT_NE(std::find_if(quarter.points.begin(), quarter.points.end(),
                           [](POINT p) { return p.x == 0 && p.y == 0; }),
              quarter.points.end());
    // The sectors all round add up to the whole ring.
    double total = 0;
    for (int k = 0; k < 8; ++k)
        total += sector(ring, 0, 0, k * 45 * kDegree, (k + 1) * 45 * kDegree).area();
    EXPECT_NEAR(total, kPi * 0.75e6, kPi * 0.75e6 * 1e-3);
}

TEST(GduCrossingsTest, LinkingThreadsEachSubpathAndListsTheOnesInside)
{
    TestPath path;
    path.rect(0, 0, 100, 100);    // crossed by both lines
    path.rect(200, 40, 300, 60);  // wholly between them
    path.rect(400, 200, 500, 300); // wholly above
    Found high = lineCrossings(path, 75), low = lineCrossings(path, 25);
    ASSERT_EQ(high.records.size(), 2u);
    ASSERT_EQ(low.records.size(), 2u);
    int inside[GduMaxInsideList];
    int insideCount = 0;
    ASSERT_EQ(GduLinkSlabCrossings(path.points.data(), path.types.data(), path.count(), high.records.data(), 2, 75,
                                   low.records.data(), 2, 25, inside, &insideCount),
              1);
    ASSERT_EQ(insideCount, 1);
    EXPECT_EQ(inside[0], 5);
    // Around the square: up its right side through the low line then the high one, down its
    // left side through the high line then the low one, and back to the start.
    auto rec = [&](int id) -> const GduCrossing& {
        return (id & GduSecondTable) ? low.records[size_t(id & 0x7FFF)] : high.records[size_t(id)];
    };
    const int rightLow = 1 | GduSecondTable, rightHigh = 1, leftHigh = 0, leftLow = 0 | GduSecondTable;
    EXPECT_EQ(rec(rightLow).next, rightHigh);
    EXPECT_EQ(rec(rightHigh).next, leftHigh);
    EXPECT_EQ(rec(leftHigh).next, leftLow);
    EXPECT_EQ(rec(leftLow).next, rightLow);
    EXPECT_EQ(rec(rightLow).previous, leftLow);
    EXPECT_EQ(rec(leftHigh).previous, rightHigh);
}

TEST(GduCrossingsTest, PathPiecesBetweenTwoPositions)
{
    TestPath square;
    square.rect(0, 0, 100, 100);
    // The arch closed along its base.
    TestPath arch;
    arch.move(0, 0).curve({0, 100}, {100, 100}, {100, 0}).line(0, 0, 0x4C);
    struct Case {
        const char* name;
        const TestPath* path;
        int direction;
        int fromNode;
        double fromT;
        int toNode;
        double toT;
        std::vector<POINT> points;
        std::vector<BYTE> types;
    } cases[] = {
        {"forward round a corner", &square, 1, 1, 0.5, 3, 0.5, {{100, 0}, {100, 100}, {50, 100}}, {0x44, 0x44, 0x44}},
        {"forward past the end", &square, 1, 3, 0.5, 1, 0.5, {{0, 100}, {0, 0}, {50, 0}}, {0x44, 0x44, 0x44}},
        {"backward", &square, 0, 3, 0.5, 1, 0.5, {{100, 100}, {100, 0}, {50, 0}}, {0x44, 0x44, 0x44}},
        {"backward past the start", &square, 0, 1, 0.5, 3, 0.5, {{0, 0}, {0, 100}, {50, 100}}, {0x44, 0x44, 0x44}},
        {"within one segment", &square, 1, 1, 0.25, 1, 0.75, {{75, 0}}, {0x44}},
        {"within one segment backward", &square, 0, 1, 0.75, 1, 0.25, {{25, 0}}, {0x44}},
        {"from a crossing at a segment's end", &square, 1, 1, 1.0, 2, 0.5, {{100, 50}}, {0x44}},
        {"backward onto the middle of a curve", &arch, 0, 4, 0.5, 3, 0.5,
         {{100, 0}, {100, 50}, {75, 75}, {50, 75}}, {0x44, 0xC0, 0xC0, 0x84}},
        {"backward over a whole curve", &arch, 0, 4, 0.5, 4, 0.75,
         {{100, 0}, {100, 100}, {0, 100}, {0, 0}, {25, 0}}, {0x44, 0xC0, 0xC0, 0x84, 0x44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT points[8];
        BYTE types[8];
        int position = 0;
        ASSERT_EQ(GduEmitPathPiece(c.direction, c.path->points.data(), c.path->types.data(), c.path->count(),
                                   c.fromNode, c.fromT, c.toNode, c.toT, points, types, &position, 8),
                  1);
        ASSERT_EQ(size_t(position), c.points.size());
        for (int i = 0; i < position; ++i) {
            EXPECT_EQ(points[i].x, c.points[size_t(i)].x) << i;
            EXPECT_EQ(points[i].y, c.points[size_t(i)].y) << i;
            EXPECT_EQ(types[i], c.types[size_t(i)]) << i;
        }
    }
    POINT points[2];
    BYTE types[2];
    int position = 0;
    EXPECT_EQ(GduEmitPathPiece(1, square.points.data(), square.types.data(), square.count(), 1, 0.5, 3, 0.5, points,
                               types, &position, 2),
              0);
    position = 0;
    EXPECT_EQ(GduEmitPathPiece(1, arch.points.data(), arch.types.data(), arch.count(), 2, 0.5, 4, 0.5, points, types,
                               &position, 2),
              0); // a control point ends no segment
}

TEST(GduCrossingsTest, SlabOutlines)
{
    TestPath square;
    square.rect(0, 0, 100, 100);
    TestPath donut;
    donut.rect(0, 0, 100, 100).rect(25, 25, 75, 75);
    TestPath holed;
    holed.rect(0, 0, 100, 100).rect(40, 40, 60, 60);
    TestPath circle;
    circle.circle(0, 0, 1000);
    // Closed by the flag on its last node without coming back to its start.
    TestPath flagClosed;
    flagClosed.move(0, 0).line(100, 0).line(100, 100).line(0, 100, 0x4C);
    // Between y = -500 and 500 a circle of radius 1000 covers 2 (y sqrt(r^2 - y^2) + r^2 asin(y / r)) at
    // y = 500: 1913222.9; the four-curve circle is a little larger than the true one.
    struct Case {
        const char* name;
        const TestPath* path;
        LONG low, high;
        int axis;
        double area, tolerance;
    } cases[] = {
        {"square across y", &square, 25, 75, 1, 5000, 0},
        {"square across x", &square, 25, 75, 2, 5000, 0},
        {"square wholly inside", &square, -10, 110, 1, 10000, 0},
        {"square missed", &square, 200, 300, 1, 0, 0},
        {"slab along the square's bottom side", &square, 0, 50, 1, 5000, 0},
        {"donut's lower half", &donut, 0, 50, 1, 100 * 50 - 50 * 25, 0},
        {"a hole wholly inside the slab", &holed, 30, 70, 1, 100 * 40 - 20 * 20, 0},
        {"closed by its flag alone", &flagClosed, 25, 75, 1, 5000, 0},
        {"circle band", &circle, -500, 500, 1, 1913222.9, 2000},
        {"circle band across x", &circle, -500, 500, 2, 1913222.9, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipped out = slab(*c.path, c.low, c.high, c.axis);
        ASSERT_EQ(out.result, 1);
        EXPECT_NEAR(out.area(), c.area, c.tolerance);
        for (size_t i = 0; i < out.points.size(); ++i) {
            if ((out.types[i] & 0xC0) == 0xC0)
                continue;
            const LONG v = c.axis == 2 ? out.points[i].x : out.points[i].y;
            EXPECT_GE(v, c.low) << i;
            EXPECT_LE(v, c.high) << i;
        }
    }
    // The band keeps the circle's curves and closes each outline.
    Clipped band = slab(circle, -500, 500, 1);
    EXPECT_NE(std::count(band.types.begin(), band.types.end(), BYTE(0x84)), 0);
    EXPECT_EQ(band.types.back() & 0x0C, 0x08);
    // A subpath lying inside the slab comes out unchanged.
    Clipped whole = slab(square, -10, 110, 1);
    EXPECT_EQ(whole.types, square.types);
    // A cut at the middle of a curve: the halves meet at P(0.5) = (50, 75).
    TestPath arch;
    arch.move(0, 0).curve({0, 100}, {100, 100}, {100, 0}).line(0, 0, 0x4C);
    Clipped right = slab(arch, 50, 200, 2);
    ASSERT_EQ(right.result, 1);
    EXPECT_TRUE(std::any_of(right.points.begin(), right.points.end(), [](POINT p) { return p.x == 50 && p.y == 75; }));
    // A bow tie crossing itself at (50, 50) is cut lobe by lobe into one outline that crosses
    // itself where the bow tie does: its corners are where the slab's lines cut the diagonals
    // and the outer sides, and the crossing point only where a line runs through it.
    TestPath bowtie;
    bowtie.move(0, 0).line(100, 100).line(100, 0).line(0, 100).line(0, 0, 0x4C);
    const struct {
        const char* name;
        LONG low, high;
        int axis;
        std::vector<POINT> corners; // sorted by x, then y
    } selfCrossing[] = {
        {"across its crossing", 25, 75, 1, {{0, 25}, {0, 75}, {25, 25}, {25, 75}, {75, 25}, {75, 75}, {100, 25}, {100, 75}}},
        {"from its crossing up", 50, 150, 1, {{0, 50}, {0, 100}, {50, 50}, {100, 50}, {100, 100}}},
        {"across x", 25, 75, 2, {{25, 25}, {25, 75}, {75, 25}, {75, 75}}},
    };
    for (const auto& c : selfCrossing) {
        SCOPED_TRACE(c.name);
        Clipped out = slab(bowtie, c.low, c.high, c.axis);
        ASSERT_EQ(out.result, 1);
        ASSERT_GE(out.points.size(), 2u);
        EXPECT_EQ(std::count_if(out.types.begin(), out.types.end(), [](BYTE t) { return (t & 0xC0) == 0; }), 1);
        EXPECT_EQ(out.points.front().x, out.points.back().x);
        EXPECT_EQ(out.points.front().y, out.points.back().y);
        EXPECT_EQ(out.types.back() & 0x08, 0x08);
        std::vector<POINT> corners(out.points.begin(), out.points.end() - 1);
        std::sort(corners.begin(), corners.end(), [](POINT a, POINT b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        corners.erase(std::unique(corners.begin(), corners.end(),
                                  [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; }),
                      corners.end());
        ASSERT_EQ(corners.size(), c.corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_EQ(corners[i].x, c.corners[i].x) << i;
            EXPECT_EQ(corners[i].y, c.corners[i].y) << i;
        }
    }
    // Too many crossings fail the cut.
    TestPath teeth = CombOfTeeth(513);
    EXPECT_EQ(slab(teeth, -5, 0, 1).result, 0);
}
