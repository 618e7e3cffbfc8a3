// Polyline lengths, normals, node offsets, offsetting and loop removal.
#include "foundation/crv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<LONG, LONG>> Points;

struct Polyline {
    std::vector<POINT> points;
    std::vector<BYTE> types;

    Polyline() = default;
    Polyline(std::initializer_list<POINT> nodes)
    {
        for (POINT p : nodes) {
            types.push_back(points.empty() ? NodeMoveTo : NodeLineTo);
            points.push_back(p);
        }
    }
    int count() const { return int(points.size()); }
    Points pairs(int n) const
    {
        Points out;
        for (int i = 0; i < n; ++i)
            out.emplace_back(points[i].x, points[i].y);
        return out;
    }
    int offset(LONG distance) { return CrvOffsetPolyline(points.data(), types.data(), count(), distance); }
    int removeLoops()
    {
        int n = count();
        CrvRemoveLoops(points.data(), types.data(), &n);
        return n;
    }
};

// Twice the signed area of a closed polyline (positive counter-clockwise).
double Area2(const Polyline& p, int n)
{
    double sum = 0;
    for (int i = 0; i + 1 < n; ++i)
        sum += double(p.points[i].x) * p.points[i + 1].y - double(p.points[i + 1].x) * p.points[i].y;
    return sum;
}

