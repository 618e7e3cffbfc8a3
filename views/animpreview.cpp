// The animation preview: the source's children drawn on a blank sheet at the current time,
// looping on the preview's own timer.
#include "views/animpreview.h"

#include "document/frame.h"
#include "document/groupframe.h"
#include "document/pageformat.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "objects/vistobject.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"

namespace {

// The environment's preview bits, each kept by one option.
constexpr DWORD kMotionBit = CDrawEnv::ApplyAnimationRecord;
constexpr DWORD kTransitionBit = CDrawEnv::DrawThroughTransitions;
constexpr DWORD kTextTransitionBit = 0x20000;
constexpr DWORD kCelBit = 0x40000;

} // namespace

IMPLEMENT_DYNCREATE(CAnimPreview, WAnimView)

// clang-format off
BEGIN_MESSAGE_MAP(CAnimPreview, WAnimView)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
END_MESSAGE_MAP()
// clang-format on

CAnimPreview::CAnimPreview() = default;

CAnimPreview::CAnimPreview(CFrame* pSource)
{
    SetSource(pSource);
}

CAnimPreview::~CAnimPreview()
{
    SetSource(nullptr);
}

void CAnimPreview::SetSource(CFrame* pSource)
{
    if (pSource)
        AddReference(pSource);
    if (m_pSource)
        m_pSource->Release();
    m_pSource = pSource;
}

DWORD CAnimPreview::ClearedPreviewBits(DWORD dwOptions)
{
    DWORD dwCleared = 0;
    const struct {
        DWORD dwOption;
        DWORD dwBit;
    } kept[] = {{PreviewMotion, kMotionBit},
                {PreviewTransitions, kTransitionBit},
                {PreviewCels, kCelBit},
                {PreviewTextTransitions, kTextTransitionBit}};
    for (const auto& k : kept)
        if (!(dwOptions & k.dwOption))
            dwCleared |= k.dwBit;
    return dwCleared;
}

BOOL CAnimPreview::PlayForward()
{
    Invalidate(TRUE);
    m_nPlayState = PlayingForward;
    m_endTime = PageEndTime();
    StopRunningAnimation();
    NotifyPlayEvent(CFrame::AnimEventStart);
    CreatePlaybackBitmap();
    m_nTimerId = SetTimer(PreviewTimerId, PlaybackPeriod);
    return m_nTimerId != 0;
}

void CAnimPreview::Stop()
{
    NotifyPlayEvent(CFrame::AnimEventStop);
    DeletePlaybackBitmap();
    m_nPlayState = Stopped;
    KillTimer(PreviewTimerId);
    m_nTimerId = 0;
    Invalidate(TRUE);
}

void CAnimPreview::OnTimer(UINT_PTR /*nIDEvent*/)
{
    m_bTimeControls = 1;
    switch (m_nPlayState) {
    case PlayingForward: {
        Invalidate(TRUE);
        m_previousTime = m_currentTime;
        WTime next;
        next.SetFrames(m_currentTime.GetTotalFrames() + 1);
        m_currentTime = next;
        // At the end the preview goes back to zero and stops; the still running timer starts
        // it again on its next tick.
        if (m_currentTime.IsGreater(m_endTime)) {
            m_currentTime = m_endTime;
            GoToStart();
        }
        break;
    }
    case PlayingBackward:
        m_previousTime = m_currentTime;
        m_currentTime.StepBack();
        if (m_currentTime.GetTotalFrames() == 0)
            Stop();
        break;
    default:
        PlayForward();
        break;
    }
    DrawAnimationStep();
}

void CAnimPreview::OnDraw(CDC* pDC)
{
    RECT clip;
    if (pDC->GetClipBox(&clip) == NULLREGION || ::IsRectEmpty(&clip))
        return;
    const CPoint origin = pDC->GetViewportOrg();
    ::OffsetRect(&clip, origin.x, origin.y);
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || !pDC->GetSafeHdc())
        return;
    CRenderContext screen;
    screen.InitForView(this, pDC);
    RECT worldClip = clip;
    screen.DPtoLPRect(&worldClip);
    const WorldRect clipRect{worldClip.left, worldClip.top, worldClip.right, worldClip.bottom};
    CPageFormat* pFormat = pDoc->GetSlideFormat();
    const LONG w = pFormat ? pFormat->GetPageWidth() : 0, h = pFormat ? pFormat->GetPageHeight() : 0;
    const WorldRect pageRect{-w / 2, h / 2, w / 2, -h / 2};
    CRenderContext* pDraw = BeginOffscreenDraw(&screen, &clip);
    {
        CDrawEnv env;
        PreparePaintEnv(&env, pDraw, clip, &pageRect, &clipRect);
        m_page.Draw(pDraw, pFormat, FALSE);
        env.m_nFlags = (kMotionBit | kTransitionBit | kTextTransitionBit | kCelBit |
                        CDrawEnv::BuildSnapshots | CDrawEnv::MaskPass) &
                       ~ClearedPreviewBits(m_dwOptions);
        env.m_nFlags |= CDrawEnv::ScreenRendering;
        env.m_pTime = &m_currentTime;
        auto* pGroup = dynamic_cast<CGroupFrame*>(m_pSource);
        for (int i = 0; pGroup && i < pGroup->GetChildCount(); ++i) {
            if (CFrame* pChild = pGroup->GetChildAt(i))
                pChild->Draw(&env);
        }
        if (pDraw != &screen) {
            EndOffscreenDraw(&screen, &clip);
            env.m_pTargetBitmap = nullptr;
        }
    }
    ReleaseOffscreen();
}
