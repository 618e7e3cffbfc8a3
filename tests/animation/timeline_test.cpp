// The timeline window in the running application on the headless screen: opened by its
// command on the active presentation, its rows and scale, bars dragged with the mouse (each
// change one undo step), the current time it announces, the item list's show flags, editors,
// column divider and row order, following the active view, and the times it formats.
#include "tests/app/apptestsupport.h"

#include "animation/timeruler.h"
#include "animation/tldataadapter.h"
#include "animation/tlframewnd.h"
#include "animation/tlids.h"
#include "animation/tlineview.h"
#include "animation/tlitemlistview.h"
#include "app/appids.h"
#include "document/anim/masktransition.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/media/soundframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/wtime.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/sounddoc.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/waveeditwnd.h"
#include "platform/framework/view.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/support/input.h"
#include "views/animview.h"
#include "views/viewids.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;

// A view of the document that keeps the times announced to it.
class TimeRecorder : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override
    {
        if (lHint == tl::HintCurrentTime)
            m_frames.push_back(static_cast<WTime*>(pHint)->GetTotalFrames());
    }
    std::vector<LONG> m_frames;
};

// A new presentation of three slides of 5, 10 and 2 seconds in the slide view, the first slide
// holding two frames, with the timeline window open on it.
class TimelineTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        Command(kFileNew);
        CView* pView = MainFrame()->GetActiveChildView();
        ASSERT_NE(pView, nullptr);
        m_pDoc = dynamic_cast<CShowDoc*>(pView->GetDocument());
        ASSERT_NE(m_pDoc, nullptr);
        while (m_pDoc->GetSlideCount() < 3)
            m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
        const LONG seconds[] = {5, 10, 2};
        for (int i = 0; i < 3; ++i) {
            const WTime end(0, 0, seconds[i]);
            m_pDoc->GetSlide(i)->SetEndTime(&end);
        }
        CPageFrame* pSlide = m_pDoc->GetSlide(0);
        for (int i = 0; i < 2; ++i) {
            m_pFrames[i] = new CFrame;
            const WTime start(0, 0, 1 + i), end(0, 0, 3 + i);
            m_pFrames[i]->SetStartTime(&start);
            m_pFrames[i]->SetEndTime(&end);
            m_pDoc->AddFrameToGroup(m_pFrames[i], pSlide, nullptr);
        }
        Command(ID_TIMELINE);
        m_pWnd = MainFrame()->GetTimelineWindow();
        ASSERT_NE(m_pWnd, nullptr);
        m_pList = m_pWnd->GetItemList();
        m_pBars = m_pWnd->GetBars();
        ASSERT_NE(m_pList, nullptr);
        ASSERT_NE(m_pBars, nullptr);
        Pump();
    }

    void Pump() { platform::WinPumpMessages(); }
    int Rate() const { return static_cast<int>(WTime::GetFrameRate()); }
    LONG Frames(const WTime* pTime) const { return pTime ? pTime->GetTotalFrames() : -1; }
    // The client point of a frame position in a row of the bars pane (middle of the bar zone).
    CPoint BarPoint(int nRow, LONG nFrames)
    {
        RECT rc{nFrames, 0, nFrames, 0};
        m_pBars->LogicalToDevice(&rc);
        return CPoint(rc.left, nRow * m_pBars->GetRowHeight() + m_pBars->GetRowHeight() / 2 + 4);
    }
    void Drag(CWnd* pWnd, CPoint from, CPoint to)
    {
        testing_support::PassDoubleClickTime();
        testing_support::MousePress(pWnd->m_hWnd, from.x, from.y);
        Pump();
        testing_support::MouseMoveTo(pWnd->m_hWnd, (from.x + to.x) / 2, (from.y + to.y) / 2);
        Pump();
        testing_support::MouseMoveTo(pWnd->m_hWnd, to.x, to.y);
        Pump();
        testing_support::MouseRelease(pWnd->m_hWnd, to.x, to.y);
        Pump();
    }
    void Click(CWnd* pWnd, CPoint at)
    {
        testing_support::PassDoubleClickTime();
        testing_support::MousePress(pWnd->m_hWnd, at.x, at.y);
        testing_support::MouseRelease(pWnd->m_hWnd, at.x, at.y);
        Pump();
    }
    // The smallest zoom, at which the whole presentation fits the bars pane.
    void ZoomOutFully()
    {
        while (m_pBars->GetZoom() > 1)
            m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_ZOOM_OUT);
        Pump();
    }
    void Idle()
    {
        MainFrame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        Pump();
    }
    void EnterSlide(int nSlide)
    {
        m_pList->GetAdapter()->SelectItem(nSlide, 0);
        m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_LEVEL);
        Pump();
    }

    CShowDoc* m_pDoc = nullptr;
    CFrame* m_pFrames[2] = {};
    CTLineFrameWnd* m_pWnd = nullptr;
    CTLItemListView* m_pList = nullptr;
    CTLineView* m_pBars = nullptr;
};

