// Trackers and mark feedback: the geometry's forwarding to its tracker, and marks drawn in
// inverting mode, which a second drawing removes (pixel tests on a memory canvas).
#include "graphics/tracker.h"

#include "graphics/curvetracker.h"

#include "foundation/crv.h"
#include "foundation/scaleddc.h"
#include "graphics/geocurve.h"
#include "graphics/path.h"
#include "graphics/trackmarks.h"
#include "platform/framework/cmdtarget.h"
#include "platform/window/window.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Counts its calls and deletions; answers fixed results.
class CountingTracker : public WTracker {
public:
    CountingTracker(WGeoShape* pGeometry, int* pDeleted, int nCommandResult)
        : WTracker(pGeometry), m_pDeleted(pDeleted), m_nCommandResult(nCommandResult)
    {
    }
    ~CountingTracker() override { ++*m_pDeleted; }
    int MouseDown(ScaledDC*, UINT, LONG x, LONG y) override { return x + y; }
    int IsActive() override { return 1; }
    int DoCommand(UINT) override { return m_nCommandResult; }
    void Refresh() override { ++m_nRefreshes; }
    void Reserved(LPARAM lArg) override { m_lReserved = lArg; }
    int Query(LPARAM lFirst, LPARAM lSecond) override { return static_cast<int>(lFirst * 10 + lSecond); }

    int m_nRefreshes = 0;
    LPARAM m_lReserved = 0;

private:
    int* m_pDeleted;
    int m_nCommandResult;
};

TEST(GeoShapeTracking, WithoutATrackerEveryForwardAnswersNeutrally)
{
    WGeoShape geometry;
    EXPECT_EQ(geometry.TrackMouseDown(nullptr, 0, 1, 2), 0);
    EXPECT_EQ(geometry.TrackDoubleClick(nullptr, 0, 1, 2), 0);
    EXPECT_EQ(geometry.TrackMouseUp(nullptr), 0);
    EXPECT_EQ(geometry.TrackKeyDown(nullptr, 37, 1, 0), 0);
    EXPECT_EQ(geometry.TrackKeyUp(nullptr, 37, 1, 0), 0);
    EXPECT_EQ(geometry.TrackSelectInRect(nullptr, 0, 0, 5, 5), 0);
    EXPECT_EQ(geometry.TrackIsActive(), 0);
    EXPECT_EQ(geometry.TrackDrag(nullptr, 0, 0, 5, 5), 0);
    EXPECT_EQ(geometry.TrackUpdateCommand(nullptr), 0);
    EXPECT_EQ(geometry.TrackCommand(53440), -1);
    EXPECT_EQ(geometry.TrackQuery(1, 2), 0);
    EXPECT_EQ(geometry.TrackGetCursor(0, 0), LoadCursor(nullptr, IDC_SIZE));
    geometry.TrackDrawFeedback(nullptr); // nothing to draw, no crash
    geometry.TrackReserved(7);
}

TEST(GeoShapeTracking, TheFreeOperationsOfOneAndTwoArgumentsReachTheTracker)
{
    int deleted = 0;
    WGeoShape geometry;
    auto* pTracker = new CountingTracker(&geometry, &deleted, 0);
    geometry.SetTracker(pTracker);
    geometry.TrackReserved(7);
    EXPECT_EQ(pTracker->m_lReserved, 7);
    EXPECT_EQ(geometry.TrackQuery(3, 4), 1);
    EXPECT_EQ(geometry.TrackQuery(0, 0), 0);
}

TEST(GeoShapeTracking, InstallingAnotherTrackerDeletesTheFirstAndCopiesCarryNone)
{
    int deleted = 0;
    WGeoShape geometry;
    geometry.SetTracker(new CountingTracker(&geometry, &deleted, 0));
    geometry.SetTracker(new CountingTracker(&geometry, &deleted, 0));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(geometry.TrackMouseDown(nullptr, 0, 3, 4), 1); // the tracker's 7, as a yes
    EXPECT_EQ(geometry.TrackIsActive(), 1);

    std::unique_ptr<WGeoShape> copy(geometry.Clone());
    EXPECT_EQ(copy->GetTracker(), nullptr);

    geometry.DestroyTracker();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(geometry.TrackIsActive(), 0);
}

