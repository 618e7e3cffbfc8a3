// The node-editing operations through WPath: what each does to the nodes and their bytes.
#include "foundation/crv.h"

#include "graphics/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

std::vector<BYTE> TypesOf(const WPath& path)
{
    return std::vector<BYTE>(path.GetTypes(), path.GetTypes() + path.GetCount());
}

std::vector<std::pair<LONG, LONG>> PointsOf(const WPath& path)
{
    std::vector<std::pair<LONG, LONG>> points;
    for (int i = 0; i < path.GetCount(); ++i)
        points.emplace_back(path.GetPoints()[i].x, path.GetPoints()[i].y);
    return points;
}

void Select(WPath& path, std::initializer_list<int> nodes)
{
    for (int i : nodes)
        CrvSetSelected(path.GetTypes(), path.GetCount(), i, 1);
}

WPath Line(POINT a, POINT b)
{
    WPath path;
    path.MoveTo(a.x, a.y);
    path.LineTo(b.x, b.y);
    return path;
}

// Two curves from (0, 0), the second node selected: the controls of each curve, then its end.
WPath TwoCurves(const std::vector<POINT>& p)
{
    WPath path;
    path.MoveTo(0, 0);
    path.CurveTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
    path.CurveTo(p[3].x, p[3].y, p[4].x, p[4].y, p[5].x, p[5].y);
    Select(path, {3});
    return path;
}

WPath Square()
{
    WPath path;
    path.AddRectangle(WorldRect{0, 100, 100, 0}); // (0,100) (100,100) (100,0) (0,0) (0,100)
    return path;
}

