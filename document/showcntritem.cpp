#include "document/showcntritem.h"

#include "document/drawobjectframe.h"
#include "document/oleobject.h"
#include "document/showdoc.h"
#include "foundation/worldrect.h"
#include "objects/vistobject.h"
#include "platform/framework/archive.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

namespace {

// a x b / c rounded to the nearest, in 64 bits.
LONG scaledExtent(LONG a, LONG b, LONG c)
{
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t half = c / 2;
    return static_cast<LONG>((product >= 0 ? product + half : product - half) / c);
}

} // namespace

int CShowCntrItem::UpdateFrameFromExtent(const SIZE* pExtent)
{
    auto* pContent = dynamic_cast<COleObject*>(GetContent());
    if (!m_pFrame || !pContent)
        return 0;
    SIZE extent;
    if (pExtent)
        extent = *pExtent;
    else if (!GetExtent(&extent))
        return 0;
    const SIZE remembered = pContent->GetChartSize();
    if (extent.cx == remembered.cx && extent.cy == remembered.cy)
        return 0;
    WorldRect rect;
    m_pFrame->GetRectAtTime(&rect, nullptr);
    // The user may have sized the frame since the last extent: a change of the extent scales
    // the frame as it stands. An axis without a remembered extent takes the extent itself.
    const LONG width = remembered.cx != 0 ? scaledExtent(std::labs(rect.right - rect.left), extent.cx, remembered.cx)
                                          : extent.cx * 100;
    const LONG height = remembered.cy != 0 ? scaledExtent(std::labs(rect.top - rect.bottom), extent.cy, remembered.cy)
                                           : extent.cy * 100;
    rect.right = rect.left + width;
    rect.bottom = rect.top - height;
    m_pFrame->SetRectAtTime(&rect, nullptr);
    pContent->SetChartSize(extent);
    return 1;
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
    if (auto* pContent = dynamic_cast<COleObject*>(GetContent()))
        pContent->SetChartSize(extent);
    return 1;
}
