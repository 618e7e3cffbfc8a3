// The handle scaling tool: its factors and anchor for each handle and key, and a gesture on a
// slide view that scales the selection as one undo step, or, cancelled, changes nothing.
#include "tests/tools/pagetooltest.h"

#include "tools/scaletool.h"
#include "views/pagehandles.h"
#include "views/showtool.h"

#include <cmath>

namespace viewtest {
namespace {

TEST(ScaleToolTest, FactorsAndAnchorFollowTheHandleAndTheKeys)
{
    const RECT square{0, 100, 100, 0};
    struct Case {
        const char* name;
        int nHandle;
        POINT press;
        POINT to;
        UINT nFlags;
        int bProportionalRule;
        BOOL bChange;
        double sx, sy;
        POINT anchor;
    };
    const Case cases[] = {
        {"bottom-right corner", 5, {100, 0}, {150, -50}, 0, 0, TRUE, 1.5, 1.5, {0, 100}},
        {"whole numbers still apply", 5, {100, 0}, {150, -50}, MK_CONTROL, 0, TRUE, 1.0, 1.0, {0, 100}},
        {"corner keeps proportions", 3, {100, 100}, {200, 150}, 0, 0, TRUE, 1.5, 1.5, {0, 0}},
        {"free corner with rule 1", 3, {100, 100}, {200, 150}, 0, 1, TRUE, 2.0, 1.5, {0, 0}},
        // Ctrl is both the whole-number and the proportional key: 2 and 1, then the smaller.
        {"rule 1 with Ctrl", 3, {100, 100}, {200, 150}, MK_CONTROL, 1, TRUE, 1.0, 1.0, {0, 0}},
        {"rule 1 with Ctrl, larger", 3, {100, 100}, {350, 420}, MK_CONTROL, 1, TRUE, 3.0, 3.0, {0, 0}},
        {"right edge about the centre", 4, {100, 50}, {150, 80}, MK_SHIFT, 0, TRUE, 2.0, 1.0, {50, 0}},
        {"top edge", 2, {50, 100}, {80, 300}, 0, 0, TRUE, 1.0, 3.0, {100, 0}},
        {"mirror by the left edge", 8, {0, 50}, {200, 50}, 0, 0, TRUE, -1.0, 1.0, {100, 100}},
        {"no handle", 0, {100, 0}, {150, -50}, 0, 0, FALSE, 1.0, 1.0, {0, 0}},
        {"back where it was", 5, {100, 0}, {100, 0}, 0, 0, FALSE, 1.0, 1.0, {0, 0}},
        {"onto the anchor", 4, {100, 50}, {0, 50}, 0, 0, FALSE, 1.0, 1.0, {0, 0}},
    };
    for (const Case& c : cases) {
        double sx = 0, sy = 0;
        POINT anchor{-1, -1};
        EXPECT_EQ(CScaleTool::ComputeScale(square, c.nHandle, c.press, c.to, c.nFlags, c.bProportionalRule,
                                           &sx, &sy, &anchor),
                  c.bChange)
            << c.name;
        if (!c.bChange)
            continue;
        EXPECT_DOUBLE_EQ(sx, c.sx) << c.name;
        EXPECT_DOUBLE_EQ(sy, c.sy) << c.name;
        EXPECT_EQ(anchor.x, c.anchor.x) << c.name;
        EXPECT_EQ(anchor.y, c.anchor.y) << c.name;
    }
    // A selection of no height gives finite factors.
    double sx = 0, sy = 0;
    POINT anchor{};
    ASSERT_TRUE(CScaleTool::ComputeScale(RECT{0, 50, 100, 50}, 5, POINT{100, 50}, POINT{200, 40}, 0, 1, &sx,
                                         &sy, &anchor));
    EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
}

// Every press lands on the handle the test names.
class HandleHelper : public CToolHelper {
public:
    int HandleAt(POINT* /*pPoint*/, CShowView* /*pView*/) override { return m_nHandle; }
    int m_nHandle = 5;
};

class HandleScaleTool : public CScaleTool {
public:
    HandleScaleTool(HandleHelper* pHelper) : CScaleTool(0) { m_pHelper = pHelper; }
    // The view's own helper (none) must not replace the test's.
    int SetHelper(CShowView* /*pView*/) override { return 1; }
};

class ScaleGestureTest : public PageToolTest {
protected:
    void push()
    {
        auto* pTool = new HandleScaleTool(&m_helper);
        ASSERT_TRUE(m_pView->PushTool(pTool));
        pTool->SetToolType(ToolScale);
        pTool->Activate(m_pView);
    }
    HandleHelper m_helper;
};

TEST_F(ScaleGestureTest, AHandleDragScalesTheSelectionAsOneStep)
{
    selectShape();
    const std::vector<BYTE> before = storedBytes();
    push();
    // The bottom-right handle, dragged half the shape's size further out.
    const POINT corner = device(POINT{kShapeRect.right, kShapeRect.bottom});
    const LONG w = kShapeRect.right - kShapeRect.left;
    const LONG h = kShapeRect.top - kShapeRect.bottom;
    const POINT to = device(POINT{kShapeRect.right + w / 2, kShapeRect.bottom - h / 2});
    drag({corner, {(corner.x + to.x) / 2, (corner.y + to.y) / 2}, to});
    const WorldRect r = rectOf(m_pShape);
    EXPECT_NEAR(r.left, kShapeRect.left, pixel());
    EXPECT_NEAR(r.top, kShapeRect.top, pixel());
    EXPECT_NEAR(r.right, kShapeRect.right + w / 2, 3 * pixel());
    EXPECT_NEAR(r.bottom, kShapeRect.bottom - h / 2, 3 * pixel());
    EXPECT_EQ(CurrentUndoName(m_pDoc), 203u);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);
    expectUndoRedo(before, "scale");
}

TEST_F(ScaleGestureTest, EscapeAndAPressOnNoHandleChangeNothing)
{
    selectShape();
    const std::vector<BYTE> before = storedBytes();
    const std::vector<COLORREF> screen = pixels();
    const POINT corner = device(POINT{kShapeRect.right, kShapeRect.bottom});
    push();
    drag({corner, {corner.x + 30, corner.y + 20}, {corner.x + 60, corner.y + 40}}, false);
    key(VK_ESCAPE, true);
    key(VK_ESCAPE, false);
    EXPECT_EQ(pixels(), screen);
    MouseRelease(m_hView, corner.x + 60, corner.y + 40);
    Pump();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);

