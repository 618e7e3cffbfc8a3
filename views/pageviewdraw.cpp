// The paint of the page views: the sheet and the page drawn through an off-screen bitmap of
// the update rectangle, copied to the window in one step, then grid, guidelines and margins
// drawn over the window.
#include "document/guideline.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/dcscope.h"
#include "views/pageview.h"

#include <cstdlib>

namespace {

constexpr COLORREF kGridColour = 0x800000;
constexpr COLORREF kGuidelineColour = 0xFF0101;
constexpr COLORREF kMarginColour = 0x3F3F3F;

} // namespace

BOOL CPageView::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
}

void CPageView::OnDraw(CDC* pDC)
{
    CPageFrame* pPage = GetActivePage();
    if (m_pOffscreenBitmap)
        return;
    RECT clip;
    if (pDC->GetClipBox(&clip) == NULLREGION || ::IsRectEmpty(&clip))
        return;
    if (!pPage) {
        // No page to show (a master id no master carries): the bare desktop, as the erase
        // that does nothing here leaves the window as it was.
        ::FillRect(pDC->GetSafeHdc(), &clip, ::GetSysColorBrush(COLOR_APPWORKSPACE));
        return;
    }
    HCURSOR hOldCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const CPoint origin = pDC->GetViewportOrg();
    ::OffsetRect(&clip, origin.x, origin.y);
    CRenderContext screen;
    screen.InitForView(this, pDC);

    // The clip is in the window's device units: the screen's mapping turns it into world units
    // (the off-screen context's origin is moved to the clip's corner).
    RECT worldClip = clip;
    screen.DPtoLPRect(&worldClip);
    const SIZE page = GetPageSize();
    const WorldRect pageRect = GetPageFormat()
                                   ? WorldRect{-page.cx / 2, page.cy / 2, page.cx / 2, -page.cy / 2}
                                   : WorldRect{0, 0, 0, 0};
    // The sheet, painted first, covers the desktop fill of the off-screen bitmap.
    const RECT sheet{pageRect.left, pageRect.top, pageRect.right, pageRect.bottom};
    m_pOpaqueWorld = GetPageFormat() ? &sheet : nullptr;
    CRenderContext* pDraw = BeginOffscreenDraw(&screen, &clip);
    m_pOpaqueWorld = nullptr;
    const WorldRect clipRect{worldClip.left, worldClip.top, worldClip.right, worldClip.bottom};
    BOOL bIncomplete = FALSE;
    {
        CDrawEnv env;
        PreparePaintEnv(&env, pDraw, clip, &pageRect, &clipRect);
        env.m_nFlags = CDrawEnv::ScreenRendering | CDrawEnv::DrawPageBackgrounds | CDrawEnv::ShowTextFrames |
                       CDrawEnv::ShowTextLabels;
        env.m_pViewSelection = GetSelection();
        m_page.Draw(pDraw, GetPageFormat(), FALSE);
        bIncomplete = DrawPage(&env, pPage);
        if (pDraw != &screen) {
            EndOffscreenDraw(&screen, &clip);
            env.m_pTargetBitmap = nullptr;
        }
    }
    DrawOverlays(&screen, clip, clipRect);
    ReleaseOffscreen();
    if (bIncomplete) {
        RECT again = clip;
        InvalidateRect(&again, FALSE);
    }
    ::SetCursor(hOldCursor);
}

void CPageView::DrawOverlays(CRenderContext* pScreen, const RECT& clip, const WorldRect& clipRect)
{
    DrawGrid(pScreen, &clipRect);
    DrawGuidelines(pScreen, &clip);
    if (CPageFormat* pFormat = GetPageFormat()) {
        const SIZE page = GetPageSize();
        RECT margins{0, 0, 0, 0};
        pFormat->GetMargins(&margins);
        const WorldRect guide{-page.cx / 2 + margins.left, page.cy / 2 - margins.top,
                              page.cx / 2 - margins.right, -page.cy / 2 + margins.bottom};
        DrawMargins(pScreen, &guide);
    }
    // The page drawn over the editor's inverted feedback wiped it where it painted: drawn again,
    // it shows there once more.
    DrawEditorFeedback(pScreen);
}

void CPageView::PreparePaintEnv(CDrawEnv* pEnv, CRenderContext* pDraw, const RECT& clip,
                                const WorldRect* pPageRect, const WorldRect* pClipRect)
{
    pEnv->InitForViewContext(this, pDraw);
    pEnv->m_nOffsetX = -clip.left;
    pEnv->m_nOffsetY = -clip.top;
    pEnv->m_pTargetBitmap = m_pOffscreenBitmap;
    pEnv->m_pPageRect = pPageRect;
    pEnv->m_pClipRect = pClipRect;
}

