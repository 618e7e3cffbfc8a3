// The page views' select and shape tools driven by injected mouse and keys on a headless slide
// view: shapes of the dragged size, moves, scales, rotations and skews of the selection with
// snapping off and on, each one undo step that undo and redo take back and forth to the same
// stored bytes; Escape and a lost capture end a drag with the document and the screen as they
// were before it.
#include "tests/tools/pagetooltest.h"

#include "tests/support/dialogowner.h"
#include "tests/support/input.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/guideline.h"
#include "document/matrix.h"
#include "document/pageframe.h"
#include "objects/objectkind.h"
#include "document/showcntritem.h"
#include "foundation/crv.h"
#include "graphics/curvetracker.h"
#include "graphics/geocurve.h"
#include "graphics/geoellipse.h"
#include "graphics/geopolygon.h"
#include "graphics/georect.h"
#include "graphics/geostar.h"
#include "graphics/graphicobject.h"
#include "graphics/path.h"
#include "objects/drawobject.h"
#include "objects/minidrawobject.h"
#include "document/oleobject.h"
#include "objects/templateobject.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/ole/storage.h"
#include "platform/window/testhooks.h"
#include "foundation/res.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "platform/window/display.h"
#include "tools/editor/shapeedittool.h"
#include "tools/pagesites.h"
#include "views/showtool.h"
#include "views/toolids.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace viewtest {
namespace {

TEST_F(PageToolTest, TheViewStartsWithTheSelectToolAndCommandsPickTheShapeTools)
{
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);
    command(ID_TOOL_STAR);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolStar);
    EXPECT_EQ(m_pView->GetDocumentSite()->GetToolType(), ToolStar);
    EXPECT_EQ(CommandState(m_pView, ID_TOOL_STAR).m_nCheck, 1);
    EXPECT_EQ(CommandState(m_pView, ID_SELECT_TOOL).m_nCheck, 0);
    command(ID_SELECT_TOOL);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);
    // The shape edit tool edits one object: a selection of more is cleared first.
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->Select(m_pSlide->GetChildAt(0), 1, 1, 1);
    pSelection->Select(m_pSlide->GetChildAt(1), 1, 1, 1);
    command(ID_TOOL_SHAPE_EDIT);
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolShapeEdit);
    EXPECT_EQ(pSelection->GetChildCount(), 0);
}

TEST_F(PageToolTest, ShapeToolsDrawTheDraggedShapeAsOneUndoStep)
{
    struct Case {
        const char* name;
        UINT nCommand;
        CRuntimeClass* pGeometry;
        bool bFillsRect; // a star's points reach the top only
    };
    const Case cases[] = {
        {"rectangle", ID_TOOL_RECTANGLE, RUNTIME_CLASS(WGeoRect), true},
        {"ellipse", ID_TOOL_ELLIPSE, RUNTIME_CLASS(WGeoEllipse), true},
        {"star", ID_TOOL_STAR, RUNTIME_CLASS(WGeoStar), false},
    };
    for (const Case& c : cases) {
        command(c.nCommand);
        const std::vector<BYTE> before = storedBytes();
        const int nChildren = m_pSlide->GetChildCount();
        // Dragged from lower right to upper left: the same shape as the other way round.
        const POINT from{400, 300};
        const POINT to{300, 220};
        const std::vector<COLORREF> blank = pixels();
        drag({from, {350, 260}, to});
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1) << c.name;
        const std::vector<COLORREF> drawn = pixels();
        EXPECT_NE(drawn, blank) << c.name;
        CFrame* pNew = m_pSlide->GetChildAt(nChildren);
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pNew);
        ASSERT_NE(pFrame, nullptr) << c.name;
        auto* pObject =
            dynamic_cast<WGraphicObject*>(pFrame->GetContent()->GetGraphicObject());
        ASSERT_NE(pObject, nullptr) << c.name;
        EXPECT_TRUE(pObject->IsGeometryKindOf(c.pGeometry)) << c.name;
        const POINT topLeft = world(to);
        const POINT bottomRight = world(from);
        const WorldRect r = rectOf(pNew);
        EXPECT_EQ(r.top, topLeft.y) << c.name;
        if (c.bFillsRect) {
            EXPECT_EQ(r.left, topLeft.x) << c.name;
            EXPECT_EQ(r.right, bottomRight.x) << c.name;
            EXPECT_EQ(r.bottom, bottomRight.y) << c.name;
        } else {
            EXPECT_GE(r.left, topLeft.x) << c.name;
            EXPECT_LE(r.right, bottomRight.x) << c.name;
            EXPECT_GE(r.bottom, bottomRight.y) << c.name;
            EXPECT_GT(r.right - r.left, (bottomRight.x - topLeft.x) / 2) << c.name;
        }
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE) << c.name;
        // The tool stays until another is picked.
        EXPECT_NE(GetCurrentToolType(m_pView), ToolPageSelect) << c.name;
        // Undo takes the shape off the screen and redo puts it back.
        command(ID_EDIT_UNDO);
        EXPECT_EQ(pixels(), blank) << c.name;
        command(ID_EDIT_REDO);
        EXPECT_EQ(pixels(), drawn) << c.name;
        expectUndoRedo(before, c.name);
    }
}

// The toolbox's line and shape flyout buttons have no command of their own in the view: they
// must still be enabled there, or the toolbox cannot pick a drawing tool.
TEST_F(PageToolTest, TheToolboxFlyoutsAreEnabledAndCheckedWhileOneOfTheirToolsIsCurrent)
{
    struct Case {
        UINT nTool;
        int nShapesChecked;
        int nLinesChecked;
    };
    const Case cases[] = {
        {ID_TOOL_RECTANGLE, 1, 0}, {ID_TOOL_ELLIPSE, 1, 0}, {ID_TOOL_STAR, 1, 0},
        {ID_TOOL_FREEHAND, 0, 1},  {ID_TOOL_BEZIER, 0, 1},   {ID_TOOL_SHAPE_EDIT, 0, 0},
        {ID_SELECT_TOOL, 0, 0},
    };
    for (const Case& c : cases) {
        command(c.nTool);
        const StateCmdUI shapes = CommandState(m_pView, ID_FLYOUT_SHAPE_TOOLS);
        const StateCmdUI lines = CommandState(m_pView, ID_FLYOUT_LINE_TOOLS);
        EXPECT_EQ(shapes.m_bEnabled, TRUE) << c.nTool;
        EXPECT_EQ(lines.m_bEnabled, TRUE) << c.nTool;
        EXPECT_EQ(shapes.m_nCheck, c.nShapesChecked) << c.nTool;
        EXPECT_EQ(lines.m_nCheck, c.nLinesChecked) << c.nTool;
    }
}

TEST_F(PageToolTest, AClickWithTheShapeToolMakesNothing)
{
    command(ID_TOOL_RECTANGLE);
    const std::vector<BYTE> before = storedBytes();
    drag({{300, 300}, {304, 303}});
    EXPECT_EQ(storedBytes(), before);
}

TEST_F(PageToolTest, WithGridSnapANewRectangleLiesOnTheGrid)
{
    m_pDoc->m_bSnapToGrid = 1;
    command(ID_TOOL_RECTANGLE);
    const int nChildren = m_pSlide->GetChildCount();
    drag({{301, 203}, {350, 250}, {397, 289}});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    const WorldRect r = rectOf(m_pSlide->GetChildAt(nChildren));
    for (LONG v : {r.left, r.top, r.right, r.bottom})
        EXPECT_EQ(v % 127000, 0) << v;
}

// Select All draws the handles around everything on the slide, as a full repaint does.
TEST_F(PageToolTest, SelectAllShowsTheHandlesOfTheWholeSelection)
{
    for (const bool bOneSelected : {true, false}) {
        if (bOneSelected) {
            selectShape();
        } else {
            m_pView->GetSelection()->DeselectAll(1);
            Pump();
        }
        const std::vector<COLORREF> before = pixels();
        command(ID_EDIT_SELECT_ALL);
        ASSERT_EQ(m_pView->GetSelection()->GetChildCount(), m_pSlide->GetChildCount());
        ASSERT_GT(m_pSlide->GetChildCount(), 1);
        const std::vector<COLORREF> shown = pixels();
        EXPECT_NE(shown, before) << bOneSelected;
        m_pView->Invalidate(TRUE);
        Pump();
        EXPECT_EQ(shown, pixels()) << bOneSelected;
    }
}

// A selection changed by another tool takes the select tool's inverted handles with it: the
// text tool clicked into the title after Select All leaves no handles of the old selection.
TEST_F(PageToolTest, TheTextToolLeavesNoHandlesOfTheSelectionBefore)
{
    command(ID_EDIT_SELECT_ALL);
    command(ID_TOOL_TEXT);
    click(device(POINT{(kTitleRect.left + kTitleRect.right) / 2, (kTitleRect.top + kTitleRect.bottom) / 2}));
    const std::vector<COLORREF> shown = pixels();
    m_pView->Invalidate(TRUE);
    Pump();
    const std::vector<COLORREF> again = pixels();
    EXPECT_EQ(shown, again);
}