TEST(GeoShapeTracking, CommandsRefreshTheTrackerOnlyWhenHandled)
{
    int deleted = 0;
    WGeoShape geometry;
    struct Case {
        int result;
        int refreshes;
    } cases[] = {{-1, 0}, {0, 1}, {5, 1}};
    for (const Case& c : cases) {
        auto* tracker = new CountingTracker(&geometry, &deleted, c.result);
        geometry.SetTracker(tracker);
        EXPECT_EQ(geometry.TrackCommand(53441), c.result);
        EXPECT_EQ(tracker->m_nRefreshes, c.refreshes) << c.result;
    }
}

TEST(TrackerBase, AnswersEveryEventAsNotHandled)
{
    struct Base : WTracker {
        Base() : WTracker(nullptr) {}
        void Refresh() override { ++refreshes; }
        int refreshes = 0;
    } tracker;
    EXPECT_EQ(tracker.MouseDown(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(tracker.MouseUp(nullptr), 1);
    EXPECT_EQ(tracker.refreshes, 2);
    EXPECT_EQ(tracker.DoCommand(53440), -1);
    EXPECT_EQ(tracker.IsActive(), 0);
    EXPECT_EQ(tracker.Query(1, 2), 0);
    tracker.Reserved(5);
    EXPECT_EQ(tracker.refreshes, 2);
}

// A canvas with a pattern of grey stripes, a scaled context at 10 world units a pixel with y
// up and the origin at the canvas's bottom left.
class MarkCanvas : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if ((x / 3 + y / 5) % 2)
                    SetPixel(m_canvas.dc(), x, y, RGB(40 * (x % 5), 90, 200 - y));
        m_dc = SdcAttachDC(m_canvas.dc());
        SdcResetMapping(m_dc);
        SdcSetWindowExt(m_dc, 10, -10, nullptr);
        SdcSetViewportExt(m_dc, 1, 1, nullptr);
        SdcSetViewportOrg(m_dc, 0, kSize, nullptr);
    }
    void TearDown() override { SdcDetachDC(m_dc); }

    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                pixels.push_back(m_canvas.pixel(x, y));
        return pixels;
    }

    Canvas m_canvas{kSize, kSize};
    ScaledDC* m_dc = nullptr;
};

TEST_F(MarkCanvas, MarkRectAtIsTheDeviceSquareInWorldUnits)
{
    WorldRect r;
    MarkRectAt(m_dc, 300, 300, &r, 4);
    EXPECT_EQ(r.left, 260);
    EXPECT_EQ(r.right, 340);
    EXPECT_EQ(r.top, 340); // y up: the device square's upper edge
    EXPECT_EQ(r.bottom, 260);
    // At a size of 0 the square has no extent and is widened by one world unit.
    MarkRectAt(m_dc, 300, 300, &r, 0);
    EXPECT_EQ(r.right - r.left, 1);
    EXPECT_EQ(r.top - r.bottom, 1);
}

TEST_F(MarkCanvas, EveryMarkDrawnTwiceLeavesThePixelsAsTheyWere)
{
    // An open curve with a selected line node, a closed subpath whose last node lies on its
    // start, and control points.
    WPath path;
    path.MoveTo(50, 50);
    path.LineTo(300, 80);
    path.CurveTo(350, 400, 450, 500, 550, 300);
    path.MoveTo(100, 400);
    path.LineTo(250, 550);
    path.LineTo(100, 550);
    path.LineTo(100, 400);
    path.ClosePath();
    path.GetTypes()[1] |= NodeSelected;
    path.GetTypes()[4] |= NodeSelected;
    const POINT* pts = path.GetPoints();
    const BYTE* types = path.GetTypes();
    const int n = path.GetCount();

    const std::vector<std::function<void()>> marks = {
        [&] { DrawSolidMark(m_dc, 300, 300, 4); },
        [&] { DrawHollowMark(m_dc, 300, 300, 4); },
        [&] { DrawPathFeedback(m_dc, path); },
        [&] { DrawInsertionMark(m_dc, pts, types, n, 4, 0.5, MarkNodeSize); },
        [&] {
            for (int i = 0; i < n; ++i)
                DrawNodeMark(m_dc, pts, types, n, i, MarkNodeSize);
        },
    };
    const std::vector<COLORREF> before = Pixels();
    for (size_t k = 0; k < marks.size(); ++k) {
        const int mode = GetROP2(m_canvas.dc());
        const HGDIOBJ pen = GetCurrentObject(m_canvas.dc(), OBJ_PEN);
        marks[k]();
        EXPECT_NE(Pixels(), before) << "mark " << k << " drew nothing";
        EXPECT_EQ(GetROP2(m_canvas.dc()), mode) << "mark " << k;
        EXPECT_EQ(GetCurrentObject(m_canvas.dc(), OBJ_PEN), pen) << "mark " << k;
        marks[k]();
        EXPECT_EQ(Pixels(), before) << "mark " << k << " not erased";
    }
}

