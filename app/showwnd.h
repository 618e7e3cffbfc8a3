// CScreenShowWnd: plays a presentation on the whole screen. The main frame makes it on the
// first run of a show and hands it the active presentation on every run. A window timer steps
// the slide clock and the show clock one frame per tick; each slide's entry and exit
// transitions are drawn step by step through their masks; at the end of a slide the show
// advances, or waits for the presenter, and after the last slide it loops or ends. Keys and
// mouse buttons navigate, and while the show is paused the presenter draws pen strokes over
// the slide. Every frame is composed in an off-screen screen image and then copied to the
// window, so nothing flickers.
//
// CPenStroke: one stroke of the presenter's pen.
// CPenColorMenu, CPenWidthMenu: the owner-drawn pen pop-ups of the corner button.
#pragma once

#include "foundation/wtime.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/wnd.h"

#include <functional>
#include <memory>
#include <vector>

class CDocument;
class CDrawEnv;
class CFrame;
class CPageFrame;
class CPreferences;
class CRenderContext;
class CShowDoc;
class WBitmapObject;
class WTransition;

class CPenStroke {
public:
    CPenStroke(int nWidth, COLORREF crColor, POINT pt);
    void AddPoint(POINT pt);
    // A solid pen of the stroke's width and colour through its points.
    void Draw(HDC hdc) const;

    int GetWidth() const { return m_nWidth; }
    COLORREF GetColor() const { return m_crColor; }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    POINT GetPoint(int i) const;

private:
    int m_nWidth;
    COLORREF m_crColor;
    // x in the low 16 bits, y in the high 16 bits.
    std::vector<DWORD> m_points;
};

// Sixteen colour cells (palette indexes 0 to 15) in four columns.
class CPenColorMenu : public CMenu {
public:
    CPenColorMenu();
};

// Three dots of the pen widths 2, 6 and 10.
class CPenWidthMenu : public CMenu {
public:
    CPenWidthMenu();
};

// The owner-drawn items of the two pen menus, for the windows that show them (WM_MEASUREITEM
// and WM_DRAWITEM of a menu; other items are left alone).
void PenMenuMeasureItem(LPMEASUREITEMSTRUCT lpMeasure);
void PenMenuDrawItem(LPDRAWITEMSTRUCT lpDraw);

class CScreenShowWnd : public CWnd {
public:
    // The window timer of the show clock.
    enum : UINT { ID_SHOW_TIMER = 42 };
    // Commands of the pen pop-ups: sixteen colours, then three widths.
    enum : UINT {
        ID_PEN_COLOR_FIRST = 0x7000,
        ID_PEN_COLOR_LAST = 0x700F,
        ID_PEN_WIDTH_FIRST = 0x7010,
        ID_PEN_WIDTH_LAST = 0x7012,
    };
    // Resources: the names of the two pen pop-ups and the corner button's picture.
    enum : UINT { IDS_PEN_COLORS = 181, IDS_PEN_WIDTHS = 182, IDB_CORNER_BUTTON = 553 };
    // Media events handed to the frames.
    enum MediaEvent { MediaStart, MediaLeave, MediaStop, MediaPause, MediaResume, MediaAdvance };

    // Makes the hidden full-screen pop-up window, the clocks and the pen menus.
    CScreenShowWnd();
    ~CScreenShowWnd() override;
    CScreenShowWnd(const CScreenShowWnd&) = delete;
    CScreenShowWnd& operator=(const CScreenShowWnd&) = delete;

    // Shows the presentation from its first slide with the show flag; nothing without a
    // document or without such a slide. Returns 0.
    int StartShow(CShowDoc* pDoc);
    // Plays the document's current slide alone (once, or again and again with loop-show).
    int StartFromCurrent(CShowDoc* pDoc);

    // Stops the clock and arms the pen (or not) until Resume.
    void Pause(int bPenArmed);
    void Resume();
    // Stops the clock, hides the window and gives back cursor and screen saver.
    void EndShow();
    // The document is leaving the program: a show of it ends, and the window forgets it and
    // its slides without touching them again (their owner may be half destroyed already).
    void ForgetDocument(const CDocument* pDoc);
    // Slide navigation; each clears the strokes first. Next and Previous answer FALSE when
    // there is no slide to go to, and then change nothing else.
    BOOL NextSlide();
    BOOL PreviousSlide();
    void FirstSlide();
    void LastSlide();
    void RestartSlide();
    void ClearStrokes();

    int IsPlaying() const { return m_bPlaying; }
    int IsWaiting() const { return m_bWaiting; }
    int IsPenArmed() const { return m_bPenArmed; }
    int GetCurrentIndex() const { return m_nCurrentIndex; }
    CPageFrame* GetCurrentSlide() const { return m_pCurrentSlide; }
    const WTime& GetSlideTime() const { return m_slideTime; }
    const WTime& GetShowTime() const { return m_showTime; }
    int GetStrokeCount() const { return static_cast<int>(m_strokes.size()); }
    const CPenStroke* GetStroke(int i) const { return m_strokes[static_cast<size_t>(i)].get(); }
    int GetPenWidth() const { return m_nPenWidth; }
    COLORREF GetPenColor() const { return m_crPenColor; }
    // The milliseconds between two ticks of the show clock at the global frame rate.
    static UINT GetTimerPeriod();
    // Work for the time between frames: builds the pictures of the slide that comes next (the
    // following shown slide, or the first when the show loops), so that entering it costs its
    // entry frame nothing more than drawing; while a transition waits for its first step, it
    // draws the slide that the transition brings in or takes away, which that step would
    // draw. Once per slide and per transition; TRUE when it built or drew something.
    BOOL PrepareNextSlide();