TEST_F(PageToolTest, TheSelectToolMovesTheSelectionWithAndWithoutSnapping)
{
    for (int bSnap : {0, 1}) {
        m_pDoc->m_bSnapToGrid = bSnap;
        selectShape();
        const std::vector<BYTE> before = storedBytes();
        const WorldRect old = rectOf(m_pShape);
        const POINT from = shapeCentre();
        const POINT to{from.x + 37, from.y + 23};
        drag({from, {from.x + 20, from.y + 10}, to});
        const WorldRect moved = rectOf(m_pShape);
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_MOVE) << bSnap;
        // Moving keeps the size.
        EXPECT_EQ(moved.right - moved.left, old.right - old.left) << bSnap;
        EXPECT_EQ(moved.top - moved.bottom, old.top - old.bottom) << bSnap;
        if (bSnap) {
            // A corner, the left-top or the right-bottom one, is on the grid up to the pixel
            // it was placed at.
            const auto offGrid = [](LONG v) {
                const LONG d = std::abs(v - (v / 127000) * 127000);
                return std::min(d, 127000 - d);
            };
            const bool bLeftTop = offGrid(moved.left) <= pixel() && offGrid(moved.top) <= pixel();
            const bool bRightBottom =
                offGrid(moved.right) <= pixel() && offGrid(moved.bottom) <= pixel();
            EXPECT_TRUE(bLeftTop || bRightBottom) << moved.left << ", " << moved.top;
        } else {
            const POINT delta{world(to).x - world(from).x, world(to).y - world(from).y};
            EXPECT_LE(std::abs(moved.left - old.left - delta.x), pixel());
            EXPECT_LE(std::abs(moved.top - old.top - delta.y), pixel());
        }
        expectUndoRedo(before, bSnap ? "move snapped" : "move");
        command(ID_EDIT_UNDO);
    }
}

TEST_F(PageToolTest, ACornerHandleScalesInProportionAboutTheOppositeCorner)
{
    for (int bSnap : {0, 1}) {
        m_pDoc->m_bSnapToGrid = bSnap;
        selectShape();
        const std::vector<BYTE> before = storedBytes();
        const WorldRect old = rectOf(m_pShape);
        // The bottom-right handle dragged to twice the width and three times the height.
        const POINT h = handle(5);
        const POINT topLeft = device(POINT{old.left, old.top});
        const POINT bottomRight = device(POINT{old.right, old.bottom});
        const POINT to{topLeft.x + 2 * (bottomRight.x - topLeft.x),
                       topLeft.y + 3 * (bottomRight.y - topLeft.y)};
        drag({h, {h.x + 10, h.y + 10}, to});
        const WorldRect scaled = rectOf(m_pShape);
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TRANSFORM) << bSnap;
        EXPECT_EQ(scaled.left, old.left) << bSnap;
        EXPECT_EQ(scaled.top, old.top) << bSnap;
        const LONG slack = bSnap ? 127000 : 4 * pixel();
        EXPECT_LE(std::abs((scaled.right - scaled.left) - 2 * (old.right - old.left)), slack);
        EXPECT_LE(std::abs((scaled.top - scaled.bottom) - 2 * (old.top - old.bottom)), slack);
        if (bSnap) {
            // The dragged corner snapped: one of its coordinates is on the grid.
            EXPECT_TRUE(scaled.right % 127000 == 0 || scaled.bottom % 127000 == 0);
        }
        expectUndoRedo(before, bSnap ? "scale snapped" : "scale");
        command(ID_EDIT_UNDO);
    }
}

TEST_F(PageToolTest, ASecondClickGivesRotateHandlesThatTurnAndSkew)
{
    struct Case {
        const char* name;
        int nHandle;
        POINT offset;
        LONG nUndo;
    };
    const Case cases[] = {
        {"corner turns", 3, {-40, -60}, IDS_UNDO_TURN},
        {"top edge skews", 2, {60, 0}, IDS_UNDO_SHEAR},
    };
    for (const Case& c : cases) {
        selectShape();
        // A click without dragging on the selection switches to the rotate handles.
        click(shapeCentre());
        const std::vector<BYTE> before = storedBytes();
        const WorldRect old = rectOf(m_pShape);
        const POINT h = handle(c.nHandle);
        drag({h, {h.x + c.offset.x / 2, h.y + c.offset.y / 2},
              {h.x + c.offset.x, h.y + c.offset.y}});
        EXPECT_EQ(CurrentUndoName(m_pDoc), c.nUndo) << c.name;
        const WorldRect turned = rectOf(m_pShape);
        EXPECT_GT(turned.right - turned.left, old.right - old.left) << c.name;
        expectUndoRedo(before, c.name);
        command(ID_EDIT_UNDO);
    }
}

// Turning and skewing follow the pointer's angle about the pivot and the grid does not bend
// them: the same drag stores the same shape with snapping on and off. In world units the turn
// keeps the centre and widens the bounds as the angle says; the skew keeps the bottom edge and
// the height and widens the bounds by the height times the angle's tangent.
TEST_F(PageToolTest, TurningAndSkewingFollowThePointerWithSnappingOnAndOff)
{
    constexpr double kPi = 3.14159265358979323846;
    struct Case {
        const char* name;
        int nHandle;
        POINT offset;
        bool bSkew;
    };
    const Case cases[] = {
        {"turn", 3, {-40, -60}, false},
        {"skew", 2, {60, 0}, true},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> stored[2];
        for (int bSnap : {0, 1}) {
            m_pDoc->m_bSnapToGrid = bSnap;
            selectShape();
            click(shapeCentre());
            const WorldRect old = rectOf(m_pShape);
            const LONG w = old.right - old.left;
            const LONG h = old.top - old.bottom;
            const POINT pivot = device(c.bSkew ? POINT{(old.left + old.right) / 2, old.bottom}
                                               : POINT{(old.left + old.right) / 2, (old.top + old.bottom) / 2});
            const POINT from = handle(c.nHandle);
            const POINT to{from.x + c.offset.x, from.y + c.offset.y};
            drag({from, {from.x + c.offset.x / 2, from.y + c.offset.y / 2}, to});
            // Tenths of a degree, as the tracker measures them on the screen.
            auto tenths = [&](POINT p) {
                return static_cast<int>(std::atan2(static_cast<double>(p.y - pivot.y),
                                                   static_cast<double>(p.x - pivot.x)) * 1800.0 / kPi);
            };
            const double angle = (tenths(to) - tenths(from)) * kPi / 1800.0;
            const WorldRect moved = rectOf(m_pShape);
            const LONG slack = 3 * pixel();
            if (c.bSkew) {
                EXPECT_EQ(moved.bottom, old.bottom) << c.name << bSnap;
                EXPECT_EQ(moved.top, old.top) << c.name << bSnap;
                EXPECT_NEAR(moved.right - moved.left, w + h * std::fabs(std::tan(angle)), slack) << c.name << bSnap;
            } else {
                EXPECT_NEAR(moved.left + moved.right, old.left + old.right, 2) << c.name << bSnap;
                EXPECT_NEAR(moved.top + moved.bottom, old.top + old.bottom, 2) << c.name << bSnap;
                EXPECT_NEAR(moved.right - moved.left, w * std::fabs(std::cos(angle)) + h * std::fabs(std::sin(angle)),
                            slack) << c.name << bSnap;
                EXPECT_NEAR(moved.top - moved.bottom, h * std::fabs(std::cos(angle)) + w * std::fabs(std::sin(angle)),
                            slack) << c.name << bSnap;
            }
            stored[bSnap] = storedBytes();
            command(ID_EDIT_UNDO);
        }
        EXPECT_EQ(stored[0], stored[1]) << c.name;
    }
    m_pDoc->m_bSnapToGrid = 0;
}

// Transforms by factors and angles that doubles do not hold exactly: undo and redo, twice
// over, must give back the very bytes, not a recomputation of them.
TEST_F(PageToolTest, UndoAndRedoOfOddTransformsGiveBackTheStoredBytes)
{
    struct Case {
        const char* name;
        int nHandle;
        bool bRotateHandles;
        POINT offset;
    };
    const Case cases[] = {
        {"corner scale", 5, false, {23, 17}},
        {"side scale", 4, false, {-13, 0}},
        {"turn", 3, true, {-37, -11}},
        {"skew", 2, true, {29, 0}},
    };
    for (const Case& c : cases) {
        selectShape();
        if (c.bRotateHandles)
            click(shapeCentre());
        const std::vector<BYTE> before = storedBytes();
        const POINT h = handle(c.nHandle);
        drag({h, {h.x + c.offset.x / 2 + 3, h.y + c.offset.y / 2 + 3},
              {h.x + c.offset.x, h.y + c.offset.y}});
        expectUndoRedo(before, c.name);
        command(ID_EDIT_UNDO);
        command(ID_SELECT_TOOL);
    }
}

