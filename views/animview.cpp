// The animation view: its times, playing, stepping, drawing at the current time and following
// the other views' time.
#include "views/animview.h"

#include "document/anim/animobject.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"
#include "objects/media/mediaplayer.h"
#include "platform/framework/app.h"
#include "platform/framework/controlbar.h"
#include "platform/framework/mdi.h"
#include "platform/framework/msgmap.h"
#include "platform/media/mmsystem.h"
#include "platform/window/window.h"
#include "views/animpreview.h"
#include "views/patheditmode.h"
#include "views/viewdialogs.h"
#include "views/viewids.h"
#include "views/viewstatus.h"


namespace {

// What all animation views share.
struct AnimViewState {
    // The slide index the views last showed; -1 before any.
    int nLastSlide = -1;
    // The frame counts last handed to the time controls; -1 before any.
    LONG nLastCurrentFrames = -1;
    LONG nLastEndFrames = -1;
    WAnimView::TimeControlsProc pfnTimeControls = nullptr;
};

AnimViewState& animState()
{
    static AnimViewState s;
    return s;
}

bool sameTime(const WTime& a, const WTime& b)
{
    return !a.IsLess(b) && !a.IsGreater(b);
}

bool isZero(const WTime& time)
{
    return sameTime(time, WTime());
}

// Whether a window sits on a control bar.
bool isOnControlBar(const CWnd* pWnd)
{
    for (HWND hWnd = pWnd != nullptr ? pWnd->m_hWnd : nullptr; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pPermanent = CWnd::FromHandlePermanent(hWnd);
        if (pPermanent != nullptr && pPermanent->IsKindOf(RUNTIME_CLASS(CControlBar)))
            return true;
    }
    return false;
}

// The time one frame later.
WTime nextFrame(const WTime& time)
{
    WTime next;
    next.SetFrames(time.GetTotalFrames() + 1);
    return next;
}

} // namespace

IMPLEMENT_DYNCREATE(WAnimView, CSlideView)

// clang-format off
BEGIN_MESSAGE_MAP(WAnimView, CSlideView)
    ON_COMMAND(ID_ANIM_GO_TO_START, OnGoToStart)
    ON_UPDATE_COMMAND_UI(ID_ANIM_GO_TO_START, OnUpdateNotAtStart)
    ON_COMMAND(ID_ANIM_STEP_BACKWARD, OnStepBackward)
    ON_UPDATE_COMMAND_UI(ID_ANIM_STEP_BACKWARD, OnUpdateNotAtStart)
    ON_COMMAND(ID_ANIM_PLAY_BACKWARD, OnPlayBackward)
    ON_UPDATE_COMMAND_UI(ID_ANIM_PLAY_BACKWARD, OnUpdatePlayBackward)
    ON_COMMAND(ID_ANIM_STOP, OnStop)
    ON_UPDATE_COMMAND_UI(ID_ANIM_STOP, OnUpdateStop)
    ON_COMMAND(ID_ANIM_PLAY_FORWARD, OnPlayForward)
    ON_UPDATE_COMMAND_UI(ID_ANIM_PLAY_FORWARD, OnUpdatePlayForward)
    ON_COMMAND(ID_ANIM_STEP_FORWARD, OnStepForward)
    ON_UPDATE_COMMAND_UI(ID_ANIM_STEP_FORWARD, OnUpdateNotAtEnd)
    ON_COMMAND(ID_ANIM_GO_TO_END, OnGoToEnd)
    ON_COMMAND(ID_GO_TO_TIME, OnGoToTime)
    ON_UPDATE_COMMAND_UI(ID_ANIM_GO_TO_END, OnUpdateNotAtEnd)
    ON_COMMAND(ID_ANIM_NEXT_KEY, OnNextKey)
    ON_UPDATE_COMMAND_UI(ID_ANIM_NEXT_KEY, OnUpdateNextKey)
    ON_COMMAND(ID_ANIM_PREVIOUS_KEY, OnPreviousKey)
    ON_UPDATE_COMMAND_UI(ID_ANIM_PREVIOUS_KEY, OnUpdatePreviousKey)
    ON_COMMAND(ID_ANIM_FRAME_STEP, OnFrameStep)
    ON_UPDATE_COMMAND_UI(ID_ANIM_FRAME_STEP, OnUpdateFrameStep)
    ON_COMMAND(ID_VIEW_CLEAR, OnAnimClear)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CLEAR, OnUpdateAnimClear)
    ON_COMMAND(ID_ANIM_ADD_KEY, OnAddKey)
    ON_UPDATE_COMMAND_UI(ID_ANIM_ADD_KEY, OnUpdateAddKey)
    ON_COMMAND(ID_ANIM_TRANSITION_PAGE, OnTransitionPage)
    ON_UPDATE_COMMAND_UI(ID_ANIM_TRANSITION_PAGE, OnUpdateSelectionNotEmpty)
    ON_COMMAND(ID_ANIM_MOTION_PATH_PAGE, OnMotionPathPage)
    ON_UPDATE_COMMAND_UI(ID_ANIM_MOTION_PATH_PAGE, OnUpdateSelectionNotEmpty)
    ON_COMMAND(ID_ANIM_PATH_EDIT, OnPathEdit)
    ON_UPDATE_COMMAND_UI(ID_ANIM_PATH_EDIT, OnUpdatePathEdit)
    ON_COMMAND(ID_ANIM_PATH_DRAW, OnPathDraw)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnAnimSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAnimSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateAnimCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateAnimCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateAnimPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DUPLICATE, OnUpdateAnimDuplicate)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()