TEST(NodeEditing, TableOfEdits)
{
    const struct Case {
        const char* name;
        std::function<WPath()> build;
        std::function<int(WPath&)> edit;
        int count;
        std::vector<std::pair<LONG, LONG>> points; // empty: not checked
        std::vector<BYTE> types;                  // empty: not checked
    } cases[] = {
        {"add on a line", [] { WPath p = Line({0, 0}, {10, 10}); Select(p, {1}); return p; },
         [](WPath& p) { return p.SplitSelectedSegments(); }, 3, {{0, 0}, {5, 5}, {10, 10}}, {0x04, 0x45, 0x45}},
        {"to curve at thirds", [] { WPath p = Line({0, 0}, {3, 3}); Select(p, {1}); return p; },
         [](WPath& p) { return p.SelectedToCurves(); }, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {0x04, 0xC0, 0xC0, 0x85}},
        {"to curve truncates toward zero", [] { WPath p = Line({0, 0}, {-4, 0}); Select(p, {1}); return p; },
         [](WPath& p) { return p.SelectedToCurves(); }, 4, {{0, 0}, {-1, 0}, {-2, 0}, {-4, 0}}, {}},
        {"to line drops the controls",
         [] { WPath p; p.MoveTo(0, 0); p.CurveTo(0, 50, 100, 50, 100, 0); Select(p, {3}); return p; },
         [](WPath& p) { return p.SelectedToLines(); }, 2, {{0, 0}, {100, 0}}, {0x04, 0x45}},
        {"break a closed square at its start", [] { WPath p = Square(); Select(p, {0}); return p; },
         [](WPath& p) { return p.BreakAtSelectedNodes(); }, 5,
         {{0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}}, {0x05, 0x44, 0x44, 0x44, 0x44}},
        {"break a closed square at a corner", [] { WPath p = Square(); Select(p, {2}); return p; },
         [](WPath& p) { return p.BreakAtSelectedNodes(); }, 5,
         {{100, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0x05, 0x44, 0x44, 0x44, 0x44}},
        {"delete all but one node", [] {
             WPath p; p.MoveTo(0, 0); p.LineTo(10, 0); p.LineTo(20, 0); Select(p, {1, 2}); return p; },
         [](WPath& p) { return p.DeleteSelectedNodes(); }, 0, {}, {}},
        {"delete an open start", [] {
             WPath p; p.MoveTo(0, 0); p.LineTo(10, 0); p.LineTo(20, 0); Select(p, {0}); return p; },
         [](WPath& p) { return p.DeleteSelectedNodes(); }, 2, {{10, 0}, {20, 0}}, {0x04, 0x44}},
        {"delete an interior node between lines", [] {
             WPath p; p.MoveTo(0, 0); p.LineTo(10, 5); p.LineTo(20, 0); Select(p, {1}); return p; },
         [](WPath& p) { return p.DeleteSelectedNodes(); }, 2, {{0, 0}, {20, 0}}, {0x04, 0x44}},
        {"smooth refused at a corner of lines", [] { WPath p = Square(); Select(p, {1}); return p; },
         [](WPath& p) { return p.SetSelectedContinuity(1); }, 5, {}, {0x0C, 0x45, 0x44, 0x44, 0x48}},
        {"nothing selected changes nothing", [] { return Square(); },
         [](WPath& p) { return p.SplitSelectedSegments(); }, 5, {}, {0x0C, 0x44, 0x44, 0x44, 0x48}},
        {"join the ends of an open triangle: closed at their midpoint", [] {
             WPath p; p.MoveTo(0, 0); p.LineTo(100, 0); p.LineTo(50, 100); Select(p, {0, 2}); return p; },
         [](WPath& p) { return p.JoinSelectedEnds(); }, 3, {{25, 50}, {100, 0}, {25, 50}}, {0x0D, 0x44, 0x49}},
        {"join the ends of a single segment: nothing", [] { WPath p = Line({0, 0}, {10, 0}); Select(p, {0, 1}); return p; },
         [](WPath& p) { return p.JoinSelectedEnds(); }, 2, {{0, 0}, {10, 0}}, {0x05, 0x45}},
        {"join an end to the next subpath's start", [] {
             WPath p; p.MoveTo(0, 0); p.LineTo(100, 0); p.MoveTo(200, 0); p.LineTo(300, 0); Select(p, {1, 2});
             return p; },
         [](WPath& p) { return p.JoinSelectedEnds(); }, 3, {{0, 0}, {150, 0}, {300, 0}}, {0x04, 0x45, 0x44}},
        {"join two starts: the first subpath turns round", [] {
             WPath p; p.MoveTo(0, 0); p.LineTo(100, 0); p.MoveTo(200, 0); p.LineTo(300, 0); Select(p, {0, 2});
             return p; },
         [](WPath& p) { return p.JoinSelectedEnds(); }, 3, {{100, 0}, {100, 0}, {300, 0}}, {0x04, 0x45, 0x44}},
        {"join two ends: the second subpath turns round", [] {
             WPath p; p.MoveTo(0, 0); p.LineTo(100, 0); p.MoveTo(200, 0); p.LineTo(300, 0); Select(p, {1, 3});
             return p; },
         [](WPath& p) { return p.JoinSelectedEnds(); }, 3, {{0, 0}, {200, 0}, {200, 0}}, {0x04, 0x45, 0x44}},
        {"four ends: each subpath closes", [] {
             WPath p;
             p.MoveTo(0, 0); p.LineTo(100, 0); p.LineTo(100, 100);
             p.MoveTo(200, 0); p.LineTo(300, 0); p.LineTo(300, 100);
             Select(p, {0, 2, 3, 5});
             return p; },
         [](WPath& p) { return p.JoinSelectedEnds(); }, 6,
         {{50, 50}, {100, 0}, {50, 50}, {250, 50}, {300, 0}, {250, 50}}, {0x0D, 0x44, 0x49, 0x0D, 0x44, 0x49}},
    };
    for (const Case& c : cases) {
        WPath path = c.build();
        EXPECT_EQ(c.edit(path), c.count) << c.name;
        EXPECT_EQ(path.GetCount(), c.count) << c.name;
        if (!c.points.empty()) {
            EXPECT_EQ(PointsOf(path), c.points) << c.name;
        }
        if (!c.types.empty()) {
            EXPECT_EQ(TypesOf(path), c.types) << c.name;
        }
        if (c.count > 0) {
            EXPECT_EQ(CrvNodeTypesAreValid(path.GetTypes(), path.GetCount()), TRUE) << c.name;
        }
    }
}

TEST(NodeEditing, SplittingACurveKeepsItsShapeAndMakesASmoothNode)
{
    WPath path;
    path.MoveTo(0, 0);
    path.CurveTo(0, 6000, 9000, 6000, 9000, 0);
    ASSERT_EQ(path.SplitSegment(3, 0.5), 7);
    EXPECT_EQ(PointsOf(path), (std::vector<std::pair<LONG, LONG>>{
                                  {0, 0}, {0, 3000}, {2250, 4500}, {4500, 4500}, {6750, 4500}, {9000, 3000}, {9000, 0}}));
    EXPECT_EQ(path.GetTypes()[3] & (NodeKindMask | NodeContinuityMask | NodeVisible), NodeCurveTo | NodeSmooth | NodeVisible);
    EXPECT_EQ(path.SplitSegment(0, 0.5), -1); // a move-to ends no segment
    EXPECT_EQ(path.SplitSegment(1, 0.5), -1); // nor does a control point
    EXPECT_EQ(path.GetCount(), 7);
}

TEST(NodeEditing, SymmetricalNeedsCurvesOnBothSides)
{
    // A line, then a curve: the node between them may be smooth, not symmetrical.
    WPath path;
    path.MoveTo(0, 0);
    path.LineTo(100, 0);
    path.CurveTo(150, 50, 200, 50, 300, 0);
    Select(path, {1});
    path.SetSelectedContinuity(2);
    EXPECT_EQ(path.GetTypes()[1] & NodeContinuityMask, NodeCusp);
    path.SetSelectedContinuity(1);
    EXPECT_EQ(path.GetTypes()[1] & NodeContinuityMask, NodeSmooth);
    // The control point continues the line beyond the node at its own distance.
    const POINT c = path.GetPoints()[2];
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.x, 100 + static_cast<LONG>(std::lround(std::hypot(50.0, 50.0))));
}