TEST_F(MarkCanvas, ASelectedNodeIsMarkedMoreHeavilyThanAnUnselectedOne)
{
    const POINT pts[2] = {{50, 50}, {300, 300}};
    const std::vector<COLORREF> before = Pixels();
    auto changed = [&](BYTE type) {
        const BYTE types[2] = {NodeMoveTo | NodeVisible, type};
        DrawNodeMark(m_dc, pts, types, 2, 1, MarkNodeSize);
        const std::vector<COLORREF> after = Pixels();
        DrawNodeMark(m_dc, pts, types, 2, 1, MarkNodeSize);
        int n = 0;
        for (size_t i = 0; i < after.size(); ++i)
            n += after[i] != before[i];
        return n;
    };
    for (BYTE kind : {BYTE(NodeLineTo), BYTE(NodeCurveTo)}) {
        const int hollow = changed(kind | NodeVisible);
        EXPECT_GT(hollow, 0) << int(kind);
        EXPECT_GT(changed(kind | NodeVisible | NodeSelected), hollow) << int(kind);
    }
}

TEST_F(MarkCanvas, SegmentsAndInsertionMarksNeedAWholeSegment)
{
    // A curve end too close to the start and a move-to draw nothing.
    const POINT pts[3] = {{50, 50}, {300, 300}, {500, 50}};
    const BYTE types[3] = {NodeMoveTo, NodeControl, NodeCurveTo};
    const std::vector<COLORREF> before = Pixels();
    DrawSegmentFeedback(m_dc, pts, types, 3, 2);
    DrawSegmentFeedback(m_dc, pts, types, 3, 0);
    DrawInsertionMark(m_dc, pts, types, 3, 2, 0.5, 4);
    DrawInsertionMark(m_dc, pts, types, 3, 0, 0.5, 4);
    EXPECT_EQ(Pixels(), before);
}

// A curve under editing on the canvas: an open line of two segments and a curve.
class CurveTrackerTest : public MarkCanvas {
protected:
    void SetUp() override
    {
        MarkCanvas::SetUp();
        auto* pPath = new WPath;
        pPath->MoveTo(50, 50);
        pPath->LineTo(300, 80);
        pPath->LineTo(500, 80);
        pPath->CurveTo(550, 300, 450, 500, 300, 550);
        m_curve.reset(new WGeoCurve(pPath));
        m_curve->CreateTracker();
        ASSERT_NE(Tracker(), nullptr);
    }
    WCurveTracker* Tracker() const { return dynamic_cast<WCurveTracker*>(m_curve->GetTracker()); }
    const WPath& Path() const { return *m_curve->GetPath(); }

    std::unique_ptr<WGeoCurve> m_curve;
};

// Records what a command's button is told.
struct RecordingCmdUI : CCmdUI {
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    int enabled = -1;
    int checked = -1;
};

TEST_F(CurveTrackerTest, PressDragAndReleaseLeaveNoTraceOnceTheFeedbackIsErased)
{
    const std::vector<COLORREF> before = Pixels();
    m_curve->TrackDrawFeedback(m_dc);
    EXPECT_NE(Pixels(), before);
    ASSERT_EQ(m_curve->TrackMouseDown(m_dc, 0, 302, 78), 1); // on the node at (300, 80)
    EXPECT_EQ(Tracker()->GetCurrentNode(), 1);
    EXPECT_EQ(m_curve->TrackDrag(m_dc, 302, 78, 330, 100), 1);
    EXPECT_EQ(m_curve->TrackDrag(m_dc, 302, 78, 352, 118), 1);
    EXPECT_EQ(m_curve->TrackMouseUp(m_dc), 1);
    m_curve->TrackDrawFeedback(m_dc);
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(Path().GetPoints()[1].x, 350);
    EXPECT_EQ(Path().GetPoints()[1].y, 120);
    WorldRect bounds;
    m_curve->GetBounds(&bounds);
    EXPECT_EQ(bounds.top, 550); // the geometry took the path's bounds
}

