// The page view's editing and insertion commands on the headless display: each change is one
// undo step with its name, and the command states follow the selection.
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"

#include "colour/colour.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/transactionmanager.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/outlinehandle.h"
#include "foundation/res.h"
#include "graphics/transactionlist.h"
#include "objects/minidrawobject.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <string>

namespace viewtest {
namespace {

class PageViewEditTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_pSlide = m_pDoc->GetSlide(0);
        m_pPicture = m_pSlide->GetChildAt(1);
        m_pTitle = m_pSlide->GetChildAt(2);
    }
    void select(std::initializer_list<CFrame*> frames)
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(0);
        for (CFrame* pFrame : frames)
            pSelection->Select(pFrame, 1, 0, 0);
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    StateCmdUI state(UINT nId) { return CommandState(m_pView, nId); }

    CPageView* m_pView = nullptr;
    CPageFrame* m_pSlide = nullptr;
    CFrame* m_pPicture = nullptr;
    CFrame* m_pTitle = nullptr;
};

TEST_F(PageViewEditTest, OrderingMovesTheSelectionAndUndoPutsItBack)
{
    struct Case {
        const char* name;
        UINT nId;
        int nFrom;
        int nTo;
    };
    const Case cases[] = {
        {"to front", ID_ARRANGE_TO_FRONT, 0, 2},
        {"to back", ID_ARRANGE_TO_BACK, 2, 0},
        {"forward one", ID_ARRANGE_FORWARD, 0, 1},
        {"backward one", ID_ARRANGE_BACKWARD, 2, 1},
    };
    for (const Case& c : cases) {
        CFrame* pMoved = m_pSlide->GetChildAt(c.nFrom);
        select({pMoved});
        EXPECT_TRUE(state(c.nId).m_bEnabled) << c.name;
        command(c.nId);
        EXPECT_EQ(m_pSlide->IndexOfChild(pMoved), c.nTo) << c.name;
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_ORDER) << c.name;
        command(ID_EDIT_UNDO);
        EXPECT_EQ(m_pSlide->IndexOfChild(pMoved), c.nFrom) << c.name;
    }
}

TEST_F(PageViewEditTest, OrderingIsOffWhenNothingCouldMove)
{
    select({m_pShape, m_pPicture, m_pTitle});
    EXPECT_FALSE(state(ID_ARRANGE_TO_FRONT).m_bEnabled);
    select({});
    EXPECT_FALSE(state(ID_ARRANGE_TO_BACK).m_bEnabled);
    select({m_pShape});
    EXPECT_TRUE(state(ID_ARRANGE_BACKWARD).m_bEnabled);
}

TEST_F(PageViewEditTest, GroupAndUngroupAreStepsOfTheirOwn)
{
    select({m_pShape});
    EXPECT_FALSE(state(ID_ARRANGE_GROUP).m_bEnabled);
    select({m_pShape, m_pPicture});
    ASSERT_TRUE(state(ID_ARRANGE_GROUP).m_bEnabled);
    command(ID_ARRANGE_GROUP);
    ASSERT_EQ(m_pSlide->GetChildCount(), 2);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_GROUP);
    auto* pGroup = dynamic_cast<CGroupFrame*>(m_pShape->GetParent());
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->GetParent(), m_pSlide);

    select({pGroup});
    ASSERT_TRUE(state(ID_ARRANGE_UNGROUP).m_bEnabled);
    command(ID_ARRANGE_UNGROUP);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
    EXPECT_EQ(m_pShape->GetParent(), m_pSlide);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_UNGROUP);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 2);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
    EXPECT_EQ(m_pShape->GetParent(), m_pSlide);
}