TEST(NodeEditing, ASymmetricalNodeGetsEqualArmsOnOneLine)
{
    WPath path = TwoCurves({{0, 100}, {80, 100}, {100, 100}, {150, 120}, {200, 50}, {200, 0}});
    path.SetSelectedContinuity(2);
    ASSERT_EQ(path.GetTypes()[3] & NodeContinuityMask, NodeSymmetrical);
    const POINT in = path.GetPoints()[2], node = path.GetPoints()[3], out = path.GetPoints()[4];
    EXPECT_NEAR(std::hypot(in.x - node.x, in.y - node.y), std::hypot(out.x - node.x, out.y - node.y), 1.5);
    // Collinear: the cross product of the two arms is (nearly) zero.
    const double cross = double(in.x - node.x) * (out.y - node.y) - double(in.y - node.y) * (out.x - node.x);
    EXPECT_LT(std::fabs(cross), 100.0);
}

TEST(NodeEditing, DeletingARunOfCurveNodesFitsOneSegment)
{
    WPath path = TwoCurves({{0, 3000}, {2250, 4500}, {4500, 4500}, {6750, 4500}, {9000, 3000}, {9000, 0}});
    ASSERT_EQ(path.DeleteSelectedNodes(), 4);
    EXPECT_EQ(CrvNodeKind(path.GetTypes()[3]), NodeCurveTo);
    EXPECT_NEAR(path.GetPoints()[1].y, 6000, 300);
    EXPECT_NEAR(path.GetPoints()[2].y, 6000, 300);
}

} // namespace

TEST(NodeEditing, JoinNeedsTwoOpenEnds)
{
    const struct Case {
        const char* name;
        std::initializer_list<int> selected;
    } cases[] = {{"one end", {0}}, {"interior nodes", {1, 2}}, {"nothing", {}}};
    for (const Case& c : cases) {
        WPath path;
        path.MoveTo(0, 0);
        path.LineTo(100, 0);
        path.LineTo(100, 100);
        path.LineTo(0, 100);
        Select(path, c.selected);
        const std::vector<BYTE> before = TypesOf(path);
        EXPECT_EQ(path.JoinSelectedEnds(), -1) << c.name;
        EXPECT_EQ(TypesOf(path), before) << c.name;
    }
    WPath path;
    path.MoveTo(0, 0);
    path.LineTo(100, 0);
    path.LineTo(100, 100);
    EXPECT_EQ(CrvJoinEnds(path.GetPoints(), path.GetTypes(), path.GetCount(), 0, 1, nullptr), -2);
}

