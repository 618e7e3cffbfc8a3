// The frames dialog and the go-to-page dialog opened from their commands in the running
// program: what they list, what a change does to the presentation, and what closing or
// cancelling leaves.
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"

#include "app/appids.h"
#include "controls/timepicedit.h"
#include "dialogs/bulletdialog.h"
#include "dialogs/frameobjectproppage.h"
#include "dialogs/gotoslidedlg.h"
#include "dialogs/mcipropertypage.h"
#include "dialogs/newbackgrounddlg.h"
#include "dialogs/objectattributespage.h"
#include "dialogs/objectsheet.h"
#include "dialogs/showframesdlg.h"
#include "dialogs/slidepropertiespage.h"
#include "dialogs/vcrpiceditbuddydlg.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/media/mciframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/wtime.h"
#include "objects/media/medianame.h"
#include "objects/textobject.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "tests/views/viewcmdtest.h"
#include "views/animpreview.h"
#include "views/animview.h"
#include "views/showview.h"
#include "views/slideview.h"
#include "views/sorterview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

// Steps run on modal dialogs of the main frame as they wait for input, one per dialog; the
// application's own handling of the frame follows for anything else.
std::vector<std::function<void(HWND)>> g_steps;
WNDPROC g_previousProc = nullptr;

LRESULT CALLBACK stepProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_steps.empty()) {
        auto step = g_steps.front();
        g_steps.erase(g_steps.begin());
        step(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::CallWindowProc(g_previousProc, hWnd, msg, wParam, lParam);
}

class ObjectDialogsTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        g_steps.clear();
        ASSERT_TRUE(Start());
        g_previousProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(MainFrame()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&stepProc)));
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
    }
    void TearDown() override
    {
        EXPECT_TRUE(g_steps.empty()) << "a dialog step was not used";
        g_steps.clear();
        ShowAppTest::TearDown();
    }

    static void Pump() { platform::WinPumpMessages(); }
    static void Key(int vk) { testing_support::KeyStroke(vk); }
    // A click of the left button at client coordinates of a window.
    static void Click(HWND hWnd, int x, int y)
    {
        testing_support::MousePress(hWnd, x, y);
        testing_support::MouseRelease(hWnd, x, y);
        Pump();
        testing_support::PassDoubleClickTime();
    }

    // Slides up to the count, the ones after the first named by the names given (empty: none).
    void makeSlides(const std::vector<std::string>& names)
    {
        while (m_pDoc->GetSlideCount() < static_cast<int>(names.size()) + 1)
            m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
        for (size_t i = 0; i < names.size(); ++i)
            if (!names[i].empty())
                m_pDoc->GetSlide(static_cast<int>(i) + 1)->SetName(names[i].c_str());
    }
    static std::vector<std::string> listTexts(HWND hDlg, int nId)
    {
        std::vector<std::string> texts;
        const int nCount = static_cast<int>(::SendDlgItemMessage(hDlg, nId, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i) {
            char text[128] = {};
            ::SendDlgItemMessage(hDlg, nId, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The frames dialog

TEST_F(ObjectDialogsTest, FramesDialogListsThePageAndTogglingHidesTheFrameInOneUndoStep)
{
    CDrawObjectFrame* pFirst = AddRedRectangle(m_pView, WorldRect{-500000, 500000, 0, 0});
    CDrawObjectFrame* pSecond = AddRedRectangle(m_pView, WorldRect{100000, 500000, 600000, 0});
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    CPageFrame* pPage = m_pView->GetActivePage();
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);

    Command(ID_FRAMES_DIALOG);
    CShowFramesDlg* pDialog = MainFrame()->GetFramesDialog();
    ASSERT_NE(pDialog, nullptr);
    CCheckTreeCtrl& tree = pDialog->GetTree();
    EXPECT_EQ(static_cast<int>(tree.GetCount()), pPage->GetChildCount());
    HTREEITEM hFirst = tree.ItemOf(pFirst);
    HTREEITEM hSecond = tree.ItemOf(pSecond);
    ASSERT_NE(hFirst, nullptr);
    ASSERT_NE(hSecond, nullptr);
    EXPECT_EQ(tree.GetCheck(hFirst), WImageTree::CHECK_ON);
    // Unnamed frames of one label are numbered in listing order.
    const std::string first = static_cast<LPCSTR>(tree.GetItemText(hFirst));
    const std::string second = static_cast<LPCSTR>(tree.GetItemText(hSecond));
    EXPECT_EQ(first.substr(0, first.size() - 1), second.substr(0, second.size() - 1));
    EXPECT_EQ(first.back() + 1, second.back());
    ExpectDrawnAsTemplate(pDialog->m_hWnd, "frames", {{CShowFramesDlg::IDC_TREE, {5, 5, 140, 170}}});

    // Closing without a change leaves the presentation alone.
    pDialog->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(MainFrame()->GetFramesDialog(), nullptr);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
    EXPECT_TRUE(pFirst->IsVisible());

    Command(ID_FRAMES_DIALOG);
    pDialog = MainFrame()->GetFramesDialog();
    ASSERT_NE(pDialog, nullptr);
    CCheckTreeCtrl& again = pDialog->GetTree();
    hFirst = again.ItemOf(pFirst);
    RECT rc{};
    ASSERT_TRUE(again.GetItemRect(hFirst, &rc, FALSE));
    int x = rc.left;
    for (; x < rc.right; ++x) {
        UINT flags = 0;
        if (again.HitTest(CPoint(x, (rc.top + rc.bottom) / 2), &flags) == hFirst && (flags & TVHT_ONITEMSTATEICON))
            break;
    }
    Click(again.m_hWnd, x, (rc.top + rc.bottom) / 2);
    EXPECT_FALSE(pFirst->IsVisible());
    EXPECT_TRUE(pSecond->IsVisible());
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), static_cast<LONG>(ID_FRAMES_DIALOG));
    m_pDoc->Undo(nullptr);
    EXPECT_TRUE(pFirst->IsVisible());

    // The command closes the dialog it opened.
    Command(ID_FRAMES_DIALOG);
    EXPECT_EQ(MainFrame()->GetFramesDialog(), nullptr);
}

// Unnamed frames are labelled by their kind and numbered per label within their own group; a
// group's box follows its children, and a group's toggle tells only the group's frame.
TEST_F(ObjectDialogsTest, FramesDialogLabelsByKindNumbersPerGroupAndAGroupBoxFollowsItsChildren)
{
    CPageFrame* pPage = m_pView->GetActivePage();
    auto addText = [&](CGroupFrame* pGroup, const char* name) -> CFrame* {
        auto* pFrame = new CDrawObjectFrame(new CTextObject(WorldRect{-300000, 300000, 300000, 0}));
        if (!m_pDoc->AddFrameToGroup(pFrame, pGroup, nullptr)) {
            pFrame->Release();
            return nullptr;
        }
        pFrame->SetName(name);
        return pFrame;
    };
    CFrame* pFirst = addText(pPage, "");
    CFrame* pNamed = addText(pPage, "Motto");
    CFrame* pSecond = addText(pPage, "");
    ASSERT_NE(AddRedRectangle(m_pView, WorldRect{-500000, 500000, 0, 0}), nullptr);
    auto* pGroup = new CGroupFrame;
    ASSERT_TRUE(m_pDoc->AddFrameToGroup(pGroup, pPage, nullptr));
    CFrame* pInner = addText(pGroup, "");
    CDrawObjectFrame* pInnerDrawing = NewRectangle(WorldRect{0, 0, 300000, -300000}, RGB(255, 0, 0));
    ASSERT_TRUE(m_pDoc->AddFrameToGroup(pInnerDrawing, pGroup, nullptr));
    auto* pEmptyGroup = new CGroupFrame;
    ASSERT_TRUE(m_pDoc->AddFrameToGroup(pEmptyGroup, pPage, nullptr));
    for (CFrame* pFrame : {pFirst, pNamed, pSecond, pInner})
        ASSERT_NE(pFrame, nullptr);
    // The shown group's children are all hidden.
    pInner->SetVisible(0);
    pInnerDrawing->SetVisible(0);

    Command(ID_FRAMES_DIALOG);
    CShowFramesDlg* pDialog = MainFrame()->GetFramesDialog();
    ASSERT_NE(pDialog, nullptr);
    CCheckTreeCtrl& tree = pDialog->GetTree();
    const struct {
        CFrame* pFrame;
        const char* label;
        int nCheck;
    } rows[] = {
        {pFirst, "Text 1", WImageTree::CHECK_ON},
        {pNamed, "Motto", WImageTree::CHECK_ON},
        {pSecond, "Text 2", WImageTree::CHECK_ON},
        {pInner, "Text 1", WImageTree::CHECK_OFF},
        {pInnerDrawing, "Drawing 1", WImageTree::CHECK_OFF},
        {pGroup, "", WImageTree::CHECK_OFF},
        {pEmptyGroup, "", WImageTree::CHECK_ON},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        HTREEITEM hItem = tree.ItemOf(row.pFrame);
        ASSERT_NE(hItem, nullptr);
        EXPECT_STREQ(tree.GetItemText(hItem), row.label);
        EXPECT_EQ(tree.GetCheck(hItem), row.nCheck);
    }
    EXPECT_EQ(tree.GetParentItem(tree.ItemOf(pInner)), tree.ItemOf(pGroup));

    // Ticking the group ticks its subtree in the tree; only the group's frame is told.
    const HTREEITEM hGroup = tree.ItemOf(pGroup);
    tree.SelectItem(hGroup);
    ::SetFocus(tree.m_hWnd);
    Key(VK_SPACE);
    Pump();
    EXPECT_EQ(tree.GetCheck(hGroup), WImageTree::CHECK_ON);
    EXPECT_EQ(tree.GetCheck(tree.ItemOf(pInner)), WImageTree::CHECK_ON);
    EXPECT_TRUE(pGroup->IsVisible());
    EXPECT_FALSE(pInner->IsVisible());
    EXPECT_FALSE(pInnerDrawing->IsVisible());
    Command(ID_FRAMES_DIALOG);
}

TEST_F(ObjectDialogsTest, FramesDialogFollowsThePageAtIdleTime)
{
    makeSlides({""});
    AddRedRectangle(m_pView, WorldRect{-500000, 500000, 0, 0});
    Command(ID_FRAMES_DIALOG);
    CShowFramesDlg* pDialog = MainFrame()->GetFramesDialog();
    ASSERT_NE(pDialog, nullptr);
    const UINT nFirstCount = pDialog->GetTree().GetCount();
    // Another slide with as many frames is listed anew.
    m_pDoc->SelectSlide(1);
    CDrawObjectFrame* pOther = AddRedRectangle(m_pView, WorldRect{0, 0, 300000, -300000});
    while (m_pView->GetActivePage()->GetChildCount() < static_cast<int>(nFirstCount))
        AddRedRectangle(m_pView, WorldRect{0, 0, 300000, -300000});
    AfxGetApp()->OnIdle(0);
    Pump();
    EXPECT_NE(pDialog->GetTree().ItemOf(pOther), nullptr);
    EXPECT_EQ(static_cast<int>(pDialog->GetTree().GetCount()), m_pView->GetActivePage()->GetChildCount());
}

TEST_F(ObjectDialogsTest, FramesDialogLeavesAFrameAloneOnceItLeftThePage)
{
    CDrawObjectFrame* pGone = AddRedRectangle(m_pView, WorldRect{-500000, 500000, 0, 0});
    ASSERT_NE(pGone, nullptr);
    Command(ID_FRAMES_DIALOG);
    CShowFramesDlg* pDialog = MainFrame()->GetFramesDialog();
    ASSERT_NE(pDialog, nullptr);
    HTREEITEM hGone = pDialog->GetTree().ItemOf(pGone);
    ASSERT_NE(hGone, nullptr);
    // Removed and replaced: the page keeps its number of frames, so the list stays as it was.
    CPageFrame* pPage = m_pView->GetActivePage();
    AddReference(pGone);
    pPage->RemoveChild(pGone);
    CDrawObjectFrame* pNew = AddRedRectangle(m_pView, WorldRect{0, 0, 300000, -300000});
    AfxGetApp()->OnIdle(0);
    Pump();
    ASSERT_EQ(pDialog->GetTree().ItemOf(pGone), hGone);
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    pDialog->GetTree().SelectItem(hGone);
    ::SetFocus(pDialog->GetTree().m_hWnd);
    Key(VK_SPACE);
    Pump();
    EXPECT_EQ(pDialog->GetTree().GetCheck(hGone), WImageTree::CHECK_OFF) << "the box toggled";
    EXPECT_TRUE(pGone->IsVisible()) << "a frame outside the page is not told";
    EXPECT_TRUE(pNew->IsVisible());
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
    pGone->Release();
}

// ---------------------------------------------------------------------------------------------
// The go-to-page dialog

TEST_F(ObjectDialogsTest, GotoSlideListsNamesAndLabelsAndMakesTheChoiceCurrent)
{
    makeSlides({"Agenda", "", ""});
    std::vector<std::string> texts;
    g_steps.push_back([&](HWND hDlg) {
        texts = listTexts(hDlg, CGotoSlideDlg::IDC_PAGES);
        ExpectDrawnAsTemplate(hDlg, "goto", {{CGotoSlideDlg::IDC_PAGES, {7, 7, 118, 96}, true}, {IDOK, {131, 7, 48, 14}},
                                             {IDCANCEL, {131, 24, 48, 14}}});
        ::SendDlgItemMessage(hDlg, CGotoSlideDlg::IDC_PAGES, LB_SETCURSEL, 3, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(CGotoSlideDlg::IDC_PAGES, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, CGotoSlideDlg::IDC_PAGES)));
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_GOTO_SLIDE);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "Agenda");
    EXPECT_EQ(texts[3], "Slide 4");
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 3);
}