TEST_F(TimelineTest, OpensOnceOnTheActivePresentationAtTheTopLevel)
{
    Shoot("open");
    EXPECT_EQ(m_pWnd->GetDocument(), m_pDoc);
    EXPECT_EQ(m_pList->GetLevel(), 0);
    EXPECT_EQ(m_pList->GetAdapter()->GetItemCount(), 3);
    EXPECT_EQ(m_pList->GetRowHeight(), 20);
    CString strTitle;
    m_pWnd->GetWindowText(strTitle);
    EXPECT_EQ(std::string(strTitle), "Timeline - " + std::string(m_pDoc->GetTitle()));
    // The format combo box starts at seconds and frames, and so do the ruler and the bars.
    EXPECT_EQ(m_pWnd->GetFormatCombo()->GetCurSel(), 1);
    EXPECT_EQ(m_pWnd->GetRuler()->GetLabelFormat(), 1);
    EXPECT_EQ(m_pBars->GetTimeFormat(), 1);
    Command(ID_TIMELINE);
    EXPECT_EQ(MainFrame()->GetTimelineWindow(), m_pWnd);
}

TEST_F(TimelineTest, ZoomDoublesUpToItsMaximumAndTheRulerFollows)
{
    ASSERT_EQ(Rate(), 18);
    EXPECT_EQ(m_pBars->GetZoom(), 4);
    EXPECT_DOUBLE_EQ(m_pBars->GetFramesPerPixel(), 0.375);
    m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_ZOOM_IN);
    EXPECT_EQ(m_pBars->GetZoom(), 8);
    EXPECT_DOUBLE_EQ(m_pBars->GetFramesPerPixel(), 0.1875);
    EXPECT_DOUBLE_EQ(m_pWnd->GetRuler()->GetScale(), 0.1875);
    m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_ZOOM_IN);
    EXPECT_EQ(m_pBars->GetZoom(), 8);
    m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_ZOOM_OUT);
    m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_ZOOM_OUT);
    EXPECT_EQ(m_pBars->GetZoom(), 2);
    EXPECT_EQ(m_pWnd->GetRuler()->GetZoom(), 2);
}

// A new frame rate of the presentation resets the zoom: an odd zoom becomes 1.
TEST_F(TimelineTest, ANewFrameRateResetsTheZoom)
{
    struct Case {
        LONG nRate;
        int nZoom;
        int nMax;
    };
    const Case cases[] = {{10, 4, 8}, {3, 1, 3}, {18, 4, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRate);
        m_pDoc->SetFrameRate(c.nRate);
        Pump();
        EXPECT_EQ(m_pBars->GetZoom(), c.nZoom);
        EXPECT_EQ(m_pBars->GetMaxZoom(), c.nMax);
        EXPECT_EQ(m_pWnd->GetRuler()->GetRate(), c.nRate);
    }
}

TEST_F(TimelineTest, RowsInViewAndTheRowUnderAPoint)
{
    int nFirst = -1;
    int nEnd = -1;
    m_pBars->GetVisibleRows(&nFirst, &nEnd);
    EXPECT_EQ(nFirst, 0);
    EXPECT_EQ(nEnd, 3);
    struct Case {
        int y;
        int nRow;
    };
    // A point on the line between two rows belongs to the upper one.
    const Case cases[] = {{0, 0}, {19, 0}, {20, 0}, {21, 1}, {40, 1}, {59, 2}, {61, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(m_pBars->RowAtPoint(CPoint(30, c.y)), c.nRow);
    }
}

// Dragging the end of the second slide shows the third one moving along, and the release
// makes the slide longer as one undo step.
TEST_F(TimelineTest, DraggingASlidesEndMovesTheSlidesAfterIt)
{
    ZoomOutFully();
    const LONG nEnd = 15 * Rate();
    const CPoint from = BarPoint(1, nEnd);
    ASSERT_EQ(m_pBars->HitTest(from, 1, nullptr), CTLDragTracker::HitEnd);
    // Only the end of a top-level slide can be dragged: its start shows nothing.
    EXPECT_EQ(m_pBars->HitTest(BarPoint(1, 5 * Rate()), 1, nullptr), CTLDragTracker::HitNone);

    testing_support::PassDoubleClickTime();
    testing_support::MousePress(m_pBars->m_hWnd, from.x, from.y);
    Pump();
    testing_support::MouseMoveTo(m_pBars->m_hWnd, from.x + 24, from.y);
    Pump();
    RECT third{};
    m_pBars->GetItemRect(2, &third);
    EXPECT_GT(third.left, nEnd);
    Shoot("dragging");
    testing_support::MouseRelease(m_pBars->m_hWnd, from.x + 24, from.y);
    Pump();
    const LONG nLength = Frames(m_pDoc->GetSlide(1)->GetEndTime());
    EXPECT_GT(nLength, 10 * Rate());
    LONG nStart = 0;
    LONG nStop = 0;
    m_pBars->GetAdapter()->GetItemSpan(2, &nStart, &nStop);
    EXPECT_EQ(nStart, 5 * Rate() + nLength);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Frames(m_pDoc->GetSlide(1)->GetEndTime()), 10 * Rate());
}

