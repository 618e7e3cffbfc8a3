// The placing tools of the page views driven by injected mouse on a headless slide view: the
// library shape tool draws the chosen library shape in the dragged (and snapped) rectangle as
// one undo step; the chart, map and object tools end with the missing program's message,
// leave the stored bytes and the undo history as they were, and return to the select tool as
// each of them does.
#include "tests/tools/pagetooltest.h"

#include "document/drawobjectframe.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/transactionmanager.h"
#include "foundation/res.h"
#include "objects/minidrawobject.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/testhooks.h"
#include "tools/pagesites.h"
#include "views/showtool.h"
#include "views/toolids.h"
#include "views/viewids.h"

#include <string>
#include <vector>

namespace viewtest {
namespace {

class PlacingToolTest : public PageToolTest {
protected:
    void TearDown() override
    {
        CPageView::SetShapeLibrary(nullptr);
        if (m_pLibrary)
            m_pLibrary->Release();
        PageToolTest::TearDown();
    }
    // A library of an ellipse twice as wide as high and a square rectangle, after the
    // application's own (the tool command loads that).
    void useLibrary()
    {
        m_pLibrary = new CGroupFrame;
        const struct {
            int nShape;
            WorldRect rect;
        } shapes[] = {{CMiniDrawObject::ShapeEllipse, {0, 100000, 200000, 0}},
                      {CMiniDrawObject::ShapeRect, {0, 100000, 100000, 0}}};
        for (const auto& shape : shapes) {
            auto* pShape = new CDrawObjectFrame(new CMiniDrawObject(shape.nShape, shape.rect));
            WorldRect at = shape.rect;
            pShape->SetRectAtTime(&at, nullptr);
            m_pLibrary->InsertChild(pShape, nullptr, 1);
            pShape->Release();
        }
        CPageView::SetShapeLibrary(m_pLibrary);
    }
    int undoSteps() { return m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(); }

    CGroupFrame* m_pLibrary = nullptr;
};

// The second library shape, a rectangle, dragged out without and with grid snapping and with
// proportional insertion off, fills the dragged rectangle; the tool stays for the next one.
TEST_F(PlacingToolTest, ALibraryShapeIsDrawnInTheDraggedRectangleAsOneUndoStep)
{
    m_pDoc->GetPreferences()->m_bProportionalInsert = 0;
    const POINT from{410, 305};
    const POINT to{290, 215};
    for (BOOL bSnap : {FALSE, TRUE}) {
        SCOPED_TRACE(bSnap ? "snapped" : "unsnapped");
        m_pDoc->m_bSnapToGrid = bSnap;
        command(ID_LIBRARY_SHAPE_FIRST + 1);
        ASSERT_EQ(GetCurrentToolType(m_pView), ToolLibraryShape);
        EXPECT_EQ(CommandState(m_pView, ID_LIBRARY_SHAPE_FIRST + 1).m_nCheck, 1);
        EXPECT_EQ(CommandState(m_pView, ID_LIBRARY_SHAPE_FIRST).m_nCheck, 0);
        EXPECT_EQ(CommandState(m_pView, ID_FLYOUT_LIBRARY_SHAPES).m_nCheck, 1);
        useLibrary();
        const std::vector<BYTE> before = storedBytes();
        const int nChildren = m_pSlide->GetChildCount();
        const int nSteps = undoSteps();
        drag({from, {350, 260}, to});
        ASSERT_EQ(m_pSlide->GetChildCount(), nChildren + 1);
        EXPECT_EQ(undoSteps(), nSteps + 1);
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_SHAPE);
        auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pSlide->GetChildAt(nChildren));
        ASSERT_NE(pFrame, nullptr);
        auto* pContent = dynamic_cast<CMiniDrawObject*>(pFrame->GetContent());
        ASSERT_NE(pContent, nullptr);
        EXPECT_EQ(pContent->GetKind(), CMiniDrawObject::KindWrappedRect);
        RECT expected{world(to).x, world(to).y, world(from).x, world(from).y};
        if (bSnap)
            m_pView->SnapRect(&expected);
        const WorldRect r = rectOf(pFrame);
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        EXPECT_EQ(r.right, expected.right);
        EXPECT_EQ(r.bottom, expected.bottom);
        if (bSnap) {
            EXPECT_EQ(r.left % 127000, 0);
            EXPECT_EQ(r.top % 127000, 0);
        }
        EXPECT_EQ(GetCurrentToolType(m_pView), ToolLibraryShape);
        expectUndoRedo(before, "library shape");
        CPageView::SetShapeLibrary(nullptr);
        m_pLibrary->Release();
        m_pLibrary = nullptr;
    }
}

TEST_F(PlacingToolTest, ALibraryShapeToolClickOrAMissingLibraryInsertsNothing)
{
    command(ID_LIBRARY_SHAPE_FIRST);
    useLibrary();
    const std::vector<BYTE> before = storedBytes();
    const int nSteps = undoSteps();
    click({300, 300});
    EXPECT_EQ(storedBytes(), before);
    CPageView::SetShapeLibrary(nullptr);
    drag({{300, 300}, {400, 380}});
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(undoSteps(), nSteps);
}

// Without chart, map or note programs registered, each placing ends with the message of the
// missing program, the document as it was, no undo step, and the tool the placing leaves
// current (a chart click keeps the chart tool).
TEST_F(PlacingToolTest, ChartMapAndObjectPlacingEndWithAMessageAndNoChange)
{
    const CString chart = ResLoadString(IDS_NO_CHART_PROGRAM);
    const CString map = ResLoadString(IDS_NO_MAP_PROGRAM);
    const CString object = ResLoadString(CShowDoc::IDS_INSERT_FAILED);
    ASSERT_FALSE(chart.IsEmpty());
    ASSERT_FALSE(map.IsEmpty());
    ASSERT_FALSE(object.IsEmpty());
    struct Case {
        const char* name;
        UINT nCommand;
        ToolType nTool;
        bool bDrag;
        const CString& message;
        ToolType nAfter;
    };
    const Case cases[] = {
        {"chart drag", ID_TOOL_CHART, ToolChart, true, chart, ToolPageSelect},
        {"chart click", ID_TOOL_CHART, ToolChart, false, chart, ToolChart},
        {"map drag", ID_TOOL_MAP, ToolMap, true, map, ToolPageSelect},
        {"map click", ID_TOOL_MAP, ToolMap, false, map, ToolPageSelect},
        {"note drag", ID_TOOL_NOTE, ToolInsertObject, true, object, ToolPageSelect},
        {"note click", ID_TOOL_NOTE, ToolInsertObject, false, object, ToolPageSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        command(c.nCommand);
        ASSERT_EQ(GetCurrentToolType(m_pView), c.nTool);
        EXPECT_EQ(CommandState(m_pView, c.nCommand).m_nCheck, 1);
        const std::vector<BYTE> before = storedBytes();
        const int nSteps = undoSteps();
        const BOOL bModified = m_pDoc->IsModified();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        if (c.bDrag)
            drag({{300, 220}, {350, 260}, {400, 300}});
        else
            click({300, 220});
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
        EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, std::string(static_cast<LPCSTR>(c.message)));
        EXPECT_EQ(storedBytes(), before);
        EXPECT_EQ(undoSteps(), nSteps);
        EXPECT_EQ(m_pDoc->IsModified(), bModified);
        EXPECT_EQ(GetCurrentToolType(m_pView), c.nAfter);
        platform::WinTestClearAnswers();
    }
}

} // namespace
} // namespace viewtest
