#include "views/page.h"

#include "document/pageformat.h"
#include "foundation/scaleddc.h"
#include "objects/rendercontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/dcscope.h"


IMPLEMENT_DYNCREATE(CPage, CObject)

namespace {

// The drop shadow lies this many pixels right of and below the sheet.
constexpr int kShadowDx = 6;
constexpr int kShadowDy = 5;

void fillWorld(CRenderContext* pContext, const RECT& world, COLORREF colour)
{
    CBrush brush(colour);
    DcSelect select(pContext->GetDC(), brush.GetSafeHandle());
    pContext->PatBlt(world.left, world.top, world.right - world.left, world.bottom - world.top,
                     PATCOPY);
}

void outlineWorld(CRenderContext* pContext, const RECT& world, int nPenStyle, COLORREF colour)
{
    CPen pen(nPenStyle, 1, colour);
    DcSelect select(pContext->GetDC(), pen.GetSafeHandle());
    POINT corners[5] = {{world.left, world.top},
                        {world.right, world.top},
                        {world.right, world.bottom},
                        {world.left, world.bottom},
                        {world.left, world.top}};
    pContext->Polyline(corners, 5);
}

} // namespace

BOOL CPage::Draw(CRenderContext* pContext, const CPageFormat* pFormat, BOOL bPrinting)
{
    if (!pFormat || !pContext || !pContext->GetDC())
        return FALSE;
    if (bPrinting)
        return TRUE;
    const LONG w = pFormat->GetPageWidth();
    const LONG h = pFormat->GetPageHeight();
    RECT sheet{-w / 2, h / 2, w / 2, -h / 2};
    // The shadow is measured in pixels: move the sheet's device rectangle and map it back.
    RECT shadow = sheet;
    pContext->LPtoDPRect(&shadow);
    ::OffsetRect(&shadow, kShadowDx, kShadowDy);
    pContext->DPtoLPRect(&shadow);
    {
        // Under the sheet the shadow would be painted over at once: it is filled only round it.
        ScaledDC* pSdc = pContext->GetScaledDC();
        const int nSaved = SdcSaveDC(pSdc);
        pContext->ExcludeFilledRect(sheet);
        fillWorld(pContext, shadow, RGB(0x80, 0x80, 0x80));
        SdcRestoreDC(pSdc, nSaved);
    }
    fillWorld(pContext, sheet, RGB(0xFF, 0xFF, 0xFF));
    outlineWorld(pContext, sheet, PS_SOLID, RGB(0, 0, 0));
    if (m_bShowMargins) {
        RECT margins{0, 0, 0, 0};
        pFormat->GetMargins(&margins);
        RECT guide{sheet.left + margins.left, sheet.top - margins.top,
                   sheet.right - margins.right, sheet.bottom + margins.bottom};
        outlineWorld(pContext, guide, PS_DOT, RGB(0, 0, 0));
    }
    return TRUE;
}
