// Polygon sets for text flow.
#include "foundation/crv.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct SetDeleter {
    void operator()(CrvPolygonSet* set) const { CrvFreePolygonSet(set); }
};
typedef std::unique_ptr<CrvPolygonSet, SetDeleter> SetPtr;

struct Nodes {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    // A closed polygon through the corners, repeating the first at the end.
    Nodes& polygon(std::initializer_list<POINT> corners)
    {
        for (POINT p : corners) {
            types.push_back(p.x == corners.begin()->x && p.y == corners.begin()->y ? 0x0C : 0x44);
            points.push_back(p);
        }
        points.push_back(*corners.begin());
        types.push_back(0x48);
        return *this;
    }
    SetPtr set(int pieces = 16) const
    {
        return SetPtr(CrvPolygonSetFromPathN(points.data(), types.data(), int(points.size()), pieces));
    }
};

std::vector<LONG> Scan(const CrvPolygonSet* set, LONG y, int capacity = 16)
{
    std::vector<LONG> x(capacity);
    x.resize(CrvPolygonSetScanline(set, y, x.data(), capacity));
    return x;
}

typedef std::vector<std::pair<LONG, LONG>> Points;

Points Polygon(const CrvPolygonSet* set, int index)
{
    Points points;
    for (int k = 0; k < set->pointCounts[index]; ++k)
        points.emplace_back(set->polygons[index][k].x, set->polygons[index][k].y);
    return points;
}

TEST(CrvPolygonSetTest, RectangleTopEdgeGivesItsCornersOnce)
{
    // Extra points on the top edge are reduced away.
    SetPtr set = Nodes().polygon({{0, 100}, {30, 100}, {60, 100}, {100, 100}, {100, 0}, {0, 0}}).set();
    ASSERT_TRUE(set);
    EXPECT_EQ(Polygon(set.get(), 0),
              (Points{{0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}}));
    EXPECT_EQ(Scan(set.get(), 100), (std::vector<LONG>{0, 100}));
    EXPECT_EQ(Scan(set.get(), 0), (std::vector<LONG>{0, 100}));
    EXPECT_EQ(Scan(set.get(), 50), (std::vector<LONG>{0, 100}));
    EXPECT_EQ(Scan(set.get(), 101), (std::vector<LONG>{}));
    EXPECT_EQ(CrvPolygonSetMaxY(set.get()), 100);
    EXPECT_EQ(CrvPolygonSetMinY(set.get()), 0);
}

TEST(CrvPolygonSetTest, ARunAcrossTheStartIsJoined)
{
    SetPtr set = Nodes().polygon({{50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}}).set();
    EXPECT_EQ(Polygon(set.get(), 0),
              (Points{{0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}}));
    EXPECT_EQ(Scan(set.get(), 100), (std::vector<LONG>{0, 100}));
}

TEST(CrvPolygonSetTest, DiamondVertices)
{
    SetPtr set = Nodes().polygon({{0, 10}, {10, 0}, {0, -10}, {-10, 0}}).set();
    EXPECT_EQ(Scan(set.get(), 10), (std::vector<LONG>{}));     // touched from below only
    EXPECT_EQ(Scan(set.get(), -10), (std::vector<LONG>{}));
    EXPECT_EQ(Scan(set.get(), 0), (std::vector<LONG>{-10, 10})); // passed through, once each
    EXPECT_EQ(Scan(set.get(), 5), (std::vector<LONG>{-5, 5}));
}

TEST(CrvPolygonSetTest, CircleOfFourCurvesCutAtItsCentre)
{
    const LONG r = 1000, k = 552;
    Nodes circle;
    circle.points = {{r, 0}, {r, k}, {k, r}, {0, r}, {-k, r}, {-r, k}, {-r, 0}, {-r, -k}, {-k, -r}, {0, -r}, {k, -r}, {r, -k}, {r, 0}};
    circle.types = {0x0C, 0xD0, 0xD0, 0x94, 0xD0, 0xD0, 0x94, 0xD0, 0xD0, 0x94, 0xD0, 0xD0, 0x98};
    SetPtr set = circle.set(16);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->pointCounts[0], 65);
    EXPECT_EQ(Scan(set.get(), 0), (std::vector<LONG>{-1000, 1000}));
    EXPECT_EQ(Scan(set.get(), 500).size(), 2u);
    EXPECT_EQ(CrvPolygonSetMaxY(set.get()), 1000);
    EXPECT_EQ(CrvPolygonSetMinY(set.get()), -1000);
}

TEST(CrvPolygonSetTest, SeveralPolygonsSortedAndCapacityRespected)
{
    Nodes nodes;
    nodes.polygon({{200, 0}, {300, 0}, {300, 100}, {200, 100}});
    nodes.polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    SetPtr set = nodes.set();
    ASSERT_EQ(set->count, 2);
    EXPECT_EQ(Scan(set.get(), 50), (std::vector<LONG>{0, 100, 200, 300}));
    EXPECT_EQ(Scan(set.get(), 50, 3).size(), 3u);
    // Slanted crossings are truncated: x = 13/3 on the long edge.
    SetPtr slanted = Nodes().polygon({{0, 0}, {10, 0}, {13, 3}}).set();
    EXPECT_EQ(Scan(slanted.get(), 1), (std::vector<LONG>{4, 11}));
}

TEST(CrvPolygonSetTest, DegenerateInput)
{
    Nodes lone;
    lone.points = {{5, 5}, {0, 0}, {10, 0}, {10, 10}};
    lone.types = {0x04, 0x04, 0x44, 0x44};
    SetPtr set = lone.set();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->count, 2);
    EXPECT_EQ(set->pointCounts[0], 1);
    // The open second polygon loses its last point when it is closed.
    EXPECT_EQ(Polygon(set.get(), 1), (Points{{0, 0}, {10, 0}, {0, 0}}));
    EXPECT_EQ(Scan(set.get(), 5), (std::vector<LONG>{}));
    EXPECT_FALSE(CrvMakePolygonSet(nullptr, nullptr, 0, 16));
    CrvFreePolygonSet(nullptr);
}

} // namespace
