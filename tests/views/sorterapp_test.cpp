// Slides between two presentations in the running application, as a user moves them: both
// windows tiled and showing the slide sorter, a slide copied with Ctrl+C in one and pasted with
// Ctrl+V in the other, and slides dragged from one sorter into the other, moved by a plain drag
// and copied by a Control-drag.
#include "tests/app/apptestsupport.h"

#include "document/backgroundpageframe.h"
#include "document/drawobjectframe.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "document/transactionmanager.h"
#include "foundation/worldrect.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "views/sorterview.h"
#include "views/viewids.h"

#include <vector>

namespace {

using testing_support::KeyStroke;
using testing_support::MouseDrag;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PassDoubleClickTime;

constexpr UINT kNewPresentation = 33040;

class TwoSortersTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        // Presentation A: three slides, a red rectangle on the second; presentation B: one slide.
        Command(kNewPresentation);
        m_pA = activeSorterDocument();
        ASSERT_NE(m_pA, nullptr);
        while (m_pA->GetSlideCount() < 3) {
            auto* pSlide = new CSlideFrame;
            pSlide->SetBackground(m_pA->GetDefaultSlideBackground());
            m_pA->AddFrameToGroup(pSlide, m_pA->GetSlideGroup(), nullptr);
        }
        // Slide 2 on a layout of the shared collection, which B does not have.
        CFrame* pShared = nullptr;
        for (int i = 0; i < m_pA->GetSlideLayoutGallery()->GetChildCount() && !pShared; ++i) {
            auto* pLayout = dynamic_cast<CPageFrame*>(m_pA->GetSlideLayoutGallery()->GetChildAt(i));
            if (pLayout && pLayout->GetTitleFrame())
                pShared = pLayout;
        }
        ASSERT_NE(pShared, nullptr);
        CImportCollectionTransaction import(pShared, m_pA->GetSlideLayoutGroup(), m_pA);
        ASSERT_TRUE(import.Do(nullptr));
        auto* pLayout = dynamic_cast<CLayoutPageFrame*>(import.GetFirstImported());
        ASSERT_NE(pLayout, nullptr);
        m_pA->GetSlide(1)->ChangeLayout(pLayout, 1);
        m_pA->GetSlide(1)->UpdateFromOwner();
        // The slide takes the new frame's reference.
        ASSERT_TRUE(m_pA->AddFrameToGroup(NewRectangle(WorldRect{-500000, 500000, 500000, -500000}, RGB(255, 0, 0)),
                                          m_pA->GetSlide(1), nullptr));
        m_hA = MainFrame()->GetActiveChildView()->GetSafeHwnd();
        Command(kNewPresentation);
        m_pB = activeSorterDocument();
        ASSERT_NE(m_pB, nullptr);
        m_hB = MainFrame()->GetActiveChildView()->GetSafeHwnd();
        MainFrame()->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ, 0);
        pump();
    }
    // Input goes through the program's own message loop, whose accelerators see the keys first.
    void pump() { PumpThroughApp(); }
    // The new presentation's window switched to the slide sorter; its document.
    CShowDoc* activeSorterDocument()
    {
        Command(ID_VIEW_SORTER);
        auto* pSorter = dynamic_cast<CSorterView*>(MainFrame()->GetActiveChildView());
        return pSorter ? pSorter->GetDocument() : nullptr;
    }
    static CSorterView* sorterOf(HWND hWnd)
    {
        return dynamic_cast<CSorterView*>(CWnd::FromHandlePermanent(hWnd));
    }
    // The centre of a slide's picture in the sorter's client coordinates.
    static POINT pictureCentre(HWND hSorter, int nIndex)
    {
        CSorterView* pSorter = sorterOf(hSorter);
        const RECT image = pSorter->GetImageRect(nIndex);
        POINT p{(image.left + image.right) / 2, (image.top + image.bottom) / 2};
        pSorter->LPtoDP(&p);
        return p;
    }
    void click(HWND hSorter, int nIndex)
    {
        PassDoubleClickTime();
        const POINT p = pictureCentre(hSorter, nIndex);
        MousePress(hSorter, p.x, p.y);
        MouseRelease(hSorter, p.x, p.y);
        pump();
    }
    // Drags slide nIndex of A onto the first slide of B, Control going down once the drag began.
    void dragToB(int nIndex, bool bCtrl)
    {
        PassDoubleClickTime();
        MouseDrag(m_hA, pictureCentre(m_hA, nIndex), m_hB, pictureCentre(m_hB, 0), bCtrl);
        pump();
    }
    std::vector<CPageFrame*> slidesOf(CShowDoc* pDoc) const
    {
        std::vector<CPageFrame*> slides;
        for (int i = 0; i < pDoc->GetSlideCount(); ++i)
            slides.push_back(pDoc->GetSlide(i));
        return slides;
    }

    CShowDoc* m_pA = nullptr;
    CShowDoc* m_pB = nullptr;
    HWND m_hA = nullptr;
    HWND m_hB = nullptr;
};

