// The animation bar's time field and position slider in the running application: the view's
// length and time reach them, a time typed into the field or a slider dragged or keyed moves
// the view and the other controls, and the slider's ticks and steps follow the length.
#include "tests/app/apptestsupport.h"

#include "animation/timetoolctrl.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/wtime.h"
#include "platform/window/commctrl.h"
#include "platform/window/display.h"
#include "platform/window/window.h"
#include "tests/support/input.h"
#include "views/animview.h"
#include "views/viewids.h"

#include <memory>

namespace {

constexpr UINT kFileNew = 33040;
constexpr int kAnimationBar = 901;

class TimeToolTest : public ShowAppTest {
protected:
    // A new presentation whose slide lasts three seconds, in the animation view, with the
    // animation bar shown.
    void SetUp() override
    {
        ShowAppTest::SetUp();
        TimeToolResetState();
        ASSERT_TRUE(Start());
        Command(kFileNew);
        m_pDoc = dynamic_cast<CShowDoc*>(MainFrame()->GetActiveChildView()->GetDocument());
        ASSERT_NE(m_pDoc, nullptr);
        const WTime seconds(0, 0, 3);
        m_pDoc->GetSlide(0)->SetEndTime(&seconds);
        Command(ID_VIEW_ANIMATION);
        m_pView = dynamic_cast<WAnimView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        ASSERT_TRUE(BarShowById(kAnimationBar, TRUE));
        platform::WinPumpMessages();
        WOrvexToolBar* pBar = BarFindById(kAnimationBar, nullptr);
        ASSERT_NE(pBar, nullptr);
        for (int i = 0; i < pBar->GetItemCount(); ++i) {
            if (auto* pEdit = dynamic_cast<CTimeToolEdit*>(pBar->GetItem(i)))
                m_pEdit = pEdit;
            if (auto* pSlider = dynamic_cast<CTimeToolSlider*>(pBar->GetItem(i)))
                m_pSlider = pSlider;
        }
        ASSERT_NE(m_pEdit, nullptr);
        ASSERT_NE(m_pSlider, nullptr);
        m_nLength = 3 * WTime::GetFrameRate();
    }
    LONG ViewFrames() const { return m_pView->GetCurrentTime()->GetTotalFrames(); }
    // The field's text as typing leaves it: the inner edit tells the field of the change.
    void TypeFrames(int nFrames)
    {
        const int nRate = m_pEdit->GetFrameRate();
        const int nSeconds = nFrames / nRate;
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d.%02d", nSeconds / 60, nSeconds % 60, nFrames % nRate);
        m_pEdit->GetEdit().SetWindowText(text);
        platform::WinPumpMessages();
    }
    // A second slider on the animation bar, as another frame's bar would hold.
    std::unique_ptr<WToolBarItem> AnotherSlider()
    {
        std::unique_ptr<WToolBarItem> pItem(CTimeToolSlider::Make());
        pItem->Attach(BarFindById(kAnimationBar, nullptr), TRUE, 903, 504, 0, 9, 300, 0);
        return pItem;
    }
    // A client x of the slider's channel that stands for the frame.
    int SliderX(const CTimeToolSlider* pSlider, int nFrames) const
    {
        RECT channel{};
        const_cast<CTimeToolSlider*>(pSlider)->GetChannelRect(&channel);
        const int start = channel.left + 2, width = channel.right - channel.left - 5;
        for (int x = start; x <= start + width; ++x)
            if ((x - start) * 100 / width * m_nLength / 100 >= nFrames)
                return x;
        return start + width;
    }