// clang-format on

WAnimView::WAnimView()
{
    // Sound frames play in the view only on a system with a wave output device.
    WAVEOUTCAPS caps{};
    m_bSound = waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR ? 1 : 0;
}

// The page view's destructor empties the status bar's selection reports.
WAnimView::~WAnimView()
{
    DeletePlaybackBitmap();
}

// ---------------------------------------------------------------------------------------------
// Times

WTime WAnimView::PageEndTime()
{
    CPageFrame* pPage = GetActivePage();
    const WTime* pEnd = pPage ? pPage->GetEndTime() : nullptr;
    return pEnd ? *pEnd : WTime();
}

void WAnimView::AnnounceTime()
{
    if (CShowDoc* pDoc = GetDocument())
        pDoc->UpdateAllViews(this, HintCurrentTime, &m_currentTime);
}

void WAnimView::SetCurrentTime(const WTime* pTime, BOOL bAnnounce)
{
    if (!pTime)
        return;
    m_nPlayState = Stopped;
    StopRunningAnimation();
    if (sameTime(*pTime, m_currentTime))
        return;
    m_endTime = PageEndTime();
    if (pTime->IsGreater(m_endTime))
        return;
    MoveTime(*pTime, bAnnounce);
}

void WAnimView::MoveTime(const WTime& time, BOOL bAnnounce)
{
    HoldFeedback();
    m_previousTime = m_currentTime;
    m_currentTime = time;
    if (bAnnounce)
        AnnounceTime();
    DrawAnimationStep();
    ReleaseFeedback();
}

void WAnimView::HoldFeedback()
{
    if (!m_bFeedbackHeld)
        m_bFeedbackHeld = LiftEditorFeedback();
}

void WAnimView::ReleaseFeedback()
{
    if (!m_bFeedbackHeld || m_nPlayState != Stopped)
        return;
    m_bFeedbackHeld = FALSE;
    ShowEditorFeedback();
}

void WAnimView::StepForward()
{
    m_nPlayState = Stopped;
    StopRunningAnimation();
    const WTime next = nextFrame(m_currentTime);
    m_endTime = PageEndTime();
    if (next.IsGreater(m_endTime)) {
        m_previousTime = m_currentTime;
        m_currentTime = m_endTime;
        return;
    }
    m_bTimeControls = 1;
    MoveTime(next, TRUE);
}

