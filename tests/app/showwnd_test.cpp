// The full-screen slide show of the running program on the headless display and the virtual
// clock: the steps of a wipe and of a box transition on the screen, slides advancing after
// their time, waiting at a slide's end, the show flag, exits that take the slide away, a text
// built word by word, the pen and its menu commands, and Escape back to the view.
#include "apptestsupport.h"
#include "fakenativewindow.h"

#include "app/appids.h"
#include "app/showwnd.h"
#include "document/anim/animactor.h"
#include "document/anim/animtextactor.h"
#include "document/anim/masktransition.h"
#include "document/drawobjectframe.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/media/mciframe.h"
#include "document/media/soundframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "fills/fillhandle.h"
#include "objects/drawenv.h"
#include "objects/media/mediaplayer.h"
#include "objects/minidrawobject.h"
#include "objects/sound/samplecvt.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/waveplayer.h"
#include "objects/textobject.h"
#include "platform/media/mci.h"
#include "platform/media/mmsystem.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/gdi/surface.h"
#include "platform/window/window.h"
#include "tests/support/clipmaker.h"
#include "tests/support/tempdir.h"
#include "views/showview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kPen = RGB(255, 255, 0);
// The headless screen of the application tests.
constexpr int kWidth = 1024, kHeight = 768;
// A row near the bottom of the screen, below the placeholders of a new slide.
constexpr int kRow = kHeight - 20;
// The built text's box: screen pixels 320 to 704 across, 288 to 480 down.
const WorldRect kBuiltText{-508000, 254000, 508000, -254000};
constexpr RECT kBuiltTextOnScreen{320, 288, 704, 480};

class ShowWindowTest : public ShowAppTest {
protected:
    // A new presentation of three slides filled red, green and blue, each one second long.
    void MakePresentation()
    {
        ASSERT_TRUE(Start());
        Command(ID_NEW_PRESENTATION);
        auto* pView = static_cast<CShowView*>(MainFrame()->GetActiveChildView());
        ASSERT_NE(pView, nullptr);
        m_pDoc = pView->GetDocument();
        ASSERT_NE(m_pDoc, nullptr);
        while (m_pDoc->GetSlideCount() < 3)
            m_pDoc->AddFrameToGroup(new CSlideFrame, m_pDoc->GetSlideGroup(), nullptr);
        const COLORREF colours[] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            CPageFrame* pSlide = m_pDoc->GetSlide(i);
            CDrawObjectFrame* pFill = NewRectangle({0, 1000, 1000, 0}, colours[i]);
            pSlide->SetFillFrame(pFill);
            pFill->Release();
            WTime end(0, 0, 1);
            pSlide->SetEndTime(&end);
        }
        CPreferences* pSettings = m_pDoc->GetPreferences();
        pSettings->m_bAdvanceAutomatically = 1;
        pSettings->m_bLoopShow = 0;
        pSettings->m_bShowCursor = 1;
        pSettings->m_crPenColor = kPen;
        pSettings->m_nPenWidth = 6;
    }
    // Gives a slide an entry transition of the effect in four steps over one second.
    void GiveEntry(int nSlide, int nEffect, int nOption)
    {
        m_pDoc->GetSlide(nSlide)->SetTransitions(
            new WMaskTransition(nEffect, WTime(0, 0, 1), 1, 4, nOption), nullptr);
    }
    // A rectangle filled with the colour, put in front into the slide or group, which holds it.
    CDrawObjectFrame* AddRectangle(CGroupFrame* pInto, const WorldRect& rect, COLORREF colour)
    {
        CDrawObjectFrame* pShape = NewRectangle(rect, colour);
        pInto->InsertChild(pShape, nullptr, 1);
        pShape->Release();
        return pShape;
    }
    // A text on the slide from its start to one second, split into words that come in one after
    // another over the entry's frames; the slide holds it.
    WAnimTextActor* AddWords(int nSlide, const WorldRect& rect, const char* text, LONG nEntryFrames)
    {
        auto* pText = new CTextObject(rect);
        pText->SetText(text);
        auto* pFrame = new CDrawObjectFrame(pText);
        pFrame->SetRectAtTime(&rect, nullptr);
        const WTime zero, end(0, 0, 1);
        pFrame->SetStartTime(&zero);
        pFrame->SetEndTime(&end);
        m_pDoc->AddFrameToGroup(pFrame, m_pDoc->GetSlide(nSlide), nullptr);
        auto* pActor = new WAnimTextActor(nullptr, pFrame);
        pFrame->SetAnimObject(pActor, 1);
        pActor->Release();
        pActor->SetSetting(WAnimTextActor::SettingSplit, WAnimTextActor::SplitWords);
        WTime entry;
        entry.SetFrames(nEntryFrames);
        pActor->SetEntryDuration(entry);
        return pActor;
    }
    // "one two three" built word by word on the first slide, each word coming in over a third
    // of the entry's 18 frames.
    void AddBuiltText() { AddWords(0, kBuiltText, "one two three", 18)->SetBuildMode(1); }
    CScreenShowWnd* Show() const { return MainFrame()->GetShowWnd(); }
    // Lets the show clock tick n times.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            platform::ClockAdvance(CScreenShowWnd::GetTimerPeriod());
            platform::WinPumpMessages();
        }
    }
    void Key(int vk)
    {
        platform::WinInjectKey(vk, true);
        platform::WinInjectKey(vk, false);
        platform::WinPumpMessages();
    }

    // A presentation whose first slide lasts three seconds and holds a clip made to the spec
    // (full screen when asked), played by the sound driver that discards; the clip's player.
    WMCIWindowPlayer* PlaceClip(const char* name, const testing_support::ClipSpec& spec, int bFullScreen)
    {
        testing_support::SetEnv("SDL_AUDIODRIVER", "dummy");
        platform::WaveOutShutdown();
        MakePresentation();
        const WTime slideEnd(0, 0, 3);
        m_pDoc->GetSlide(0)->SetEndTime(&slideEnd);
        const std::string path = HostPath(name);
        EXPECT_EQ("", testing_support::MakeClip(path, spec));
        auto* pClip = new WMCIFrame(CString(platform::PathFromHost(path).c_str()));
        WMCIWindowPlayer* pPlayer = pClip->GetPlayer();
        EXPECT_EQ(pClip->GetEndTime()->GetTotalFrames(),
            WTime(0, 0, 0, spec.pictures * WTime::GetFrameRate() / spec.framesPerSecond).GetTotalFrames());
        pClip->SetFullScreen(bFullScreen);
        m_pDoc->GetSlide(0)->InsertChild(pClip, nullptr, 1);
        pClip->Release();
        return pPlayer;
    }
    // Starts the show and ticks until the clip plays, its device's worker reading ahead before
    // each tick as it would on a fast machine.
    void PlayClip(WMCIWindowPlayer* pPlayer)
    {
        Command(ID_RUN_SHOW);
        ASSERT_NE(Show(), nullptr);
        ASSERT_NE(pPlayer->GetDeviceId(), 0u);
        EXPECT_FALSE(pPlayer->IsPlaying());
        for (int i = 0; i < 3 && !pPlayer->IsPlaying(); ++i)
            ClipTick(pPlayer);
        ASSERT_TRUE(pPlayer->IsPlaying());
    }
    void ClipTick(WMCIWindowPlayer* pPlayer)
    {
        ASSERT_TRUE(platform::MciWaitBuffered(pPlayer->GetDeviceId(), 20000));
        Ticks(1);
    }
    void EndClipShow()
    {
        Key(VK_ESCAPE);
        testing_support::SetEnv("SDL_AUDIODRIVER", nullptr);
        platform::WaveOutShutdown();
    }

    CShowDoc* m_pDoc = nullptr;
};

