#include "imaging/imgflatten.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct ListDeleter {
    void operator()(ImgPolygonList* list) const { ImgDestroyPolygonList(list); }
};
using ListPtr = std::unique_ptr<ImgPolygonList, ListDeleter>;

const DWORD M = IMG_NODE_MOVE, L = IMG_NODE_LINE, E = IMG_NODE_CURVE_END, C = IMG_NODE_CONTROL,
            X = IMG_NODE_CLOSE;

ListPtr flatten(const std::vector<ImgPoint>& points, const std::vector<DWORD>& flags,
                const ImgPaintContext* context = nullptr)
{
    ImgPath path{LONG(points.size()), points.data(), flags.data()};
    ContextPtr own(ImgCreatePaintContext());
    return ListPtr(ImgFlattenPath(&path, context != nullptr ? context : own.get()));
}

} // namespace

TEST(ImgFlattenTest, LinesKeepTheirFlags)
{
    ListPtr list = flatten({{0, 0}, {5, 0}, {5, 5}}, {M, L, L | X | 0x100});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count, 3);
    EXPECT_EQ(list->flags[2], L | X | 0x100);
    EXPECT_EQ(list->points[1].x, 5);
}

TEST(ImgFlattenTest, ConsecutiveMoves)
{
    ListPtr dropped = flatten({{0, 0}, {1, 1}, {2, 2}}, {M, M, L});
    ASSERT_TRUE(dropped);
    ASSERT_EQ(dropped->count, 2);
    EXPECT_EQ(dropped->points[0].x, 1);

    // Trailing moves are both kept, and counting stops before the first of them.
    ListPtr trailing = flatten({{0, 0}, {1, 0}, {2, 2}, {3, 3}}, {M, L, M, M});
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->count, 4);
    LONG subpaths = 0, points = 0;
    EXPECT_TRUE(ImgCountSubpaths(trailing.get(), &subpaths, &points));
    EXPECT_EQ(subpaths, 1);
    EXPECT_EQ(points, 2);
}

TEST(ImgFlattenTest, MalformedCurvesGiveNull)
{
    EXPECT_FALSE(flatten({{0, 0}, {1, 1}, {2, 2}}, {M, C, E}));
    EXPECT_FALSE(flatten({{0, 0}, {1, 1}, {2, 2}}, {C, C, E}));
    EXPECT_FALSE(flatten({{0, 0}, {1, 1}}, {M, E}));
    EXPECT_FALSE(flatten({{0, 0}, {1, 1}, {2, 2}}, {M, C, C}));
}

TEST(ImgFlattenTest, CurvePointCountFollowsTheMappedExtent)
{
    struct Case {
        LONG extent;
        LONG scale;
        LONG points;
    } cases[] = {{29, 1, 4}, {30, 1, 8}, {159, 1, 8}, {160, 1, 16}, {649, 1, 16}, {650, 1, 32}, {20, 2, 8}};
    for (const Case& c : cases) {
        ContextPtr context(ImgCreatePaintContext());
        ImgSetScale(context.get(), 1, 1, c.scale, c.scale);
        LONG e = c.extent;
        ListPtr list = flatten({{0, 0}, {0, e}, {e, e}, {e, 0}}, {M, C, C, E | X}, context.get());
        ASSERT_TRUE(list);
        // The move, the curve's points, then the end point as a line with its close mark.
        EXPECT_EQ(list->count, c.points + 2) << c.extent << " x" << c.scale;
        EXPECT_EQ(list->flags[list->count - 1], L | X);
        for (LONG i = 1; i < list->count - 1; ++i)
            EXPECT_EQ(list->flags[i], L);
    }
}

TEST(ImgFlattenTest, CurvePointsLieOnTheCurve)
{
    const LONG e = 1000;
    ListPtr list = flatten({{0, 0}, {0, e}, {e, e}, {e, 0}}, {M, C, C, E});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count, 34);
    // Point k of 32 is the curve at t = k / 32, truncated.
    for (LONG k = 1; k <= 32; ++k) {
        double t = k / 32.0, s = 1 - t;
        double x = 3 * s * t * t * e + t * t * t * e, y = 3 * s * s * t * e + 3 * s * t * t * e;
        EXPECT_NEAR(list->points[k].x, x, 1.0) << k;
        EXPECT_NEAR(list->points[k].y, y, 1.0) << k;
    }
    // The middle point of the curve.
    EXPECT_EQ(list->points[16].x, 500);
    EXPECT_EQ(list->points[16].y, 750);
}

TEST(ImgFlattenTest, ListGrowsByItsCapacity)
{
    ListPtr list(ImgCreatePolygonList(2));
    ASSERT_TRUE(list);
    for (LONG i = 0; i < 5; ++i) {
        ImgPoint p{i, -i};
        ASSERT_TRUE(ImgAddPolygonPoint(list.get(), &p, L));
    }
    EXPECT_EQ(list->count, 5);
    EXPECT_EQ(list->free, 1);
    EXPECT_EQ(list->points[4].y, -4);
    EXPECT_FALSE(ImgCreatePolygonList(0));
}

TEST(ImgFlattenTest, SubpathCountsAndLengthsAgree)
{
    struct Case {
        std::vector<DWORD> flags;
        LONG subpaths;
        std::vector<LONG> lengths;
    } cases[] = {
        {{M, L, L, M, L}, 2, {3, 2}},
        {{L, L, M, L}, 2, {2, 2}}, // points before the first move form a sub-path
        {{M, L, M, M}, 1, {2}},
        {{M}, 1, {1}},
    };
    for (const Case& c : cases) {
        std::vector<ImgPoint> points(c.flags.size());
        ImgPolygonList list{LONG(points.size()), points.data(), const_cast<DWORD*>(c.flags.data()), 4, 0};
        LONG subpaths = 0, count = 0;
        ASSERT_TRUE(ImgCountSubpaths(&list, &subpaths, &count));
        EXPECT_EQ(subpaths, c.subpaths);
        std::vector<LONG> lengths(subpaths + 1, -1);
        ASSERT_TRUE(ImgSubpathLengths(&list, count, lengths.data()));
        lengths.pop_back();
        EXPECT_EQ(lengths, c.lengths);
    }
}

TEST(ImgFlattenTest, CloseMarkOnTheFirstPointIsIgnored)
{
    DWORD firstOnly[] = {M | X, L, L};
    DWORD last[] = {M, L, L | X};
    EXPECT_FALSE(ImgPathHasClose(3, firstOnly));
    EXPECT_TRUE(ImgPathHasClose(3, last));
    EXPECT_FALSE(ImgPathHasClose(2, last));
}