void WAnimView::StepBackward()
{
    m_nPlayState = Stopped;
    StopRunningAnimation();
    m_endTime = PageEndTime();
    if (isZero(m_currentTime)) {
        m_previousTime = m_currentTime;
        return;
    }
    WTime back = m_currentTime;
    back.StepBack();
    m_bTimeControls = 1;
    MoveTime(back, TRUE);
}

void WAnimView::JumpTo(const WTime& time)
{
    m_nPlayState = Stopped;
    StopRunningAnimation();
    m_bTimeControls = 1;
    MoveTime(time, TRUE);
}

void WAnimView::GoToStart()
{
    JumpTo(WTime());
}

void WAnimView::GoToEnd()
{
    JumpTo(PageEndTime());
}

void WAnimView::SetTimeControlsProc(TimeControlsProc pfnProc)
{
    animState().pfnTimeControls = pfnProc;
}

void WAnimView::UpdateTimeControls()
{
    if (WViewStatus* pStatus = ViewStatusBar())
        pStatus->ShowAnimationFrame(this);
    AnimViewState& s = animState();
    m_endTime = PageEndTime();
    const LONG e = m_endTime.GetTotalFrames(), c = m_currentTime.GetTotalFrames();
    if (!m_bTimeControls && e == s.nLastEndFrames) {
        s.nLastCurrentFrames = c;
        return;
    }
    if (s.pfnTimeControls != nullptr)
        s.pfnTimeControls(WTime::GetFrameRate(), e, c);
    s.nLastCurrentFrames = c;
    s.nLastEndFrames = e;
    m_bTimeControls = 0;
}

// ---------------------------------------------------------------------------------------------
// Playing

void WAnimView::NotifyPlayEvent(int nEvent)
{
    CPageFrame* pPage = GetActivePage();
    if (!pPage || !m_hWnd)
        return;
    // Snapshots made now are made at the view's mapping, as the page is drawn.
    CDrawEnv env(this);
    env.m_nFlags |= CDrawEnv::ScreenRendering | CDrawEnv::BuildSnapshots | CDrawEnv::MaskPass;
    env.m_pViewSelection = GetSelection();
    pPage->OnAnimEvent(nEvent, &env);
}

void WAnimView::StopRunningAnimation()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->IsPlaying())
        return;
    pDoc->SetPlaying(0);
    NotifyPlayEvent(CFrame::AnimEventStop);
}

void WAnimView::KillPlaybackTimer()
{
    if (m_nTimerId && m_hWnd)
        PlaybackKillTimer(m_hWnd, m_nTimerId);
    m_nTimerId = 0;
}

