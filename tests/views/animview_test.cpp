// The animation view in the running application on the headless screen and the virtual clock:
// playing forwards and backwards on the playback timer, stepping and jumping, what it
// announces to the other views (hint 1009) and follows from them, an object on its motion
// path at chosen frames, the key commands and adding a key as one undo step.
#include "tests/app/apptestsupport.h"

#include "animation/tldataadapter.h"
#include "app/mainframe.h"
#include "app/vistellestatusbar.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "document/actorgroupframe.h"
#include "document/anim/animactor.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/media/soundframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "objects/bitmapobject.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/view.h"
#include "platform/media/mmsystem.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/window.h"
#include "tests/support/input.h"
#include "tests/support/tempdir.h"
#include "tests/views/viewcmdtest.h"
#include "tools/pagesites.h"
#include "tools/patheditool.h"
#include "views/animpreview.h"
#include "views/animview.h"
#include "views/showtool.h"
#include "views/viewids.h"

#include <functional>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The toolbox and its pick tool button.
constexpr int kToolboxBar = 32992;
constexpr int kToolboxPick = 32834;

// A view of the document that keeps the times announced to it.
class TimeRecorder : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override
    {
        if (lHint == WAnimView::HintCurrentTime)
            m_frames.push_back(static_cast<WTime*>(pHint)->GetTotalFrames());
    }
    std::vector<LONG> m_frames;
};

class AnimViewTest : public ShowAppTest {
protected:
    // A new presentation of two slides of one second each, in the animation view, with a
    // recorder of the announced times.
    void SetUp() override
    {
        ShowAppTest::SetUp();
        ASSERT_TRUE(Start());
        Command(kFileNew);
        Command(ID_VIEW_ANIMATION);
        m_pView = dynamic_cast<WAnimView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(m_pView, nullptr);
        m_pDoc = m_pView->GetDocument();
        while (m_pDoc->GetSlideCount() < 2)
            m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
        const WTime second(0, 0, 1);
        for (int i = 0; i < 2; ++i)
            m_pDoc->GetSlide(i)->SetEndTime(&second);
        m_pDoc->AddView(&m_recorder);
    }
    void TearDown() override
    {
        if (m_pDoc)
            m_pDoc->RemoveView(&m_recorder);
        ShowAppTest::TearDown();
    }
    // Lets the playback timer tick n times.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            platform::ClockAdvance(WAnimView::PlaybackPeriod);
            platform::WinPumpMessages();
        }
    }
    LONG Frames() const { return m_pView->GetCurrentTime()->GetTotalFrames(); }
    void GoTo(LONG nFrames)
    {
        WTime time;
        time.SetFrames(nFrames);
        m_pView->SetCurrentTime(&time, FALSE);
    }
    // A blue square of half an inch a side centred on the page point, put into the group
    // (which holds it); its actor moves it by the offset over one second.
    static CDrawObjectFrame* NewMovingSquare(CGroupFrame* pInto, POINT centre, AnimPair offset)
    {
        const LONG h = 63500;
        CDrawObjectFrame* pShape =
            NewRectangle({centre.x - h, centre.y + h, centre.x + h, centre.y - h}, kBlue);
        pInto->InsertChild(pShape, nullptr, 1);
        pShape->Release();
        const WTime zero, second(0, 0, 1);
        pShape->SetStartTime(&zero);
        pShape->SetEndTime(&second);
        auto* pActor = new WAnimActor(pShape);
        pShape->SetAnimObject(pActor, 1);
        pActor->Release();
        pActor->SetOffsetKey(offset, WTime(0, 0, 1));
        return pShape;
    }
    // A moving square on the first slide, selected.
    CDrawObjectFrame* AddMovingSquare(POINT centre, AnimPair offset)
    {
        CDrawObjectFrame* pShape = NewMovingSquare(m_pDoc->GetSlide(0), centre, offset);
        m_pView->GetSelection()->Select(pShape, 0, 1, 1);
        return pShape;
    }
    // The screen pixel at a page point of the view.
    COLORREF PagePixel(CShowView* pView, POINT at) const
    {
        pView->LPtoDP(&at);
        const RECT client = ClientOnScreen(pView->m_hWnd);
        return ScreenPixel(client.left + at.x, client.top + at.y);
    }
    COLORREF PagePixel(POINT at) { return PagePixel(m_pView, at); }

    // A preview of the document in a child window of the animation view, drawing the source.
    CAnimPreview* NewPreview(CFrame* pSource)
    {
        auto* pPreview = new CAnimPreview(pSource);
        CCreateContext context;
        context.m_pCurrentDoc = m_pDoc;
        const RECT rect{10, 10, 330, 250};
        if (!pPreview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, m_pView, 1, &context))
            return nullptr;
        pPreview->OnInitialUpdate();
        platform::WinPumpMessages();
        return pPreview;
    }

    WAnimView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    TimeRecorder m_recorder;
};

// The animation view with a sound device: SDL's file-writing audio driver.
class AnimViewSoundTest : public AnimViewTest {
protected:
    void SetUp() override
    {
        SndShutdown();
        platform::WaveOutShutdown();
        testing_support::SetEnv("SDL_AUDIODRIVER", "disk");
        testing_support::SetEnv("SDL_DISKAUDIODELAY", "0");
        AnimViewTest::SetUp();
        testing_support::SetEnv("SDL_DISKAUDIOFILE", HostPath("played.raw").c_str());
    }
    void TearDown() override
    {
        AnimViewTest::TearDown();
        SndShutdown();
        platform::WaveOutShutdown();
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
            testing_support::SetEnv(name, nullptr);
    }
};

// A sound on the slide plays while the view plays; moving the view's clock by hand goes
// through the same steps of the slide but leaves the sound silent.
TEST_F(AnimViewSoundTest, TheSlidesSoundPlaysOnlyWhileTheViewPlays)
{
    testing_support::WriteHostFile(HostPath("bell.wav"),
                                   testing_support::WaveFileBytes(8, 1, 11025, std::string(5000, '\x90')));
    auto* pSound = new WWaveObject(CString(platform::PathFromHost(HostPath("bell.wav")).c_str()), 0, 0, 0);
    auto* pFrame = new WSoundObjectFrame(pSound, nullptr);
    const WTime zero, second(0, 0, 1);
    pFrame->SetStartTime(&zero);
    pFrame->SetEndTime(&second);
    m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();

    GoTo(1);
    GoTo(4);
    EXPECT_EQ(Frames(), 4);
    EXPECT_EQ(pSound->GetState(), SND_STATE_STOPPED);
    GoTo(0);
    ASSERT_TRUE(m_pView->PlayForward());
    Ticks(1);
    EXPECT_EQ(pSound->GetState(), SND_STATE_PLAYING);
    Ticks(19);
    EXPECT_EQ(m_pView->GetPlayState(), WAnimView::Stopped);
    EXPECT_EQ(pSound->GetState(), SND_STATE_STOPPED);
}

