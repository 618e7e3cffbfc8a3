// The graphic editor's drag trackers on a host whose device and world units are the same: the
// drag threshold, the creation rectangle's Ctrl and Shift shapes, the one-axis move, the scale
// factors of the handles and the rotation's steps; Escape cancels a drag.
#include "tests/tools/editor/edittesthost.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/recttrackers.h"
#include "tools/editor/rotatetracker.h"

#include "document/matrix.h"
#include "platform/window/winuser.h"

#include <gtest/gtest.h>

namespace {

struct Completion {
    int nCalls = 0;
    int nResult = -1;
};

Completion& completion()
{
    static Completion c;
    return c;
}

void onDone(WEditHost* /*pHost*/, WEditTool* /*pRestored*/, int nResult, int* /*pGoOn*/)
{
    ++completion().nCalls;
    completion().nResult = nResult;
}

class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        completion() = Completion{};
        m_manager.Register(&m_host, 8, new WEditTool);
    }
    // Pushes the tracker, presses at the first point, moves through the others and releases at
    // the last.
    void drag(WEditTool* pTracker, std::initializer_list<POINT> points, UINT nFlags = 0)
    {
        m_manager.Push(&m_host, pTracker, &onDone);
        POINT down = *points.begin();
        m_manager.OnButtonDown(&m_host, nFlags, &down);
        POINT last = down;
        for (POINT p : points) {
            last = p;
            m_manager.OnMouseMove(&m_host, nFlags, &p);
        }
        m_manager.OnButtonUp(&m_host, nFlags, &last);
    }

    TestEditHost m_host;
    WEditToolManager m_manager;
};

TEST_F(TrackerTest, APressBecomesADragOnlyAfterFivePixelsInOneAxis)
{
    struct Case {
        const char* name;
        POINT to;
        int nResult;
    };
    const Case cases[] = {
        {"four in both", {104, 104}, 0},
        {"five in x", {105, 100}, 1},
        {"five in y", {100, 95}, 1},
    };
    for (const Case& c : cases) {
        completion() = Completion{};
        RECT out{-1, -1, -1, -1};
        drag(new WCreateRectTracker(&out), {{100, 100}, c.to});
        EXPECT_EQ(completion().nCalls, 1) << c.name;
        EXPECT_EQ(completion().nResult, c.nResult) << c.name;
        EXPECT_EQ(m_manager.GetStackDepth(), 1) << c.name;
        if (c.nResult == 0) {
            EXPECT_EQ(out.left, -1) << c.name;
        }
    }
}

TEST_F(TrackerTest, CreationRectangleTakesCtrlAndShift)
{
    struct Case {
        const char* name;
        UINT nFlags;
        RECT expected;
    };
    // Dragged 30 pixels right and 10 up from (100, 100).
    const Case cases[] = {
        {"plain", 0, {100, 90, 130, 100}},
        {"ctrl: square right of and above the press", MK_CONTROL, {100, 90, 110, 100}},
        {"shift and ctrl: square centred on the press", MK_SHIFT | MK_CONTROL, {90, 90, 110, 110}},
        {"shift: centred on the press", MK_SHIFT, {70, 90, 130, 110}},
    };
    for (const Case& c : cases) {
        RECT out{0, 0, 0, 0};
        drag(new WCreateRectTracker(&out), {{100, 100}, {130, 90}}, c.nFlags);
        EXPECT_EQ(completion().nResult, 1) << c.name;
        EXPECT_EQ(out.left, c.expected.left) << c.name;
        EXPECT_EQ(out.top, c.expected.top) << c.name;
        EXPECT_EQ(out.right, c.expected.right) << c.name;
        EXPECT_EQ(out.bottom, c.expected.bottom) << c.name;
    }
}

