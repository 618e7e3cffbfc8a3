// View switching in the running application: the commands of the View menu replace the
// presentation window's view in place, and switching to the open kind only activates it.
#include "tests/app/apptestsupport.h"

#include "views/backgroundview.h"
#include "views/handoutview.h"
#include "views/masterview.h"
#include "views/outlineview.h"
#include "views/slideview.h"
#include "views/sorterview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

namespace {

constexpr UINT kFileNew = 33040;

TEST_F(ShowAppTest, TheViewCommandsShowEachKindInThePresentationWindow)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CView* pView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CSlideView)));
    CDocument* pDoc = pView->GetDocument();
    WINDOWPLACEMENT before{};
    before.length = sizeof(before);
    pView->GetParentFrame()->GetWindowPlacement(&before);

    struct Case {
        UINT nCommand;
        CRuntimeClass* pClass;
        const char* shot;
    };
    const Case cases[] = {
        {ID_VIEW_SORTER, RUNTIME_CLASS(CSorterView), "sorter"},
        {ID_VIEW_BACKGROUND, RUNTIME_CLASS(CBackgroundView), "background"},
        {ID_VIEW_SPEAKER_NOTES, RUNTIME_CLASS(CSpeakerView), "speakernotes"},
        {ID_VIEW_HANDOUT, RUNTIME_CLASS(CHandoutView), "handout"},
        {ID_VIEW_MASTER2, RUNTIME_CLASS(CMasterView), "master"},
        {ID_VIEW_OUTLINE, RUNTIME_CLASS(COutlineView), "outline"},
        {ID_VIEW_SLIDE, RUNTIME_CLASS(CSlideView), "slide"},
    };
    for (const Case& c : cases) {
        Command(c.nCommand);
        Shoot(c.shot);
        CView* pNow = MainFrame()->GetActiveChildView();
        ASSERT_NE(pNow, nullptr) << c.shot;
        EXPECT_STREQ(pNow->GetRuntimeClass()->m_lpszClassName, c.pClass->m_lpszClassName);
        EXPECT_EQ(pNow->GetDocument(), pDoc) << c.shot;
        // One window per presentation, in the place of the one it replaced.
        int nViews = 0;
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos) {
            pDoc->GetNextView(pos);
            ++nViews;
        }
        EXPECT_EQ(nViews, 1) << c.shot;
        WINDOWPLACEMENT now{};
        now.length = sizeof(now);
        pNow->GetParentFrame()->GetWindowPlacement(&now);
        EXPECT_EQ(now.showCmd, before.showCmd) << c.shot;
        EXPECT_TRUE(EqualRect(&now.rcNormalPosition, &before.rcNormalPosition)) << c.shot;
        if (auto* pMaster = dynamic_cast<CMasterView*>(pNow)) {
            EXPECT_EQ(pMaster->GetMasterId(), 9151);
        }
    }
    // The slide view opens on its page: some white of the sheet is on the screen.
    CView* pSlide = MainFrame()->GetActiveChildView();
    EXPECT_TRUE(HasPixelOf(ClientOnScreen(pSlide->m_hWnd), RGB(255, 255, 255)));
}

} // namespace
