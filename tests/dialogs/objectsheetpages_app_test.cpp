// The object sheet's pages with live views opened from their commands in the running program:
// what they show for the selected frames, the slide or the handout and notes page, what Apply
// writes (one undo step), what Close leaves, the previews on copies of the frames, and the
// direction buttons with their menu and picker.
#include "tests/app/apptestsupport.h"
#include "tests/dialogs/dialogshot.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/timepicedit.h"
#include "dialogs/bitmapdlg.h"
#include "dialogs/bulletdlg.h"
#include "dialogs/directionbutton.h"
#include "dialogs/directionmenu.h"
#include "dialogs/directionpictures.h"
#include "dialogs/handoutpropertypage.h"
#include "dialogs/objectsheet.h"
#include "dialogs/pathproppage.h"
#include "dialogs/texttransitionpage.h"
#include "dialogs/transitionproppage.h"
#include "document/anim/animactor.h"
#include "document/anim/animtextactor.h"
#include "document/anim/orientation.h"
#include "document/anim/transition.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametiming.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/wtime.h"
#include "objects/textobject.h"
#include "platform/framework/frameworkids.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "tests/views/viewcmdtest.h"
#include "views/animpreview.h"
#include "views/handoutview.h"
#include "views/showview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;
// Effects by their identifiers (entry names): wipe (eight directions), scan (set of two
// pairs), boxes (no direction set).
constexpr LONG kWipe = 440;
constexpr LONG kScan = 458;
constexpr LONG kBoxes = 442;

// Steps run on a direction button's menu as it waits for input; Escape when none is queued.
std::vector<std::function<void()>> g_menuSteps;
int g_nMenusEntered = 0;
WNDPROC g_buttonProc = nullptr;

void injectKey(int vk)
{
    platform::WinInjectKey(vk, true);
    platform::WinInjectKey(vk, false);
}

LRESULT CALLBACK menuOwnerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU) {
        ++g_nMenusEntered;
        if (g_menuSteps.empty()) {
            injectKey(VK_ESCAPE);
        } else {
            auto step = g_menuSteps.front();
            g_menuSteps.erase(g_menuSteps.begin());
            step();
        }
        return 0;
    }
    return ::CallWindowProc(g_buttonProc, hWnd, msg, wParam, lParam);
}

// Steps run on modal dialogs of the object sheet's pages as they wait for input.
std::vector<std::function<void(HWND)>> g_dialogSteps;
WNDPROC g_ownerProc = nullptr;

LRESULT CALLBACK dialogOwnerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_dialogSteps.empty()) {
        auto step = g_dialogSteps.front();
        g_dialogSteps.erase(g_dialogSteps.begin());
        step(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::CallWindowProc(g_ownerProc, hWnd, msg, wParam, lParam);
}

class TransitionPageTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        g_menuSteps.clear();
        g_nMenusEntered = 0;
        ASSERT_TRUE(Start());
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        Command(kFileNew);
        m_pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        m_pFirst = AddRedRectangle(m_pView, WorldRect{-500000, 500000, 0, 0});
        m_pSecond = AddRedRectangle(m_pView, WorldRect{100000, 500000, 600000, 0});
        ASSERT_NE(m_pFirst, nullptr);
        ASSERT_NE(m_pSecond, nullptr);
        select({m_pFirst});
    }
    void TearDown() override
    {
        EXPECT_TRUE(g_menuSteps.empty()) << "a menu step was not used";
        EXPECT_TRUE(g_dialogSteps.empty()) << "a dialog step was not used";
        g_dialogSteps.clear();
        ShowAppTest::TearDown();
    }

    static void Pump() { platform::WinPumpMessages(); }
    void select(std::initializer_list<CFrame*> frames)
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(0);
        for (CFrame* pFrame : frames)
            pSelection->Select(pFrame, 1, 0, 1);
    }
    CObjectSheet* sheet() const
    {
        CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent();
        return pFrame ? pFrame->GetSheet() : nullptr;
    }
    template <class Page>
    Page* slotPage(CObjectSheet::Slot slot) const
    {
        return sheet() ? static_cast<Page*>(sheet()->GetSlotPage(slot)) : nullptr;
    }
    // Opens the sheet by a page command; the page of the slot is in front.
    void openAt(UINT nCommand, CObjectSheet::Slot slot)
    {
        Command(nCommand);
        ASSERT_NE(sheet(), nullptr);
        ASSERT_EQ(sheet()->GetActivePage(), sheet()->GetSlotPage(slot));
    }
    CTransitionPropPage* page() const { return slotPage<CTransitionPropPage>(CObjectSheet::SlotTransition); }
    void open() { openAt(CObjectSheet::ID_PAGE_TRANSITION, CObjectSheet::SlotTransition); }
    HWND item(int nId) const { return ::GetDlgItem(page()->m_hWnd, nId); }
    void press(UINT nId)
    {
        sheet()->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    // Chooses the item with the data in a combo of the page as the user does.
    static void chooseInCombo(HWND hPage, int nCombo, LONG nData)
    {
        HWND hCombo = ::GetDlgItem(hPage, nCombo);
        const int nCount = static_cast<int>(::SendMessage(hCombo, CB_GETCOUNT, 0, 0));
        int nIndex = -1;
        for (int i = 0; i < nCount; ++i)
            if (static_cast<LONG>(::SendMessage(hCombo, CB_GETITEMDATA, i, 0)) == nData)
                nIndex = i;
        ASSERT_GE(nIndex, 0) << nData;
        ::SendMessage(hCombo, CB_SETCURSEL, nIndex, 0);
        ::SendMessage(hPage, WM_COMMAND, MAKEWPARAM(nCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
        Pump();
    }
    // Chooses the effect (by identifier, 0 none) as the user does.
    void chooseEffect(int nCombo, LONG nId) { chooseInCombo(page()->m_hWnd, nCombo, nId); }
    LRESULT comboSelection(int nCombo) const { return ::SendMessage(item(nCombo), CB_GETCURSEL, 0, 0); }
    void setSteps(int nBox, int nSteps)
    {
        WNumbox* pBox = NbxFromItem(page()->m_hWnd, nBox);
        ASSERT_NE(pBox, nullptr);
        pBox->SetValue(nSteps, -1);
        pBox->Notify(NBXN_COMMIT);
        Pump();
    }
    void setDuration(int nEdit, int nFrames)
    {
        auto* pEdit = dynamic_cast<CTimePicEdit*>(CWnd::FromHandlePermanent(item(nEdit)));
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetValue(nFrames);
        pEdit->Notify();
        Pump();
    }
    void clickPreviewBox()
    {
        HWND hBox = item(CFrameObjectPropPage::IDC_PREVIEW);
        RECT rc{};
        ::GetClientRect(hBox, &rc);
        testing_support::MousePress(hBox, 4, rc.bottom / 2);
        testing_support::MouseRelease(hBox, 4, rc.bottom / 2);
        Pump();
        testing_support::PassDoubleClickTime();
    }
    // Clicks a direction button; its menu (if it opens) runs the steps queued.
    void clickButton(int nId)
    {
        HWND hButton = item(nId);
        g_buttonProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hButton, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&menuOwnerProc)));
        testing_support::MousePress(hButton, 3, 3);
        testing_support::MouseRelease(hButton, 3, 3);
        Pump();
        testing_support::PassDoubleClickTime();
        ::SetWindowLongPtr(hButton, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_buttonProc));
    }
    // Gives the frame an entry transition without recording it.
    static void giveEntry(CFrame* pFrame, LONG nId, LONG nSteps, LONG nDirection)
    {
        WTime twoSeconds(0, 0, 2);
        const TransitionSettings settings{nId, 0, nSteps, 1, &twoSeconds, nullptr, nDirection, 0};
        pFrame->SetTransitionsFromSettings(&settings, 1);
    }
    static int entryEffect(const CFrame* pFrame)
    {
        return pFrame->GetEntryTransition() ? pFrame->GetEntryTransition()->GetEffect() : 0;
    }

    CShowView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    CDrawObjectFrame* m_pFirst = nullptr;
    CDrawObjectFrame* m_pSecond = nullptr;
};

