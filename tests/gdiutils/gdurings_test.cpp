// Ring boundaries: a path's crossings with a circle's polygon and a turned square, and the band
// between two boundaries built from them. Areas are worked out from the figures.
#include "tests/gdiutils/gdutest.h"

#include "foundation/affine.h"

#include <cmath>

namespace {

struct Ring {
    int result = 0;
    std::vector<POINT> polygon;
    std::vector<GduBoundaryCrossing> records;
};

Ring circleCrossings(const TestPath& path, LONG cx, LONG cy, LONG r)
{
    Ring ring;
    ring.polygon.resize(GduBoundaryPolygonPoints);
    ring.records.resize(GduMaxCrossings);
    int polygonCount = 0, n = 0;
    ring.result = GduCircleCrossings(cx, cy, r, ring.polygon.data(), &polygonCount, path.points.data(),
                                     path.types.data(), path.count(), ring.records.data(), &n);
    ring.polygon.resize(size_t(polygonCount));
    ring.records.resize(size_t(n));
    return ring;
}

Ring squareCrossings(const TestPath& path, LONG halfSide, Angle angle)
{
    Ring ring;
    ring.polygon.resize(5);
    ring.records.resize(GduMaxCrossings);
    AffineMatrix turn;
    MatSetIdentity(&turn);
    MatRotateAbout(&turn, angle, 0, 0);
    int polygonCount = 0, n = 0;
    ring.result = GduSquareCrossings(0, 0, &turn, halfSide, ring.polygon.data(), &polygonCount, path.points.data(),
                                     path.types.data(), path.count(), ring.records.data(), &n);
    ring.polygon.resize(size_t(polygonCount));
    ring.records.resize(size_t(n));
    return ring;
}

// The band of path between an outer ring (empty: none) and an inner ring (empty: none).
struct Band {
    int result = 0;
    std::vector<POINT> points;
    std::vector<BYTE> types;
    double area() const { return EvenOddArea(points.data(), types.data(), int(points.size())); }
};

Band band(int kind, const TestPath& path, Ring outer, LONG outerSize, Ring inner, LONG innerSize)
{
    Band b;
    int inside[GduMaxInsideList];
    int insideCount = 0;
    if (!GduLinkRingCrossings(kind, path.points.data(), path.types.data(), path.count(), outer.records.data(),
                              int(outer.records.size()), outerSize, inner.records.data(), int(inner.records.size()),
                              innerSize, outer.polygon.data(), int(outer.polygon.size()), inner.polygon.data(),
                              int(inner.polygon.size()), inside, &insideCount, 0, 0))
        return b;
    b.points.resize(GduMaxBandPoints);
    b.types.resize(GduMaxBandPoints);
    int n = 0;
    b.result = GduBuildRingOutline(kind, path.points.data(), path.types.data(), path.count(), outer.records.data(),
                                   int(outer.records.size()), outer.polygon.data(), int(outer.polygon.size()),
                                   outerSize, inner.records.data(), int(inner.records.size()), inner.polygon.data(),
                                   int(inner.polygon.size()), innerSize, inside, insideCount, 0, 0, b.points.data(),
                                   b.types.data(), &n);
    b.points.resize(size_t(n));
    b.types.resize(size_t(n));
    return b;
}

// The part of a disc of radius r within |y| <= a: 2 (a sqrt(r^2 - a^2) + r^2 asin(a / r)).
double discInStrip(double r, double a)
{
    return 2 * (a * std::sqrt(r * r - a * a) + r * r * std::asin(a / r));
}

constexpr LONG kNone = 2147483647;

} // namespace

