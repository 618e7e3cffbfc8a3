// Bezier piece counts, bounds and subdivision.
#include "foundation/crv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Subdivision the plain way: every pass halves every segment of the whole array, then every
// third point is taken. The depth-first subdivision must give exactly these points.
std::vector<POINT> ReferenceFlatten(const POINT* q, int pieces)
{
    std::vector<double> x = {double(q[0].x), double(q[1].x), double(q[2].x), double(q[3].x)};
    std::vector<double> y = {double(q[0].y), double(q[1].y), double(q[2].y), double(q[3].y)};
    if (pieces >= 2) {
        while (int(x.size()) / 3 + 1 <= pieces) {
            std::vector<double> nx(1, x[0]);
            std::vector<double> ny(1, y[0]);
            for (size_t s = 0; s + 3 < x.size(); s += 3) {
                for (auto [src, dst] : {std::pair{&x, &nx}, std::pair{&y, &ny}}) {
                    const double* p = src->data() + s;
                    double p01 = (p[0] + p[1]) * 0.5, p12 = (p[1] + p[2]) * 0.5, p23 = (p[2] + p[3]) * 0.5;
                    double p012 = (p01 + p12) * 0.5, p123 = (p12 + p23) * 0.5, mid = (p012 + p123) * 0.5;
                    dst->insert(dst->end(), {p01, p012, mid, p123, p23, p[3]});
                }
            }
            x.swap(nx);
            y.swap(ny);
        }
    }
    std::vector<POINT> out;
    for (int k = 0; k <= pieces; ++k)
        out.push_back(POINT{LONG(x[3 * k]), LONG(y[3 * k])});
    return out;
}

TEST(CrvPiecesTest, PiecesFollowTheExtentBands)
{
    const struct {
        LONG extent;
        int pieces;
    } cases[] = {{0, 4}, {29, 4}, {30, 8}, {159, 8}, {160, 16}, {649, 16}, {650, 32}, {2000000000, 32}, {-5, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(CrvPiecesForExtent(c.extent, 32), c.pieces) << c.extent;
    EXPECT_EQ(CrvPiecesForExtent(100, 10), 2);
}

TEST(CrvPiecesTest, RectUsesTheLargerSideAndAnyOrderOfTopAndBottom)
{
    EXPECT_EQ(CrvPiecesForRect32(0, 0, 10, 700), 32);
    EXPECT_EQ(CrvPiecesForRect32(0, 700, 10, 0), 32);
    EXPECT_EQ(CrvPiecesForRect32(0, 10, 200, 0), 16);
    // The width of the whole coordinate range does not wrap.
    EXPECT_EQ(CrvPiecesForRect32(-2147483647 - 1, 0, 2147483647, 0), 32);
}

TEST(CrvBezierTest, BoundsAreNeverEmpty)
{
    const POINT vertical[4] = {{5, 0}, {5, 10}, {5, 40}, {5, 20}};
    WorldRect r;
    CrvBezierBounds(vertical, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 0);
    const POINT dot[4] = {{2147483647, 7}, {2147483647, 7}, {2147483647, 7}, {2147483647, 7}};
    CrvBezierBounds(dot, &r);
    EXPECT_EQ(r.left, 2147483646);
    EXPECT_EQ(r.right, 2147483647);
    EXPECT_EQ(r.top, 8);
    EXPECT_EQ(r.bottom, 7);
}

TEST(CrvBezierTest, PiecesFollowTheSegmentSize)
{
    const POINT small[4] = {{0, 0}, {10, 29}, {29, 29}, {29, 0}};
    const POINT thirty[4] = {{0, 0}, {10, 10}, {30, 10}, {30, 0}};
    const POINT large[4] = {{0, 0}, {0, 650}, {10, 650}, {10, 0}};
    EXPECT_EQ(CrvBezierPieces32(small), 4);
    EXPECT_EQ(CrvBezierPieces32(thirty), 8);
    EXPECT_EQ(CrvBezierPieces32(large), 32);
}

TEST(CrvBezierTest, OnePieceGivesStartAndEnd)
{
    const POINT q[4] = {{-7, 3}, {100, 200}, {300, -50}, {41, 9}};
    POINT out[2];
    EXPECT_EQ(CrvFlattenBezier(q, out, 1), 1);
    EXPECT_EQ(out[0].x, -7);
    EXPECT_EQ(out[0].y, 3);
    EXPECT_EQ(out[1].x, 41);
    EXPECT_EQ(out[1].y, 9);
}

TEST(CrvBezierTest, MidpointsTruncateTowardZero)
{
    // The point at t = 0.5 is (p0 + 3 p1 + 3 p2 + p3) / 8: -2.5 and 2.5 here.
    const POINT q[4] = {{0, 0}, {0, 0}, {0, 0}, {-20, 20}};
    POINT out[3];
    ASSERT_EQ(CrvFlattenBezier(q, out, 2), 2);
    EXPECT_EQ(out[1].x, -2);
    EXPECT_EQ(out[1].y, 2);
}

TEST(CrvBezierTest, SubdivisionMatchesHalvingEverySegmentPerPass)
{
    std::srand(7);
    for (int round = 0; round < 200; ++round) {
        POINT q[4];
        for (POINT& p : q)
            p = POINT{std::rand() % 200001 - 100000, std::rand() % 200001 - 100000};
        for (int pieces : {1, 2, 4, 8, 16, 32, 64}) {
            std::vector<POINT> expected = ReferenceFlatten(q, pieces);
            std::vector<POINT> out(pieces + 1);
            ASSERT_EQ(CrvFlattenBezier(q, out.data(), pieces), pieces);
            for (int k = 0; k <= pieces; ++k) {
                ASSERT_EQ(out[k].x, expected[k].x) << "pieces " << pieces << " point " << k;
                ASSERT_EQ(out[k].y, expected[k].y) << "pieces " << pieces << " point " << k;
            }
        }
    }
}

TEST(CrvBezierTest, CountsThatAreNoPowerOfTwoRoundDown)
{
    const POINT q[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    std::vector<POINT> out(7, POINT{-1, -1});
    EXPECT_EQ(CrvFlattenBezier(q, out.data(), 6), 4);
    EXPECT_EQ(out[4].x, 100);
    EXPECT_EQ(out[5].x, -1);
    POINT start[1];
    EXPECT_EQ(CrvFlattenBezier(q, start, 0), 0);
    EXPECT_EQ(start[0].x, 0);
}

TEST(CrvBezierTest, AutoFlattenUsesThePieceCount)
{
    const POINT q[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    POINT out[33];
    EXPECT_EQ(CrvFlattenBezierAuto32(q, out), 8);
    EXPECT_EQ(out[8].x, 100);
    EXPECT_EQ(out[4].x, 50);
    EXPECT_EQ(out[4].y, 75);
}

} // namespace
