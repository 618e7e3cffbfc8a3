// Picking nodes, segments and handles, and what moving a handle or bending a curve does to the
// points around it.
#include "foundation/crv.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr BYTE kMove = NodeMoveTo | NodeVisible;
constexpr BYTE kLine = NodeLineTo | NodeVisible;
constexpr BYTE kCurve = NodeCurveTo | NodeVisible;
constexpr BYTE kControl = NodeControl;

struct Shape {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int count() const { return static_cast<int>(points.size()); }
};

// A pick rectangle of half size h around (x, y), y up.
WorldRect Around(LONG x, LONG y, LONG h)
{
    return WorldRect{x - h, y + h, x + h, y - h};
}

// A straight run along x from 0 to 38400 drawn as one curve: its point at t is (38400 t, 0),
// so the 128 pieces of the last halving end every 300 units.
Shape StraightCurve()
{
    return {{{0, 0}, {12800, 0}, {25600, 0}, {38400, 0}}, {kMove, kControl, kControl, kCurve}};
}

// Two curves meeting at node 3 = (100, 0), whose control points lie on the x axis on either side.
Shape TwoCurvesAround(BYTE continuity, LONG after)
{
    return {{{0, 0}, {20, 50}, {60, 0}, {100, 0}, {after, 0}, {180, 50}, {200, 0}},
            {kMove, kControl, kControl, static_cast<BYTE>(kCurve | continuity), kControl, kControl, kCurve}};
}

TEST(NodePicking, TheCurveParameterOfAClick)
{
    const Shape line = StraightCurve();
    const POINT arch[4] = {{0, 0}, {0, 300}, {300, 300}, {300, 0}};
    struct Case {
        const char* name;
        const POINT* curve;
        POINT click;
        LONG half;
        double t;
    } cases[] = {
        {"the first halving's midpoint", line.points.data(), {19200, 0}, 10, 0.5},
        {"the second of the second halving's midpoints", line.points.data(), {28800, 0}, 10, 0.75},
        {"a midpoint of the seventh halving", line.points.data(), {900, 0}, 10, 3.0 / 128},
        {"the midpoint of an arch", arch, {150, 225}, 2, 0.5},
        {"between midpoints: the piece crossing the rectangle, at the click's fraction", line.points.data(),
         {3075, 0}, 50, 10.25 / 128},
        {"off the curve: the piece end nearest walking from the start", line.points.data(), {3075, 1000}, 50,
         10.0 / 128},
        {"nearer at every piece end up to the curve's end: the middle", line.points.data(), {50000, 0}, 50, 0.5},
    };
    for (const Case& c : cases) {
        const WorldRect rect = Around(c.click.x, c.click.y, c.half);
        EXPECT_DOUBLE_EQ(CrvCurveHitParameter(c.click, &rect, c.curve), c.t) << c.name;
    }
}

TEST(NodePicking, TheSegmentAClickTouches)
{
    const Shape line{{{0, 0}, {100, 0}}, {kMove, kLine}};
    const Shape curve = StraightCurve();
    struct Case {
        const char* name;
        const Shape* shape;
        POINT click;
        LONG half;
        int segment;
        double t;
    } cases[] = {
        {"a line, at the click's projection", &line, {30, 5}, 10, 1, 0.3},
        {"a line clicked past its end, at its end", &line, {105, 0}, 10, 1, 1.0},
        {"a curve, at its parameter there", &curve, {3075, 0}, 50, 3, 10.25 / 128},
        {"nothing near", &line, {50, 40}, 10, -1, -1},
    };
    for (const Case& c : cases) {
        const WorldRect rect = Around(c.click.x, c.click.y, c.half);
        double t = -1;
        EXPECT_EQ(CrvHitSegment(&rect, &t, c.shape->points.data(), c.shape->types.data(), c.shape->count(), c.click),
                  c.segment)
            << c.name;
        EXPECT_DOUBLE_EQ(t, c.t) << c.name;
    }
}

