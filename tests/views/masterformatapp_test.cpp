// The master's formats in the running application: the title of the slides' master made bold in
// the master view, from the main frame's command, shows bold on the slide's title when the
// slide view draws it, and undoing it takes the slide's title back; slides inserted from a
// layout the master serves after the change, also in a presentation saved and opened again,
// follow it too.
#include "tests/app/apptestsupport.h"

#include "app/appids.h"
#include "app/mainframe.h"
#include "dialogs/collectionproppage.h"
#include "dialogs/insertslidewizard.h"
#include "dialogs/orvexwizard.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "platform/framework/app.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "views/masterview.h"
#include "views/outlineview.h"
#include "views/showtool.h"
#include "views/thumbnailview.h"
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

// The text shortcuts while the master's title is edited in place, as the program's message
// loop sees them (its accelerators come before the view): Ctrl+B, Ctrl+I and Ctrl+U turn the
// selected characters bold, italic and underlined, as the Text bar's buttons do, and the title
// goes on being edited.
TEST_F(ShowAppTest, TextShortcutsFormatTheMastersTitleWhileItIsEdited)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    Command(ID_VIEW_MASTER2);
    auto* pView = dynamic_cast<CMasterView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CPageFrame* pMaster = pView->GetActivePage();
    ASSERT_NE(pMaster, nullptr);
    CDrawObjectFrame* pTitleFrame = pMaster->GetTitleFrame();
    CTextObject* pTitle = TextOf(pTitleFrame);
    ASSERT_NE(pTitle, nullptr);
    // A double click in the middle of the title edits it; Home and Shift+End select its line.
    WorldRect rect{0, 0, 0, 0};
    pTitleFrame->GetRectAtTime(&rect, nullptr);
    POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    pView->LPtoDP(&at);
    pView->ClientToScreen(&at);
    testing_support::PassDoubleClickTime();
    platform::WinInjectMouseMove(at.x, at.y);
    for (int click = 0; click < 2; ++click) {
        platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
        Command(0);
    }
    ASSERT_NE(pView->GetCurrentTool(), nullptr);
    ASSERT_EQ(pView->GetCurrentTool()->GetEditedText(), pTitleFrame) << "the title is edited";
    testing_support::KeyStroke(VK_HOME);
    testing_support::KeyStroke(VK_END, true);
    Command(0);
    LONG nStartPara = 0, nStart = 0, nEndPara = 0, nEnd = 0;
    TxtGetSelection(pTitle->GetStory(), &nStartPara, &nStart, &nEndPara, &nEnd);
    ASSERT_EQ(nStart, 0);
    ASSERT_EQ(nEnd, pTitle->GetText().GetLength()) << "the whole title is selected";

    const struct {
        char key;
        LONG CTextAttributes::*pMember;
    } shortcuts[] = {
        {'B', &CTextAttributes::m_bBold},
        {'I', &CTextAttributes::m_bItalic},
        {'U', &CTextAttributes::m_bUnderline},
    };
    for (const auto& shortcut : shortcuts) {
        SCOPED_TRACE(shortcut.key);
        TextAttrSet before{};
        pTitle->GetAttrSet(&before);
        ASSERT_FALSE(CTextAttributes(before).*(shortcut.pMember));
        platform::WinInjectKey(VK_CONTROL, true);
        Command(0);
        MSG keyDown{pView->m_hWnd, WM_KEYDOWN, static_cast<WPARAM>(shortcut.key), 0, 0, {0, 0}};
        EXPECT_TRUE(AfxGetApp()->PreTranslateMessage(&keyDown)) << "a shortcut of the program";
        platform::WinInjectKey(VK_CONTROL, false);
        Command(0);
        TextAttrSet after{};
        pTitle->GetAttrSet(&after);
        EXPECT_TRUE(CTextAttributes(after).*(shortcut.pMember));
        EXPECT_EQ(pView->GetCurrentTool()->GetEditedText(), pTitleFrame) << "editing goes on";
    }
    Shoot("formatted");
}

// Slides inserted after the master's title was made bold follow the master like the slides
// before them, on a layout of the shared collection the master serves, picked there or among the
// presentation's own layouts once a slide uses it: their titles show bold when the slide view
// draws them.
class MasterChangeTest : public ShowAppTest {
protected:
    // The master that View > Masters and Layouts > Master 2 shows.
    static constexpr LONG kMaster2Id = 9151;

