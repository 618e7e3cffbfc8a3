// In the running application: a library shape command reads the program's shape library the
// first time, and a rectangle dragged on the slide view with that tool places a copy of the
// command's shape there as one undo step, which undo and redo take back and forth to the same
// stored bytes; the chart tool's rectangle ends with the missing program's message.
#include "tests/views/rulerapptest.h"
#include "tests/support/input.h"
#include "tests/views/viewcmdtest.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "graphics/geocurve.h"
#include "graphics/graphicobject.h"
#include "graphics/path.h"
#include "objects/drawobject.h"
#include "platform/window/display.h"
#include "views/showtool.h"
#include "views/slideview.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <memory>
#include <vector>

namespace {

class LibraryShapeToolTest : public RulerAppTest {
protected:
    void screenDrag(CSlideView* pView, std::initializer_list<POINT> clientPoints)
    {
        testing_support::PassDoubleClickTime();
        POINT last{0, 0};
        bool bFirst = true;
        for (POINT p : clientPoints) {
            pView->ClientToScreen(&p);
            platform::WinInjectMouseMove(p.x, p.y);
            if (bFirst)
                platform::WinInjectMouseButton(VK_LBUTTON, true, p.x, p.y);
            bFirst = false;
            last = p;
        }
        platform::WinInjectMouseButton(VK_LBUTTON, false, last.x, last.y);
        Command(0);
    }
};

// The path of the frame's graphic object, moved so that its bounds start at (0, 0).
std::vector<POINT> pathAtOrigin(CFrame* pFrame)
{
    auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    CDrawObject* pContent = pDrawFrame ? pDrawFrame->GetContent() : nullptr;
    auto* pObject = pContent ? dynamic_cast<WGraphicObject*>(pContent->GetGraphicObject()) : nullptr;
    std::unique_ptr<WPath> pPath(pObject ? pObject->CopyPath() : nullptr);
    std::vector<POINT> points;
    if (!pPath)
        return points;
    WorldRect bounds{0, 0, 0, 0};
    pObject->GetBounds(&bounds);
    for (int i = 0; i < pPath->GetCount(); ++i)
        points.push_back(POINT{pPath->GetPoints()[i].x - bounds.left, pPath->GetPoints()[i].y - bounds.bottom});
    return points;
}

TEST_F(LibraryShapeToolTest, ALibraryShapeDraggedOnTheSlideIsTheCommandsShapeAsOneUndoStep)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_bSnapToGrid = 0;
    pDoc->m_bSnapToGuidelines = 0;
    ASSERT_EQ(m_app->GetShapeLibrary(), nullptr);
    // The fourth shape of the library: its button picks the tool and loads the library.
    Command(ID_LIBRARY_SHAPE_FIRST + 3);
    EXPECT_EQ(GetCurrentToolType(pView), ToolLibraryShape);
    CGroupFrame* pLibrary = m_app->GetShapeLibrary();
    ASSERT_NE(pLibrary, nullptr);
    EXPECT_EQ(pLibrary->GetChildCount(), ID_LIBRARY_SHAPE_LAST - ID_LIBRARY_SHAPE_FIRST + 1);
    CFrame* pModel = pLibrary->GetChildAt(3);
    ASSERT_NE(pModel, nullptr);

    CPageFrame* pSlide = pView->GetActivePage();
    ASSERT_NE(pSlide, nullptr);
    CFrameSelection stored;
    const std::vector<BYTE> before = viewtest::StoredFrames(pDoc, pSlide, stored);
    const int nChildren = pSlide->GetChildCount();
    // A square drag: the library's shapes are square, so proportional placing keeps it.
    screenDrag(pView, {POINT{150, 100}, POINT{200, 150}, POINT{250, 200}});
    ASSERT_EQ(pSlide->GetChildCount(), nChildren + 1);
    EXPECT_EQ(viewtest::CurrentUndoName(pDoc), IDS_UNDO_NEW_SHAPE);
    CFrame* pNew = pSlide->GetChildAt(nChildren);
    RECT expected{150, 100, 250, 200};
    pView->DPtoLPRect(&expected);
    WorldRect r{0, 0, 0, 0};
    pNew->GetRectAtTime(&r, nullptr);
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_NEAR(r.right, expected.right, 2);
    EXPECT_NEAR(r.bottom, expected.bottom, 2);
    // The same outline as the library's, only scaled.
    const std::vector<POINT> model = pathAtOrigin(pModel);
    const std::vector<POINT> placed = pathAtOrigin(pNew);
    ASSERT_EQ(placed.size(), model.size());
    WorldRect modelRect{0, 0, 0, 0};
    pModel->GetRectAtTime(&modelRect, nullptr);
    const double scale = double(r.right - r.left) / double(modelRect.right - modelRect.left);
    for (size_t i = 0; i < model.size(); ++i) {
        EXPECT_NEAR(placed[i].x, model[i].x * scale, 3) << i;
        EXPECT_NEAR(placed[i].y, model[i].y * scale, 3) << i;
    }
    EXPECT_EQ(GetCurrentToolType(pView), ToolLibraryShape);
    Shoot("library-shape");

    const std::vector<BYTE> after = viewtest::StoredFrames(pDoc, pSlide, stored);
    EXPECT_NE(after, before);
    for (int nRound = 0; nRound < 2; ++nRound) {
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(viewtest::StoredFrames(pDoc, pSlide, stored), before) << nRound;
        Command(ID_EDIT_REDO);
        EXPECT_EQ(viewtest::StoredFrames(pDoc, pSlide, stored), after) << nRound;
    }
}

// The chart tool from its command in the running program: a dragged rectangle ends with the
// message that no chart program is installed, no new frame and no undo step, and the select
// tool is current again.
TEST_F(LibraryShapeToolTest, AChartDraggedOnTheSlideSaysNoChartProgramIsInstalled)
{
    CSlideView* pView = OpenSlideView();
    ASSERT_NE(pView, nullptr);
    auto* pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    Command(ID_TOOL_CHART);
    EXPECT_EQ(GetCurrentToolType(pView), ToolChart);
    CPageFrame* pSlide = pView->GetActivePage();
    ASSERT_NE(pSlide, nullptr);
    const int nChildren = pSlide->GetChildCount();
    const LONG nUndo = viewtest::CurrentUndoName(pDoc);
    screenDrag(pView, {POINT{150, 100}, POINT{200, 150}, POINT{250, 200}});
    EXPECT_TRUE(SawMessageBox(ResLoadString(IDS_NO_CHART_PROGRAM)));
    EXPECT_EQ(pSlide->GetChildCount(), nChildren);
    EXPECT_EQ(viewtest::CurrentUndoName(pDoc), nUndo);
    EXPECT_EQ(GetCurrentToolType(pView), ToolPageSelect);
}

} // namespace