TEST_F(PageToolTest, EscapeDuringADragLeavesTheDocumentAndTheScreenAsBefore)
{
    struct Case {
        const char* name;
        UINT nTool;
        bool bSelect;
        int nHandle; // 0: drag from the shape's centre
        bool bRotateHandles;
        bool bClickFirst = false; // a click, then the mouse moves with the button up
    };
    const Case cases[] = {
        // Moving the selection is a drag and drop, whose Escape framedragtool_test.cpp tries.
        {"drawing a rectangle", ID_TOOL_RECTANGLE, false, 0, false},
        {"drawing an ellipse", ID_TOOL_ELLIPSE, false, 0, false},
        {"drawing a star", ID_TOOL_STAR, false, 0, false},
        {"a freehand stroke", ID_TOOL_FREEHAND, false, 0, false},
        {"a freehand click line", ID_TOOL_FREEHAND, false, 0, false, true},
        {"scaling", ID_SELECT_TOOL, true, 5, false},
        {"turning", ID_SELECT_TOOL, true, 3, true},
        {"skewing", ID_SELECT_TOOL, true, 2, true},
        {"marquee", ID_SELECT_TOOL, false, -1, false},
    };
    for (const Case& c : cases) {
        command(ID_SELECT_TOOL);
        m_pView->GetSelection()->DeselectAll(1);
        Pump();
        if (c.bSelect)
            selectShape();
        if (c.bRotateHandles)
            click(shapeCentre());
        command(c.nTool);
        Pump();
        const std::vector<BYTE> before = storedBytes();
        const std::vector<COLORREF> screen = pixels();
        const POINT from = c.nHandle > 0 ? handle(c.nHandle)
                           : c.nHandle < 0 ? POINT{600, 400}
                                           : shapeCentre();
        if (c.bClickFirst) {
            click(from);
            MouseMoveTo(m_hView, from.x - 30, from.y - 20);
            MouseMoveTo(m_hView, from.x - 60, from.y - 40);
            Pump();
            ASSERT_EQ(::GetCapture(), m_hView) << c.name;
        } else {
            drag({from, {from.x - 30, from.y - 20}, {from.x - 60, from.y - 40}}, false);
        }
        // The drag shows its feedback, which Escape takes away.
        EXPECT_NE(pixels(), screen) << c.name;
        key(VK_ESCAPE, true);
        key(VK_ESCAPE, false);
        EXPECT_EQ(pixels(), screen) << c.name;
        MouseRelease(m_hView, from.x - 60, from.y - 40);
        Pump();
        EXPECT_EQ(storedBytes(), before) << c.name;
        EXPECT_EQ(pixels(), screen) << c.name;
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    }
}

TEST_F(PageToolTest, ALostCaptureEndsADragWithoutAChange)
{
    selectShape();
    const std::vector<BYTE> before = storedBytes();
    const std::vector<COLORREF> screen = pixels();
    // A scaling drag; a moving one is a drag and drop (framedragtool_test.cpp).
    const POINT from = handle(5);
    drag({from, {from.x + 30, from.y + 30}}, false);
    ::SetCapture(m_pFrame->GetSafeHwnd());
    Pump();
    EXPECT_EQ(pixels(), screen);
    ::ReleaseCapture();
    MouseRelease(m_hView, from.x + 30, from.y + 30);
    Pump();
    EXPECT_EQ(storedBytes(), before);
}

TEST_F(PageToolTest, AFreehandStrokeBecomesOneCurveAndClosesWhenItsEndsMeet)
{
    struct Case {
        const char* name;
        POINT end; // offset of the stroke's last point from its first
        bool bClosed;
    };
    const Case cases[] = {
        {"open", {120, 0}, false},
        {"ends 14 pixels apart close", {14, 14}, true},
        {"ends 15 pixels apart stay open", {15, 0}, false},
    };
    LONG nTop = 200;
    for (const Case& c : cases) {
        command(ID_TOOL_FREEHAND);
        const std::vector<BYTE> before = storedBytes();
        const int nChildren = m_pSlide->GetChildCount();
        // Out along an arc and back to the end point, away from the ends of the curves before
        // (a stroke from one of those would extend it).
        const POINT s{300, nTop};
        nTop += 100;
        drag({s, {s.x + 20, s.y - 30}, {s.x + 60, s.y - 50}, {s.x + 100, s.y - 30},
              {s.x + 80, s.y + 20}, {s.x + 40, s.y + 30}, {s.x + c.end.x, s.y + c.end.y}});
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1) << c.name;
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren));
        ASSERT_NE(pFrame, nullptr) << c.name;
        auto* pObject = dynamic_cast<WGraphicObject*>(pFrame->GetContent()->GetGraphicObject());
        ASSERT_NE(pObject, nullptr) << c.name;
        EXPECT_TRUE(pObject->IsGeometryKindOf(RUNTIME_CLASS(WGeoCurve))) << c.name;
        std::unique_ptr<WPath> pPath(pObject->CopyPath());
        ASSERT_TRUE(pPath && pPath->GetCount() >= 2) << c.name;
        const BYTE lastType = pPath->GetTypes()[pPath->GetCount() - 1];
        EXPECT_EQ((lastType & NodeClosed) != 0, c.bClosed) << c.name;
        // The curve starts where the stroke did.
        const POINT start = pPath->GetPoints()[0];
        EXPECT_LE(std::abs(start.x - world(s).x), pixel()) << c.name;
        EXPECT_LE(std::abs(start.y - world(s).y), pixel()) << c.name;
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE) << c.name;
        expectUndoRedo(before, c.name);
    }
}

TEST_F(PageToolTest, AFreehandClickStartsALineThatTheNextClickEnds)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{300, 300};
    click(s);
    EXPECT_EQ(m_pSlide->GetChildCount(), nChildren);
    // The line follows the pointer with the button up.
    MouseMoveTo(m_hView, s.x + 40, s.y + 10);
    Pump();
    MouseMoveTo(m_hView, s.x + 80, s.y + 20);
    Pump();
    click(POINT{s.x + 80, s.y + 20});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren));
    ASSERT_NE(pFrame, nullptr);
    auto* pObject = dynamic_cast<WGraphicObject*>(pFrame->GetContent()->GetGraphicObject());
    std::unique_ptr<WPath> pPath(pObject->CopyPath());
    ASSERT_EQ(pPath->GetCount(), 2);
    const POINT end = world(POINT{s.x + 80, s.y + 20});
    EXPECT_EQ(pPath->GetPoints()[0].x, world(s).x);
    EXPECT_EQ(pPath->GetPoints()[0].y, world(s).y);
    EXPECT_EQ(pPath->GetPoints()[1].x, end.x);
    EXPECT_EQ(pPath->GetPoints()[1].y, end.y);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// A gesture that starts on an open end of the curve just drawn extends that curve: the slide
// keeps its objects, the curve stays one open subpath from where it began, and the change is
// one undo step. The same holds after a switch of tools (the curve is still selected) and for
// a straight line.
TEST_F(PageToolTest, AStrokeFromAnOpenEndOfTheCurveExtendsItInOneStep)
{
    struct Case {
        const char* name;
        bool bSwitchTools;
        bool bLine;
    };
    const Case cases[] = {
        {"a stroke from the curve just drawn", false, false},
        {"a stroke after a switch of tools", true, false},
        {"a line from the curve just drawn", false, true},
    };
    LONG nTop = 150;
    for (const Case& c : cases) {
        command(ID_TOOL_FREEHAND);
        const int nChildren = m_pSlide->GetChildCount();
        const POINT s{150, nTop};
        nTop += 120;
        drag({s, {s.x + 30, s.y - 20}, {s.x + 60, s.y - 30}, {s.x + 90, s.y - 20}, {s.x + 120, s.y}});
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1) << c.name;
        auto* pObject = dynamic_cast<WGraphicObject*>(
            dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren))->GetContent()->GetGraphicObject());
        ASSERT_NE(pObject, nullptr) << c.name;
        std::unique_ptr<WPath> pFirst(pObject->CopyPath());
        const int nFirstCount = pFirst->GetCount();
        const POINT start = pFirst->GetPoints()[0];
        const POINT end = device(pFirst->GetPoints()[nFirstCount - 1]);
        if (c.bSwitchTools) {
            command(ID_SELECT_TOOL);
            command(ID_TOOL_FREEHAND);
        }
        const std::vector<BYTE> before = storedBytes();
        // Pressed 2 pixels beside the end, away from it and back down.
        const POINT press{end.x + 2, end.y + 1};
        const POINT finish{end.x + 100, end.y + 40};
        if (c.bLine) {
            click(press);
            MouseMoveTo(m_hView, finish.x, finish.y);
            Pump();
            click(finish);
        } else {
            drag({press, {press.x + 30, press.y + 20}, {press.x + 60, press.y + 40}, finish});
        }
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1) << c.name;
        std::unique_ptr<WPath> pJoined(pObject->CopyPath());
        ASSERT_NE(pJoined, nullptr) << c.name;
        EXPECT_EQ(pJoined->CountSubpaths(), 1) << c.name;
        EXPECT_GT(pJoined->GetCount(), nFirstCount) << c.name;
        EXPECT_EQ(pJoined->GetPoints()[0].x, start.x) << c.name;
        EXPECT_EQ(pJoined->GetPoints()[0].y, start.y) << c.name;
        const POINT last = pJoined->GetPoints()[pJoined->GetCount() - 1];
        EXPECT_LE(std::abs(last.x - world(finish).x), pixel()) << c.name;
        EXPECT_LE(std::abs(last.y - world(finish).y), pixel()) << c.name;
        EXPECT_EQ(pJoined->GetTypes()[0] & NodeClosed, 0) << c.name;
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY) << c.name;
        expectUndoRedo(before, c.name);
    }
}