// The end of a slide dragged left of its own start stops there.
TEST_F(TimelineTest, ASlidesEndStopsAtItsStart)
{
    const CPoint from = BarPoint(0, 5 * Rate());
    Drag(m_pBars, from, CPoint(0, from.y));
    EXPECT_LE(Frames(m_pDoc->GetSlide(0)->GetEndTime()), 1);
}

TEST_F(TimelineTest, RightButtonOrEscapeAbandonsADrag)
{
    ZoomOutFully();
    const CPoint from = BarPoint(1, 15 * Rate());
    for (bool bEscape : {false, true}) {
        SCOPED_TRACE(bEscape ? "escape" : "right button");
        testing_support::PassDoubleClickTime();
        testing_support::MousePress(m_pBars->m_hWnd, from.x, from.y);
        Pump();
        testing_support::MouseMoveTo(m_pBars->m_hWnd, from.x + 30, from.y);
        Pump();
        ASSERT_NE(m_pBars->GetTracker(), nullptr);
        if (bEscape) {
            m_pBars->SendMessage(WM_CHAR, VK_ESCAPE, 0);
        } else {
            // The press alone: its release would open the context menu.
            m_pBars->SendMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(from.x + 30, from.y));
        }
        testing_support::MouseRelease(m_pBars->m_hWnd, from.x + 30, from.y);
        Pump();
        EXPECT_EQ(m_pBars->GetTracker(), nullptr);
        EXPECT_EQ(Frames(m_pDoc->GetSlide(1)->GetEndTime()), 10 * Rate());
    }
}

// Inside a slide a whole bar moves keeping its length; a start edge stops before the end.
TEST_F(TimelineTest, InsideASlideBarsMoveAndEdgesKeepTheirOrder)
{
    EnterSlide(0);
    ASSERT_EQ(m_pBars->GetLevel(), 1);
    ASSERT_EQ(m_pList->GetLevel(), 1);
    EXPECT_EQ(m_pWnd->GetRuler()->GetEndLimit(), 5 * Rate());
    CTLDataAdapter* pAdapter = m_pBars->GetAdapter();
    const int nRow = pAdapter->IndexOf(m_pFrames[0]);
    ASSERT_GE(nRow, 0);
    // The middle of the bar (1 s to 3 s) moves it by a second.
    const CPoint middle = BarPoint(nRow, 2 * Rate());
    ASSERT_EQ(m_pBars->HitTest(middle, nRow, nullptr), CTLDragTracker::HitBar);
    Drag(m_pBars, middle, CPoint(middle.x + 12 * m_pBars->GetZoom(), middle.y));
    const LONG nStart = Frames(m_pFrames[0]->GetStartTime());
    EXPECT_NEAR(nStart, 2 * Rate(), 1);
    EXPECT_EQ(Frames(m_pFrames[0]->GetEndTime()) - nStart, 2 * Rate());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Frames(m_pFrames[0]->GetStartTime()), Rate());
    // A start edge dragged far right stops at the end.
    const CPoint edge = BarPoint(nRow, Rate());
    ASSERT_EQ(m_pBars->HitTest(edge, nRow, nullptr), CTLDragTracker::HitStart);
    Drag(m_pBars, edge, CPoint(edge.x + 400, edge.y));
    EXPECT_LE(Frames(m_pFrames[0]->GetStartTime()), Frames(m_pFrames[0]->GetEndTime()));
    // Back at the top level the ruler shows no end limit.
    m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_LEVEL);
    EXPECT_EQ(m_pBars->GetLevel(), 0);
    EXPECT_EQ(m_pWnd->GetRuler()->GetEndLimit(), -1);
}

// With nothing selected the level stays; the level command is enabled only when it would
// change the level, so a double click on a row enters the slide.
TEST_F(TimelineTest, DoubleClickEntersTheClickedSlide)
{
    m_pList->GetAdapter()->SelectRange(0, 2, 0, 0, 1);
    m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_LEVEL);
    EXPECT_EQ(m_pList->GetLevel(), 0);
    testing_support::PassDoubleClickTime();
    for (int i = 0; i < 2; ++i) {
        testing_support::MousePress(m_pList->m_hWnd, 60, 30);
        testing_support::MouseRelease(m_pList->m_hWnd, 60, 30);
    }
    Pump();
    EXPECT_EQ(m_pList->GetLevel(), 1);
    EXPECT_EQ(m_pList->GetAdapter()->GetCurrentGroup(), m_pDoc->GetSlide(1));
    EXPECT_EQ(m_pBars->GetLevel(), 1);
}

