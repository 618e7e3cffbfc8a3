// Positions along a polyline.
#include "foundation/crv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Polyline {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    std::vector<LONG> lengths;

    Polyline(std::initializer_list<POINT> nodes, std::initializer_list<BYTE> kinds = {})
    {
        for (POINT p : nodes) {
            types.push_back(points.empty() ? NodeMoveTo : NodeLineTo);
            points.push_back(p);
        }
        if (kinds.size() == points.size())
            types.assign(kinds);
        lengths.resize(points.size());
        CrvCumulativeLengths(points.data(), types.data(), count(), lengths.data());
    }
    int count() const { return int(points.size()); }

    POINT at(LONG distance, LONG* angle) const
    {
        return CrvPointAtDistance(points.data(), types.data(), count(), lengths.data(), distance, angle);
    }
    POINT nearest(POINT target, LONG* along, int* side) const
    {
        return CrvNearestPoint(points.data(), types.data(), count(), lengths.data(), target, along, side);
    }
    POINT onSide(const WorldRect& bounds, int code, LONG* along, LONG* angle) const
    {
        return CrvPointOnSide(&bounds, points.data(), types.data(), count(), code, along, angle);
    }
};

TEST(CrvPointAtDistanceTest, PointsAndAngles)
{
    Polyline p({{0, 0}, {100, 0}, {100, 50}});
    const struct {
        LONG distance;
        POINT point;
        LONG angle;
    } cases[] = {
        {0, {0, 0}, 0},       {50, {50, 0}, 0},         {99, {99, 0}, 0},
        {100, {100, 0}, 90},  {125, {100, 25}, 90},     {150, {100, 50}, 90},
        {151, {0, 0}, CrvNoAngle}, {-1, {0, 0}, CrvNoAngle},
    };
    for (const auto& c : cases) {
        LONG angle = 0;
        POINT q = p.at(c.distance, &angle);
        EXPECT_EQ(q.x, c.point.x) << c.distance;
        EXPECT_EQ(q.y, c.point.y) << c.distance;
        EXPECT_EQ(angle, c.angle) << c.distance;
    }
}

TEST(CrvPointAtDistanceTest, SubpathsAndRepeatedPoints)
{
    Polyline two({{0, 0}, {10, 0}, {100, 100}, {100, 110}}, {NodeMoveTo, NodeLineTo, NodeMoveTo, NodeLineTo});
    LONG angle = 0;
    POINT q = two.at(15, &angle);
    EXPECT_EQ(q.x, 100);
    EXPECT_EQ(q.y, 105);
    EXPECT_EQ(angle, 90);

    // The last segment has length zero: its start, no division by zero.
    Polyline repeated({{0, 0}, {10, 0}, {10, 0}});
    q = repeated.at(10, &angle);
    EXPECT_EQ(q.x, 10);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(angle, 0);

    Polyline single({{5, 5}});
    q = single.at(0, &angle);
    EXPECT_EQ(angle, CrvNoAngle);
}

TEST(CrvNearestPointTest, FootsNodesAndSides)
{
    Polyline p({{0, 0}, {100, 0}, {100, 100}});
    const struct {
        POINT target;
        POINT point;
        LONG along;
        int side;
    } cases[] = {
        {{50, 0}, {50, 0}, 50, 1},       // on the segment: the target, side 1
        {{50, 10}, {50, 0}, 50, 1},
        {{50, -10}, {50, 0}, 50, -1},
        {{150, 50}, {100, 50}, 150, -1}, // right of the upward segment
        {{-10, -10}, {0, 0}, 0, -1},     // nearest to the first node
        {{130, 140}, {100, 100}, 200, -1},
    };
    for (const auto& c : cases) {
        LONG along = -1;
        int side = 0;
        POINT q = p.nearest(c.target, &along, &side);
        EXPECT_EQ(q.x, c.point.x) << c.target.x << "," << c.target.y;
        EXPECT_EQ(q.y, c.point.y) << c.target.x << "," << c.target.y;
        EXPECT_EQ(along, c.along) << c.target.x << "," << c.target.y;
        EXPECT_EQ(side, c.side) << c.target.x << "," << c.target.y;
    }
    EXPECT_EQ(p.nearest(POINT{60, 5}, nullptr, nullptr).x, 60);
}

TEST(CrvPointOnSideTest, CentreLineCrossings)
{
    Polyline square({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    const WorldRect bounds = {0, 100, 100, 0};
    const struct {
        int code;
        POINT point;
        LONG along;
        LONG angle;
    } cases[] = {
        {CrvSideTop, {50, 100}, 250, 180},
        {CrvSideLeft, {0, 50}, 350, -90},
        {CrvSideBottom, {50, 0}, 50, 0},
        {CrvSideRight, {100, 50}, 150, 90},
    };
    for (const auto& c : cases) {
        LONG along = -1;
        LONG angle = -1;
        POINT q = square.onSide(bounds, c.code, &along, &angle);
        EXPECT_EQ(q.x, c.point.x) << c.code;
        EXPECT_EQ(q.y, c.point.y) << c.code;
        EXPECT_EQ(along, c.along) << c.code;
        EXPECT_EQ(angle, c.angle) << c.code;
    }
}

TEST(CrvPointOnSideTest, WithoutCrossingTheNearestSegmentStart)
{
    Polyline arc({{80, 0}, {90, 10}, {100, 0}});
    const WorldRect bounds = {0, 100, 100, 0};
    LONG along = -1;
    LONG angle = 0;
    POINT q = arc.onSide(bounds, CrvSideTop, &along, &angle);
    EXPECT_EQ(q.x, 90);
    EXPECT_EQ(q.y, 10);
    EXPECT_EQ(along, 14);
    EXPECT_NEAR(angle, -45, 1);

    // A vertical segment on the centre line gives its upper end for the top, lower for the bottom.
    Polyline upright({{50, 20}, {50, 80}});
    EXPECT_EQ(upright.onSide(bounds, CrvSideTop, &along, &angle).y, 80);
    EXPECT_EQ(upright.onSide(bounds, CrvSideBottom, &along, &angle).y, 20);

    Polyline none({{1, 1}});
    q = none.onSide(bounds, CrvSideTop, &along, &angle);
    EXPECT_EQ(along, 0);
    EXPECT_EQ(angle, CrvNoAngle);
}

} // namespace
