#include "objects/drawenv.h"

#include "foundation/worldrect.h"
#include "objects/rendercontext.h"
#include "udx/udx.h"
#include "views/animview.h"
#include "views/showview.h"

namespace {

struct DrawEnvState {
    // Counts every construction: the drawing pass number thumbnails compare.
    LONG nConstructed = 0;
    LONG nHitTolerance = 0;
};

DrawEnvState& state()
{
    static DrawEnvState s;
    return s;
}

} // namespace

CDrawEnv::CDrawEnv()
{
    ++state().nConstructed;
}

CDrawEnv::CDrawEnv(CRenderContext* pContext) : CDrawEnv()
{
    openOwnedPipeline(pContext);
}

CDrawEnv::CDrawEnv(CShowView* pView) : CDrawEnv()
{
    m_pView = pView;
    if (pView) {
        m_pOwnedContext = new CRenderContext;
        m_pOwnedContext->InitForView(pView, nullptr);
        openOwnedPipeline(m_pOwnedContext);
        measureHitTolerance();
    }
}

CDrawEnv::~CDrawEnv()
{
    closeOwnedPipeline();
    delete m_pOwnedContext;
}

void CDrawEnv::InitForViewContext(CShowView* pView, CRenderContext* pContext)
{
    m_pView = pView;
    openOwnedPipeline(pContext);
    if (pView)
        measureHitTolerance();
}

void CDrawEnv::closeOwnedPipeline()
{
    if (m_pPipeline)
        UdxClose(m_pPipeline);
    m_pPipeline = nullptr;
}

void CDrawEnv::openOwnedPipeline(CRenderContext* pContext)
{
    closeOwnedPipeline();
    m_pRenderContext = pContext;
    if (pContext)
        m_pPipeline = pContext->OpenPipeline(nullptr, CRenderContext::kDeviceDisplay);
}

void CDrawEnv::measureHitTolerance()
{
    POINT p0{0, 0};
    POINT p3{3, 3};
    m_pView->DPtoLP(&p0);
    m_pView->DPtoLP(&p3);
    state().nHitTolerance = p3.x > p0.x ? p3.x - p0.x : p0.x - p3.x;
}

CFrameSelection* CDrawEnv::GetSelection() const
{
    return m_pView ? m_pView->GetSelection() : m_pViewSelection;
}

HWND CDrawEnv::GetWindow() const
{
    return m_pView ? m_pView->m_hWnd : m_hOtherWnd;
}

BOOL CDrawEnv::IsAnimView() const
{
    return dynamic_cast<const WAnimView*>(m_pView) != nullptr;
}

BOOL CDrawEnv::IsAnimViewStopped() const
{
    const auto* pView = dynamic_cast<const WAnimView*>(m_pView);
    return pView && pView->GetPlayState() == WAnimView::Stopped;
}

LONG CDrawEnv::GetConstructedCount()
{
    return state().nConstructed;
}

LONG CDrawEnv::GetHitTolerance()
{
    return state().nHitTolerance;
}

RECT CDrawEnv::ToDevice(const WorldRect& rect) const
{
    RECT r{rect.left, rect.top, rect.right, rect.bottom};
    if (m_pRenderContext && m_pRenderContext->GetScaledDC()) {
        m_pRenderContext->LPtoDPRect(&r);
    }
    RECT n;
    n.left = r.left < r.right ? r.left : r.right;
    n.right = r.left < r.right ? r.right : r.left;
    n.top = r.top < r.bottom ? r.top : r.bottom;
    n.bottom = r.top < r.bottom ? r.bottom : r.top;
    return n;
}
