// The master's formats in the running application: the title of the slides' master made bold in
// the master view, from the main frame's command, shows bold on the slide's title when the
// slide view draws it, and undoing it takes the slide's title back.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "text/textattrset.h"
#include "views/masterview.h"
#include "views/outlineview.h"
#include "views/viewids.h"

namespace {

constexpr UINT kFileNew = 33040;

CTextObject* TextOf(CDrawObjectFrame* pFrame)
{
    return pFrame ? dynamic_cast<CTextObject*>(pFrame->GetContent()) : nullptr;
}

bool IsBold(CTextObject* pText)
{
    TextAttrSet set{};
    pText->GetRangeAttrSet(&set, 0, pText->GetText().GetLength());
    return CTextAttributes(set).m_bBold != 0;
}

TEST_F(ShowAppTest, TheMastersTitleMadeBoldShowsBoldOnTheSlide)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    // A slide with a title, typed into the outline.
    Command(ID_VIEW_OUTLINE);
    auto* pOutline = dynamic_cast<COutlineView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pOutline, nullptr);
    pOutline->SetFocus();
    testing_support::KeyText("Results");
    platform::WinPumpMessages();
    CShowDoc* pDoc = pOutline->GetDocument();
    // The master view of the slide's master (the outline hands its text to the slide as it goes).
    Command(ID_VIEW_MASTER2);
    ASSERT_EQ(pDoc->GetSlideCount(), 1);
    CPageFrame* pSlide = pDoc->GetSlide(0);
    CTextObject* pTitle = TextOf(pSlide->GetTitleFrame());
    ASSERT_NE(pTitle, nullptr);
    ASSERT_EQ(pTitle->GetText(), CString("Results"));
    EXPECT_FALSE(IsBold(pTitle));
    // Its title selected and made bold.
    auto* pMasterView = dynamic_cast<CMasterView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pMasterView, nullptr);
    CPageFrame* pMaster = pMasterView->GetActivePage();
    ASSERT_NE(pMaster, nullptr);
    ASSERT_EQ(pMaster, static_cast<CPageFrame*>(pSlide->GetMaster()));
    CTextObject* pMasterTitle = TextOf(pMaster->GetTitleFrame());
    ASSERT_NE(pMasterTitle, nullptr);
    EXPECT_EQ(pTitle->GetOwner(), pMasterTitle);
    pMasterView->GetSelection()->Select(pMaster->GetTitleFrame(), 0, 1, 1);
    Command(ID_TEXT_BOLD);
    EXPECT_TRUE(pMasterTitle->GetLevelTextAttributes(0)->m_bBold);

    // The slide view draws the slide: its title is bold now.
    Command(ID_VIEW_SLIDE);
    platform::WinPumpMessages();
    Shoot("slide");
    EXPECT_TRUE(IsBold(pTitle));

    // Undone, the master's title is upright again, and so is the slide's at its next drawing.
    Command(ID_EDIT_UNDO);
    CView* pSlideView = MainFrame()->GetActiveChildView();
    ASSERT_NE(pSlideView, nullptr);
    pSlideView->Invalidate(TRUE);
    pSlideView->UpdateWindow();
    EXPECT_FALSE(pMasterTitle->GetLevelTextAttributes(0)->m_bBold);
    EXPECT_FALSE(IsBold(pTitle));
}

// Each of the three master commands of a new presentation shows a master page of its own with
// a title and a body to format.
TEST_F(ShowAppTest, EveryMasterCommandShowsAMasterOfANewPresentation)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    const struct {
        UINT nCommand;
        LONG nMasterId;
    } masters[] = {{ID_VIEW_MASTER1, 9150}, {ID_VIEW_MASTER2, 9151}, {ID_VIEW_MASTER3, 9152}};
    for (const auto& m : masters) {
        SCOPED_TRACE(m.nMasterId);
        Command(m.nCommand);
        auto* pView = dynamic_cast<CMasterView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->GetMasterId(), m.nMasterId);
        CPageFrame* pMaster = pView->GetActivePage();
        ASSERT_NE(pMaster, nullptr);
        EXPECT_EQ(pMaster->GetTemplateId(), m.nMasterId);
        EXPECT_NE(TextOf(pMaster->GetTitleFrame()), nullptr);
        EXPECT_NE(TextOf(pMaster->GetBodyFrame()), nullptr);
    }
    Shoot("master3");
}

} // namespace