void WAnimView::CreatePlaybackBitmap()
{
    DeletePlaybackBitmap();
    if (!m_hWnd)
        return;
    HDC hWindow = ::GetDC(m_hWnd);
    if (!hWindow)
        return;
    m_pPlaybackBitmap =
        NewScreenBitmap(hWindow, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    ::ReleaseDC(m_hWnd, hWindow);
}

void WAnimView::DeletePlaybackBitmap()
{
    if (m_pPlaybackBitmap)
        m_pPlaybackBitmap->Release();
    m_pPlaybackBitmap = nullptr;
}

CRenderContext* WAnimView::BeginOffscreenDraw(CRenderContext* pScreen, const RECT* pDeviceRect)
{
    return m_pPlaybackBitmap ? BeginPlaybackDraw(pScreen, pDeviceRect)
                             : CSlideView::BeginOffscreenDraw(pScreen, pDeviceRect);
}

CRenderContext* WAnimView::BeginPlaybackDraw(CRenderContext* pScreen, const RECT* pDeviceRect)
{
    const SIZE size = m_pPlaybackBitmap->GetSize();
    if (pDeviceRect->right - pDeviceRect->left > size.cx || pDeviceRect->bottom - pDeviceRect->top > size.cy)
        return CSlideView::BeginOffscreenDraw(pScreen, pDeviceRect);
    // The paint holds a reference of its own and gives it back when it ends.
    AddReference(m_pPlaybackBitmap);
    return BeginOffscreenDrawOn(m_pPlaybackBitmap, pScreen, pDeviceRect);
}

BOOL WAnimView::StartPlaying(PlayState nState)
{
    // The handles stay off while the view plays.
    HoldFeedback();
    Invalidate(TRUE);
    m_nPlayState = nState;
    m_endTime = PageEndTime();
    StopRunningAnimation();
    if (CShowDoc* pDoc = GetDocument())
        pDoc->SetPlaying(1);
    NotifyPlayEvent(CFrame::AnimEventStart);
    CreatePlaybackBitmap();
    m_nTimerId = PlaybackSetTimer(m_hWnd, PlaybackPeriod, 0);
    return m_nTimerId != 0;
}

BOOL WAnimView::PlayForward()
{
    return StartPlaying(PlayingForward);
}

BOOL WAnimView::PlayBackward()
{
    return StartPlaying(PlayingBackward);
}

void WAnimView::Stop()
{
    if (CShowDoc* pDoc = GetDocument())
        pDoc->SetPlaying(0);
    NotifyPlayEvent(CFrame::AnimEventStop);
    DeletePlaybackBitmap();
    m_nPlayState = Stopped;
    KillPlaybackTimer();
    Invalidate(TRUE);
    ReleaseFeedback();
}

void WAnimView::OnTimer(UINT_PTR /*nIDEvent*/)
{
    m_bTimeControls = 1;
    switch (m_nPlayState) {
    case PlayingForward:
        m_previousTime = m_currentTime;
        m_currentTime = nextFrame(m_currentTime);
        if (m_currentTime.IsGreater(m_endTime)) {
            // The last frame is the end time; it is drawn but not announced.
            m_currentTime = m_endTime;
            Stop();
            DrawAnimationStep();
            return;
        }
        AnnounceTime();
        DrawAnimationStep();
        break;
    case PlayingBackward:
        m_previousTime = m_currentTime;
        m_currentTime.StepBack();
        if (isZero(m_currentTime))
            Stop();
        AnnounceTime();
        DrawAnimationStep();
        break;
    default:
        KillPlaybackTimer();
        DrawAnimationStep();
        break;
    }
}

void WAnimView::OnDestroy()
{
    if (m_nPlayState != Stopped)
        KillPlaybackTimer();
    DeletePlaybackBitmap();
    if (CShowDoc* pDoc = GetDocument())
        pDoc->SetPlaying(0);
    WViewStatus* pStatus = ViewStatusBar();
    if (pStatus && !IsKindOf(RUNTIME_CLASS(CAnimPreview)))
        pStatus->ShowAnimationFrame(nullptr);
    CSlideView::OnDestroy();
}

void WAnimView::OnSetFocus(CWnd* pOldWnd)
{
    CSlideView::OnSetFocus(pOldWnd);
    CWnd* pMain = AfxGetMainWnd();
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(pMain);
    const BOOL bFromBar = m_bFocusOnBar;
    m_bFocusOnBar = FALSE;
    if (pFrame && pFrame->MDIGetActive() && !bFromBar) {
        WTime zero;
        if (CShowDoc* pDoc = GetDocument())
            pDoc->UpdateAllViews(nullptr, HintCurrentTime, &zero);
        m_bTimeControls = 1;
        UpdateTimeControls();
    }
}

void WAnimView::OnKillFocus(CWnd* pNewWnd)
{
    CSlideView::OnKillFocus(pNewWnd);
    m_bFocusOnBar = isOnControlBar(pNewWnd) || (pNewWnd != nullptr && pNewWnd == AfxGetMainWnd());
}

// ---------------------------------------------------------------------------------------------
// Drawing and updates

BOOL WAnimView::DrawPage(CDrawEnv* pEnv, CPageFrame* pPage)
{
    pEnv->m_pTime = &m_currentTime;
    pEnv->m_nFlags |= CDrawEnv::ApplyAnimationRecord | CDrawEnv::DrawThroughTransitions |
                      CDrawEnv::BuildSnapshots | CDrawEnv::MaskPass;
    if (m_bSound)
        pEnv->m_nFlags |= SoundOption;
    return CSlideView::DrawPage(pEnv, pPage);
}

void WAnimView::DrawOverlays(CRenderContext* pScreen, const RECT& clip, const WorldRect& clipRect)
{
    if (m_nPlayState != Stopped)
        return;
    DrawEditorFeedback(pScreen);
    DrawGrid(pScreen, &clipRect);
    DrawGuidelines(pScreen, &clip);
}

void WAnimView::ApplyZoom()
{
    CSlideView::ApplyZoom();
    CPageFrame* pPage = GetActivePage();
    if (pPage && m_hWnd) {
        CDrawEnv env(this);
        pPage->OnAnimEvent(CFrame::AnimEventEnd, &env);
    }
}

void WAnimView::DrawAnimationStep()
{
    if (sameTime(m_currentTime, m_previousTime))
        return;
    CPageFrame* pPage = GetActivePage();
    if (pPage && m_hWnd) {
        CDrawEnv env(this);
        env.m_nFlags |= CDrawEnv::ScreenRendering;
        if (m_bSound)
            env.m_nFlags |= SoundOption;
        env.m_pViewSelection = GetSelection();
        env.m_pTime = &m_currentTime;
        env.m_pFirstTime = &m_previousTime;
        // A page that cannot tell what its step changed is drawn again whole.
        if (!pPage->UpdateForTime(&env))
            Invalidate(FALSE);
    }
    UpdateTimeControls();
}

void WAnimView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CSlideView::OnUpdate(pSender, lHint, pHint);
    CShowDoc* pDoc = GetDocument();
    if (!GetActivePage() || !pDoc)
        return;
    AnimViewState& s = animState();
    const int nSlide = pDoc->GetCurrentSlideIndex();
    if (nSlide != s.nLastSlide) {
        // A newly shown slide starts at time zero.
        if (s.nLastSlide != -1) {
            m_bTimeControls = 1;
            const WTime zero;
            SetCurrentTime(&zero, FALSE);
        }
        s.nLastSlide = nSlide;
    }
    switch (lHint) {
    case HintFrameAttribute:
        if (m_currentTime.IsGreater(PageEndTime())) {
            m_bTimeControls = 1;
            const WTime end = PageEndTime();
            SetCurrentTime(&end, FALSE);
        }
        if (PageEndTime().GetTotalFrames() != m_endTime.GetTotalFrames()) {
            m_endTime = PageEndTime();
            if (WViewStatus* pStatus = ViewStatusBar())
                pStatus->ShowPageEndTime(this);
        }
        break;
    case HintCurrentTime:
        if (const auto* pTime = dynamic_cast<const WTime*>(pHint)) {
            m_bTimeControls = 1;
            SetCurrentTime(pTime, FALSE);
        }
        break;
    default:
        break;
    }
}

