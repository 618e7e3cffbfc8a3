// The Bezier tool on a headless slide view, driven by injected clicks, drags and keys: clicks
// make a polyline written first as a new object and then as the selected object's geometry,
// a press-drag pulls out coupled handles, Shift and Tab change the coupling, a click on the
// first node closes the curve, an open curve selected beforehand is continued, and Escape
// takes a press back with the document and the screen as before it.
#include "tests/tools/pagetooltest.h"

#include "foundation/crv.h"
#include "graphics/geocurve.h"
#include "views/showtool.h"
#include "views/toolids.h"

#include <cmath>
#include <functional>

namespace viewtest {
namespace {

class BezierToolTest : public PageToolTest {
protected:
    void SetUp() override
    {
        PageToolTest::SetUp();
        if (HasFatalFailure())
            return;
        m_nChildren = restart();
    }
    // The curve the tool wrote: the first frame added to the slide.
    CFrame* written()
    {
        return m_pSlide->GetChildCount() > m_nChildren ? m_pSlide->GetChildAt(m_nChildren) : nullptr;
    }
    std::unique_ptr<WPath> writtenPath()
    {
        CFrame* pFrame = written();
        return pFrame ? PathOf(pFrame) : nullptr;
    }
    void withKey(int vk, const std::function<void()>& action)
    {
        key(vk, true);
        action();
        key(vk, false);
    }
    // The tool picked afresh over an empty selection; the slide's frame count then.
    int restart()
    {
        m_pView->GetSelection()->DeselectAll(1);
        command(ID_SELECT_TOOL);
        command(ID_TOOL_BEZIER);
        return m_pSlide->GetChildCount();
    }
    static BYTE kinds(const WPath& path, int i) { return CrvNodeKind(path.GetTypes()[i]); }
    static int coupling(const WPath& path, int i)
    {
        return (path.GetTypes()[i] & NodeContinuityMask) >> 4;
    }

    int m_nChildren = 0;
    const POINT m_p1{200, 300};
    const POINT m_p2{300, 300};
    const POINT m_p3{400, 250};
};

TEST_F(BezierToolTest, ClicksMakeAPolylineWrittenAtEveryReleaseAsOneUndoStep)
{
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolBezier);
    const std::vector<BYTE> empty = storedBytes();
    // A single node writes nothing.
    click(m_p1);
    EXPECT_EQ(written(), nullptr);
    click(m_p2);
    ASSERT_NE(written(), nullptr);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE);
    const std::vector<BYTE> twoNodes = storedBytes();
    click(m_p3);
    EXPECT_EQ(m_pSlide->GetChildCount(), m_nChildren + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    std::unique_ptr<WPath> pPath = writtenPath();
    ASSERT_TRUE(pPath);
    ASSERT_EQ(pPath->GetCount(), 3);
    const POINT expected[3] = {world(m_p1), world(m_p2), world(m_p3)};
    const BYTE expectedKinds[3] = {NodeMoveTo, NodeLineTo, NodeLineTo};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pPath->GetPoints()[i].x, expected[i].x) << i;
        EXPECT_EQ(pPath->GetPoints()[i].y, expected[i].y) << i;
        EXPECT_EQ(kinds(*pPath, i), expectedKinds[i]) << i;
    }
    expectUndoRedo(twoNodes, "third node");
    command(ID_EDIT_UNDO);
    expectUndoRedo(empty, "new curve");
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(BezierToolTest, APressDragPullsOutMirroredHandlesAndCtrlTurnsThemInFifteenDegreeSteps)
{
    struct Case {
        const char* name;
        bool bCtrl;
        POINT offset; // of the drag from the second node, device pixels
    };
    const Case cases[] = {
        {"free", false, {40, -20}},
        {"constrained", true, {40, -13}},
    };
    for (const Case& c : cases) {
        const int nBefore = restart();
        click(m_p1);
        auto pressDrag = [&] {
            drag({m_p2, {m_p2.x + c.offset.x / 2, m_p2.y + c.offset.y / 2},
                  {m_p2.x + c.offset.x, m_p2.y + c.offset.y}});
        };
        if (c.bCtrl)
            withKey(VK_CONTROL, pressDrag);
        else
            pressDrag();
        ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1) << c.name;
        std::unique_ptr<WPath> pPath = PathOf(m_pSlide->GetChildAt(nBefore));
        ASSERT_TRUE(pPath) << c.name;
        // The first segment became a curve; the pulled handle (kept by the tool for the next
        // segment) is mirrored by the curve's second control point.
        ASSERT_EQ(pPath->GetCount(), 4) << c.name;
        EXPECT_EQ(kinds(*pPath, 3), NodeCurveTo) << c.name;
        EXPECT_EQ(coupling(*pPath, 3), 2) << c.name;
        const POINT node = world(m_p2);
        const POINT control = pPath->GetPoints()[2];
        const POINT handle{2 * node.x - control.x, 2 * node.y - control.y};
        if (c.bCtrl) {
            const double degrees = std::atan2(static_cast<double>(handle.y - node.y),
                                              static_cast<double>(handle.x - node.x)) *
                                   180.0 / 3.14159265358979;
            const double steps = degrees / 15.0;
            EXPECT_NEAR(steps, std::round(steps), 0.02) << degrees;
        } else {
            const POINT pulled = world(POINT{m_p2.x + c.offset.x, m_p2.y + c.offset.y});
            EXPECT_LE(std::abs(handle.x - pulled.x), pixel()) << c.name;
            EXPECT_LE(std::abs(handle.y - pulled.y), pixel()) << c.name;
        }
    }
}