// A right click on a sound's row opens the sound menu; its first item, chosen by its mnemonic,
// opens the editor of that sound: at the top level one of the presentation's own sounds,
// inside a slide a sound of the slide.
TEST_F(TimelineTest, ARightClickOnASoundOffersItsEditor)
{
    auto addSound = [](CGroupFrame* pGroup) {
        auto* pFrame = new WSoundObjectFrame(new WWaveObject(8, 1, 11025), nullptr);
        pGroup->InsertChild(pFrame, nullptr, 1);
        pFrame->Release();
        return pFrame;
    };
    WSoundObjectFrame* pOwn = addSound(m_pDoc->GetSoundGroup());
    WSoundObjectFrame* pOnSlide = addSound(m_pDoc->GetSlide(0));
    m_pList->Invalidate();
    Pump();
    struct Case {
        const char* pszWhere;
        int nSlide;
        int nRow;
        WSoundObjectFrame* pSound;
    } cases[] = {{"top level", -1, 3, pOwn}, {"inside the first slide", 0, 2, pOnSlide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhere);
        if (c.nSlide >= 0)
            EnterSlide(c.nSlide);
        ASSERT_EQ(m_pList->GetAdapter()->GetItemChecked(c.nRow), c.pSound);
        const int nHeight = m_pList->GetRowHeight();
        POINT screen{60, c.nRow * nHeight + nHeight / 2};
        m_pList->ClientToScreen(&screen);
        // The key waits in the queue for the popup.
        platform::WinInjectKey('E', true);
        platform::WinInjectKey('E', false);
        m_pList->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pList->m_hWnd),
                             MAKELPARAM(screen.x, screen.y));
        Pump();
        WWaveEditWindow* pEditor = SndEditorWindow();
        ASSERT_NE(pEditor, nullptr);
        ASSERT_NE(pEditor->GetWaveDoc(), nullptr);
        EXPECT_EQ(pEditor->GetWaveDoc()->GetSound(), c.pSound->GetSound());
        platform::WinTestAnswerMessageBox(nullptr, IDNO);
        pEditor->SendMessage(WM_CLOSE);
        Pump();
    }
}

// The sound menu of one of the presentation's own sounds offers its deletion: chosen by its
// mnemonic, the sound leaves the presentation in one undo step, and its row goes.
TEST_F(TimelineTest, APresentationSoundIsDeletedFromItsMenu)
{
    auto* pFrame = new WSoundObjectFrame(new WWaveObject(8, 1, 11025), nullptr);
    CGroupFrame* pSounds = m_pDoc->GetSoundGroup();
    pSounds->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    m_pList->Invalidate();
    Pump();
    const int nRow = m_pDoc->GetSlideCount();
    ASSERT_EQ(m_pList->GetAdapter()->GetItemChecked(nRow), pFrame);
    const int nHeight = m_pList->GetRowHeight();
    POINT screen{60, nRow * nHeight + nHeight / 2};
    m_pList->ClientToScreen(&screen);
    platform::WinInjectKey('D', true);
    platform::WinInjectKey('D', false);
    m_pList->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_pList->m_hWnd), MAKELPARAM(screen.x, screen.y));
    Pump();
    EXPECT_EQ(pSounds->GetChildCount(), 0);
    EXPECT_EQ(m_pList->GetAdapter()->GetItemChecked(nRow), nullptr);
    m_pDoc->Undo(nullptr);
    Pump();
    ASSERT_EQ(pSounds->GetChildCount(), 1);
    EXPECT_EQ(m_pList->GetAdapter()->GetItemChecked(nRow), pSounds->GetChildAt(0));
}