// A stroke from one open end of the curve to its other end closes the curve.
TEST_F(PageToolTest, AStrokeFromOneEndOfTheCurveToTheOtherClosesIt)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{200, 200};
    drag({s, {s.x + 40, s.y - 40}, {s.x + 80, s.y - 50}, {s.x + 120, s.y - 40}, {s.x + 160, s.y}});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    auto* pObject = dynamic_cast<WGraphicObject*>(
        dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren))->GetContent()->GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    std::unique_ptr<WPath> pFirst(pObject->CopyPath());
    const POINT start = device(pFirst->GetPoints()[0]);
    const POINT end = device(pFirst->GetPoints()[pFirst->GetCount() - 1]);
    drag({POINT{end.x + 1, end.y + 2}, {end.x - 40, end.y + 60}, {start.x + 40, start.y + 60},
          POINT{start.x - 2, start.y + 1}});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    std::unique_ptr<WPath> pClosed(pObject->CopyPath());
    EXPECT_EQ(pClosed->CountSubpaths(), 1);
    EXPECT_NE(pClosed->GetTypes()[0] & NodeClosed, 0);
    EXPECT_NE(pClosed->GetTypes()[pClosed->GetCount() - 1] & NodeClosed, 0);
    EXPECT_EQ(pClosed->GetPoints()[pClosed->GetCount() - 1].x, pClosed->GetPoints()[0].x);
    EXPECT_EQ(pClosed->GetPoints()[pClosed->GetCount() - 1].y, pClosed->GetPoints()[0].y);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
}

// Escape during a stroke from an end of the curve leaves the curve, its end marks and the
// rest of the screen as they were.
TEST_F(PageToolTest, EscapeDuringAStrokeFromAnEndOfTheCurveChangesNothing)
{
    command(ID_TOOL_FREEHAND);
    const POINT s{200, 200};
    drag({s, {s.x + 40, s.y - 40}, {s.x + 80, s.y - 50}, {s.x + 120, s.y}});
    Pump();
    const std::vector<BYTE> before = storedBytes();
    const std::vector<COLORREF> screen = pixels();
    const POINT end{s.x + 121, s.y + 1};
    drag({end, {end.x + 30, end.y + 20}, {end.x + 60, end.y + 40}}, false);
    EXPECT_NE(pixels(), screen);
    key(VK_ESCAPE, true);
    key(VK_ESCAPE, false);
    EXPECT_EQ(pixels(), screen);
    MouseRelease(m_hView, end.x + 60, end.y + 40);
    Pump();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(::GetCapture(), nullptr);
}

// The shape edit tool's join command: the two ends of a stroke, picked with a click and a
// Shift-click, meet at their midpoint and close the curve. One undo step.
TEST_F(PageToolTest, TheShapeEditToolJoinsTheTwoPickedEndsOfACurve)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{200, 250};
    drag({s, {s.x + 40, s.y - 40}, {s.x + 80, s.y - 50}, {s.x + 120, s.y - 40}, {s.x + 160, s.y}});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    auto* pObject = dynamic_cast<WGraphicObject*>(
        dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren))->GetContent()->GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    std::unique_ptr<WPath> pOpen(pObject->CopyPath());
    const POINT first = pOpen->GetPoints()[0], last = pOpen->GetPoints()[pOpen->GetCount() - 1];
    command(ID_TOOL_SHAPE_EDIT);
    const std::vector<BYTE> before = storedBytes();
    click(device(first));
    platform::WinInjectKey(VK_SHIFT, true);
    click(device(last));
    platform::WinInjectKey(VK_SHIFT, false);
    Pump();
    EXPECT_TRUE(CommandState(m_pView, IdNodeJoin).m_bEnabled);
    command(IdNodeJoin);
    std::unique_ptr<WPath> pJoined(pObject->CopyPath());
    ASSERT_GE(pJoined->GetCount(), 3);
    EXPECT_EQ(pJoined->CountSubpaths(), 1);
    const int nLast = pJoined->GetCount() - 1;
    EXPECT_NE(pJoined->GetTypes()[0] & NodeClosed, 0);
    EXPECT_NE(pJoined->GetTypes()[nLast] & NodeClosed, 0);
    const POINT mid{LONG((int64_t(first.x) + last.x) / 2), LONG((int64_t(first.y) + last.y) / 2)};
    for (int i : {0, nLast}) {
        EXPECT_EQ(pJoined->GetPoints()[i].x, mid.x) << i;
        EXPECT_EQ(pJoined->GetPoints()[i].y, mid.y) << i;
    }
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    expectUndoRedo(before, "join");
    command(ID_SELECT_TOOL);
}

// With elastic dragging on, a node dragged among selected nodes pulls its neighbours along in
// proportion to their distance from the unselected or open ends of the run, which stay put;
// off, every selected node moves the whole way. One undo step.
TEST_F(PageToolTest, AnElasticNodeDragOfTheShapeEditToolSpreadsAlongTheSelection)
{
    for (bool bElastic : {true, false}) {
        const char* name = bElastic ? "elastic" : "not elastic";
        command(ID_TOOL_FREEHAND);
        const int nChildren = m_pSlide->GetChildCount();
        // A straight line of 160 pixels, then nodes added in the middle of it twice: five
        // nodes 40 pixels apart, all but the first selected.
        const POINT s{150, bElastic ? 200 : 400};
        click(s);
        MouseMoveTo(m_hView, s.x + 160, s.y);
        Pump();
        click(POINT{s.x + 160, s.y});
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1) << name;
        auto* pObject = dynamic_cast<WGraphicObject*>(
            dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren))->GetContent()->GetGraphicObject());
        ASSERT_NE(pObject, nullptr) << name;
        command(ID_TOOL_SHAPE_EDIT);
        std::unique_ptr<WPath> pLine(pObject->CopyPath());
        ASSERT_EQ(pLine->GetCount(), 2) << name;
        click(device(pLine->GetPoints()[1]));
        command(ID_NODE_ADD);
        command(ID_NODE_ADD);
        std::unique_ptr<WPath> pNodes(pObject->CopyPath());
        ASSERT_EQ(pNodes->GetCount(), 5) << name;
        if (bElastic)
            command(IdNodeElastic);
        const std::vector<BYTE> before = storedBytes();
        const POINT press = device(pNodes->GetPoints()[2]);
        drag({press, {press.x, press.y + 30}, {press.x, press.y + 60}});
        if (bElastic)
            command(IdNodeElastic);
        std::unique_ptr<WPath> pMoved(pObject->CopyPath());
        ASSERT_EQ(pMoved->GetCount(), 5) << name;
        const LONG full = world(POINT{press.x, press.y + 60}).y - world(press).y;
        const double shares[2][5] = {{0, 0.5, 1, 0.5, 0}, {0, 1, 1, 1, 1}};
        for (int i = 0; i < 5; ++i) {
            const LONG moved = pMoved->GetPoints()[i].y - pNodes->GetPoints()[i].y;
            EXPECT_LE(std::abs(moved - LONG(full * shares[bElastic ? 0 : 1][i])), 2 * pixel()) << name << " node " << i;
            EXPECT_EQ(pMoved->GetPoints()[i].x, pNodes->GetPoints()[i].x) << name << " node " << i;
        }
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY) << name;
        expectUndoRedo(before, name);
        command(ID_SELECT_TOOL);
    }
}