// A two-handled node (a press after a curve segment) dragged with Shift starts independent;
// each Tab during the drag moves its coupling on: 0, 2, 1, 0.
TEST_F(BezierToolTest, ShiftGivesIndependentHandlesAndTabCyclesTheCoupling)
{
    struct Case {
        int nTabs;
        int nCoupling;
    };
    const Case cases[] = {{0, 0}, {1, 2}, {2, 1}, {3, 0}};
    for (const Case& c : cases) {
        const int nBefore = restart();
        click(m_p1);
        drag({m_p2, {m_p2.x + 20, m_p2.y}, {m_p2.x + 40, m_p2.y}});
        key(VK_SHIFT, true);
        drag({m_p3, {m_p3.x + 20, m_p3.y - 10}, {m_p3.x + 40, m_p3.y - 20}}, false);
        key(VK_SHIFT, false);
        for (int i = 0; i < c.nTabs; ++i) {
            key(VK_TAB, true);
            key(VK_TAB, false);
        }
        MouseMoveTo(m_hView, m_p3.x + 41, m_p3.y - 21);
        Pump();
        MouseRelease(m_hView, m_p3.x + 41, m_p3.y - 21);
        Pump();
        std::unique_ptr<WPath> pPath = PathOf(m_pSlide->GetChildAt(nBefore));
        ASSERT_TRUE(pPath) << c.nTabs;
        ASSERT_EQ(pPath->GetCount(), 7) << c.nTabs;
        EXPECT_EQ(coupling(*pPath, 6), c.nCoupling) << c.nTabs;
        if (c.nCoupling == 2) {
            // Mirrored: the incoming control is the pulled handle turned about the node.
            const POINT node = pPath->GetPoints()[6];
            const POINT in = pPath->GetPoints()[5];
            const POINT pulled = world(POINT{m_p3.x + 41, m_p3.y - 21});
            EXPECT_LE(std::abs(2 * node.x - in.x - pulled.x), pixel());
            EXPECT_LE(std::abs(2 * node.y - in.y - pulled.y), pixel());
        }
    }
}

TEST_F(BezierToolTest, AClickOnTheFirstNodeClosesTheCurveAndTheNextClickStartsANewOne)
{
    click(m_p1);
    click(m_p2);
    click(m_p3);
    click(POINT{m_p1.x + 2, m_p1.y - 1});
    std::unique_ptr<WPath> pPath = writtenPath();
    ASSERT_TRUE(pPath);
    ASSERT_EQ(pPath->GetCount(), 4);
    EXPECT_TRUE(pPath->GetTypes()[0] & NodeClosed);
    EXPECT_TRUE(pPath->GetTypes()[3] & NodeClosed);
    EXPECT_EQ(pPath->GetPoints()[3].x, pPath->GetPoints()[0].x);
    EXPECT_EQ(pPath->GetPoints()[3].y, pPath->GetPoints()[0].y);
    EXPECT_EQ(m_pView->GetSelection()->GetChildCount(), 0);
    click(POINT{250, 150});
    click(POINT{350, 150});
    EXPECT_EQ(m_pSlide->GetChildCount(), m_nChildren + 2);
    std::unique_ptr<WPath> pClosed = writtenPath();
    ASSERT_TRUE(pClosed);
    EXPECT_EQ(pClosed->GetCount(), 4);
}

