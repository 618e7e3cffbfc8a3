// Welding's two stages on their own: one subpath cut into its loops, and closed subpaths merged
// along their crossings. Areas are worked out from the figures.
#include "tests/gdiutils/gdutest.h"

#include "foundation/err.h"
#include "foundation/fndhooks.h"
#include "foundation/mem.h"
#include "foundation/memfail.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using GduWeldTest = GduTest;

struct Loops {
    int result = 0;
    int changed = 0;
    std::vector<POINT> points;
    std::vector<BYTE> types;

    int subpaths() const { return int(std::count_if(types.begin(), types.end(), [](BYTE t) { return (t & 0xC0) == 0; })); }
    double area() const { return EvenOddArea(points.data(), types.data(), int(points.size())); }
};

Loops weldOne(const TestPath& path, int loopFilter, int orientation)
{
    Loops l;
    MemHandle hp = 0, ht = 0;
    int n = 0;
    l.result = GduWeldSubpath(path.points.data(), path.types.data(), path.count(), &hp, &ht, &n, loopFilter,
                              orientation, &l.changed);
    if (l.result) {
        const auto* p = static_cast<const POINT*>(MemLock(hp, 0));
        const auto* t = static_cast<const BYTE*>(MemLock(ht, 0));
        l.points.assign(p, p + n);
        l.types.assign(t, t + n);
    }
    MemFreeHandle(&hp);
    MemFreeHandle(&ht);
    return l;
}

Loops weldMany(const TestPath& path, int key, int nesting)
{
    Loops l;
    l.points.resize(4095);
    l.types.resize(4095);
    int n = 0;
    l.result = GduWeldSubpaths(path.points.data(), path.types.data(), path.count(), l.points.data(), l.types.data(),
                               &n, key, nesting, &l.changed);
    l.points.resize(size_t(n));
    l.types.resize(size_t(n));
    return l;
}

// Every subpath of the result closed: close flag on its last node, last point on its first.
void expectClosed(const Loops& l)
{
    for (size_t s = 0; s < l.types.size();) {
        size_t e = s + 1;
        while (e < l.types.size() && (l.types[e] & 0xC0) != 0)
            ++e;
        EXPECT_EQ(l.types[s] & 0xC0, 0) << s;
        EXPECT_NE(l.types[e - 1] & 0x08, 0) << e - 1;
        EXPECT_EQ(l.points[e - 1].x, l.points[s].x) << e - 1;
        EXPECT_EQ(l.points[e - 1].y, l.points[s].y) << e - 1;
        s = e;
    }
}

// Counter-clockwise (y up) square, as TestPath::rect, or clockwise.
TestPath clockwiseSquare(LONG left, LONG bottom, LONG right, LONG top)
{
    TestPath p;
    return p.move(left, bottom).line(left, top).line(right, top).line(right, bottom).line(left, bottom, 0x4C);
}

// The figures the tests weld, each of its own closed subpaths.
struct WeldFigures {
    TestPath square = TestPath().rect(0, 0, 100, 100);
    TestPath overlapping = TestPath().rect(0, 0, 100, 100).rect(50, 50, 150, 150);
    TestPath touching = TestPath().rect(0, 0, 100, 100).rect(100, 100, 200, 200);
    TestPath nested = TestPath().rect(0, 0, 100, 100).rect(25, 25, 75, 75);
    // Crossing itself at (50, 50).
    TestPath eight = TestPath().move(0, 0).line(100, 100).line(100, 0).line(0, 100).line(0, 0, 0x4C);
};

} // namespace