// The colours at the chosen points of the screen when each transition step reached it.
struct StepSeen {
    int nSlide;
    int nStep;
    std::vector<COLORREF> colours;
};

TEST_F(ShowWindowTest, ThreeSlidesPlayTheirTransitionsAdvanceTakeThePenAndEndOnEscape)
{
    MakePresentation();
    GiveEntry(0, 1, 0);   // wipe from the left
    GiveEntry(1, 22, 0);  // box opening out
    HWND hView = MainFrame()->GetActiveChildView()->m_hWnd;

    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    ASSERT_NE(pShow, nullptr);
    EXPECT_TRUE(pShow->IsWindowVisible());
    EXPECT_EQ(pShow->GetCurrentIndex(), 0);
    std::vector<StepSeen> seen;
    const POINT points[] = {{kWidth / 10, kRow}, {kWidth / 2 + 10, kRow}, {kWidth - 100, kRow},
                            {kWidth / 2, kHeight / 2}};
    pShow->SetStepObserver([&](int nStep) {
        StepSeen step{pShow->GetCurrentIndex(), nStep, {}};
        for (POINT p : points)
            step.colours.push_back(ScreenPixel(p.x, p.y));
        seen.push_back(step);
    });

    // The first tick makes the entry transition pending, the second draws all its steps.
    Ticks(2);
    ASSERT_EQ(seen.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(seen[k].nStep, k + 1);
    // Step 2 of the wipe shows the left two fifths; the screen was white before.
    EXPECT_EQ(seen[1].colours, (std::vector<COLORREF>{kRed, kWhite, kWhite, kWhite}));
    // Step 4 shows four fifths.
    EXPECT_EQ(seen[3].colours, (std::vector<COLORREF>{kRed, kRed, kWhite, kRed}));
    // The slide then shows whole.
    EXPECT_EQ(ScreenPixel(kWidth - 10, kRow), kRed);

    // One second of 18 frames: still on the first slide at its last frame, then the next.
    Ticks(17);
    EXPECT_EQ(pShow->GetCurrentIndex(), 0);
    Ticks(1);
    EXPECT_EQ(pShow->GetCurrentIndex(), 1);
    seen.clear();
    Ticks(2);
    ASSERT_EQ(seen.size(), 4u);
    // The box opens from the centre over the red slide: at step 2 it spans the middle two
    // fifths each way, short of the bottom row.
    EXPECT_EQ(seen[1].colours, (std::vector<COLORREF>{kRed, kRed, kRed, kGreen}));
    EXPECT_EQ(seen[1].nSlide, 1);

    // The third slide has no transition: it is painted as soon as the second is over.
    Ticks(18);
    EXPECT_EQ(pShow->GetCurrentIndex(), 2);
    EXPECT_EQ(ScreenPixel(kWidth / 10, kRow), kBlue);
    EXPECT_TRUE(pShow->IsPlaying());

    // A click pauses the show and starts a stroke at the point; the drag draws it.
    platform::WinInjectMouseButton(VK_LBUTTON, true, 200, 300);
    platform::WinPumpMessages();
    EXPECT_FALSE(pShow->IsPlaying());
    for (int x = 210; x <= 400; x += 10)
        platform::WinInjectMouseMove(x, 300);
    platform::WinInjectMouseButton(VK_LBUTTON, false, 400, 300);
    platform::WinPumpMessages();
    ASSERT_EQ(pShow->GetStrokeCount(), 1);
    EXPECT_EQ(pShow->GetStroke(0)->GetColor(), kPen);
    EXPECT_EQ(pShow->GetStroke(0)->GetWidth(), 6);
    EXPECT_EQ(ScreenPixel(300, 300), kPen);
    // The stroke stays when the window is painted again; the clock stands while paused.
    const WTime before = pShow->GetSlideTime();
    pShow->Invalidate(FALSE);
    Ticks(3);
    EXPECT_EQ(ScreenPixel(300, 300), kPen);
    EXPECT_EQ(pShow->GetSlideTime().GetTotalFrames(), before.GetTotalFrames());
    // Delete wipes the strokes out.
    Key(VK_DELETE);
    EXPECT_EQ(pShow->GetStrokeCount(), 0);
    EXPECT_EQ(ScreenPixel(300, 300), kBlue);

    Key(VK_ESCAPE);
    EXPECT_FALSE(pShow->IsWindowVisible());
    EXPECT_FALSE(pShow->IsPlaying());
    EXPECT_TRUE(::IsWindowVisible(hView));
    EXPECT_EQ(MainFrame()->GetActiveChildView()->m_hWnd, hView);
    Shoot("after-escape");
    EXPECT_NE(ScreenPixel(kWidth - 10, kRow), kBlue);
}

// Painting the whole window again with nothing changed since the screen was painted whole copies
// that screen again; each change of the strokes is followed by such a repaint here, which must
// show the strokes as they are now.
TEST_F(ShowWindowTest, AWholeRepaintShowsTheStrokesAsTheyAreNow)
{
    MakePresentation();
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    ASSERT_NE(pShow, nullptr);
    Ticks(1);
    auto repaint = [&] {
        pShow->Invalidate(FALSE);
        pShow->UpdateWindow();
    };
    auto stroke = [](int y) {
        platform::WinInjectMouseButton(VK_LBUTTON, true, 200, y);
        platform::WinPumpMessages();
        for (int x = 210; x <= 400; x += 10)
            platform::WinInjectMouseMove(x, y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, 400, y);
        platform::WinPumpMessages();
    };
    // The click pauses the show and starts the first stroke.
    stroke(300);
    repaint();
    repaint();
    EXPECT_EQ(ScreenPixel(300, 300), kPen);
    EXPECT_EQ(ScreenPixel(300, 400), kRed);
    // A second stroke, drawn after the screen was painted whole.
    stroke(400);
    repaint();
    EXPECT_EQ(ScreenPixel(300, 300), kPen);
    EXPECT_EQ(ScreenPixel(300, 400), kPen);
    // Delete wipes both out.
    Key(VK_DELETE);
    repaint();
    EXPECT_EQ(ScreenPixel(300, 300), kRed);
    EXPECT_EQ(ScreenPixel(300, 400), kRed);
    Key(VK_ESCAPE);
}

TEST_F(ShowWindowTest, AnExitTransitionHidesTheSlideStepByStepOnWhite)
{
    MakePresentation();
    m_pDoc->GetSlide(0)->SetTransitions(nullptr, new WMaskTransition(1, WTime(0, 0, 1), 0, 4, 0));
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    std::vector<StepSeen> seen;
    pShow->SetStepObserver([&](int nStep) {
        seen.push_back(StepSeen{pShow->GetCurrentIndex(), nStep,
                                {ScreenPixel(kWidth / 10, kRow), ScreenPixel(kWidth / 2 + 10, kRow)}});
    });
    // Frames 1 to 18, then the tick at the end makes the exit pending and the next draws it.
    Ticks(19);
    EXPECT_TRUE(seen.empty());
    Ticks(1);
    ASSERT_EQ(seen.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(seen[k].nStep, 4 - k);
        EXPECT_EQ(seen[k].nSlide, 0);
    }
    // Four fifths, then two fifths of the slide are left, the rest white.
    EXPECT_EQ(seen[0].colours, (std::vector<COLORREF>{kRed, kRed}));
    EXPECT_EQ(seen[2].colours, (std::vector<COLORREF>{kRed, kWhite}));
    Ticks(2);
    EXPECT_EQ(pShow->GetCurrentIndex(), 1);
    Key(VK_ESCAPE);
}

// Once the exit transition has taken the red slide away, its fill does not come back: not while
// the show waits at the slide's end, also when the window is painted again, and not under the
// next slide's entry wipe, whose part still to come stays white.
TEST_F(ShowWindowTest, ASlideHiddenByItsExitTransitionStaysAway)
{
    const POINT left{kWidth / 10, kRow}, right{kWidth - 100, kRow};
    for (int bAdvance : {0, 1}) {
        SCOPED_TRACE(bAdvance ? "advancing" : "waiting");
        MakePresentation();
        m_pDoc->GetPreferences()->m_bAdvanceAutomatically = bAdvance;
        m_pDoc->GetSlide(0)->SetTransitions(nullptr, new WMaskTransition(1, WTime(0, 0, 1), 0, 4, 0));
        GiveEntry(1, 1, 0);
        Command(ID_RUN_SHOW);
        CScreenShowWnd* pShow = Show();
        std::vector<StepSeen> seen;
        pShow->SetStepObserver([&](int nStep) {
            seen.push_back(StepSeen{pShow->GetCurrentIndex(), nStep,
                                    {ScreenPixel(left.x, left.y), ScreenPixel(right.x, right.y)}});
        });
        // The exit is drawn at the 20th tick; the 21st waits or moves on.
        Ticks(21);
        ASSERT_EQ(seen.size(), 4u);
        if (!bAdvance) {
            ASSERT_TRUE(pShow->IsWaiting());
            pShow->Invalidate(FALSE);
            platform::WinPumpMessages();
            EXPECT_EQ(ScreenPixel(left.x, left.y), kWhite);
            EXPECT_EQ(ScreenPixel(right.x, right.y), kWhite);
            Key(VK_RETURN);
        }
        ASSERT_EQ(pShow->GetCurrentIndex(), 1);
        Ticks(2);
        ASSERT_EQ(seen.size(), 8u);
        EXPECT_EQ(seen[5].colours, (std::vector<COLORREF>{kGreen, kWhite}));
        Key(VK_ESCAPE);
        Command(ID_FILE_CLOSE);
    }
}

TEST_F(ShowWindowTest, ATransitionThatGivesNoMaskIsSkippedAndTheSlideShows)
{
    MakePresentation();
    // Blinds know no option 16: none of the steps has a mask.
    GiveEntry(0, 25, 16);
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    int nSteps = 0;
    pShow->SetStepObserver([&](int) { ++nSteps; });
    Ticks(2);
    EXPECT_EQ(nSteps, 0);
    EXPECT_EQ(pShow->GetSlideTime().GetTotalFrames(), 1);
    EXPECT_EQ(ScreenPixel(kWidth / 10, kRow), kRed);
    Key(VK_ESCAPE);
}

TEST_F(ShowWindowTest, TheScreenSaverIsOffDuringTheShowAndBackOnlyWhenItWasOn)
{
    MakePresentation();
    BOOL bBefore = FALSE;
    ::SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &bBefore, 0);
    for (BOOL bWasActive : {TRUE, FALSE}) {
        ::SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, bWasActive, nullptr, 0);
        Command(ID_RUN_SHOW);
        BOOL bActive = TRUE;
        ::SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &bActive, 0);
        EXPECT_FALSE(bActive);
        Key(VK_ESCAPE);
        ::SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &bActive, 0);
        EXPECT_EQ(bActive, bWasActive);
    }
    ::SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, bBefore, nullptr, 0);
}