TEST_F(AnimViewTest, PlayingForwardsEndsAtTheSlidesEndWithoutAnnouncingIt)
{
    ASSERT_TRUE(m_pView->PlayForward());
    EXPECT_EQ(m_pView->GetPlayState(), WAnimView::PlayingForward);
    EXPECT_TRUE(m_pDoc->IsPlaying());
    Ticks(18);
    EXPECT_EQ(Frames(), 18);
    EXPECT_EQ(m_pView->GetPlayState(), WAnimView::PlayingForward);
    // The tick past the end stops at the end time and announces nothing.
    Ticks(1);
    EXPECT_EQ(Frames(), 18);
    EXPECT_EQ(m_pView->GetPlayState(), WAnimView::Stopped);
    EXPECT_FALSE(m_pDoc->IsPlaying());
    std::vector<LONG> expected;
    for (LONG f = 1; f <= 18; ++f)
        expected.push_back(f);
    EXPECT_EQ(m_recorder.m_frames, expected);
    // The timer is gone: the clock moves nothing.
    Ticks(3);
    EXPECT_EQ(Frames(), 18);
}

TEST_F(AnimViewTest, PlayingBackwardsStopsAtZeroAfterAnnouncingIt)
{
    GoTo(3);
    ASSERT_TRUE(m_pView->PlayBackward());
    Ticks(3);
    EXPECT_EQ(Frames(), 0);
    EXPECT_EQ(m_pView->GetPlayState(), WAnimView::Stopped);
    EXPECT_EQ(m_recorder.m_frames, (std::vector<LONG>{2, 1, 0}));
    Ticks(2);
    EXPECT_EQ(Frames(), 0);
}