BOOL WAnimView::GetObjectRect(CObject* pObject, LONG nHint, WorldRect* pRect)
{
    if (!CSlideView::GetObjectRect(pObject, nHint, pRect))
        return FALSE;
    auto* pFrame = dynamic_cast<CFrame*>(pObject);
    CFrameSelection* pSelection = GetSelection();
    WAnimObject* pAnimation = pFrame ? pFrame->GetAnimObject() : nullptr;
    if (pAnimation && pSelection && pSelection->HasMember(pFrame)) {
        WorldRect rect;
        pFrame->GetRect(&rect, nullptr);
        pAnimation->UnionKeyPositions(pRect, POINT{rect.left, rect.top});
    }
    return TRUE;
}

int WAnimView::OnSelectionChanging(LPARAM lArg)
{
    return AnnounceSelection(CSlideView::OnSelectionChanging(lArg));
}

int WAnimView::OnSelectionChanged(LPARAM lArg)
{
    return AnnounceSelection(CSlideView::OnSelectionChanged(lArg));
}

int WAnimView::AnnounceSelection(int nToolResult)
{
    CFrameSelection* pSelection = GetSelection();
    if (GetCurrentTool() && pSelection)
        pSelection->NotifyChanged();
    return nToolResult;
}

// ---------------------------------------------------------------------------------------------
// Command states