// A closed freehand curve ends in the line that closes it. Its first node made smooth, the
// node's handle dragged across that line stays in line with it: the line arrives at the node
// from the curve's other end, so the handle's other side lies at the end of the node array.
TEST_F(PageToolTest, TheHandleOfAClosedCurvesFirstNodeStaysInLineWithTheClosingLine)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{300, 250};
    drag({s, {s.x + 20, s.y - 30}, {s.x + 60, s.y - 50}, {s.x + 100, s.y - 30}, {s.x + 80, s.y + 20},
          {s.x + 40, s.y + 30}, {s.x + 14, s.y + 14}});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    CFrame* pCurve = m_pSlide->GetChildAt(nChildren);
    auto* pObject = dynamic_cast<WGraphicObject*>(
        dynamic_cast<CDrawObjectFrame*>(pCurve)->GetContent()->GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->DeselectAll(1);
    pSelection->Select(pCurve, 0, 1, 0);
    command(ID_TOOL_SHAPE_EDIT);
    std::unique_ptr<WPath> pDrawn(pObject->CopyPath());
    const int n = pDrawn->GetCount();
    ASSERT_GE(n, 5);
    ASSERT_TRUE(pDrawn->GetTypes()[n - 1] & NodeClosed);
    ASSERT_EQ(CrvNodeKind(pDrawn->GetTypes()[n - 1]), NodeLineTo);
    ASSERT_EQ(CrvNodeKind(pDrawn->GetTypes()[1]), NodeControl);
    click(device(pDrawn->GetPoints()[0]));
    command(IdNodeSmooth);
    std::unique_ptr<WPath> pSmooth(pObject->CopyPath());
    ASSERT_EQ(pSmooth->GetCount(), n);
    ASSERT_EQ(pSmooth->GetTypes()[0] & NodeContinuityMask, NodeSmooth);
    const std::vector<BYTE> before = storedBytes();
    // The handle dragged 30 pixels across the closing line and 20 along it.
    const POINT node = device(pSmooth->GetPoints()[0]), from = device(pSmooth->GetPoints()[n - 2]);
    const POINT handle = device(pSmooth->GetPoints()[1]);
    ASSERT_GT(std::hypot(handle.x - node.x, handle.y - node.y), 8.0);
    const double lx = node.x - from.x, ly = node.y - from.y, length = std::hypot(lx, ly);
    ASSERT_GT(length, 0.0);
    auto offset = [&](double across, double along) {
        return POINT{handle.x + LONG(std::lround((-ly * across + lx * along) / length)),
                     handle.y + LONG(std::lround((lx * across + ly * along) / length))};
    };
    drag({handle, offset(15, 10), offset(30, 20)});
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    std::unique_ptr<WPath> pMoved(pObject->CopyPath());
    ASSERT_EQ(pMoved->GetCount(), n);
    const POINT a = pMoved->GetPoints()[n - 2], b = pMoved->GetPoints()[0], h = pMoved->GetPoints()[1];
    // The handle's distance from the closing line, and how far it went along the line.
    const double wx = double(b.x) - a.x, wy = double(b.y) - a.y, wl = std::hypot(wx, wy);
    const double across = ((double(h.x) - b.x) * wy - (double(h.y) - b.y) * wx) / wl;
    EXPECT_LE(std::abs(across), double(pixel()));
    const POINT was = pSmooth->GetPoints()[1];
    const double along = ((double(h.x) - was.x) * wx + (double(h.y) - was.y) * wy) / wl;
    EXPECT_GT(along, 15.0 * pixel());
    expectUndoRedo(before, "handle drag");
}

// The shape edit tool drags a node of a curve; with Ctrl held the drag keeps to right angles
// about the press, so a drag that leans a little off the vertical moves the node straight up
// or down. One undo step.
TEST_F(PageToolTest, CtrlHoldsANodeDragOfTheShapeEditToolToRightAngles)
{
    for (bool bCtrl : {false, true}) {
        const char* name = bCtrl ? "with Ctrl" : "without Ctrl";
        command(ID_TOOL_FREEHAND);
        const int nChildren = m_pSlide->GetChildCount();
        // A straight line, clicked from one end to the other.
        const POINT s{200, bCtrl ? 200 : 400};
        click(s);
        MouseMoveTo(m_hView, s.x + 120, s.y);
        Pump();
        click(POINT{s.x + 120, s.y});
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1) << name;
        auto* pObject = dynamic_cast<WGraphicObject*>(
            dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren))->GetContent()->GetGraphicObject());
        ASSERT_NE(pObject, nullptr) << name;
        std::unique_ptr<WPath> pLine(pObject->CopyPath());
        ASSERT_EQ(pLine->GetCount(), 2) << name;
        const POINT node = pLine->GetPoints()[1];
        command(ID_TOOL_SHAPE_EDIT);
        const std::vector<BYTE> before = storedBytes();
        const POINT press = device(node);
        if (bCtrl)
            platform::WinInjectKey(VK_CONTROL, true);
        drag({press, {press.x + 4, press.y + 30}, {press.x + 8, press.y + 60}});
        if (bCtrl)
            platform::WinInjectKey(VK_CONTROL, false);
        Pump();
        std::unique_ptr<WPath> pMoved(pObject->CopyPath());
        ASSERT_EQ(pMoved->GetCount(), 2) << name;
        const POINT moved = pMoved->GetPoints()[1];
        const POINT expected = world(POINT{press.x + 8, press.y + 60});
        EXPECT_LE(std::abs(moved.y - expected.y), 2 * pixel()) << name;
        if (bCtrl) {
            EXPECT_LE(std::abs(moved.x - node.x), pixel()) << name;
        } else {
            EXPECT_LE(std::abs(moved.x - expected.x), 2 * pixel()) << name;
        }
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY) << name;
        expectUndoRedo(before, name);
        command(ID_SELECT_TOOL);
    }
}

// Once the curve is undone, a stroke from where its end was is a new curve: it does not land
// on whatever else is selected.
TEST_F(PageToolTest, AStrokeFromTheEndOfAnUndoneCurveIsANewCurve)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{200, 200};
    drag({s, {s.x + 40, s.y - 40}, {s.x + 80, s.y - 50}, {s.x + 120, s.y}});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    auto* pObject = dynamic_cast<WGraphicObject*>(
        dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren))->GetContent()->GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    std::unique_ptr<WPath> pFirst(pObject->CopyPath());
    const POINT end = device(pFirst->GetPoints()[pFirst->GetCount() - 1]);
    command(ID_EDIT_UNDO);
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren);
    const std::vector<BYTE> before = storedBytes();
    drag({end, {end.x + 40, end.y + 30}, {end.x + 80, end.y + 40}});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE);
    expectUndoRedo(before, "new curve");
}

TEST_F(PageToolTest, ASelectPressOnAGuidelineDragsItAndOffTheViewRemovesIt)
{
    struct Case {
        const char* name;
        LONG nDropY; // device y of the release; off the view removes
        LONG nUndo;
    };
    const Case cases[] = {
        {"moved", 0, IDS_UNDO_GUIDELINE_MOVE},
        {"dragged off the view", -20, IDS_UNDO_GUIDELINE_REMOVE},
    };
    CGuidelineArray* pGuidelines = m_pView->GetGuidelines();
    ASSERT_NE(pGuidelines, nullptr);
    for (const Case& c : cases) {
        CShowDoc::DeleteAllGuidelines(pGuidelines);
        // A guideline across an empty part of the page.
        const POINT at = device(POINT{0, 0});
        CShowDoc::AddGuideline(pGuidelines, 1, world(at).y);
        m_pView->Invalidate();
        Pump();
        const LONG nOld = pGuidelines->at(0)->GetPosition();
        const POINT to{at.x + 10, c.nDropY ? c.nDropY : at.y + 40};
        // The press lies a pixel off the guideline, within the finder's reach.
        drag({{at.x, at.y + 1}, {at.x + 5, at.y + 20}, to});
        EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect) << c.name;
        expectScreenAsRepainted(c.name);
        EXPECT_EQ(CurrentUndoName(m_pDoc), c.nUndo) << c.name;
        if (c.nDropY) {
            EXPECT_TRUE(pGuidelines->empty()) << c.name;
        } else {
            ASSERT_EQ(pGuidelines->size(), 1u) << c.name;
            EXPECT_EQ(pGuidelines->at(0)->GetPosition(), world(to).y) << c.name;
        }
        command(ID_EDIT_UNDO);
        ASSERT_EQ(pGuidelines->size(), 1u) << c.name;
        EXPECT_EQ(pGuidelines->at(0)->GetPosition(), nOld) << c.name;
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
        expectScreenAsRepainted(c.name);
    }
    CShowDoc::DeleteAllGuidelines(pGuidelines);
}

TEST_F(PageToolTest, EscapeLeavesADraggedGuidelineAndTheScreenAsTheyWere)
{
    CGuidelineArray* pGuidelines = m_pView->GetGuidelines();
    CShowDoc::DeleteAllGuidelines(pGuidelines);
    const POINT at = device(POINT{0, 0});
    CShowDoc::AddGuideline(pGuidelines, 1, world(at).y);
    m_pView->Invalidate();
    Pump();
    const LONG nOld = pGuidelines->at(0)->GetPosition();
    const LONG nUndo = CurrentUndoName(m_pDoc);
    const std::vector<COLORREF> screen = pixels();
    drag({at, {at.x, at.y + 20}, {at.x, at.y + 40}}, false);
    key(VK_ESCAPE, true);
    key(VK_ESCAPE, false);
    EXPECT_EQ(pixels(), screen);
    MouseRelease(m_hView, at.x, at.y + 40);
    Pump();
    ASSERT_EQ(pGuidelines->size(), 1u);
    EXPECT_EQ(pGuidelines->at(0)->GetPosition(), nOld);
    EXPECT_EQ(CurrentUndoName(m_pDoc), nUndo);
    EXPECT_EQ(pixels(), screen);
    EXPECT_EQ(::GetCapture(), nullptr);
    CShowDoc::DeleteAllGuidelines(pGuidelines);
}