TEST_F(GduWeldTest, OneSubpathIsCutIntoItsLoops)
{
    const WeldFigures f;
    const TestPath& eight = f.eight;
    // Two crossings: a square whose top edge dips through the bottom one twice.
    TestPath twice;
    twice.move(0, 0).line(300, 0).line(300, 100).line(200, 100).line(150, -50).line(100, 100).line(0, 100).line(0, 0, 0x4C);
    struct Case {
        const char* name;
        const TestPath* path;
        int loopFilter, orientation;
        int subpaths;
        double area;
        int changed;
    } cases[] = {
        {"figure eight: both loops", &eight, 0, 1, 2, 5000, 1},
        {"figure eight, clockwise wanted: the right loop", &eight, 1, 1, 1, 2500, 1},
        {"figure eight, counter-clockwise wanted: the left loop", &eight, 1, 0, 1, 2500, 1},
        {"a square: unchanged", nullptr, 1, 0, 1, 10000, 0},
        // The dip cuts the rectangle in two; its tip below the bottom edge turns against the
        // rectangle and is dropped, leaving two trapezoids of (133.3 + 100) / 2 * 100. Crossings
        // are whole points, so the areas are near these, not exact.
        {"a dip through the edge", &twice, 1, 0, 2, 23333.3, 1},
        {"a dip through the edge, every loop", &twice, 0, 0, 3, 23333.3 + 33.3 * 50 / 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestPath& path = c.path ? *c.path : f.square;
        Loops l = weldOne(path, c.loopFilter, c.orientation);
        ASSERT_EQ(l.result, 1);
        EXPECT_EQ(l.changed, c.changed);
        EXPECT_EQ(l.subpaths(), c.subpaths);
        EXPECT_NEAR(l.area(), c.area, 100);
        expectClosed(l);
    }
    Loops right = weldOne(eight, 1, 1);
    ASSERT_GE(right.points.size(), 4u);
    EXPECT_NEAR(right.area(), 2500, 1e-6);
    for (const POINT& p : right.points)
        EXPECT_GE(p.x, 50);
    Loops left = weldOne(eight, 1, 0);
    for (const POINT& p : left.points)
        EXPECT_LE(p.x, 50);
    // Loops start at the crossing with a move marked as a written point.
    EXPECT_EQ(right.types[0], 0x0C);
    EXPECT_EQ(right.points[0].x, 50);
    EXPECT_EQ(right.points[0].y, 50);
}

// A curve that swings out past its end and comes back across the line that follows it: the
// subpath crosses itself on that pair of neighbours and is cut there into two loops. The
// crossing is found on its own here, by halving the curve's parameter against the line.
TEST_F(GduWeldTest, ACurveCrossingTheSegmentAfterItIsCut)
{
    const POINT start{0, 0}, c1{300, 100}, c2{300, -100}, end{100, 0}, next{300, 20};
    TestPath path;
    path.move(start.x, start.y).curve(c1, c2, end).line(next.x, next.y).line(300, -200).line(0, -200).line(0, 0, 0x4C);
    auto bezier = [&](double t, double a, double b, double c, double d) {
        const double u = 1 - t;
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    // Above or below the line from end to next: the sign of the cross product.
    auto side = [&](double t) {
        const double x = bezier(t, start.x, c1.x, c2.x, end.x), y = bezier(t, start.y, c1.y, c2.y, end.y);
        return (next.x - end.x) * (y - end.y) - (next.y - end.y) * (x - end.x);
    };
    double low = 0.3, high = 0.5; // the curve is above the line at 0.3 and below it at 0.5
    ASSERT_GT(side(low), 0);
    ASSERT_LT(side(high), 0);
    for (int i = 0; i < 60; ++i)
        (side((low + high) / 2) > 0 ? low : high) = (low + high) / 2;
    const double crossingX = bezier(low, start.x, c1.x, c2.x, end.x);
    const double crossingY = bezier(low, start.y, c1.y, c2.y, end.y);

    Loops l = weldOne(path, 0, 1);
    ASSERT_EQ(l.result, 1);
    EXPECT_EQ(l.changed, 1);
    EXPECT_EQ(l.subpaths(), 2);
    expectClosed(l);
    // Each loop starts at the crossing; the flattening the search uses is all it may be off by.
    ASSERT_FALSE(l.points.empty());
    EXPECT_NEAR(l.points[0].x, crossingX, 3);
    EXPECT_NEAR(l.points[0].y, crossingY, 3);
    // The first loop is the curve's end from the crossing to its end node and the line back to
    // the crossing; the second runs on along the line to the other nodes and comes back along
    // the curve's start.
    auto at = [&](size_t i) { return std::make_pair(LONG(l.points[i].x), LONG(l.points[i].y)); };
    ASSERT_EQ(l.points.size(), 13u);
    EXPECT_EQ(l.types[3] & 0xC0, 0x80);
    EXPECT_EQ(at(3), std::make_pair(end.x, end.y));
    EXPECT_EQ(l.types[4] & 0xC0, 0x40);
    EXPECT_EQ(at(4), at(0));
    const std::pair<LONG, LONG> corners[] = {{next.x, next.y}, {300, -200}, {0, -200}, {0, 0}};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(at(6 + k), corners[k]) << k;
    EXPECT_EQ(l.types[12] & 0xC0, 0x80);
}

// The loop table of the loop filter is the one allocation whose failure the weld reports:
// error 1000 naming its module and line, and the weld fails.
TEST_F(GduWeldTest, ALoopTableThatCannotBeHadIsReportedAsError1000)
{
    struct Box {
        std::string text, caption;
    };
    static std::vector<Box> boxes;
    boxes.clear();
    FndHooks hooks = {};
    hooks.messageBox = [](LPCSTR text, LPCSTR caption, UINT) {
        boxes.push_back({text ? text : "", caption ? caption : ""});
        return 1;
    };
    hooks.messageBeep = [](UINT) {};
    hooks.loadString = [](UINT id, LPSTR buffer, int size) {
        const char* text = id == 20848 ? "%s - Error %d in %s, line %d" : "";
        std::snprintf(buffer, size_t(size), "%s", text);
        return int(std::strlen(buffer));
    };
    FndSetHooks(&hooks);
    ErrLoadTexts();
    const WeldFigures f;
    // The subpath's two result blocks come first, the loop table third.
    MemFailAllocation(3);
    Loops l = weldOne(f.eight, 1, 1);
    MemFailAllocation(0);
    FndSetHooks(nullptr);
    ErrLoadTexts();
    EXPECT_EQ(l.result, 0);
    ASSERT_EQ(boxes.size(), 1u);
    // The error box names the module by the first 15 characters of its name.
    EXPECT_NE(boxes[0].caption.find("Error 1000 in GDIUTILS\\TSLWEL, line 844"), std::string::npos)
        << boxes[0].caption;
    // Without the failure the same weld succeeds and reports nothing.
    boxes.clear();
    EXPECT_EQ(weldOne(f.eight, 1, 1).result, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GduWeldTest, SubpathsMergeAlongTheirCrossings)
{
    const WeldFigures f;
    const TestPath &overlapping = f.overlapping, &touching = f.touching, &nested = f.nested;
    TestPath apart;
    apart.rect(0, 0, 100, 100).rect(300, 0, 400, 100);
    // Three squares in a row, each overlapping the next.
    TestPath chain;
    chain.rect(0, 0, 100, 100).rect(80, 20, 180, 120).rect(160, 0, 260, 100);
    // The second square runs the other way: it is turned to the first one's direction.
    TestPath mixed = TestPath().rect(0, 0, 100, 100);
    const TestPath cw = clockwiseSquare(50, 50, 150, 150);
    mixed.points.insert(mixed.points.end(), cw.points.begin(), cw.points.end());
    mixed.types.insert(mixed.types.end(), cw.types.begin(), cw.types.end());
    struct Case {
        const char* name;
        const TestPath* path;
        int nesting;
        int subpaths;
        double area;
    } cases[] = {
        {"overlapping squares: their union", &overlapping, 0, 1, 17500},
        {"touching at a corner: both kept", &touching, 0, 2, 20000},
        {"apart: both kept", &apart, 0, 2, 20000},
        {"nested: a hole", &nested, 0, 2, 7500},
        {"a chain of three", &chain, 0, 1, 3 * 10000 - 2 * 20 * 80},
        {"directions made alike first", &mixed, 0, 1, 17500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counter-clockwise outlines have a negative trapezoid sum: key 0.
        Loops l = weldMany(*c.path, 0, c.nesting);
        ASSERT_EQ(l.result, 1);
        EXPECT_EQ(l.changed, 1);
        EXPECT_EQ(l.subpaths(), c.subpaths);
        EXPECT_NEAR(l.area(), c.area, 1e-6);
        expectClosed(l);
    }
    // The hole runs against the outline around it.
    Loops hole = weldMany(nested, 0, 0);
    ASSERT_EQ(hole.points.size(), 10u);
    EXPECT_LT(PathTrapezoidSum(hole.points.data(), 5) * PathTrapezoidSum(hole.points.data() + 5, 5), 0);
    // With the nesting flag the directions stay as they were.
    Loops kept = weldMany(nested, 0, 1);
    ASSERT_EQ(kept.points.size(), 10u);
    EXPECT_GT(PathTrapezoidSum(kept.points.data(), 5) * PathTrapezoidSum(kept.points.data() + 5, 5), 0);
}

TEST_F(GduWeldTest, OverlappingCirclesKeepTheirCurves)
{
    TestPath circles;
    circles.circle(0, 0, 1000).circle(1000, 0, 1000);
    std::vector<POINT> points(4096);
    std::vector<BYTE> types(4096);
    int n = 0, changed = 0;
    ASSERT_EQ(GduWeldPath(circles.points.data(), circles.types.data(), circles.count(), points.data(), types.data(),
                          &n, 4096, 1, 0, &changed),
              1);
    EXPECT_EQ(changed, 1);
    types.resize(size_t(n));
    EXPECT_GT(std::count(types.begin(), types.end(), BYTE(0x84)), 4);
    EXPECT_EQ(std::count_if(types.begin(), types.end(), [](BYTE t) { return (t & 0xC0) == 0; }), 1);
    // Two unit circles a radius apart: 2 pi r^2 less the lens 2 r^2 acos(1/2) - (r/2) sqrt(3) r,
    // 5054816 for r = 1000; four-curve circles are a little larger.
    EXPECT_NEAR(EvenOddArea(points.data(), types.data(), n), 5054816, 3000);
    // Too little room for the result fails, and the caller keeps its path.
    EXPECT_EQ(GduWeldPath(circles.points.data(), circles.types.data(), circles.count(), points.data(), types.data(),
                          &n, 8, 1, 0, &changed),
              0);
}

// The whole weld as the metafile generator calls it (loop filter on, nested subpaths made holes):
// the stages chained, the direction key taken from the whole path's trapezoid sum.
TEST_F(GduWeldTest, WholePathsAsThePlotterWeldsThem)
{
    const WeldFigures f;
    const TestPath &square = f.square, &overlapping = f.overlapping, &nested = f.nested, &touching = f.touching,
                   &eight = f.eight;
    // A run of moves starts its subpath at the last of them.
    TestPath movesFirst;
    movesFirst.move(500, 500, 0x00).move(700, 700, 0x00).rect(0, 0, 100, 100);
    TestPath empty;
    // The inner square of the nested pair, turned the other way: the hole.
    const std::vector<POINT> hole = {{25, 25}, {25, 75}, {75, 75}, {75, 25}, {25, 25}};
    struct Case {
        const char* name;
        const TestPath* path;
        int result;
        int changed;
        int subpaths;
        double area;
        const TestPath* same;           // the output is this path, node for node
        const std::vector<POINT>* tail; // else, when given, the output's last points
    } cases[] = {
        {"a subpath that does not cross itself comes back unchanged", &square, 1, 0, 1, 10000, &square, nullptr},
        {"overlapping squares: one outline of their union", &overlapping, 1, 1, 1, 17500, nullptr, nullptr},
        {"a square inside another running alike: turned into a hole", &nested, 1, 1, 2, 7500, nullptr, &hole},
        {"squares touching at a corner keep their own outlines", &touching, 1, 1, 2, 20000, &touching, nullptr},
        // Its trapezoid sum is 0, which asks for clockwise loops: the right-hand one stays.
        {"a figure eight loses the loop turning against it", &eight, 1, 1, 1, 2500, nullptr, nullptr},
        {"the moves before the last of a run start nothing", &movesFirst, 1, 0, 1, 10000, &square, nullptr},
        {"an empty path cannot be welded", &empty, 0, 0, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loops l;
        l.points.resize(13000);
        l.types.resize(13000);
        int n = -1;
        l.changed = -1;
        l.result = GduWeldPath(c.path->points.data(), c.path->types.data(), c.path->count(), l.points.data(),
                               l.types.data(), &n, 13000, 1, 0, &l.changed);
        ASSERT_EQ(l.result, c.result);
        if (!c.result)
            continue;
        l.points.resize(size_t(n));
        l.types.resize(size_t(n));
        EXPECT_EQ(l.changed, c.changed);
        EXPECT_EQ(l.subpaths(), c.subpaths);
        EXPECT_NEAR(l.area(), c.area, 1e-6);
        expectClosed(l);
        if (c.same) {
            ASSERT_EQ(l.points.size(), c.same->points.size());
            for (size_t i = 0; i < l.points.size(); ++i) {
                EXPECT_EQ(l.points[i].x, c.same->points[i].x) << i;
                EXPECT_EQ(l.points[i].y, c.same->points[i].y) << i;
                EXPECT_EQ(l.types[i], c.same->types[i]) << i;
            }
        }
        if (c.tail) {
            ASSERT_GE(l.points.size(), c.tail->size());
            const size_t from = l.points.size() - c.tail->size();
            for (size_t i = 0; i < c.tail->size(); ++i) {
                EXPECT_EQ(l.points[from + i].x, (*c.tail)[i].x) << i;
                EXPECT_EQ(l.points[from + i].y, (*c.tail)[i].y) << i;
            }
        }
    }
}
