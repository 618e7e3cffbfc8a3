// The status bar's reports of a page view's selection in the running program: what the one
// selected object is and how big it is in the document's unit, or how many objects are
// selected; a click's end and the selection's changes bring them up to date.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "app/appids.h"
#include "app/vistellestatusbar.h"
#include "dialogs/insertslidewizard.h"
#include "dialogs/orvexwizard.h"
#include "document/showdoc.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/fillmodule.h"
#include "colour/colour.h"
#include "graphics/geometrypages.h"
#include "graphics/objectproperties.h"
#include "graphics/shapepages.h"
#include "platform/framework/propertysheet.h"
#include "platform/framework/frameworkids.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "views/outlineview.h"
#include "views/pageview.h"
#include "views/viewids.h"
#include "fills/fillpage.h"
#include "fills/fountaindialog.h"
#include "tests/support/input.h"

#include <cstring>
#include <string>
#include <functional>
#include <memory>

namespace {

constexpr UINT kFileNew = 33040;

TEST_F(ShowAppTest, TheStatusBarNamesAndMeasuresTheSelection)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CPageView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    // One inch is 254000 world units: a rectangle an inch wide and half an inch high, and a
    // second one.
    CDrawObjectFrame* pFirst = AddRedRectangle(pView, WorldRect{0, 127000, 254000, 0});
    CDrawObjectFrame* pSecond = AddRedRectangle(pView, WorldRect{-600000, 300000, -500000, 200000});
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    CFrameSelection* pSelection = pView->GetSelection();
    ASSERT_NE(pSelection, nullptr);
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();

    struct Case {
        const char* step;
        std::vector<CFrame*> selected;
        const char* name;
        const char* size;
    };
    const Case cases[] = {
        {"one rectangle", {pFirst}, "Rectangle", "1.00 x 0.50 Inches"},
        {"two objects", {pFirst, pSecond}, "2 objects", ""},
    };
    for (const Case& c : cases) {
        pSelection->DeselectAll(1);
        for (CFrame* pFrame : c.selected)
            pSelection->Select(pFrame, 1, 0, 1);
        // The selection's change reaches the views, which report it.
        pSelection->EndChange();
        platform::WinPumpMessages();
        EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionName), CString(c.name)) << c.step;
        EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionSize), CString(c.size)) << c.step;
    }
    // Grouping the two makes the group the selection, and ungrouping gives back two objects.
    pView->SendMessage(WM_COMMAND, ID_ARRANGE_GROUP, 0);
    platform::WinPumpMessages();
    EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionName), CString("Group"));
    pView->SendMessage(WM_COMMAND, ID_ARRANGE_UNGROUP, 0);
    platform::WinPumpMessages();
    EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionName), CString("2 objects"));
    // A click on an empty part of the page lets the selection go; its release reports that.
    POINT empty{700000, -400000};
    pView->LPtoDP(&empty);
    const LPARAM at = MAKELPARAM(empty.x, empty.y);
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    pView->SendMessage(WM_LBUTTONUP, 0, at);
    platform::WinPumpMessages();
    EXPECT_EQ(pSelection->GetChildCount(), 0);
    for (UINT nCategory : {CVistelleStatusBar::CatSelectionName, CVistelleStatusBar::CatSelectionSize})
        EXPECT_EQ(pBar->CategoryText(nCategory), CString()) << nCategory;
    EXPECT_EQ(Exit(), 0);
}
// Delete in the handout layout and master views keeps the frames on the page and empties the
// selection; the status bar no longer counts objects that are not selected.
TEST_F(ShowAppTest, DeletingPlaceholdersInTheLayoutViewsClearsTheSelectionReport)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    struct Case {
        UINT nViewCommand;
        int nSelected;
        const char* counted;
    };
    const Case cases[] = {
        {ID_VIEW_HANDOUT_LAYOUT, 4, "4 objects"},
        {ID_VIEW_MASTER1, 2, "2 objects"},
    };
    for (const Case& c : cases) {
        Command(c.nViewCommand);
        auto* pView = dynamic_cast<CPageView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pView, nullptr) << c.counted;
        CPageFrame* pPage = pView->GetActivePage();
        ASSERT_NE(pPage, nullptr) << c.counted;
        const int nFrames = pPage->GetChildCount();
        ASSERT_GE(nFrames, c.nSelected) << c.counted;
        CFrameSelection* pSelection = pView->GetSelection();
        pSelection->DeselectAll(1);
        for (int i = 0; i < c.nSelected; ++i)
            pSelection->Select(pPage->GetChildAt(i), 1, 0, 1);
        pSelection->EndChange();
        platform::WinPumpMessages();
        ASSERT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionName), CString(c.counted));

        pView->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
        platform::WinPumpMessages();
        EXPECT_EQ(pPage->GetChildCount(), nFrames) << c.counted << ": the placeholders stay";
        EXPECT_EQ(pSelection->GetChildCount(), 0) << c.counted;
        for (UINT nCategory : {CVistelleStatusBar::CatSelectionName, CVistelleStatusBar::CatSelectionSize})
            EXPECT_EQ(pBar->CategoryText(nCategory), CString()) << c.counted << ": category " << nCategory;
    }
    EXPECT_EQ(Exit(), 0);
}