// Two open subpaths connected at both ends: the first pair of ends becomes one node at its
// midpoint, turning a subpath round where needed, and the second pair then closes the one
// subpath left. A pair that is no pair of open ends is left out; with neither, nothing changes.
TEST(NodeEditing, JoiningTwoPairsOfEndsConnectsTwoSubpathsAtBothEnds)
{
    using Points = std::vector<std::pair<LONG, LONG>>;
    // Two lines: (0,0)-(100,0) and (100,100)-(0,100).
    const std::vector<POINT> lines{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<BYTE> lineTypes{0x04, 0x44, 0x04, 0x44};
    // Two segments (0,0)-(100,0)-(100,100), then one line (200,0)-(300,0).
    const std::vector<POINT> bent{{0, 0}, {100, 0}, {100, 100}, {200, 0}, {300, 0}};
    const std::vector<BYTE> bentTypes{0x04, 0x44, 0x44, 0x04, 0x44};
    const struct Case {
        const char* name;
        const std::vector<POINT>& points;
        const std::vector<BYTE>& types;
        int a1, b1, a2, b2;
        int count;
        Points joinedPoints;
        std::vector<BYTE> joinedTypes;
    } cases[] = {
        {"end to start, then start to end", lines, lineTypes, 1, 2, 0, 3, 3,
         {{0, 50}, {100, 50}, {0, 50}}, {0x0C, 0x44, 0x48}},
        {"start to end: both subpaths turned", lines, lineTypes, 0, 3, 1, 2, 3,
         {{100, 50}, {0, 50}, {100, 50}}, {0x0C, 0x44, 0x48}},
        {"second pair holds an interior node", bent, bentTypes, 2, 3, 1, 4, 4,
         {{0, 0}, {100, 0}, {150, 50}, {300, 0}}, {0x04, 0x44, 0x44, 0x44}},
        {"first pair holds an interior node", bent, bentTypes, 1, 3, 0, 2, 5,
         {{50, 50}, {100, 0}, {50, 50}, {200, 0}, {300, 0}}, {0x0C, 0x44, 0x48, 0x04, 0x44}},
        {"no pair", bent, bentTypes, 1, 1, 1, 2, -2,
         {{0, 0}, {100, 0}, {100, 100}, {200, 0}, {300, 0}}, bentTypes},
    };
    for (const Case& c : cases) {
        std::vector<POINT> points = c.points;
        std::vector<BYTE> types = c.types;
        const int n = CrvJoinTwoPairs(points.data(), types.data(), int(points.size()), c.a1, c.b1, c.a2, c.b2);
        ASSERT_EQ(n, c.count) << c.name;
        const size_t kept = n < 0 ? points.size() : size_t(n);
        Points got;
        for (size_t i = 0; i < kept; ++i)
            got.emplace_back(points[i].x, points[i].y);
        EXPECT_EQ(got, c.joinedPoints) << c.name;
        EXPECT_EQ(std::vector<BYTE>(types.begin(), types.begin() + long(kept)), c.joinedTypes) << c.name;
    }
}

TEST(NodeEditing, ReversingASubpathKeepsEachSegmentsKind)
{
    // A line then a curve: reversed, the curve comes first and its control points swap.
    WPath path;
    path.MoveTo(0, 0);
    path.LineTo(100, 0);
    path.CurveTo(150, 0, 200, 50, 200, 100);
    EXPECT_EQ(CrvReverseSubpath(path.GetPoints(), path.GetTypes(), path.GetCount(), 2, 1), 3);
    EXPECT_EQ(PointsOf(path), (std::vector<std::pair<LONG, LONG>>{{200, 100}, {200, 50}, {150, 0}, {100, 0}, {0, 0}}));
    std::vector<BYTE> kinds;
    for (BYTE type : TypesOf(path))
        kinds.push_back(CrvNodeKind(type));
    EXPECT_EQ(kinds, (std::vector<BYTE>{NodeMoveTo, NodeControl, NodeControl, NodeCurveTo, NodeLineTo}));
    // A closed square: the move-to stays shown, the closing node hidden.
    WPath square = Square();
    CrvReverseSubpath(square.GetPoints(), square.GetTypes(), square.GetCount(), 0, 0);
    EXPECT_EQ(TypesOf(square), (std::vector<BYTE>{0x0C, 0x44, 0x44, 0x44, 0x48}));
    EXPECT_EQ(PointsOf(square), (std::vector<std::pair<LONG, LONG>>{{0, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 100}}));
}

TEST(NodeDragging, AnElasticDragSpreadsAlongTheSelectedRun)
{
    // Seven nodes 100 apart on a line; the middle one grabbed unless a case says otherwise.
    struct Case {
        const char* name;
        int elastic;
        std::initializer_list<int> selected;
        std::vector<LONG> dy; // how far each node moves for a drag of 100
        int grabbed = 3;
    } cases[] = {
        {"elastic: in proportion to the distance from the unselected ends", 1, {1, 2, 3, 4, 5},
         {0, 33, 66, 100, 66, 33, 0}},
        {"not elastic: every selected node fully", 0, {1, 2, 3, 4, 5}, {0, 100, 100, 100, 100, 100, 0}},
        {"elastic up to the open ends, which stay", 1, {0, 1, 2, 3, 4, 5, 6}, {0, 33, 66, 100, 66, 33, 0}},
        {"elastic, the run ends sooner on one side", 1, {2, 3, 4, 5}, {0, 0, 50, 100, 66, 33, 0}},
        {"elastic with an unselected node grabbed: the first selected node leads", 1, {1, 2, 3},
         {0, 100, 66, 33, 0, 0, 0}, 6},
    };
    for (const Case& c : cases) {
        WPath path;
        path.MoveTo(0, 0);
        for (int i = 1; i < 7; ++i)
            path.LineTo(100 * i, 0);
        Select(path, c.selected);
        CrvDragContext* drag = CrvBeginDrag(path.GetPoints(), path.GetTypes(), path.GetCount(), c.grabbed, -1, 0, c.elastic);
        ASSERT_NE(drag, nullptr) << c.name;
        CrvDragTo(drag, path.GetPoints(), path.GetTypes(), path.GetCount(), 0, 100);
        CrvEndDrag(drag);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(path.GetPoints()[i].x, 100 * i) << c.name << " node " << i;
            EXPECT_EQ(path.GetPoints()[i].y, c.dy[size_t(i)]) << c.name << " node " << i;
        }
    }
}

