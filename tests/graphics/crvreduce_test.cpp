// Node reduction: which selected nodes go, and the reduced path checked against the original
// by distance sampling.
#include "foundation/crv.h"

#include "graphics/path.h"
#include "tests/graphics/pathsampling.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

std::vector<BYTE> TypesOf(const WPath& path)
{
    return std::vector<BYTE>(path.GetTypes(), path.GetTypes() + path.GetCount());
}

void SelectAll(WPath& path)
{
    for (int i = 0; i < path.GetCount(); ++i)
        if (CrvNodeKind(path.GetTypes()[i]) != NodeControl)
            path.GetTypes()[i] |= NodeSelected;
}

TEST(CrvReduceNodes, AStraightLineOfSelectedNodesKeepsItsEndsOnly)
{
    WPath path;
    path.MoveTo(0, 0);
    for (int i = 1; i < 10; ++i)
        path.LineTo(i * 100, 0);
    SelectAll(path);
    EXPECT_EQ(path.ReduceNodes(5), 2);
    EXPECT_EQ(path.GetPoints()[1].x, 900);
    EXPECT_EQ(CrvNodeKind(path.GetTypes()[1]), NodeLineTo);
    // Both ends keep their selection.
    EXPECT_EQ(path.GetTypes()[0] & NodeSelected, NodeSelected);
    EXPECT_EQ(path.GetTypes()[1] & NodeSelected, NodeSelected);
}

TEST(CrvReduceNodes, ARightAngleCuspStays)
{
    WPath path;
    path.MoveTo(0, 0);
    for (int i = 1; i <= 5; ++i)
        path.LineTo(i * 200, 0);
    for (int i = 1; i <= 5; ++i)
        path.LineTo(1000, i * 200);
    SelectAll(path);
    ASSERT_EQ(path.ReduceNodes(5), 3);
    EXPECT_EQ(path.GetPoints()[1].x, 1000);
    EXPECT_EQ(path.GetPoints()[1].y, 0);
}

TEST(CrvReduceNodes, AnArcOfShortLinesBecomesFewCurvesCloseToIt)
{
    WPath path;
    // Fine enough that the lines stray from the arc by less than a unit.
    const int n = 192;
    for (int i = 0; i <= n; ++i) {
        const double a = 3.14159265358979 * i / n;
        const LONG x = static_cast<LONG>(std::lround(5000 * std::cos(a))), y = static_cast<LONG>(std::lround(5000 * std::sin(a)));
        if (i == 0)
            path.MoveTo(x, y);
        else
            path.LineTo(x, y);
    }
    const WPath original(path);
    SelectAll(path);
    const double tolerance = 5;
    const int count = path.ReduceNodes(tolerance);
    EXPECT_LT(count, n / 4);
    EXPECT_EQ(CrvNodeTypesAreValid(path.GetTypes(), count), TRUE);
    EXPECT_LE(LargestDistanceToPath(FlattenPath(original), path), 4 * tolerance);
    EXPECT_EQ(path.GetPoints()[count - 1].x, original.GetPoints()[n].x);
}

TEST(CrvReduceNodes, UnselectedNodesAndClosedPathsAreKeptWhole)
{
    WPath path;
    path.AddRectangle(WorldRect{0, 1000, 1000, 0});
    const std::vector<BYTE> before = TypesOf(path);
    EXPECT_EQ(path.ReduceNodes(5), 5);
    EXPECT_EQ(TypesOf(path), before);
    // A closed square selected everywhere: its corners stay, and it stays closed.
    SelectAll(path);
    EXPECT_EQ(path.ReduceNodes(5), 5);
    EXPECT_EQ(path.GetTypes()[0] & NodeClosed, NodeClosed);
    EXPECT_EQ(path.GetTypes()[4] & NodeClosed, NodeClosed);
}

