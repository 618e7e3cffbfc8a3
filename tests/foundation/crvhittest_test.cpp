// Even-odd containment and the rectangle tests of paths.
#include "foundation/crv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shape {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int count() const { return int(points.size()); }
};

// A closed polygon through the given corners (the last repeats the first).
Shape Polygon(std::initializer_list<POINT> corners)
{
    Shape s;
    for (POINT p : corners) {
        s.points.push_back(p);
        s.types.push_back(s.types.empty() ? 0x0C : 0x44);
    }
    s.points.push_back(s.points.front());
    s.types.push_back(0x48);
    return s;
}

// A circle of radius 1000 about the origin made of four curve segments.
Shape Circle()
{
    Shape s;
    const LONG r = 1000;
    const LONG k = 552;
    s.points = {{r, 0}, {r, k}, {k, r}, {0, r}, {-k, r}, {-r, k}, {-r, 0}, {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}, {r, 0}};
    s.types = {0x0C, 0xD0, 0xD0, 0x94, 0xD0, 0xD0, 0x94, 0xD0, 0xD0, 0x94, 0xD0, 0xD0, 0x98};
    return s;
}

// Result and inside flag, or -1 for "on the outline".
int Probe(const Shape& s, LONG x, LONG y)
{
    int inside = 7;
    int result = CrvPathContainsPoint(s.points.data(), s.types.data(), s.count(), POINT{x, y}, &inside);
    if (result == 0) {
        EXPECT_EQ(inside, 7) << "the inside flag stays untouched on the outline";
        return -1;
    }
    return inside;
}

TEST(CrvContainsTest, SquareInsideOutsideAndOutline)
{
    Shape square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const struct {
        LONG x, y;
        int expected;
    } cases[] = {
        {50, 50, 1},    {150, 50, 0}, {-50, 50, 0}, {50, 150, 0},
        {0, 0, -1},     {100, 100, -1},               // vertices
        {50, 0, -1},    {50, 100, -1},                // horizontal edges
        {0, 50, -1},    {100, 50, -1},                // vertical edges
        {-10, 0, 0},    {-10, 100, 0},                // rays along the horizontal edges
    };
    for (const auto& c : cases)
        EXPECT_EQ(Probe(square, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(CrvContainsTest, RaysThroughVertices)
{
    Shape diamond = Polygon({{0, 10}, {10, 0}, {0, -10}, {-10, 0}});
    EXPECT_EQ(Probe(diamond, 0, 0), 1);   // the ray leaves through the right vertex
    EXPECT_EQ(Probe(diamond, -20, 0), 0); // through the left and the right vertex
    EXPECT_EQ(Probe(diamond, -5, 10), 0); // touching the top vertex only
    EXPECT_EQ(Probe(diamond, 5, 5), -1);  // on a slanted edge
    // A concave notch whose vertex the ray touches from below.
    Shape notch = Polygon({{0, 0}, {100, 0}, {100, 100}, {50, 50}, {0, 100}});
    EXPECT_EQ(Probe(notch, 10, 50), 1);
    EXPECT_EQ(Probe(notch, 5, 90), 1);
    EXPECT_EQ(Probe(notch, 10, 90), -1);
    EXPECT_EQ(Probe(notch, 50, 90), 0);
}

TEST(CrvContainsTest, OpenPathsContainNothing)
{
    Shape square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    for (BYTE& type : square.types)
        type &= static_cast<BYTE>(~NodeClosed);
    EXPECT_EQ(Probe(square, 50, 50), 0);
}

TEST(CrvContainsTest, AnImplicitEdgeClosesASubpath)
{
    Shape triangle;
    triangle.points = {{0, 0}, {100, 0}, {0, 100}};
    triangle.types = {0x0C, 0x44, 0x44};
    EXPECT_EQ(Probe(triangle, 10, 10), 1);
    EXPECT_EQ(Probe(triangle, 60, 60), 0);
    EXPECT_EQ(Probe(triangle, 0, 50), -1);
}

TEST(CrvContainsTest, EvenOddOverSubpaths)
{
    Shape outer = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    Shape inner = Polygon({{25, 25}, {75, 25}, {75, 75}, {25, 75}});
    inner.types[0] = 0x0C;
    outer.points.insert(outer.points.end(), inner.points.begin(), inner.points.end());
    outer.types.insert(outer.types.end(), inner.types.begin(), inner.types.end());
    EXPECT_EQ(Probe(outer, 10, 50), 1);
    EXPECT_EQ(Probe(outer, 50, 50), 0);
}

TEST(CrvContainsTest, Curves)
{
    Shape circle = Circle();
    EXPECT_EQ(Probe(circle, 0, 0), 1);
    EXPECT_EQ(Probe(circle, -990, 10), 1);
    EXPECT_EQ(Probe(circle, 900, 900), 0);
    EXPECT_EQ(Probe(circle, 1000, 0), -1);
    EXPECT_EQ(Probe(circle, -2000, 0), 0);
    EXPECT_EQ(Probe(circle, 0, 1001), 0);
}

TEST(CrvRectTest, SegmentAgainstRectangle)
{
    const WorldRect r = {0, 100, 100, 0};
    const struct {
        POINT p0, p1;
        int expected;
    } cases[] = {
        {{-50, 50}, {150, 50}, 1},   // crossing
        {{10, 10}, {20, 20}, 1},     // inside
        {{-50, 150}, {50, 50}, 1},   // ending inside
        {{-100, 0}, {100, 200}, 1},  // through the corner (0, 100) only
        {{-100, 1}, {100, 201}, 0},  // just past it
        {{200, 0}, {300, 100}, 0},   // box misses
        {{-60, 50}, {50, 160}, 0},   // box overlaps, line misses the corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrvSegmentIntersectsRect(c.p0, c.p1, &r), c.expected) << c.p0.x << "," << c.p0.y;
}

TEST(CrvRectTest, CurveAndPathAgainstRectangle)
{
    Shape circle = Circle();
    const WorldRect centre = {-100, 100, 100, -100};
    const WorldRect onOutline = {990, 10, 1010, -10};
    const WorldRect outside = {800, 900, 900, 800};
    EXPECT_EQ(CrvBezierIntersectsRect(circle.points.data(), &onOutline), 1);
    EXPECT_EQ(CrvPathIntersectsRect(circle.points.data(), circle.types.data(), circle.count(), &centre, nullptr, FALSE), 0);
    EXPECT_EQ(CrvPathIntersectsRect(circle.points.data(), circle.types.data(), circle.count(), &onOutline, nullptr, FALSE), 1);
    EXPECT_EQ(CrvPathIntersectsRect(circle.points.data(), circle.types.data(), circle.count(), &outside, nullptr, FALSE), 0);

    // Moved 1000 to the left, the outline passes through the centre rectangle.
    AffineMatrix m;
    MatSetIdentity(&m);
    MatTranslate(&m, -1000, 0);
    EXPECT_EQ(CrvPathIntersectsRect(circle.points.data(), circle.types.data(), circle.count(), &centre, &m, TRUE), 1);
    EXPECT_EQ(circle.points[0].x, 1000) << "the path itself is not changed";

    Shape square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const WorldRect edge = {40, 110, 60, 90};
    EXPECT_EQ(CrvPathIntersectsRect(square.points.data(), square.types.data(), square.count(), &edge, nullptr, FALSE), 1);
}

} // namespace