// Transition markers inside a slide: the entry marker dragged right stops before the exit
// transition, the release sets the duration in one undo step of its own.
TEST_F(TimelineTest, AnEntryMarkerSetsTheTransitionsDurationInAnUndoStep)
{
    const WTime half(0, 0, 0, Rate() / 2);
    WTransition* pEntry = new WMaskTransition(1, half, 1, 2, 0);
    WTransition* pExit = new WMaskTransition(1, half, 0, 2, 0);
    pEntry->SetTransactionList(m_pFrames[0]->GetTransactionList());
    pExit->SetTransactionList(m_pFrames[0]->GetTransactionList());
    m_pFrames[0]->SetTransitions(pEntry, pExit);
    EnterSlide(0);
    const int nRow = m_pBars->GetAdapter()->IndexOf(m_pFrames[0]);
    const LONG nHalf = Rate() / 2;
    CPoint marker = BarPoint(nRow, Rate() + nHalf);
    marker.y -= 8;
    ASSERT_EQ(m_pBars->HitTest(marker, nRow, nullptr), CTLDragTracker::HitEntryMarker);
    Shoot("markers");
    Drag(m_pBars, marker, CPoint(marker.x + 400, marker.y));
    const LONG nEntry = Frames(m_pBars->GetAdapter()->GetEntryDuration(nRow));
    EXPECT_GT(nEntry, nHalf);
    EXPECT_LT(nEntry, 2 * Rate() - nHalf);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Frames(m_pBars->GetAdapter()->GetEntryDuration(nRow)), nHalf);
    // The step before is untouched by that undo: the frame's times are as they were.
    EXPECT_EQ(Frames(m_pFrames[0]->GetStartTime()), Rate());
}

// The time field and the ruler move the current time; the document's views hear of it once.
TEST_F(TimelineTest, TheCurrentTimeIsAnnouncedToTheViews)
{
    TimeRecorder recorder;
    m_pDoc->AddView(&recorder);
    EXPECT_TRUE(m_pBars->SetCurrentFrame(27));
    EXPECT_FALSE(m_pBars->SetCurrentFrame(27));
    EXPECT_EQ(m_pWnd->GetRuler()->GetPosition(), 27);
    m_pWnd->GetTimeField()->SetFrames(40, 0);
    m_pWnd->GetTimeField()->OnChange();
    EXPECT_EQ(m_pBars->GetCurrentFrame(), 27);
    m_pWnd->GetTimeField()->SetValue(45);
    m_pWnd->GetTimeField()->OnChange();
    EXPECT_EQ(m_pBars->GetCurrentFrame(), 45);
    m_pBars->SendMessage(tl::WM_RULER_SET_FRAME, 0, 9);
    EXPECT_EQ(m_pBars->GetCurrentFrame(), 9);
    EXPECT_EQ(m_pWnd->GetTimeField()->GetValue(), 9);
    EXPECT_EQ(recorder.m_frames, (std::vector<LONG>{27, 45, 9}));
    m_pDoc->RemoveView(&recorder);
}

// The status bar shows the selected item's start and end in the format of the combo box; a
// new format shows at once.
TEST_F(TimelineTest, StatusTextsFollowTheTimeFormat)
{
    m_pList->GetAdapter()->SelectItem(1, 0);
    m_pBars->UpdateWindow();
    Pump();
    CStatusBar& status = m_pWnd->GetStatusBar();
    EXPECT_EQ(std::string(status.GetPaneText(CTLineFrameWnd::PaneStart)), "Start 5:00");
    EXPECT_EQ(std::string(status.GetPaneText(CTLineFrameWnd::PaneEnd)), "End 15:00");
    EXPECT_EQ(std::string(status.GetPaneText(CTLineFrameWnd::PaneName)), "Slide 2");
    m_pWnd->GetFormatCombo()->SetCurSel(3);
    m_pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(tl::ID_FORMAT_COMBO, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(m_pWnd->GetFormatCombo()->m_hWnd));
    EXPECT_EQ(std::string(status.GetPaneText(CTLineFrameWnd::PaneEnd)), "End " + std::to_string(15 * Rate()));
    EXPECT_EQ(m_pWnd->GetRuler()->GetLabelFormat(), 3);
    // Two selected rows show no times.
    m_pList->GetAdapter()->SelectItem(0, 1);
    m_pBars->UpdateWindow();
    Pump();
    EXPECT_EQ(std::string(status.GetPaneText(CTLineFrameWnd::PaneEnd)), "");
}

// Each time format shows whole in the closed format box, in the font the box draws with: the
// text area is the box's client area less its two-pixel edge, the arrow button and the
// one-pixel gap before the text.
TEST_F(TimelineTest, EveryTimeFormatFitsTheFormatBox)
{
    CComboBox* pCombo = m_pWnd->GetFormatCombo();
    RECT client{};
    pCombo->GetClientRect(&client);
    const int nTextWidth = (client.right - client.left) - 4 - GetSystemMetrics(SM_CXVSCROLL) - 1;
    HDC hdc = ::GetDC(pCombo->m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(pCombo->SendMessage(WM_GETFONT)));
    ASSERT_EQ(pCombo->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        CString strEntry;
        pCombo->GetLBText(i, strEntry);
        SCOPED_TRACE(static_cast<LPCSTR>(strEntry));
        SIZE extent{};
        ::GetTextExtentPoint32(hdc, strEntry, strEntry.GetLength(), &extent);
        EXPECT_LE(extent.cx, nTextWidth);
    }
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(pCombo->m_hWnd, hdc);
    // The box stays right of the time field, inside the tool bar and the window.
    RECT combo{}, field{}, window{};
    pCombo->GetWindowRect(&combo);
    m_pWnd->GetTimeField()->GetWindowRect(&field);
    m_pWnd->GetWindowRect(&window);
    EXPECT_GT(combo.left, field.right);
    EXPECT_LE(combo.right, window.right);
}