TEST_F(TransitionPageTest, TheCommandShowsThePageWithItsControlsAtTheirPlaces)
{
    open();
    EXPECT_TRUE(sheet()->IsInSheet(CObjectSheet::SlotTransition));
    EXPECT_TRUE(sheet()->IsInSheet(CObjectSheet::SlotObjectAttributes));
    ExpectDrawnAsTemplate(page()->m_hWnd, "transition",
                          {{1002, {14, 15, 96, 120}, true}, {1160, {115, 14, 14, 13}}, {1158, {38, 34, 30, 13}},
                           {1157, {74, 33, 56, 16}}, {1003, {14, 71, 96, 120}, true}, {1009, {115, 70, 14, 13}},
                           {1139, {38, 90, 30, 13}}, {1156, {74, 89, 56, 16}}, {1028, {144, 100, 68, 10}}});
    // A frame without transitions: none on both sides, their steps and durations disabled.
    EXPECT_EQ(page()->GetEntry().nEffect, 0);
    EXPECT_EQ(page()->GetExit().nEffect, 0);
    for (int nId : {1158, 1157, 1139, 1156})
        EXPECT_FALSE(::IsWindowEnabled(item(nId))) << nId;
}

TEST_F(TransitionPageTest, AnEntryEffectIsWrittenOnApplyAsOneUndoStep)
{
    open();
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kWipe);
    setSteps(CTransitionPropPage::IDC_ENTRY_STEPS, 12);
    EXPECT_EQ(m_pFirst->GetEntryTransition(), nullptr) << "nothing is written before Apply";
    press(ID_APPLY_NOW);
    ASSERT_NE(m_pFirst->GetEntryTransition(), nullptr);
    EXPECT_EQ(entryEffect(m_pFirst), 1);
    EXPECT_EQ(m_pFirst->GetEntryTransition()->GetSteps(), 12);
    EXPECT_EQ(m_pFirst->GetExitTransition(), nullptr);
    EXPECT_EQ(m_pSecond->GetEntryTransition(), nullptr) << "only the selected frame";
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 225);
    m_pDoc->Undo(nullptr);
    EXPECT_EQ(m_pFirst->GetEntryTransition(), nullptr);
}

TEST_F(TransitionPageTest, CloseLeavesTheFrameAndOkApplies)
{
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    open();
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kWipe);
    press(IDCLOSE);
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    EXPECT_EQ(m_pFirst->GetEntryTransition(), nullptr);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);

    open();
    chooseEffect(CTransitionPropPage::IDC_EXIT_EFFECT, kScan);
    press(IDOK);
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    ASSERT_NE(m_pFirst->GetExitTransition(), nullptr);
    EXPECT_EQ(m_pFirst->GetExitTransition()->GetEffect(), 2);
    EXPECT_FALSE(m_pFirst->GetExitTransition()->IsEntry());
}

TEST_F(TransitionPageTest, FramesThatDisagreeShowMixedAndKeepTheirOwnEffects)
{
    giveEntry(m_pFirst, kWipe, 10, 3);
    giveEntry(m_pSecond, kScan, 20, 2);
    select({m_pFirst, m_pSecond});
    open();
    EXPECT_EQ(comboSelection(CTransitionPropPage::IDC_ENTRY_EFFECT), CB_ERR);
    EXPECT_EQ(page()->GetEntry().nEffect, -1);
    EXPECT_EQ(page()->GetEntry().nSteps, -1);
    EXPECT_FALSE(NbxFromItem(page()->m_hWnd, CTransitionPropPage::IDC_ENTRY_STEPS)->IsValueShown());
    EXPECT_TRUE(page()->GetDirectionButton(0).IsMixed());
    // The duration agrees: two seconds shown.
    EXPECT_EQ(page()->GetEntry().nDuration, 2 * WTime::GetFrameRate());

    setSteps(CTransitionPropPage::IDC_ENTRY_STEPS, 12);
    press(ID_APPLY_NOW);
    EXPECT_EQ(entryEffect(m_pFirst), 1);
    EXPECT_EQ(entryEffect(m_pSecond), 2);
    EXPECT_EQ(m_pFirst->GetEntryTransition()->GetSteps(), 12);
    EXPECT_EQ(m_pSecond->GetEntryTransition()->GetSteps(), 12);
    // The mixed directions stay each frame's own.
    EXPECT_EQ(m_pFirst->GetEntryTransition()->GetOption(), 3);
    EXPECT_EQ(m_pSecond->GetEntryTransition()->GetOption(), 2);
}

TEST_F(TransitionPageTest, NoneDisablesThatSidesStepsAndDuration)
{
    open();
    struct Case {
        const char* name;
        int nCombo, nSteps, nDuration;
    };
    const Case cases[] = {
        {"entry", CTransitionPropPage::IDC_ENTRY_EFFECT, CTransitionPropPage::IDC_ENTRY_STEPS,
         CTransitionPropPage::IDC_ENTRY_DURATION},
        {"exit", CTransitionPropPage::IDC_EXIT_EFFECT, CTransitionPropPage::IDC_EXIT_STEPS,
         CTransitionPropPage::IDC_EXIT_DURATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseEffect(c.nCombo, kWipe);
        EXPECT_TRUE(::IsWindowEnabled(item(c.nSteps)));
        EXPECT_TRUE(::IsWindowEnabled(item(c.nDuration)));
        chooseEffect(c.nCombo, 0);
        EXPECT_FALSE(::IsWindowEnabled(item(c.nSteps)));
        EXPECT_FALSE(::IsWindowEnabled(item(c.nDuration)));
    }
}

TEST_F(TransitionPageTest, TransitionsThatDoNotFitTheDisplayTimeLeaveTheFrameAndWarn)
{
    const WTime start(0, 0, 0), end(0, 0, 3);
    m_pFirst->SetStartTime(&start);
    m_pFirst->SetEndTime(&end);
    const int nTwoSeconds = 2 * WTime::GetFrameRate();
    open();
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kWipe);
    chooseEffect(CTransitionPropPage::IDC_EXIT_EFFECT, kWipe);
    setDuration(CTransitionPropPage::IDC_ENTRY_DURATION, nTwoSeconds);
    setDuration(CTransitionPropPage::IDC_EXIT_DURATION, nTwoSeconds);
    press(ID_APPLY_NOW);
    EXPECT_TRUE(SawMessageBox("do not fit"));
    EXPECT_EQ(m_pFirst->GetEntryTransition(), nullptr);
    EXPECT_EQ(m_pFirst->GetExitTransition(), nullptr);

    // Without the exit effect the entry fits.
    chooseEffect(CTransitionPropPage::IDC_EXIT_EFFECT, 0);
    press(ID_APPLY_NOW);
    ASSERT_NE(m_pFirst->GetEntryTransition(), nullptr);
    EXPECT_EQ(m_pFirst->GetEntryTransition()->GetDuration().GetTotalFrames(), nTwoSeconds);
    EXPECT_EQ(m_pFirst->GetExitTransition(), nullptr);
}