TEST_F(ShowWindowTest, AnObjectAnimatedAlongAPathIsAtThePathsPositionsFrameByFrame)
{
    MakePresentation();
    // A white square of one inch at the page centre, moving three inches right and one down
    // over the slide's second.
    CDrawObjectFrame* pShape =
        AddRectangle(m_pDoc->GetSlide(0), {-127000, 127000, 127000, -127000}, kWhite);
    auto* pActor = new WAnimActor(pShape);
    pShape->SetAnimObject(pActor, 1);
    pActor->Release();
    pActor->SetOffsetKey(AnimPair{762000, -254000}, WTime(0, 0, 1));

    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    // The page is mapped onto the screen at its centre (512, 384), an inch of it on 96 pixels.
    // The square's centre at frame f of 18 lies f/18 of the way.
    struct Case {
        int nFrame;
        int x, y;
    } cases[] = {{0, 512, 384}, {9, 656, 432}, {18, 800, 480}};
    int nDone = 0;
    for (const Case& c : cases) {
        Ticks(c.nFrame - nDone);
        nDone = c.nFrame;
        SCOPED_TRACE(c.nFrame);
        EXPECT_EQ(pShow->GetSlideTime().GetTotalFrames(), c.nFrame);
        EXPECT_EQ(ScreenPixel(c.x, c.y), kWhite);
        EXPECT_EQ(ScreenPixel(c.x - 40, c.y - 40), kWhite);
        EXPECT_EQ(ScreenPixel(c.x + 40, c.y + 40), kWhite);
        EXPECT_EQ(ScreenPixel(c.x - 60, c.y), kRed);
        EXPECT_EQ(ScreenPixel(c.x + 60, c.y), kRed);
        EXPECT_EQ(ScreenPixel(c.x, c.y + 60), kRed);
    }
    Key(VK_ESCAPE);
}