TEST_F(ObjectDialogsTest, GotoSlideCancelLeavesTheCurrentSlide)
{
    makeSlides({"", ""});
    g_steps.push_back([](HWND hDlg) {
        ::SendDlgItemMessage(hDlg, CGotoSlideDlg::IDC_PAGES, LB_SETCURSEL, 2, 0);
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_GOTO_SLIDE);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 0);
}

TEST_F(ObjectDialogsTest, GotoByDoubleClickChoosesAndEndsTheDialog)
{
    makeSlides({"", ""});
    g_steps.push_back([](HWND hDlg) {
        HWND hList = ::GetDlgItem(hDlg, CGotoSlideDlg::IDC_PAGES);
        ::SendMessage(hList, LB_SETCURSEL, 1, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(CGotoSlideDlg::IDC_PAGES, LBN_DBLCLK), reinterpret_cast<LPARAM>(hList));
    });
    Command(ID_GOTO_SLIDE);
    EXPECT_EQ(m_pDoc->GetCurrentSlideIndex(), 1);
    EXPECT_TRUE(MainFrame()->GetActiveChildView()->IsKindOf(RUNTIME_CLASS(CSlideView)));
}

TEST_F(ObjectDialogsTest, GotoOnAnEmptyGroupAnswersNoPageAndChangesNothing)
{
    CGroupFrame* pHandouts = m_pDoc->GetHandoutGroup();
    ASSERT_NE(pHandouts, nullptr);
    while (pHandouts->GetChildCount() > 0)
        pHandouts->RemoveChild(pHandouts->GetChildAt(0));
    std::vector<std::string> texts{"x"};
    g_steps.push_back([&](HWND hDlg) {
        texts = listTexts(hDlg, CGotoSlideDlg::IDC_PAGES);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_GOTO_HANDOUT);
    EXPECT_TRUE(texts.empty());
    // No page was chosen: the view stays where it was.
    EXPECT_TRUE(MainFrame()->GetActiveChildView()->IsKindOf(RUNTIME_CLASS(CSlideView)));
}

TEST_F(ObjectDialogsTest, GotoSpeakerNotesSwitchesToTheirView)
{
    CGroupFrame* pNotes = m_pDoc->GetSpeakerNoteGroup();
    ASSERT_NE(pNotes, nullptr);
    ASSERT_GE(pNotes->GetChildCount(), 1);
    std::vector<std::string> texts;
    g_steps.push_back([&](HWND hDlg) {
        texts = listTexts(hDlg, CGotoSlideDlg::IDC_PAGES);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    Command(ID_GOTO_SPEAKER_NOTE);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Notes 1");
    EXPECT_EQ(m_pDoc->GetCurrentSpeakerNoteIndex(), 0);
    EXPECT_TRUE(MainFrame()->GetActiveChildView()->IsKindOf(RUNTIME_CLASS(CSpeakerView)));
}

// ---------------------------------------------------------------------------------------------
// The new-background dialog

TEST_F(ObjectDialogsTest, NewBackgroundAnswersTheCheckedChoice)
{
    struct Case {
        int nButton;
        UINT nEnd;
        int nChoice;
    } const cases[] = {
        {CNewBackgroundDlg::IDC_FIRST_CHOICE + 2, IDOK, 2},
        {CNewBackgroundDlg::IDC_FIRST_CHOICE + 1, IDOK, 1},
        {CNewBackgroundDlg::IDC_FIRST_CHOICE + 2, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        CNewBackgroundDlg dialog(m_pView);
        g_steps.push_back([&](HWND hDlg) {
            if (c.nEnd == IDOK)
                ExpectDrawnAsTemplate(hDlg, "newbackground",
                                      {{CNewBackgroundDlg::IDC_FIRST_CHOICE, {14, 18, 106, 10}},
                                       {CNewBackgroundDlg::IDC_FIRST_CHOICE + 1, {14, 34, 106, 10}},
                                       {CNewBackgroundDlg::IDC_FIRST_CHOICE + 2, {14, 50, 106, 10}}});
            ::CheckRadioButton(hDlg, CNewBackgroundDlg::IDC_FIRST_CHOICE, CNewBackgroundDlg::IDC_FIRST_CHOICE + 2, c.nButton);
            ::PostMessage(hDlg, WM_COMMAND, c.nEnd, 0);
        });
        EXPECT_EQ(dialog.DoModal(), static_cast<INT_PTR>(c.nEnd));
        EXPECT_EQ(dialog.m_nChoice, c.nChoice) << c.nButton;
    }
}

// ---------------------------------------------------------------------------------------------
// The time-entry dialog of the animation view

TEST_F(ObjectDialogsTest, GoToTimeMovesTheAnimationViewOrOnCancelLeavesIt)
{
    Command(ID_VIEW_ANIMATION);
    auto* pAnim = dynamic_cast<WAnimView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pAnim, nullptr);
    const LONG nRate = WTime::GetFrameRate();
    struct Case {
        UINT nEnd;
        LONG nTyped;
        LONG nExpected;
    } const cases[] = {
        {IDCANCEL, 2 * nRate, 0},
        {IDOK, 2 * nRate + 3, 2 * nRate + 3},
    };
    for (const Case& c : cases) {
        g_steps.push_back([&](HWND hDlg) {
            if (c.nEnd == IDOK)
                ExpectDrawnAsTemplate(hDlg, "gototime", {{CVCRPicEditBuddyDlg::IDC_TIME, {40, 7, 70, 16}},
                                                         {IDOK, {32, 31, 50, 14}}, {IDCANCEL, {88, 31, 50, 14}}});
            auto* pEdit = dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, CVCRPicEditBuddyDlg::IDC_TIME)));
            ASSERT_NE(pEdit, nullptr);
            EXPECT_EQ(pEdit->GetValue(), pAnim->GetCurrentTime()->GetTotalFrames()) << "opens at the current time";
            pEdit->SetValue(c.nTyped);
            ::PostMessage(hDlg, WM_COMMAND, c.nEnd, 0);
        });
        Command(WAnimView::ID_GO_TO_TIME);
        EXPECT_EQ(pAnim->GetCurrentTime()->GetTotalFrames(), c.nExpected) << c.nEnd;
    }
}

