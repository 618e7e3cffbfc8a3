#include "document/document_internal.h"

#include "document/anim/animobject.h"
#include "objects/vistobject.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/gdi/gdi.h"

#include <memory>

namespace document_internal {

void RectUnion::Add(const WorldRect& rect)
{
    RECT r = NormalizedRect(rect);
    if (m_bFirst)
        m_union = r;
    else
        UnionRect(&m_union, &m_union, &r);
    m_bFirst = false;
}

WorldRect ApplyOffsetScale(const WorldRect& rect, const WOffsetScaleRecord& record)
{
    WorldRect r = rect;
    double sx = static_cast<double>(record.sx) / WAnimObject::kFullScale;
    double sy = static_cast<double>(record.sy) / WAnimObject::kFullScale;
    if (sx != 1.0)
        r.right = r.left + static_cast<LONG>((r.right - r.left) * sx);
    if (sy != 1.0)
        r.bottom = r.top + static_cast<LONG>((r.bottom - r.top) * sy);
    WorldRectOffset(&r, record.dx, record.dy);
    return r;
}

void RequireSafeOwner(const WVistObject* pObject, const WVistObject* pOwner)
{
    if (pOwner && pOwner->IsBeingSerialized())
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (const WObject* pLink = pOwner; pLink && pLink->IsKindOf(RUNTIME_CLASS(WVistObject));
         pLink = static_cast<const WVistObject*>(pLink)->GetOwner()) {
        if (pLink == pObject)
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
}

} // namespace document_internal