// A page view that opens on a selection reports it at once: after switching back from the
// sorter, and when a presentation saved with a selected object is opened again.
TEST_F(ShowAppTest, AViewOpeningOnASelectionReportsIt)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CPageView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{0, 127000, 254000, 0});
    ASSERT_NE(pShape, nullptr);
    pView->GetSelection()->Select(pShape, 1, 1, 0);
    platform::WinPumpMessages();
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    auto expectReported = [pBar](const char* step) {
        EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionName), CString("Rectangle")) << step;
        EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionSize), CString("1.00 x 0.50 Inches"))
            << step;
    };
    expectReported("selected");

    Command(ID_VIEW_SORTER);
    Command(ID_VIEW_SLIDE);
    expectReported("back from the sorter");

    const std::string file = HostPath("selected.vst");
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(pBar->CategoryText(CVistelleStatusBar::CatSelectionName), CString());
    TypeNameInNextFileDialog(platform::PathFromHost(file).c_str());
    Command(ID_FILE_OPEN);
    auto* pOpened = dynamic_cast<CPageView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pOpened, nullptr);
    ASSERT_EQ(pOpened->GetSelection()->GetChildCount(), 1);
    expectReported("opened");
    EXPECT_EQ(Exit(), 0);
}

// The fill swatch follows the selected object's fill of every kind: a picture labelled
// "Pattern" for the two-colour, full-colour and vector patterns, "Texture" for the textures,
// and the colour again for a uniform fill after them.
TEST_F(ShowAppTest, TheFillSwatchFollowsEveryKindOfFill)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CPageView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{0, 127000, 254000, 0});
    ASSERT_NE(pShape, nullptr);
    CFrameSelection* pSelection = pView->GetSelection();
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    const struct {
        WORD nType;
        const char* label;
        BOOL bPicture;
    } cases[] = {
        {FillTypeUniform, "Uniform", FALSE},
        {FillTypeTwoColorPattern, "Pattern", TRUE},
        {FillTypeUniform, "Uniform", FALSE},
        {FillTypeTwoColorPatternAlt, "Pattern", TRUE},
        {FillTypeTexture, "Texture", TRUE},
        {FillTypeVectorPattern, "Pattern", TRUE},
        {FillTypePostScript, "Texture", TRUE},
        {FillTypeFullColorPattern, "Pattern", TRUE},
    };
    for (const auto& c : cases) {
        // A record of the kind with nothing in it stands for any fill of that kind.
        alignas(FillFountain) BYTE record[sizeof(FillFountain)] = {};
        reinterpret_cast<FillRecord*>(record)->type = c.nType;
        // The frame takes the handle over.
        WFillHandle* pFill =
            WFillHandle::WFillHandleFromRecord(reinterpret_cast<const FillRecord*>(record), FALSE, nullptr);
        ASSERT_NE(pFill, nullptr);
        pShape->SetFill(pFill);
        pSelection->DeselectAll(1);
        pSelection->Select(pShape, 1, 0, 1);
        pSelection->EndChange();
        platform::WinPumpMessages();
        EXPECT_EQ(pBar->FillSwatchText(), CString(c.label)) << "fill type " << c.nType;
        EXPECT_EQ(pBar->FillSwatchIsBitmap(), c.bPicture) << "fill type " << c.nType;
        EXPECT_TRUE(pBar->CategoryShown(SB_CAT_SWATCHES)) << "fill type " << c.nType;
    }
    EXPECT_EQ(Exit(), 0);
}

} // namespace

// Undo and redo of a fill change show the fill they bring back in the swatch.
TEST_F(ShowAppTest, TheFillSwatchFollowsUndoAndRedo)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CPageView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{0, 127000, 254000, 0});
    ASSERT_NE(pShape, nullptr);
    CFrameSelection* pSelection = pView->GetSelection();
    pSelection->DeselectAll(1);
    pSelection->Select(pShape, 1, 0, 1);
    pSelection->EndChange();
    alignas(FillFountain) BYTE record[sizeof(FillFountain)] = {};
    reinterpret_cast<FillRecord*>(record)->type = FillTypeTexture;
    ASSERT_TRUE(pView->ApplyFillToSelection(
        WFillHandle::WFillHandleFromRecord(reinterpret_cast<const FillRecord*>(record), FALSE, nullptr)));
    platform::WinPumpMessages();
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    pBar->UpdateFillSwatch(pView);
    EXPECT_EQ(pBar->FillSwatchText(), CString("Texture"));
    Command(ID_EDIT_UNDO);
    platform::WinPumpMessages();
    EXPECT_EQ(pBar->FillSwatchText(), CString("Uniform"));
    EXPECT_FALSE(pBar->FillSwatchIsBitmap());
    Command(ID_EDIT_REDO);
    platform::WinPumpMessages();
    EXPECT_EQ(pBar->FillSwatchText(), CString("Texture"));
    EXPECT_EQ(Exit(), 0);
}