void WAnimView::OnUpdateNotAtStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!isZero(m_currentTime));
}

void WAnimView::OnUpdatePlayBackward(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!isZero(m_currentTime));
    pCmdUI->SetCheck(m_nPlayState == PlayingBackward);
}

void WAnimView::OnUpdateStop(CCmdUI* /*pCmdUI*/)
{
}

void WAnimView::OnUpdateNotAtEnd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_currentTime.GetTotalFrames() != PageEndTime().GetTotalFrames());
}

void WAnimView::OnUpdatePlayForward(CCmdUI* pCmdUI)
{
    OnUpdateNotAtEnd(pCmdUI);
    pCmdUI->SetCheck(m_nPlayState == PlayingForward);
}

void WAnimView::OnGoToTime()
{
    const ViewDialogs& dialogs = GetViewDialogs();
    int nFrames = 0;
    if (!dialogs.pfnChooseTime ||
        !dialogs.pfnChooseTime(static_cast<WORD>(WTime::GetFrameRate()), PageEndTime().GetTotalFrames(),
                               m_currentTime.GetTotalFrames(), this, &nFrames))
        return;
    WTime time;
    time.SetFrames(nFrames);
    m_bTimeControls = 1;
    SetCurrentTime(&time, TRUE);
}

bool WAnimView::IsPathToolCurrent()
{
    return GetCurrentToolType(this) == ToolPathEdit;
}

void WAnimView::StartPathTool(int nMode)
{
    if (auto* pTool = dynamic_cast<CPathEditMode*>(CreateTool(this, ToolPathEdit, 1)))
        pTool->SetMode(nMode);
}

void WAnimView::OnUpdatePathEdit(CCmdUI* pCmdUI)
{
    auto* pTool = dynamic_cast<CPathEditMode*>(GetCurrentTool());
    pCmdUI->SetCheck(pTool && IsPathToolCurrent() && pTool->GetMode() != CPathEditMode::DrawPath);
}

void WAnimView::OnAnimSelectAll()
{
    if (!IsPathToolCurrent())
        OnSelectAll();
}

void WAnimView::OnUpdateAnimSelectAll(CCmdUI* pCmdUI)
{
    if (IsPathToolCurrent())
        pCmdUI->Enable(FALSE);
    else
        OnUpdateSelectAll(pCmdUI);
}

void WAnimView::OnUpdateAnimDuplicate(CCmdUI* pCmdUI)
{
    if (IsPathToolCurrent())
        pCmdUI->Enable(FALSE);
    else
        OnUpdateDuplicate(pCmdUI);
}

// The clipboard commands keep the base view's state unless the path tool is current.
void WAnimView::OnUpdateAnimCopy(CCmdUI* pCmdUI)
{
    OnUpdateEditCopy(pCmdUI);
    if (IsPathToolCurrent())
        pCmdUI->Enable(FALSE);
}

void WAnimView::OnUpdateAnimCut(CCmdUI* pCmdUI)
{
    OnUpdateEditCut(pCmdUI);
    if (IsPathToolCurrent())
        pCmdUI->Enable(FALSE);
}

void WAnimView::OnUpdateAnimPaste(CCmdUI* pCmdUI)
{
    OnUpdateEditPaste(pCmdUI);
    if (IsPathToolCurrent())
        pCmdUI->Enable(FALSE);
}