TEST_F(PageToolTest, TheZoomToolZoomsToTheDraggedBandAndEscapeZoomsNothing)
{
    for (bool bEscape : {true, false}) {
        const LONG nScale = m_pView->GetViewScale();
        const std::vector<COLORREF> screen = pixels();
        command(ID_ZOOM_TOOL);
        const POINT from{200, 150};
        const POINT to{330, 240};
        const POINT centre = world(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        drag({from, {260, 200}, to}, !bEscape);
        if (bEscape) {
            key(VK_ESCAPE, true);
            key(VK_ESCAPE, false);
            EXPECT_EQ(pixels(), screen);
            MouseRelease(m_hView, to.x, to.y);
            Pump();
            EXPECT_EQ(m_pView->GetViewScale(), nScale);
        } else {
            // The band's 130 x 90 pixels fill the client's width: the scale shrinks by that ratio
            // and the band's centre comes to the middle.
            RECT client{0, 0, 0, 0};
            m_pView->GetClientRect(&client);
            const double ratio = std::max(130.0 / client.right, 90.0 / client.bottom);
            EXPECT_EQ(m_pView->GetViewScale(), static_cast<LONG>(nScale * ratio));
            const POINT middle = world(POINT{client.right / 2, client.bottom / 2});
            EXPECT_LE(std::abs(middle.x - centre.x), 2 * pixel());
            EXPECT_LE(std::abs(middle.y - centre.y), 2 * pixel());
        }
        EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect) << bEscape;
        EXPECT_EQ(m_pView->GetCurrentTool(), m_pView->GetBaseTool()) << bEscape;
        EXPECT_EQ(::GetCapture(), nullptr) << bEscape;
    }
}

TEST_F(PageToolTest, TheShapeEditToolDragsANodeOfTheSelectedCurveAsOneUndoStep)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{300, 300};
    click(s);
    MouseMoveTo(m_hView, s.x + 80, s.y);
    Pump();
    click(POINT{s.x + 80, s.y});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    CFrame* pCurve = m_pSlide->GetChildAt(nChildren);
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->DeselectAll(1);
    pSelection->Select(pCurve, 0, 1, 0);
    command(ID_TOOL_SHAPE_EDIT);
    const std::vector<BYTE> before = storedBytes();
    // The line's end node dragged 40 pixels down.
    const POINT end{s.x + 80, s.y};
    drag({end, {end.x, end.y + 20}, {end.x, end.y + 40}});
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pCurve);
    auto* pObject = dynamic_cast<WGraphicObject*>(pFrame->GetContent()->GetGraphicObject());
    std::unique_ptr<WPath> pPath(pObject->CopyPath());
    ASSERT_EQ(pPath->GetCount(), 2);
    const LONG nMoved = pPath->GetPoints()[1].y;
    EXPECT_LE(std::abs(nMoved - world(POINT{end.x, end.y + 40}).y), pixel());
    expectUndoRedo(before, "node drag");
}

// The user's way to a curve's nodes after some text: a text typed with the text tool and left
// with Escape, a click of the shape edit tool, the text deleted with the select tool, and the
// shape edit tool again on the curve. The curve's nodes show, and choosing another shape takes
// them off the screen again instead of leaving their marks behind.
TEST_F(PageToolTest, TheShapeEditToolShowsTheNodesOfTheCurveItsClickSelects)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{300, 300};
    click(s);
    MouseMoveTo(m_hView, s.x + 80, s.y);
    Pump();
    click(POINT{s.x + 80, s.y});
    command(ID_TOOL_STAR);
    drag({{420, 220}, {460, 260}, {500, 300}});
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 2);
    CFrame* pCurve = m_pSlide->GetChildAt(nChildren);
    CFrame* pStar = m_pSlide->GetChildAt(nChildren + 1);
    CFrameSelection* pSelection = m_pView->GetSelection();
    command(ID_TOOL_TEXT);
    click(POINT{320, 350});
    testing_support::KeyText("Hi");
    Pump();
    key(VK_ESCAPE, true);
    key(VK_ESCAPE, false);
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 3);
    CFrame* pText = m_pSlide->GetChildAt(nChildren + 2);
    command(ID_TOOL_SHAPE_EDIT);
    click(POINT{s.x + 40, s.y});
    command(ID_SELECT_TOOL);
    pSelection->DeselectAll(1);
    pSelection->Select(pText, 0, 1, 0);
    key(VK_DELETE, true);
    key(VK_DELETE, false);
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 2);
    command(ID_TOOL_SHAPE_EDIT);
    // The whole view drawn again, so that the screen compares with a repaint pixel for pixel:
    // the place the text left is drawn on its own, which can set the star's edge pixels apart.
    m_pView->Invalidate(FALSE);
    Pump();
    const std::vector<COLORREF> plain = pixels();
    click(POINT{s.x + 40, s.y});
    ASSERT_EQ(pSelection->GetChildCount(), 1);
    EXPECT_EQ(pSelection->GetChildAt(0), pCurve);
    EXPECT_TRUE(pixels() != plain) << "the curve's node marks";
    expectScreenAsRepainted("curve selected");
    click(device(POINT{(rectOf(pStar).left + rectOf(pStar).right) / 2,
                       (rectOf(pStar).top + rectOf(pStar).bottom) / 2}));
    ASSERT_EQ(pSelection->GetChildCount(), 1);
    EXPECT_EQ(pSelection->GetChildAt(0), pStar);
    expectScreenAsRepainted("star selected");
}

// The shape edit tool edits rectangles, ellipses and stars through their handles: a star's
// handle in the middle of an edge dragged toward the centre turns the pentagon the star tool
// draws into a star, a rectangle's corner handle dragged along its top rounds the corners, an
// ellipse's handle dragged to its top opens it into a pie. Each drag is one undo step.
TEST_F(PageToolTest, TheShapeEditToolDragsTheHandlesOfRectanglesEllipsesAndStars)
{
    struct Case {
        const char* name;
        UINT nTool;
        // The device point handle 0 is dragged to, from the handle and the shape's device centre.
        POINT (*target)(POINT handle, POINT centre);
    };
    const Case cases[] = {
        {"star", ID_TOOL_STAR,
         [](POINT handle, POINT centre) { return POINT{(handle.x + centre.x) / 2, (handle.y + centre.y) / 2}; }},
        {"rectangle", ID_TOOL_RECTANGLE, [](POINT handle, POINT) { return POINT{handle.x + 20, handle.y}; }},
        {"ellipse", ID_TOOL_ELLIPSE, [](POINT, POINT centre) { return POINT{centre.x, centre.y - 20}; }},
    };
    for (const Case& c : cases) {
        command(c.nTool);
        const int nChildren = m_pSlide->GetChildCount();
        drag({{300, 220}, {350, 260}, {400, 300}});
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1) << c.name;
        CFrame* pShape = m_pSlide->GetChildAt(nChildren);
        auto* pObject = dynamic_cast<WGraphicObject*>(
            dynamic_cast<CDrawObjectFrame*>(pShape)->GetContent()->GetGraphicObject());
        ASSERT_NE(pObject, nullptr) << c.name;
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(1);
        pSelection->Select(pShape, 0, 1, 0);
        command(ID_TOOL_SHAPE_EDIT);
        const std::vector<BYTE> before = storedBytes();
        std::unique_ptr<WGeoShape> pBefore(pObject->CloneGeometry());
        auto* pPolygon = dynamic_cast<WGeoPolygon*>(pBefore.get());
        ASSERT_NE(pPolygon, nullptr) << c.name;
        POINT handle;
        pPolygon->GetHandle(&handle, 0);
        const WorldRect r = rectOf(pShape);
        const POINT press = device(handle);
        const POINT to = c.target(press, device(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        drag({press, {(press.x + to.x) / 2, (press.y + to.y) / 2}, to});
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY) << c.name;
        std::unique_ptr<WGeoShape> pAfter(pObject->CloneGeometry());
        auto* pEdited = dynamic_cast<WGeoPolygon*>(pAfter.get());
        ASSERT_NE(pEdited, nullptr) << c.name;
        POINT moved;
        pEdited->GetHandle(&moved, 0);
        const POINT target = world(to);
        switch (c.nTool) {
        case ID_TOOL_STAR:
            // The arm's middle node follows the handle: every edge bends in to a point.
            EXPECT_LE(std::abs(moved.x - target.x), 2 * pixel()) << c.name;
            EXPECT_LE(std::abs(moved.y - target.y), 2 * pixel()) << c.name;
            break;
        case ID_TOOL_RECTANGLE:
            // Rounded corners have a handle at each end of every corner's arc.
            EXPECT_EQ(pEdited->HandleCount(), 8) << c.name;
            EXPECT_LE(std::abs(moved.x - target.x), 2 * pixel()) << c.name;
            break;
        default:
            // Start and end angles apart: an open ellipse has two handles.
            EXPECT_EQ(pEdited->HandleCount(), 2) << c.name;
            break;
        }
        expectUndoRedo(before, c.name);
        command(ID_SELECT_TOOL);
    }
}