// ---------------------------------------------------------------------------------------------
// The bullet dialog

// A client point of a cell of the symbol grid.
POINT cellPoint(int nRow, int nColumn)
{
    return POINT{nColumn * CBulletSymbolGrid::kCell + 7, nRow * CBulletSymbolGrid::kCell + 7};
}

TEST_F(ObjectDialogsTest, BulletDialogDoubleClickTakesTheCellAndKeepsSizeAndCheck)
{
    CBulletDialog dialog(m_pView);
    dialog.m_strFace = "Symbol";
    dialog.m_nChar = 'A';
    dialog.m_nSize = 24;
    dialog.m_nCheck = 1;
    g_steps.push_back([&](HWND hDlg) {
        ExpectDrawnAsTemplate(hDlg, "bullet",
                              {{CBulletDialog::IDC_BULLET_FONT, {42, 7, 130, 14}, true}, {CBulletDialog::IDC_BULLET_SIZE, {42, 104, 50, 14}},
                               {CBulletDialog::IDC_BULLET_CHECK, {10, 126, 120, 10}}, {IDOK, {226, 126, 50, 14}},
                               {IDCANCEL, {282, 126, 50, 14}}});
        ASSERT_NE(dialog.GetGrid(), nullptr);
        EXPECT_EQ(dialog.GetGrid()->GetCurrentCell(), 'A' - CBulletSymbolGrid::kFirstChar);
        HWND hGrid = dialog.GetGrid()->m_hWnd;
        const POINT pt = cellPoint(2, 3);
        testing_support::MousePress(hGrid, pt.x, pt.y);
        testing_support::MouseRelease(hGrid, pt.x, pt.y);
        testing_support::MousePress(hGrid, pt.x, pt.y);
        testing_support::MouseRelease(hGrid, pt.x, pt.y);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nChar, CBulletSymbolGrid::kFirstChar + 2 * CBulletSymbolGrid::kColumns + 3);
    EXPECT_EQ(dialog.m_nSize, 24u);
    EXPECT_EQ(dialog.m_nCheck, 1);
}

TEST_F(ObjectDialogsTest, BulletGridDragBeyondTheEdgeKeepsTheLastCellAndCancelChangesNothing)
{
    CBulletDialog dialog(m_pView);
    dialog.m_nChar = 'A';
    dialog.m_nSize = 12;
    int nCellAfterDrag = -1;
    g_steps.push_back([&](HWND) {
        HWND hGrid = dialog.GetGrid()->m_hWnd;
        const POINT pt = cellPoint(5, 30);
        testing_support::MousePress(hGrid, pt.x, pt.y);
        testing_support::MouseMoveTo(hGrid, CBulletSymbolGrid::kWidth + 40, CBulletSymbolGrid::kHeight + 40);
        testing_support::MouseRelease(hGrid, CBulletSymbolGrid::kWidth + 40, CBulletSymbolGrid::kHeight + 40);
    });
    g_steps.push_back([&](HWND hDlg) {
        nCellAfterDrag = dialog.GetGrid()->GetCurrentCell();
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(nCellAfterDrag, CBulletSymbolGrid::kColumns * CBulletSymbolGrid::kRows - 1);
    EXPECT_EQ(dialog.m_nChar, 'A');
    EXPECT_EQ(dialog.m_nSize, 12u);
}

// ---------------------------------------------------------------------------------------------
// The object sheet

class ObjectSheetTest : public ObjectDialogsTest {
protected:
    // Two rectangles, the first following the second (so its attribute boxes are enabled),
    // the first selected.
    void SetUp() override
    {
        ObjectDialogsTest::SetUp();
        m_pFirst = AddRedRectangle(m_pView, WorldRect{-500000, 500000, 0, 0});
        m_pSecond = AddRedRectangle(m_pView, WorldRect{100000, 500000, 600000, 0});
        ASSERT_NE(m_pFirst, nullptr);
        ASSERT_NE(m_pSecond, nullptr);
        m_pFirst->SetOwner(m_pSecond);
        select({m_pFirst});
    }
    void select(std::initializer_list<CFrame*> frames)
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(0);
        for (CFrame* pFrame : frames)
            pSelection->Select(pFrame, 1, 0, 0);
    }
    CObjectSheet* sheet() const
    {
        CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent();
        return pFrame ? pFrame->GetSheet() : nullptr;
    }
    CObjectAttributesPage* attributesPage() const
    {
        return sheet() ? static_cast<CObjectAttributesPage*>(sheet()->GetSlotPage(CObjectSheet::SlotObjectAttributes)) : nullptr;
    }
    // Clicks a check box of the page.
    void clickBox(int nId)
    {
        HWND hBox = ::GetDlgItem(attributesPage()->m_hWnd, nId);
        ASSERT_NE(hBox, nullptr);
        ASSERT_TRUE(::IsWindowEnabled(hBox)) << nId;
        RECT rc{};
        ::GetClientRect(hBox, &rc);
        Click(hBox, 4, rc.bottom / 2);
    }
    void idle()
    {
        AfxGetApp()->OnIdle(0);
        Pump();
    }

    CDrawObjectFrame* m_pFirst = nullptr;
    CDrawObjectFrame* m_pSecond = nullptr;
};

TEST_F(ObjectSheetTest, PropertiesShowsTheAttributesAndApplyWritesThemInOneUndoStep)
{
    const DWORD before = m_pFirst->FindAttribute(WVistObject::KeyPosition);
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->IsInSheet(CObjectSheet::SlotObjectAttributes));
    // A rectangle: transition, path and attributes.
    EXPECT_EQ(sheet()->GetPageCount(), 3);
    Command(CObjectSheet::ID_PAGE_OBJECT_ATTRIBUTES);
    EXPECT_EQ(attributesPage()->GetObject(), m_pFirst);
    ExpectDrawnAsTemplate(attributesPage()->m_hWnd, "attributes",
                          {{1045, {16, 18, 160, 10}}, {1035, {16, 32, 160, 10}}, {1036, {16, 46, 160, 10}},
                           {1039, {16, 60, 160, 10}}, {1040, {16, 74, 160, 10}}});
    // A rectangle holds no text: the text box stays disabled.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(attributesPage()->m_hWnd, 1085)));

    clickBox(1035);
    EXPECT_EQ(m_pFirst->FindAttribute(WVistObject::KeyPosition), before) << "nothing is written before Apply";
    sheet()->SendMessage(WM_COMMAND, ID_APPLY_NOW, 0);
    Pump();
    EXPECT_EQ(m_pFirst->FindAttribute(WVistObject::KeyPosition), before ? 0u : 1u);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 33128);
    m_pDoc->Undo(nullptr);
    EXPECT_EQ(m_pFirst->FindAttribute(WVistObject::KeyPosition), before);
}