// An object's entry wipe in the show, for a shape drawn from its own snapshot (on the red
// first slide) and for a group drawn from the group's (on the green second one): each step
// shows one more fifth of the object's pixels from the left over the slide, and after the
// transition the whole object shows.
TEST_F(ShowWindowTest, AnObjectsEntryTransitionShowsItsPixelsStepByStep)
{
    MakePresentation();
    // Four inches by two at the page centre: screen pixels 320 to 704 across, 288 to 480 down;
    // each fifth is 76.8 pixels wide.
    const WorldRect box = {-508000, 254000, 508000, -254000};
    const WTime zero, end(0, 0, 2);
    for (int i = 0; i < 2; ++i) {
        CPageFrame* pSlide = m_pDoc->GetSlide(i);
        pSlide->SetEndTime(&end);
        CFrame* pObject;
        if (i == 1) {
            auto* pGroup = new CGroupFrame;
            AddRectangle(pGroup, box, kBlue);
            pSlide->InsertChild(pGroup, nullptr, 1);
            pGroup->Release();
            pObject = pGroup;
        } else {
            pObject = AddRectangle(pSlide, box, kBlue);
        }
        pObject->SetStartTime(&zero);
        pObject->SetEndTime(&end);
        pObject->SetTransitions(new WMaskTransition(1, WTime(0, 0, 1), 1, 4, 0), nullptr);
    }
    const int columns[] = {330, 420, 650};
    const int nRow = 384;
    // Over 18 frames in four steps, step k shows from frame 4.5 (k - 1) on; the object shows
    // nothing at frame 0 and whole once the second is over.
    struct Step {
        int nFrame;
        std::vector<bool> shown;
    };
    const Step steps[] = {
        {0, {false, false, false}}, {1, {true, false, false}}, {5, {true, true, false}},
        {14, {true, true, false}},  {19, {true, true, true}},
    };

    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 1 ? "group" : "shape");
        const COLORREF slide = i == 1 ? kGreen : kRed;
        ASSERT_EQ(pShow->GetCurrentIndex(), i);
        int nDone = 0;
        for (const Step& step : steps) {
            Ticks(step.nFrame - nDone);
            nDone = step.nFrame;
            SCOPED_TRACE(step.nFrame);
            ASSERT_EQ(pShow->GetSlideTime().GetTotalFrames(), step.nFrame);
            std::vector<COLORREF> seen, expected;
            for (size_t k = 0; k < 3; ++k) {
                seen.push_back(ScreenPixel(columns[k], nRow));
                expected.push_back(step.shown[k] ? kBlue : slide);
            }
            EXPECT_EQ(seen, expected);
            // Outside the object the slide shows.
            EXPECT_EQ(ScreenPixel(300, nRow), slide);
            EXPECT_EQ(ScreenPixel(720, nRow), slide);
        }
        // On to the next slide after the two seconds.
        Ticks(36 - nDone + 1);
    }
    Key(VK_ESCAPE);
}

