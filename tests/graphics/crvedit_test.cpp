// Node editing in place: evaluating segments and inserting nodes, directly and through WPath.
#include "foundation/crv.h"

#include "graphics/path.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CrvEvaluateSegment, LinesCurvesAndRefusedKinds)
{
    const POINT pts[6] = {{0, 0}, {10, 10}, {10, 40}, {50, 40}, {50, 10}, {-5, -5}};
    const BYTE types[6] = {NodeMoveTo, NodeLineTo, NodeControl, NodeControl, NodeCurveTo, NodeLineTo};
    struct Case {
        int index;
        double t;
        int ok;
        POINT at;
    } cases[] = {
        {1, 0.5, 1, {5, 5}},
        {1, 0.0, 1, {0, 0}},
        {4, 0.5, 1, {30, 32}}, // (10 + 30 + 150 + 50) / 8 = 30, (10 + 120 + 120 + 10) / 8 = 32.5
        {4, 1.0, 1, {50, 10}},
        {5, 0.5, 1, {22, 2}}, // 22.5 and 2.5 truncated toward zero
        {0, 0.5, 0, {}},       // a move-to ends no segment
        {2, 0.5, 0, {}},       // a control point
        {6, 0.5, 0, {}},       // past the end
    };
    for (const Case& c : cases) {
        POINT at = {-99, -99};
        EXPECT_EQ(CrvEvaluateSegment(pts, types, 6, c.index, c.t, &at), c.ok) << c.index;
        if (c.ok) {
            EXPECT_EQ(at.x, c.at.x) << c.index << " " << c.t;
            EXPECT_EQ(at.y, c.at.y) << c.index << " " << c.t;
        }
    }
    // A curve end fewer than three entries from the start, and a line-to at index 0.
    const BYTE shortTypes[3] = {NodeLineTo, NodeControl, NodeCurveTo};
    POINT at;
    EXPECT_EQ(CrvEvaluateSegment(pts, shortTypes, 3, 2, 0.5, &at), 0);
    EXPECT_EQ(CrvEvaluateSegment(pts, shortTypes, 3, 0, 0.5, &at), 0);
}

TEST(CrvInsertPoints, RefusesWhatWouldBreakThePathOrOverflow)
{
    POINT pts[6] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    BYTE types[6] = {NodeMoveTo, NodeControl, NodeControl, NodeCurveTo};
    const POINT extra[3] = {{7, 7}, {8, 8}, {9, 9}};
    const BYTE extraTypes[3] = {NodeControl, NodeControl, NodeCurveTo};
    EXPECT_EQ(CrvInsertPoints(pts, types, 4, 6, 1, extra, extraTypes, 1), -1); // inside a curve
    EXPECT_EQ(CrvInsertPoints(pts, types, 4, 6, 2, extra, extraTypes, 1), -1);
    EXPECT_EQ(CrvInsertPoints(pts, types, 4, 6, 4, extra, extraTypes, 1), -1); // past the end
    EXPECT_EQ(CrvInsertPoints(pts, types, 4, 6, -1, extra, extraTypes, 1), -1);
    EXPECT_EQ(CrvInsertPoints(pts, types, 4, 6, 0, extra, extraTypes, 3), -1); // no room
    EXPECT_EQ(types[3], NodeCurveTo);
    EXPECT_EQ(CrvInsertPoints(pts, types, 4, 6, 0, extra, extraTypes + 2, 1), 5);
    EXPECT_EQ(pts[1].x, 7);
    EXPECT_EQ(types[1], NodeCurveTo);
    EXPECT_EQ(pts[4].x, 3); // the rest moved up
}

TEST(PathInsert, LinesAndCurvesGoAfterTheNodeAndWidenTheBounds)
{
    WPath path;
    path.MoveTo(0, 0);
    path.LineTo(100, 0);
    ASSERT_EQ(path.InsertLineTo(0, POINT{50, 80}), 1);
    const POINT curve[3] = {{120, -10}, {150, -40}, {200, 0}};
    ASSERT_EQ(path.InsertCurveTo(2, curve), 1);
    const std::vector<BYTE> expected = {0x04, 0x44, 0x44, 0xD0, 0xD0, 0x94};
    EXPECT_EQ(std::vector<BYTE>(path.GetTypes(), path.GetTypes() + path.GetCount()), expected);
    EXPECT_EQ(path.GetPoints()[1].y, 80);
    EXPECT_EQ(path.GetPoints()[5].x, 200);
    EXPECT_EQ(path.GetBounds().top, 80);
    EXPECT_EQ(path.GetBounds().right, 200);
    EXPECT_EQ(path.GetBounds().bottom, -40);
    EXPECT_EQ(CrvNodeTypesAreValid(path.GetTypes(), path.GetCount()), TRUE);

    // Refused: inside the curve, past the end; the path stays as it was.
    EXPECT_EQ(path.InsertLineTo(3, POINT{1, 1}), 0);
    EXPECT_EQ(path.InsertCurveTo(6, curve), 0);
    EXPECT_EQ(path.GetCount(), 6);
}

TEST(PathInsert, GrowsWhenFullAndKeepsTheSubpathToClose)
{
    WPath path(2);
    path.MoveTo(0, 0);
    path.LineTo(10, 0);
    path.MoveTo(0, 50);
    path.LineTo(10, 50);
    ASSERT_EQ(path.InsertLineTo(0, POINT{5, 5}), 1); // before the second subpath
    path.LineTo(10, 60);
    path.ClosePath();
    // The second subpath's move-to moved to index 3 and is the one closed.
    EXPECT_EQ(path.GetTypes()[3] & NodeClosed, NodeClosed);
    EXPECT_EQ(path.GetTypes()[0] & NodeClosed, 0);
}

} // namespace
