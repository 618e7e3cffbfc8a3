// Least-squares fitting: single segments, the freehand point list and the freehand fit, with
// the fitted shape checked against its stroke by distance sampling.
#include "foundation/crv.h"

#include "graphics/path.h"
#include "tests/graphics/pathsampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct ListDeleter {
    void operator()(CrvPointList* list) const { CrvFreePointList(list); }
};
using PointList = std::unique_ptr<CrvPointList, ListDeleter>;

POINT cubicAt(const POINT* c, double t)
{
    const double u = 1 - t;
    return POINT{static_cast<LONG>(std::lround(u * u * u * c[0].x + 3 * u * u * t * c[1].x + 3 * u * t * t * c[2].x + t * t * t * c[3].x)),
                 static_cast<LONG>(std::lround(u * u * u * c[0].y + 3 * u * u * t * c[1].y + 3 * u * t * t * c[2].y + t * t * t * c[3].y))};
}

std::vector<POINT> sampleCubic(const POINT* c, int n)
{
    std::vector<POINT> points;
    for (int i = 0; i < n; ++i)
        points.push_back(cubicAt(c, double(i) / (n - 1)));
    return points;
}

TEST(CrvFitBezier, ThreeCollinearPointsPutTheControlsAThirdAlong)
{
    const POINT pts[3] = {{0, 0}, {300, 0}, {600, 0}};
    POINT out[4];
    EXPECT_EQ(CrvFitBezier(pts, 3, out, POINT{5, 0}, POINT{-1, 0}, 3), 0.0);
    EXPECT_EQ(out[1].x, 200);
    EXPECT_EQ(out[1].y, 0);
    EXPECT_EQ(out[2].x, 400);
    EXPECT_EQ(out[3].x, 600);
}

TEST(CrvFitBezier, RecoversACubicFromItsSamples)
{
    const POINT cubic[4] = {{0, 0}, {2000, 6000}, {7000, 6000}, {9000, 0}};
    const std::vector<POINT> samples = sampleCubic(cubic, 40);
    POINT out[4];
    const POINT t1 = {cubic[1].x - cubic[0].x, cubic[1].y - cubic[0].y};
    const POINT t2 = {cubic[2].x - cubic[3].x, cubic[2].y - cubic[3].y};
    // The parameters come from the curve flattened into 8 pieces: the controls land within
    // one percent of the curve's size, and the error (which measures against those
    // parameters) shrinks with every iteration.
    const double once = CrvFitBezier(samples.data(), 40, out, t1, t2, 0);
    const double error = CrvFitBezier(samples.data(), 40, out, t1, t2, 3);
    EXPECT_LT(error, once);
    for (int k = 1; k < 3; ++k) {
        EXPECT_NEAR(out[k].x, cubic[k].x, 90) << k;
        EXPECT_NEAR(out[k].y, cubic[k].y, 90) << k;
    }
}