TEST_F(ObjectSheetTest, CloseLeavesTheFrameUnchangedAndOkApplies)
{
    const DWORD before = m_pFirst->FindAttribute(WVistObject::KeyFill);
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(sheet(), nullptr);
    clickBox(1039);
    sheet()->SendMessage(WM_COMMAND, IDCLOSE, 0);
    Pump();
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    EXPECT_EQ(m_pFirst->FindAttribute(WVistObject::KeyFill), before);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);

    // A page command opens it again at its page; OK applies and closes.
    Command(CObjectSheet::ID_PAGE_OBJECT_ATTRIBUTES);
    ASSERT_NE(sheet(), nullptr);
    clickBox(1039);
    sheet()->SendMessage(WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    EXPECT_EQ(m_pFirst->FindAttribute(WVistObject::KeyFill), before ? 0u : 1u);
}

TEST_F(ObjectSheetTest, TheCaptionAndPagesFollowWhatTheViewShows)
{
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(sheet(), nullptr);
    CWnd* pFrame = CObjectSheetFrame::GetCurrent();
    CString strCaption;
    pFrame->GetWindowText(strCaption);
    EXPECT_STREQ(strCaption, "Object Properties");
    // Nothing selected: the slide's page takes the place of the object's.
    select({});
    idle();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->IsInSheet(CObjectSheet::SlotSlideProperties));
    EXPECT_FALSE(sheet()->IsInSheet(CObjectSheet::SlotObjectAttributes));
    pFrame->GetWindowText(strCaption);
    EXPECT_STREQ(strCaption, "Slide Properties");
    // The page command brings its page to front.
    select({m_pFirst});
    Command(CObjectSheet::ID_PAGE_OBJECT_ATTRIBUTES);
    EXPECT_EQ(sheet()->GetActivePage(), sheet()->GetSlotPage(CObjectSheet::SlotObjectAttributes));
}