    // Inserts one slide after the current one on the layout the chooser picks in the wizard's
    // shared (bShared) or own layouts; the layout picked, NULL when the chooser picked none.
    CPageFrame* InsertSlide(bool bShared, std::function<bool(CPageFrame*)> choose)
    {
        CPageFrame* pPicked = nullptr;
        RunInNextDialog([&](HWND hWizard) {
            auto* pWizard = dynamic_cast<CInsertSlideWizard*>(CWnd::FromHandlePermanent(hWizard));
            ASSERT_NE(pWizard, nullptr);
            pWizard->SendMessage(WM_COMMAND, COrvexWizard::ID_NEXT, 0);
            CLayoutPropPage* pLayouts = pWizard->GetLayoutPage();
            ::SendDlgItemMessage(pLayouts->m_hWnd,
                                 bShared ? CLayoutPropPage::IDC_SHARED_LAYOUTS : CLayoutPropPage::IDC_OWN_LAYOUTS,
                                 BM_CLICK, 0, 0);
            CGroupFrame* pShown = pLayouts->GetSortView()->GetPageGroup();
            ASSERT_NE(pShown, nullptr);
            for (int i = 0; i < pShown->GetChildCount() && !pPicked; ++i) {
                auto* pLayout = dynamic_cast<CPageFrame*>(pShown->GetChildAt(i));
                if (pLayout && choose(pLayout)) {
                    pShown->GetOwnSelection()->DeselectAll(0);
                    pShown->GetOwnSelection()->Select(pLayout, 1, 0, 1);
                    pPicked = pLayout;
                }
            }
            pWizard->SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
        });
        Command(ID_INSERT_SLIDES);
        return pPicked;
    }
    void MakeMasterTitleBold(CShowDoc* pDoc, CPageFrame** ppMaster)
    {
        Command(ID_VIEW_MASTER2);
        auto* pMasterView = dynamic_cast<CMasterView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pMasterView, nullptr);
        ASSERT_EQ(pMasterView->GetDocument(), pDoc);
        CPageFrame* pMaster = pMasterView->GetActivePage();
        ASSERT_NE(pMaster, nullptr);
        pMasterView->GetSelection()->Select(pMaster->GetTitleFrame(), 0, 1, 1);
        Command(ID_TEXT_BOLD);
        ASSERT_TRUE(TextOf(pMaster->GetTitleFrame())->GetLevelTextAttributes(0)->m_bBold);
        *ppMaster = pMaster;
        Command(ID_VIEW_SLIDE);
        platform::WinPumpMessages();
    }
    void Redraw()
    {
        CView* pView = MainFrame()->GetActiveChildView();
        pView->Invalidate(TRUE);
        pView->UpdateWindow();
    }
    // A slide on a shared layout that master 2 serves, inserted before the master's title is
    // made bold (the presentation saved and opened again in between when bReopen is set); then
    // the same layout picked in the shared collection and among the presentation's own: every
    // inserted slide's title is bold.
    void InsertAfterTheMastersChange(bool bReopen)
    {
        ASSERT_TRUE(Start());
        Command(kFileNew);
        CShowDoc* pDoc = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView())->GetDocument();
        CPageFrame* pMaster2 = pDoc->FindMaster(kMaster2Id);
        ASSERT_NE(pMaster2, nullptr);
        CPageFrame* pShared = InsertSlide(true, [pMaster2](CPageFrame* pLayout) {
            return pLayout->GetTitleFrame() && static_cast<CPageFrame*>(pLayout->GetMaster()) == pMaster2;
        });
        ASSERT_NE(pShared, nullptr);
        ASSERT_EQ(pDoc->GetSlideCount(), 2);
        Redraw();
        ASSERT_NE(TextOf(pDoc->GetSlide(1)->GetTitleFrame()), nullptr);
        ASSERT_FALSE(IsBold(TextOf(pDoc->GetSlide(1)->GetTitleFrame()))) << "a plain title before the change";
        const LONG nLayoutId = pShared->GetTemplateId();
        if (bReopen) {
            const std::string file = HostPath("shared.vst");
            TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
            Command(ID_FILE_SAVE_AS);
            Command(ID_FILE_CLOSE);
            TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
            Command(ID_FILE_OPEN);
            auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
            ASSERT_NE(pView, nullptr);
            pDoc = pView->GetDocument();
            ASSERT_NE(std::string(pDoc->GetPathName()).find("shared.vst"), std::string::npos);
            ASSERT_EQ(pDoc->GetSlideCount(), 2);
            pDoc->SelectSlide(1);
        }
        CPageFrame* pMaster = nullptr;
        MakeMasterTitleBold(pDoc, &pMaster);
        ASSERT_EQ(pMaster, pDoc->FindMaster(kMaster2Id));

        int nSlides = pDoc->GetSlideCount();
        for (bool bShared : {true, false}) {
            SCOPED_TRACE(bShared ? "from the shared collection" : "among the presentation's own");
            ASSERT_NE(InsertSlide(bShared, [nLayoutId](CPageFrame* pLayout) { return pLayout->GetTemplateId() == nLayoutId; }),
                      nullptr);
            ASSERT_EQ(pDoc->GetSlideCount(), ++nSlides);
            Redraw();
            for (int i = 1; i < nSlides; ++i) {
                CPageFrame* pSlide = pDoc->GetSlide(i);
                EXPECT_EQ(pSlide->GetLayout()->GetTemplateId(), nLayoutId) << i;
                CTextObject* pTitle = TextOf(pSlide->GetTitleFrame());
                ASSERT_NE(pTitle, nullptr) << i;
                EXPECT_EQ(pTitle->GetOwner(), TextOf(pMaster->GetTitleFrame())) << i;
                EXPECT_TRUE(IsBold(pTitle)) << i;
            }
        }
        Shoot("inserted");
    }
};

TEST_F(MasterChangeTest, SlidesInsertedAfterTheMastersChangeFollowIt)
{
    InsertAfterTheMastersChange(false);
}

TEST_F(MasterChangeTest, SlidesInsertedAfterTheMastersChangeInAPresentationOpenedAgainFollowIt)
{
    InsertAfterTheMastersChange(true);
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