TEST_F(TransitionPageTest, WithThePreviewOnAChangePlaysOnCopiesAndLeavesTheDocument)
{
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    // A picture cached of the frame as it is now.
    m_pFirst->SetSnapshot(m_pFirst->GetContent()->Clone());
    open();
    clickPreviewBox();
    ASSERT_TRUE(page()->IsPreviewOn());
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kWipe);
    CAnimPreview* pPreview = page()->GetPreview();
    ASSERT_NE(pPreview, nullptr);
    auto* pShown = dynamic_cast<CFrameSelection*>(pPreview->GetSource());
    ASSERT_NE(pShown, nullptr);
    ASSERT_EQ(pShown->GetChildCount(), 1);
    EXPECT_NE(pShown->GetChildAt(0), m_pFirst) << "a copy";
    EXPECT_EQ(entryEffect(pShown->GetChildAt(0)), 1);
    // The copy lies on the slide and has no cached picture of the frame as it was.
    EXPECT_EQ(pShown->GetChildAt(0)->GetOwner(), m_pDoc->GetCurrentSlide());
    EXPECT_EQ(pShown->GetChildAt(0)->GetSnapshot(), nullptr);
    EXPECT_NE(m_pFirst->GetSnapshot(), nullptr);
    EXPECT_EQ(pPreview->GetPlayState(), WAnimView::PlayingForward);
    EXPECT_EQ(m_pFirst->GetEntryTransition(), nullptr);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);

    // Another page stops the preview; coming back plays it again.
    sheet()->SetActivePage(sheet()->GetSlotPage(CObjectSheet::SlotObjectAttributes));
    Pump();
    EXPECT_EQ(pPreview->GetPlayState(), WAnimView::Stopped);
    sheet()->SetActivePage(page());
    Pump();
    EXPECT_EQ(pPreview->GetPlayState(), WAnimView::PlayingForward);

    // Apply writes the frame itself and turns the preview off.
    press(ID_APPLY_NOW);
    EXPECT_EQ(entryEffect(m_pFirst), 1);
    EXPECT_FALSE(page()->IsPreviewOn());
    EXPECT_EQ(::IsDlgButtonChecked(page()->m_hWnd, CFrameObjectPropPage::IDC_PREVIEW), BST_UNCHECKED);
}

TEST_F(TransitionPageTest, ASlideWithoutSelectionTakesTheEntryAndHasNoExitSide)
{
    select({});
    open();
    for (int nId : {CTransitionPropPage::IDC_EXIT_EFFECT, CTransitionPropPage::IDC_EXIT_DIRECTION,
                    CTransitionPropPage::IDC_EXIT_STEPS, CTransitionPropPage::IDC_EXIT_DURATION})
        EXPECT_FALSE(::IsWindowEnabled(item(nId))) << nId;
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kScan);
    EXPECT_FALSE(::IsWindowEnabled(item(CTransitionPropPage::IDC_EXIT_STEPS))) << "a change keeps the exit side off";
    press(ID_APPLY_NOW);
    CPageFrame* pSlide = m_pDoc->GetCurrentSlide();
    ASSERT_NE(pSlide->GetEntryTransition(), nullptr);
    EXPECT_EQ(pSlide->GetEntryTransition()->GetEffect(), 2);
    EXPECT_EQ(m_pFirst->GetEntryTransition(), nullptr);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 225);
}

TEST_F(TransitionPageTest, ThePageFollowsTheSelectionAtIdleTime)
{
    giveEntry(m_pSecond, kScan, 20, 2);
    open();
    EXPECT_EQ(page()->GetEntry().nEffect, 0);
    select({m_pSecond});
    AfxGetApp()->OnIdle(0);
    Pump();
    EXPECT_EQ(page()->GetEntry().nEffect, kScan);
    EXPECT_EQ(page()->GetEntry().nSteps, 20);
    EXPECT_EQ(page()->GetEntry().nDirection, 2);
    EXPECT_FALSE(page()->IsModified());
}

// The user picks an effect, tries Ctrl+A in the duration box, selects the whole duration with
// the keys and types a time over it, all through the program's own message loop, where the
// shortcuts are. Ctrl+A belongs to the box: taken as Select All it selected every object, the
// page followed and the effect went back to None. The box takes every character typed after
// the selecting keys (none of them swallowed), the effect stays, and Apply writes both.
TEST_F(TransitionPageTest, ATimeTypedOverTheSelectedDurationIsTakenWholeWithTheEffect)
{
    auto pump = [&] { PumpThroughApp(); };
    open();
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kWipe);
    HWND hEdit = ::GetWindow(item(CTransitionPropPage::IDC_ENTRY_DURATION), GW_CHILD);
    ASSERT_NE(hEdit, nullptr);
    ASSERT_TRUE(::IsWindowEnabled(hEdit));
    RECT rc{};
    ::GetClientRect(hEdit, &rc);
    testing_support::PassDoubleClickTime();
    testing_support::MousePress(hEdit, 1, rc.bottom / 2);
    testing_support::MouseRelease(hEdit, 1, rc.bottom / 2);
    pump();
    testing_support::KeyStroke('A', false, true);
    pump();
    AfxGetApp()->OnIdle(0);
    pump();
    EXPECT_EQ(m_pView->GetSelection()->GetChildCount(), 1) << "a shortcut selected every object";
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->GetEntry().nEffect, kWipe);
    ASSERT_TRUE(::IsWindowEnabled(hEdit));
    testing_support::KeyStroke(VK_HOME);
    testing_support::KeyStroke(VK_END, true);
    pump();
    testing_support::KeyText("00:01.00");
    pump();
    AfxGetApp()->OnIdle(0);
    pump();
    EXPECT_EQ(page()->GetEntry().nEffect, kWipe);
    EXPECT_EQ(page()->GetEntry().nDuration, WTime::GetFrameRate());
    press(ID_APPLY_NOW);
    ASSERT_NE(m_pFirst->GetEntryTransition(), nullptr);
    EXPECT_EQ(entryEffect(m_pFirst), 1);
    EXPECT_EQ(m_pFirst->GetEntryTransition()->GetDuration().GetTotalFrames(), WTime::GetFrameRate());
    EXPECT_EQ(m_pSecond->GetEntryTransition(), nullptr);
    const LRESULT nShown = comboSelection(CTransitionPropPage::IDC_ENTRY_EFFECT);
    EXPECT_EQ(::SendMessage(item(CTransitionPropPage::IDC_ENTRY_EFFECT), CB_GETITEMDATA, nShown, 0), kWipe);
}

TEST_F(TransitionPageTest, TheSortersSelectedSlidesTakeTheEntryTogether)
{
    m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
    Command(ID_VIEW_SORTER);
    auto* pSorter = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pSorter, nullptr);
    CFrameSelection* pSelection = pSorter->GetSelection();
    pSelection->DeselectAll(0);
    for (int i = 0; i < 2; ++i)
        pSelection->Select(m_pDoc->GetSlide(i), 1, 0, 1);
    open();
    EXPECT_FALSE(::IsWindowEnabled(item(CTransitionPropPage::IDC_EXIT_EFFECT))) << "slides have no exit";
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kScan);
    press(ID_APPLY_NOW);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(entryEffect(m_pDoc->GetSlide(i)), 2) << i;
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 225);
}

TEST_F(TransitionPageTest, AnotherPresentationGetsAPreviewOfItsOwn)
{
    open();
    ASSERT_NE(page()->GetPreview(), nullptr);
    EXPECT_EQ(page()->GetPreview()->GetDocument(), m_pDoc);
    CShowView* pOther = NewPresentationAtIdle();
    ASSERT_NE(pOther, nullptr);
    ASSERT_NE(pOther->GetDocument(), m_pDoc);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(page()->GetDocument(), pOther->GetDocument());
    ASSERT_NE(page()->GetPreview(), nullptr);
    EXPECT_EQ(page()->GetPreview()->GetDocument(), pOther->GetDocument());
    // Closing that presentation takes its preview with it; the first one's comes back.
    pOther->GetDocument()->SetModifiedFlag(FALSE);
    MainFrame()->MDIGetActive()->SendMessage(WM_CLOSE);
    Pump();
    AfxGetApp()->OnIdle(0);
    Pump();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(page()->GetDocument(), m_pDoc);
    ASSERT_NE(page()->GetPreview(), nullptr);
    EXPECT_EQ(page()->GetPreview()->GetDocument(), m_pDoc);
}

// The preview's frame shows the presentation too, so closing its last window does not ask about
// its changes; the question comes when the preview goes, before the presentation closes.
TEST_F(TransitionPageTest, AChangedPresentationLeftOnlyToThePreviewIsAskedAboutItsChanges)
{
    platform::WinTestAnswerMessageBox(nullptr, IDNO);
    open();
    ASSERT_NE(page()->GetPreview(), nullptr);
    auto asked = [] {
        int nAsked = 0;
        for (const platform::WinTestMessageBoxRecord& box : platform::WinTestMessageBoxes())
            nAsked += box.text.find("Save changes") != std::string::npos;
        return nAsked;
    };
    m_pDoc->SetModifiedFlag(TRUE);
    MainFrame()->MDIGetActive()->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(asked(), 0) << "the preview still shows the presentation";
    AfxGetApp()->OnIdle(0);
    Pump();
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr) << "no presentation window is left";
    EXPECT_EQ(asked(), 1);
}