TEST_F(ObjectSheetTest, ApplyWithoutChangesRecordsNothing)
{
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(sheet(), nullptr);
    sheet()->SendMessage(WM_COMMAND, ID_APPLY_NOW, 0);
    Pump();
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
}

TEST_F(ObjectSheetTest, ThePageFollowsTheSelectionAtIdleTime)
{
    Command(CObjectSheet::ID_PAGE_OBJECT_ATTRIBUTES);
    ASSERT_NE(sheet(), nullptr);
    select({m_pFirst, m_pSecond});
    idle();
    EXPECT_FALSE(attributesPage()->IsWindowEnabled()) << "two frames disable the page";
    select({m_pSecond});
    idle();
    sheet()->RefreshPages();
    EXPECT_TRUE(attributesPage()->IsWindowEnabled());
    EXPECT_EQ(attributesPage()->GetObject(), m_pSecond);
    // A frame without an owner shows its values with every box disabled.
    for (const CObjectAttributesPage::Box& box : CObjectAttributesPage::kBoxes)
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(attributesPage()->m_hWnd, box.nId))) << box.nId;
}

TEST_F(ObjectSheetTest, NoPageForTheViewOpensNothingAndClosingTheWindowClosesTheSheet)
{
    // The outline view: none of the pages the sheet offers serves it.
    Command(ID_VIEW_OUTLINE);
    ASSERT_NE(dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView()), nullptr);
    Command(CObjectSheet::ID_PROPERTIES);
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    if (CObjectSheetFrame* pOpened = CObjectSheetFrame::GetCurrent())
        for (int i = 0; i < pOpened->GetSheet()->GetPageCount(); ++i)
            ADD_FAILURE() << pOpened->GetSheet()->GetPage(i)->GetRuntimeClass()->m_lpszClassName;

    Command(ID_VIEW_SLIDE);
    m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(m_pView, nullptr);
    select({m_pFirst});
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(CObjectSheetFrame::GetCurrent(), nullptr);
    // The last presentation window goes: the sheet closes at the next idle moment.
    m_pDoc->SetModifiedFlag(FALSE);
    MainFrame()->MDIGetActive()->SendMessage(WM_CLOSE);
    Pump();
    idle();
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
}