// The ruler's marker dragged left of the ruler's start sets the current time to frame 0; the
// bars pane takes the frame without moving the ruler again.
TEST_F(TimelineTest, TheRulersMarkerSetsTheCurrentTime)
{
    CTLRuler* pRuler = m_pWnd->GetRuler();
    m_pBars->SetCurrentFrame(36);
    Pump();
    const int x = pRuler->LogicalToDevice(36);
    RECT rc{};
    pRuler->GetClientRect(&rc);
    Drag(pRuler, CPoint(x, rc.bottom - 4), CPoint(4, rc.bottom - 4));
    EXPECT_EQ(pRuler->GetPosition(), 0);
    EXPECT_EQ(m_pBars->GetCurrentFrame(), 0);
    Drag(pRuler, CPoint(pRuler->LogicalToDevice(0), rc.bottom - 4), CPoint(pRuler->LogicalToDevice(18), rc.bottom - 4));
    EXPECT_NEAR(m_pBars->GetCurrentFrame(), 18, 1);
}

// The timeline follows the animation view: inside a slide the time the timeline sets is the
// animation view's current time, and the time the animation view moves to moves the timeline's.
TEST_F(TimelineTest, TheAnimationViewAndTheTimelineShareTheCurrentTime)
{
    Command(ID_VIEW_ANIMATION);
    Idle();
    ASSERT_EQ(MainFrame()->GetTimelineWindow(), m_pWnd);
    auto* pAnimView = dynamic_cast<WAnimView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pAnimView, nullptr);
    EnterSlide(0);
    m_pWnd->GetTimeField()->SetValue(20);
    m_pWnd->GetTimeField()->OnChange();
    Pump();
    EXPECT_EQ(Frames(pAnimView->GetCurrentTime()), 20);
    WTime later;
    later.SetFrames(30);
    pAnimView->SetCurrentTime(&later, TRUE);
    Pump();
    EXPECT_EQ(m_pBars->GetCurrentFrame(), 30);
    EXPECT_EQ(m_pWnd->GetRuler()->GetPosition(), 30);
    EXPECT_EQ(m_pWnd->GetTimeField()->GetValue(), 30);
    // At the top level the timeline keeps its own time.
    m_pWnd->SendMessage(WM_COMMAND, tl::ID_TL_LEVEL);
    later.SetFrames(40);
    pAnimView->SetCurrentTime(&later, TRUE);
    Pump();
    EXPECT_EQ(m_pBars->GetCurrentFrame(), 30);
    // Entering a slide again picks up the animation view's time.
    EnterSlide(0);
    EXPECT_EQ(m_pBars->GetCurrentFrame(), 40);
    EXPECT_EQ(m_pWnd->GetRuler()->GetPosition(), 40);
    EXPECT_EQ(m_pWnd->GetTimeField()->GetValue(), 40);
}

