// WAnimView: the slide view that shows the current slide at a current time and plays its
// animation. It plays forwards or backwards on the playback timer (one frame per tick), steps
// frame by frame, jumps to the start, the end or a key of the selected frames, and adds keys.
// Every change of its time is announced to the document's views with update hint 1009 (the
// time as the hint's object), and the hint from elsewhere moves its own time. A step draws
// only what the page's frames invalidate between the previous and the current time.
// The path-editing commands (32892 picks nodes, 33016 draws a new path) put the path tool at
// the bottom of the tool stack; while it is current, select all, the clipboard commands and
// duplicate stay off, so they cannot act on frames the user sees only as paths.
// The frame-step command moves on by the frame step of the document's settings; the delete
// command removes the selected path keys while the path tool is current, else the frames.
#pragma once

#include "foundation/wtime.h"
#include "views/slideview.h"

class CDrawEnv;

class WAnimView : public CSlideView {
    DECLARE_DYNCREATE(WAnimView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(WAnimView), 422}; }
    // The update hint that carries a new current time (a WTime) to all views.
    enum : LONG { HintCurrentTime = 1009 };
    enum PlayState : int { PlayingForward = 0, Stopped = 1, PlayingBackward = 2 };
    // The go-to-time command.
    enum : UINT { ID_GO_TO_TIME = 33143 };
    // The playback timer's id and period.
    enum : UINT { PlaybackTimerId = 42, PlaybackPeriod = 55 };
    // The environment's option bit that lets sound frames play.
    enum : DWORD { SoundOption = 0x1000 };

    WAnimView();
    ~WAnimView() override;

    const WTime* GetCurrentTime() override { return &m_currentTime; }
    const WTime& GetPreviousTime() const { return m_previousTime; }
    // The active page's end time, 0:00:00 without a page.
    WTime PageEndTime();
    int GetPlayState() const { return m_nPlayState; }
    // The screen-sized bitmap that every paint draws through while the view plays; null
    // while stopped.
    WBitmapObject* GetPlaybackBitmap() const { return m_pPlaybackBitmap; }

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The object's rectangle at the current time; a selected animated frame's also holds every
    // key point of its motion path.
    BOOL GetObjectRect(CObject* pObject, LONG nHint, WorldRect* pRect) override;
    // The selected animated frames show their motion paths: after the tool has heard of the
    // change, the selection announces it (update hint 1006 for it and each member), so that the
    // paths of the frames leaving it are repainted away and those of the frames joining it
    // drawn.
    int OnSelectionChanging(LPARAM lArg) override;
    int OnSelectionChanged(LPARAM lArg) override;
    // The graphic editor does not edit in the animation views.
    BOOL CanEditSelection() override { return FALSE; }
    // A new zoom also drops the page's snapshots: they are pictures at the old scale.
    void ApplyZoom() override;

    virtual BOOL PlayForward();
    BOOL PlayBackward();
    virtual void Stop();
    void StepForward();
    void StepBackward();
    void GoToStart();
    void GoToEnd();
    // Moves to the time (nothing for null, the current time or a time after the page's end)
    // and draws the step; with bAnnounce the other views hear of it (hint 1009). Playing stops.
    void SetCurrentTime(const WTime* pTime, BOOL bAnnounce);
    // Hands the page's length and the current frame to the shared time controls of the tool
    // bars when either changed, and remembers them.
    virtual void UpdateTimeControls();
    // The routine that hands them on (frame rate, length, current frame); the bars' time
    // controls set it when the first of them is made. Null: nobody to tell.
    typedef void (*TimeControlsProc)(LONG nFrameRate, LONG nLength, LONG nCurrent);
    static void SetTimeControlsProc(TimeControlsProc pfnProc);