TEST(CrvFitBezier, SingularInputAnswersTheSingularError)
{
    const POINT same[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    const POINT line[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    POINT out[4] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    EXPECT_EQ(CrvFitBezier(same, 4, out, POINT{1, 0}, POINT{-1, 0}, 1), CrvFitSingular);
    EXPECT_EQ(CrvFitBezier(line, 4, out, POINT{0, 0}, POINT{-1, 0}, 1), CrvFitSingular);
    EXPECT_EQ(out[1].x, -1); // control points unwritten
    // Two points: the controls sit on the ends.
    EXPECT_EQ(CrvFitBezier(line, 2, out, POINT{0, 0}, POINT{0, 0}, 1), 0.0);
    EXPECT_EQ(out[1].x, 0);
    EXPECT_EQ(out[2].x, 1);
}

TEST(CrvPointList, RepeatsAreDroppedAndTheListGrowsOrRefuses)
{
    PointList list(CrvCreatePointList(2, 2));
    ASSERT_TRUE(list);
    EXPECT_EQ(CrvAddPoint(list.get(), 1, 1), 1);
    EXPECT_EQ(CrvAddPoint(list.get(), 1, 1), 1);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(CrvAddPoint(list.get(), 2, 1), 1);
    EXPECT_EQ(CrvAddPoint(list.get(), 3, 2), 1); // grows to 4
    EXPECT_EQ(list->capacity, 4);
    POINT last;
    ASSERT_EQ(CrvLastPoint(list.get(), &last), 1);
    EXPECT_EQ(last.x, 3);
    EXPECT_EQ(CrvFitCapacity(list.get()), 6);

    PointList fixed(CrvCreatePointList(1, 0));
    EXPECT_EQ(CrvAddPoint(fixed.get(), 1, 1), 1);
    EXPECT_EQ(CrvAddPoint(fixed.get(), 2, 2), 0);
    EXPECT_EQ(fixed->count, 1);
    PointList empty(CrvCreatePointList(4, 4));
    EXPECT_EQ(CrvLastPoint(empty.get(), &last), 0);
}

TEST(CrvPointList, CurvatureIsHighAtATurnAndZeroOnAStraightRun)
{
    PointList list(CrvCreatePointList(16, 16));
    for (int i = 0; i <= 6; ++i)
        CrvAddPoint(list.get(), i * 100, 0);
    for (int i = 1; i <= 6; ++i)
        CrvAddPoint(list.get(), 600, i * 100);
    const LONG* k = list->curvature;
    EXPECT_EQ(k[3], 0); // straight
    EXPECT_GT(k[6], 8 * 5 + 20); // the corner
    EXPECT_GT(k[6], k[5]);
    EXPECT_GT(k[6], k[7]);
    EXPECT_EQ(k[list->count - 1], 0); // the two newest have none yet
    EXPECT_EQ(k[list->count - 2], 0);
}

TEST(FitFreehand, AStrokeSampledFromACubicIsFittedWithinTheTolerance)
{
    const double tolerance = 20;
    const POINT cubic[4] = {{0, 0}, {3000, 9000}, {9000, -6000}, {12000, 3000}};
    const std::vector<POINT> stroke = sampleCubic(cubic, 120);
    PointList list(CrvCreatePointList(32, 32));
    for (POINT p : stroke)
        CrvAddPoint(list.get(), p.x, p.y);

    WPath path;
    ASSERT_EQ(path.FitFreehand(list.get(), 4, tolerance, 5), 1);
    EXPECT_EQ(path.GetTypes()[0], NodeMoveTo | NodeVisible);
    EXPECT_EQ(CrvNodeTypesAreValid(path.GetTypes(), path.GetCount()), TRUE);
    EXPECT_EQ(path.GetCapacity(), path.GetCount()); // compacted
    EXPECT_LT(path.GetCount(), 40); // far fewer nodes than points
    EXPECT_EQ(path.GetPoints()[path.GetCount() - 1].x, stroke.back().x);
    EXPECT_EQ(path.GetTypes()[path.GetCount() - 1] & NodeContinuityMask, NodeCusp);
    EXPECT_LE(LargestDistanceToPath(stroke, path), tolerance);
}

TEST(FitFreehand, ASharpTurnGivesACuspAndSmoothNodesElsewhere)
{
    std::vector<POINT> stroke;
    for (int i = 0; i <= 40; ++i) // a gentle arc, then a sharp turn back down
        stroke.push_back(POINT{i * 100, static_cast<LONG>(2000 * std::sin(i * 0.04))});
    const POINT turn = stroke.back();
    for (int i = 1; i <= 40; ++i)
        stroke.push_back(POINT{turn.x + i * 40, turn.y - i * 100});
    PointList list(CrvCreatePointList(8, 8));
    for (POINT p : stroke)
        CrvAddPoint(list.get(), p.x, p.y);

    WPath path;
    ASSERT_EQ(path.FitFreehand(list.get(), 4, 10, 5), 1);
    int turnNode = -1;
    for (int i = 0; i < path.GetCount(); ++i)
        if (path.GetPoints()[i].x == turn.x && path.GetPoints()[i].y == turn.y && CrvNodeKind(path.GetTypes()[i]) != NodeControl)
            turnNode = i;
    ASSERT_GE(turnNode, 0) << "the turn is a node";
    EXPECT_EQ(path.GetTypes()[turnNode] & NodeContinuityMask, NodeCusp);
    for (int i = 1; i < path.GetCount() - 1; ++i) {
        if (i != turnNode && CrvNodeKind(path.GetTypes()[i]) != NodeControl) {
            EXPECT_EQ(path.GetTypes()[i] & NodeContinuityMask, NodeSmooth) << i;
        }
    }
    EXPECT_LE(LargestDistanceToPath(stroke, path), 10 * 3);
}

TEST(FitFreehand, AStraightStrokeBecomesLinesAndEmptyInputChangesNothing)
{
    PointList list(CrvCreatePointList(8, 8));
    for (int i = 0; i < 30; ++i)
        CrvAddPoint(list.get(), i * 50, i * 20);
    WPath path;
    ASSERT_EQ(path.FitFreehand(list.get(), 4, 10, 5), 1);
    EXPECT_EQ(path.GetCount(), 2);
    EXPECT_EQ(path.GetTypes()[1], NodeLineTo | NodeVisible);

    PointList empty(CrvCreatePointList(8, 8));
    EXPECT_EQ(path.FitFreehand(empty.get(), 4, 10, 5), 0);
    EXPECT_EQ(path.FitFreehand(nullptr, 4, 10, 5), 0);
    EXPECT_EQ(path.GetCount(), 2);
}

TEST(FitFreehand, TheOutputStopsAtItsCapacity)
{
    std::vector<POINT> points;
    std::vector<LONG> curvature;
    for (int i = 0; i < 12; ++i) { // a zigzag: every point a corner
        points.push_back(POINT{i * 100, (i % 2) * 1000});
        curvature.push_back(i == 0 || i == 11 ? 0 : 100000);
    }
    POINT out[4];
    BYTE types[4];
    EXPECT_EQ(CrvFitFreehand(points.data(), curvature.data(), 12, out, types, 0, 4, 4, 10, 5), 4);
    EXPECT_EQ(types[3] & NodeContinuityMask, NodeCusp);
}

} // namespace