TEST(CrvPolylineMathTest, NormalsPointToTheRightOfTravel)
{
    const struct {
        POINT in;
        POINT out;
    } cases[] = {
        {{100, 0}, {0, -256}}, {{0, 100}, {256, 0}}, {{-3, 0}, {0, 256}}, {{0, 0}, {0, 0}},
        {{3, 4}, {205, -154}},   // 256 * 4 / 5 = 204.8, -256 * 3 / 5 = -153.6
        {{1, 1}, {256, -256}},   // the truncated length is 1
    };
    for (const auto& c : cases) {
        POINT v = c.in;
        EXPECT_EQ(CrvNormal256(&v), 1);
        EXPECT_EQ(v.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(v.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}

TEST(CrvPolylineMathTest, SideOfLine)
{
    EXPECT_EQ(CrvSideOfLine(POINT{0, 0}, POINT{10, 0}, POINT{5, 5}), 1);
    EXPECT_EQ(CrvSideOfLine(POINT{0, 0}, POINT{10, 0}, POINT{5, -5}), -1);
    EXPECT_EQ(CrvSideOfLine(POINT{0, 0}, POINT{10, 0}, POINT{20, 0}), 0);
    // Beyond the 32-bit range the product is clamped, not wrapped.
    EXPECT_EQ(CrvSideOfLine(POINT{-2000000000, 0}, POINT{2000000000, 0}, POINT{0, 2000000000}), 1);
}

TEST(CrvPolylineMathTest, LengthsTruncateEachSegment)
{
    Polyline p({{0, 0}, {1, 1}, {4, 5}, {4, 5}});
    p.points.push_back(POINT{100, 100});
    p.types.push_back(NodeMoveTo);
    p.points.push_back(POINT{100, 110});
    p.types.push_back(NodeLineTo);
    std::vector<LONG> lengths(p.count());
    CrvCumulativeLengths(p.points.data(), p.types.data(), p.count(), lengths.data());
    EXPECT_EQ(lengths, (std::vector<LONG>{0, 1, 6, 6, 6, 16}));
    EXPECT_EQ(CrvPolylineLength(p.points.data(), p.types.data(), 1, 2), 5);
    EXPECT_EQ(CrvPolylineLength(p.points.data(), p.types.data(), 0, 5), 16);
    CrvCumulativeLengths(p.points.data(), p.types.data(), p.count(), nullptr);
}

TEST(CrvPolylineMathTest, JoinOffsetOfAStraightNodeIsItsNormal)
{
    POINT o = CrvJoinOffset(POINT{0, 0}, POINT{100, 0}, POINT{200, 0});
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, -256);
}

TEST(CrvPolylineMathTest, NodeOffsetsOfASquareMeetAtTheCorners)
{
    Polyline square({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    std::vector<POINT> offsets(5);
    CrvNodeOffsets(offsets.data(), square.points.data(), square.types.data(), 5);
    // The offsets point diagonally outward; nodes move against them for a positive distance.
    const POINT expected[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(offsets[i].x, 256 * expected[i].x, 1) << i;
        EXPECT_NEAR(offsets[i].y, 256 * expected[i].y, 1) << i;
    }
    EXPECT_EQ(offsets[0].x, offsets[4].x);
    EXPECT_EQ(offsets[0].y, offsets[4].y);
}

TEST(CrvOffsetTest, ZeroDistanceChangesNothing)
{
    Polyline p({{0, 0}, {100, 0}, {100, 100}});
    Polyline before = p;
    EXPECT_EQ(p.offset(0), 3);
    EXPECT_EQ(p.pairs(3), before.pairs(3));
}

TEST(CrvOffsetTest, PositiveDistanceShiftsToTheLeft)
{
    Polyline right({{0, 0}, {50, 0}, {100, 0}});
    ASSERT_EQ(right.offset(10), 3);
    EXPECT_EQ(right.pairs(3), (Points{{0, 10}, {50, 10}, {100, 10}}));
    Polyline left({{100, 0}, {0, 0}});
    ASSERT_EQ(left.offset(10), 2);
    EXPECT_EQ(left.pairs(2), (Points{{100, -10}, {0, -10}}));
    Polyline up({{0, 0}, {0, 100}});
    ASSERT_EQ(up.offset(-20), 2);
    EXPECT_EQ(up.pairs(2), (Points{{20, 0}, {20, 100}}));
}

TEST(CrvOffsetTest, ClosedSquareShrinksAndGrows)
{
    for (LONG distance : {10, -10}) {
        Polyline square({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
        ASSERT_EQ(square.offset(distance), 5);
        EXPECT_EQ(square.points[0].x, square.points[4].x);
        EXPECT_EQ(square.points[0].y, square.points[4].y);
        const POINT corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        const POINT inward[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(square.points[i].x, corners[i].x + distance * inward[i].x, 1) << distance << " " << i;
            EXPECT_NEAR(square.points[i].y, corners[i].y + distance * inward[i].y, 1) << distance << " " << i;
        }
    }
}

TEST(CrvOffsetTest, SquareShiftedInwardPastItsMiddleDoesNotTurnOver)
{
    Polyline square({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    int n = square.offset(60);
    ASSERT_GE(n, 0);
    EXPECT_TRUE(n < 4 || Area2(square, n) >= 0) << "a turned-over square runs clockwise";
}

TEST(CrvLoopsTest, OpenLoopIsCutAtTheCrossing)
{
    Polyline p({{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, -50}});
    ASSERT_EQ(p.removeLoops(), 3);
    EXPECT_EQ(p.pairs(3), (Points{{0, 0}, {50, 0}, {50, -50}}));
    EXPECT_EQ(p.types[1], NodeLineTo);
}

TEST(CrvLoopsTest, SmallLoopOfAClosedOutlineIsCut)
{
    // A square with a small knot at its bottom edge.
    Polyline p({{0, 0}, {60, 0}, {60, -10}, {50, -10}, {50, 10}, {100, 10}, {100, 100}, {0, 100}, {0, 0}});
    int n = p.removeLoops();
    ASSERT_EQ(n, 7);
    EXPECT_EQ(p.pairs(n), (Points{{0, 0}, {50, 0}, {50, 10}, {100, 10}, {100, 100}, {0, 100}, {0, 0}}));
}

TEST(CrvLoopsTest, LargeLoopOfAClosedOutlineIsKept)
{
    // A tail crossing the big loop near the start: the big loop is the outline.
    Polyline p({{50, -20}, {50, 10}, {100, 10}, {100, 100}, {0, 100}, {0, 0}, {60, 0}, {50, -20}});
    int n = p.removeLoops();
    ASSERT_GE(n, 5);
    EXPECT_EQ(p.types[0], NodeMoveTo);
    EXPECT_EQ(p.points[0].x, p.points[n - 1].x);
    EXPECT_EQ(p.points[0].y, p.points[n - 1].y);
    EXPECT_EQ(p.pairs(n), (Points{{50, 0}, {50, 10}, {100, 10}, {100, 100}, {0, 100}, {0, 0}, {50, 0}}));
}

TEST(CrvOffsetTest, RandomPolylinesStayInsideTheirArrays)
{
    std::srand(11);
    for (int round = 0; round < 300; ++round) {
        int n = 2 + std::rand() % 12;
        Polyline p;
        for (int i = 0; i < n; ++i) {
            p.points.push_back(POINT{std::rand() % 400, std::rand() % 400});
            p.types.push_back(i == 0 || std::rand() % 7 == 0 ? NodeMoveTo : NodeLineTo);
        }
        if (std::rand() % 2)
            p.points.back() = p.points.front();
        int result = p.offset(std::rand() % 200 - 100);
        ASSERT_GE(result, 0);
        ASSERT_LE(result, n);
        for (int i = 0; i < result; ++i)
            ASSERT_TRUE(p.types[i] == NodeMoveTo || p.types[i] == NodeLineTo);
    }
}

} // namespace