// Applying the object properties' fill or outline page to the selected object shows what it
// took in the swatches at once, whether the page's own Apply or the sheet's Apply Now gives it.
TEST_F(ShowAppTest, TheSwatchesFollowTheObjectPropertiesApply)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    ASSERT_NE(NewSlideWithSelectedRedRectangle(&pView), nullptr);
    platform::WinPumpMessages();
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    ASSERT_EQ(pBar->FillSwatchText(), CString("Uniform"));
    ASSERT_EQ(pBar->FillSwatchColor(), RGB(255, 0, 0));
    ASSERT_NE(pBar->OutlineSwatchText(), CString("None"));
    pView->SendMessage(WM_COMMAND, ID_GRAPHIC_PROPERTIES, 0);
    WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent();
    ASSERT_NE(pFrame, nullptr);
    WObjectPropertySheet* pSheet = pFrame->GetSheet();
    auto* pFillPage = static_cast<WGSFillPage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGSFillPage)));
    auto* pOutlinePage = static_cast<WGSOutlinePage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGSOutlinePage)));
    ASSERT_NE(pFillPage, nullptr);
    ASSERT_NE(pOutlinePage, nullptr);
    auto click = [](CPropertyPage* pPage, int nButton) {
        pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nButton, BN_CLICKED), 0);
    };
    auto sheetApply = [pSheet] { pSheet->SendMessage(WM_COMMAND, ID_APPLY_NOW, 0); };

    const struct {
        const char* step;
        CPropertyPage* pPage;
        std::function<void()> change;
        std::function<bool()> shown;
    } cases[] = {
        {"green, page's Apply", pFillPage,
         [&] {
             ColorValue green = {};
             green.model = ClrModelRGB;
             green.comp[1] = 255;
             std::unique_ptr<WFillHandle> pGreen(WFillHandle::WFillHandleFromColor(&green));
             std::memcpy(&pFillPage->Context()->record, pGreen->GetRecord(), sizeof(FillUniform));
             pFillPage->MarkModified();
             click(pFillPage, WFillPage::IDC_APPLY);
         },
         [pBar] { return pBar->FillSwatchText() == "Uniform" && pBar->FillSwatchColor() == RGB(0, 255, 0); }},
        {"no fill, sheet's Apply Now", pFillPage,
         [&] {
             click(pFillPage, WFillPage::IDC_NONE);
             sheetApply();
         },
         [pBar] { return pBar->FillSwatchText().IsEmpty() && pBar->FillSwatchIsBitmap(); }},
        {"no outline, sheet's Apply Now", pOutlinePage,
         [&] {
             click(pOutlinePage, WOutlinePage::IDC_NO_OUTLINE);
             sheetApply();
         },
         [pBar] { return pBar->OutlineSwatchText() == "None"; }},
    };
    for (const auto& c : cases) {
        pSheet->SetActivePage(c.pPage);
        ASSERT_NE(c.pPage->m_hWnd, nullptr) << c.step;
        c.change();
        platform::WinPumpMessages();
        EXPECT_TRUE(c.shown()) << c.step << ": fill \"" << static_cast<LPCSTR>(pBar->FillSwatchText()) << "\" "
                               << std::hex << pBar->FillSwatchColor() << ", outline \""
                               << static_cast<LPCSTR>(pBar->OutlineSwatchText()) << "\"";
    }
    pFrame->DestroyWindow();
    EXPECT_EQ(Exit(), 0);
}