// The presentation closes while the sheet stays open (no idle moment between): the next
// presentation, which may well take the closed one's place in memory, gets previews of its own.
TEST_F(ObjectSheetTest, APresentationOpenedAfterTheSheetsOneClosedIsPreviewedAnew)
{
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(sheet(), nullptr);
    auto* pPage = dynamic_cast<CFrameObjectPropPage*>(sheet()->GetSlotPage(CObjectSheet::SlotTransition));
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(pPage->GetPreview(), nullptr);
    EXPECT_EQ(pPage->GetPreview()->GetDocument(), m_pDoc);

    m_pDoc->SetModifiedFlag(FALSE);
    AfxGetApp()->CloseAllDocuments(FALSE);
    Pump();
    EXPECT_EQ(pPage->GetPreview(), nullptr);
    Command(kFileNew);
    m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(m_pView, nullptr);
    m_pDoc = m_pView->GetDocument();
    m_pFirst = AddRedRectangle(m_pView, WorldRect{-500000, 500000, 0, 0});
    select({m_pFirst});
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_EQ(CObjectSheetFrame::GetCurrent()->GetSheet(), sheet());
    ASSERT_NE(pPage->GetPreview(), nullptr);
    EXPECT_EQ(pPage->GetPreview()->GetDocument(), m_pDoc);
    EXPECT_EQ(pPage->GetDocument(), m_pDoc);
}

// ---------------------------------------------------------------------------------------------
// The slide properties page

class SlidePropertiesTest : public ObjectDialogsTest {
protected:
    CSlidePropertiesPage* page() const
    {
        CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent();
        CObjectSheet* pSheet = pFrame ? pFrame->GetSheet() : nullptr;
        return pSheet ? static_cast<CSlidePropertiesPage*>(pSheet->GetSlotPage(CObjectSheet::SlotSlideProperties)) : nullptr;
    }
    void press(UINT nId)
    {
        CObjectSheetFrame::GetCurrent()->GetSheet()->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    // Types a name into the page's name box as the user would.
    void typeName(const char* name)
    {
        HWND hName = ::GetDlgItem(page()->m_hWnd, CSlidePropertiesPage::IDC_NAME);
        ::SetFocus(hName);
        ::SendMessage(hName, EM_SETSEL, 0, -1);
        testing_support::KeyText(name);
        Pump();
    }
    // Sets the display time as the time edit would after a change by the user.
    void setDuration(int nFrames)
    {
        CTimePicEdit* pEdit = page()->GetDurationEdit();
        pEdit->SetValue(nFrames);
        pEdit->Notify();
        Pump();
    }
    static LONG duration(CFrame* pSlide)
    {
        return pSlide->GetEndTime()->GetTotalFrames() - pSlide->GetStartTime()->GetTotalFrames();
    }
};

TEST_F(SlidePropertiesTest, ASlideWithoutSelectionIsNamedAndTimedInOneUndoStep)
{
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    ASSERT_NE(pSlide, nullptr);
    Command(CObjectSheet::ID_PROPERTIES);
    Command(CObjectSheet::ID_PAGE_SLIDE_PROPERTIES);
    ASSERT_NE(page(), nullptr);
    ASSERT_NE(page()->m_hWnd, nullptr);
    ExpectDrawnAsTemplate(page()->m_hWnd, "slideproperties",
                          {{CSlidePropertiesPage::IDC_NAME, {40, 7, 100, 12}},
                           {CSlidePropertiesPage::IDC_HIDDEN, {7, 56, 130, 10}},
                           {CSlidePropertiesPage::IDC_DURATION, {60, 73, 70, 16}}});
    EXPECT_EQ(page()->GetDurationEdit()->GetValue(), duration(pSlide));

    typeName("agenda");
    setDuration(3 * WTime::GetFrameRate());
    press(ID_APPLY_NOW);
    EXPECT_STREQ(pSlide->GetNameRef(), "agenda");
    EXPECT_EQ(duration(pSlide), 3 * WTime::GetFrameRate());
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 251);
}

// The page shows a small view of the slide over its placeholder; another presentation gets a
// view of its own.
TEST_F(SlidePropertiesTest, ASmallViewOfTheSlideLiesOverItsPlaceAndFollowsThePresentation)
{
    Command(CObjectSheet::ID_PROPERTIES);
    Command(CObjectSheet::ID_PAGE_SLIDE_PROPERTIES);
    ASSERT_NE(page(), nullptr);
    auto* pPreview = dynamic_cast<CSlideView*>(page()->GetPreview());
    ASSERT_NE(pPreview, nullptr);
    EXPECT_EQ(pPreview->GetDocument(), m_pDoc);
    EXPECT_TRUE(pPreview->IsWindowVisible());
    CRect rcPlace, rcFrame;
    page()->GetDlgItem(CSlidePropertiesPage::IDC_PREVIEW)->GetWindowRect(&rcPlace);
    pPreview->GetParent()->GetWindowRect(&rcFrame);
    EXPECT_EQ(rcFrame, rcPlace);
    EXPECT_EQ(pPreview->GetParent()->GetParent(), page());

    CShowView* pOther = NewPresentationAtIdle();
    ASSERT_NE(pOther, nullptr);
    ASSERT_NE(pOther->GetDocument(), m_pDoc);
    ASSERT_NE(page(), nullptr);
    auto* pOtherPreview = dynamic_cast<CSlideView*>(page()->GetPreview());
    ASSERT_NE(pOtherPreview, nullptr);
    EXPECT_EQ(pOtherPreview->GetDocument(), pOther->GetDocument());
}

