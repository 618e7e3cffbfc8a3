#include "document/oleobject.h"

#include "document/showcntritem.h"
#include "document/showdoc.h"
#include "objects/contentrender.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/archive.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/oleexchange.h"
#include "platform/window/window.h"
#include "players/oleitemdraw.h"

#include <algorithm>

IMPLEMENT_SERIAL(COleObject, CDrawObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Drawing into an output pipeline rather than on the display.
constexpr DWORD kPipelineOptions = 0x8 | 0x100;

} // namespace

void COleObject::Serialize(CArchive& ar)
{
    CDrawObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pItem);
        ar << m_nChartWidth << m_nChartHeight;
    } else {
        // The document owns its items and reads them before the pages; exchanged frames carry
        // theirs along, and it joins the reading document.
        if (OleIsExchangeArchive(ar)) {
            m_pItem = static_cast<CShowCntrItem*>(ar.ReadObject(RUNTIME_CLASS(CShowCntrItem)));
        } else {
            m_pItem = static_cast<CShowCntrItem*>(ar.ReadBackReference(RUNTIME_CLASS(CShowCntrItem)));
        }
        ar >> m_nChartWidth >> m_nChartHeight;
    }
}

int COleObject::GetKind() const
{
    if (m_pItem && m_pItem->IsKindOf(RUNTIME_CLASS(CChartObjItem)))
        return KindChartObject;
    if (m_pItem && m_pItem->IsKindOf(RUNTIME_CLASS(CMapItem)))
        return KindMapObject;
    return KindOleObject;
}

BOOL COleObject::IsKind(int nKind) const
{
    if (nKind == KindOleObject)
        return TRUE;
    if (nKind == KindChartObject || nKind == KindMapObject)
        return GetKind() == nKind;
    return CDrawObject::IsKind(nKind);
}

int COleObject::Draw(CDrawEnv* pEnv)
{
    if (!m_pItem || !pEnv)
        return 1;
    // Printing, thumbnails and metafile recording play the item's picture into the output
    // pipeline over the frame's rectangle.
    if (pEnv->m_nFlags & kPipelineOptions) {
        if (pEnv->m_pPipeline && pEnv->m_pRect) {
            const WorldRect& r = *pEnv->m_pRect;
            const WorldRect upright{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                                    std::min(r.top, r.bottom)};
            (void)OleItemToPipeline(m_pItem, &upright, pEnv->m_pPipeline, m_pItem->GetDrawAspect());
        }
        return 1;
    }
    CRenderContext* pContext = pEnv->m_pRenderContext;
    if (!pContext || !pContext->GetDC() || !pEnv->m_pRect)
        return 1;
    // The render context's device context stays one to one: device units are its logical
    // units.
    const RECT device = pEnv->ToDevice(*pEnv->m_pRect);
    CDC dc;
    dc.Attach(pContext->GetDC());
    m_pItem->Draw(&dc, &device);
    dc.Detach();
    return 1;
}

CDrawObject* COleObject::Clone() const
{
    auto* pDoc = m_pItem ? dynamic_cast<CShowDoc*>(m_pItem->GetDocument()) : nullptr;
    return pDoc ? CloneIntoDocument(pDoc) : nullptr;
}

COleObject* COleObject::CloneIntoDocument(CShowDoc* pDoc) const
{
    CWaitCursor wait;
    auto* pItem = new CShowCntrItem(pDoc);
    if (!m_pItem || !pItem->CreateCloneFrom(m_pItem)) {
        pItem->Delete();
        AfxThrowMemoryException();
    }
    auto* pClone = new COleObject(*this);
    pClone->m_pItem = pItem;
    pClone->m_nChartWidth = pClone->m_nChartHeight = 0;
    return pClone;
}

WBitmapObject* COleObject::RenderToMask(CDrawEnv* pEnv, const RECT* pDeviceRect)
{
    return RenderPictureToTwoPassMask(pEnv, pDeviceRect, [this](CDrawEnv* pInto) { Draw(pInto); });
}

int COleObject::Activate(CView* pView)
{
    if (!m_pItem)
        return 1;
    CWaitCursor wait;
    const LONG nVerb = (::GetKeyState(VK_CONTROL) & 0x8000) ? OLEIVERB_OPEN : OLEIVERB_PRIMARY;
    m_pItem->DoVerb(nVerb, pView);
    return 1;
}