TEST(NodePicking, ClicksMarqueesAndTheHandlesTheyShow)
{
    struct Case {
        const char* name;
        std::vector<int> selectedBefore;
        void (*act)(Shape&);
        std::vector<int> selected; // nodes and control points selected after
        std::vector<int> shown;    // control points shown after
    } cases[] = {
        {"the second control point of a curve selects the curve's end node", {0},
         [](Shape& s) { CrvClickNode(s.types.data(), s.count(), 2, 0, 0); }, {1, 2, 3, 4, 5}, {1, 2, 4, 5}},
        {"the first control point of a curve selects the curve's start node", {6},
         [](Shape& s) { CrvClickNode(s.types.data(), s.count(), 4, 0, 0); }, {1, 2, 3, 4, 5}, {1, 2, 4, 5}},
        {"one node selected shows the handles of both its curves", {},
         [](Shape& s) { CrvSelectOnly(s.types.data(), s.count(), 3); }, {1, 2, 3, 4, 5}, {1, 2, 4, 5}},
        {"two nodes selected show no handles", {3},
         [](Shape& s) { CrvClickNode(s.types.data(), s.count(), 0, 1, 0); }, {0, 1, 2, 3, 4, 5}, {}},
        {"a click on a selected node keeps the selection", {0, 3},
         [](Shape& s) { CrvClickNode(s.types.data(), s.count(), 3, 0, 0); }, {0, 1, 2, 3, 4, 5}, {}},
        {"a marquee of no width selects nothing", {},
         [](Shape& s) {
             const WorldRect flat{100, 10, 100, -10};
             CrvMarqueeSelect(&flat, s.points.data(), s.types.data(), s.count());
         },
         {}, {}},
        {"a marquee around selected nodes deselects them and selects the others", {0, 3},
         [](Shape& s) {
             const WorldRect all{-10, 60, 210, -10};
             CrvMarqueeSelect(&all, s.points.data(), s.types.data(), s.count());
         },
         {4, 5, 6}, {4, 5}},
    };
    for (const Case& c : cases) {
        Shape s = TwoCurvesAround(NodeSmooth, 140);
        for (int i : c.selectedBefore)
            CrvSetSelected(s.types.data(), s.count(), i, 1);
        CrvRefreshHandles(s.types.data(), s.count());
        c.act(s);
        std::vector<int> selected, shown;
        for (int i = 0; i < s.count(); ++i) {
            if (s.types[size_t(i)] & NodeSelected)
                selected.push_back(i);
            if (CrvNodeKind(s.types[size_t(i)]) == NodeControl && (s.types[size_t(i)] & NodeVisible))
                shown.push_back(i);
        }
        EXPECT_EQ(selected, c.selected) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(NodePicking, TheHandlesShownForOneNode)
{
    // A curve into node 3, then a line to node 4; and a line into node 1, then a curve.
    auto curveThenLine = [](BYTE continuity) {
        return Shape{{{0, 0}, {0, 50}, {60, 50}, {100, 0}, {200, 0}},
                     {kMove, kControl, kControl, static_cast<BYTE>(kCurve | continuity), kLine}};
    };
    auto lineThenCurve = [](BYTE continuity) {
        return Shape{{{0, 0}, {100, 0}, {140, 50}, {180, 50}, {200, 0}},
                     {kMove, static_cast<BYTE>(kLine | continuity), kControl, kControl, kCurve}};
    };
    // A closed pair of curves, node 0 = node 6.
    const Shape closed{{{0, 0}, {40, 0}, {100, 60}, {100, 100}, {100, 140}, {-60, 0}, {0, 0}},
                       {kMove | NodeClosed, kControl, kControl, kCurve, kControl, kControl,
                        NodeCurveTo | NodeClosed}};
    struct Case {
        const char* name;
        Shape shape;
        int node;
        std::vector<int> shown;
    } cases[] = {
        {"beyond a line, the curve into a smooth node", curveThenLine(NodeSmooth), 4, {1, 2}},
        {"beyond a line, nothing past a cusp", curveThenLine(NodeCusp), 4, {}},
        {"beyond a line, the curve out of a smooth node", lineThenCurve(NodeSmooth), 0, {2, 3}},
        {"a closed subpath's first node: the curves at both its ends", closed, 0, {1, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        Shape s = c.shape;
        CrvSelectOnly(s.types.data(), s.count(), c.node);
        std::vector<int> shown;
        for (int i = 0; i < s.count(); ++i)
            if (CrvNodeKind(s.types[size_t(i)]) == NodeControl && (s.types[size_t(i)] & NodeVisible))
                shown.push_back(i);
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST(NodePicking, APressPicksTheVisibleNodeOrWithShiftTheHandleOnIt)
{
    // A closed square whose hidden last node lies on its first.
    const Shape square{{{0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}},
                       {kMove | NodeClosed, kLine, kLine, kLine, NodeLineTo | NodeClosed}};
    // Node 3 alone selected, the handle after it moved onto it.
    Shape one = TwoCurvesAround(NodeSmooth, 102);
    CrvSelectOnly(one.types.data(), one.count(), 3);
    // Nodes 0 and 3 selected: no handle shown.
    Shape two = TwoCurvesAround(NodeSmooth, 102);
    CrvSetSelected(two.types.data(), two.count(), 0, 1);
    CrvSetSelected(two.types.data(), two.count(), 3, 1);
    CrvRefreshHandles(two.types.data(), two.count());
    struct Case {
        const char* name;
        const Shape* shape;
        POINT at;
        int toggle, subpath;
        int picked;
    } cases[] = {
        {"the closed square's corner picks the visible first node", &square, {0, 100}, 0, 0, 0},
        {"a plain press on the node with its handle on it picks the node", &one, {100, 0}, 0, 0, 3},
        {"Shift picks the handle lying on the node", &one, {100, 0}, 1, 0, 4},
        {"Shift and Ctrl pick the node", &one, {100, 0}, 1, 1, 3},
        {"with two nodes selected Shift picks the node", &two, {100, 0}, 1, 0, 3},
    };
    for (const Case& c : cases) {
        const WorldRect rect = Around(c.at.x, c.at.y, 5);
        EXPECT_EQ(CrvHitNodeAtPress(&rect, c.shape->points.data(), c.shape->types.data(), c.shape->count(), c.toggle,
                                    c.subpath),
                  c.picked)
            << c.name;
    }
}

TEST(NodeDragging, AMovedHandleTakesTheOtherSideOfItsNodeWithIt)
{
    // A closed pair of curves: node 0 = node 6 = (0, 0), leaving right, arriving from the left.
    const Shape closed{{{0, 0}, {40, 0}, {100, 60}, {100, 100}, {100, 140}, {-60, 0}, {0, 0}},
                       {kMove | NodeClosed | NodeSmooth, kControl, kControl, kCurve, kControl, kControl,
                        NodeCurveTo | NodeClosed | NodeSmooth}};
    // A line into node 1 = (100, 0), a curve out of it.
    const Shape lineThenCurve{{{0, 0}, {100, 0}, {140, 0}, {180, 50}, {200, 0}},
                              {kMove, kLine | NodeSmooth, kControl, kControl, kCurve}};
    struct Case {
        const char* name;
        Shape shape;
        int handle;
        POINT by;
        int other;
        // Where the handle on the other side ends (or the moved one, other < 0): offsets from
        // the node get 0.5 added and are then truncated, so -35.5 gives -35.
        POINT expected;
    } cases[] = {
        {"a symmetrical node mirrors it exactly", TwoCurvesAround(NodeSymmetrical, 140), 2, {0, 30}, 4, {140, -30}},
        {"a smooth node turns the other handle keeping its length", TwoCurvesAround(NodeSmooth, 160), 2, {0, 30}, 4,
         {148, -35}},
        {"a cusp leaves the other handle", TwoCurvesAround(NodeCusp, 140), 2, {0, 30}, 4, {140, 0}},
        {"a straight segment on the other side holds the handle in its direction", lineThenCurve, 2, {10, 20}, -1,
         {150, 0}},
        {"a closed subpath's first handle turns its last", closed, 1, {0, 30}, 5, {-47, -35}},
        {"a closed subpath's last handle turns its first", closed, 5, {0, 45}, 1, {32, -23}},
    };
    for (const Case& c : cases) {
        Shape s = c.shape;
        CrvMoveNode(s.points.data(), s.types.data(), s.count(), c.handle, c.by.x, c.by.y);
        const POINT moved = s.points[size_t(c.handle)];
        const POINT at = c.other >= 0 ? s.points[size_t(c.other)] : moved;
        EXPECT_EQ(at.x, c.expected.x) << c.name;
        EXPECT_EQ(at.y, c.expected.y) << c.name;
        if (c.other >= 0) {
            EXPECT_EQ(moved.x, c.shape.points[size_t(c.handle)].x + c.by.x) << c.name;
            EXPECT_EQ(moved.y, c.shape.points[size_t(c.handle)].y + c.by.y) << c.name;
        }
    }
}

TEST(NodeDragging, ACurveDraggedAtHalfWayBendsThroughThePointerAndItsSmoothEndFollows)
{
    // An arch from (0, 0) to node 3 = (300, 0), and beyond node 3 a curve or a line going down.
    auto arch = [](BYTE endContinuity, bool curveBeyond) {
        Shape s{{{0, 0}, {0, 300}, {300, 300}, {300, 0}}, {kMove, kControl, kControl, static_cast<BYTE>(kCurve | endContinuity)}};
        if (curveBeyond) {
            s.points.insert(s.points.end(), {{300, -300}, {400, -300}, {400, 0}});
            s.types.insert(s.types.end(), {kControl, kControl, kCurve});
        } else {
            s.points.push_back({300, -300});
            s.types.push_back(kLine);
        }
        return s;
    };
    struct Case {
        const char* name;
        Shape shape;
        POINT secondControl; // of the dragged curve, after the drag
        POINT beyond;        // the entry after node 3
    } cases[] = {
        {"a cusp: only the dragged curve changes", arch(NodeCusp, true), {310, 300}, {300, -300}},
        {"a smooth node turns the next curve's handle in line, keeping its length", arch(NodeSmooth, true),
         {310, 300}, {291, -299}},
        {"a symmetrical node mirrors the dragged curve's handle", arch(NodeSymmetrical, true), {310, 300},
         {290, -300}},
        {"a line beyond a smooth node takes the handle back into its direction", arch(NodeSmooth, false),
         {300, 300}, {300, -300}},
    };
    for (const Case& c : cases) {
        Shape s = c.shape;
        CrvDragContext* drag = CrvBeginDrag(s.points.data(), s.types.data(), s.count(), -1, 3, 0.5, 0);
        ASSERT_NE(drag, nullptr) << c.name;
        CrvDragTo(drag, s.points.data(), s.types.data(), s.count(), 8, 0);
        CrvEndDrag(drag);
        EXPECT_EQ(s.points[2].x, c.secondControl.x) << c.name;
        EXPECT_EQ(s.points[2].y, c.secondControl.y) << c.name;
        EXPECT_EQ(s.points[4].x, c.beyond.x) << c.name;
        EXPECT_EQ(s.points[4].y, c.beyond.y) << c.name;
        if (!(c.shape.types[3] & NodeContinuityMask)) {
            // The curve point at half way moved by (8, 0), up to truncation.
            POINT p;
            CrvEvaluateSegment(s.points.data(), s.types.data(), s.count(), 3, 0.5, &p);
            EXPECT_NEAR(p.x, 158, 1) << c.name;
            EXPECT_NEAR(p.y, 225, 1) << c.name;
        }
    }
}

} // namespace