TEST(GduRingsTest, CirclePolygonsAndTheirCrossings)
{
    TestPath square;
    square.rect(-1000, -1000, 1000, 1000);
    TestPath small;
    small.rect(-10, -10, 10, 10);
    struct Case {
        const char* name;
        const TestPath* path;
        LONG r;
        size_t polygon;
        size_t crossings;
    } cases[] = {
        {"radius 0: nothing", &square, 0, 0, 0},
        {"radius 100: 16 points", &square, 100, 17, 0},
        {"radius 200: 32 points", &square, 200, 33, 0},
        {"radius 511: 64 points", &square, 511, 65, 0},
        {"radius 600: 128 points", &square, 600, 129, 0},
        {"across every side twice", &square, 1200, 129, 8},
        {"a path wholly inside", &small, 600, 129, 0},
        // Touching at its four extreme points: each touch is one record, at the end of the
        // polygon edge arriving there.
        {"a circle touching the sides from inside", &square, 1000, 129, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring ring = circleCrossings(*c.path, 0, 0, c.r);
        ASSERT_EQ(ring.result, 1);
        EXPECT_EQ(ring.polygon.size(), c.polygon);
        EXPECT_EQ(ring.records.size(), c.crossings);
        if (!ring.polygon.empty()) {
            EXPECT_EQ(ring.polygon.front().x, c.r);
            EXPECT_EQ(ring.polygon.front().y, 0);
            EXPECT_EQ(ring.polygon.back().x, c.r);
        }
    }
    // Sorted round the circle, counter-clockwise from (r, 0): the first crossing lies on the
    // right side above the x axis, at y = sqrt(1200^2 - 1000^2) = 663.
    Ring across = circleCrossings(square, 0, 0, 1200);
    ASSERT_EQ(across.records.size(), 8u);
    for (size_t i = 1; i < across.records.size(); ++i)
        EXPECT_LE(across.records[i - 1].edge, across.records[i].edge);
    POINT first;
    GduLinePointAt(&square.points[1], &square.points[2], across.records[0].t, &first);
    EXPECT_EQ(first.x, 1000);
    EXPECT_NEAR(first.y, 663, 2);
}

TEST(GduRingsTest, SquareBoundaries)
{
    TestPath square;
    square.rect(-1000, -1000, 1000, 1000);
    struct Case {
        const char* name;
        LONG halfSide;
        Angle angle;
        size_t crossings;
    } cases[] = {
        {"half side 0: nothing", 0, 0, 0},
        {"inside", 500, 0, 0},
        {"turned and inside", 500, 45000000, 0},
        {"turned across every side", 1200, 45000000, 8},
        {"larger than the path", 1200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring ring = squareCrossings(square, c.halfSide, c.angle);
        ASSERT_EQ(ring.result, 1);
        EXPECT_EQ(ring.polygon.size(), c.halfSide ? 5u : 0u);
        EXPECT_EQ(ring.records.size(), c.crossings);
    }
}

TEST(GduRingsTest, BandsBetweenTwoBoundaries)
{
    TestPath strip;
    strip.rect(-1000, -300, 1000, 300);
    TestPath square;
    square.rect(-1000, -1000, 1000, 1000);
    const double lens = discInStrip(522, 300);
    struct Case {
        const char* name;
        int kind;
        const TestPath* path;
        LONG outer, inner;
        double area, tolerance;
        int subpaths;
    } cases[] = {
        {"strip outside a circle across it", GduRingCircle, &strip, kNone, 522, 2000 * 600 - lens, 0.002 * lens, 2},
        {"strip inside that circle", GduRingCircle, &strip, 522, 0, lens, 0.002 * lens, 1},
        {"strip between two circles", GduRingCircle, &strip, 900, 522, discInStrip(900, 300) - lens, 0.004 * lens, 2},
        {"square around a circle: a hole", GduRingCircle, &square, kNone, 500, 4e6 - M_PI * 500 * 500,
         0.001 * 4e6, 2},
        {"the disc inside the square", GduRingCircle, &square, 500, 0, M_PI * 500 * 500, 0.002 * M_PI * 500 * 500, 1},
        {"strip outside a square across it", GduRingSquare, &strip, kNone, 522, 2000 * 600 - 1044 * 600, 1e-6, 2},
        {"strip inside that square", GduRingSquare, &strip, 522, 0, 1044 * 600, 1e-6, 1},
        {"strip between two squares", GduRingSquare, &strip, 800, 522, 1600 * 600 - 1044 * 600, 1e-6, 2},
        {"square around a square: a hole", GduRingSquare, &square, kNone, 500, 4e6 - 1e6, 1e-6, 2},
        // Boundaries the path only touches: the square keeps its whole outline around the
        // circle touching its sides (the area measure cannot tell that nesting; -1: not
        // measured), and the disc is whole.
        {"square around a circle touching it", GduRingCircle, &square, kNone, 1000, -1, 0, 2},
        {"a disc touching the square", GduRingCircle, &square, 1000, 0, M_PI * 1e6, 0.002 * M_PI * 1e6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ring = [&](LONG size) {
            if (size == kNone || size == 0)
                return Ring{};
            return c.kind == GduRingCircle ? circleCrossings(*c.path, 0, 0, size) : squareCrossings(*c.path, size, 0);
        };
        Band b = band(c.kind, *c.path, ring(c.outer), c.outer, ring(c.inner), c.inner);
        ASSERT_EQ(b.result, 1);
        if (c.area >= 0) {
            EXPECT_NEAR(b.area(), c.area, c.tolerance);
        }
        EXPECT_EQ(std::count_if(b.types.begin(), b.types.end(), [](BYTE t) { return (t & 0xC0) == 0; }), c.subpaths);
        EXPECT_NE(b.types.back() & 0x08, 0);
    }
    // A circle that meets nothing but lies inside the shape comes out whole: 13 nodes from
    // (r, 0), four quarter curves counter-clockwise.
    Band disc = band(GduRingCircle, square, circleCrossings(square, 0, 0, 500), 500, Ring{}, 0);
    ASSERT_EQ(disc.points.size(), 13u);
    EXPECT_EQ(disc.types[0], 0x1C);
    EXPECT_EQ(disc.points[0].x, 500);
    EXPECT_EQ(disc.points[3].y, 500);
    EXPECT_EQ(disc.types[12], 0x98);
    Band touched = band(GduRingCircle, square, Ring{}, kNone, circleCrossings(square, 0, 0, 1000), 1000);
    ASSERT_EQ(touched.points.size(), 13u + 5u);
    EXPECT_EQ(touched.types[0], 0x1C);
    EXPECT_EQ(touched.points[13].x, -1000);
    // Across a circle the boundary runs as true arcs.
    Band inner = band(GduRingCircle, strip, circleCrossings(strip, 0, 0, 522), 522, Ring{}, 0);
    EXPECT_NE(std::count(inner.types.begin(), inner.types.end(), BYTE(0x94)), 0);
}