TEST_F(AnimViewTest, StepsAndJumpsMoveTheTimeWithinTheSlide)
{
    struct Case {
        const char* name;
        LONG nFrom;
        UINT nCommand;
        LONG nTo;
        std::vector<LONG> announced;
    };
    const Case cases[] = {
        {"step forward", 5, ID_ANIM_STEP_FORWARD, 6, {6}},
        {"step forward at the end", 18, ID_ANIM_STEP_FORWARD, 18, {}},
        {"step backward", 5, ID_ANIM_STEP_BACKWARD, 4, {4}},
        {"step backward at zero", 0, ID_ANIM_STEP_BACKWARD, 0, {}},
        {"to the start", 7, ID_ANIM_GO_TO_START, 0, {0}},
        {"to the end", 7, ID_ANIM_GO_TO_END, 18, {18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(c.nFrom);
        m_recorder.m_frames.clear();
        m_pView->SendMessage(WM_COMMAND, c.nCommand, 0);
        EXPECT_EQ(Frames(), c.nTo);
        EXPECT_EQ(m_recorder.m_frames, c.announced);
        EXPECT_EQ(m_pView->GetPlayState(), WAnimView::Stopped);
    }
}

TEST_F(AnimViewTest, ATimeAfterTheEndIsRefusedAndTheHintFromElsewhereIsFollowed)
{
    GoTo(4);
    const WTime late(0, 0, 2);
    m_pView->SetCurrentTime(&late, TRUE);
    EXPECT_EQ(Frames(), 4);
    m_pDoc->UpdateAllViews(nullptr, WAnimView::HintCurrentTime, const_cast<WTime*>(&late));
    EXPECT_EQ(Frames(), 4);
    WTime nine;
    nine.SetFrames(9);
    m_recorder.m_frames.clear();
    m_pDoc->UpdateAllViews(&m_recorder, WAnimView::HintCurrentTime, &nine);
    EXPECT_EQ(Frames(), 9);
    EXPECT_EQ(m_pView->GetPreviousTime().GetTotalFrames(), 4);
    // Following a hint announces nothing again.
    EXPECT_TRUE(m_recorder.m_frames.empty());
}

TEST_F(AnimViewTest, AnotherSlideStartsAtZeroWithoutAnnouncing)
{
    GoTo(10);
    m_recorder.m_frames.clear();
    m_pDoc->SelectSlide(1);
    platform::WinPumpMessages();
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(m_recorder.m_frames.empty());
}

TEST_F(AnimViewTest, AnObjectOnItsPathIsWhereThePathHasItAtEachFrame)
{
    // From the page centre two inches right and one down over the second.
    AddMovingSquare(POINT{0, 0}, AnimPair{508000, -254000});
    m_pView->GetSelection()->DeselectAll(1);
    struct Case {
        LONG nFrame;
        POINT at;
    } cases[] = {{0, {0, 0}}, {9, {254000, -127000}}, {18, {508000, -254000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFrame);
        GoTo(c.nFrame);
        platform::WinPumpMessages();
        EXPECT_EQ(PagePixel(c.at), kBlue);
        // Where the square was at the start it is gone later, and the reverse.
        if (c.nFrame != 0)
            EXPECT_NE(PagePixel(POINT{0, 0}), kBlue);
        else
            EXPECT_NE(PagePixel(POINT{508000, -254000}), kBlue);
    }
    // Playing draws the same frames on the timer.
    GoTo(0);
    platform::WinPumpMessages();
    m_pView->PlayForward();
    Ticks(9);
    EXPECT_EQ(Frames(), 9);
    EXPECT_EQ(PagePixel(POINT{254000, -127000}), kBlue);
    EXPECT_NE(PagePixel(POINT{0, 0}), kBlue);
    m_pView->Stop();
}

// Playing makes one bitmap of the screen's size that every paint draws through until the
// playback ends; a whole repaint while playing still shows the frame of the current time.
TEST_F(AnimViewTest, PlaybackPaintsThroughOneScreenBitmapUntilItEnds)
{
    AddMovingSquare(POINT{0, 0}, AnimPair{508000, -254000});
    m_pView->GetSelection()->DeselectAll(1);
    GoTo(0);
    platform::WinPumpMessages();
    EXPECT_EQ(m_pView->GetPlaybackBitmap(), nullptr);
    ASSERT_TRUE(m_pView->PlayForward());
    WBitmapObject* pBitmap = m_pView->GetPlaybackBitmap();
    ASSERT_NE(pBitmap, nullptr);
    const SIZE size = pBitmap->GetSize();
    EXPECT_EQ(size.cx, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(size.cy, ::GetSystemMetrics(SM_CYSCREEN));
    Ticks(9);
    m_pView->Invalidate(FALSE);
    m_pView->UpdateWindow();
    EXPECT_EQ(m_pView->GetPlaybackBitmap(), pBitmap);
    EXPECT_EQ(PagePixel(POINT{254000, -127000}), kBlue);
    EXPECT_NE(PagePixel(POINT{0, 0}), kBlue);
    // The paints gave back the references they took.
    EXPECT_EQ(m_pView->GetOffscreenBitmap(), nullptr);
    Ticks(10);
    EXPECT_EQ(m_pView->GetPlayState(), WAnimView::Stopped);
    EXPECT_EQ(m_pView->GetPlaybackBitmap(), nullptr);
    platform::WinPumpMessages();
    EXPECT_EQ(PagePixel(POINT{508000, -254000}), kBlue);
    // Stopping by command drops it as well.
    GoTo(0);
    ASSERT_TRUE(m_pView->PlayForward());
    EXPECT_NE(m_pView->GetPlaybackBitmap(), nullptr);
    m_pView->Stop();
    EXPECT_EQ(m_pView->GetPlaybackBitmap(), nullptr);
}

// A selected animated frame shows its motion path (red, through its keys placed from the
// frame's corner) while the view stands, not once it is deselected or the view plays.
TEST_F(AnimViewTest, TheSelectedFramesMotionPathShowsWhileTheViewStands)
{
    CDrawObjectFrame* pShape = AddMovingSquare(POINT{0, 0}, AnimPair{508000, -254000});
    pShape->GetAnimObject()->SetOffsetKey(AnimPair{0, 0}, WTime());
    // Three quarters of the way from the corner (-63500, 63500), clear of the square.
    POINT at{317500, -127000};
    m_pView->LPtoDP(&at);
    const RECT client = ClientOnScreen(m_pView->m_hWnd);
    const RECT near{client.left + at.x - 3, client.top + at.y - 3, client.left + at.x + 4,
                    client.top + at.y + 4};
    const COLORREF kPath = RGB(255, 0, 0);
    auto repaint = [&] {
        m_pView->Invalidate(FALSE);
        platform::WinPumpMessages();
    };
    repaint();
    EXPECT_TRUE(HasPixelOf(near, kPath));
    m_pView->PlayForward();
    repaint();
    EXPECT_FALSE(HasPixelOf(near, kPath));
    m_pView->Stop();
    repaint();
    EXPECT_TRUE(HasPixelOf(near, kPath));
    m_pView->GetSelection()->DeselectAll(1);
    repaint();
    EXPECT_FALSE(HasPixelOf(near, kPath));
}

// Selecting and deselecting with the mouse repaints the motion path at once: it comes with the
// selection and goes with it, without anything else repainting the view.
TEST_F(AnimViewTest, TheMotionPathComesAndGoesWithTheSelection)
{
    CDrawObjectFrame* pShape = AddMovingSquare(POINT{0, 0}, AnimPair{508000, -254000});
    pShape->GetAnimObject()->SetOffsetKey(AnimPair{0, 0}, WTime());
    m_pView->GetSelection()->DeselectAll(1);
    m_pView->Invalidate(FALSE);
    platform::WinPumpMessages();
    const RECT client = ClientOnScreen(m_pView->m_hWnd);
    auto screenAt = [&](POINT page) {
        m_pView->LPtoDP(&page);
        return POINT{client.left + page.x, client.top + page.y};
    };
    // Three quarters of the way from the corner (-63500, 63500), clear of the square.
    const POINT path = screenAt(POINT{317500, -127000});
    const RECT near{path.x - 3, path.y - 3, path.x + 4, path.y + 4};
    const COLORREF kPath = RGB(255, 0, 0);
    auto click = [&](POINT page) {
        const POINT at = screenAt(page);
        platform::ClockAdvance(GetDoubleClickTime() + 10);
        platform::WinInjectMouseMove(at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, at.x, at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, at.x, at.y);
        platform::WinPumpMessages();
    };
    ASSERT_FALSE(HasPixelOf(near, kPath));
    m_pDoc->SetModifiedFlag(FALSE);
    struct Step {
        const char* what;
        POINT click;
        bool bPath;
    } steps[] = {
        {"the square selected", {0, 0}, true},
        {"an empty place clicked", {-762000, -508000}, false},
        {"the square selected again", {0, 0}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        click(step.click);
        EXPECT_EQ(m_pView->GetSelection()->HasMember(pShape) != 0, step.bPath);
        EXPECT_EQ(HasPixelOf(near, kPath), step.bPath);
    }
    EXPECT_FALSE(m_pDoc->IsModified()) << "selecting changes nothing in the presentation";
}

// Times changed through the timeline's adapter (one undo step each) show in the animation
// view at its current time.
TEST_F(AnimViewTest, TimesChangedThroughTheTimelineShowAtTheCurrentTime)
{
    CDrawObjectFrame* pShape = NewMovingSquare(m_pDoc->GetSlide(0), POINT{0, 0}, AnimPair{0, 0});
    GoTo(9);
    platform::WinPumpMessages();
    const POINT centre{0, 0};
    ASSERT_EQ(PagePixel(centre), kBlue);
    CTLDataAdapter adapter(m_pDoc);
    adapter.SelectItem(0, 0);
    ASSERT_EQ(adapter.EnterSelectedSlide(), 1);
    const int nItem = adapter.IndexOf(pShape);
    ASSERT_GE(nItem, 0);
    struct Case {
        const char* name;
        bool bStart;
        LONG nFrames;
    };
    const Case cases[] = {{"ends before the current time", false, 6},
                          {"starts after the current time", true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bStart)
            adapter.SetStartFrame(nItem, c.nFrames, 1);
        else
            adapter.SetEndFrame(nItem, c.nFrames, 1);
        platform::WinPumpMessages();
        EXPECT_NE(PagePixel(centre), kBlue);
        Command(ID_EDIT_UNDO);
        platform::WinPumpMessages();
        EXPECT_EQ(PagePixel(centre), kBlue);
    }
}

// Playing leaves the frames' snapshots made at the view's scale; a new zoom drops them.
TEST_F(AnimViewTest, ZoomingDropsTheSnapshotsMadeAtTheOldScale)
{
    CDrawObjectFrame* pShape = AddMovingSquare(POINT{0, 0}, AnimPair{254000, 0});
    m_pView->PlayForward();
    m_pView->Stop();
    ASSERT_NE(pShape->GetSnapshot(), nullptr);
    m_pView->SendMessage(WM_COMMAND, ID_ZOOM_ACTUAL_SIZE, 0);
    EXPECT_EQ(pShape->GetSnapshot(), nullptr);
}

TEST_F(AnimViewTest, KeyCommandsGoToTheNearestKeyOfTheSelectedFrames)
{
    CDrawObjectFrame* pShape = AddMovingSquare(POINT{0, 0}, AnimPair{508000, 0});
    // Keys at frames 0, 6 and 12 besides the one at the end.
    auto* pActor = pShape->GetAnimObject();
    WTime six, twelve;
    six.SetFrames(6);
    twelve.SetFrames(12);
    pActor->SetOffsetKey(AnimPair{0, 0}, WTime());
    pActor->SetOffsetKey(AnimPair{100000, 0}, six);
    pActor->SetOffsetKey(AnimPair{200000, 0}, twelve);
    struct Case {
        const char* name;
        LONG nFrom;
        UINT nCommand;
        LONG nTo;  // -1: the command changes nothing
    };
    // A key only counts when it lies strictly between the current time and the page's end
    // (next) or zero (previous): the keys at the end and at zero are not proposed.
    const Case cases[] = {
        {"next from the start", 0, ID_ANIM_NEXT_KEY, 6},
        {"next between keys", 7, ID_ANIM_NEXT_KEY, 12},
        {"next before the key at the end", 12, ID_ANIM_NEXT_KEY, -1},
        {"previous between keys", 10, ID_ANIM_PREVIOUS_KEY, 6},
        {"previous after the key at zero", 6, ID_ANIM_PREVIOUS_KEY, -1},
        {"previous from the end", 18, ID_ANIM_PREVIOUS_KEY, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(c.nFrom);
        m_recorder.m_frames.clear();
        m_pView->SendMessage(WM_COMMAND, c.nCommand, 0);
        EXPECT_EQ(Frames(), c.nTo < 0 ? c.nFrom : c.nTo);
        EXPECT_EQ(m_recorder.m_frames, c.nTo < 0 ? std::vector<LONG>{} : std::vector<LONG>{c.nTo});
    }
}

// Adding a key keys the position the frame has at the current time and, with joint keys, its
// size there too; one undo step takes both away.
TEST_F(AnimViewTest, AddingAKeyIsOneUndoStepThatKeepsThePositionThere)
{
    const int nSavedJoint = AnimJointKeys;
    for (int bJoint : {0, 1}) {
        AnimJointKeys = bJoint;
        CDrawObjectFrame* pShape = AddMovingSquare(POINT{0, 0}, AnimPair{360000, 0});
        WAnimObject* pAnimation = pShape->GetAnimObject();
        pAnimation->SetScaleKey(AnimPair{2 * WOrientation::kFullScale, WOrientation::kFullScale}, WTime(0, 0, 1));
        GoTo(6);
        const WOrientation& orientation = pAnimation->Orientation();
        const LONG nOffsetKeys = orientation.GetKeyCount(WOrientation::TrackOffset);
        const LONG nScaleKeys = orientation.GetKeyCount(WOrientation::TrackScale);
        const AnimPair offset = pAnimation->GetOffsetAt(m_pView->GetCurrentTime());
        const AnimPair scale = pAnimation->GetScaleAt(m_pView->GetCurrentTime());
        m_pView->SendMessage(WM_COMMAND, ID_ANIM_ADD_KEY, 0);
        pAnimation = pShape->GetAnimObject();
        EXPECT_EQ(pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset), nOffsetKeys + 1) << bJoint;
        EXPECT_EQ(pAnimation->Orientation().GetKeyCount(WOrientation::TrackScale), nScaleKeys + bJoint) << bJoint;
        EXPECT_EQ(pAnimation->GetOffsetAt(m_pView->GetCurrentTime()), offset) << bJoint;
        EXPECT_EQ(pAnimation->GetScaleAt(m_pView->GetCurrentTime()), scale) << bJoint;
        Command(ID_EDIT_UNDO);
        pAnimation = pShape->GetAnimObject();
        EXPECT_EQ(pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset), nOffsetKeys) << bJoint;
        EXPECT_EQ(pAnimation->Orientation().GetKeyCount(WOrientation::TrackScale), nScaleKeys) << bJoint;
        m_pView->GetSelection()->DeselectAll(1);
    }
    AnimJointKeys = nSavedJoint;
}

TEST_F(AnimViewTest, TheFrameStepMovesOnByTheSettingsStepAndStopsAtTheEnd)
{
    m_pDoc->GetPreferences()->m_nDefaultDurationB = 5;
    struct Case {
        const char* name;
        LONG nFrom;
        LONG nTo;
        std::vector<LONG> announced;
    };
    const Case cases[] = {
        {"a step", 3, 8, {8}},
        {"a step past the end stops there", 16, 18, {18}},
        {"at the end", 18, 18, {}},
    };
    EXPECT_TRUE(viewtest::CommandState(m_pView, ID_ANIM_FRAME_STEP).m_bEnabled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(c.nFrom);
        m_recorder.m_frames.clear();
        m_pView->SendMessage(WM_COMMAND, ID_ANIM_FRAME_STEP, 0);
        EXPECT_EQ(Frames(), c.nTo);
        EXPECT_EQ(m_recorder.m_frames, c.announced);
    }
}

// With the path tool current the delete command removes the selected keys of the selected
// frames as one step, never the frames; without it, it deletes the frames.
TEST_F(AnimViewTest, DeleteRemovesTheSelectedPathKeysWhileThePathToolIsCurrent)
{
    CDrawObjectFrame* pShape = AddMovingSquare(POINT{0, 0}, AnimPair{508000, 0});
    WAnimObject* pActor = pShape->GetAnimObject();
    WTime six;
    six.SetFrames(6);
    pActor->SetOffsetKey(AnimPair{100000, 0}, six);
    pActor->SetScaleKey(AnimPair{5000000, 5000000}, six);
    const int nChildren = m_pDoc->GetSlide(0)->GetChildCount();
    auto keys = [&](int nTrack) { return pShape->GetAnimObject()->Orientation().GetKeyCount(nTrack); };
    const LONG nOffsetKeys = keys(WOrientation::TrackOffset), nScaleKeys = keys(WOrientation::TrackScale);
    m_pView->SendMessage(WM_COMMAND, ID_ANIM_PATH_EDIT, 0);
    ASSERT_EQ(GetCurrentToolType(m_pView), ToolPathEdit);

    // No key selected: the command is off and changes nothing.
    EXPECT_FALSE(viewtest::CommandState(m_pView, ID_VIEW_CLEAR).m_bEnabled);
    m_pView->SendMessage(WM_COMMAND, ID_VIEW_CLEAR, 0);
    EXPECT_EQ(keys(WOrientation::TrackOffset), nOffsetKeys);
    EXPECT_FALSE(viewtest::CommandState(m_pView, ID_EDIT_UNDO).m_bEnabled);

    WorldRect rect;
    pShape->GetRect(&rect, nullptr);
    // Around the key's place on the page: the rectangle's corner plus the key's offset.
    const LONG x = rect.left + 100000, y = rect.top;
    WorldRect around{x - 10, y + 10, x + 10, y - 10};
    ASSERT_TRUE(pActor->HitTestKeys(POINT{rect.left, rect.top}, &around, 0, 1, 0));
    EXPECT_TRUE(viewtest::CommandState(m_pView, ID_VIEW_CLEAR).m_bEnabled);
    m_pView->SendMessage(WM_COMMAND, ID_VIEW_CLEAR, 0);
    EXPECT_EQ(m_pDoc->GetSlide(0)->GetChildCount(), nChildren);
    EXPECT_EQ(keys(WOrientation::TrackOffset), nOffsetKeys - 1);
    EXPECT_EQ(keys(WOrientation::TrackScale), nScaleKeys - 1);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(keys(WOrientation::TrackOffset), nOffsetKeys);
    EXPECT_EQ(keys(WOrientation::TrackScale), nScaleKeys);

    // Back to the selection tool: the command deletes the selected frame.
    CreateTool(m_pView, ToolPlain, 1);
    m_pView->SendMessage(WM_COMMAND, ID_VIEW_CLEAR, 0);
    EXPECT_EQ(m_pDoc->GetSlide(0)->GetChildCount(), nChildren - 1);
}

// The path commands put the path tool at the bottom of the stack in their mode; while it is
// current, select all, copy, cut and duplicate stay off.
TEST_F(AnimViewTest, ThePathCommandsStartThePathToolAndTurnOffFrameCommands)
{
    AddMovingSquare(POINT{0, 0}, AnimPair{360000, 0});
    EXPECT_TRUE(viewtest::CommandState(m_pView, ID_EDIT_COPY).m_bEnabled);
    struct Case {
        UINT nCommand;
        int nMode;
        bool bChecked;
    };
    const Case cases[] = {{ID_ANIM_PATH_EDIT, 1, true}, {ID_ANIM_PATH_DRAW, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCommand);
        m_pView->SendMessage(WM_COMMAND, c.nCommand, 0);
        ASSERT_EQ(GetCurrentToolType(m_pView), ToolPathEdit);
        auto* pTool = dynamic_cast<CPathEditTool*>(m_pView->GetCurrentTool());
        ASSERT_NE(pTool, nullptr);
        EXPECT_EQ(pTool->GetMode(), c.nMode);
        EXPECT_EQ(viewtest::CommandState(m_pView, ID_ANIM_PATH_EDIT).m_nCheck != 0, c.bChecked);
        for (UINT nId : {UINT(ID_EDIT_SELECT_ALL), UINT(ID_EDIT_COPY), UINT(ID_EDIT_CUT),
                         UINT(ID_EDIT_DUPLICATE)})
            EXPECT_FALSE(viewtest::CommandState(m_pView, nId).m_bEnabled) << nId;
    }
}

// The View menu of a presentation offers the path tool: Draw Motion Path, and a drag across
// the page gives the selected frame, which had no animation, a path through the dragged points
// as one undo step; Edit Nodes then picks the nodes of that path. The toolbox's shape-edit
// button is the same command as Edit Nodes.
TEST_F(AnimViewTest, TheViewMenuReachesThePathToolWhoseStrokeGivesTheFrameAPath)
{
    HMENU view = nullptr;
    HMENU bar = ::GetMenu(MainFrame()->m_hWnd);
    for (int i = 0; i < ::GetMenuItemCount(bar) && view == nullptr; ++i) {
        HMENU popup = ::GetSubMenu(bar, i);
        if (popup != nullptr && ::GetMenuState(popup, ID_VIEW_ANIMATION, MF_BYCOMMAND) != UINT(-1))
            view = popup;
    }
    ASSERT_NE(view, nullptr);
    for (UINT nId : {UINT(ID_ANIM_PATH_EDIT), UINT(ID_ANIM_PATH_DRAW)}) {
        EXPECT_NE(::GetMenuState(view, nId, MF_BYCOMMAND), UINT(-1)) << nId;
        EXPECT_TRUE(viewtest::CommandState(m_pView, nId).m_bEnabled) << nId;
    }

    CDrawObjectFrame* pShape = NewRectangle({-63500, 63500, 63500, -63500}, kBlue);
    m_pDoc->GetSlide(0)->InsertChild(pShape, nullptr, 1);
    pShape->Release();
    m_pView->GetSelection()->Select(pShape, 0, 1, 1);
    ASSERT_EQ(pShape->GetAnimObject(), nullptr);

    Command(ID_ANIM_PATH_DRAW);
    ASSERT_EQ(GetCurrentToolType(m_pView), ToolPathEdit);
    auto* pTool = dynamic_cast<CPathEditTool*>(m_pView->GetCurrentTool());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetMode(), CPathEditTool::DrawPath);
    POINT from{0, 0};
    m_pView->LPtoDP(&from);
    const HWND hView = m_pView->m_hWnd;
    testing_support::MousePress(hView, from.x, from.y);
    testing_support::MouseMoveTo(hView, from.x + 40, from.y);
    testing_support::MouseMoveTo(hView, from.x + 80, from.y + 30);
    testing_support::MouseRelease(hView, from.x + 80, from.y + 30);
    platform::WinPumpMessages();
    WAnimObject* pAnimation = pShape->GetAnimObject();
    ASSERT_NE(pAnimation, nullptr) << "the stroke made a path";
    EXPECT_EQ(pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset), 3);
    EXPECT_TRUE(viewtest::CommandState(m_pView, ID_EDIT_UNDO).m_bEnabled);

    Command(ID_ANIM_PATH_EDIT);
    pTool = dynamic_cast<CPathEditTool*>(m_pView->GetCurrentTool());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetMode(), CPathEditTool::PickNodes);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(pShape->GetAnimObject(), nullptr) << "undo takes the path away";

    // The toolbox's pick tool and its shape-edit button, clicked, give the select tool and the
    // path tool picking nodes: the same command in the animation view.
    WOrvexToolBar* pToolbox = BarFindById(kToolboxBar, MainFrame());
    ASSERT_NE(pToolbox, nullptr);
    auto clickToolbox = [&](int nCommand) {
        WToolBarItem* pItem = nullptr;
        for (int i = 0; i < pToolbox->GetItemCount() && pItem == nullptr; ++i)
            if (pToolbox->GetItem(i) != nullptr && pToolbox->GetItem(i)->GetCommandId() == nCommand)
                pItem = pToolbox->GetItem(i);
        ASSERT_NE(pItem, nullptr) << nCommand;
        CRect rect;
        pItem->GetRect(rect);
        testing_support::PassDoubleClickTime();
        testing_support::MousePress(pToolbox->m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        testing_support::MouseRelease(pToolbox->m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        platform::WinPumpMessages();
    };
    clickToolbox(kToolboxPick);
    EXPECT_NE(GetCurrentToolType(m_pView), ToolPathEdit);
    clickToolbox(ID_ANIM_PATH_EDIT);
    ASSERT_EQ(GetCurrentToolType(m_pView), ToolPathEdit);
    pTool = dynamic_cast<CPathEditTool*>(m_pView->GetCurrentTool());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetMode(), CPathEditTool::PickNodes);
}

// A preview shows the source's children with the effects its owner chose, loops back to zero
// at the end (announcing it) and plays on, and ignores clicks.
TEST_F(AnimViewTest, APreviewLoopsOverItsSourceWithTheChosenEffects)
{
    auto* pSource = new CGroupFrame;
    NewMovingSquare(pSource, POINT{0, 0}, AnimPair{508000, 0});
    CAnimPreview* pPreview = NewPreview(pSource);
    pSource->Release();
    ASSERT_NE(pPreview, nullptr);
    const POINT home{0, 0}, halfway{254000, 0};
    struct Case {
        const char* name;
        DWORD dwOptions;
        POINT shown, empty;
    };
    const Case cases[] = {
        {"motion", CAnimPreview::PreviewMotion, halfway, home},
        {"transitions only", CAnimPreview::PreviewTransitions, home, halfway},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pPreview->SetPreviewOptions(c.dwOptions);
        WTime nine;
        nine.SetFrames(9);
        pPreview->SetCurrentTime(&nine, FALSE);
        pPreview->Invalidate(FALSE);
        platform::WinPumpMessages();
        EXPECT_EQ(PagePixel(pPreview, c.shown), kBlue);
        EXPECT_NE(PagePixel(pPreview, c.empty), kBlue);
    }

    pPreview->SetPreviewOptions(CAnimPreview::PreviewMotion);
    pPreview->GoToStart();
    ASSERT_TRUE(pPreview->PlayForward());
    m_recorder.m_frames.clear();
    Ticks(18);
    EXPECT_EQ(pPreview->GetCurrentTime()->GetTotalFrames(), 18);
    // Past the end: back to zero, stopped, zero announced; the next tick plays again.
    Ticks(1);
    EXPECT_EQ(pPreview->GetCurrentTime()->GetTotalFrames(), 0);
    EXPECT_EQ(pPreview->GetPlayState(), WAnimView::Stopped);
    EXPECT_EQ(m_recorder.m_frames, std::vector<LONG>{0});
    Ticks(2);
    EXPECT_EQ(pPreview->GetPlayState(), WAnimView::PlayingForward);
    EXPECT_NE(pPreview->GetPlaybackBitmap(), nullptr);
    EXPECT_EQ(pPreview->GetCurrentTime()->GetTotalFrames(), 1);
    pPreview->Stop();
    EXPECT_EQ(pPreview->GetPlaybackBitmap(), nullptr);

    // A click on the square selects nothing.
    POINT at = home;
    pPreview->LPtoDP(&at);
    const RECT client = ClientOnScreen(pPreview->m_hWnd);
    platform::WinInjectMouseButton(VK_LBUTTON, true, client.left + at.x, client.top + at.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, client.left + at.x, client.top + at.y);
    platform::WinPumpMessages();
    EXPECT_EQ(pPreview->GetSelection()->GetChildCount(), 0);
    pPreview->DestroyWindow();
}

// An actor whose cels take turns, one a frame, without moving: a step shows the next cel.
// Selected, with a motion, it shows its path while the view stands.
TEST_F(AnimViewTest, AStepShowsTheActorsNextCelAndTheSelectedActorItsPath)
{
    auto* pActor = new WActorGroupFrame;
    const WorldRect square{-200000, 200000, 200000, -200000};
    const COLORREF kGreen = RGB(0, 255, 0);
    for (COLORREF colour : {kGreen, kBlue}) {
        CDrawObjectFrame* pCel = NewRectangle(square, colour);
        pActor->InsertChild(pCel, nullptr, 1);
        pCel->Release();
    }
    const WTime zero, second(0, 0, 1);
    pActor->SetStartTime(&zero);
    pActor->SetEndTime(&second);
    auto* pMotion = new WAnimActor(pActor);
    pActor->SetAnimObject(pMotion, 1);
    pMotion->Release();
    m_pDoc->GetSlide(0)->InsertChild(pActor, nullptr, 1);
    pActor->Release();
    m_pView->Invalidate(FALSE);
    m_pView->UpdateWindow();
    EXPECT_EQ(PagePixel(POINT{0, 0}), kGreen);
    GoTo(1);
    m_pView->UpdateWindow();
    EXPECT_EQ(PagePixel(POINT{0, 0}), kBlue);

    // The path runs from the top-left corner along the top edge and on to the right.
    pMotion->SetOffsetKey(AnimPair{0, 0}, WTime());
    pMotion->SetOffsetKey(AnimPair{1016000, 0}, second);
    POINT at{600000, 200000};
    m_pView->LPtoDP(&at);
    const RECT client = ClientOnScreen(m_pView->m_hWnd);
    const RECT near{client.left + at.x - 3, client.top + at.y - 3, client.left + at.x + 4, client.top + at.y + 4};
    for (bool bSelected : {false, true}) {
        m_pView->GetSelection()->DeselectAll(1);
        if (bSelected)
            m_pView->GetSelection()->Select(pActor, 1, 1, 1);
        m_pView->Invalidate(FALSE);
        platform::WinPumpMessages();
        EXPECT_EQ(HasPixelOf(near, RGB(255, 0, 0)), bSelected);
    }
}

// A step of the stopped view repaints the selected frame's motion path too, to its last key,
// not only where the frame was and is.
TEST_F(AnimViewTest, AStepInTheStoppedViewRepaintsTheSelectedFramesPath)
{
    CDrawObjectFrame* pShape = AddMovingSquare(POINT{-600000, 0}, AnimPair{1200000, 0});
    m_pView->UpdateWindow();
    platform::WinPumpMessages();
    GoTo(1);
    RECT update{};
    ASSERT_TRUE(::GetUpdateRect(m_pView->m_hWnd, &update, FALSE));
    WorldRect rect;
    pShape->GetRect(&rect, nullptr);
    POINT pathEnd{rect.left + 1200000, rect.top};
    m_pView->LPtoDP(&pathEnd);
    EXPECT_GE(update.right, pathEnd.x);
}

// The view's client area as it is on the screen, row by row.
std::vector<COLORREF> ClientPixels(HWND hWnd)
{
    RECT client{};
    ::GetClientRect(hWnd, &client);
    POINT origin{0, 0};
    ::ClientToScreen(hWnd, &origin);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom));
    HDC hdc = ::GetDC(nullptr);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(::GetPixel(hdc, origin.x + x, origin.y + y));
    ::ReleaseDC(nullptr, hdc);
    return pixels;
}