TEST_F(TwoSortersTest, CtrlCInOneSorterAndCtrlVInTheOtherCopiesTheSlideThere)
{
    const std::vector<CPageFrame*> slidesA = slidesOf(m_pA);
    CPageFrame* pFirstB = m_pB->GetSlide(0);
    const int nLayoutsB = m_pB->GetSlideLayoutGroup()->GetChildCount();
    const int nMastersB = m_pB->GetMasterGroup()->GetChildCount();
    click(m_hA, 1);
    ASSERT_EQ(MainFrame()->GetActiveChildView()->GetSafeHwnd(), m_hA);
    KeyStroke('C', false, true);
    pump();
    click(m_hB, 0);
    ASSERT_EQ(MainFrame()->GetActiveChildView()->GetSafeHwnd(), m_hB);
    KeyStroke('V', false, true);
    pump();
    Shoot("pasted");
    ASSERT_EQ(m_pB->GetSlideCount(), 2);
    EXPECT_EQ(m_pB->GetSlide(0), pFirstB);
    CPageFrame* pPasted = m_pB->GetSlide(1);
    EXPECT_EQ(pPasted->GetChildCount(), slidesA[1]->GetChildCount());
    EXPECT_EQ(slidesOf(m_pA), slidesA);
    // The slide brings its layout into B's own layouts, follows B's master and stands on B's
    // background: nothing of it points into A.
    ASSERT_NE(pPasted->GetLayout(), nullptr);
    EXPECT_TRUE(m_pB->GetSlideLayoutGroup()->HasChild(pPasted->GetLayout()));
    EXPECT_EQ(pPasted->GetLayout()->GetTemplateId(), slidesA[1]->GetLayout()->GetTemplateId());
    ASSERT_NE(pPasted->GetMaster(), nullptr);
    EXPECT_TRUE(m_pB->GetMasterGroup()->HasChild(pPasted->GetMaster()));
    EXPECT_EQ(pPasted->GetMaster()->GetTemplateId(), slidesA[1]->GetMaster()->GetTemplateId());
    ASSERT_NE(pPasted->GetBackground(), nullptr);
    EXPECT_TRUE(m_pB->GetSlideBackgroundGroup()->HasChild(pPasted->GetBackground()));

    // Ctrl+Z in B takes the slide and the layout it brought away again.
    KeyStroke('Z', false, true);
    pump();
    EXPECT_EQ(slidesOf(m_pB), std::vector<CPageFrame*>{pFirstB});
    EXPECT_EQ(m_pB->GetSlideLayoutGroup()->GetChildCount(), nLayoutsB);
    EXPECT_EQ(m_pB->GetMasterGroup()->GetChildCount(), nMastersB);
}

TEST_F(TwoSortersTest, APlainDragMovesTheSlideToTheOtherPresentationAndAControlDragCopiesIt)
{
    const std::vector<CPageFrame*> slidesA = slidesOf(m_pA);
    const int nShapes = slidesA[1]->GetChildCount();
    ASSERT_GT(nShapes, 0);

    // A plain drag: B gains the slide after its first, A loses it; Ctrl+Z in A brings it back.
    dragToB(1, false);
    Shoot("moved");
    ASSERT_EQ(m_pB->GetSlideCount(), 2);
    EXPECT_EQ(m_pB->GetSlide(1)->GetChildCount(), nShapes);
    EXPECT_EQ(slidesOf(m_pA), (std::vector<CPageFrame*>{slidesA[0], slidesA[2]}));
    click(m_hA, 0);
    KeyStroke('Z', false, true);
    pump();
    EXPECT_EQ(slidesOf(m_pA), slidesA);
    EXPECT_EQ(m_pB->GetSlideCount(), 2);

    // A Control-drag: B gains another copy, A keeps its slides and records nothing.
    const int nSteps = m_pA->GetTransactionManager()->GetUndoStack().GetCount();
    dragToB(1, true);
    Shoot("copied");
    ASSERT_EQ(m_pB->GetSlideCount(), 3);
    EXPECT_EQ(m_pB->GetSlide(1)->GetChildCount(), nShapes);
    EXPECT_EQ(slidesOf(m_pA), slidesA);
    EXPECT_EQ(m_pA->GetTransactionManager()->GetUndoStack().GetCount(), nSteps);
}

} // namespace
