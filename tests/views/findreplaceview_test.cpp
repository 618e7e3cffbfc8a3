// Find and replace through the slides' text frames on the headless display: the dialog opened
// by the view's commands, find next moving from slide to slide with one wrap-around, replace
// all as one undo step, the mouse filter while the dialog is open, and the dialog's closing.
#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "document/transactionmanager.h"
#include "graphics/transactionlist.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "platform/window/controls.h"
#include "platform/window/testhooks.h"
#include "text/textpara.h"
#include "text/textstory.h"
#include "views/findreplacehelper.h"
#include "views/showtool.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <cstring>
#include <string>
#include <vector>

namespace viewtest {
namespace {

CTextObject* textOf(CFrame* pFrame)
{
    auto* pContent = dynamic_cast<CDrawObjectFrame*>(pFrame);
    return pContent ? dynamic_cast<CTextObject*>(pContent->GetContent()) : nullptr;
}

// A tool that edits the text of one frame, as the text editing tool does.
class EditingTool : public CShowTool {
public:
    explicit EditingTool(CFrame* pFrame) : m_pFrame(pFrame) { SetToolType(ToolTextEdit); }
    CFrame* GetEditedText() override { return m_pFrame; }
    int OnLButtonDown(CShowView*, UINT, POINT*) override
    {
        ++m_nPresses;
        return 1;
    }
    CFrame* m_pFrame;
    int m_nPresses = 0;
};

class FindReplaceViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Slide 2 holds "A cat" and slide 3 "Cat and cat"; the first slide's title is "Views".
        m_pCat2 = addText(m_pDoc->GetSlide(1), "A cat");
        m_pCat3 = addText(m_pDoc->GetSlide(2), "Cat and cat");
        m_pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
        ASSERT_NE(m_pView, nullptr);
        m_nMessage = RegisterWindowMessage(FINDMSGSTRING);
    }
    void TearDown() override
    {
        ViewTest::TearDown();
    }
    CFrame* addText(CPageFrame* pSlide, const char* lpszText, const WorldRect& at = kTitleRect)
    {
        auto* pText = new CTextObject(at);
        pText->SetText(lpszText);
        auto* pFrame = new CDrawObjectFrame(pText);
        WorldRect rect = at;
        pFrame->SetRectAtTime(&rect, nullptr);
        pSlide->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        return pFrame;
    }
    // One press of a button of the dialog: the record as the dialog reports it.
    void step(DWORD dwFlags, const char* lpszFind, const char* lpszReplace = "")
    {
        FINDREPLACE* pRecord = m_helper.GetRecord();
        std::strncpy(pRecord->lpstrFindWhat, lpszFind, 127);
        std::strncpy(pRecord->lpstrReplaceWith, lpszReplace, 127);
        pRecord->Flags = FR_HIDEUPDOWN | FR_HIDEWHOLEWORD | dwFlags;
        m_pView->SendMessage(m_nMessage, 0, reinterpret_cast<LPARAM>(pRecord));
        Pump();
    }
    // The user closes the dialog: it tells the view and goes.
    void closeDialog()
    {
        ::SendMessage(m_helper.GetDialogWindow(), WM_COMMAND, IDCANCEL, 0);
        Pump();
    }
    BOOL enabled(UINT nId) { return CommandState(m_pView, nId).m_bEnabled; }
    CFrame* selected()
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        return pSelection && pSelection->GetChildCount() == 1 ? pSelection->GetChildAt(0)
                                                               : nullptr;
    }

    CFindReplaceHelper m_helper;
    CPageView* m_pView = nullptr;
    CFrame* m_pCat2 = nullptr;
    CFrame* m_pCat3 = nullptr;
    UINT m_nMessage = 0;
};

TEST_F(FindReplaceViewTest, FindCollectsTheTextFramesOfEverySlideAndDisablesTheCommands)
{
    ASSERT_EQ(CFindReplaceHelper::GetCurrent(), &m_helper);
    EXPECT_TRUE(enabled(ID_FIND));
    m_pView->SendMessage(WM_COMMAND, ID_FIND, 0);
    Pump();
    ASSERT_TRUE(m_helper.IsDialogOpen());
    EXPECT_FALSE(m_helper.IsSingleText());
    // The title of slide 1 and the two texts.
    EXPECT_EQ(m_helper.GetCollectedFrames()->GetChildCount(), 3);
    EXPECT_EQ(m_helper.GetCurrentFrame(), nullptr);
    EXPECT_FALSE(enabled(ID_FIND));
    EXPECT_FALSE(enabled(ID_REPLACE));
    SavePng("dialog");
    const HWND hDialog = m_helper.GetDialogWindow();
    closeDialog();
    EXPECT_FALSE(IsWindow(hDialog));
    EXPECT_FALSE(m_helper.IsDialogOpen());
    EXPECT_TRUE(enabled(ID_FIND));
    EXPECT_EQ(m_helper.GetCollectedFrames()->GetChildCount(), 0);
    EXPECT_EQ(m_helper.GetIterator(), nullptr);
}