// ---------------------------------------------------------------------------------------------
// The direction buttons and their menu

TEST_F(TransitionPageTest, AnEffectWithoutADirectionSetDisablesTheButton)
{
    open();
    CTransDirButton& button = page()->GetDirectionButton(0);
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kScan);
    EXPECT_EQ(button.GetDirection(), 0) << "the set's first direction";
    EXPECT_TRUE(button.IsWindowEnabled());
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kBoxes);
    EXPECT_EQ(button.GetDirection(), TransDirDefault);
    EXPECT_FALSE(button.IsWindowEnabled());
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kWipe);
    EXPECT_TRUE(button.IsWindowEnabled()) << "the default direction belongs to every set";
}

TEST_F(TransitionPageTest, TheMenuListsTheSetInGroupsAndItsChoiceIsWritten)
{
    // The scan effect's set: two groups of two directions and the default, between lines.
    CDirectionMenu menu;
    ASSERT_TRUE(menu.Build(WTransition::EffectFromId(kScan, 1), 0));
    const int kSeparator = -2;
    const std::vector<int> expected{0, 2, kSeparator, 1, 3, kSeparator, TransDirDefault};
    std::vector<int> items;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT nState = menu.GetMenuState(i, MF_BYPOSITION);
        items.push_back((nState & MF_SEPARATOR) ? kSeparator
                                                : static_cast<int>(menu.GetMenuItemID(static_cast<int>(i))) -
                                                      static_cast<int>(CDirectionMenu::ID_FIRST_DIRECTION));
    }
    EXPECT_EQ(items, expected);

    open();
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kScan);
    press(ID_APPLY_NOW);
    ASSERT_FALSE(page()->IsModified());
    // The second item: direction 2.
    g_menuSteps.push_back([] {
        injectKey(VK_DOWN);
        injectKey(VK_DOWN);
        injectKey(VK_RETURN);
    });
    clickButton(CTransitionPropPage::IDC_ENTRY_DIRECTION);
    EXPECT_EQ(g_nMenusEntered, 1);
    EXPECT_EQ(page()->GetDirectionButton(0).GetDirection(), 2);
    EXPECT_EQ(page()->GetEntry().nDirection, 2);
    EXPECT_TRUE(page()->IsModified());
    press(ID_APPLY_NOW);
    EXPECT_EQ(m_pFirst->GetEntryTransition()->GetOption(), 2);
}

TEST_F(TransitionPageTest, AMixedButtonOpensNoMenuAndShowsItsOwnLook)
{
    giveEntry(m_pFirst, kWipe, 10, 3);
    giveEntry(m_pSecond, kWipe, 10, 1);
    select({m_pFirst, m_pSecond});
    open();
    CTransDirButton& button = page()->GetDirectionButton(0);
    ASSERT_TRUE(button.IsMixed());
    auto centre = [&] {
        button.UpdateWindow();
        HDC hdc = ::GetDC(button.m_hWnd);
        const COLORREF c = ::GetPixel(hdc, 5, 4);
        ::ReleaseDC(button.m_hWnd, hdc);
        return c;
    };
    const COLORREF mixed = centre();
    clickButton(CTransitionPropPage::IDC_ENTRY_DIRECTION);
    EXPECT_EQ(g_nMenusEntered, 0);
    button.SetDirection(3);
    EXPECT_FALSE(button.IsMixed());
    EXPECT_NE(centre(), mixed) << "the mixed look is a checker of its own";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The path page

namespace {

constexpr LONG kZigzag = 9713;
constexpr LONG kZoomOut = 9716;

class PathPageTest : public TransitionPageTest {
protected:
    CPathPropPage* pathPage() const { return slotPage<CPathPropPage>(CObjectSheet::SlotPath); }
    void openPath() { openAt(CObjectSheet::ID_PAGE_PATH, CObjectSheet::SlotPath); }
    HWND list() const { return ::GetDlgItem(pathPage()->m_hWnd, CPathPropPage::IDC_PATHS); }
    std::vector<LONG> listData() const
    {
        std::vector<LONG> data;
        const int nCount = static_cast<int>(::SendMessage(list(), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i)
            data.push_back(static_cast<LONG>(::SendMessage(list(), LB_GETITEMDATA, i, 0)));
        return data;
    }
    LONG selectedPath() const
    {
        const LRESULT nSel = ::SendMessage(list(), LB_GETCURSEL, 0, 0);
        return nSel == LB_ERR ? -1 : static_cast<LONG>(::SendMessage(list(), LB_GETITEMDATA, nSel, 0));
    }
    void choosePath(LONG nData)
    {
        std::vector<LONG> data = listData();
        const auto it = std::find(data.begin(), data.end(), nData);
        ASSERT_NE(it, data.end()) << nData;
        ::SendMessage(list(), LB_SETCURSEL, static_cast<WPARAM>(it - data.begin()), 0);
        ::SendMessage(pathPage()->m_hWnd, WM_COMMAND, MAKEWPARAM(CPathPropPage::IDC_PATHS, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list()));
        Pump();
    }
    static void setTimes(CFrame* pFrame, int nStart, int nEnd)
    {
        const WTime start(0, 0, nStart), end(0, 0, nEnd);
        pFrame->SetStartTime(&start);
        pFrame->SetEndTime(&end);
    }
    static const WOrientation& keys(const CFrame* pFrame) { return pFrame->GetAnimObject()->Orientation(); }
};

TEST_F(PathPageTest, TheListHoldsNoPathThenTheShapesAndAShapeBecomesKeysInOneUndoStep)
{
    setTimes(m_pFirst, 9, 20);
    openPath();
    ExpectDrawnAsTemplate(pathPage()->m_hWnd, "path",
                          {{1133, {7, 17, 128, 96}, true}, {1028, {144, 100, 68, 10}}});
    const std::vector<LONG> expected{0, 9710, 9711, 9712, 9713, 9714, 9715, 9716};
    EXPECT_EQ(listData(), expected);
    EXPECT_EQ(selectedPath(), 0) << "a frame without animation has no path";

    choosePath(kZigzag);
    EXPECT_EQ(m_pFirst->GetAnimObject(), nullptr) << "nothing is written before Apply";
    press(ID_APPLY_NOW);
    ASSERT_NE(m_pFirst->GetAnimObject(), nullptr);
    EXPECT_EQ(m_pFirst->GetAnimObject()->GetPathShapeId(), kZigzag);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 11548);
    // The record at half the display time 0:00:09 to 0:00:20 lands at 0:00:14, five seconds
    // after the frame's start.
    const WTime fiveSeconds(0, 0, 5);
    EXPECT_GE(keys(m_pFirst).FindKey(fiveSeconds, WOrientation::TrackOffset), 0);
    m_pDoc->Undo(nullptr);
    EXPECT_EQ(m_pFirst->GetAnimObject(), nullptr);
}

TEST_F(PathPageTest, AShapeIsPlacedByThePageAndScaledByTheFrame)
{
    setTimes(m_pFirst, 0, 10);
    openPath();
    choosePath(kZoomOut);
    press(ID_APPLY_NOW);
    ASSERT_NE(m_pFirst->GetAnimObject(), nullptr);
    // The first record (x 50, y 50 at time 0) moves the top-left corner to the page centre.
    WorldRect rc{};
    m_pFirst->GetBaseRect(&rc, nullptr);
    const WOrientation& orientation = keys(m_pFirst);
    const LONG nAtStart = orientation.FindKey(WTime(0, 0, 0), WOrientation::TrackOffset);
    ASSERT_GE(nAtStart, 0);
    EXPECT_EQ(orientation.GetKeyValue(nAtStart, WOrientation::TrackOffset), (AnimPair{-rc.left, -rc.top}));
    // Width and height of 200 percent: a scale key of twice at the end.
    const LONG nAtEnd = orientation.FindKey(WTime(0, 0, 10), WOrientation::TrackScale);
    ASSERT_GE(nAtEnd, 0);
    EXPECT_EQ(orientation.GetKeyValue(nAtEnd, WOrientation::TrackScale), (AnimPair{20000000, 20000000}));
}

TEST_F(PathPageTest, AHandMadePathShowsAsCustomAndComesBack)
{
    setTimes(m_pFirst, 0, 10);
    auto* pHandMade = new WAnimActor(m_pFirst);
    pHandMade->SetOffsetKey(AnimPair{1000, 2000}, WTime(0, 0, 3));
    m_pFirst->SetAnimObject(pHandMade, 1);
    pHandMade->Release();
    openPath();
    EXPECT_EQ(selectedPath(), CPathPropPage::IDS_CUSTOM_PATH);
    // Another shape, then the custom entry again: the hand-made path as it was.
    choosePath(kZigzag);
    choosePath(CPathPropPage::IDS_CUSTOM_PATH);
    press(ID_APPLY_NOW);
    ASSERT_NE(m_pFirst->GetAnimObject(), nullptr);
    EXPECT_EQ(m_pFirst->GetAnimObject()->GetPathShapeId(), 0);
    const LONG nKey = keys(m_pFirst).FindKey(WTime(0, 0, 3), WOrientation::TrackOffset);
    ASSERT_GE(nKey, 0);
    EXPECT_EQ(keys(m_pFirst).GetKeyValue(nKey, WOrientation::TrackOffset), (AnimPair{1000, 2000}));
    const std::vector<LONG> after = listData();
    EXPECT_EQ(std::count(after.begin(), after.end(), CPathPropPage::IDS_CUSTOM_PATH), 0)
        << "the custom entry goes after a write";
}

TEST_F(PathPageTest, FramesWithDifferentPathsShowNoneAndNoPathClearsBoth)
{
    for (CFrame* pFrame : {static_cast<CFrame*>(m_pFirst), static_cast<CFrame*>(m_pSecond)})
        setTimes(pFrame, 0, 10);
    select({m_pFirst});
    openPath();
    choosePath(kZigzag);
    press(ID_APPLY_NOW);
    select({m_pSecond});
    AfxGetApp()->OnIdle(0);
    Pump();
    choosePath(kZoomOut);
    press(ID_APPLY_NOW);

    select({m_pFirst, m_pSecond});
    AfxGetApp()->OnIdle(0);
    Pump();
    EXPECT_EQ(selectedPath(), -1);
    const std::vector<LONG> shown = listData();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), CPathPropPage::IDS_CUSTOM_PATH), 0);
    choosePath(0);
    press(ID_APPLY_NOW);
    for (CFrame* pFrame : {static_cast<CFrame*>(m_pFirst), static_cast<CFrame*>(m_pSecond)}) {
        EXPECT_EQ(pFrame->GetAnimObject()->GetPathShapeId(), CPathPropPage::IDS_NO_PATH);
        EXPECT_EQ(keys(pFrame).GetKeyCount(WOrientation::TrackOffset), 0);
    }
}