// A text built word by word: the show pauses before the first word, also when the slide comes
// in through an entry transition, and Space lets the words come one at a time, pausing after
// each has arrived (a word takes a third of the entry's 18 frames).
TEST_F(ShowWindowTest, ABuiltTextPausesTheShowBeforeEachWord)
{
    const struct {
        const char* name;
        bool bEntry, bIdle;
    } cases[] = {
        {"without a transition", false, false},
        {"with an entry transition", true, false},
        // The slide is drawn for its transition between the two ticks: the pause waits for the
        // transition's step, where drawing the slide then would have asked for it.
        {"with an entry transition drawn between frames", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool bEntry = c.bEntry;
        MakePresentation();
        AddBuiltText();
        if (bEntry)
            GiveEntry(0, 1, 0);

        Command(ID_RUN_SHOW);
        CScreenShowWnd* pShow = Show();
        // The transition is made pending and drawn by the first two ticks.
        if (bEntry) {
            Ticks(1);
            if (c.bIdle) {
                AfxGetApp()->OnIdle(0);
                EXPECT_TRUE(pShow->IsPlaying());
            }
            Ticks(1);
        }
        EXPECT_FALSE(pShow->IsPlaying());
        EXPECT_LE(pShow->GetSlideTime().GetTotalFrames(), 1);
        // Each pause comes as the word arrives home, at frames 6, 12 and 18.
        for (int nWord = 1; nWord <= 3; ++nWord) {
            SCOPED_TRACE(nWord);
            Key(VK_SPACE);
            EXPECT_TRUE(pShow->IsPlaying());
            for (int i = 0; i < 8 && pShow->IsPlaying(); ++i)
                Ticks(1);
            EXPECT_FALSE(pShow->IsPlaying());
            EXPECT_EQ(pShow->GetSlideTime().GetTotalFrames(), 6 * nWord);
        }
        Key(VK_ESCAPE);
        Command(ID_FILE_CLOSE);
    }
}

// While the show waits for the next word, painting the whole window again (uncovered, say)
// shows the words that have arrived, not the slide without them, and the build goes on from
// where it waited: each word still arrives and pauses at the frame it would have.
TEST_F(ShowWindowTest, ARepaintWhileABuiltTextWaitsShowsTheWordsSoFar)
{
    MakePresentation();
    AddBuiltText();
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    ASSERT_NE(pShow, nullptr);
    auto box = [] {
        std::vector<COLORREF> pixels;
        HDC hdc = ::GetDC(nullptr);
        for (int y = kBuiltTextOnScreen.top; y < kBuiltTextOnScreen.bottom; ++y)
            for (int x = kBuiltTextOnScreen.left; x < kBuiltTextOnScreen.right; ++x)
                pixels.push_back(::GetPixel(hdc, x, y));
        ::ReleaseDC(nullptr, hdc);
        return pixels;
    };
    auto ink = [](const std::vector<COLORREF>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) { return c != kRed; });
    };
    std::vector<COLORREF> last;
    for (int nWord = 0; nWord <= 3; ++nWord) {
        SCOPED_TRACE(nWord);
        if (nWord > 0) {
            Key(VK_SPACE);
            for (int i = 0; i < 8 && pShow->IsPlaying(); ++i)
                Ticks(1);
        }
        ASSERT_FALSE(pShow->IsPlaying());
        const LONG nFrame = pShow->GetSlideTime().GetTotalFrames();
        const std::vector<COLORREF> before = box();
        // Before the first word the box holds no ink; each word arrives at its frame and adds
        // some.
        if (nWord == 0) {
            EXPECT_EQ(ink(before), 0);
        } else {
            EXPECT_EQ(nFrame, 6 * nWord);
            EXPECT_GT(ink(before), ink(last));
        }
        for (int nRepaint = 0; nRepaint < 2; ++nRepaint) {
            pShow->Invalidate(FALSE);
            pShow->UpdateWindow();
            EXPECT_TRUE(box() == before) << "repaint " << nRepaint;
        }
        EXPECT_FALSE(pShow->IsPlaying());
        EXPECT_EQ(pShow->GetSlideTime().GetTotalFrames(), nFrame);
        last = before;
    }
    Key(VK_ESCAPE);
}

TEST_F(ShowWindowTest, OnADesktopTheShowCoversTheWholeDisplayAndTheWindowComesBackAfterwards)
{
    constexpr int kDisplayWidth = 1280, kDisplayHeight = 960;
    FakeNativeWindow native(kDisplayWidth, kDisplayHeight);
    MakePresentation();
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    ASSERT_NE(pShow, nullptr);
    EXPECT_TRUE(native.IsFullScreen());
    const RECT shown = WindowOnScreen(pShow->m_hWnd), display{0, 0, kDisplayWidth, kDisplayHeight};
    EXPECT_TRUE(::EqualRect(&shown, &display));
    Ticks(1);
    Shoot("full-screen");
    // The slide is drawn at the display's size: its fill reaches the far corner.
    EXPECT_EQ(ScreenPixel(kDisplayWidth - 10, kDisplayHeight - 20), kRed);

    Key(VK_ESCAPE);
    EXPECT_FALSE(pShow->IsWindowVisible());
    EXPECT_FALSE(native.IsFullScreen());
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), kWidth);
    EXPECT_EQ(::GetSystemMetrics(SM_CYSCREEN), kHeight);
    // The maximised main frame fills the screen again.
    const RECT frame = WindowOnScreen(MainFrame()->m_hWnd);
    EXPECT_LE(frame.right, kWidth + ::GetSystemMetrics(SM_CXFRAME));
    EXPECT_GE(frame.right, kWidth);

    // A second show covers the display again, at the same size.
    Command(ID_RUN_SHOW);
    EXPECT_TRUE(native.IsFullScreen());
    Ticks(1);
    EXPECT_EQ(ScreenPixel(kDisplayWidth - 10, kDisplayHeight - 20), kRed);
    Key(VK_ESCAPE);
}

TEST_F(ShowWindowTest, ARightClickAdvancesAndAfterALeftClickResumes)
{
    MakePresentation();
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    ASSERT_NE(pShow, nullptr);
    const auto click = [](int nButton) {
        platform::WinInjectMouseButton(nButton, true, 200, 300);
        platform::WinInjectMouseButton(nButton, false, 200, 300);
        platform::WinPumpMessages();
    };
    click(VK_RBUTTON);
    EXPECT_EQ(pShow->GetCurrentIndex(), 1);
    EXPECT_EQ(ScreenPixel(kWidth / 10, kRow), kGreen);
    // A left click pauses and arms the pen; the right click then resumes the slide.
    click(VK_LBUTTON);
    EXPECT_FALSE(pShow->IsPlaying());
    click(VK_RBUTTON);
    EXPECT_TRUE(pShow->IsPlaying());
    EXPECT_EQ(pShow->GetCurrentIndex(), 1);
    click(VK_RBUTTON);
    EXPECT_EQ(pShow->GetCurrentIndex(), 2);
    // After the last slide it ends, as Enter does.
    click(VK_RBUTTON);
    EXPECT_FALSE(pShow->IsWindowVisible());
}

TEST_F(ShowWindowTest, TheShowStartsAtTheFirstShownSlideAndEndsAfterTheLast)
{
    MakePresentation();
    m_pDoc->GetSlide(0)->SetOptionFlag(0);
    m_pDoc->GetSlide(1)->SetOptionFlag(0);
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    Shoot("debug");
    EXPECT_EQ(pShow->GetCurrentIndex(), 2);
    // The show clock starts at the sum of the earlier slides' lengths.
    EXPECT_EQ(pShow->GetShowTime().GetTotalFrames(), 2 * 18);
    EXPECT_FALSE(pShow->NextSlide());
    EXPECT_EQ(pShow->GetCurrentIndex(), 2);
    // Enter at the last slide without loop-show ends the show.
    Key(VK_RETURN);
    EXPECT_FALSE(pShow->IsWindowVisible());
}

