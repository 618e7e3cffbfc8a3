#include "tests/gdiutils/gdutest.h"

#include <cstring>

namespace {

struct Converted {
    const POINT* points = nullptr;
    const INT* counts = nullptr;
    const INT* groups = nullptr;
    int total = 0;
    int polygons = 0;
    int groupCount = 0;
};

Converted convert(GduDrawContext* context, const TestPath& path)
{
    Converted c;
    GduPathToPolygons(context, path.types.data(), path.points.data(), path.count(), &c.points,
                      &c.counts, &c.total, &c.polygons, &c.groups, &c.groupCount);
    return c;
}

using GduPolygonTest = GduTest;

TEST_F(GduPolygonTest, ConversionTable)
{
    GduDrawContext context;
    GduInitDrawContext(&context, nullptr, nullptr);
    struct Case {
        const char* name;
        TestPath path;
        int total;
        int polygons;
        std::vector<int> counts;
    };
    TestPath open;
    open.move(0, 0, 0x00).line(10, 0).line(10, 10).line(0, 10).line(0, 0);
    TestPath unclosedEnd;
    unclosedEnd.move(0, 0).line(10, 0).line(10, 10, 0x4C);
    TestPath twoSameStart;
    twoSameStart.rect(0, 0, 10, 10).move(0, 0).line(0, -5).line(-5, -5).line(0, 0, 0x4C);
    TestPath collidingTriangle;
    collidingTriangle.move(0, 0).line(10, 0).line(0, 10).line(0, 0, 0x4C);
    collidingTriangle.move(10, 0).line(0, 10).line(0, 0).line(10, 0, 0x4C);
    collidingTriangle.move(0, 10).line(0, 0).line(10, 0).line(0, 10, 0x4C);
    collidingTriangle.move(0, 0).line(10, 0).line(0, 10).line(0, 0, 0x4C);
    TestPath lonelyMove;
    lonelyMove.move(5, 5).rect(0, 0, 10, 10);
    std::vector<Case> cases = {
        {"closed square: one polygon of five points", TestPath().rect(0, 0, 10, 10), 5, 1, {5}},
        {"no close flag: points but nothing to fill", open, 5, 0, {5}},
        {"last point differs: first repeated", unclosedEnd, 4, 1, {4}},
        {"same start: second rotated", twoSameStart, 9, 2, {5, 4}},
        {"triangle colliding at every rotation is left out", collidingTriangle, 12, 3, {4, 4, 4}},
        {"a move alone makes no polygon", lonelyMove, 5, 1, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Converted r = convert(&context, c.path);
        EXPECT_EQ(r.total, c.total);
        EXPECT_EQ(r.polygons, c.polygons);
        for (size_t i = 0; i < c.counts.size(); ++i)
            EXPECT_EQ(r.counts[i], c.counts[i]);
        EXPECT_EQ(r.counts[c.counts.size()], 0);
    }
}

TEST_F(GduPolygonTest, RotatedPolygonStartsAtItsSecondPoint)
{
    GduDrawContext context;
    GduInitDrawContext(&context, nullptr, nullptr);
    TestPath path;
    path.rect(0, 0, 10, 10).move(0, 0).line(0, -5).line(-5, -5).line(0, 0, 0x4C);
    Converted r = convert(&context, path);
    ASSERT_EQ(r.polygons, 2);
    const POINT* second = r.points + 5;
    EXPECT_EQ(second[0].x, 0);
    EXPECT_EQ(second[0].y, -5);
    EXPECT_EQ(second[3].x, 0);
    EXPECT_EQ(second[3].y, -5);
}

TEST_F(GduPolygonTest, GroupsFollowTheNewGroupBit)
{
    GduDrawContext context;
    GduInitDrawContext(&context, nullptr, nullptr);
    TestPath path;
    path.rect(0, 0, 10, 10).rect(20, 0, 30, 10).rect(40, 0, 50, 10);
    path.types[10] |= GduNodeNewGroup;
    Converted r = convert(&context, path);
    ASSERT_EQ(r.groupCount, 2);
    EXPECT_EQ(r.groups[0], 2);
    EXPECT_EQ(r.groups[1], 1);
}

TEST_F(GduPolygonTest, CircleAreaNearPiRSquared)
{
    GduDrawContext context;
    GduInitDrawContext(&context, nullptr, nullptr);
    const LONG r = 100000;
    Converted c = convert(&context, TestPath().circle(0, 0, r));
    ASSERT_EQ(c.polygons, 1);
    // Four curves of 32 steps each (world extent far above 650) and the closing point.
    EXPECT_EQ(c.total, 129);
    double expected = 3.14159265358979 * double(r) * double(r);
    EXPECT_NEAR(ShoelaceArea(c.points, c.total) / expected, 1.0, 0.002);
}

TEST_F(GduPolygonTest, FlattenStepsByExtentAndLevel)
{
    struct Case {
        LONG extent;
        int level;
        int steps;
    };
    const Case cases[] = {
        {700, 1, 32}, {700, 2, 16}, {700, 5, 2}, {700, 9, 2}, {650, 1, 32}, {649, 1, 16},
        {160, 1, 16}, {159, 1, 8},  {30, 1, 8},  {29, 1, 4},  {29, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent << " at level " << c.level);
        POINT curve[4] = {{0, 0}, {0, c.extent}, {c.extent, c.extent}, {c.extent, 0}};
        POINT out[33];
        EXPECT_EQ(GduFlattenCurve(nullptr, curve, out, c.level), c.steps);
        EXPECT_EQ(out[0].x, 0);
        EXPECT_EQ(out[c.steps].x, c.extent);
    }
}

TEST_F(GduPolygonTest, HugePathIsFlattenedCoarserAndLevelRestored)
{
    GduDrawContext context;
    GduInitDrawContext(&context, nullptr, nullptr);
    TestPath path;
    // 200 circles of 4 curves: 200 x 129 points at the finest level, far above 12000.
    for (int i = 0; i < 200; ++i)
        path.circle(i * 3000, 0, 1000);
    Converted c = convert(&context, path);
    EXPECT_EQ(context.flattenLevel, 1);
    EXPECT_LE(c.total, GduMaxPolygonPoints);
    EXPECT_EQ(c.polygons, 200);
    // Level 1 gives 200 x 129 and level 2 200 x 65 points, both at least 12000; level 3 has 8
    // steps a curve: 33 points a circle.
    EXPECT_EQ(c.total, 200 * 33);
}

TEST_F(GduPolygonTest, MillionsOfPointsStayBounded)
{
    GduDrawContext context;
    GduInitDrawContext(&context, nullptr, nullptr);
    TestPath path;
    path.move(0, 0);
    for (int i = 0; i < 1000000; ++i)
        path.line(i % 5000, (i / 5000) * 3);
    path.types.back() |= GduNodeClose;
    Converted c = convert(&context, path);
    EXPECT_LE(c.total, GduMaxPolygonPoints);
    TestPath many;
    for (int i = 0; i < 200000; ++i)
        many.rect(i * 20, 0, i * 20 + 10, 10);
    c = convert(&context, many);
    EXPECT_LE(c.total, GduMaxPolygonPoints);
    EXPECT_EQ(c.polygons, GduMaxPolygonPoints / 5);
}

TEST_F(GduPolygonTest, StrayCurveNodesAndHugeCoordinatesDoNotCrash)
{
    GduDrawContext context;
    GduInitDrawContext(&context, nullptr, nullptr);
    TestPath path;
    path.move(-2147483647, -2147483647).line(2147483647, -2147483647);
    path.curve({2147483647, 2147483647}, {-2147483647, 2147483647}, {-2147483647, -2147483647}, 0x8C);
    TestPath stray;
    stray.line(5, 5, 0x84).line(1, 1, 0xC0).line(2, 2, 0x8C);
    Converted c = convert(&context, path);
    EXPECT_EQ(c.polygons, 1);
    c = convert(&context, stray);
    EXPECT_GE(c.total, 0);
}

class GduPolygonDrawTest : public GduCanvasTest {};

TEST_F(GduPolygonDrawTest, PolygonsOutsideTheClipDrawNothing)
{
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas->dc(), brush);
    SelectObject(canvas->dc(), GetStockObject(NULL_PEN));
    POINT outside[5] = {{200, 200}, {300, 200}, {300, 300}, {200, 300}, {200, 200}};
    INT counts[2] = {5, 0};
    EXPECT_EQ(GduDrawPolygons(&context, outside, counts, 1, 5), 1);
    EXPECT_EQ(canvas->inkCount(), 0);
    POINT inside[5] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    WorldRect drawn{2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647};
    WorldRect* previous = GduSetDrawnBounds(&drawn);
    EXPECT_NE(GduDrawPolygons(&context, inside, counts, 1, 5), 0);
    GduSetDrawnBounds(previous);
    EXPECT_EQ(at(15, 15), RGB(255, 0, 0));
    EXPECT_EQ(at(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(drawn.left, 10);
    EXPECT_EQ(drawn.right, 20);
    EXPECT_EQ(drawn.top, 20);
    EXPECT_EQ(drawn.bottom, 10);
    SelectObject(canvas->dc(), old);
    DeleteObject(brush);
}

TEST_F(GduPolygonDrawTest, PixelSizesAndSwappedBuffers)
{
    SdcSetWindowExt(sdc, 10, 10, nullptr);
    EXPECT_EQ(GduDevicePixelWidth(sdc, 3), 30);
    EXPECT_EQ(GduDevicePixelHeight(sdc, -2), 20);
    SdcSetWindowExt(sdc, 1, 1, nullptr);
    SdcSetViewportExt(sdc, 4, -4, nullptr);
    EXPECT_EQ(GduDevicePixelWidth(sdc, 1), 1);

    Converted first = convert(&context, TestPath().rect(0, 0, 10, 10));
    GduSavedBuffers* saved = GduSwapOutPolygonBuffers();
    ASSERT_NE(saved, nullptr);
    Converted nested = convert(&context, TestPath().rect(5, 5, 6, 6));
    EXPECT_NE(nested.points, first.points);
    GduRestorePolygonBuffers(saved);
    EXPECT_EQ(first.points[2].x, 10);
}

} // namespace
