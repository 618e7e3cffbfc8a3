// What an empty text (or one in outline mode) shows on the screen in place of its story: a
// dotted grey frame and the grey label of the placeholder it stands for.
#include "objects/textobject.h"

#include "fills/fillrecords.h"
#include "foundation/scaleddc.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/app.h"
#include "platform/gdi/text.h"
#include "udx/udx.h"

#include <algorithm>

namespace {

constexpr COLORREF kGrey = RGB(127, 127, 127);
constexpr UINT IDS_LABEL_FACE = 21583;
constexpr int kLabelHeight = 15; // pixels
constexpr int kLabelMargin = 5;  // pixels from the right edge

// The environment's rectangle with left <= right and top >= bottom (y up).
WorldRect upright(const WorldRect& r)
{
    return WorldRect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                     std::min(r.top, r.bottom)};
}

// The rectangle's pixels on the scaled context's device: right and bottom lie just outside.
RECT deviceBox(ScaledDC* pDC, const WorldRect& r)
{
    const POINT world[2] = {{r.left, r.top}, {r.right, r.bottom}};
    POINT device[2];
    SdcLPtoDP(pDC, world, device, 2);
    return RECT{std::min(device[0].x, device[1].x), std::min(device[0].y, device[1].y),
                std::max(device[0].x, device[1].x), std::max(device[0].y, device[1].y)};
}

} // namespace

void CTextObject::DrawFrameBorder(CDrawEnv* pEnv)
{
    if (!pEnv->m_pRect)
        return;
    const WorldRect r = upright(*pEnv->m_pRect);
    if ((pEnv->m_nFlags & CDrawEnv::PagePicture) && pEnv->m_pPipeline) {
        // A thumbnail's vector form: the outline through the pipeline, solid, as thin as it goes.
        OutlineRecord outline;
        OutlineRecordInitDefault(&outline, TRUE);
        outline.width = 0;
        outline.nibAngle = 45000000;
        outline.reserved3 = 60;
        outline.color.comp[0] = outline.color.comp[1] = outline.color.comp[2] = 127;
        const UdxAttributePair pair = {nullptr, &outline, nullptr, 0, nullptr};
        (void)UdxDrawRectFromBounds(pEnv->m_pPipeline, &pair, &r, nullptr, nullptr);
        return;
    }
    ScaledDC* pDC = pEnv->m_pRenderContext ? pEnv->m_pRenderContext->GetScaledDC() : nullptr;
    if (!pDC)
        return;
    // The line runs on the outermost pixels the text covers, so that a repaint of the area
    // below or beside it, which does not draw the text, cannot meet it.
    const RECT box = deviceBox(pDC, r);
    HPEN hPen = CreatePen(PS_DOT, 1, kGrey);
    HGDIOBJ hOld = SelectObject(pDC->hdc, hPen);
    MoveToEx(pDC->hdc, box.left, box.top, nullptr);
    LineTo(pDC->hdc, box.right - 1, box.top);
    LineTo(pDC->hdc, box.right - 1, box.bottom - 1);
    LineTo(pDC->hdc, box.left, box.bottom - 1);
    LineTo(pDC->hdc, box.left, box.top);
    SelectObject(pDC->hdc, hOld);
    DeleteObject(hPen);
}

void CTextObject::DrawPlaceholder(CDrawEnv* pEnv)
{
    ScaledDC* pDC = pEnv->m_pRenderContext ? pEnv->m_pRenderContext->GetScaledDC() : nullptr;
    if (!pDC || !pEnv->m_pRect || (pEnv->m_nFlags & CDrawEnv::PagePicture) ||
        m_strPlaceholder.IsEmpty())
        return;
    // The label is measured and placed in pixels, which the scaled context's device is in.
    const RECT box = deviceBox(pDC, upright(*pEnv->m_pRect));
    CString strFace;
    AfxLoadString(IDS_LABEL_FACE, strFace);
    HFONT hFont = CreateFont(-kLabelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_TT_ALWAYS, DEFAULT_QUALITY, DEFAULT_PITCH, strFace);
    HDC hdc = pDC->hdc;
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    SIZE text{0, 0};
    GetTextExtentPoint32(hdc, m_strPlaceholder, m_strPlaceholder.GetLength(), &text);
    if (kLabelMargin + text.cx < box.right - box.left && text.cy < box.bottom - box.top) {
        const UINT nOldAlign = SetTextAlign(hdc, TA_BOTTOM | TA_LEFT);
        const COLORREF nOldColour = SetTextColor(hdc, kGrey);
        const int nOldMode = SetBkMode(hdc, TRANSPARENT);
        TextOut(hdc, box.right - kLabelMargin - text.cx, box.bottom, m_strPlaceholder,
                m_strPlaceholder.GetLength());
        SetBkMode(hdc, nOldMode);
        SetTextColor(hdc, nOldColour);
        SetTextAlign(hdc, nOldAlign);
    }
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
}