// Undo and redo of a node drag reach the shape edit tool: its handles show the shape as undone
// (the screen is the one the tool showed before the drag) and the next drag edits that shape,
// not the tool's copy of the dragged one. Redo brings the dragged shape's handles back.
TEST_F(PageToolTest, TheShapeEditToolEditsTheShapeThatUndoAndRedoLeave)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{300, 300};
    const POINT end{s.x + 80, s.y};
    click(s);
    MouseMoveTo(m_hView, end.x, end.y);
    Pump();
    click(end);
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    CFrame* pCurve = m_pSlide->GetChildAt(nChildren);
    std::unique_ptr<WPath> pLine = PathOf(pCurve);
    ASSERT_EQ(pLine->GetCount(), 2);
    command(ID_TOOL_SHAPE_EDIT);
    const std::vector<COLORREF> untouched = pixels();
    const std::vector<BYTE> before = storedBytes();
    drag({end, {end.x, end.y + 20}, {end.x, end.y + 40}});
    const std::vector<BYTE> dragged = storedBytes();
    ASSERT_NE(dragged, before);
    const std::vector<COLORREF> draggedScreen = pixels();

    command(ID_EDIT_UNDO);
    ASSERT_EQ(storedBytes(), before);
    EXPECT_EQ(pixels(), untouched);
    expectScreenAsRepainted("undone");
    command(ID_EDIT_REDO);
    ASSERT_EQ(storedBytes(), dragged);
    expectScreenAsRepainted("redone");
    command(ID_EDIT_UNDO);
    ASSERT_EQ(storedBytes(), before);

    // The start node dragged 30 pixels up: the end node stays where undo put it.
    const POINT start = device(pLine->GetPoints()[0]);
    drag({start, {start.x, start.y - 15}, {start.x, start.y - 30}});
    std::unique_ptr<WPath> pMoved = PathOf(pCurve);
    ASSERT_EQ(pMoved->GetCount(), 2);
    EXPECT_LE(std::abs(pMoved->GetPoints()[0].y - world(POINT{start.x, start.y - 30}).y), pixel());
    EXPECT_EQ(pMoved->GetPoints()[1].x, pLine->GetPoints()[1].x);
    EXPECT_EQ(pMoved->GetPoints()[1].y, pLine->GetPoints()[1].y);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    expectUndoRedo(before, "drag after undo");
    EXPECT_NE(pixels(), draggedScreen);
    command(ID_SELECT_TOOL);
}

// The node commands (the node-editing roll-up's buttons) reach the shape edit tool through the
// view: with the middle node of a curve selected, delete is enabled and takes the node out in
// one step.
TEST_F(PageToolTest, TheNodeCommandsReachTheShapeEditToolThroughTheView)
{
    command(ID_TOOL_FREEHAND);
    const int nChildren = m_pSlide->GetChildCount();
    const POINT s{300, 300};
    const POINT corner{s.x + 80, s.y};
    const POINT finish{s.x + 80, s.y + 60};
    for (const auto& ends : {std::pair<POINT, POINT>{s, corner}, std::pair<POINT, POINT>{corner, finish}}) {
        click(ends.first);
        MouseMoveTo(m_hView, ends.second.x, ends.second.y);
        Pump();
        click(ends.second);
    }
    ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
    CFrame* pCurve = m_pSlide->GetChildAt(nChildren);
    auto* pObject = dynamic_cast<WGraphicObject*>(
        dynamic_cast<CDrawObjectFrame*>(pCurve)->GetContent()->GetGraphicObject());
    ASSERT_NE(pObject, nullptr);
    ASSERT_EQ(std::unique_ptr<WPath>(pObject->CopyPath())->GetCount(), 3);
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->DeselectAll(1);
    pSelection->Select(pCurve, 0, 1, 0);
    command(ID_TOOL_SHAPE_EDIT);
    const std::vector<BYTE> before = storedBytes();
    click(corner);
    EXPECT_EQ(CommandState(m_pFrame, ID_NODE_DELETE).m_bEnabled, TRUE);
    m_pFrame->SendMessage(WM_COMMAND, ID_NODE_DELETE, 0);
    Pump();
    std::unique_ptr<WPath> pPath(pObject->CopyPath());
    ASSERT_EQ(pPath->GetCount(), 2);
    EXPECT_LE(std::abs(pPath->GetPoints()[1].y - world(finish).y), pixel());
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GEOMETRY);
    expectUndoRedo(before, "node delete");
}

TEST_F(PageToolTest, ArrowKeysNudgeTheSelectionByTwoPixels)
{
    selectShape();
    const std::vector<BYTE> before = storedBytes();
    const WorldRect old = rectOf(m_pShape);
    key(VK_RIGHT, true);
    key(VK_RIGHT, false);
    const WorldRect moved = rectOf(m_pShape);
    const POINT step{world(POINT{2, 0}).x - world(POINT{0, 0}).x, 0};
    EXPECT_EQ(moved.left - old.left, step.x);
    EXPECT_EQ(moved.top, old.top);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_MOVE);
    expectUndoRedo(before, "nudge");
}

TEST(PageSelectionSite, TransformsAreNamedByTheirElements)
{
    struct Case {
        double e[6];
        UINT nName;
    };
    const Case cases[] = {
        {{2, 0, 0, 0, 2, 0}, IDS_UNDO_TRANSFORM},
        {{1, 0.5, 0, 0, 1, 0}, IDS_UNDO_SHEAR},
        {{0, -1, 0, 1, 0, 0}, IDS_UNDO_TURN},
        {{1, 0, 0, 0.3, 1, 0}, IDS_UNDO_TURN},
        {{1, 0, 100, 0, 1, 0}, IDS_UNDO_SHEAR},
        {{1, 0, 0, 0, 1, 100}, IDS_UNDO_TRANSFORM},
        {{1, -0.0, 0, -0.0, 1, -0.0}, IDS_UNDO_SHEAR},
    };
    for (const Case& c : cases) {
        CMatrix matrix;
        matrix.GetMatrix() = WAffineMatrix(c.e);
        EXPECT_EQ(CPageSelectionSite::TransformUndoName(matrix), c.nName)
            << c.e[0] << " " << c.e[1] << " " << c.e[3] << " " << c.e[5];
    }
}

TEST_F(PageToolTest, EveryUndoStepOfTheToolsHasItsName)
{
    for (UINT nId : {IDS_UNDO_MOVE, IDS_UNDO_TRANSFORM, IDS_UNDO_TURN, IDS_UNDO_SHEAR,
                     IDS_UNDO_NEW_SHAPE, IDS_UNDO_GEOMETRY, IDS_UNDO_GUIDELINE_REMOVE,
                     IDS_UNDO_GUIDELINE_MOVE}) {
        const LPSTR pszName = ResLoadString(nId);
        EXPECT_TRUE(pszName && *pszName) << nId;
    }
}

TEST_F(PageToolTest, AMoveByNothingOpensNoUndoStep)
{
    selectShape();
    CPageSelectionSite site(m_pView);
    const LONG nBefore = CurrentUndoName(m_pDoc);
    site.OffsetSelection(0, 0);
    EXPECT_EQ(CurrentUndoName(m_pDoc), nBefore);
    site.OffsetSelection(0, 5);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_MOVE);
}

} // namespace
} // namespace viewtest