// Whatever moves the time of the view, played, stepped or jumped, with the moving frame
// selected: what the screen shows afterwards is what a whole repaint shows, one set of
// selection handles where the frame is now and no trail of them where it was.
TEST_F(AnimViewTest, AfterTheTimeMovesTheScreenEqualsAWholeRepaint)
{
    struct Case {
        const char* name;
        LONG nFrom;
        std::function<void()> move;
    };
    const Case cases[] = {
        {"played forwards to the end", 0,
         [this] {
             ASSERT_TRUE(m_pView->PlayForward());
             Ticks(20);
         }},
        {"played backwards to zero", 18,
         [this] {
             ASSERT_TRUE(m_pView->PlayBackward());
             Ticks(20);
         }},
        {"while it plays", 0,
         [this] {
             ASSERT_TRUE(m_pView->PlayForward());
             Ticks(7);
         }},
        {"stopped while playing", 0,
         [this] {
             ASSERT_TRUE(m_pView->PlayForward());
             Ticks(6);
             m_pView->Stop();
         }},
        {"stepped forwards", 4,
         [this] {
             for (int i = 0; i < 3; ++i) {
                 m_pView->StepForward();
                 platform::WinPumpMessages();
             }
         }},
        {"stepped backwards", 9, [this] { m_pView->StepBackward(); }},
        {"to the end", 2, [this] { m_pView->GoToEnd(); }},
        {"to the start", 12, [this] { m_pView->GoToStart(); }},
        {"told by another view", 3,
         [this] {
             WTime time;
             time.SetFrames(11);
             m_pDoc->UpdateAllViews(nullptr, WAnimView::HintCurrentTime, &time);
         }},
        {"told by another view while playing", 0,
         [this] {
             ASSERT_TRUE(m_pView->PlayForward());
             Ticks(4);
             WTime time;
             time.SetFrames(11);
             m_pDoc->UpdateAllViews(nullptr, WAnimView::HintCurrentTime, &time);
             Ticks(2);
         }},
    };
    AddMovingSquare(POINT{-254000, 127000}, AnimPair{508000, -254000});
    for (const Case& c : cases) {
        GoTo(c.nFrom);
        m_pView->Invalidate(FALSE);
        platform::WinPumpMessages();
        c.move();
        platform::WinPumpMessages();
        const std::vector<COLORREF> shown = ClientPixels(m_pView->m_hWnd);
        m_pView->Invalidate(FALSE);
        platform::WinPumpMessages();
        const std::vector<COLORREF> repainted = ClientPixels(m_pView->m_hWnd);
        ASSERT_EQ(shown.size(), repainted.size());
        size_t nDiffering = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            nDiffering += shown[i] != repainted[i] ? 1 : 0;
        EXPECT_EQ(nDiffering, 0u) << c.name;
        if (m_pView->GetPlayState() != WAnimView::Stopped)
            m_pView->Stop();
    }
}

