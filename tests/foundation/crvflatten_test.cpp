// Whole paths: structure check, polylines, flattened size and length.
#include "foundation/crv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Nodes {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    Nodes& add(LONG x, LONG y, BYTE type)
    {
        points.push_back(POINT{x, y});
        types.push_back(type);
        return *this;
    }
    int count() const { return int(points.size()); }
};

// A closed square of side 100 at the origin followed by one curve of extent 100 (8 pieces).
Nodes SquareAndCurve()
{
    Nodes n;
    n.add(0, 0, 0x0C).add(100, 0, 0x44).add(100, 100, 0x44).add(0, 100, 0x44).add(0, 0, 0x48);
    n.add(200, 0, 0x04).add(200, 100, 0xD0).add(300, 100, 0xD0).add(300, 0, 0x94);
    return n;
}

TEST(CrvNodeTypesTest, StructureIsChecked)
{
    const struct {
        const char* name;
        std::vector<BYTE> types;
        BOOL valid;
    } cases[] = {
        {"empty", {}, TRUE},
        {"lines", {0x04, 0x44, 0x48}, TRUE},
        {"curve", {0x04, 0xD0, 0xD0, 0x94, 0x44}, TRUE},
        {"stray curve end", {0x04, 0x94}, FALSE},
        {"control first", {0xD0, 0xD0, 0x94}, FALSE},
        {"one control", {0x04, 0xD0, 0x94}, FALSE},
        {"truncated curve", {0x04, 0xD0, 0xD0}, FALSE},
        {"control then line", {0x04, 0xD0, 0xD0, 0x44}, FALSE},
        {"three controls", {0x04, 0xD0, 0xD0, 0xD0, 0x94}, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrvNodeTypesAreValid(c.types.data(), int(c.types.size())), c.valid) << c.name;
}

TEST(CrvPolylineTest, PathBecomesMovesAndLinesWithCurvesFlattened)
{
    Nodes n = SquareAndCurve();
    int expected = 5 + 1 + 8;
    EXPECT_EQ(CrvFlatPointCount32(n.points.data(), n.types.data(), n.count()), expected);
    std::vector<POINT> out(expected);
    std::vector<BYTE> types(expected);
    ASSERT_EQ(CrvPathToPolyline(n.points.data(), n.types.data(), n.count(), out.data(), types.data(), expected),
              expected);
    const BYTE kinds[] = {0x00, 0x40, 0x40, 0x40, 0x40, 0x00, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40};
    for (int i = 0; i < expected; ++i)
        EXPECT_EQ(types[i], kinds[i]) << i;
    EXPECT_EQ(out[5].x, 200);
    EXPECT_EQ(out[13].x, 300);
    EXPECT_EQ(out[13].y, 0);
    EXPECT_EQ(out[9].x, 250);
    EXPECT_EQ(out[9].y, 75);
}

TEST(CrvPolylineTest, TooSmallOutputFails)
{
    Nodes n = SquareAndCurve();
    std::vector<POINT> out(13);
    std::vector<BYTE> types(13);
    EXPECT_EQ(CrvPathToPolyline(n.points.data(), n.types.data(), n.count(), out.data(), types.data(), 13), -1);
    EXPECT_EQ(CrvPathToPolyline(n.points.data(), n.types.data(), n.count(), out.data(), types.data(), 3), -1);
    EXPECT_EQ(CrvPathToPolyline(n.points.data(), n.types.data(), n.count(), out.data(), types.data(), 0), 0);
}

TEST(CrvPolylineTest, IsolatedMoveAndStrayNodesAreDropped)
{
    Nodes isolated;
    isolated.add(5, 5, 0x04);
    POINT out[8];
    BYTE types[8];
    EXPECT_EQ(CrvFlatPointCount32(isolated.points.data(), isolated.types.data(), 1), 0);
    EXPECT_EQ(CrvPathToPolyline(isolated.points.data(), isolated.types.data(), 1, out, types, 8), 0);

    // Two moves in a row: the first is isolated. A stray curve end and a cut-off curve add
    // nothing and are never read past.
    Nodes damaged;
    damaged.add(0, 0, 0x04).add(1, 1, 0x04).add(2, 2, 0x44).add(3, 3, 0x94).add(4, 4, 0xD0).add(5, 5, 0xD0);
    EXPECT_EQ(CrvFlatPointCount32(damaged.points.data(), damaged.types.data(), damaged.count()), 2);
    ASSERT_EQ(CrvPathToPolyline(damaged.points.data(), damaged.types.data(), damaged.count(), out, types, 8), 2);
    EXPECT_EQ(out[0].x, 1);
    EXPECT_EQ(out[1].x, 2);

    // A curve with no output point before it has nothing to start from and is dropped.
    Nodes headless;
    headless.add(0, 0, 0x94).add(1, 1, 0xD0).add(2, 2, 0xD0).add(3, 3, 0x94).add(4, 4, 0x44);
    EXPECT_EQ(CrvFlatPointCount32(headless.points.data(), headless.types.data(), headless.count()), 1);
    EXPECT_EQ(CrvPathToPolyline(headless.points.data(), headless.types.data(), headless.count(), out, types, 8), 1);
}

TEST(CrvLengthTest, LinesAndCurvesAddTheirTruncatedPieces)
{
    Nodes n = SquareAndCurve();
    // The curve's 8 pieces, each truncated on its own.
    std::vector<POINT> flat(9);
    CrvFlattenBezier(n.points.data() + 5, flat.data(), 8);
    LONG curve = 0;
    for (int k = 1; k <= 8; ++k) {
        double dx = flat[k].x - flat[k - 1].x;
        double dy = flat[k].y - flat[k - 1].y;
        curve += LONG(std::sqrt(dx * dx + dy * dy));
    }
    EXPECT_EQ(CrvPathLength32(n.points.data(), n.types.data(), n.count()), 400 + curve);

    // A large curve with a maximum beyond the local buffer: 128 pieces.
    Nodes wide;
    wide.add(0, 0, 0x04).add(1000, 3000, 0xD0).add(2000, -3000, 0xD0).add(3000, 0, 0x94);
    std::vector<POINT> fine(129);
    ASSERT_EQ(CrvFlattenBezier(wide.points.data(), fine.data(), 128), 128);
    LONG wideLength = 0;
    for (int k = 1; k <= 128; ++k) {
        double dx = fine[k].x - fine[k - 1].x;
        double dy = fine[k].y - fine[k - 1].y;
        wideLength += LONG(std::sqrt(dx * dx + dy * dy));
    }
    EXPECT_EQ(CrvPathLength(wide.points.data(), wide.types.data(), wide.count(), 128), wideLength);

    Nodes diagonal;
    diagonal.add(0, 0, 0x44).add(1, 1, 0x44).add(2, 2, 0x44).add(10, 10, 0x04);
    // Each diagonal step of 1.41 counts 1; a line-to at index 0 and move-to nodes add nothing.
    EXPECT_EQ(CrvPathLength32(diagonal.points.data(), diagonal.types.data(), diagonal.count()), 2);
}

} // namespace