TEST_F(PageViewEditTest, CombineBreakApartAndConvertToCurvesAreStepsOfTheirOwn)
{
    // A picture has no path: nothing combines with it, and alone it cannot be converted.
    select({m_pShape, m_pPicture});
    EXPECT_FALSE(state(ID_ARRANGE_COMBINE).m_bEnabled);
    select({m_pPicture});
    EXPECT_FALSE(state(ID_ARRANGE_CONVERT_TO_CURVES).m_bEnabled);

    select({m_pShape});
    EXPECT_FALSE(state(ID_ARRANGE_COMBINE).m_bEnabled);
    ASSERT_TRUE(state(ID_ARRANGE_CONVERT_TO_CURVES).m_bEnabled);
    command(ID_ARRANGE_CONVERT_TO_CURVES);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_CONVERT_TO_CURVES);
    ASSERT_EQ(m_pSlide->GetChildCount(), 3);
    EXPECT_EQ(m_pSlide->IndexOfChild(m_pShape), -1);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
    EXPECT_NE(m_pSlide->IndexOfChild(m_pShape), -1);

    // Two outlines combine into one frame that breaks apart into two again.
    select({m_pShape});
    command(ID_EDIT_DUPLICATE);
    ASSERT_EQ(m_pSlide->GetChildCount(), 4);
    CFrame* pCopy = m_pSlide->GetChildAt(3);
    select({m_pShape, pCopy});
    ASSERT_TRUE(state(ID_ARRANGE_COMBINE).m_bEnabled);
    command(ID_ARRANGE_COMBINE);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_COMBINE);
    ASSERT_EQ(m_pSlide->GetChildCount(), 3);
    CFrameSelection* pSelection = m_pView->GetSelection();
    ASSERT_EQ(pSelection->GetChildCount(), 1);
    ASSERT_TRUE(state(ID_ARRANGE_BREAK_APART).m_bEnabled);
    command(ID_ARRANGE_BREAK_APART);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_BREAK_APART);
    EXPECT_EQ(m_pSlide->GetChildCount(), 4);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 4);
    EXPECT_NE(m_pSlide->IndexOfChild(m_pShape), -1);
    EXPECT_NE(m_pSlide->IndexOfChild(pCopy), -1);
}

// Combine and Break Apart leave their result selected with its handles on the screen, also
// after a whole repaint: the view differs from the same view with nothing selected.
TEST_F(PageViewEditTest, CombineAndBreakApartShowTheHandlesOfTheirResult)
{
    select({m_pShape});
    command(ID_EDIT_DUPLICATE);
    ASSERT_EQ(m_pSlide->GetChildCount(), 4);
    CFrame* pCopy = m_pSlide->GetChildAt(3);
    select({m_pShape, pCopy});
    m_pView->GetSelection()->EndChange();
    Pump();
    for (const UINT nId : {UINT(ID_ARRANGE_COMBINE), UINT(ID_ARRANGE_BREAK_APART)}) {
        ASSERT_TRUE(state(nId).m_bEnabled) << nId;
        command(nId);
        CFrameSelection* pSelection = m_pView->GetSelection();
        ASSERT_GT(pSelection->GetChildCount(), 0) << nId;
        const std::vector<COLORREF> shown = ClientPixels(m_pView);
        m_pView->Invalidate(TRUE);
        Pump();
        const std::vector<COLORREF> repainted = ClientPixels(m_pView);
        EXPECT_TRUE(shown == repainted) << nId;
        CFrameSelection kept(*pSelection);
        pSelection->DeselectAll(1);
        m_pView->Invalidate(TRUE);
        Pump();
        EXPECT_TRUE(ClientPixels(m_pView) != repainted) << nId << ": no handles were shown";
        pSelection->CopyFrom(kept);
        pSelection->EndChange();
        Pump();
    }
}

TEST_F(PageViewEditTest, DuplicateAddsAnOffsetCopyAsOneStep)
{
    select({m_pShape});
    ASSERT_TRUE(state(ID_EDIT_DUPLICATE).m_bEnabled);
    command(ID_EDIT_DUPLICATE);
    ASSERT_EQ(m_pSlide->GetChildCount(), 4);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_DUPLICATE);
    CFrame* pCopy = m_pSlide->GetChildAt(3);
    WorldRect rect{0, 0, 0, 0};
    pCopy->GetRectAtTime(&rect, nullptr);
    EXPECT_EQ(rect.left, kShapeRect.left + CCloneTransaction::kCloneOffset);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->GetChildCount(), 3);
    select({});
    EXPECT_FALSE(state(ID_EDIT_DUPLICATE).m_bEnabled);
}