// The status bar's time pane follows the view's time as seconds and frame, shows a new slide
// length when a frame attribute changes it, stays with the view while a preview plays, and is
// emptied when the view goes.
TEST_F(AnimViewTest, TheStatusBarShowsTheCurrentFrameAndANewSlideLength)
{
    CVistelleStatusBar* pBar = MainFrame()->GetStatusBar();
    ASSERT_NE(pBar, nullptr);
    auto shown = [&] { return std::string(static_cast<LPCSTR>(pBar->CategoryText(CVistelleStatusBar::CatAnimationFrame))); };
    struct Case {
        LONG nFrames;
        const char* text;
    } cases[] = {{3, "Time 0:03"}, {18, "Time 1:00"}, {0, "Time 0:00"}};
    for (const Case& c : cases) {
        GoTo(c.nFrames);
        EXPECT_EQ(shown(), c.text) << c.nFrames;
    }
    m_pView->StepForward();
    EXPECT_EQ(shown(), "Time 0:01");

    // Seventy seconds: the seconds go on past the first minute.
    const WTime longer(0, 1, 10);
    m_pDoc->GetSlide(0)->SetEndTime(&longer);
    m_pDoc->UpdateAllViews(nullptr, CShowView::HintFrameAttribute, m_pDoc->GetSlide(0));
    EXPECT_EQ(shown(), "Time 70:00");

    auto* pSource = new CGroupFrame;
    CAnimPreview* pPreview = NewPreview(pSource);
    pSource->Release();
    ASSERT_NE(pPreview, nullptr);
    pPreview->PlayForward();
    Ticks(3);
    pPreview->DestroyWindow();
    EXPECT_EQ(shown(), "Time 70:00");

    Command(ID_VIEW_SLIDE);
    EXPECT_EQ(shown(), "");
}