// The segment the tool keeps ahead of a shaped node ends on that node but draws no mark of
// its own there: the current node shows only its own mark. A hollow square one pixel larger,
// drawn over it inverted, would otherwise ring the node. The node is shaped by a press-drag
// (an appended segment) and by a click after a curve segment (a mirrored one).
TEST_F(BezierToolTest, TheSegmentKeptAheadOfTheCurrentNodeDrawsNoMarkOnIt)
{
    struct Case {
        const char* name;
        bool bClickAfterCurve;
    };
    const Case cases[] = {{"pulled out", false}, {"mirrored", true}};
    for (const Case& c : cases) {
        restart();
        click(m_p1);
        drag({m_p2, {m_p2.x + 20, m_p2.y - 10}, {m_p2.x + 40, m_p2.y - 20}});
        POINT node = m_p2;
        if (c.bClickAfterCurve) {
            // A press-drag shapes the third node's handles; a click on that node then begins
            // again from it, with a segment ahead that mirrors the incoming handle.
            drag({m_p3, {m_p3.x + 20, m_p3.y + 10}, {m_p3.x + 40, m_p3.y + 20}});
            click(m_p3);
            node = m_p3;
        }
        // The pixels four away from the node all round, with the tool's marks shown and hidden.
        std::vector<POINT> ring;
        for (int d = -4; d <= 4; ++d)
            ring.insert(ring.end(), {{node.x + d, node.y - 4}, {node.x + d, node.y + 4},
                                     {node.x - 4, node.y + d}, {node.x + 4, node.y + d}});
        std::vector<COLORREF> shown;
        for (POINT p : ring)
            shown.push_back(PixelAtDevice(m_pView, p));
        m_pView->ToggleEditorFeedback();
        int nChanged = 0;
        for (size_t i = 0; i < ring.size(); ++i)
            nChanged += shown[i] != PixelAtDevice(m_pView, ring[i]);
        m_pView->ToggleEditorFeedback();
        // Only where the curve and the handle lines cross the ring.
        EXPECT_LE(nChanged, 8) << c.name;
    }
}

// Shift-clicking the current curve end drops the mirrored segment the tool keeps ahead of it,
// so the next node is joined by a line; without Shift the same click keeps a curve.
TEST_F(BezierToolTest, AShiftClickOnTheCurrentEndMakesTheNextSegmentStraight)
{
    for (bool bShift : {true, false}) {
        const int nBefore = restart();
        click(m_p1);
        drag({m_p2, {m_p2.x + 20, m_p2.y - 5}, {m_p2.x + 40, m_p2.y - 10}});
        if (bShift)
            withKey(VK_SHIFT, [&] { click(POINT{m_p2.x + 1, m_p2.y}); });
        else
            click(POINT{m_p2.x + 1, m_p2.y});
        click(m_p3);
        std::unique_ptr<WPath> pPath = PathOf(m_pSlide->GetChildAt(nBefore));
        ASSERT_TRUE(pPath) << bShift;
        const int nLast = pPath->GetCount() - 1;
        EXPECT_EQ(kinds(*pPath, nLast), bShift ? NodeLineTo : NodeCurveTo) << bShift;
        EXPECT_EQ(pPath->GetPoints()[nLast].x, world(m_p3).x) << bShift;
    }
}

TEST_F(BezierToolTest, AnOpenCurveSelectedIsContinuedFromItsEndAndAClosedOneIsLeft)
{
    // An open curve of two nodes.
    click(m_p1);
    click(m_p2);
    CFrame* pCurve = written();
    ASSERT_NE(pCurve, nullptr);
    command(ID_SELECT_TOOL);
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->DeselectAll(1);
    pSelection->Select(pCurve, 0, 1, 0);
    command(ID_TOOL_BEZIER);
    EXPECT_EQ(pSelection->GetChildCount(), 1);
    const std::vector<BYTE> before = storedBytes();
    // A click on its end and one beyond it add a node to the same object.
    click(m_p2);
    click(m_p3);
    EXPECT_EQ(m_pSlide->GetChildCount(), m_nChildren + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    std::unique_ptr<WPath> pPath = writtenPath();
    ASSERT_TRUE(pPath);
    ASSERT_EQ(pPath->GetCount(), 3);
    EXPECT_EQ(pPath->GetPoints()[2].x, world(m_p3).x);
    expectUndoRedo(before, "continued");

    // Closed, it cannot be continued: the selection goes.
    click(POINT{m_p1.x + 1, m_p1.y + 1});
    command(ID_SELECT_TOOL);
    pSelection->DeselectAll(1);
    pSelection->Select(pCurve, 0, 1, 0);
    command(ID_TOOL_BEZIER);
    EXPECT_EQ(pSelection->GetChildCount(), 0);
}

TEST_F(BezierToolTest, EscapeDuringAHandleDragTakesThePressBack)
{
    click(m_p1);
    click(m_p2);
    Pump();
    const std::vector<BYTE> before = storedBytes();
    const std::vector<COLORREF> screen = pixels();
    drag({m_p3, {m_p3.x + 20, m_p3.y}, {m_p3.x + 40, m_p3.y + 10}}, false);
    key(VK_ESCAPE, true);
    key(VK_ESCAPE, false);
    EXPECT_EQ(pixels(), screen);
    EXPECT_EQ(::GetCapture(), nullptr);
    MouseRelease(m_hView, m_p3.x + 40, m_p3.y + 10);
    Pump();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(pixels(), screen);
    // The curve goes on from the node current before the press.
    const POINT next{m_p3.x, m_p3.y + 60};
    click(next);
    std::unique_ptr<WPath> pPath = writtenPath();
    ASSERT_TRUE(pPath);
    ASSERT_EQ(pPath->GetCount(), 3);
    EXPECT_EQ(pPath->GetPoints()[2].x, world(next).x);
    EXPECT_EQ(pPath->GetPoints()[2].y, world(next).y);
}

} // namespace
} // namespace viewtest
