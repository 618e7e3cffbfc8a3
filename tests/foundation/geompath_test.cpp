#include "foundation/geom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Intersect, SegmentsAndLines)
{
    struct Case {
        const char* name;
        LONG c[8];
        int segments;
        int lines; // segments-only flag clear
        LONG x, y;
    };
    const Case cases[] = {
        {"cross", {0, 0, 10, 0, 5, -5, 5, 5}, 1, 1, 5, 0},
        {"touch at end", {0, 0, 10, 10, 10, 10, 20, 0}, 1, 1, 10, 10},
        {"collinear overlap", {0, 0, 10, 0, 5, 0, 15, 0}, 0, 0, 0, 0},
        {"parallel", {0, 0, 10, 0, 0, 1, 10, 1}, 0, 0, 0, 0},
        {"lines meet beyond", {0, 0, 10, 0, 20, -5, 20, 5}, 0, 1, 20, 0},
        {"rounded point", {0, 0, 3, 3, 0, 1, 3, 1}, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LONG x = -99, y = -99;
        EXPECT_EQ(GeomIntersectSegments(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7], &x, &y),
                  c.segments);
        if (c.segments) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        } else {
            EXPECT_EQ(x, -99);
        }
        x = y = -99;
        float t12 = -1, t34 = -1;
        EXPECT_EQ(GeomIntersectLines(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7], &x, &y, FALSE,
                                     &t12, &t34),
                  c.lines);
        if (c.lines) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
        EXPECT_EQ(GeomIntersectLines(c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], c.c[6], c.c[7], nullptr, nullptr,
                                     TRUE, nullptr, nullptr),
                  c.segments);
    }
    float t12 = 0, t34 = 0;
    ASSERT_EQ(GeomIntersectLines(0, 0, 10, 0, 5, -5, 5, 15, nullptr, nullptr, TRUE, &t12, &t34), 1);
    EXPECT_FLOAT_EQ(t12, 0.5f);
    EXPECT_FLOAT_EQ(t34, 0.25f);
}

// A path builder: figures of straight segments, closed unless said otherwise.
struct Path {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int figure(std::initializer_list<POINT> corners, bool closed = true)
    {
        int start = static_cast<int>(points.size());
        bool first = true;
        for (POINT p : corners) {
            points.push_back(p);
            types.push_back(first ? (closed ? 8 : 0) : 64);
            first = false;
        }
        return start;
    }
    int inside(int start, int offset = 0)
    {
        return GeomPointInPath(points.data(), types.data(), static_cast<int>(points.size()), start, offset);
    }
};

TEST(PointInPath, CountsEnclosingClosedFigures)
{
    Path one;
    one.figure({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    int hole = one.figure({{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}});
    EXPECT_EQ(one.inside(hole), 1);
    EXPECT_EQ(one.inside(0), 0);

    Path two = one;
    two.figure({{-50, -50}, {200, -50}, {200, 200}, {-50, 200}, {-50, -50}});
    EXPECT_EQ(two.inside(hole), 0);

    Path open;
    open.figure({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, false);
    hole = open.figure({{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}});
    EXPECT_EQ(open.inside(hole), 0);
}

TEST(PointInPath, RayThroughAVertex)
{
    // The point (50, 40): the ray straight up meets the diamond's top vertex (50, 100).
    Path crossing;
    crossing.figure({{0, 50}, {50, 0}, {100, 50}, {50, 100}, {0, 50}});
    int probe = crossing.figure({{50, 40}, {51, 40}, {51, 41}, {50, 40}});
    EXPECT_EQ(crossing.inside(probe), 1);

    // The ray from (50, 10) meets the vertex (50, 70) whose neighbours both lie to the right:
    // a touch that must not count, leaving the one real crossing of the top edge.
    Path touching;
    touching.figure({{0, 0}, {100, 0}, {100, 50}, {50, 70}, {100, 90}, {100, 100}, {0, 100}, {0, 0}});
    probe = touching.figure({{50, 10}, {51, 10}, {51, 11}, {50, 10}});
    EXPECT_EQ(touching.inside(probe), 1);
}

TEST(PointInPath, BezierOutline)
{
    // A closed figure whose top is a cubic arch from (100, 0) to (0, 0) rising to about y = 75.
    Path path;
    path.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {40, 10}, {41, 10}, {41, 11}, {40, 10}};
    path.types = {8, 64, 192, 192, 128, 8, 64, 64, 64};
    EXPECT_EQ(path.inside(5), 1);
    path.points[5] = {40, 90};
    path.points[6] = {41, 90};
    path.points[7] = {41, 91};
    path.points[8] = {40, 90};
    EXPECT_EQ(path.inside(5), 0);
}

TEST(FigureHelpers, PointCountAreaAndSort)
{
    const BYTE types[] = {8, 64, 128, 192, 0, 64, 8};
    EXPECT_EQ(GeomFigurePointCount(types, 0, 7), 4);
    EXPECT_EQ(GeomFigurePointCount(types, 4, 7), 2);
    EXPECT_EQ(GeomFigurePointCount(types, 6, 7), 1);
    EXPECT_EQ(GeomFigurePointCount(types, 0, 2), 2);

    const POINT square[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
    EXPECT_EQ(GeomPolygonArea(square, 5), -2000000.0);
    EXPECT_EQ(GeomPolygonArea(square, 1), 0.0);

    int32_t one[] = {42};
    EXPECT_EQ(GeomSortInts(one, 1), one);
    EXPECT_EQ(one[0], 42);
    int32_t values[] = {5, -1, 3, 3, -7, 0};
    GeomSortInts(values, 6);
    EXPECT_EQ(std::vector<int32_t>(values, values + 6), (std::vector<int32_t>{-7, -1, 0, 3, 3, 5}));
}

} // namespace