// The command of the presentation menu's Edit item with the label, 0 when there is none.
UINT EditMenuCommand(const char* pLabel)
{
    HMENU hMenu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(3));
    UINT nId = 0;
    for (int i = 0; hMenu && i < ::GetMenuItemCount(hMenu) && nId == 0; ++i) {
        char title[64] = {};
        ::GetMenuString(hMenu, i, title, sizeof title, MF_BYPOSITION);
        HMENU hEdit = ::GetSubMenu(hMenu, i);
        if (std::string(title) != "&Edit" || hEdit == nullptr)
            continue;
        for (int j = 0; j < ::GetMenuItemCount(hEdit); ++j) {
            char label[64] = {};
            ::GetMenuString(hEdit, j, label, sizeof label, MF_BYPOSITION);
            if (std::string(label) == pLabel)
                nId = ::GetMenuItemID(hEdit, j);
        }
    }
    if (hMenu)
        ::DestroyMenu(hMenu);
    return nId;
}

TEST_F(PageViewEditTest, TheEditMenusFrameCommandsWorkOnTheSelection)
{
    const char* const labels[] = {"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Delete\tDel", "Select A&ll\tCtrl+A",
                                  "D&uplicate"};
    for (const char* pLabel : labels) {
        const UINT nId = EditMenuCommand(pLabel);
        ASSERT_NE(nId, 0U) << pLabel;
        select({m_pShape});
        EXPECT_EQ(CommandState(m_pFrame, nId).m_bEnabled, TRUE) << pLabel;
    }

    // Delete from the menu takes the selected frame off the page in one step.
    select({m_pShape});
    m_pFrame->SendMessage(WM_COMMAND, EditMenuCommand("&Delete\tDel"), 0);
    Pump();
    EXPECT_EQ(m_pSlide->IndexOfChild(m_pShape), -1);
    EXPECT_EQ(m_pSlide->GetChildCount(), 2);
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pSlide->IndexOfChild(m_pShape), 0);
}

TEST_F(PageViewEditTest, FixedFillColoursAreFillSteps)
{
    struct Case {
        UINT nId;
        COLORREF colour;
    };
    const Case cases[] = {
        {ID_FILL_WHITE, RGB(255, 255, 255)},
        {ID_FILL_BLACK, RGB(0, 0, 0)},
        {ID_FILL_GREY, RGB(127, 127, 127)},
    };
    for (const Case& c : cases) {
        select({m_pShape});
        command(c.nId);
        const ColorValue* pColour = m_pShape->GetFill()->GetUniformColor();
        ASSERT_NE(pColour, nullptr) << c.nId;
        EXPECT_EQ(RGB(pColour->comp[2], pColour->comp[1], pColour->comp[0]), c.colour) << c.nId;
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_FILL) << c.nId;
        command(ID_EDIT_UNDO);
        pColour = m_pShape->GetFill()->GetUniformColor();
        ASSERT_NE(pColour, nullptr) << c.nId;
        EXPECT_EQ(RGB(pColour->comp[2], pColour->comp[1], pColour->comp[0]), kShape) << c.nId;
    }
    select({m_pShape});
    command(ID_FILL_NONE);
    EXPECT_EQ(m_pShape->GetFill()->GetType(), FillTypeNone);
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_FILL);
}

