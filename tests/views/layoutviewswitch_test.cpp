// The layout views in the running application: the View menu's layout commands and the
// show-layouts command of the notes views replace the presentation window's view by the layout
// view of the matching page kind, which shows its sheet.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "views/handoutview.h"
#include "views/masterview.h"
#include "views/layoutview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

namespace {

constexpr UINT kFileNew = 33040;

TEST_F(ShowAppTest, TheLayoutCommandsShowTheLayoutViewsInThePresentationWindow)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    ASSERT_NE(MainFrame()->GetActiveChildView(), nullptr);
    struct Case {
        UINT nFrom;   // the view switched to first
        UINT nLayout; // then the command that leads to a layout
        CRuntimeClass* pClass;
        const char* shot;
    };
    const Case cases[] = {
        {ID_VIEW_SLIDE, ID_VIEW_LAYOUTS, RUNTIME_CLASS(CMasterView), "slide-layouts"},
        {ID_VIEW_HANDOUT, ID_VIEW_LAYOUTS, RUNTIME_CLASS(CHandoutLayoutView), "handout-layouts"},
        {ID_VIEW_SPEAKER_NOTES, ID_VIEW_LAYOUTS, RUNTIME_CLASS(CSpeakerNoteLayoutView), "notes-layouts"},
        {ID_VIEW_SLIDE, ID_VIEW_HANDOUT_LAYOUT, RUNTIME_CLASS(CHandoutLayoutView), "handout-layout"},
        {ID_VIEW_SLIDE, ID_VIEW_SPEAKER_NOTE_LAYOUT, RUNTIME_CLASS(CSpeakerNoteLayoutView), "notes-layout"},
    };
    for (const Case& c : cases) {
        Command(c.nFrom);
        if (c.nLayout == ID_VIEW_LAYOUTS && c.nFrom == ID_VIEW_SLIDE) {
            // A slide is a page: with a master it leads to that master's view.
            auto* pFrom = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
            ASSERT_NE(pFrom, nullptr) << c.shot;
            CShowDoc* pDoc = pFrom->GetDocument();
            CPageFrame* pSlide = pDoc->GetCurrentSlide();
            ASSERT_NE(pSlide, nullptr) << c.shot;
            ASSERT_NE(pDoc->FindMaster(CMasterView::kFirstMasterId + 1), nullptr) << c.shot;
            pSlide->SetMaster(pDoc->FindMaster(CMasterView::kFirstMasterId + 1));
        }
        Command(c.nLayout);
        Shoot(c.shot);
        CView* pNow = MainFrame()->GetActiveChildView();
        ASSERT_NE(pNow, nullptr) << c.shot;
        EXPECT_STREQ(pNow->GetRuntimeClass()->m_lpszClassName, c.pClass->m_lpszClassName) << c.shot;
        if (auto* pMaster = dynamic_cast<CMasterView*>(pNow)) {
            EXPECT_EQ(pMaster->GetMasterId(), CMasterView::kFirstMasterId + 1) << c.shot;
        }
        // The layout's sheet is on the screen.
        EXPECT_TRUE(HasPixelOf(ClientOnScreen(pNow->m_hWnd), RGB(255, 255, 255))) << c.shot;
    }
}

} // namespace