// A click on a show flag toggles it (one undo step) and the row shows it at once: a hidden
// item's picture is the eye struck through in dark red, not an empty box that passes for no
// flag at all. A long press on a name opens the name editor, a quick click only selects;
// Escape keeps the name, Tab renames in one undo step.
TEST_F(TimelineTest, ShowFlagsAndTheNameEditor)
{
    const int nFlag = m_pDoc->GetSlide(2)->GetOptionFlag();
    ASSERT_EQ(nFlag, 1);
    const RECT rcList = ClientOnScreen(m_pList->m_hWnd);
    const int nRow = m_pList->GetRowHeight();
    const RECT rcFlag{rcList.left + 2, rcList.top + 2 * nRow, rcList.left + 19, rcList.top + 3 * nRow};
    const COLORREF struck = RGB(128, 0, 0);
    EXPECT_FALSE(HasPixelOf(rcFlag, struck));
    Click(m_pList, CPoint(10, 2 * nRow + nRow / 2));
    EXPECT_EQ(m_pDoc->GetSlide(2)->GetOptionFlag(), 0);
    EXPECT_TRUE(HasPixelOf(rcFlag, struck)) << "the row shows the slide hidden";
    Command(ID_EDIT_UNDO);
    Pump();
    EXPECT_EQ(m_pDoc->GetSlide(2)->GetOptionFlag(), nFlag);
    EXPECT_FALSE(HasPixelOf(rcFlag, struck)) << "undo shows it again";

    Click(m_pList, CPoint(60, 50));
    EXPECT_EQ(m_pList->GetNameEdit().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_pList->GetAdapter()->IsItemSelected(2));
    auto longPress = [&]() {
        testing_support::PassDoubleClickTime();
        testing_support::MousePress(m_pList->m_hWnd, 60, 50);
        Pump();
        platform::ClockAdvance(600);
        testing_support::MouseRelease(m_pList->m_hWnd, 60, 50);
        Pump();
    };
    longPress();
    ASSERT_NE(m_pList->GetNameEdit().GetSafeHwnd(), nullptr);
    testing_support::KeyText("Intro");
    testing_support::KeyStroke(VK_ESCAPE);
    Pump();
    EXPECT_EQ(m_pList->GetNameEdit().GetSafeHwnd(), nullptr);
    CString strName;
    m_pList->GetAdapter()->GetItemName(2, strName);
    EXPECT_EQ(std::string(strName), "Slide 3");

    longPress();
    ASSERT_NE(m_pList->GetNameEdit().GetSafeHwnd(), nullptr);
    testing_support::KeyText("Intro");
    testing_support::KeyStroke(VK_TAB);
    Pump();
    m_pList->GetAdapter()->GetItemName(2, strName);
    EXPECT_EQ(std::string(strName), "Intro");
    Command(ID_EDIT_UNDO);
    m_pList->GetAdapter()->GetItemName(2, strName);
    EXPECT_EQ(std::string(strName), "Slide 3");
}

// A length typed for a frame inside a slide ends it that long after its start; for a
// top-level slide it is the slide's length.
TEST_F(TimelineTest, TypedLengthsSetTheEnd)
{
    auto typeLength = [&](int nRow, const char* text) {
        m_pList->BeginEdit(CTLItemListView::ColumnLength, nRow);
        ASSERT_NE(m_pList->GetLengthEdit().GetSafeHwnd(), nullptr);
        m_pList->GetLengthEdit().SetText(text, 0, FALSE, TRUE);
        m_pList->GetLengthEdit().SetModify(TRUE);
        testing_support::KeyStroke(VK_RETURN);
        Pump();
    };
    typeLength(2, "00:05:00");
    EXPECT_EQ(Frames(m_pDoc->GetSlide(2)->GetEndTime()), 5 * Rate());
    EnterSlide(0);
    const int nRow = m_pList->GetAdapter()->IndexOf(m_pFrames[1]);
    typeLength(nRow, "00:05:00");
    EXPECT_EQ(Frames(m_pFrames[1]->GetEndTime()), 7 * Rate());
}

TEST_F(TimelineTest, TheNameDividerWidensTheNameColumn)
{
    EXPECT_FALSE(m_pList->OnHeaderBeginTrack(0));
    EXPECT_FALSE(m_pList->OnHeaderBeginTrack(2));
    ASSERT_TRUE(m_pList->OnHeaderBeginTrack(1));
    m_pList->OnHeaderTrack(1, 110);
    m_pList->OnHeaderEndTrack(1, 120);
    const RECT& name = m_pList->GetColumn(CTLItemListView::ColumnName);
    const RECT& length = m_pList->GetColumn(CTLItemListView::ColumnLength);
    EXPECT_EQ(name.left, 43);
    EXPECT_EQ(name.right, 158);
    EXPECT_EQ(length.left, 163);
    EXPECT_EQ(length.right, 238);
}

// A row dragged onto another puts the selected frames before it, one undo step; a drag of 3
// pixels is a click.
TEST_F(TimelineTest, DraggingARowReordersTheFrames)
{
    Drag(m_pList, CPoint(60, 10), CPoint(60, 13));
    EXPECT_EQ(m_pDoc->GetSlide(0)->GetEndTime()->GetTotalFrames(), 5 * Rate());
    CFrame* pFirst = m_pDoc->GetSlide(0);
    CFrame* pThird = m_pDoc->GetSlide(2);
    Drag(m_pList, CPoint(60, 50), CPoint(60, 10));
    EXPECT_EQ(m_pDoc->GetSlide(0), pThird);
    EXPECT_EQ(m_pDoc->GetSlide(1), pFirst);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(m_pDoc->GetSlide(0), pFirst);
}

// Another kind of view closes the timeline at the next idle moment; the command opens a new
// one at the rectangle the settings kept.
TEST_F(TimelineTest, AnOutlineViewClosesTheWindow)
{
    m_pWnd->MoveWindow(120, 130, 420, 330);
    Command(ID_VIEW_OUTLINE);
    Idle();
    EXPECT_EQ(MainFrame()->GetTimelineWindow(), nullptr);
    Command(ID_VIEW_SLIDE);
    Command(ID_TIMELINE);
    CTLineFrameWnd* pWnd = MainFrame()->GetTimelineWindow();
    ASSERT_NE(pWnd, nullptr);
    RECT rc{};
    pWnd->GetWindowRect(&rc);
    EXPECT_EQ(rc.left, 120);
    EXPECT_EQ(rc.top, 130);
    EXPECT_EQ(rc.right, 540);
    EXPECT_EQ(rc.bottom, 460);
}