namespace viewtest {
namespace {

// The select tool's double click: a text opens the text tool; with no object program
// registered, another program's object cannot be opened and says so, an object placeholder's
// insert-object dialog offers nothing (cancelled here), a chart placeholder does nothing and a
// map placeholder says that no map program is there; each leaves the page, the item, the undo
// history and the tool as they were; a title placeholder takes the double click without a word.
TEST_F(PageToolTest, ADoubleClickOpensTextsAndReportsWhatNoProgramCanFillOrOpen)
{
    const WorldRect at = {200000, -100000, 600000, -400000};
    const std::string noObject = static_cast<LPCSTR>(AfxFormatFrameworkString(AFX_IDP_FAILED_TO_LAUNCH));
    const std::string noMap = ResLoadString(IDS_NO_MAP_PROGRAM);
    const std::string none;
    struct Case {
        const char* name;
        int nKind; // a placeholder of that kind, or another program's object (kind 28)
        bool bPlaceholder;
        bool bCtrl;
        const std::string& message;
    };
    const Case cases[] = {
        {"object", KindOleObject, false, false, noObject},
        {"object with Ctrl", KindOleObject, false, true, noObject},
        {"object placeholder", KindOleObject, true, false, none},
        {"chart placeholder", KindChartObject, true, false, none},
        {"map placeholder", KindMapObject, true, false, noMap},
        {"title placeholder", KindTitleTextObject, true, false, none},
    };
    const POINT centre = device(POINT{(at.left + at.right) / 2, (at.top + at.bottom) / 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShowCntrItem* pItem = nullptr;
        IStorage* pStorage = nullptr;
        CDrawObject* pContent = nullptr;
        if (c.bPlaceholder) {
            pContent = new WTemplateObject(c.nKind);
        } else {
            ILockBytes* pBytes = nullptr;
            ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, &pBytes));
            ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(
                                pBytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage));
            pBytes->Release();
            pItem = new CShowCntrItem(m_pDoc);
            ASSERT_TRUE(pItem->CreateFromStorage(pStorage));
            pStorage->Release();
            pStorage = pItem->GetStorage();
            auto* pObject = new COleObject;
            pObject->SetItem(pItem);
            pContent = pObject;
        }
        CDrawObjectFrame* pFrame = AddFrame(m_pSlide, pContent, at);
        if (pItem)
            pItem->SetFrame(pFrame);
        // Another program's object has no stored form outside a compound file.
        const std::vector<BYTE> before = pItem ? std::vector<BYTE>() : storedBytes();
        const LONG nUndo = CurrentUndoName(m_pDoc);
        const BOOL bModified = m_pDoc->IsModified();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        testing_support::DialogOwner owner(m_hFrame);
        if (c.bPlaceholder && c.nKind == KindOleObject)
            owner.steps.push_back([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
        doubleClick(centre, c.bCtrl);
        EXPECT_TRUE(owner.steps.empty());
        const auto& boxes = platform::WinTestMessageBoxes();
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.message);
        }
        if (pItem) {
            EXPECT_EQ(pItem->GetStorage(), pStorage);
            EXPECT_EQ(pItem->GetItemState(), static_cast<UINT>(COleClientItem::loadedState));
            EXPECT_EQ(pItem->GetFrame(), pFrame);
        } else {
            EXPECT_EQ(storedBytes(), before);
        }
        EXPECT_EQ(pFrame->GetParent(), m_pSlide);
        EXPECT_EQ(CurrentUndoName(m_pDoc), nUndo);
        EXPECT_EQ(m_pDoc->IsModified(), bModified);
        EXPECT_EQ(GetCurrentToolType(m_pView), ToolPageSelect);
        platform::WinTestClearAnswers();
        m_pSlide->RemoveChild(pFrame);
    }
    // The slide's title text opens the text tool.
    doubleClick(device(POINT{(kTitleRect.left + kTitleRect.right) / 2, (kTitleRect.top + kTitleRect.bottom) / 2}));
    EXPECT_EQ(GetCurrentToolType(m_pView), ToolTextEdit);
}

// The device points of the handles around a world rectangle, the eight scale or turn handles
// 5 pixels outside its device bounds, in the select tool's order.
std::vector<POINT> handlesAround(CPageView* pView, const WorldRect& world)
{
    RECT r{world.left, world.top, world.right, world.bottom};
    pView->LPtoDPRect(&r);
    ::InflateRect(&r, 5, 5);
    const LONG c = r.left + (r.right - r.left) / 2;
    const LONG m = r.top + (r.bottom - r.top) / 2;
    return {{r.left, r.top}, {c, r.top}, {r.right, r.top}, {r.right, m},
            {r.right, r.bottom}, {c, r.bottom}, {r.left, r.bottom}, {r.left, m}};
}

// Whether the colours differ as a handle must from what it is drawn on: by a quarter of the
// range in some component, not by the one step that inverting mid-grey gives.
bool standsOut(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) >= 64 || std::abs(GetGValue(a) - GetGValue(b)) >= 64 ||
           std::abs(GetBValue(a) - GetBValue(b)) >= 64;
}

// A group of three shapes clicked again shows turn handles all round it, also where they fall
// on the grey desktop above the page; dragging a corner turns the group about its own middle,
// and the handles then stand around the turned members as a repaint draws them.
TEST_F(PageToolTest, AGroupTurnsAboutItsMiddleWithItsHandlesShownAllRound)
{
    // The second shape reaches up to the page's top edge, so that handles fall on the desktop.
    const WorldRect second{200000, 940000, 900000, 650000};
    const WorldRect third{-300000, 100000, 100000, -100000};
    CDrawObjectFrame* pSecond = AddFrame(m_pSlide, new CMiniDrawObject(CMiniDrawObject::ShapeRect, second), second);
    CDrawObjectFrame* pThird = AddFrame(m_pSlide, new CMiniDrawObject(CMiniDrawObject::ShapeRect, third), third);
    GiveFill(pSecond, kShape);
    GiveFill(pThird, kShape);
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->DeselectAll(1);
    for (CFrame* pFrame : {static_cast<CFrame*>(m_pShape), static_cast<CFrame*>(pSecond), static_cast<CFrame*>(pThird)})
        pSelection->Select(pFrame, 1, 1, 0);
    Pump();
    command(ID_ARRANGE_GROUP);
    ASSERT_EQ(pSelection->GetChildCount(), 1);
    auto* pGroup = dynamic_cast<CGroupFrame*>(pSelection->GetChildAt(0));
    ASSERT_NE(pGroup, nullptr);
    ASSERT_EQ(pGroup->GetChildCount(), 3);
    const WorldRect old = rectOf(pGroup);
    // A click on the selected group gives the turn handles.
    click(shapeCentre());
    const std::vector<POINT> handles = handlesAround(m_pView, old);
    const POINT middle{old.left + (old.right - old.left) / 2, old.bottom + (old.top - old.bottom) / 2};
    // The turn handles and the centre stand out from what is beneath them, which hiding them
    // gives back, and stand where a repaint of the view draws them.
    auto expectHandlesAround = [&](const WorldRect& bounds, const char* name) {
        const POINT centre{bounds.left + (bounds.right - bounds.left) / 2,
                           bounds.bottom + (bounds.top - bounds.bottom) / 2};
        RECT client{};
        ::GetClientRect(m_hView, &client);
        std::vector<POINT> marks;
        for (POINT p : handlesAround(m_pView, bounds))
            if (::PtInRect(&client, p))
                marks.push_back(p);
        marks.push_back(device(centre));
        std::vector<COLORREF> shown;
        for (POINT p : marks)
            shown.push_back(PixelAtDevice(m_pView, p));
        m_pView->ToggleEditorFeedback();
        for (size_t i = 0; i < marks.size(); ++i)
            EXPECT_TRUE(standsOut(shown[i], PixelAtDevice(m_pView, marks[i])))
                << name << " handle at " << marks[i].x << ", " << marks[i].y;
        m_pView->ToggleEditorFeedback();
        m_pView->Invalidate(TRUE);
        Pump();
        for (size_t i = 0; i < marks.size(); ++i)
            EXPECT_EQ(shown[i], PixelAtDevice(m_pView, marks[i])) << name << " repainted " << i;
    };
    expectHandlesAround(old, "grouped");

    // Each member keeps its distance from the group's middle while it turns about it.
    auto distance = [&](CFrame* pFrame) {
        const WorldRect r = rectOf(pFrame);
        return std::hypot((r.left + r.right) / 2.0 - middle.x, (r.top + r.bottom) / 2.0 - middle.y);
    };
    std::vector<double> before;
    for (int i = 0; i < pGroup->GetChildCount(); ++i)
        before.push_back(distance(pGroup->GetChildAt(i)));
    const POINT corner = handles[2];
    drag({corner, {corner.x, corner.y + 30}, {corner.x - 20, corner.y + 120}});
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TURN);
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        CFrame* pChild = pGroup->GetChildAt(i);
        // A turned rectangle's bounds stay centred on the turned centre: a pixel's worth of
        // rounding is all they may be off by.
        EXPECT_NEAR(distance(pChild), before[static_cast<size_t>(i)], 2.0 * pixel()) << i;
        const WorldRect child = rectOf(pChild);
        const WorldRect group = rectOf(pGroup);
        EXPECT_TRUE(child.left >= group.left && child.right <= group.right && child.top <= group.top &&
                    child.bottom >= group.bottom) << i;
    }
    expectHandlesAround(rectOf(pGroup), "turned");
}

// Turn handles shown on a shape do not stay for a picture selected next by the program (as an
// import selects what it brought in): the picture gets scale handles and no centre mark, and
// its corner handle scales it about the opposite corner.
TEST_F(PageToolTest, APictureSelectedAfterTurnHandlesGetsScaleHandles)
{
    selectShape();
    click(shapeCentre());
    CFrame* pPicture = m_pSlide->GetChildAt(1);
    ASSERT_EQ(rectOf(pPicture).left, kPictureRect.left);
    CFrameSelection* pSelection = m_pView->GetSelection();
    pSelection->DeselectAll(1);
    pSelection->Select(pPicture, 0, 1, 0);
    Pump();
    const POINT middle = device(POINT{(kPictureRect.left + kPictureRect.right) / 2,
                                      (kPictureRect.top + kPictureRect.bottom) / 2});
    EXPECT_EQ(PixelAtDevice(m_pView, middle), kPicture);
    const POINT corner = handlesAround(m_pView, kPictureRect)[4];
    drag({corner, {corner.x + 10, corner.y + 10}, {corner.x + 40, corner.y + 30}});
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_TRANSFORM);
    const WorldRect scaled = rectOf(pPicture);
    EXPECT_EQ(scaled.left, kPictureRect.left);
    EXPECT_EQ(scaled.top, kPictureRect.top);
    EXPECT_GT(scaled.right, kPictureRect.right);
    EXPECT_LT(scaled.bottom, kPictureRect.bottom);
}

} // namespace
} // namespace viewtest