TEST_F(FindReplaceViewTest, FindNextShowsEachSlideWithAHitAndWrapsOnce)
{
    m_pView->SendMessage(WM_COMMAND, ID_FIND, 0);
    Pump();
    ASSERT_TRUE(m_helper.IsDialogOpen());
    struct Expected {
        CFrame* pFrame;
        int nSlide;
    };
    const Expected hits[] = {{m_pCat2, 1}, {m_pCat3, 2}, {m_pCat2, 1}};
    for (const Expected& hit : hits) {
        step(FR_FINDNEXT, "CAT");
        EXPECT_EQ(m_helper.GetCurrentFrame(), hit.pFrame);
        EXPECT_EQ(m_pView->GetActivePage(), m_pDoc->GetSlide(hit.nSlide));
        EXPECT_EQ(selected(), hit.pFrame);
    }
    // Matching case, slide 2's "cat" does not match "Cat": the next hit is slide 3's.
    step(FR_FINDNEXT | FR_MATCHCASE, "Cat");
    EXPECT_EQ(m_helper.GetCurrentFrame(), m_pCat3);
    // Nothing found: nothing moves.
    step(FR_FINDNEXT, "dog");
    EXPECT_EQ(m_pView->GetActivePage(), m_pDoc->GetSlide(2));
}

TEST_F(FindReplaceViewTest, ReplaceAllIsOneUndoStepOverEverySlide)
{
    m_pView->SendMessage(WM_COMMAND, ID_REPLACE, 0);
    Pump();
    ASSERT_TRUE(m_helper.IsDialogOpen());
    step(FR_REPLACEALL, "cat", "dog");
    EXPECT_EQ(textOf(m_pCat2)->GetText(), CString("A dog"));
    // Ignoring case, a replacement takes the case of the letters it replaces.
    EXPECT_EQ(textOf(m_pCat3)->GetText(), CString("Dog and dog"));
    EXPECT_EQ(textOf(m_pDoc->GetSlide(0)->GetChildAt(2))->GetText(), CString("Views"));
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_REPLACE);
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    EXPECT_EQ(textOf(m_pCat2)->GetText(), CString("A cat"));
    EXPECT_EQ(textOf(m_pCat3)->GetText(), CString("Cat and cat"));
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    Pump();
    EXPECT_EQ(textOf(m_pCat3)->GetText(), CString("Dog and dog"));
}

// Replacing through two texts of one slide moves the selection from the one to the other; its
// notices take the editor's handles along, so the screen shows what a whole repaint shows.
TEST_F(FindReplaceViewTest, ReplaceAllOverTwoTextsOfASlideLeavesTheHandlesOfTheLastHit)
{
    CFrame* pSecond = addText(m_pDoc->GetSlide(2), "cat food", kShapeRect);
    m_pView->SendMessage(WM_COMMAND, ID_REPLACE, 0);
    Pump();
    ASSERT_TRUE(m_helper.IsDialogOpen());
    step(FR_REPLACEALL, "cat", "dog");
    ASSERT_EQ(textOf(pSecond)->GetText(), CString("dog food"));
    ASSERT_EQ(m_pView->GetActivePage(), m_pDoc->GetSlide(2));
    const std::vector<COLORREF> shown = ClientPixels(m_pView);
    m_pView->Invalidate(TRUE);
    Pump();
    EXPECT_EQ(shown, ClientPixels(m_pView));
    // The handles are on the screen: without the selection the slide looks otherwise.
    m_pView->GetSelection()->DeselectAll(1);
    m_pView->Invalidate(TRUE);
    Pump();
    EXPECT_NE(shown, ClientPixels(m_pView));
}

// The text of a graphic text frame.
std::string graphicTextOf(CFrame* pFrame)
{
    auto* pContent = dynamic_cast<CDrawObjectFrame*>(pFrame);
    auto* pWrapper = pContent ? dynamic_cast<CMiniTextObject*>(pContent->GetContent()) : nullptr;
    std::string s;
    if (!pWrapper || !pWrapper->GetText())
        return s;
    const CTextPara& para = *pWrapper->GetText()->GetGeoText()->GetStory()->Paragraph(0);
    for (LONG i = 0; i < para.length(); ++i)
        s.push_back(static_cast<char>(para.CellAt(i)->code));
    return s;
}

TEST_F(FindReplaceViewTest, GraphicTextIsFoundAndReplacedWithTheOtherTexts)
{
    WGeoText::InitTextEnv(nullptr);
    auto* pFrame = new CDrawObjectFrame(new CMiniTextObject(new WGraphicText(new WGeoText(POINT{0, 0}, "Tom cat"))));
    m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    m_pView->SendMessage(WM_COMMAND, ID_REPLACE, 0);
    Pump();
    ASSERT_TRUE(m_helper.IsDialogOpen());
    step(FR_FINDNEXT, "TOM");
    EXPECT_EQ(m_helper.GetCurrentFrame(), pFrame);
    EXPECT_EQ(selected(), pFrame);
    step(FR_REPLACEALL, "cat", "dog");
    EXPECT_EQ(graphicTextOf(pFrame), "Tom dog");
    EXPECT_EQ(textOf(m_pCat2)->GetText(), CString("A dog"));
    EXPECT_EQ(CurrentUndoName(m_pDoc), IDS_UNDO_REPLACE);
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    EXPECT_EQ(graphicTextOf(pFrame), "Tom cat");
    EXPECT_EQ(textOf(m_pCat2)->GetText(), CString("A cat"));
    closeDialog();
    WGeoText::DoneTextEnv();
}

