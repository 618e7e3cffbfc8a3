// The thumbnail view's markers for pages dragged over it.
#include "views/thumbnailview.h"

#include "document/frameselection.h"
#include "foundation/scaleddc.h"
#include "objects/rendercontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>

BOOL CThumbnailView::DrawDropFeedback(CRenderContext* pContext, CFrame* pPage, int nType,
                                      BOOL bOn)
{
    const int nIndex = IndexOfPage(pPage);
    if (nIndex < 0 || nType < DropOnPage || nType > DropBefore || !GetSafeHwnd())
        return FALSE;
    CRenderContext* pOwned = pContext ? nullptr : CreateRenderContext();
    CRenderContext* pDraw = pContext ? pContext : pOwned;
    if (!pDraw)
        return FALSE;
    BOOL bOk = TRUE;
    {
        // The markers leave the context's mapping and objects as they found them.
        DcSave saved(pDraw->GetDC());
        if (nType == DropOnPage) {
            CFrameSelection* pSelection = GetSelection();
            const ItemState nState = bOn ? ItemDropTarget
                                     : pSelection && pSelection->HasMember(pPage) ? ItemSelected
                                                                                 : ItemNormal;
            bOk = DrawItemFrame(pDraw, nIndex, nState);
        } else {
            const RECT cell = GetCellRect(nIndex);
            const RECT box = m_bShowTimings ? GetItemBox(nIndex) : GetImageRect(nIndex);
            const RECT visible = GetVisibleRect();
            const LONG x = nType == DropAfter ? cell.right : cell.left;
            const LONG top = std::max(box.top, visible.top);
            const LONG bottom = std::min(box.bottom, visible.bottom);
            if (x >= visible.left && x <= visible.right && top < bottom) {
                HDC hdc = pDraw->GetDC();
                CPen pen(PS_SOLID, 2, RGB(255, 255, 255));
                DcSelect select(hdc, pen.GetSafeHandle());
                DcRop2 rop(hdc, R2_XORPEN);
                ScaledDC* pSdc = pDraw->GetScaledDC();
                bOk = SdcMoveTo(pSdc, x, top, nullptr) && SdcLineTo(pSdc, x, bottom);
            }
        }
    }
    DeleteRenderContext(pOwned);
    return bOk;
}