TEST_F(ShowWindowTest, WithoutAutomaticAdvanceASlideWaitsAtItsEndForEnter)
{
    MakePresentation();
    m_pDoc->GetPreferences()->m_bAdvanceAutomatically = 0;
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    Ticks(30);
    EXPECT_EQ(pShow->GetCurrentIndex(), 0);
    EXPECT_TRUE(pShow->IsWaiting());
    EXPECT_FALSE(pShow->IsPlaying());
    EXPECT_EQ(pShow->GetSlideTime().GetTotalFrames(), 18);
    Key(VK_RETURN);
    EXPECT_EQ(pShow->GetCurrentIndex(), 1);
    EXPECT_TRUE(pShow->IsPlaying());
    EXPECT_FALSE(pShow->IsWaiting());
}

TEST_F(ShowWindowTest, LoopShowReturnsToTheFirstSlideAfterTheLast)
{
    MakePresentation();
    m_pDoc->GetPreferences()->m_bLoopShow = 1;
    m_pDoc->GetSlide(0)->SetOptionFlag(0);
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    EXPECT_EQ(pShow->GetCurrentIndex(), 1);
    Ticks(20);
    EXPECT_EQ(pShow->GetCurrentIndex(), 2);
    Ticks(20);
    // Slide 0 comes back although it lacks the show flag.
    EXPECT_EQ(pShow->GetCurrentIndex(), 0);
    EXPECT_TRUE(pShow->IsWindowVisible());
    Key(VK_ESCAPE);
}

// Between frames (the program's idle time) the show builds the pictures of the slide that comes
// next, the first again when it loops; a slide prepared but not entered gives them back when the
// show ends.
TEST_F(ShowWindowTest, TheNextSlidesPicturesAreBuiltBetweenFramesAndGivenBackUnlessEntered)
{
    MakePresentation();
    m_pDoc->GetPreferences()->m_bLoopShow = 1;
    std::vector<CFrame*> shapes;
    for (int i = 0; i < 3; ++i)
        shapes.push_back(AddRectangle(m_pDoc->GetSlide(i), {-254000, 254000, 254000, -254000}, kWhite));
    auto pictures = [&] {
        std::vector<bool> built;
        for (CFrame* pShape : shapes)
            built.push_back(pShape->GetSnapshot() != nullptr);
        return built;
    };
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    ASSERT_NE(pShow, nullptr);
    EXPECT_EQ(pictures(), (std::vector<bool>{true, false, false}));
    AfxGetApp()->OnIdle(0);
    EXPECT_EQ(pictures(), (std::vector<bool>{true, true, false}));
    // Once is enough: a second idle pass changes nothing.
    EXPECT_FALSE(pShow->PrepareNextSlide());
    Ticks(20);
    ASSERT_EQ(pShow->GetCurrentIndex(), 1);
    // The slide left gave its pictures back, as before.
    EXPECT_EQ(pictures(), (std::vector<bool>{false, true, false}));
    AfxGetApp()->OnIdle(0);
    EXPECT_EQ(pictures(), (std::vector<bool>{false, true, true}));
    Ticks(20);
    ASSERT_EQ(pShow->GetCurrentIndex(), 2);
    AfxGetApp()->OnIdle(0);
    EXPECT_EQ(pictures(), (std::vector<bool>{true, false, true}));
    Key(VK_ESCAPE);
    EXPECT_FALSE(pShow->IsWindowVisible());
    // The current slide keeps its pictures as it did; the first, never entered, has none.
    EXPECT_EQ(pictures(), (std::vector<bool>{false, false, true}));
}