protected:
    // Draws the page at the current time, with the animation's records and transitions.
    BOOL DrawPage(CDrawEnv* pEnv, CPageFrame* pPage) override;
    // Only while the view stands: the editor's feedback, the grid and the guidelines; never the
    // margins.
    void DrawOverlays(CRenderContext* pScreen, const RECT& clip, const WorldRect& clipRect) override;
    // Lets the active page's frames invalidate what changed from the previous to the current
    // time, then updates the time controls.
    void DrawAnimationStep();
    // Tells the active page that playback started (CFrame::AnimEventStart) or stopped.
    void NotifyPlayEvent(int nEvent);
    // Ends the document's running playback (in any of its animation views) with a stop event.
    void StopRunningAnimation();
    // The document's views hear of the current time.
    void AnnounceTime();
    // With a tool, the selection and each of its members announce a change (hint 1006); the
    // tool's answer to the selection change is passed on.
    int AnnounceSelection(int nToolResult);
    // Stops and moves to the time, announced and drawn (the start or the end).
    void JumpTo(const WTime& time);
    // Makes the time the current time, announced when asked, and draws the step.
    void MoveTime(const WTime& time, BOOL bAnnounce);
    // The editor's handles are inverted where the selection is at the current time: they come
    // off before the time moves and stay off while the view plays (HoldFeedback), and go back
    // on where the selection then is once the view stands (ReleaseFeedback).
    void HoldFeedback();
    void ReleaseFeedback();
    // Starts playing in the direction: the play event, then the timer.
    BOOL StartPlaying(PlayState nState);
    // Kills the playback timer and forgets it.
    void KillPlaybackTimer();
    // Makes the playback bitmap the size of the screen (a former one goes first), or drops it.
    void CreatePlaybackBitmap();
    void DeletePlaybackBitmap();
    // While a playback bitmap exists, paints draw on it instead of a bitmap of their own
    // (BeginPlaybackDraw); a rectangle larger than it takes the ordinary way.
    CRenderContext* BeginOffscreenDraw(CRenderContext* pScreen, const RECT* pDeviceRect) override;
    CRenderContext* BeginPlaybackDraw(CRenderContext* pScreen, const RECT* pDeviceRect);

    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnGoToStart() { GoToStart(); }
    void OnStepBackward() { StepBackward(); }
    void OnPlayBackward() { PlayBackward(); }
    void OnStop() { Stop(); }
    void OnPlayForward() { PlayForward(); }
    void OnStepForward() { StepForward(); }
    void OnGoToEnd() { GoToEnd(); }
    // Command ID_GO_TO_TIME: the time typed in the time-entry dialog becomes the current time.
    void OnGoToTime();
    void OnUpdateNotAtStart(CCmdUI* pCmdUI);
    void OnUpdatePlayBackward(CCmdUI* pCmdUI);
    void OnUpdateStop(CCmdUI* pCmdUI);
    void OnUpdateNotAtEnd(CCmdUI* pCmdUI);
    void OnUpdatePlayForward(CCmdUI* pCmdUI);
    // Editing commands (animviewcmds.cpp).
    void OnNextKey() { GoToKey(true); }
    void OnUpdateNextKey(CCmdUI* pCmdUI) { UpdateKeyCommand(pCmdUI, true); }
    void OnPreviousKey() { GoToKey(false); }
    void OnUpdatePreviousKey(CCmdUI* pCmdUI) { UpdateKeyCommand(pCmdUI, false); }
    // Moves to the next (or previous) key the selected frames propose, announced.
    void GoToKey(bool bNext);
    // Enabled when some selected frame proposes a key time.
    void UpdateKeyCommand(CCmdUI* pCmdUI, bool bNext);
    // Moves on by the document's frame step, stopping at the page's end.
    void OnFrameStep();
    void OnUpdateFrameStep(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    // With the path tool current the selected keys go, as one step; else the frames.
    void OnAnimClear();
    void OnUpdateAnimClear(CCmdUI* pCmdUI);
    void OnAddKey();
    void OnUpdateAddKey(CCmdUI* pCmdUI);
    void OnTransitionPage();
    void OnMotionPathPage();
    void OnUpdateSelectionNotEmpty(CCmdUI* pCmdUI);
    void OnPathEdit() { StartPathTool(1); }
    void OnUpdatePathEdit(CCmdUI* pCmdUI);
    void OnPathDraw() { StartPathTool(2); }
    void OnAnimSelectAll();
    void OnUpdateAnimSelectAll(CCmdUI* pCmdUI);
    void OnUpdateAnimCopy(CCmdUI* pCmdUI);
    void OnUpdateAnimCut(CCmdUI* pCmdUI);
    void OnUpdateAnimPaste(CCmdUI* pCmdUI);
    void OnUpdateAnimDuplicate(CCmdUI* pCmdUI);
    void StartPathTool(int nMode);
    bool IsPathToolCurrent();
    DECLARE_MESSAGE_MAP()

    WTime m_currentTime;
    WTime m_previousTime;
    WTime m_endTime;
    int m_nPlayState = Stopped;
    // Set whenever a command, a tick or a hint changes the time; the time-controls update
    // clears it.
    int m_bTimeControls = 1;
    // Set while the focus is away on a control bar or the main frame: the bars' time field and
    // slider set the time and hand the focus back through the main frame, which must not start
    // the slide again from zero.
    BOOL m_bFocusOnBar = FALSE;
    UINT_PTR m_nTimerId = 0;
    // The editor's handles were taken off for a move of the time or for playing.
    BOOL m_bFeedbackHeld = FALSE;
    WBitmapObject* m_pPlaybackBitmap = nullptr; // one reference while playing
    // Whether the system has a wave output device.
    int m_bSound = 0;
};