// Dragging the selected animated frame in the view moves it at the current time only: the
// frame stays where its path has it at the start.
TEST_F(AnimViewTest, DraggingAFrameMovesItAtTheCurrentTime)
{
    AddMovingSquare(POINT{0, 0}, AnimPair{508000, -254000});
    GoTo(9);
    platform::WinPumpMessages();
    ASSERT_EQ(PagePixel(POINT{254000, -127000}), kBlue);
    POINT from{254000, -127000};
    m_pView->LPtoDP(&from);
    const RECT client = ClientOnScreen(m_pView->m_hWnd);
    const int x = client.left + from.x;
    const int y = client.top + from.y;
    platform::ClockAdvance(GetDoubleClickTime() + 10);
    platform::WinInjectMouseMove(x, y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, x, y);
    platform::WinInjectMouseMove(x + 20, y);
    platform::WinInjectMouseMove(x + 60, y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, x + 60, y);
    platform::WinPumpMessages();
    POINT moved{from.x + 60, from.y};
    m_pView->DPtoLP(&moved);
    EXPECT_EQ(PagePixel(moved), kBlue);
    EXPECT_NE(PagePixel(POINT{254000, -127000}), kBlue);
    GoTo(0);
    platform::WinPumpMessages();
    EXPECT_EQ(PagePixel(POINT{0, 0}), kBlue) << "the start of the path stays";
}