// A show whose slides come in prepared between frames (their pictures, then the slide drawn for
// its entry transition before the transition's first step) shows, frame by frame, the same
// screen as one that builds each slide's pictures as the slide starts and draws it in the first
// step: shapes behind a wipe, an object group coming in through its own transition, a picture
// behind a box and words flying in, taken away by a wipe, over a loop back to the first slide.
TEST_F(ShowWindowTest, PreparedSlidesShowTheSamePixelsAsSlidesBuiltOnEntry)
{
    MakePresentation();
    m_pDoc->GetPreferences()->m_bLoopShow = 1;
    GiveEntry(0, 1, 0);
    GiveEntry(1, 22, 0);
    m_pDoc->GetSlide(2)->SetTransitions(nullptr, new WMaskTransition(1, WTime(0, 0, 1), 0, 4, 0));
    const WTime zero, end(0, 0, 1);
    // Shapes that leave corners of their rectangles showing the slide.
    const int kinds[] = {CMiniDrawObject::ShapeRect, CMiniDrawObject::ShapeEllipse, CMiniDrawObject::ShapeStar,
                         CMiniDrawObject::ShapeRoundRect};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 4; ++k) {
            const LONG left = -1270000 + k * 600000;
            const WorldRect at{left, 900000, left + 400000, 500000};
            CDrawObjectFrame* pShape = AddRectangle(m_pDoc->GetSlide(i), at, RGB(40 * k, 200, 90 * i));
            auto* pContent = new CMiniDrawObject(kinds[k], at);
            pContent->SetFill(WFillHandle::WFillHandleCopy(*pShape->GetContent()->GetFill()));
            pShape->SetContent(pContent);
        }
    }
    auto* pGroup = new CGroupFrame;
    AddRectangle(pGroup, {-508000, 254000, 508000, -254000}, kBlue);
    m_pDoc->GetSlide(1)->InsertChild(pGroup, nullptr, 1);
    pGroup->Release();
    pGroup->SetStartTime(&zero);
    pGroup->SetEndTime(&end);
    pGroup->SetTransitions(new WMaskTransition(1, WTime(0, 0, 1), 1, 4, 0), nullptr);
    AddWords(2, {-1016000, -100000, 1016000, -600000}, "Words that fly in one after another", 12)
        ->SetSetting(WAnimTextActor::SettingEntryMotion, WAnimTextActor::TextMotionDecelerate);

    // One value for the whole screen after each tick and after each step of a transition.
    auto screenPrint = [] {
        const platform::Surface& screen = *platform::WinScreenSurface();
        uint64_t h = 1469598103934665603ULL;
        for (int y = 0; y < screen.height(); ++y) {
            const uint8_t* p = screen.row(y);
            for (int x = 0; x < screen.width() * 4; ++x)
                h = (h ^ p[x]) * 1099511628211ULL;
        }
        return h;
    };
    std::vector<uint64_t> runs[2];
    for (bool bIdle : {false, true}) {
        SCOPED_TRACE(bIdle ? "prepared between frames" : "built on entry");
        Command(ID_RUN_SHOW);
        CScreenShowWnd* pShow = Show();
        ASSERT_NE(pShow, nullptr);
        pShow->SetStepObserver([&](int) { runs[bIdle].push_back(screenPrint()); });
        // The first tick only makes the entry transition pending: the screen still shows what
        // the show covers, which differs between the runs.
        Ticks(1);
        for (int i = 0; i < 64; ++i) {
            if (bIdle)
                AfxGetApp()->OnIdle(0);
            Ticks(1);
            runs[bIdle].push_back(screenPrint());
        }
        EXPECT_EQ(pShow->GetCurrentIndex(), 0);
        Key(VK_ESCAPE);
        pShow->SetStepObserver(nullptr);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(ShowWindowTest, TheCurrentSlideAlonePlaysOnceAndEnds)
{
    MakePresentation();
    m_pDoc->SelectSlide(1);
    Command(ID_RUN_CURRENT_SLIDE);
    CScreenShowWnd* pShow = Show();
    EXPECT_EQ(pShow->GetCurrentIndex(), 1);
    Ticks(18);
    EXPECT_TRUE(pShow->IsWindowVisible());
    Ticks(1);
    EXPECT_FALSE(pShow->IsWindowVisible());
}

// A frame of the sound group that keeps the events it gets and whether the environment asked it
// to build snapshots then.
class EventRecorder : public CFrame {
public:
    int OnAnimEvent(int nEvent, CDrawEnv* pEnv) override
    {
        m_events.push_back(nEvent);
        m_building.push_back(pEnv && (pEnv->m_nFlags & CDrawEnv::BuildSnapshots) != 0);
        return 1;
    }
    std::vector<int> m_events;
    std::vector<bool> m_building;
};

// With a wave output device the presentation's sounds hear of the show's start and end, without
// the environment's snapshot building; the slides keep building theirs.
TEST_F(ShowWindowTest, TheSoundsHearTheShowStartAndEnd)
{
    MakePresentation();
    auto* pSounds = new EventRecorder;
    m_pDoc->GetSoundGroup()->InsertChild(pSounds, nullptr, 1);
    pSounds->Release();
    Command(ID_RUN_CURRENT_SLIDE);
    CScreenShowWnd* pShow = Show();
    ASSERT_NE(pShow, nullptr);
    Ticks(19);
    EXPECT_FALSE(pShow->IsWindowVisible());
    EXPECT_EQ(pSounds->m_events, (std::vector<int>{CFrame::AnimEventStart, CFrame::AnimEventStop}));
    EXPECT_EQ(pSounds->m_building, (std::vector<bool>{false, false}));
}

// The document counts as playing while the show runs, not while it pauses, and no longer once
// the show has ended.
TEST_F(ShowWindowTest, TheDocumentPlaysWhileTheShowRuns)
{
    MakePresentation();
    EXPECT_FALSE(m_pDoc->IsPlaying());
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    ASSERT_NE(pShow, nullptr);
    EXPECT_TRUE(m_pDoc->IsPlaying());
    pShow->Pause(0);
    EXPECT_FALSE(m_pDoc->IsPlaying());
    pShow->Resume();
    EXPECT_TRUE(m_pDoc->IsPlaying());
    // Moving on leaves the old slide and starts the next.
    EXPECT_TRUE(pShow->NextSlide());
    EXPECT_TRUE(m_pDoc->IsPlaying());
    Key(VK_ESCAPE);
    EXPECT_FALSE(pShow->IsWindowVisible());
    EXPECT_FALSE(m_pDoc->IsPlaying());
}

// A sound on the first slide is heard while the show runs: the show marks the presentation as
// playing and its clock starts the sound. SDL's file-writing audio driver keeps what the device
// played: the wave's samples converted to the output's format.
TEST_F(ShowWindowTest, ASoundOnTheShownSlideIsHeard)
{
    SndShutdown();
    platform::WaveOutShutdown();
    const std::string audioFile = HostPath("played.raw");
    testing_support::SetEnv("SDL_AUDIODRIVER", "disk");
    testing_support::SetEnv("SDL_DISKAUDIOFILE", audioFile.c_str());
    testing_support::SetEnv("SDL_DISKAUDIODELAY", "0");
    MakePresentation();
    // Half a second of 16-bit stereo at 22050 samples per second.
    std::string samples;
    for (int i = 0; i < 11025; ++i) {
        const int left = (i * 977) % 50000 - 25000, right = 15000 - (i * 311) % 30000;
        for (int v : {left, right})
            samples += {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    }
    testing_support::WriteHostFile(HostPath("chime.wav"), testing_support::WaveFileBytes(16, 2, 22050, samples));
    auto* pSound = new WWaveObject(CString(platform::PathFromHost(HostPath("chime.wav")).c_str()), 0, 0, 0);
    auto* pFrame = new WSoundObjectFrame(pSound, nullptr);
    const WTime start(0, 0, 0), end(0, 0, 1);
    pFrame->SetStartTime(&start);
    pFrame->SetEndTime(&end);
    m_pDoc->GetSlide(0)->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();

    Command(ID_RUN_SHOW);
    ASSERT_NE(Show(), nullptr);
    Ticks(2);
    EXPECT_EQ(SND_STATE_PLAYING, pSound->GetState());
    for (int i = 0; i < 100 && pSound->GetState() == SND_STATE_PLAYING; ++i)
        Ticks(1);
    EXPECT_EQ(SND_STATE_STOPPED, pSound->GetState());
    const WaveFormatInfo target = SndOutputPlayer().GetFormat();
    Key(VK_ESCAPE);
    SndShutdown();
    platform::WaveOutShutdown();
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"})
        testing_support::SetEnv(name, nullptr);

    std::string expected(samples.size(), '\0');
    expected.resize(SndConvertSamples(reinterpret_cast<const BYTE*>(samples.data()),
        reinterpret_cast<BYTE*>(expected.data()), static_cast<DWORD>(samples.size()), WaveFormatInfo(16, 2, 22050),
        target, SoundChannelPair{100, 1}, SoundChannelPair{100, 2}));
    ASSERT_FALSE(expected.empty());
    // The device's silence comes before the sound: 0x80 for 8 bits, 0 for 16.
    const std::string played = testing_support::ReadHostFile(audioFile);
    const size_t first = played.find_first_not_of(target.bits == 8 ? '\x80' : '\0');
    ASSERT_NE(std::string::npos, first);
    ASSERT_GE(played.size() - first, expected.size());
    EXPECT_EQ(expected, played.substr(first, expected.size()));
}

// A video clip on the first slide: its device opens as the show starts, the clip starts on the
// tick that leaves its start time, its window shows each picture at the clip's time, and at
// its end time (its length, converted from the clip's ten pictures a second to the show's
// frames) it stops and closes.
TEST_F(ShowWindowTest, AVideoClipOnTheSlidePlaysItsPicturesAndStopsAtItsEnd)
{
    testing_support::ClipSpec spec;
    spec.soundRate = 8000;
    WMCIWindowPlayer* pPlayer = PlaceClip("talk.avi", spec, 0);
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayClip(pPlayer));
    const DWORD started = GetTickCount();
    const RECT place = WindowOnScreen(pPlayer->GetOwnWindow());
    ASSERT_LT(place.left, place.right);
    const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
    for (DWORD t : {250u, 1000u, 1700u}) {
        while (GetTickCount() - started < t)
            ClipTick(pPlayer);
        const DWORD elapsed = GetTickCount() - started;
        SCOPED_TRACE(elapsed);
        const testing_support::ClipRgb want = testing_support::ClipPictureColour(static_cast<int>(elapsed / 100));
        const COLORREF got = ScreenPixel(x, y);
        EXPECT_NEAR(want.r, GetRValue(got), 6);
        EXPECT_NEAR(want.g, GetGValue(got), 6);
        EXPECT_NEAR(want.b, GetBValue(got), 6);
    }
    // The end time passes: the clip stops, its device closes and its window goes.
    while (GetTickCount() - started < 2300)
        Ticks(1);
    EXPECT_TRUE(pPlayer->IsStopped());
    EXPECT_EQ(pPlayer->GetDeviceId(), 0u);
    EXPECT_EQ(pPlayer->GetOwnWindow(), nullptr);
    EndClipShow();
}

// A clip set to play full screen fills the screen keeping its proportions, over the show: a
// picture twice as wide as high lies across the middle, between black bars above and below.
TEST_F(ShowWindowTest, AFullScreenClipKeepsItsProportionsBetweenBlackBars)
{
    testing_support::ClipSpec spec;
    spec.width = 64;
    spec.height = 32;
    WMCIWindowPlayer* pPlayer = PlaceClip("wide.avi", spec, 1);
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayClip(pPlayer));
    ClipTick(pPlayer);
    const RECT show = WindowOnScreen(Show()->GetSafeHwnd());
    const int width = show.right - show.left, height = show.bottom - show.top;
    ASSERT_GT(height, width / 2);
    // The picture is the screen's width wide and half of it high, centred.
    const int top = show.top + (height - width / 2) / 2, bottom = top + width / 2;
    const int x = (show.left + show.right) / 2;
    const testing_support::ClipRgb want = testing_support::ClipPictureColour(0);
    for (int y : {top + 2, (top + bottom) / 2, bottom - 3}) {
        SCOPED_TRACE(y);
        const COLORREF got = ScreenPixel(x, y);
        EXPECT_NEAR(want.r, GetRValue(got), 6);
        EXPECT_NEAR(want.g, GetGValue(got), 6);
        EXPECT_NEAR(want.b, GetBValue(got), 6);
    }
    for (int y : {show.top + 1, top - 2, bottom + 1, show.bottom - 2})
        EXPECT_EQ(ScreenPixel(x, y), RGB(0, 0, 0)) << y;
    EndClipShow();
}