int CPageView::DrawGrid(CRenderContext* pContext, const WorldRect* pRect)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->m_bShowGrid || !pContext || !pContext->GetDC())
        return 0;
    LONG nSpaceX = pDoc->m_gridSpacing.x;
    LONG nSpaceY = pDoc->m_gridSpacing.y;
    // A spacing of zero or less (a damaged file) would never end the loops: no grid then.
    if (nSpaceX <= 0 || nSpaceY <= 0)
        return 1;
    CPen pen(PS_SOLID, 1, kGridColour);
    DcSelect selectPen(pContext->GetDC(), pen.GetSafeHandle());
    RECT window{0, 0, 0, 0};
    GetClientRect(&window);
    pContext->DPtoLPRect(&window);
    const LONG n = std::abs(window.right - window.left) / nSpaceX;
    const LONG m = std::abs(window.top - window.bottom) / nSpaceY;
    if (n / 16 > 1)
        nSpaceX *= n / 16;
    if (m / 16 > 1)
        nSpaceY *= m / 16;
    RECT pixel{0, 0, 1, 1};
    pContext->DPtoLPRect(&pixel);
    const LONG p = std::max<LONG>(1, std::abs(pixel.right - pixel.left));
    ScaledDC* pSdc = pContext->GetScaledDC();
    for (const POINT& cross : {POINT{p, 0}, POINT{-p, 0}, POINT{0, p}, POINT{0, -p}})
        SdcSetPixel(pSdc, cross.x, cross.y, kGridColour);
    // The grid is anchored at the world origin, the page centre.
    const LONG left = std::min(pRect->left, pRect->right);
    const LONG right = std::max(pRect->left, pRect->right);
    const LONG bottom = std::min(pRect->top, pRect->bottom);
    const LONG top = std::max(pRect->top, pRect->bottom);
    const LONG x0 = left - left % nSpaceX;
    const LONG y0 = bottom - bottom % nSpaceY;
    for (LONG x = x0; x < right; x += nSpaceX)
        for (LONG y = y0; y < top; y += nSpaceY)
            SdcSetPixel(pSdc, x, y, kGridColour);
    return 1;
}

BOOL CPageView::DrawGuidelines(CRenderContext* pContext, const RECT* pDeviceClip)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return FALSE;
    CGuidelineArray* pGuidelines = GetGuidelines();
    if (!pDoc->m_bShowGuidelines || !pGuidelines)
        return TRUE;
    for (const CGuideline* pGuideline : *pGuidelines)
        if (!DrawGuideline(pContext, pGuideline, pDeviceClip))
            return FALSE;
    return TRUE;
}

int CPageView::DrawGuideline(CRenderContext* pContext, const CGuideline* pGuideline,
                             const RECT* pDeviceClip)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || !pContext || !pContext->GetDC())
        return 0;
    if (!pDoc->m_bShowGuidelines || !pGuideline)
        return 1;
    RECT world = *pDeviceClip;
    pContext->DPtoLPRect(&world);
    CPen pen(PS_DOT, 1, kGuidelineColour);
    DcSelect selectPen(pContext->GetDC(), pen.GetSafeHandle());
    DcRop2 xorMode(pContext->GetDC(), R2_XORPEN);
    const LONG nPosition = pGuideline->GetPosition();
    POINT line[2];
    if (pGuideline->GetOrientation()) {
        line[0] = POINT{world.left, nPosition};
        line[1] = POINT{world.right, nPosition};
    } else {
        line[0] = POINT{nPosition, world.top};
        line[1] = POINT{nPosition, world.bottom};
    }
    pContext->Polyline(line, 2);
    return 1;
}

int CPageView::DrawMargins(CRenderContext* pContext, const WorldRect* pRect)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || !pContext || !pContext->GetDC())
        return 0;
    if (!m_page.m_bShowMargins)
        return 1;
    CPen pen(PS_DOT, 1, kMarginColour);
    DcSelect selectPen(pContext->GetDC(), pen.GetSafeHandle());
    DcRop2 xorMode(pContext->GetDC(), R2_XORPEN);
    POINT corners[5] = {{pRect->left, pRect->top},
                        {pRect->right, pRect->top},
                        {pRect->right, pRect->bottom},
                        {pRect->left, pRect->bottom},
                        {pRect->left, pRect->top}};
    pContext->Polyline(corners, 5);
    return 1;
}