// What the timeline changes is stored with the presentation: a name, a show flag, a slide's
// length that scales its frames, and a frame's start.
// Closing the last presentation window closes the timeline window at the next idle moment.
TEST_F(TimelineTest, ClosingThePresentationClosesTheWindow)
{
    constexpr UINT kFileClose = 57602;
    m_pDoc->SetModifiedFlag(FALSE);
    Command(kFileClose);
    Idle();
    EXPECT_EQ(MainFrame()->GetTimelineWindow(), nullptr);
    EXPECT_EQ(MainFrame()->GetActiveChildView(), nullptr);
}

TEST_F(TimelineTest, ChangesRoundTripInTheFile)
{
    CTLDataAdapter* pAdapter = m_pList->GetAdapter();
    pAdapter->RenameItem(1, "Middle");
    const int nFlag = m_pDoc->GetSlide(1)->GetOptionFlag();
    pAdapter->SetShowFlag(1, !nFlag);
    m_pBars->SetItemEnd(0, 10 * Rate(), 1);
    EnterSlide(0);
    m_pBars->SetItemStart(m_pBars->GetAdapter()->IndexOf(m_pFrames[1]), Rate(), 1);
    const std::string strHost = HostPath("timeline.vst");
    ASSERT_TRUE(m_pDoc->OnSaveDocument(platform::PathFromHost(strHost).c_str()));

    CShowDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(platform::PathFromHost(strHost).c_str()));
    CTLDataAdapter loaded(&opened);
    CString strName;
    loaded.GetItemName(1, strName);
    EXPECT_EQ(std::string(strName), "Middle");
    EXPECT_EQ(loaded.GetShowFlag(1), !nFlag);
    LONG nStart = 0;
    LONG nEnd = 0;
    loaded.GetItemSpan(0, &nStart, &nEnd);
    EXPECT_EQ(nEnd, 10 * Rate());
    loaded.SelectItem(0, 0);
    ASSERT_EQ(loaded.EnterSelectedSlide(), 1);
    // The slide doubled in length: its frames' times doubled with it, then one start moved.
    const int nRow = loaded.GetItemCount() - 1;
    EXPECT_EQ(loaded.GetStartFrame(nRow), Rate());
    loaded.GetItemSpan(nRow - 1, &nStart, &nEnd);
    EXPECT_EQ(nStart, 2 * Rate());
    EXPECT_EQ(nEnd, 6 * Rate());
}

TEST(TimelinePlacement, FourNumbersOrTheDefaultRectangle)
{
    struct Case {
        const char* text;
        RECT rect;
    };
    const Case cases[] = {{"10 20 300 400", {10, 20, 300, 400}},
                          {"10 20 300", {200, 200, 700, 500}},
                          {"", {200, 200, 700, 500}},
                          {"a b c d", {200, 200, 700, 500}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RECT rc = CTLineFrameWnd::ParsePlacement(c.text);
        EXPECT_EQ(rc.left, c.rect.left);
        EXPECT_EQ(rc.top, c.rect.top);
        EXPECT_EQ(rc.right, c.rect.right);
        EXPECT_EQ(rc.bottom, c.rect.bottom);
    }
}

// The time formats of the ruler, the status bar and the item list, at 18 frames per second.
TEST_F(TimelineTest, TimeFormats)
{
    ASSERT_EQ(Rate(), 18);
    struct Case {
        int nFormat;
        WTime time;
        const char* text;
    };
    const Case cases[] = {
        {0, WTime(1, 2, 3, 9), "2:03"},      {1, WTime(1, 2, 3, 9), "3723:09"},
        {2, WTime(1, 2, 3, 9), "3723.50"},   {3, WTime(0, 0, 1, 0), "18"},
        {-1, WTime(1, 2, 3, 9), "02:03:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        CString strText("x");
        TLAppendTimeText(strText, c.time, c.nFormat);
        EXPECT_EQ(std::string(strText), std::string("x") + c.text);
    }
    CString strLabel;
    CTLRuler ruler;
    ruler.SetLabelFormat(3);
    ruler.FormatLabel(strLabel, 18);
    EXPECT_EQ(std::string(strLabel), "18");
    ruler.SetLabelFormat(7);
    ruler.FormatLabel(strLabel, 18);
    EXPECT_EQ(std::string(strLabel), "");
}

} // namespace