TEST_F(TrackerTest, MoveWithCtrlKeepsToTheLongerAxis)
{
    struct Case {
        const char* name;
        POINT to;
        POINT offset;
    };
    const Case cases[] = {
        {"equal distances move horizontally", {10, 10}, {10, 0}},
        {"longer in y moves vertically", {6, 12}, {0, 12}},
    };
    for (const Case& c : cases) {
        RECT bounds{20, 20, 60, 40};
        drag(new WMoveTracker(&bounds), {{0, 0}, c.to}, MK_CONTROL);
        EXPECT_EQ(bounds.left, 20 + c.offset.x) << c.name;
        EXPECT_EQ(bounds.top, 20 + c.offset.y) << c.name;
    }
}

TEST(ScaleTracker, CornersScaleInProportionAndFlatBoundsKeepTheirFactor)
{
    struct Case {
        const char* name;
        RECT bounds;
        int nHandle;
        UINT nFlags;
        POINT p;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {"corner to twice the width, three times the height", {0, 100, 100, 0}, 5, 0,
         {200, -200}, 2.0f, 2.0f},
        {"side handle scales x only", {0, 100, 100, 0}, 4, 0, {150, 10}, 1.5f, 1.0f},
        {"top handle mirrors", {0, 100, 100, 0}, 2, 0, {10, -100}, 1.0f, -1.0f},
        {"shift scales about the centre", {0, 100, 100, 0}, 4, MK_SHIFT, {150, 10}, 2.0f, 1.0f},
        {"no width: the horizontal factor stays", {50, 100, 50, 0}, 4, 0, {150, 10}, 1.0f,
         1.0f},
        {"no height: the vertical factor stays", {0, 50, 100, 50}, 2, 0, {10, 300}, 1.0f, 1.0f},
        {"no extent at a corner", {50, 50, 50, 50}, 5, 0, {300, 300}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        CMatrix matrix;
        RECT bounds = c.bounds;
        WScaleTracker tracker(&matrix, &bounds, c.nHandle);
        POINT anchor{0, 0};
        tracker.ComputeFactors(c.p, c.nFlags, &anchor);
        EXPECT_FLOAT_EQ(tracker.GetHorizontalFactor(), c.horizontal) << c.name;
        EXPECT_FLOAT_EQ(tracker.GetVerticalFactor(), c.vertical) << c.name;
    }
}

TEST(RotateTracker, CtrlTurnsInStepsOfFifteenDegreesAndLargeTurnsShowNegative)
{
    EXPECT_EQ(WRotateTracker::ConstrainDifference(220, MK_CONTROL), 150);
    EXPECT_EQ(WRotateTracker::ConstrainDifference(230, MK_CONTROL), 300);
    EXPECT_EQ(WRotateTracker::ConstrainDifference(230, 0), 230);
    EXPECT_DOUBLE_EQ(WRotateTracker::ShownAngle(3500), -10.0);
    EXPECT_DOUBLE_EQ(WRotateTracker::ShownAngle(450), 45.0);
}

TEST_F(TrackerTest, EscapeCancelsADragAndTheReleaseAfterItDoesNothing)
{
    RECT out{-1, -1, -1, -1};
    m_manager.Push(&m_host, new WCreateRectTracker(&out), &onDone);
    POINT p{100, 100};
    m_manager.OnButtonDown(&m_host, 0, &p);
    POINT to{150, 150};
    m_manager.OnMouseMove(&m_host, 0, &to);
    EXPECT_EQ(m_manager.OnKeyDown(&m_host, VK_ESCAPE, 1, 0), 1);
    EXPECT_EQ(completion().nCalls, 1);
    EXPECT_EQ(completion().nResult, WDragTool::TrackerCancelled);
    EXPECT_EQ(m_manager.GetStackDepth(), 1);
    // The release reaches the tool below, which has nothing to complete.
    m_manager.OnButtonUp(&m_host, 0, &to);
    EXPECT_EQ(completion().nCalls, 1);
    EXPECT_EQ(out.left, -1);
}

} // namespace