    // Called with the step after each step of a transition has reached the window; the
    // benchmark and the tests watch the steps through it.
    using StepObserver = std::function<void(int nStep)>;
    void SetStepObserver(StepObserver observer) { m_stepObserver = std::move(observer); }

protected:
    void OnPaint();
    void OnClose();
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnPenColor(UINT nID);
    void OnPenWidth(UINT nID);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasure);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDraw);

    DECLARE_MESSAGE_MAP()

private:
    // The common start of both commands; FALSE when there is nothing to show.
    BOOL beginShow(CShowDoc* pDoc, int bSingleSlide);
    // The screen's size and the corner rectangle, taken again at each start because the screen
    // may have grown to the whole display.
    void MeasureScreen();
    void SyncSettings();
    void SetUpSlide();
    void PrepareImages();
    void FreeImages();
    void SetPageMapping(CRenderContext* pContext) const;
    // Draws the slide at the transition time into the transition picture; FALSE without one.
    BOOL DrawTransitionPicture();
    // The pending transition's picture drawn ahead of its first step.
    BOOL PrepareTransitionPicture();
    void RunTransition();
    // One tick of the clocks.
    void Tick();
    // Steps the sound group and the slide from the previous to the current times.
    void AnimationStep();
    int NotifyMedia(MediaEvent event);
    void DrawCornerButton();
    void ShowPenMenu(CPoint point);
    // Enter: the next slide, else the first (loop-show) or the end.
    void Advance();
    // The slide's move to another index with the media events of the operation.
    void GoToSlide(int nIndex, bool bLeaveAndAdvance);
    BOOL HasShowFlag(int nIndex) const;
    // The shown slide after the current one, or -1.
    int FollowingSlide() const;
    // A slide prepared but not entered gives its pictures back, as a slide left does.
    void ForgetPreparedSlide();
    // Draws the slide at the time into a context over the whole screen image or picture.
    void DrawSlide(CRenderContext* pContext, CDrawEnv* pEnv, const WTime& time,
                   const RECT& deviceClip);
    void StartTimer();
    void StopTimer();
    void InvalidateAll();
    // The slide's entry or exit transition, null without one.
    WTransition* EntryTransition() const;
    WTransition* ExitTransition() const;

    CShowDoc* m_pDoc = nullptr;
    std::unique_ptr<CPreferences> m_pSettings;
    int m_bPlaying = 0;
    int m_bSingleSlide = 0;
    WTime m_prevSlideTime;
    WTime m_slideTime;
    WTime m_prevShowTime;
    WTime m_showTime;
    const WTime* m_pSlideEnd = nullptr;
    CPageFrame* m_pCurrentSlide = nullptr;
    UINT_PTR m_nTimerId = 0;
    int m_nSlideCount = 0;
    int m_nCurrentIndex = 0;
    // The slide whose pictures PrepareNextSlide built, or -1.
    int m_nPreparedIndex = -1;
    WTime m_transitionTime;
    int m_bEntryTransition = 1;
    int m_bTransitionPending = 0;
    WTransition* m_pTransition = nullptr;
    WBitmapObject* m_pTransitionPicture = nullptr;
    // 1 while the transition picture holds the pending transition's slide, drawn ahead.
    int m_bPictureDrawn = 0;
    // 1 while the slide is drawn ahead; the pause it asks for then (pen armed or not, else -1)
    // waits for its transition's first step.
    int m_bDrawingAhead = 0;
    int m_nPauseAhead = -1;
    // 1 once a step of the slide's exit transition has reached the window.
    int m_bExitShown = 0;
    // 1 while the screen image holds the whole screen as painting would compose it now: set by
    // a whole painting, cleared by whatever may change the slide, its time or the strokes.
    int m_bImageShown = 0;
    // 1 when the slide holds a text built piece by piece, which is drawn at every painting.
    int m_bSlideBuildsText = 0;
    int m_bPenArmed = 0;
    int m_bStrokesExist = 0;
    POINT m_lastPenPoint = {0, 0};
    std::vector<std::unique_ptr<CPenStroke>> m_strokes;
    std::unique_ptr<CPenStroke> m_pCurrentStroke;
    HPEN m_hCurrentPen = nullptr;
    int m_bWaitAtSlideEnd = 1;
    int m_bWaiting = 0;
    RECT m_cornerRect = {0, 0, 0, 0};
    HCURSOR m_hSavedCursor = nullptr;
    int m_bCursorHidden = 0;
    int m_bSoundDevicePresent = 0;
    CDrawEnv* m_pDrawEnv = nullptr;
    WBitmapObject* m_pScreenImage = nullptr;
    HGDIOBJ m_hPreviousBitmap = nullptr;
    CRenderContext* m_pRenderContext = nullptr;
    CMenu m_menuBar;
    CPenColorMenu m_colorMenu;
    CPenWidthMenu m_widthMenu;
    int m_nPenWidth = 2;
    COLORREF m_crPenColor = RGB(255, 0, 0);
    int m_bScreenSaverWasActive = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    // 1 while the native window covers the display for the show.
    int m_bFullScreen = 0;
    StepObserver m_stepObserver;
};