TEST_F(CurveTrackerTest, AClickOnASegmentShowsAnInsertionPointWhereBreakSplitsThePath)
{
    const std::vector<COLORREF> before = Pixels();
    m_curve->TrackDrawFeedback(m_dc);
    const std::vector<COLORREF> marks = Pixels();
    ASSERT_EQ(m_curve->TrackMouseDown(m_dc, 0, 400, 82), 1); // on the line (300, 80)-(500, 80)
    EXPECT_EQ(m_curve->TrackMouseUp(m_dc), 0);
    EXPECT_TRUE(Tracker()->HasPendingClick());
    EXPECT_NE(Pixels(), marks); // the insertion mark
    m_curve->TrackDrawFeedback(m_dc);
    EXPECT_EQ(Pixels(), before);
    const int count = Path().GetCount();
    EXPECT_EQ(m_curve->TrackCommand(IdNodeBreak), count + 2);
    EXPECT_EQ(Path().CountSubpaths(), 2);
    EXPECT_FALSE(Tracker()->HasPendingClick());
}

TEST_F(CurveTrackerTest, ArrowKeysMoveTheSelectionInOneDragEndedByTheRelease)
{
    ASSERT_EQ(m_curve->TrackMouseDown(m_dc, 0, 300, 80), 1);
    m_curve->TrackMouseUp(m_dc);
    EXPECT_EQ(m_curve->TrackKeyDown(m_dc, 39, 3, 0), 1);
    EXPECT_EQ(m_curve->TrackKeyDown(m_dc, 39, 3, 0), 1);
    EXPECT_EQ(Path().GetPoints()[1].x, 360);
    EXPECT_EQ(m_curve->TrackKeyUp(m_dc, 39, 1, 0), 1);
    EXPECT_EQ(m_curve->TrackKeyUp(m_dc, 39, 1, 0), 0); // no drag left to end
    EXPECT_EQ(m_curve->TrackKeyDown(m_dc, 65, 1, 0), 0); // not an arrow
}

TEST_F(CurveTrackerTest, KeysSelectTheEndsStepTheSelectionAndClearIt)
{
    const std::vector<COLORREF> before = Pixels();
    m_curve->TrackDrawFeedback(m_dc);
    auto selected = [&] {
        std::vector<int> nodes;
        for (int i = 0; i < Path().GetCount(); ++i)
            if (CrvNodeKind(Path().GetTypes()[i]) != NodeControl && (Path().GetTypes()[i] & NodeSelected))
                nodes.push_back(i);
        return nodes;
    };
    EXPECT_EQ(m_curve->TrackKeyUp(m_dc, 36, 1, 0), 0); // Home
    EXPECT_EQ(selected(), std::vector<int>{0});
    m_curve->TrackKeyUp(m_dc, 9, 1, 0); // Tab: on to the next node
    EXPECT_EQ(selected(), std::vector<int>{1});
    m_curve->TrackKeyUp(m_dc, 35, 1, 0); // End: the curve's end
    EXPECT_EQ(selected(), std::vector<int>{5});
    m_curve->TrackKeyUp(m_dc, 27, 1, 0); // Escape
    EXPECT_TRUE(selected().empty());
    m_curve->TrackDrawFeedback(m_dc);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(CurveTrackerTest, AnEmptyMarqueeSelectsNothingAndAFullOneEverything)
{
    EXPECT_EQ(m_curve->TrackSelectInRect(m_dc, 600, 600, 630, 630), 0);
    EXPECT_EQ(Tracker()->GetCurrentNode(), -1);
    EXPECT_EQ(m_curve->TrackSelectInRect(m_dc, 0, 0, 640, 640), 1);
    RecordingCmdUI deleteButton;
    deleteButton.m_nID = IdNodeDelete;
    EXPECT_EQ(m_curve->TrackUpdateCommand(&deleteButton), 1);
    EXPECT_EQ(deleteButton.enabled, 1);
}

TEST_F(CurveTrackerTest, CommandsAreEnabledByTheSelectionAndElasticFlipsItsCheck)
{
    RecordingCmdUI toLine;
    toLine.m_nID = IdNodeToLine;
    m_curve->TrackUpdateCommand(&toLine);
    EXPECT_EQ(toLine.enabled, 0); // nothing selected
    m_curve->TrackMouseDown(m_dc, 0, 300, 550); // the curve's end
    m_curve->TrackMouseUp(m_dc);
    m_curve->TrackUpdateCommand(&toLine);
    EXPECT_EQ(toLine.enabled, 1);
    EXPECT_EQ(m_curve->TrackCommand(IdNodeToLine), 4);

    RecordingCmdUI elastic;
    elastic.m_nID = IdNodeElastic;
    const int was = WCurveTracker::IsElastic();
    // The switch changes no node, so there is nothing for the caller to commit as a step.
    EXPECT_EQ(m_curve->TrackCommand(IdNodeElastic), -1);
    m_curve->TrackUpdateCommand(&elastic);
    EXPECT_EQ(elastic.checked, !was);
    m_curve->TrackCommand(IdNodeElastic);

    EXPECT_EQ(m_curve->TrackCommand(53439), -1);
    RecordingCmdUI other;
    other.m_nID = 100;
    EXPECT_EQ(m_curve->TrackUpdateCommand(&other), 0);
}

// The three commands of the set that change no node are enabled by the number of selected
// nodes: 53447 and 53448 for more than one, 53452 for exactly two; carried out they leave the
// path as it was and answer its node count.
TEST_F(CurveTrackerTest, TheCommandsThatChangeNoNodeFollowTheNumberOfSelectedNodes)
{
    struct Case {
        const char* name;
        LONG right; // the marquee from (0, 0) to (right, 100) catches the nodes left of it
        int several;
        int pair;
    };
    const Case cases[] = {
        {"one node", 100, 0, 0},
        {"two nodes", 320, 1, 1},
        {"three nodes", 520, 1, 0},
    };
    for (const Case& c : cases) {
        m_curve->TrackKeyUp(m_dc, 27, 1, 0); // Escape: nothing selected
        ASSERT_EQ(m_curve->TrackSelectInRect(m_dc, 0, 0, c.right, 100), 1) << c.name;
        for (UINT nId : {UINT(IdNodeSeveralFirst), UINT(IdNodeSeveralSecond), UINT(IdNodePair)}) {
            RecordingCmdUI button;
            button.m_nID = nId;
            EXPECT_EQ(m_curve->TrackUpdateCommand(&button), 1) << c.name << " " << nId;
            EXPECT_EQ(button.enabled, nId == IdNodePair ? c.pair : c.several) << c.name << " " << nId;
            const std::vector<POINT> points(Path().GetPoints(), Path().GetPoints() + Path().GetCount());
            EXPECT_EQ(m_curve->TrackCommand(nId), 6) << c.name << " " << nId;
            ASSERT_EQ(Path().GetCount(), 6);
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(Path().GetPoints()[i].x, points[static_cast<size_t>(i)].x) << c.name;
                EXPECT_EQ(Path().GetPoints()[i].y, points[static_cast<size_t>(i)].y) << c.name;
            }
        }
    }
}

} // namespace

