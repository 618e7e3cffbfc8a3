#include "document/showcntritem.h"

#include "document/drawobjectframe.h"
#include "document/showdoc.h"
#include "document/vistobject.h"
#include "foundation/worldrect.h"
#include "platform/framework/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CShowCntrItem, COleClientItem, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CChartObjItem, CShowCntrItem, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CMapItem, CShowCntrItem, VERSIONABLE_SCHEMA | 1)

CShowCntrItem::CShowCntrItem(CShowDoc* pDoc) : COleClientItem(pDoc) {}

CShowCntrItem::~CShowCntrItem()
{
    SetFrame(nullptr);
}

void CShowCntrItem::SetFrame(CFrame* pFrame)
{
    if (pFrame == m_pFrame)
        return;
    AddReference(pFrame);
    if (m_pFrame)
        m_pFrame->Release();
    m_pFrame = pFrame;
}

CDrawObject* CShowCntrItem::GetContent() const
{
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(m_pFrame);
    return pFrame ? pFrame->GetContent() : nullptr;
}

void CShowCntrItem::Serialize(CArchive& ar)
{
    COleClientItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pFrame);
    } else {
        // Loaded objects start without references; the item takes its own.
        SetFrame(static_cast<CFrame*>(ar.ReadHeldObject(RUNTIME_CLASS(CDrawObjectFrame))));
    }
}

int CShowCntrItem::FitFrameToExtent()
{
    SIZE extent;
    if (!m_pFrame || !GetExtent(&extent))
        return 0;
    WorldRect rect;
    m_pFrame->GetRectAtTime(&rect, nullptr);
    const LONG left = std::min(rect.left, rect.right);
    const LONG bottom = std::min(rect.top, rect.bottom);
    const WorldRect fitted{left, bottom + extent.cy * 100, left + extent.cx * 100, bottom};
    m_pFrame->SetRectAtTime(&fitted, nullptr);
    return 1;
}