TEST(NodeEditing, TheSummaryOffersJoinForTwoEndsOrBothEndsOfASubpath)
{
    const struct Case {
        const char* name;
        std::initializer_list<int> selected;
        bool join;
    } cases[] = {
        {"both ends of the open subpath", {0, 2}, true},
        {"an end of each subpath", {2, 3}, true},
        {"one end", {0}, false},
        {"an end and an interior node", {0, 1}, false},
        {"three ends, one subpath with both", {0, 2, 3}, true},
        {"three ends, no subpath with both", {0, 3, 4}, false},
    };
    for (const Case& c : cases) {
        // An open subpath of two segments, then one of a single segment.
        WPath path;
        path.MoveTo(0, 0);
        path.LineTo(100, 0);
        path.LineTo(100, 100);
        path.MoveTo(200, 0);
        path.LineTo(300, 0);
        Select(path, c.selected);
        int mask = 0, mask2 = 0;
        CrvSelectionSummary(path.GetTypes(), path.GetCount(), -1, &mask, nullptr, &mask2);
        EXPECT_EQ((mask & CrvSummaryJoin) != 0, c.join) << c.name;
        EXPECT_EQ((mask2 & CrvSummary2Join) != 0, c.join) << c.name;
    }
}

// The summary counts the selected nodes, a closed pair once, and flags a selection that keeps
// to one of several subpaths.
TEST(NodeEditing, TheSummaryCountsTheSelectedNodesAndFlagsASelectionInOneSubpath)
{
    const struct Case {
        const char* name;
        std::initializer_list<int> selected;
        int count;
        int oneSubpath;
    } cases[] = {
        {"nothing", {}, 0, 0},
        {"two nodes of the open subpath", {0, 1}, 2, 1},
        {"a node of each subpath", {1, 3}, 2, 0},
        {"both nodes of the closed pair", {3, 7}, 1, 1},
        {"the closed pair and a corner", {3, 4, 7}, 2, 1},
    };
    for (const Case& c : cases) {
        // An open subpath of two segments, then a closed square.
        WPath path;
        path.MoveTo(0, 0);
        path.LineTo(100, 0);
        path.LineTo(100, 100);
        path.AddRectangle(WorldRect{0, 100, 100, 0});
        ASSERT_EQ(path.GetCount(), 8);
        Select(path, c.selected);
        int oneSubpath = -1;
        EXPECT_EQ(CrvSelectionSummary(path.GetTypes(), path.GetCount(), -1, nullptr, &oneSubpath, nullptr), c.count)
            << c.name;
        EXPECT_EQ(oneSubpath, c.oneSubpath) << c.name;
    }
}