// A selected curve end that is a cusp, on a segment starting at a cusp, whose two control
// points lie within max(tolerance / 100, 1) units (half their distance from the chord) becomes
// a line, though no node goes; any other curve stays. Control points keep neither selection
// nor visibility.
TEST(CrvReduceNodes, SelectedCurvesLyingFlatBetweenCuspsBecomeLines)
{
    const struct {
        const char* name;
        LONG c1y;        // the first control point's height over the chord on y = 0
        bool endPicked;  // the curve end selected
        BYTE endMode;    // continuity of the curve end
        BYTE startMode;  // continuity of the node the segment starts at
        double tolerance;
        bool line;
    } rows[] = {
        {"half a unit off the chord", 1, true, NodeCusp, NodeCusp, 5, true},
        {"two units off", 4, true, NodeCusp, NodeCusp, 5, false},
        {"two units off, tolerance 300", 4, true, NodeCusp, NodeCusp, 300, true},
        {"three units off, tolerance 300", 7, true, NodeCusp, NodeCusp, 300, false},
        {"end not selected", 1, false, NodeCusp, NodeCusp, 5, false},
        {"smooth end", 1, true, NodeSmooth, NodeCusp, 5, false},
        {"smooth start", 1, true, NodeCusp, NodeSmooth, 5, false},
    };
    for (const auto& row : rows) {
        WPath path;
        path.MoveTo(0, 0);
        path.CurveTo(300, row.c1y, 600, -1, 900, 0);
        BYTE* t = path.GetTypes();
        t[0] = static_cast<BYTE>(NodeMoveTo | NodeVisible | NodeSelected | row.startMode);
        t[1] = t[2] = NodeControl | NodeVisible | NodeSelected;
        t[3] = static_cast<BYTE>(NodeCurveTo | NodeVisible | row.endMode | (row.endPicked ? NodeSelected : 0));
        const int count = path.ReduceNodes(row.tolerance);
        ASSERT_EQ(count, row.line ? 2 : 4) << row.name;
        t = path.GetTypes();
        EXPECT_EQ(CrvNodeKind(t[count - 1]), row.line ? NodeLineTo : NodeCurveTo) << row.name;
        EXPECT_EQ(path.GetPoints()[count - 1].x, 900) << row.name;
        EXPECT_EQ(t[count - 1] & NodeSelected, row.endPicked ? NodeSelected : 0) << row.name;
        if (!row.line) {
            EXPECT_EQ(std::vector<BYTE>(t + 1, t + 3), (std::vector<BYTE>{NodeControl, NodeControl})) << row.name;
        }
    }
}

// Two straight runs meeting at a bend of 15 degrees (not a corner that stays by itself): with
// a tolerance of 200 the longest fit from the start reaches past the bend, but the split between the two fits is
// moved back to where their summed error is least, the bend, so both become straight lines.
TEST(CrvReduceNodes, TheSplitBetweenTwoFitsMovesToWhereTheirErrorsSumLeast)
{
    WPath path;
    path.MoveTo(0, 0);
    for (int i = 1; i <= 4; ++i)
        path.LineTo(i * 1000, 0);
    const double c = std::cos(3.14159265358979 / 12), s = std::sin(3.14159265358979 / 12);
    for (int i = 1; i <= 4; ++i)
        path.LineTo(4000 + std::lround(i * 1000 * c), std::lround(i * 1000 * s));
    SelectAll(path);
    const WPath original(path);
    ASSERT_EQ(path.ReduceNodes(200), 3);
    const POINT* p = path.GetPoints();
    EXPECT_EQ(p[1].x, 4000);
    EXPECT_EQ(p[1].y, 0);
    EXPECT_EQ(p[2].x, original.GetPoints()[8].x);
    EXPECT_EQ(CrvNodeKind(path.GetTypes()[1]), NodeLineTo);
    EXPECT_EQ(CrvNodeKind(path.GetTypes()[2]), NodeLineTo);
}

TEST(CrvRotateClosedSubpath, StartsTheLoopAtAnotherNode)
{
    WPath path;
    path.AddRectangle(WorldRect{0, 1000, 1000, 0}); // (0,1000) (1000,1000) (1000,0) (0,0) (0,1000)
    path.GetTypes()[2] |= NodeSelected;
    ASSERT_EQ(CrvRotateClosedSubpath(path.GetPoints(), path.GetTypes(), 0, 4, 2), 1);
    const POINT* p = path.GetPoints();
    EXPECT_EQ(p[0].x, 1000);
    EXPECT_EQ(p[0].y, 0);
    EXPECT_EQ(p[3].x, 1000); // the old start is an interior node now
    EXPECT_EQ(p[3].y, 1000);
    EXPECT_EQ(p[4].x, 1000);
    EXPECT_EQ(p[4].y, 0);
    // The closing node is the twin of the new start and carries its selection.
    EXPECT_EQ(TypesOf(path), (std::vector<BYTE>{0x0D, 0x44, 0x44, 0x44, 0x49}));
    EXPECT_EQ(CrvRotateClosedSubpath(path.GetPoints(), path.GetTypes(), 0, 4, 4), -1);
}

TEST(CrvFitSegments, TwoHalvesOfACurveRefitIntoItExactly)
{
    // A cubic split at t = 0.5 (de Casteljau) into two segments.
    const POINT pts[7] = {{0, 0}, {0, 3000}, {2250, 4500}, {4500, 4500}, {6750, 4500}, {9000, 3000}, {9000, 0}};
    const BYTE types[7] = {NodeMoveTo, NodeControl, NodeControl, NodeCurveTo | NodeSmooth, NodeControl, NodeControl, NodeCurveTo};
    POINT out[4];
    const double error = CrvFitSegments(pts, types, 7, 0, 6, out);
    EXPECT_LT(error, 60);
    EXPECT_NEAR(out[1].y, 6000, 150); // the whole curve's controls: (0, 6000) and (9000, 6000)
    EXPECT_NEAR(out[2].x, 9000, 150);
    EXPECT_NEAR(out[2].y, 6000, 150);
    EXPECT_EQ(CrvFitError(pts, types, 7, 0, 3), FLT_MAX); // one segment: nothing to replace
}

} // namespace