TEST_F(PathPageTest, ThePreviewPlaysThePathOnCopiesAndCloseLeavesTheFrame)
{
    setTimes(m_pFirst, 0, 10);
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    openPath();
    ::CheckDlgButton(pathPage()->m_hWnd, CFrameObjectPropPage::IDC_PREVIEW, BST_CHECKED);
    choosePath(kZigzag);
    CAnimPreview* pPreview = pathPage()->GetPreview();
    ASSERT_NE(pPreview, nullptr);
    auto* pShown = dynamic_cast<CFrameSelection*>(pPreview->GetSource());
    ASSERT_NE(pShown, nullptr);
    ASSERT_EQ(pShown->GetChildCount(), 1);
    EXPECT_NE(pShown->GetChildAt(0), m_pFirst);
    ASSERT_NE(pShown->GetChildAt(0)->GetAnimObject(), nullptr);
    EXPECT_EQ(pShown->GetChildAt(0)->GetAnimObject()->GetPathShapeId(), kZigzag);
    EXPECT_EQ(pPreview->GetPlayState(), WAnimView::PlayingForward);
    press(IDCLOSE);
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    EXPECT_EQ(m_pFirst->GetAnimObject(), nullptr);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The text transition page, the direction picker and the bullet options

namespace {

constexpr LONG kFlyIn = 0;
constexpr LONG kFadeIn = 5;
using TT = CTextTransitionPage;

class TextTransitionPageTest : public TransitionPageTest {
protected:
    void SetUp() override
    {
        TransitionPageTest::SetUp();
        m_pText = addText(WorldRect{-500000, -100000, 0, -400000});
        m_pOtherText = addText(WorldRect{100000, -100000, 600000, -400000});
        ASSERT_NE(m_pText, nullptr);
        ASSERT_NE(m_pOtherText, nullptr);
        select({m_pText});
    }
    CFrame* addText(const WorldRect& rect)
    {
        auto* pText = new CTextObject(rect);
        pText->SetText("Animated words");
        auto* pFrame = new CDrawObjectFrame(pText);
        WorldRect placed = rect;
        pFrame->SetRectAtTime(&placed, nullptr);
        if (!m_pDoc->AddFrameToGroup(pFrame, m_pView->GetActivePage(), nullptr)) {
            pFrame->Release();
            return nullptr;
        }
        return pFrame;
    }
    CTextTransitionPage* textPage() const { return slotPage<CTextTransitionPage>(CObjectSheet::SlotTextTransition); }
    void openText() { openAt(CObjectSheet::ID_PAGE_TEXT_TRANSITION, CObjectSheet::SlotTextTransition); }
    HWND textItem(int nId) const { return ::GetDlgItem(textPage()->m_hWnd, nId); }
    void chooseText(int nCombo, LONG nData) { chooseInCombo(textPage()->m_hWnd, nCombo, nData); }
    void clickIn(HWND hWnd, int x, int y)
    {
        testing_support::MousePress(hWnd, x, y);
        testing_support::MouseRelease(hWnd, x, y);
        Pump();
        testing_support::PassDoubleClickTime();
    }
    // Gives a frame text effects without recording them.
    static void giveText(CFrame* pFrame, LONG nEntry, LONG nUnit, LONG nBullets, LONG nEntryDirection = 1)
    {
        TT::Settings s = TT::FrameSettings(nullptr, FALSE);
        s.values[TT::EntryEffect] = nEntry;
        s.values[TT::EntryDirection] = nEntryDirection;
        s.values[TT::Unit] = nUnit;
        s.values[TT::Bullets] = nBullets;
        TextAnimationSettings record{};
        for (int i = 0; i < TT::SettingCount; ++i)
            record.values[i] = s.values[i];
        pFrame->MakeTextActor(&record, 1);
    }
    static LONG setting(const CFrame* pFrame, int nSetting) { return TT::FrameSettings(pFrame, FALSE).values[nSetting]; }
    static bool hasTextActor(const CFrame* pFrame) { return dynamic_cast<WAnimTextActor*>(pFrame->GetAnimObject()) != nullptr; }

    CFrame* m_pText = nullptr;
    CFrame* m_pOtherText = nullptr;
};

TEST_F(TextTransitionPageTest, ATextFrameBringsThePageAndAnEffectIsWrittenInOneUndoStep)
{
    openText();
    for (CObjectSheet::Slot slot : {CObjectSheet::SlotTransition, CObjectSheet::SlotPath, CObjectSheet::SlotTextTransition,
                                    CObjectSheet::SlotObjectAttributes})
        EXPECT_TRUE(sheet()->IsInSheet(slot)) << slot;
    ExpectDrawnAsTemplate(textPage()->m_hWnd, "text",
                          {{1002, {34, 7, 70, 120}, true}, {1008, {108, 6, 14, 13}}, {1157, {34, 23, 56, 16}},
                           {1003, {34, 43, 70, 120}, true}, {1009, {108, 42, 14, 13}}, {1156, {34, 59, 56, 16}},
                           {1159, {34, 79, 70, 80}, true}, {1036, {7, 95, 100, 10}}, {1035, {7, 107, 50, 10}},
                           {1059, {60, 105, 50, 13}}, {1028, {144, 100, 68, 10}}});
    // Only the paragraph and line units are offered; the unit box names the unit shown.
    std::vector<LONG> units;
    for (int i = 0; i < static_cast<int>(::SendMessage(textItem(TT::IDC_UNIT), CB_GETCOUNT, 0, 0)); ++i)
        units.push_back(static_cast<LONG>(::SendMessage(textItem(TT::IDC_UNIT), CB_GETITEMDATA, i, 0)));
    EXPECT_EQ(units, (std::vector<LONG>{1, 3}));
    char caption[64] = {};
    ::GetWindowText(textItem(TT::IDC_UNIT_CHECK), caption, sizeof caption);
    EXPECT_STREQ(caption, "Animate each Paragraph");
    // The exit list names the effect by its way out.
    char exitName[64] = {};
    ::SendMessage(textItem(TT::IDC_EXIT_EFFECT), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(exitName));
    EXPECT_STREQ(exitName, "Fly Out");

    chooseText(TT::IDC_ENTRY_EFFECT, kFlyIn);
    EXPECT_TRUE(::IsWindowEnabled(textItem(TT::IDC_ENTRY_DURATION)));
    EXPECT_FALSE(hasTextActor(m_pText)) << "nothing is written before Apply";
    press(ID_APPLY_NOW);
    ASSERT_TRUE(hasTextActor(m_pText));
    EXPECT_EQ(setting(m_pText, TT::EntryEffect), kFlyIn);
    EXPECT_EQ(setting(m_pText, TT::ExitEffect), TT::EffectNone);
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), 225);
    m_pDoc->Undo(nullptr);
    EXPECT_FALSE(hasTextActor(m_pText));
}