TEST_F(PageViewEditTest, OutlineWidthsAreTheirExactValues)
{
    select({m_pShape});
    if (!m_pShape->GetOutline())
        m_pShape->SetOutline(new WOutlineHandle(TRUE));
    ASSERT_NE(m_pShape->GetOutline(), nullptr);
    struct Case {
        UINT nId;
        LONG nWidth;
    };
    const Case cases[] = {
        {ID_OUTLINE_WIDTH_HAIRLINE, 762}, {ID_OUTLINE_WIDTH_2PT, 7112},
        {ID_OUTLINE_WIDTH_8PT, 28194},    {ID_OUTLINE_WIDTH_16PT, 56388},
        {ID_OUTLINE_WIDTH_24PT, 84582},
    };
    for (const Case& c : cases) {
        command(c.nId);
        EXPECT_EQ(m_pShape->GetOutline()->GetWidth(), c.nWidth) << c.nId;
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_OUTLINE) << c.nId;
    }
    command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pShape->GetOutline()->GetWidth(), 56388);
}

TEST_F(PageViewEditTest, SnapSwitchesToggleTheDocumentsFlags)
{
    struct Case {
        UINT nId;
        LONG CShowDoc::*pFlag;
    };
    const Case cases[] = {
        {ID_SNAP_TO_GRID, &CShowDoc::m_bSnapToGrid},
        {ID_SNAP_TO_GUIDELINES, &CShowDoc::m_bSnapToGuidelines},
    };
    for (const Case& c : cases) {
        m_pDoc->*c.pFlag = 0;
        EXPECT_EQ(state(c.nId).m_nCheck, 0);
        command(c.nId);
        EXPECT_NE(m_pDoc->*c.pFlag, 0);
        EXPECT_EQ(state(c.nId).m_nCheck, 1);
        command(c.nId);
        EXPECT_EQ(m_pDoc->*c.pFlag, 0);
    }
}

TEST_F(PageViewEditTest, ALibraryShapeTakesTheDraggedRectangleInItsProportions)
{
    // A library of one shape twice as wide as high.
    auto* pLibrary = new CGroupFrame;
    const WorldRect shapeRect = {0, 100000, 200000, 0};
    auto* pShape = new CDrawObjectFrame(new CMiniDrawObject(CMiniDrawObject::ShapeRect, shapeRect));
    WorldRect at = shapeRect;
    pShape->SetRectAtTime(&at, nullptr);
    pLibrary->InsertChild(pShape, nullptr, 1);
    pShape->Release();
    CPageView::SetShapeLibrary(pLibrary);
    m_pDoc->GetPreferences()->m_bProportionalInsert = 1;
    struct Case {
        const char* name;
        RECT dragged;
        SIZE expected;
    };
    const Case cases[] = {
        {"wide: keeps the height", {100, 100, 300, 140}, {80, 40}},
        {"tall: keeps the width", {100, 100, 140, 300}, {40, 20}},
    };
    for (const Case& c : cases) {
        const int nBefore = m_pSlide->GetChildCount();
        RECT dragged = c.dragged;
        m_pView->DPtoLPRect(&dragged);
        ASSERT_EQ(m_pView->InsertCollectionItem(&dragged), 1) << c.name;
        ASSERT_EQ(m_pSlide->GetChildCount(), nBefore + 1) << c.name;
        EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_NEW_OBJECT) << c.name;
        WorldRect world{0, 0, 0, 0};
        m_pSlide->GetChildAt(nBefore)->GetRectAtTime(&world, nullptr);
        RECT device{world.left, world.top, world.right, world.bottom};
        m_pView->LPtoDPRect(&device);
        EXPECT_EQ(device.left, c.dragged.left) << c.name;
        EXPECT_EQ(device.top, c.dragged.top) << c.name;
        EXPECT_NEAR(device.right - device.left, c.expected.cx, 1) << c.name;
        EXPECT_NEAR(device.bottom - device.top, c.expected.cy, 1) << c.name;
    }
    CPageView::SetShapeLibrary(nullptr);
    RECT any{0, 0, 10, 10};
    EXPECT_EQ(m_pView->InsertCollectionItem(&any), 0);
    pLibrary->Release();
}

} // namespace
} // namespace viewtest