// The replacement goes through the story: the characters around and under it keep their own
// attributes (a whole new text would have made them plain).
TEST_F(FindReplaceViewTest, ReplacingKeepsTheAttributesOfTheText)
{
    CTextPara* pPara = textOf(m_pCat2)->GetStory()->Paragraph(0);
    ASSERT_NE(pPara, nullptr);
    TextAttrSet paraSet{};
    ASSERT_TRUE(pPara->ResolveStyle(paraSet));
    TextAttrSet font{};
    font.marks = kTxtMarkFont;
    font.font = paraSet.font + 1;
    // "A cat": the word in another font.
    for (LONG i = 2; i < 5; ++i)
        ASSERT_TRUE(pPara->ApplyCharAttrsToCell(i, font, paraSet, FALSE));
    const auto records = [&] {
        std::vector<LONG> out;
        for (LONG i = 0; i < pPara->length(); ++i)
            out.push_back(TxtCellRecord(*pPara->CellAt(i)));
        return out;
    };
    const std::vector<LONG> before = records();
    ASSERT_NE(before[2], 0);

    m_pView->SendMessage(WM_COMMAND, ID_REPLACE, 0);
    Pump();
    step(FR_REPLACEALL | FR_MATCHCASE, "cat", "dog");
    pPara = textOf(m_pCat2)->GetStory()->Paragraph(0);
    EXPECT_EQ(textOf(m_pCat2)->GetText(), CString("A dog"));
    EXPECT_EQ(records(), before);
    m_pView->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    pPara = textOf(m_pCat2)->GetStory()->Paragraph(0);
    EXPECT_EQ(textOf(m_pCat2)->GetText(), CString("A cat"));
    EXPECT_EQ(records(), before);
}

TEST_F(FindReplaceViewTest, ReplaceChangesOneFrameAndMatchCaseKeepsOtherCases)
{
    m_pView->SendMessage(WM_COMMAND, ID_REPLACE, 0);
    Pump();
    step(FR_REPLACE | FR_MATCHCASE, "cat", "dog");
    EXPECT_EQ(textOf(m_pCat2)->GetText(), CString("A dog"));
    EXPECT_EQ(textOf(m_pCat3)->GetText(), CString("Cat and cat"));
    step(FR_REPLACE | FR_MATCHCASE, "cat", "dog");
    EXPECT_EQ(textOf(m_pCat3)->GetText(), CString("Cat and dog"));
}

TEST_F(FindReplaceViewTest, WithTheDialogOpenOnlyPressesOnTheEditedTextReachTheTool)
{
    auto* pTool = new EditingTool(m_pCat2);
    m_pView->SelectPage(1);
    Pump();
    ASSERT_TRUE(m_pView->PushTool(pTool));
    m_pView->SendMessage(WM_COMMAND, ID_FIND, 0);
    Pump();
    ASSERT_TRUE(m_helper.IsDialogOpen());
    EXPECT_TRUE(m_helper.IsSingleText());
    EXPECT_EQ(m_helper.GetCurrentFrame(), m_pCat2);
    POINT inside{(kTitleRect.left + kTitleRect.right) / 2, (kTitleRect.top + kTitleRect.bottom) / 2};
    m_pView->LPtoDP(&inside);
    POINT outside{(kShapeRect.left + kShapeRect.right) / 2, (kShapeRect.top + kShapeRect.bottom) / 2};
    m_pView->LPtoDP(&outside);
    EXPECT_TRUE(m_pView->PreFilterMouse(0, inside.x, inside.y));
    EXPECT_FALSE(m_pView->PreFilterMouse(0, outside.x, outside.y));
    m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
    EXPECT_EQ(pTool->m_nPresses, 0);
    m_pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(pTool->m_nPresses, 1);
    // Without edited text every press is held back while the dialog is open.
    pTool->m_pFrame = nullptr;
    EXPECT_FALSE(m_pView->PreFilterMouse(0, inside.x, inside.y));
    closeDialog();
    EXPECT_FALSE(m_helper.IsDialogOpen());
    EXPECT_TRUE(m_pView->PreFilterMouse(0, outside.x, outside.y));
}

TEST_F(FindReplaceViewTest, TheDialogGoesWithItsView)
{
    m_pView->SendMessage(WM_COMMAND, ID_FIND, 0);
    Pump();
    HWND hDialog = m_helper.GetDialogWindow();
    ASSERT_TRUE(IsWindow(hDialog));
    m_pFrame->DestroyWindow();
    Pump();
    EXPECT_FALSE(IsWindow(hDialog));
    EXPECT_FALSE(m_helper.IsDialogOpen());
    EXPECT_EQ(m_helper.GetCollectedFrames()->GetChildCount(), 0);
}

} // namespace
} // namespace viewtest