// Choosing a fill kind with the mouse on the object properties' fill page, as a user does, makes
// both Apply buttons available, and the page's Apply gives the shape that fill.
TEST_F(ShowAppTest, AFillKindClickedOnTheObjectPropertiesFillPageCanBeApplied)
{
    ASSERT_TRUE(Start());
    CShowView* pView = nullptr;
    CDrawObjectFrame* pShape = NewSlideWithSelectedRedRectangle(&pView);
    ASSERT_NE(pShape, nullptr);
    platform::WinPumpMessages();
    pView->SendMessage(WM_COMMAND, ID_GRAPHIC_PROPERTIES, 0);
    WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent();
    ASSERT_NE(pFrame, nullptr);
    WObjectPropertySheet* pSheet = pFrame->GetSheet();
    auto* pFillPage = static_cast<WGSFillPage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGSFillPage)));
    ASSERT_NE(pFillPage, nullptr);
    pSheet->SetActivePage(pFillPage);
    platform::WinPumpMessages();
    auto clickOn = [](HWND hwnd) {
        RECT rect = {};
        ::GetClientRect(hwnd, &rect);
        const int x = rect.right / 2, y = rect.bottom / 2;
        testing_support::MousePress(hwnd, x, y);
        platform::WinPumpMessages();
        testing_support::MouseRelease(hwnd, x, y);
        platform::WinPumpMessages();
    };
    auto pageControl = [pFillPage](int id) { return ::GetDlgItem(pFillPage->m_hWnd, id); };
    auto paneControl = [pFillPage](int id) { return ::GetDlgItem(pFillPage->Context()->paneWindow, id); };

    const struct {
        const char* step;
        std::function<HWND()> control;
        WORD type;
        int fountainKind; // checked for a fountain
    } cases[] = {
        {"no fill", [&] { return pageControl(WFillPage::IDC_NONE); }, FillTypeNone, 0},
        {"fountain", [&] { return pageControl(WFillPage::IDC_FOUNTAIN); }, FillTypeFountain, FountainLinear},
        {"radial fountain", [&] { return paneControl(WFountainFillPane::IDC_KIND_LINEAR + 1); }, FillTypeFountain,
         FountainLinear + 1},
        {"uniform", [&] { return pageControl(WFillPage::IDC_UNIFORM); }, FillTypeUniform, 0},
    };
    for (const auto& c : cases) {
        HWND control = c.control();
        ASSERT_NE(control, nullptr) << c.step;
        clickOn(control);
        EXPECT_TRUE(::IsWindowEnabled(pageControl(WFillPage::IDC_APPLY))) << c.step;
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pSheet->m_hWnd, ID_APPLY_NOW))) << c.step;
        clickOn(pageControl(WFillPage::IDC_APPLY));
        const WFillHandle* pFill = pShape->GetFill();
        ASSERT_NE(pFill, nullptr) << c.step;
        EXPECT_EQ(pFill->GetType(), c.type) << c.step;
        if (c.type == FillTypeFountain) {
            EXPECT_EQ(reinterpret_cast<const FillFountain*>(pFill->GetRecord())->kind, c.fountainKind) << c.step;
        }
        EXPECT_FALSE(::IsWindowEnabled(pageControl(WFillPage::IDC_APPLY))) << c.step << ": applied";
    }
    pFrame->DestroyWindow();
    EXPECT_EQ(Exit(), 0);
}

namespace {

// The outline view tells the status bar which slide the caret is on and how many there are;
// slides inserted with the wizard count at once, in the outline and on the bar, and the count
// stays right when another view takes over.
TEST_F(ShowAppTest, TheOutlineCountsTheSlidesTheWizardInserts)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    Command(ID_VIEW_OUTLINE);
    auto* pOutline = dynamic_cast<COutlineView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pOutline, nullptr);
    pOutline->SetFocus();
    for (const char* title : {"One", "Two", "Three"}) {
        if (std::strcmp(title, "One") != 0)
            testing_support::KeyStroke(VK_RETURN);
        testing_support::KeyText(title);
        platform::WinPumpMessages();
    }
    pOutline->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CShowDoc* pDoc = pOutline->GetDocument();
    ASSERT_EQ(pDoc->GetSlideCount(), 3);
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    auto endsWith = [](const CString& text, const char* tail) {
        const std::string s(text);
        return s.size() >= std::strlen(tail) && s.compare(s.size() - std::strlen(tail), std::string::npos, tail) == 0;
    };

    RunInNextDialog([](HWND hWizard) {
        auto* pWizard = dynamic_cast<CInsertSlideWizard*>(CWnd::FromHandlePermanent(hWizard));
        ASSERT_NE(pWizard, nullptr);
        pWizard->SendMessage(WM_COMMAND, COrvexWizard::ID_FINISH, 0);
    });
    Command(ID_INSERT_SLIDES);
    ASSERT_EQ(pDoc->GetSlideCount(), 4);
    EXPECT_EQ(pOutline->GetEntryCount(), 4) << "the outline shows the new slide";
    const CString shown = pBar->CategoryText(CVistelleStatusBar::CatSelectionName);
    EXPECT_TRUE(endsWith(shown, " of 4")) << shown;
    Shoot("outline");

    Command(ID_VIEW_SORTER);
    const CString sorter = pBar->CategoryText(CVistelleStatusBar::CatSelectionName);
    EXPECT_FALSE(endsWith(sorter, " of 3")) << sorter;
    EXPECT_EQ(Exit(), 0);
}

} // namespace
