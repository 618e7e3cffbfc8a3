#include "tests/gdiutils/gdutest.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Collected {
    int calls = 0;
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

int CALLBACK collect(const POINT* points, const BYTE* types, int count, void* data)
{
    auto* c = static_cast<Collected*>(data);
    ++c->calls;
    c->points.assign(points, points + count);
    c->types.assign(types, types + count);
    return 1;
}

Collected clip(const TestPath& path, const GduClipShape& shape, int* result = nullptr)
{
    Collected c;
    int r = GduClipPathToShape(path.points.data(), path.types.data(), path.count(), &shape, collect, &c);
    if (result)
        *result = r;
    return c;
}

GduClipShape rectClip(LONG left, LONG top, LONG right, LONG bottom)
{
    GduClipShape shape{};
    shape.kind = 3;
    shape.values[0] = left;
    shape.values[1] = top;
    shape.values[2] = right;
    shape.values[3] = bottom;
    return shape;
}

double area(const Collected& c)
{
    return EvenOddArea(c.points.data(), c.types.data(), int(c.points.size()));
}

using GduClipTest = GduTest;

TEST_F(GduClipTest, ClipAreasAndVertexCounts)
{
    struct Case {
        const char* name;
        TestPath path;
        GduClipShape shape;
        double area;     // computed from the figures, not by the engine
        double tolerance;
        int points;      // -1: not checked
    };
    GduClipShape band{};
    band.kind = 2;
    band.values[0] = 0;
    band.values[1] = 5000;
    band.values[2] = 1;
    GduClipShape verticalBand = band;
    verticalBand.values[0] = -300;
    verticalBand.values[1] = 300;
    verticalBand.values[2] = 2;
    TestPath ring;
    ring.rect(0, 0, 100, 100).rect(25, 25, 75, 75);
    std::vector<Case> cases = {
        {"overlapping squares: a quarter", TestPath().rect(0, 0, 100, 100), rectClip(50, 150, 150, 50), 2500, 0, 5},
        {"square across a corner of the clip", TestPath().rect(-50, -50, 50, 50), rectClip(0, 100, 100, 0), 2500, 0, 5},
        {"half a disc by a band", TestPath().circle(0, 0, 1000), band, kPi * 1000 * 1000 / 2, 0.005 * kPi * 1e6 / 2, -1},
        {"vertical band through a disc", TestPath().circle(0, 0, 1000), verticalBand,
         // Circular segment area: 2 (r^2 asin(d/r) + d sqrt(r^2 - d^2)) for |x| <= d.
         2 * (1e6 * std::asin(0.3) + 300 * std::sqrt(1e6 - 9e4)), 0.005 * 1e6, -1},
        {"ring cut in half keeps its hole", ring, rectClip(0, 100, 50, 0), 5000 - 1250, 0, -1},
        {"disjoint clip: nothing", TestPath().rect(0, 0, 10, 10), rectClip(20, 40, 40, 20), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = 0;
        Collected got = clip(c.path, c.shape, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(got.calls, 1);
        EXPECT_NEAR(area(got), c.area, c.tolerance + 1e-9);
        if (c.points >= 0) {
            EXPECT_EQ(int(got.points.size()), c.points);
        }
    }
}

TEST_F(GduClipTest, ContainedPathComesBackUnchanged)
{
    TestPath path;
    path.circle(0, 0, 100).rect(200, 200, 300, 300);
    Collected got = clip(path, rectClip(-1000, 1000, 1000, -1000));
    EXPECT_EQ(got.points.size(), path.points.size());
    for (size_t i = 0; i < got.points.size() && i < path.points.size(); ++i) {
        EXPECT_EQ(got.points[i].x, path.points[i].x);
        EXPECT_EQ(got.points[i].y, path.points[i].y);
        EXPECT_EQ(got.types[i], path.types[i]);
    }
}

TEST_F(GduClipTest, OpenPolylineGivesOnlyItsInsidePiece)
{
    TestPath line;
    line.move(-100, 50, 0x00).line(200, 50);
    Collected got = clip(line, rectClip(0, 100, 100, 0));
    ASSERT_EQ(got.points.size(), 2u);
    EXPECT_EQ(got.types[0] & 0xC0, 0);
    EXPECT_EQ(std::min(got.points[0].x, got.points[1].x), 0);
    EXPECT_EQ(std::max(got.points[0].x, got.points[1].x), 100);
    EXPECT_EQ(got.points[0].y, 50);
}

TEST_F(GduClipTest, RefusalsAndEmptyResults)
{
    TestPath square = TestPath().rect(0, 0, 10, 10);
    Collected none;
    EXPECT_EQ(GduClipPathToShape(square.points.data(), square.types.data(), 0, nullptr, collect, &none), 1);
    EXPECT_EQ(none.calls, 0);
    GduClipShape unknown{};
    unknown.kind = 4;
    int result = 1;
    Collected got = clip(square, unknown, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(got.calls, 0);
    unknown.kind = 0;
    got = clip(square, unknown, &result);
    EXPECT_EQ(result, 0);
    TestPath openClip;
    openClip.move(-5, -5, 0x00).line(20, -5).line(20, 20);
    GduClipShape pathClip{};
    pathClip.kind = 1;
    pathClip.points = openClip.points.data();
    pathClip.types = openClip.types.data();
    pathClip.count = openClip.count();
    got = clip(square, pathClip, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(got.calls, 1);
    EXPECT_TRUE(got.points.empty());
}

TEST_F(GduClipTest, HugeCoordinatesAndTooManyPointsAreRefusedQuietly)
{
    TestPath huge;
    huge.rect(-2147483000, -2147483000, 2147483000, 2147483000);
    Collected got = clip(huge, rectClip(-10, 10, 10, -10));
    EXPECT_NEAR(area(got), 400, 1e-9);
    TestPath many;
    for (int i = 0; i < 2000; ++i)
        many.rect(i * 10, 0, i * 10 + 5, 5);
    int result = 0;
    got = clip(many, rectClip(0, 100, 100, 0), &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(got.calls, 1);
    EXPECT_TRUE(got.points.empty()); // more than the engine's 3999 points: an empty result
}

TEST_F(GduClipTest, CombineTable)
{
    TestPath both;
    both.rect(0, 0, 100, 100).rect(50, 50, 150, 150);
    struct Case {
        const char* name;
        int op;
        double area;
        int points;
    };
    const Case cases[] = {
        {"union", GduOpUnion, 17500, 9},
        {"intersection", GduOpIntersection, 2500, 5},
        {"first minus second", GduOpFirstMinusSecond, 7500, 7},
        {"second minus first", GduOpSecondMinusFirst, 7500, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        INT index[3] = {0, 5, 10};
        POINT out[GduMaxClipPoints];
        BYTE outTypes[GduMaxClipPoints];
        int count = 0, flag = 0;
        EXPECT_EQ(GduCombinePolygons(both.points.data(), both.types.data(), both.count(), index, c.op, out,
                                     outTypes, &count, &flag),
                  1);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(count, c.points);
        // The second polygon is snapped to the coarse grid (up to 2 units), hence the tolerance.
        EXPECT_NEAR(EvenOddArea(out, outTypes, count), c.area, 2 * 2 * 150);
    }
    INT index[4] = {0, 5, 10, 0};
    POINT out[GduMaxClipPoints];
    BYTE outTypes[GduMaxClipPoints];
    int count = 0, flag = 0;
    EXPECT_EQ(GduCombinePolygons(both.points.data(), both.types.data(), both.count(), index, GduOpThreeWay,
                                 out, outTypes, &count, &flag),
              1);
    EXPECT_EQ(index[0], 0);
    EXPECT_EQ(index[1], 5);
    EXPECT_EQ(index[2], 12);
    EXPECT_EQ(index[3], 19);
    EXPECT_EQ(GduGetClipGrid(), GduClipGridFine);
}

TEST_F(GduClipTest, ClipGridModes)
{
    EXPECT_EQ(GduSetClipGrid(GduClipGridCoarse), GduClipGridFine);
    EXPECT_EQ(GduSetClipGrid(7), GduClipGridCoarse);
    EXPECT_EQ(GduGetClipGrid(), GduClipGridCoarse);
    EXPECT_EQ(GduSetClipGrid(GduClipGridFine), GduClipGridCoarse);
}

struct Welded {
    int result = 0;
    int changed = -1;
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

Welded weld(const TestPath& path, int loopFilter = 1)
{
    Welded w;
    w.points.resize(4096);
    w.types.resize(4096);
    int count = 0;
    w.result = GduWeldPath(path.points.data(), path.types.data(), path.count(), w.points.data(), w.types.data(),
                           &count, 4096, loopFilter, 0, &w.changed);
    w.points.resize(size_t(count));
    w.types.resize(size_t(count));
    return w;
}

double signedArea(const Welded& w, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i + 1 < to; ++i)
        sum += double(w.points[i].x) * w.points[i + 1].y - double(w.points[i + 1].x) * w.points[i].y;
    return sum / 2;
}

TEST_F(GduClipTest, WeldTable)
{
    TestPath eight;
    eight.move(0, 0).line(100, 100).line(100, 0).line(0, 100).line(0, 0, 0x4C);
    TestPath nested;
    nested.rect(0, 0, 100, 100).rect(25, 25, 75, 75);
    TestPath touching;
    touching.rect(0, 0, 100, 100).rect(100, 100, 200, 200);
    struct Case {
        const char* name;
        TestPath path;
        int loopFilter;
        double area;
        int changed;
    };
    std::vector<Case> cases = {
        {"one square: unchanged", TestPath().rect(0, 0, 100, 100), 1, 10000, 0},
        {"overlapping squares: their union", TestPath().rect(0, 0, 100, 100).rect(50, 50, 150, 150), 1, 17500, 1},
        {"nested alike: a hole", nested, 1, 10000 - 2500, 1},
        {"figure eight: the loop against the direction dropped", eight, 1, 2500, 1},
        {"figure eight without the filter: both loops", eight, 0, 5000, 1},
        {"touching squares keep their areas", touching, 1, 20000, 1},
        {"a circle stays a circle", TestPath().circle(0, 0, 1000), 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Welded w = weld(c.path, c.loopFilter);
        EXPECT_EQ(w.result, 1);
        EXPECT_EQ(w.changed, c.changed);
        if (c.area > 0) {
            EXPECT_NEAR(EvenOddArea(w.points.data(), w.types.data(), int(w.points.size())), c.area, 1e-6);
        } else {
            EXPECT_EQ(w.points.size(), c.path.points.size());
        }
    }
    // The hole of the nested case runs against the outer outline.
    Welded w = weld(nested);
    ASSERT_EQ(w.points.size(), 10u);
    EXPECT_LT(signedArea(w, 0, 5) * signedArea(w, 5, 10), 0);
}

TEST_F(GduClipTest, WeldRoundsCrossingsHalfAwayFromZero)
{
    // The triangle's lower edge, (-5, -1) to (0, 1), crosses the square's bottom at (-2.5, 0).
    TestPath path;
    path.rect(-10, 0, 0, 10);
    path.move(-5, -1).line(0, 1).line(-5, 1).line(-5, -1, 0x4C);
    Welded w = weld(path);
    ASSERT_EQ(w.result, 1);
    auto has = [&](POINT p) {
        return std::any_of(w.points.begin(), w.points.end(), [p](POINT q) { return q.x == p.x && q.y == p.y; });
    };
    EXPECT_TRUE(has({-3, 0}));
    EXPECT_FALSE(has({-2, 0}));
}

struct Subtracted {
    int result = 0;
    std::vector<POINT> points;
    std::vector<BYTE> types;
    std::vector<POINT> coveredPoints;
    std::vector<BYTE> coveredTypes;
    int coveredCount = 0;
};

Subtracted subtract(const TestPath& covered, const TestPath& shape, int grow, int closedForm)
{
    Subtracted s;
    s.points.resize(4096);
    s.types.resize(4096);
    s.coveredPoints = covered.points;
    s.coveredTypes = covered.types;
    s.coveredPoints.resize(13000);
    s.coveredTypes.resize(13000);
    s.coveredCount = covered.count();
    int count = -1;
    s.result = GduSubtractCovered(s.coveredPoints.data(), s.coveredTypes.data(), &s.coveredCount, 13000,
                                  shape.points.data(), shape.types.data(), shape.count(), s.points.data(),
                                  s.types.data(), &count, grow, closedForm);
    s.points.resize(size_t(std::max(count, 0)));
    s.types.resize(size_t(std::max(count, 0)));
    return s;
}

double runLength(const Subtracted& s)
{
    double total = 0;
    for (size_t i = 1; i < s.points.size(); ++i)
        if ((s.types[i] & 0xC0) != 0)
            total += std::hypot(double(s.points[i].x - s.points[i - 1].x), double(s.points[i].y - s.points[i - 1].y));
    return total;
}

TEST_F(GduClipTest, SubtractTable)
{
    const TestPath a = TestPath().rect(0, 0, 100, 100);
    const TestPath b = TestPath().rect(50, 50, 150, 150);
    const TestPath inner = TestPath().rect(60, 60, 90, 90);
    const TestPath big = TestPath().rect(0, 0, 200, 200);
    struct Case {
        const char* name;
        TestPath covered;
        TestPath shape;
        int closedForm;
        double area;   // closed form
        double length; // open form: total length of the runs
    };
    std::vector<Case> cases = {
        {"overlap, closed: the L outside A", a, b, 1, 7500, 0},
        {"overlap, open: B's outline outside A", a, b, 0, 0, 300},
        {"empty area: B itself", TestPath(), b, 1, 10000, 0},
        {"B inside A: nothing", big, inner, 1, 0, 0},
        {"A inside B, closed: B with a hole", inner, big, 1, 40000 - 900, 0},
        {"A inside B, open: B's outline alone", inner, big, 0, 0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subtracted s = subtract(c.covered, c.shape, 0, c.closedForm);
        EXPECT_EQ(s.result, 1);
        if (c.closedForm) {
            EXPECT_NEAR(EvenOddArea(s.points.data(), s.types.data(), int(s.points.size())), c.area, 1e-6);
        } else {
            EXPECT_NEAR(runLength(s), c.length, 1e-6);
        }
    }
    Subtracted grown = subtract(a, b, 1, 1);
    EXPECT_NEAR(EvenOddArea(grown.coveredPoints.data(), grown.coveredTypes.data(), grown.coveredCount), 17500, 1e-6);
    Subtracted fromEmpty = subtract(TestPath(), b, 1, 1);
    EXPECT_EQ(fromEmpty.coveredCount, 5);
}

// Growing the covered area keeps its subpaths that the shape does not cross: a far square of
// the area stays beside the union of the crossed square and the shape.
TEST_F(GduClipTest, GrowingKeepsTheAreasSubpathsTheShapeDoesNotCross)
{
    const TestPath covered = TestPath().rect(0, 0, 100, 100).rect(500, 500, 600, 600);
    const TestPath shape = TestPath().rect(50, 50, 150, 150);
    Subtracted s = subtract(covered, shape, 1, 1);
    ASSERT_EQ(s.result, 1);
    EXPECT_NEAR(EvenOddArea(s.points.data(), s.types.data(), int(s.points.size())), 7500, 1e-6);
    EXPECT_NEAR(EvenOddArea(s.coveredPoints.data(), s.coveredTypes.data(), s.coveredCount), 17500 + 10000, 1e-6);
}

// Where a test point of a piece lies on the other outline the piece counts as outside: a shape
// sharing an edge with the area keeps the part beside it whole.
TEST_F(GduClipTest, APieceOnTheOtherOutlineCountsAsOutside)
{
    const TestPath covered = TestPath().rect(0, 0, 100, 100);
    const TestPath shape = TestPath().rect(100, 0, 200, 100);
    Subtracted s = subtract(covered, shape, 0, 1);
    ASSERT_EQ(s.result, 1);
    EXPECT_NEAR(EvenOddArea(s.points.data(), s.types.data(), int(s.points.size())), 10000, 1e-6);
}

// Nodes of a result by kind: curve end points and line ends.
struct NodeKinds {
    int curves = 0;
    int lines = 0;
};

NodeKinds kindsOf(const std::vector<POINT>& points, const std::vector<BYTE>& types)
{
    NodeKinds k;
    for (size_t i = 0; i < points.size(); ++i) {
        k.curves += (types[i] & 0xC0) == 0x80 ? 1 : 0;
        k.lines += (types[i] & 0xC0) == 0x40 ? 1 : 0;
    }
    return k;
}

// Two circles of radius R, the second moved by R along x, cut by the clip, the combination, the
// weld and the subtraction: where a circle's curve is cut it comes back as the curve's part,
// not as a polyline. Areas from the circle formulas (a circular segment of angle 2 pi / 3 has
// R^2 / 2 (2 pi / 3 - sin(2 pi / 3))); the four-curve circles differ from true circles by less
// than 0.03 % of the radius.
TEST_F(GduClipTest, CurvesCutByTheEngineStayCurves)
{
    constexpr LONG R = 100000;
    const double segment = R * double(R) / 2 * (2 * kPi / 3 - std::sin(2 * kPi / 3));
    const double disc = kPi * R * double(R);
    const TestPath a = TestPath().circle(0, 0, R);
    const TestPath b = TestPath().circle(R, 0, R);
    TestPath both = a;
    both.points.insert(both.points.end(), b.points.begin(), b.points.end());
    both.types.insert(both.types.end(), b.types.begin(), b.types.end());

    enum Operation { kClip, kCombine, kWeld, kSubtract };
    GduClipShape halfPlane = rectClip(R / 2, 2 * R, 2 * R, -2 * R);
    GduClipShape upperBand{};
    upperBand.kind = 2;
    upperBand.values[0] = 0;
    upperBand.values[1] = 2 * R;
    upperBand.values[2] = 1;
    struct Case {
        const char* name;
        Operation operation;
        GduClipShape clip;
        int op;
        double area;
        int nodes, curves, lines;
    };
    const Case cases[] = {
        // The chord closes the two cut pieces of quarter curves.
        {"circle clipped at half its radius", kClip, halfPlane, 0, segment, 8, 2, 1},
        // Cut exactly at quarter ends: two whole quarters and the diameter.
        {"circle clipped to its upper half", kClip, upperBand, 0, disc / 2, 8, 2, 1},
        // Each circle gives its two pieces either side of its 0 or 180 degree node.
        {"intersection of the circles: a lens", kCombine, {}, GduOpIntersection, 2 * segment, 13, 4, 0},
        // Each circle gives four pieces: two cut quarters and two whole ones.
        {"union of the circles", kCombine, {}, GduOpUnion, 2 * disc - 2 * segment, 25, 8, 0},
        {"weld of the circles", kWeld, {}, 0, 2 * disc - 2 * segment, 25, 8, 0},
        // The second circle outside the first (four pieces) closed by the first's arc inside
        // the second (two pieces).
        {"second circle less the first", kSubtract, {}, 0, disc - 2 * segment, 19, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<POINT> points;
        std::vector<BYTE> types;
        if (c.operation == kClip) {
            int result = 0;
            Collected got = clip(a, c.clip, &result);
            EXPECT_EQ(result, 1);
            points = got.points;
            types = got.types;
        } else if (c.operation == kCombine) {
            INT index[3] = {0, a.count(), both.count()};
            std::vector<POINT> out(GduMaxClipPoints);
            std::vector<BYTE> outTypes(GduMaxClipPoints);
            int count = 0, flag = 0;
            EXPECT_EQ(GduCombinePolygons(both.points.data(), both.types.data(), both.count(), index, c.op,
                                         out.data(), outTypes.data(), &count, &flag),
                      1);
            points.assign(out.begin(), out.begin() + count);
            types.assign(outTypes.begin(), outTypes.begin() + count);
        } else if (c.operation == kWeld) {
            Welded w = weld(both);
            EXPECT_EQ(w.result, 1);
            points = w.points;
            types = w.types;
        } else {
            Subtracted s = subtract(a, b, 0, 1);
            EXPECT_EQ(s.result, 1);
            points = s.points;
            types = s.types;
        }
        EXPECT_NEAR(EvenOddArea(points.data(), types.data(), int(points.size())) / c.area, 1.0, 0.002);
        EXPECT_EQ(int(points.size()), c.nodes);
        const NodeKinds k = kindsOf(points, types);
        EXPECT_EQ(k.curves, c.curves);
        EXPECT_EQ(k.lines, c.lines);
        // Every curve end is preceded by its two control points.
        for (size_t i = 0; i < points.size(); ++i)
            if ((types[i] & 0xC0) == 0x80) {
                ASSERT_GE(i, 3u);
                EXPECT_EQ(types[i - 1] & 0xC0, 0xC0);
                EXPECT_EQ(types[i - 2] & 0xC0, 0xC0);
            }
    }
    // The cut points of the half-plane clip lie on the clip edge, on the circle.
    Collected cut = clip(a, halfPlane);
    int onEdge = 0;
    for (size_t i = 0; i < cut.points.size(); ++i)
        if ((cut.types[i] & 0xC0) != 0xC0 && std::abs(cut.points[i].x - R / 2) <= 1) {
            ++onEdge;
            EXPECT_NEAR(std::abs(cut.points[i].y), R * std::sqrt(3.0) / 2, R * 0.0005);
        }
    EXPECT_GE(onEdge, 2);
}

} // namespace