// A text actor that splits the text takes the frame's transitions over when it lays out its
// pieces; the transition page still shows them for the frame.
TEST_F(TextTransitionPageTest, TheTransitionPageShowsTheTransitionsATextActorTookOver)
{
    giveText(m_pText, kFlyIn, 1, 0);
    giveEntry(m_pText, kWipe, 12, 0);
    auto* pActor = dynamic_cast<WAnimTextActor*>(m_pText->GetAnimObject());
    ASSERT_NE(pActor, nullptr);
    pActor->Rebuild();
    ASSERT_EQ(m_pText->GetEntryTransition(), nullptr);
    ASSERT_NE(pActor->GetHeldEntryTransition(), nullptr);
    open();
    const LRESULT nShown = comboSelection(CTransitionPropPage::IDC_ENTRY_EFFECT);
    ASSERT_GE(nShown, 0);
    EXPECT_EQ(::SendMessage(item(CTransitionPropPage::IDC_ENTRY_EFFECT), CB_GETITEMDATA, nShown, 0), kWipe);
    WNumbox* pSteps = NbxFromItem(page()->m_hWnd, CTransitionPropPage::IDC_ENTRY_STEPS);
    ASSERT_NE(pSteps, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(item(CTransitionPropPage::IDC_ENTRY_STEPS)));
    EXPECT_EQ(static_cast<int>(pSteps->GetValue(-1)), 12);
    EXPECT_EQ(comboSelection(CTransitionPropPage::IDC_EXIT_EFFECT), 0) << "no exit transition";
}

TEST_F(TextTransitionPageTest, CloseLeavesTheFrameAndAChangeOfAnotherPageDoesNotRewriteIt)
{
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    openText();
    chooseText(TT::IDC_ENTRY_EFFECT, kFlyIn);
    press(IDCLOSE);
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    EXPECT_FALSE(hasTextActor(m_pText));
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);

    // Only the transition page changed: the text page leaves the frame's animation alone.
    open();
    chooseEffect(CTransitionPropPage::IDC_ENTRY_EFFECT, kWipe);
    sheet()->SetActivePage(textPage());
    Pump();
    press(ID_APPLY_NOW);
    EXPECT_EQ(entryEffect(m_pText), 1);
    EXPECT_FALSE(hasTextActor(m_pText));
}