TEST_F(SlidePropertiesTest, TheFooterAndHeaderBoxesShowAndHideTheSlidesFramesInOneUndoStep)
{
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    ASSERT_NE(pSlide, nullptr);
    const struct {
        UINT nBox;
        std::function<BOOL()> shown;
    } boxes[] = {{CSlidePropertiesPage::IDC_FOOTER, [pSlide] { return pSlide->IsSecondaryHFShown(); }},
                 {CSlidePropertiesPage::IDC_HEADER, [pSlide] { return pSlide->IsPrimaryHFShown(); }}};
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(page(), nullptr);
    for (const auto& box : boxes) {
        ASSERT_FALSE(box.shown()) << box.nBox;
        HWND hBox = ::GetDlgItem(page()->m_hWnd, box.nBox);
        EXPECT_TRUE(::IsWindowEnabled(hBox)) << box.nBox;
        EXPECT_EQ(::IsDlgButtonChecked(page()->m_hWnd, box.nBox), static_cast<UINT>(BST_UNCHECKED)) << box.nBox;
        ::SendMessage(hBox, BM_SETCHECK, BST_CHECKED, 0);
        ::SendMessage(page()->m_hWnd, WM_COMMAND, MAKEWPARAM(box.nBox, BN_CLICKED), reinterpret_cast<LPARAM>(hBox));
    }
    press(ID_APPLY_NOW);
    for (const auto& box : boxes)
        EXPECT_TRUE(box.shown()) << box.nBox;
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 251);
    m_pDoc->Undo(nullptr);
    for (const auto& box : boxes)
        EXPECT_FALSE(box.shown()) << box.nBox << ": undone";
}

TEST_F(SlidePropertiesTest, CloseLeavesTheSlideUnchanged)
{
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    const LONG nBefore = duration(pSlide);
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(page(), nullptr);
    typeName("other");
    setDuration(nBefore + 10);
    press(IDCLOSE);
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    EXPECT_STREQ(pSlide->GetNameRef(), "");
    EXPECT_EQ(duration(pSlide), nBefore);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
}