namespace {

LRESULT CALLBACK plainWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hWnd, message, wParam, lParam);
}

} // namespace

// The same editing on a window of the screen: the feedback drawn on the window's device
// context and drawn again leaves the window's pixels as they were.
TEST(CurveTrackerOnAWindow, FeedbackDrawnTwiceLeavesTheWindowsPixels)
{
    constexpr int kSize = 64;
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = plainWindowProc;
    windowClass.lpszClassName = "TrackerTestWindow";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    HWND hWnd = CreateWindowEx(0, "TrackerTestWindow", "", WS_POPUP | WS_VISIBLE, 20, 30, kSize, kSize, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HDC hdc = GetDC(hWnd);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            SetPixel(hdc, x, y, (x / 4 + y / 3) % 2 ? RGB(200, 40 + x, 10) : RGB(0, 0, 90 + y));
    auto pixels = [&] {
        std::vector<COLORREF> all;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                all.push_back(GetPixel(hdc, x, y));
        return all;
    };
    const std::vector<COLORREF> before = pixels();

    ScaledDC* pDC = SdcAttachDC(hdc);
    SdcResetMapping(pDC);
    SdcSetWindowExt(pDC, 10, -10, nullptr);
    SdcSetViewportExt(pDC, 1, 1, nullptr);
    SdcSetViewportOrg(pDC, 0, kSize, nullptr);
    auto* pPath = new WPath;
    pPath->MoveTo(50, 50);
    pPath->LineTo(300, 80);
    pPath->CurveTo(550, 300, 450, 500, 300, 550);
    WGeoCurve curve(pPath);
    curve.CreateTracker();
    curve.TrackDrawFeedback(pDC);
    EXPECT_NE(pixels(), before);
    ASSERT_EQ(curve.TrackMouseDown(pDC, 0, 302, 78), 1);
    EXPECT_EQ(curve.TrackDrag(pDC, 302, 78, 350, 120), 1);
    EXPECT_EQ(curve.TrackMouseUp(pDC), 1);
    curve.TrackDrawFeedback(pDC);
    EXPECT_EQ(pixels(), before);
    curve.DestroyTracker();
    SdcDetachDC(pDC);
    ReleaseDC(hWnd, hdc);
    DestroyWindow(hWnd);
    UnregisterClass("TrackerTestWindow", nullptr);
}