// In the animation view a drag on the handles sizes or turns the frames as keys at the current
// time, but a move of the graphic editor (its drags that only move, its nudges) moves the whole
// frame, its path with it: no key is added, every time of the path is shifted, and undo puts
// the frame back.
TEST_F(AnimViewTest, AnEditorMoveShiftsTheWholePathAndAddsNoKey)
{
    const LONG kInch = 254000;
    CDrawObjectFrame* pSquare = AddMovingSquare(POINT{0, 0}, AnimPair{2 * kInch, 0});
    GoTo(9);
    const WOrientation& orientation = pSquare->GetAnimObject()->Orientation();
    const LONG nOffsetKeys = orientation.GetKeyCount(WOrientation::TrackOffset);
    const LONG nScaleKeys = orientation.GetKeyCount(WOrientation::TrackScale);
    WorldRect before;
    pSquare->GetRectAtTime(&before, nullptr);

    CPageSelectionSite site(m_pView);
    site.OffsetSelection(0, -kInch);
    WorldRect after;
    pSquare->GetRectAtTime(&after, nullptr);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top - kInch);
    EXPECT_EQ(after.bottom, before.bottom - kInch);
    EXPECT_EQ(pSquare->GetAnimObject()->Orientation().GetKeyCount(WOrientation::TrackOffset), nOffsetKeys);
    EXPECT_EQ(pSquare->GetAnimObject()->Orientation().GetKeyCount(WOrientation::TrackScale), nScaleKeys);
    struct Seen {
        LONG nFrame;
        POINT at; // where the square is seen after the move
    } const seen[] = {{0, {0, -kInch}}, {9, {kInch, -kInch}}, {18, {2 * kInch, -kInch}}};
    for (const Seen& s : seen) {
        GoTo(s.nFrame);
        platform::WinPumpMessages();
        EXPECT_EQ(PagePixel(s.at), kBlue) << "frame " << s.nFrame;
    }

    Command(ID_EDIT_UNDO);
    pSquare->GetRectAtTime(&after, nullptr);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.bottom, before.bottom);
}