TEST_F(TextTransitionPageTest, MixedValuesStayEachFramesOwn)
{
    giveText(m_pText, kFlyIn, 1, 1);
    giveText(m_pOtherText, 2, 3, 0);
    select({m_pText, m_pOtherText});
    openText();
    EXPECT_EQ(::SendMessage(textItem(TT::IDC_ENTRY_EFFECT), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(::SendMessage(textItem(TT::IDC_UNIT), CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(::IsDlgButtonChecked(textPage()->m_hWnd, TT::IDC_BULLETS), BST_INDETERMINATE);
    char caption[64] = {};
    ::GetWindowText(textItem(TT::IDC_UNIT_CHECK), caption, sizeof caption);
    EXPECT_STREQ(caption, "Animate each unit");

    chooseText(TT::IDC_EXIT_EFFECT, kFadeIn);
    press(ID_APPLY_NOW);
    const struct {
        CFrame* pFrame;
        LONG nEntry, nUnit, nBullets;
    } expected[] = {{m_pText, kFlyIn, 1, 1}, {m_pOtherText, 2, 3, 0}};
    for (const auto& e : expected) {
        EXPECT_EQ(setting(e.pFrame, TT::EntryEffect), e.nEntry);
        EXPECT_EQ(setting(e.pFrame, TT::Unit), e.nUnit);
        EXPECT_EQ(setting(e.pFrame, TT::Bullets), e.nBullets);
        EXPECT_EQ(setting(e.pFrame, TT::ExitEffect), kFadeIn);
    }
}

TEST_F(TextTransitionPageTest, EffectsThatDoNotFitTheDisplayTimeLeaveTheFrameAndWarn)
{
    const WTime start(0, 0, 0), end(0, 0, 3);
    m_pText->SetStartTime(&start);
    m_pText->SetEndTime(&end);
    openText();
    chooseText(TT::IDC_ENTRY_EFFECT, kFlyIn);
    chooseText(TT::IDC_EXIT_EFFECT, kFadeIn);
    press(ID_APPLY_NOW);
    EXPECT_TRUE(SawMessageBox("do not fit"));
    EXPECT_FALSE(hasTextActor(m_pText));
    // Without an exit effect the two seconds of the entry fit.
    chooseText(TT::IDC_EXIT_EFFECT, TT::EffectNone);
    press(ID_APPLY_NOW);
    EXPECT_TRUE(hasTextActor(m_pText));
}

TEST_F(TextTransitionPageTest, WithThePreviewOnAChangePlaysOnCopiesAndLeavesTheDocument)
{
    const LONG nUndoBefore = viewtest::CurrentUndoName(m_pDoc);
    openText();
    ::CheckDlgButton(textPage()->m_hWnd, CFrameObjectPropPage::IDC_PREVIEW, BST_CHECKED);
    chooseText(TT::IDC_ENTRY_EFFECT, kFadeIn);
    CAnimPreview* pPreview = textPage()->GetPreview();
    ASSERT_NE(pPreview, nullptr);
    auto* pShown = dynamic_cast<CFrameSelection*>(pPreview->GetSource());
    ASSERT_NE(pShown, nullptr);
    ASSERT_EQ(pShown->GetChildCount(), 1);
    EXPECT_NE(pShown->GetChildAt(0), m_pText) << "a copy";
    EXPECT_EQ(setting(pShown->GetChildAt(0), TT::EntryEffect), kFadeIn);
    EXPECT_EQ(pPreview->GetPlayState(), WAnimView::PlayingForward);
    EXPECT_FALSE(hasTextActor(m_pText));
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), nUndoBefore);
}

TEST_F(TextTransitionPageTest, OneFrameSkipsTheThirdStateOfItsBoxes)
{
    openText();
    for (int nId : {TT::IDC_UNIT_CHECK, TT::IDC_BULLETS}) {
        SCOPED_TRACE(nId);
        RECT rc{};
        ::GetClientRect(textItem(nId), &rc);
        clickIn(textItem(nId), 4, rc.bottom / 2);
        EXPECT_EQ(::IsDlgButtonChecked(textPage()->m_hWnd, nId), BST_CHECKED);
        clickIn(textItem(nId), 4, rc.bottom / 2);
        EXPECT_EQ(::IsDlgButtonChecked(textPage()->m_hWnd, nId), BST_UNCHECKED);
    }
    EXPECT_FALSE(::IsWindowEnabled(textItem(TT::IDC_BULLET_OPTIONS)));
    EXPECT_TRUE(textPage()->IsModified());
}

TEST_F(TextTransitionPageTest, ThePickerTakesTheCellPressedAndEndsTheMixedLook)
{
    giveText(m_pText, kFlyIn, 1, 0, 4);
    select({m_pText, m_pOtherText});
    openText();
    CDirectionButton& button = textPage()->GetDirectionButton(0);
    ASSERT_TRUE(button.IsMixed()) << "a frame from the top and one with the default direction";
    RECT rc{};
    ::GetClientRect(button.m_hWnd, &rc);
    clickIn(button.m_hWnd, rc.right / 2, rc.bottom / 2);
    CBitmapDlg* pPicker = button.GetPicker();
    ASSERT_NE(pPicker, nullptr);
    // Each cell's picture (white around its arrow) sits a quarter of its size into the cell;
    // the button's own direction is drawn inverted, and the cell under the mouse is inverted.
    auto pixel = [&](int x, int y) {
        pPicker->UpdateWindow();
        HDC hdc = ::GetDC(pPicker->m_hWnd);
        const COLORREF c = ::GetPixel(hdc, x, y);
        ::ReleaseDC(pPicker->m_hWnd, hdc);
        return c;
    };
    const CRect first = pPicker->CellRect(0), second = pPicker->CellRect(1), third = pPicker->CellRect(2);
    const int nInset = first.Width() / 6 + 1;
    EXPECT_EQ(pixel(second.left + nInset, second.top + nInset), RGB(255, 255, 255));
    EXPECT_EQ(pixel(third.left + nInset, third.top + nInset), RGB(255, 255, 255));
    testing_support::MouseMoveTo(pPicker->m_hWnd, third.CenterPoint().x, third.CenterPoint().y);
    Pump();
    EXPECT_EQ(pPicker->GetHighlight(), 2);
    EXPECT_EQ(pixel(third.left + nInset, third.top + nInset), RGB(0, 0, 0));
    EXPECT_EQ(pixel(second.left + nInset, second.top + nInset), RGB(255, 255, 255));
    // The top right cell: direction 1.
    const CRect cell = pPicker->CellRect(2);
    testing_support::MousePress(pPicker->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
    Pump();
    EXPECT_EQ(button.GetPicker(), nullptr);
    EXPECT_FALSE(button.IsMixed());
    EXPECT_EQ(button.GetDirection(), 1);
    EXPECT_TRUE(textPage()->IsModified());
    testing_support::MouseRelease(button.m_hWnd, 1, 1);
    Pump();
    testing_support::PassDoubleClickTime();
    press(ID_APPLY_NOW);
    EXPECT_EQ(setting(m_pText, TT::EntryDirection), 1);
    EXPECT_EQ(setting(m_pOtherText, TT::EntryDirection), 1);
}

// A window that counts the presses it gets.
int g_nPresses = 0;
WNDPROC g_countedProc = nullptr;
LRESULT CALLBACK countPresses(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN)
        ++g_nPresses;
    return ::CallWindowProc(g_countedProc, hWnd, msg, wParam, lParam);
}

TEST_F(TextTransitionPageTest, APressOutsideThePickerClosesItAndReachesTheWindowThere)
{
    openText();
    CDirectionButton& button = textPage()->GetDirectionButton(1);
    const int nBefore = button.GetDirection();
    RECT rc{};
    ::GetClientRect(button.m_hWnd, &rc);
    clickIn(button.m_hWnd, rc.right / 2, rc.bottom / 2);
    CBitmapDlg* pPicker = button.GetPicker();
    ASSERT_NE(pPicker, nullptr);
    // The button's direction (1 without text effects: the top right cell) is drawn inverted
    // over the picker's face: its white reads as the face's inverse.
    {
        pPicker->UpdateWindow();
        const CRect current = pPicker->CellRect(DirTextCell(nBefore)), other = pPicker->CellRect(4);
        const int nInset = current.Width() / 6 + 1;
        HDC hdc = ::GetDC(pPicker->m_hWnd);
        EXPECT_EQ(::GetPixel(hdc, current.left + nInset, current.top + nInset), RGB(255, 255, 255) ^ ::GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(::GetPixel(hdc, other.left + nInset, other.top + nInset), RGB(255, 255, 255));
        ::ReleaseDC(pPicker->m_hWnd, hdc);
    }
    HWND hUnit = textItem(TT::IDC_UNIT_CHECK);
    g_nPresses = 0;
    g_countedProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hUnit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countPresses)));
    testing_support::MousePress(hUnit, 4, 4);
    Pump();
    EXPECT_EQ(button.GetPicker(), nullptr);
    EXPECT_EQ(g_nPresses, 1);
    testing_support::MouseRelease(hUnit, 4, 4);
    Pump();
    ::SetWindowLongPtr(hUnit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_countedProc));
    EXPECT_EQ(button.GetDirection(), nBefore);
}