    CShowDoc* m_pDoc = nullptr;
    WAnimView* m_pView = nullptr;
    CTimeToolEdit* m_pEdit = nullptr;
    CTimeToolSlider* m_pSlider = nullptr;
    int m_nLength = 0;
};

TEST_F(TimeToolTest, TheViewsLengthAndTimeReachTheControls)
{
    EXPECT_EQ(m_pSlider->GetRangeMax(), m_nLength);
    EXPECT_EQ(m_pEdit->GetLength(), m_nLength);
    m_pView->StepForward();
    m_pView->StepForward();
    platform::WinPumpMessages();
    EXPECT_EQ(m_pSlider->GetPos(), 2);
    EXPECT_EQ(m_pEdit->GetValue(), 2);
    Shoot("bar");
}

TEST_F(TimeToolTest, ATimeTypedIntoTheFieldMovesTheViewAndTheSlider)
{
    // Nothing was shown anew by the view's first report (time 0), so the first typed time
    // already counts.
    TypeFrames(20);
    EXPECT_EQ(ViewFrames(), 20);
    EXPECT_EQ(m_pSlider->GetPos(), 20);
    TypeFrames(7);
    EXPECT_EQ(ViewFrames(), 7);
    EXPECT_EQ(m_pSlider->GetPos(), 7);
}

TEST_F(TimeToolTest, ATimeTypedWhilePlayingLeavesTheViewPlaying)
{
    ASSERT_TRUE(m_pView->PlayForward());
    TypeFrames(20);
    EXPECT_EQ(m_pView->GetPlayState(), WAnimView::PlayingForward);
    EXPECT_EQ(m_pSlider->GetPos(), 20); // the other controls still follow
    m_pView->Stop();
}

TEST_F(TimeToolTest, DraggingASliderMovesTheViewTheFieldAndTheOtherSliders)
{
    std::unique_ptr<WToolBarItem> pOther = AnotherSlider();
    auto* pSecond = dynamic_cast<CTimeToolSlider*>(pOther.get());
    const int y = 10;
    const int x1 = SliderX(m_pSlider, m_nLength / 2), x2 = SliderX(m_pSlider, m_nLength / 4);
    testing_support::MousePress(m_pSlider->m_hWnd, x1, y);
    platform::WinPumpMessages();
    const int nFirst = static_cast<int>(ViewFrames());
    EXPECT_GE(nFirst, m_nLength / 2);
    EXPECT_EQ(m_pEdit->GetValue(), nFirst);
    EXPECT_EQ(pSecond->GetPos(), nFirst);
    // A report from outside during the drag is ignored.
    TimeToolSyncFromView(WTime::GetFrameRate(), m_nLength, 0);
    EXPECT_EQ(pSecond->GetPos(), nFirst);
    testing_support::MouseMoveTo(m_pSlider->m_hWnd, x2, y);
    platform::WinPumpMessages();
    const int nSecond = static_cast<int>(ViewFrames());
    EXPECT_LT(nSecond, nFirst);
    EXPECT_EQ(m_pSlider->GetPos(), nSecond);
    EXPECT_EQ(pSecond->GetPos(), nSecond);
    testing_support::MouseRelease(m_pSlider->m_hWnd, x2, y);
    platform::WinPumpMessages();
    EXPECT_FALSE(TimeToolState().bUserMoving);
    EXPECT_NE(::GetCapture(), m_pSlider->m_hWnd);
    // The release hands the focus back to the view, which stays at the dragged time.
    EXPECT_EQ(ViewFrames(), nSecond);
    EXPECT_EQ(m_pEdit->GetValue(), nSecond);
    EXPECT_EQ(m_pSlider->GetPos(), nSecond);
}

TEST_F(TimeToolTest, TheFieldsArrowsStepTheViewThatGetsTheFocusBack)
{
    m_pView->SetFocus();
    platform::WinPumpMessages();
    RECT rc{};
    m_pEdit->GetClientRect(&rc);
    // On the up arrow, with the frames field selected: one frame on, the focus back at the view,
    // which keeps the time. A quick second click (a double click, which the field does not step
    // on) hands the focus back through the main frame too and keeps the time as well.
    const int x = rc.right - 2 - (rc.bottom + 1) / 4, y = rc.top + 4;
    for (int click = 0; click < 2; ++click) {
        testing_support::MousePress(m_pEdit->m_hWnd, x, y);
        testing_support::MouseRelease(m_pEdit->m_hWnd, x, y);
        platform::WinPumpMessages();
        EXPECT_EQ(ViewFrames(), 1);
        EXPECT_EQ(m_pSlider->GetPos(), 1);
        EXPECT_EQ(::GetFocus(), m_pView->m_hWnd);
    }
    // The focus coming from elsewhere still starts the slide at zero.
    ::SetFocus(nullptr);
    m_pView->SetFocus();
    platform::WinPumpMessages();
    EXPECT_EQ(ViewFrames(), 0);
}

TEST_F(TimeToolTest, SliderKeysArePassedOnLikeAMove)
{
    m_pSlider->SetFocus();
    const struct {
        int vk;
        LONG frames;
    } cases[] = {{VK_END, m_nLength}, {VK_HOME, 0}, {VK_RIGHT, 1}, {VK_NEXT, 11}, {VK_PRIOR, 1}};
    for (const auto& c : cases) {
        testing_support::KeyStroke(c.vk);
        platform::WinPumpMessages();
        EXPECT_EQ(ViewFrames(), c.frames) << c.vk;
        EXPECT_EQ(m_pEdit->GetValue(), c.frames) << c.vk;
    }
}

TEST_F(TimeToolTest, TicksAndStepsFollowTheLength)
{
    TimeToolState().nSliderLength = 15;
    std::unique_ptr<WToolBarItem> pOther = AnotherSlider();
    auto* pSlider = dynamic_cast<CTimeToolSlider*>(pOther.get());
    // Made with 15 frames: ticks at the ends only.
    EXPECT_EQ(pSlider->SendMessage(TBM_GETNUMTICS), 2);
    CTimeToolSlider::TimeToolSliderSyncAll(16, 0, nullptr);
    EXPECT_EQ(pSlider->SendMessage(TBM_GETNUMTICS), 17); // one a frame
    EXPECT_EQ(pSlider->GetLineSize(), 1);
    CTimeToolSlider::TimeToolSliderSyncAll(450, 0, nullptr);
    EXPECT_EQ(pSlider->GetLineSize(), 5); // 1 % of the length, rounded
    EXPECT_EQ(pSlider->GetPageSize(), 50);
    int nStart = -1, nEnd = -1;
    pSlider->GetSelection(nStart, nEnd);
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, 450);
    CTimeToolSlider::TimeToolSliderSyncAll(0, 0, nullptr);
    EXPECT_EQ(pSlider->GetRangeMax(), 0);
    EXPECT_EQ(pSlider->GetLineSize(), 1);
}

} // namespace