// A click picks the topmost frame where the user sees it at the current time: a square that
// its animation moved or grew is picked there, in front of a large frame behind it (as a body
// frame lies behind a shape drawn over it), and its place at rest then belongs to the frame
// behind.
TEST_F(AnimViewTest, AClickPicksAnAnimatedFrameWhereItIsSeenAtTheTime)
{
    const LONG kInch = 254000;
    const AnimPair kFull{WAnimObject::kFullScale, WAnimObject::kFullScale};
    struct Case {
        const char* name;
        AnimPair offset; // at one second
        AnimPair scale;  // at one second
        LONG nFrame;
        POINT click;
        bool bSquare; // the square is picked, else the frame behind
    } cases[] = {
        {"moved, where it is seen", {2 * kInch, -kInch}, kFull, 18, {2 * kInch, -kInch}, true},
        {"moved, where it rests", {2 * kInch, -kInch}, kFull, 18, {0, 0}, false},
        {"half-way, where it is seen", {2 * kInch, -kInch}, kFull, 9, {kInch, -kInch / 2}, true},
        {"grown, outside its size at rest", {0, 0}, {2 * kFull.x, 2 * kFull.y}, 18, {kInch / 2, -kInch / 2}, true},
        {"at the start, where it rests", {2 * kInch, -kInch}, kFull, 0, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPageFrame* pSlide = m_pDoc->GetSlide(0);
        while (pSlide->GetChildCount() > 0)
            pSlide->RemoveChild(pSlide->GetChildAt(0));
        CDrawObjectFrame* pBehind = NewRectangle({-3 * kInch, 2 * kInch, 3 * kInch, -2 * kInch}, RGB(0, 255, 0));
        pSlide->InsertChild(pBehind, nullptr, 1);
        pBehind->Release();
        CDrawObjectFrame* pSquare = NewMovingSquare(pSlide, POINT{0, 0}, c.offset);
        static_cast<WAnimActor*>(pSquare->GetAnimObject())->SetScaleKey(c.scale, WTime(0, 0, 1));
        m_pView->GetSelection()->DeselectAll(1);
        GoTo(c.nFrame);
        platform::WinPumpMessages();
        ASSERT_EQ(PagePixel(c.click), c.bSquare ? kBlue : RGB(0, 255, 0));

        POINT at = c.click;
        m_pView->LPtoDP(&at);
        const RECT client = ClientOnScreen(m_pView->m_hWnd);
        platform::ClockAdvance(GetDoubleClickTime() + 10);
        platform::WinInjectMouseMove(client.left + at.x, client.top + at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, client.left + at.x, client.top + at.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, client.left + at.x, client.top + at.y);
        platform::WinPumpMessages();

        CFrameSelection* pSelection = m_pView->GetSelection();
        ASSERT_EQ(pSelection->GetChildCount(), 1);
        EXPECT_EQ(pSelection->GetChildAt(0), c.bSquare ? static_cast<CFrame*>(pSquare) : pBehind);
        pSelection->DeselectAll(1);
    }
}

} // namespace

// The grid is drawn over the page only while the view stands: a paint during playback shows the
// page without it.
TEST_F(AnimViewTest, TheGridShowsOnlyWhileTheViewStands)
{
    AddMovingSquare(POINT{-254000, 127000}, AnimPair{-63500, 0});
    m_pView->GetSelection()->DeselectAll(1);
    m_pDoc->m_bShowGrid = 1;
    GoTo(0);
    // The grid's cross at the page centre: the pixel right of the centre.
    POINT centre{0, 0};
    m_pView->LPtoDP(&centre);
    const RECT client = ClientOnScreen(m_pView->m_hWnd);
    const auto crossPixel = [&] {
        m_pView->Invalidate(FALSE);
        m_pView->UpdateWindow();
        return ScreenPixel(client.left + centre.x + 1, client.top + centre.y);
    };
    const COLORREF kGrid = 0x800000;
    EXPECT_EQ(crossPixel(), kGrid);
    ASSERT_TRUE(m_pView->PlayForward());
    Ticks(3);
    EXPECT_NE(crossPixel(), kGrid);
    Ticks(20);
    ASSERT_EQ(m_pView->GetPlayState(), WAnimView::Stopped);
    EXPECT_EQ(crossPixel(), kGrid);
}