TEST_F(SlidePropertiesTest, SlidesThatDisagreeShowMixedAndKeepTheirOwnValues)
{
    makeSlides({"First", "Second"});
    CFrame* pA = m_pDoc->GetSlide(1);
    CFrame* pB = m_pDoc->GetSlide(2);
    pA->SetOptionFlag(1);
    pB->SetOptionFlag(0);
    WTime end;
    end.SetFrames(pB->GetStartTime()->GetTotalFrames() + 2 * duration(pA));
    pB->SetEndTime(&end);
    const LONG nDurationA = duration(pA);
    const LONG nDurationB = duration(pB);
    ASSERT_NE(nDurationA, nDurationB);
    Command(ID_VIEW_SORTER);
    auto* pSorter = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pSorter, nullptr);
    pSorter->GetSelection()->DeselectAll(0);
    pSorter->GetSelection()->Select(pA, 1, 0, 0);
    pSorter->GetSelection()->Select(pB, 1, 0, 0);

    Command(CObjectSheet::ID_PAGE_SLIDE_PROPERTIES);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(::IsDlgButtonChecked(page()->m_hWnd, CSlidePropertiesPage::IDC_HIDDEN), static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_TRUE(page()->GetDurationEdit()->IsBlank());
    EXPECT_STREQ(page()->GetName(), "");

    // Only the show box changes: the names and times stay each slide's own.
    HWND hHidden = ::GetDlgItem(page()->m_hWnd, CSlidePropertiesPage::IDC_HIDDEN);
    ::SendMessage(hHidden, BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessage(page()->m_hWnd, WM_COMMAND, MAKEWPARAM(CSlidePropertiesPage::IDC_HIDDEN, BN_CLICKED),
                  reinterpret_cast<LPARAM>(hHidden));
    press(ID_APPLY_NOW);
    EXPECT_EQ(pA->GetOptionFlag(), 0);
    EXPECT_EQ(pB->GetOptionFlag(), 0);
    EXPECT_STREQ(pA->GetNameRef(), "First");
    EXPECT_STREQ(pB->GetNameRef(), "Second");
    EXPECT_EQ(duration(pA), nDurationA);
    EXPECT_EQ(duration(pB), nDurationB);

    // A name typed for both goes to both.
    typeName("same");
    press(ID_APPLY_NOW);
    EXPECT_STREQ(pA->GetNameRef(), "same");
    EXPECT_STREQ(pB->GetNameRef(), "same");
}

TEST_F(SlidePropertiesTest, OneSlideSkipsTheThirdStateAndAnEmptySorterSelectionClosesTheSheet)
{
    Command(CObjectSheet::ID_PAGE_SLIDE_PROPERTIES);
    ASSERT_NE(page(), nullptr);
    HWND hHidden = ::GetDlgItem(page()->m_hWnd, CSlidePropertiesPage::IDC_HIDDEN);
    const UINT nBefore = ::IsDlgButtonChecked(page()->m_hWnd, CSlidePropertiesPage::IDC_HIDDEN);
    RECT rc{};
    ::GetClientRect(hHidden, &rc);
    for (int i = 0; i < 3; ++i) {
        Click(hHidden, 4, rc.bottom / 2);
        EXPECT_NE(::IsDlgButtonChecked(page()->m_hWnd, CSlidePropertiesPage::IDC_HIDDEN),
                  static_cast<UINT>(BST_INDETERMINATE)) << i;
    }
    EXPECT_NE(::IsDlgButtonChecked(page()->m_hWnd, CSlidePropertiesPage::IDC_HIDDEN), nBefore);

    Command(ID_VIEW_SORTER);
    auto* pSorter = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pSorter, nullptr);
    pSorter->GetSelection()->DeselectAll(0);
    AfxGetApp()->OnIdle(0);
    Pump();
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The media clip page

namespace {

class MediaClipPageTest : public ObjectDialogsTest {
protected:
    void SetUp() override
    {
        MciResetFileNames();
        ObjectDialogsTest::SetUp();
    }
    void TearDown() override
    {
        ObjectDialogsTest::TearDown();
        MciResetFileNames();
    }
    // A clip of a file that does not exist: it has a player without a device.
    WMCIFrame* addClip(const char* name)
    {
        auto* pClip = new WMCIFrame(name);
        EXPECT_TRUE(m_pDoc->AddFrameToGroup(pClip, m_pView->GetActivePage(), nullptr));
        return pClip;
    }
    void select(std::initializer_list<CFrame*> frames)
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(0);
        for (CFrame* pFrame : frames)
            pSelection->Select(pFrame, 1, 0, 0);
    }
    static CObjectSheet* sheet()
    {
        CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent();
        return pFrame ? pFrame->GetSheet() : nullptr;
    }
    static CMCIPropertyPage* page()
    {
        return sheet() ? static_cast<CMCIPropertyPage*>(sheet()->GetSlotPage(CObjectSheet::SlotMediaClip)) : nullptr;
    }
    static UINT box() { return ::IsDlgButtonChecked(page()->m_hWnd, CMCIPropertyPage::IDC_FULL_SCREEN); }
    static std::string fileText()
    {
        char text[MAX_PATH] = {};
        ::GetDlgItemText(page()->m_hWnd, CMCIPropertyPage::IDC_CLIP_FILE, text, sizeof text);
        return text;
    }
    static void clickBox()
    {
        HWND hBox = ::GetDlgItem(page()->m_hWnd, CMCIPropertyPage::IDC_FULL_SCREEN);
        RECT rc{};
        ::GetClientRect(hBox, &rc);
        Click(hBox, 4, rc.bottom / 2);
    }
    static void press(UINT nId)
    {
        sheet()->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    static void idle()
    {
        AfxGetApp()->OnIdle(0);
        Pump();
    }
};

TEST_F(MediaClipPageTest, ClipsThatDisagreeShowMixedAndOneChoiceIsAppliedInOneUndoStep)
{
    WMCIFrame* pIntro = addClip("C:\\clips\\intro.wav");
    WMCIFrame* pOutro = addClip("C:\\clips\\outro.wav");
    pIntro->SetFullScreen(1);
    select({pIntro, pOutro});
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);

    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(page(), nullptr);
    // Only clips are selected: their page alone, under the objects' caption.
    EXPECT_EQ(sheet()->GetPageCount(), 1);
    EXPECT_EQ(sheet()->GetActivePage(), page());
    CString strCaption;
    CObjectSheetFrame::GetCurrent()->GetWindowText(strCaption);
    EXPECT_STREQ(strCaption, "Object Properties");
    ExpectDrawnAsTemplate(page()->m_hWnd, "mediaclip", {{1229, {40, 7, 173, 12}}, {1230, {7, 28, 120, 10}}});
    EXPECT_EQ(fileText(), "") << "two files";
    EXPECT_EQ(box(), static_cast<UINT>(BST_INDETERMINATE));

    // Nothing is written before Apply; Apply sets both clips in the step of the media page.
    clickBox();
    EXPECT_EQ(box(), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(pIntro->IsFullScreen(), 1);
    press(ID_APPLY_NOW);
    EXPECT_EQ(pIntro->IsFullScreen(), 0);
    EXPECT_EQ(pOutro->IsFullScreen(), 0);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 254);
    EXPECT_NE(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);

    // The mixed state chosen again leaves each clip its own setting.
    pIntro->SetFullScreen(1);
    sheet()->RefreshPages();
    EXPECT_EQ(box(), static_cast<UINT>(BST_INDETERMINATE));
    clickBox();
    clickBox();
    clickBox();
    EXPECT_EQ(box(), static_cast<UINT>(BST_INDETERMINATE));
    press(IDOK);
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    EXPECT_EQ(pIntro->IsFullScreen(), 1);
    EXPECT_EQ(pOutro->IsFullScreen(), 0);
}

TEST_F(MediaClipPageTest, OneClipShowsItsFileAndSkipsTheThirdState)
{
    WMCIFrame* pClip = addClip("C:\\Clips\\Chime.WAV");
    select({pClip});
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(fileText(), "c:\\clips\\chime.wav");
    EXPECT_EQ(box(), static_cast<UINT>(BST_UNCHECKED));
    clickBox();
    EXPECT_EQ(box(), static_cast<UINT>(BST_CHECKED));
    clickBox();
    EXPECT_EQ(box(), static_cast<UINT>(BST_UNCHECKED)) << "a single clip is never mixed";
    clickBox();
    press(ID_APPLY_NOW);
    EXPECT_EQ(pClip->IsFullScreen(), 1);
    // Closing without a change writes nothing more.
    const LONG nUndo = viewtest::CurrentUndoName(m_pDoc);
    press(IDCLOSE);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndo);
    EXPECT_EQ(pClip->IsFullScreen(), 1);
}

TEST_F(MediaClipPageTest, TheSheetOffersThePageBesideOthersAndFollowsTheSelection)
{
    WMCIFrame* pClip = addClip("C:\\clips\\intro.wav");
    CDrawObjectFrame* pBox = AddRedRectangle(m_pView, WorldRect{-500000, 500000, 0, 0});
    ASSERT_NE(pBox, nullptr);
    select({pBox, pClip});
    Command(CObjectSheet::ID_PROPERTIES);
    ASSERT_NE(sheet(), nullptr);
    // A clip among other frames: the frames' pages and the clip's.
    EXPECT_TRUE(sheet()->IsInSheet(CObjectSheet::SlotObjectAttributes));
    EXPECT_TRUE(sheet()->IsInSheet(CObjectSheet::SlotMediaClip));
    sheet()->SetActivePage(page());
    Pump();
    EXPECT_EQ(fileText(), "c:\\clips\\intro.wav");

    // Another clip selected: the page shows it at the next idle moment.
    WMCIFrame* pOther = addClip("C:\\clips\\other.wav");
    pOther->SetFullScreen(1);
    select({pOther});
    idle();
    EXPECT_EQ(sheet()->GetPageCount(), 1);
    EXPECT_EQ(fileText(), "c:\\clips\\other.wav");
    EXPECT_EQ(box(), static_cast<UINT>(BST_CHECKED));
    // The rectangle alone: the media page goes.
    select({pBox});
    idle();
    EXPECT_FALSE(sheet()->IsInSheet(CObjectSheet::SlotMediaClip));
}

} // namespace