TEST_F(ShowWindowTest, NavigationKeysMoveBetweenShownSlides)
{
    MakePresentation();
    m_pDoc->GetSlide(1)->SetOptionFlag(0);
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    struct Case {
        int vk;
        int nIndex;
    } cases[] = {{VK_NEXT, 2}, {VK_PRIOR, 0}, {VK_END, 2}, {VK_HOME, 0}, {VK_RIGHT, 2}, {VK_LEFT, 0}};
    for (const Case& c : cases) {
        Key(c.vk);
        EXPECT_EQ(pShow->GetCurrentIndex(), c.nIndex) << "key " << c.vk;
    }
    // Pause and F2 stop and start the clock.
    Key(VK_F2);
    EXPECT_FALSE(pShow->IsPlaying());
    Key(VK_PAUSE);
    EXPECT_TRUE(pShow->IsPlaying());
    Key(VK_ESCAPE);
}

TEST_F(ShowWindowTest, PenMenuCommandsStoreDisplayableColoursAndTheWidths)
{
    MakePresentation();
    Command(ID_RUN_SHOW);
    CScreenShowWnd* pShow = Show();
    pShow->SendMessage(WM_COMMAND, CScreenShowWnd::ID_PEN_COLOR_FIRST + 5, 0);
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF expected = ::GetNearestColor(hScreen, PALETTEINDEX(5));
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(pShow->GetPenColor(), expected);
    EXPECT_EQ(expected >> 24, 0u);
    EXPECT_EQ(m_pDoc->GetPreferences()->m_crPenColor, expected);
    pShow->SendMessage(WM_COMMAND, CScreenShowWnd::ID_PEN_WIDTH_FIRST + 2, 0);
    EXPECT_EQ(pShow->GetPenWidth(), 10);
    EXPECT_EQ(m_pDoc->GetPreferences()->m_nPenWidth, 10);
    Key(VK_ESCAPE);
}

} // namespace
