// Path helpers: curve flattening steps, polygons, closing filled subpaths, lines to curves.
#include "udx/udxpaths.h"

#include <gtest/gtest.h>

#include <vector>

TEST(UdxPaths, CurveStepsFollowTheControlBoxAndTheReduction)
{
    // 200 units wide without a stage: 16 pieces, halved with every reduction step, at least 2.
    const POINT curve[4] = {{0, 0}, {0, 100}, {200, 100}, {200, 0}};
    POINT out[33];
    const int expected[] = {16, 8, 4, 2, 2};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(UdxFlattenBezier(nullptr, curve, out, r), expected[r - 1]) << "reduction " << r;
        EXPECT_EQ(out[0].x, 0);
        EXPECT_EQ(out[expected[r - 1]].x, 200);
    }
}

TEST(UdxPaths, APathWithoutCloseFlagsGivesNoPolygons)
{
    const POINT points[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    const BYTE types[4] = {0x04, 0x44, 0x44, 0x44};
    std::vector<POINT> out(UdxMaxPolygonPoints + 1);
    std::vector<INT> counts(UdxMaxPolygons + 1);
    int total = 0, polygons = -1;
    EXPECT_EQ(UdxPathToPolygons(nullptr, types, points, 4, 1, out.data(), counts.data(), &total, &polygons), 1);
    EXPECT_EQ(polygons, 0);
}

TEST(UdxPaths, ASecondPolygonStartingAtTheSamePointIsTurned)
{
    const POINT points[8] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}, {0, 0}, {-10, 0}, {-10, -10}, {0, 0}};
    const BYTE types[8] = {0x0C, 0x44, 0x44, 0x48, 0x0C, 0x44, 0x44, 0x48};
    std::vector<POINT> out(UdxMaxPolygonPoints + 1);
    std::vector<INT> counts(UdxMaxPolygons + 1);
    int total = 0, polygons = 0;
    UdxPathToPolygons(nullptr, types, points, 8, 1, out.data(), counts.data(), &total, &polygons);
    ASSERT_EQ(polygons, 2);
    EXPECT_EQ(out[counts[0]].x, -10);
    EXPECT_EQ(out[counts[0]].y, 0);
}

TEST(UdxPaths, OversizedInputIsTrimmedWithinTheLimits)
{
    // 15000 points in closed triangles: trailing polygons go until at most 12000 remain.
    std::vector<POINT> points;
    std::vector<BYTE> types;
    for (int i = 0; i < 5000; ++i) {
        points.push_back({i * 10, 0});
        types.push_back(0x0C);
        points.push_back({i * 10 + 5, 5});
        types.push_back(0x44);
        points.push_back({i * 10, 0});
        types.push_back(0x48);
    }
    std::vector<POINT> out(UdxMaxPolygonPoints + 1);
    std::vector<INT> counts(UdxMaxPolygons + 1);
    int total = 0, polygons = 0;
    UdxPathToPolygons(nullptr, types.data(), points.data(), int(points.size()), 1, out.data(), counts.data(), &total,
                      &polygons);
    int stored = 0;
    for (int i = 0; i < polygons; ++i)
        stored += counts[i];
    EXPECT_LE(stored, UdxMaxPolygonPoints);
    EXPECT_LE(polygons, UdxMaxPolygons);
    EXPECT_EQ(counts[polygons], 0);
}

TEST(UdxPaths, FilledOpenSubpathsAreClosedBackToTheirStart)
{
    const POINT points[3] = {{0, 0}, {10, 0}, {10, 10}};
    const BYTE types[3] = {0x04, 0x44, 0x44};
    EXPECT_EQ(UdxCountOpenFilledSubpaths(3, points, types), 1);
    POINT out[4];
    BYTE outTypes[4];
    ASSERT_EQ(UdxCloseFilledSubpaths(3, points, types, out, outTypes), 4);
    EXPECT_EQ(outTypes[0], 0x0C);
    EXPECT_EQ(outTypes[3], 0x4C);
    EXPECT_EQ(out[3].x, 0);
}

TEST(UdxPaths, LinesBecomeCurvesWithControlsAtTheirMidpoints)
{
    const POINT points[3] = {{0, 0}, {10, 0}, {10, 20}};
    const BYTE types[3] = {0x00, 0x40, 0x48};
    POINT out[7];
    BYTE outTypes[7];
    ASSERT_EQ(UdxLinesToCurves(points, types, 3, out, outTypes, 7), 7);
    const BYTE expected[7] = {0x00, 0xC0, 0xC0, 0x80, 0xC0, 0xC0, 0x88};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(outTypes[i], expected[i]) << i;
    EXPECT_EQ(out[1].x, 5);
    EXPECT_EQ(out[4].y, 10);
    EXPECT_EQ(UdxLinesToCurves(points, types, 3, out, outTypes, 5), 4) << "stops before what does not fit";
}