TEST_F(TextTransitionPageTest, TheBulletOptionsComeBackOnOkNotOnCancelAndMixedStaysMixed)
{
    giveText(m_pText, kFlyIn, 1, 1);
    openText();
    // The page's dialogs are owned by the sheet's frame.
    HWND hOwner = CObjectSheetFrame::GetCurrent()->m_hWnd;
    g_ownerProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&dialogOwnerProc)));
    // Cancel gives nothing back: another effect chosen, the page keeps effect 1 unmodified.
    g_dialogSteps.push_back([](HWND hDlg) {
        ::SendDlgItemMessage(hDlg, CBulletDlg::IDC_EFFECT, CB_SETCURSEL, 2, 0);
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    ::SendMessage(textPage()->m_hWnd, WM_COMMAND, MAKEWPARAM(TT::IDC_BULLET_OPTIONS, BN_CLICKED),
                  reinterpret_cast<LPARAM>(textItem(TT::IDC_BULLET_OPTIONS)));
    Pump();
    EXPECT_TRUE(g_dialogSteps.empty()) << "the dialog was not opened";
    EXPECT_EQ(textPage()->GetBulletEffect(), 1);
    EXPECT_FALSE(textPage()->IsModified());
    // The frame's bullet effect 1 is shown; the dialog's choice of effect 2 comes back.
    g_dialogSteps.push_back([](HWND hDlg) {
        HWND hCombo = ::GetDlgItem(hDlg, CBulletDlg::IDC_EFFECT);
        EXPECT_EQ(::SendMessage(hCombo, CB_GETITEMDATA, ::SendMessage(hCombo, CB_GETCURSEL, 0, 0), 0), 1);
        ::SendMessage(hCombo, CB_SETCURSEL, 2, 0);
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    ::SendMessage(textPage()->m_hWnd, WM_COMMAND, MAKEWPARAM(TT::IDC_BULLET_OPTIONS, BN_CLICKED),
                  reinterpret_cast<LPARAM>(textItem(TT::IDC_BULLET_OPTIONS)));
    Pump();
    EXPECT_EQ(textPage()->GetBulletEffect(), 2);
    EXPECT_TRUE(textPage()->IsModified());

    // Opened with every value mixed: no effect, both buttons mixed, and OK gives -1 back.
    CBulletDlg dialog(textPage());
    bool bMixedShown = false;
    g_dialogSteps.push_back([&](HWND hDlg) {
        ExpectDrawnAsTemplate(hDlg, "bulletoptions",
                              {{1161, {40, 7, 80, 60}, true}, {1160, {40, 27, 14, 13}}, {1009, {100, 27, 14, 13}},
                               {IDOK, {66, 46, 50, 14}}, {IDCANCEL, {122, 46, 50, 14}}});
        bMixedShown = ::SendDlgItemMessage(hDlg, CBulletDlg::IDC_EFFECT, CB_GETCURSEL, 0, 0) == CB_ERR &&
                      dialog.GetDirectionButton(0).IsMixed() && dialog.GetDirectionButton(1).IsMixed();
        ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(bMixedShown);
    EXPECT_EQ(dialog.m_nEffect, -1);
    EXPECT_EQ(dialog.m_nFirstDirection, -1);
    EXPECT_EQ(dialog.m_nSecondDirection, -1);
    ::SetWindowLongPtr(hOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_ownerProc));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The handout and speaker-notes pages

namespace {

struct NotesPageCase {
    const char* name;
    UINT nViewCommand;
    CObjectSheet::Slot slot;
    LONG nUndoName;
    const char* caption;
    CRuntimeClass* pViewClass;
    CPageFrame* (CShowDoc::*current)() const;
};

void PrintTo(const NotesPageCase& c, std::ostream* os)
{
    *os << c.name;
}

class HandoutNotesPageTest : public TransitionPageTest, public ::testing::WithParamInterface<NotesPageCase> {
protected:
    // The page of the case, opened from its view with nothing selected.
    CHandoutNotesPage* openNotesPage()
    {
        Command(GetParam().nViewCommand);
        auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
        EXPECT_NE(pView, nullptr);
        if (!pView)
            return nullptr;
        pView->GetSelection()->DeselectAll(0);
        Command(CObjectSheet::ID_PROPERTIES);
        auto* pPage = slotPage<CHandoutNotesPage>(GetParam().slot);
        EXPECT_NE(pPage, nullptr);
        EXPECT_TRUE(sheet() && sheet()->IsInSheet(GetParam().slot));
        if (pPage && sheet()->GetActivePage() != pPage)
            sheet()->SetActivePage(pPage);
        return pPage;
    }
    CPageFrame* current() const { return (m_pDoc->*GetParam().current)(); }
    void typeName(CHandoutNotesPage* pPage, const char* name)
    {
        HWND hName = ::GetDlgItem(pPage->m_hWnd, CHandoutNotesPage::IDC_NAME);
        ::SetFocus(hName);
        ::SendMessage(hName, EM_SETSEL, 0, -1);
        testing_support::KeyText(name);
        Pump();
    }
};

TEST_P(HandoutNotesPageTest, ShowsTheCurrentPageAndItsMiniatureAndNamesItInOneUndoStep)
{
    CHandoutNotesPage* pPage = openNotesPage();
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(current(), nullptr);
    CString strCaption;
    CObjectSheetFrame::GetCurrent()->GetWindowText(strCaption);
    EXPECT_STREQ(strCaption, GetParam().caption);
    EXPECT_EQ(pPage->GetShownPage(), current());
    ASSERT_NE(pPage->GetMiniature(), nullptr);
    EXPECT_TRUE(pPage->GetMiniature()->IsKindOf(GetParam().pViewClass));
    ExpectDrawnAsTemplate(pPage->m_hWnd, GetParam().name, {{1073, {40, 7, 96, 12}}, {1094, {144, 8, 68, 96}}});

    const CString strBefore = current()->GetNameRef();
    typeName(pPage, "Week one");
    EXPECT_STREQ(current()->GetNameRef(), strBefore) << "nothing is written before Apply";
    press(ID_APPLY_NOW);
    EXPECT_STREQ(current()->GetNameRef(), "Week one");
    EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), GetParam().nUndoName);
    // A second Apply without a change records nothing more.
    m_pDoc->Undo(nullptr);
    EXPECT_STREQ(current()->GetNameRef(), strBefore);
    press(ID_APPLY_NOW);
    EXPECT_STREQ(current()->GetNameRef(), strBefore);
}

TEST_P(HandoutNotesPageTest, CloseLeavesTheNameAndOnlyAForcedLoadReplacesWhatWasTyped)
{
    CHandoutNotesPage* pPage = openNotesPage();
    ASSERT_NE(pPage, nullptr);
    const CString strBefore = current()->GetNameRef();
    auto shownName = [&] {
        CString strShown;
        pPage->GetDlgItemText(CHandoutNotesPage::IDC_NAME, strShown);
        return strShown;
    };
    typeName(pPage, "Typed");
    pPage->RefreshFromSelection(FALSE);
    EXPECT_STREQ(shownName(), "Typed") << "the same page: what was typed stays";
    EXPECT_TRUE(pPage->IsModified());
    pPage->RefreshFromSelection(TRUE);
    EXPECT_STREQ(shownName(), strBefore);
    EXPECT_FALSE(pPage->IsModified());

    typeName(pPage, "Dropped");
    press(IDCLOSE);
    EXPECT_EQ(CObjectSheetFrame::GetCurrent(), nullptr);
    EXPECT_STREQ(current()->GetNameRef(), strBefore);
}

TEST_P(HandoutNotesPageTest, TheHeaderAndFooterBoxesTakeAwayAndBringBackThePagesOwnFrames)
{
    CHandoutNotesPage* pPage = openNotesPage();
    ASSERT_NE(pPage, nullptr);
    CPageFrame* pShown = current();
    ASSERT_NE(pShown, nullptr);
    const struct {
        int nBox;
        int (CPageFrame::*shown)() const;
        CDrawObjectFrame* (CPageFrame::*frame)() const;
    } boxes[] = {
        {CHandoutNotesPage::IDC_HEADER, &CPageFrame::IsPrimaryHFShown, &CPageFrame::GetPrimaryHFFrame},
        {CHandoutNotesPage::IDC_FOOTER, &CPageFrame::IsSecondaryHFShown, &CPageFrame::GetSecondaryHFFrame},
    };
    auto clickBox = [&](int nBox) {
        HWND hBox = ::GetDlgItem(pPage->m_hWnd, nBox);
        ASSERT_TRUE(::IsWindowEnabled(hBox));
        ::SendMessage(hBox, BM_CLICK, 0, 0);
        Pump();
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.nBox);
        const int bBefore = (pShown->*box.shown)() ? 1 : 0;
        CDrawObjectFrame* pFrame = (pShown->*box.frame)();
        EXPECT_EQ(static_cast<int>(pPage->IsDlgButtonChecked(box.nBox)), bBefore);
        clickBox(box.nBox);
        press(ID_APPLY_NOW);
        EXPECT_EQ((pShown->*box.shown)() ? 1 : 0, 1 - bBefore);
        EXPECT_EQ(viewtest::CurrentUndoName(m_pDoc), GetParam().nUndoName);
        clickBox(box.nBox);
        press(ID_APPLY_NOW);
        EXPECT_EQ((pShown->*box.shown)() ? 1 : 0, bBefore);
        EXPECT_EQ((pShown->*box.frame)(), pFrame) << "the same frame comes back";
        m_pDoc->Undo(nullptr);
        EXPECT_EQ((pShown->*box.shown)() ? 1 : 0, 1 - bBefore) << "each Apply is one undo step";
        m_pDoc->Undo(nullptr);
        EXPECT_EQ((pShown->*box.shown)() ? 1 : 0, bBefore);
        pPage->RefreshFromSelection(TRUE);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HandoutNotesPageTest,
                         ::testing::Values(NotesPageCase{"handout", ID_VIEW_HANDOUT, CObjectSheet::SlotHandout, 253,
                                                         "Handout Properties", RUNTIME_CLASS(CHandoutView),
                                                         &CShowDoc::GetCurrentHandout},
                                           NotesPageCase{"notes", ID_VIEW_SPEAKER_NOTES, CObjectSheet::SlotNotes, 252,
                                                         "Speaker Notes Properties", RUNTIME_CLASS(CSpeakerView),
                                                         &CShowDoc::GetCurrentSpeakerNote}),
                         [](const ::testing::TestParamInfo<NotesPageCase>& info) { return std::string(info.param.name); });

} // namespace