    m_helper.m_nHandle = 0;
    push();
    drag({corner, {corner.x + 60, corner.y + 40}});
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(pixels(), screen);
}

// The handle of a device point around a device rectangle: the corners and the edges' middles
// clockwise from the top-left, a few pixels either way; none elsewhere.
TEST(PageHandleHelperTest, HandlesAreNumberedClockwiseFromTheTopLeft)
{
    const RECT r{100, 50, 300, 150};
    struct Case {
        POINT p;
        int nHandle;
    };
    const Case cases[] = {{{100, 50}, 1}, {{200, 50}, 2}, {{300, 50}, 3}, {{300, 100}, 4},  {{300, 150}, 5},
                          {{200, 150}, 6}, {{100, 150}, 7}, {{100, 100}, 8}, {{104, 46}, 1}, {{296, 154}, 5},
                          {{105, 50}, 0},  {{200, 100}, 0}, {{150, 50}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CPageHandleHelper::HandleOf(r, c.p), c.nHandle) << c.p.x << "," << c.p.y;
}

// The scale tool as the view makes it: the view names the handle under the press, so a drag
// from the selection's top-left corner scales it about the bottom-right corner in one step, and
// one from its right edge scales its width alone.
TEST_F(ScaleGestureTest, TheViewNamesTheHandleOfAPressAndTheToolScalesByIt)
{
    const LONG w = kShapeRect.right - kShapeRect.left;
    const LONG h = kShapeRect.top - kShapeRect.bottom;
    struct Case {
        const char* name;
        POINT from; // world
        POINT to;
        WorldRect expected;
    };
    const Case cases[] = {
        {"top-left corner, proportions kept", {kShapeRect.left, kShapeRect.top},
         {kShapeRect.left - w / 2, kShapeRect.top + h / 2},
         {kShapeRect.left - w / 2, kShapeRect.top + h / 2, kShapeRect.right, kShapeRect.bottom}},
        {"right edge", {kShapeRect.right, (kShapeRect.top + kShapeRect.bottom) / 2},
         {kShapeRect.right + w, (kShapeRect.top + kShapeRect.bottom) / 2},
         {kShapeRect.left, kShapeRect.top, kShapeRect.right + w, kShapeRect.bottom}},
    };
    for (const Case& c : cases) {
        selectShape();
        const std::vector<BYTE> before = storedBytes();
        ASSERT_NE(CreateTool(m_pView, ToolScale, 0), nullptr) << c.name;
        const POINT from = device(c.from);
        const POINT to = device(c.to);
        drag({from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to});
        const WorldRect r = rectOf(m_pShape);
        EXPECT_NEAR(r.left, c.expected.left, 3 * pixel()) << c.name;
        EXPECT_NEAR(r.top, c.expected.top, 3 * pixel()) << c.name;
        EXPECT_NEAR(r.right, c.expected.right, 3 * pixel()) << c.name;
        EXPECT_NEAR(r.bottom, c.expected.bottom, 3 * pixel()) << c.name;
        EXPECT_EQ(CurrentUndoName(m_pDoc), 203u) << c.name;
        EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect) << c.name;
        // Undo gives the shape back exactly as it was stored, matrix and all.
        command(ID_EDIT_UNDO);
        EXPECT_EQ(storedBytes(), before) << c.name;
    }
}

} // namespace
} // namespace viewtest
