#include "objects/drawobject.h"

#include "fills/fillhandle.h"
#include "platform/framework/archive.h"
#include "platform/window/clipboard.h"

IMPLEMENT_SERIAL(CDrawObject, WVistObject, VERSIONABLE_SCHEMA | 1)

WORD CDrawObject::s_nExchangeFormat = 0;

namespace {

// The owner's handle becomes the content's (as a new handle on the same attribute) unless both
// already carry the same attribute; an owner without one takes the content's away.
template <class Handle>
void takeOwnerHandle(CDrawObject* pObject, Handle* pOwners, Handle* pOwn,
                     int (CDrawObject::*set)(Handle*), Handle* (*copy)(const Handle&))
{
    if (!pOwners)
        (pObject->*set)(nullptr);
    else if (!pOwn || *pOwn != *pOwners)
        (pObject->*set)(copy(*pOwners));
}

} // namespace

void CDrawObject::OnNotify(WObject* /*pSender*/, int nPhase, int nChange)
{
    if (m_nNotify)
        NotifyObservers(nPhase, nChange, static_cast<WObject*>(this));
}

int CDrawObject::InitAttributeMap()
{
    if (!AddAttributeKey(KeyFill, 1) || !AddAttributeKey(KeyOutline, 1))
        return 0;
    return WVistObject::InitAttributeMap();
}

int CDrawObject::ApplyOwnerAttribute(DWORD key, int bRelative)
{
    WObject* pOwnerObject = GetOwner();
    if (!pOwnerObject || !pOwnerObject->IsKindOf(RUNTIME_CLASS(CDrawObject)))
        return WVistObject::ApplyOwnerAttribute(key, bRelative);
    CDrawObject* pOwner = static_cast<CDrawObject*>(pOwnerObject);
    if (key == KeyFill)
        takeOwnerHandle(this, pOwner->GetFill(), GetFill(), &CDrawObject::SetFill,
                        &WFillHandle::WFillHandleCopy);
    else if (key == KeyOutline)
        takeOwnerHandle(this, pOwner->GetOutline(), GetOutline(), &CDrawObject::SetOutline,
                        &WOutlineHandle::WOutlineHandleCopy);
    return WVistObject::ApplyOwnerAttribute(key, bRelative);
}

int CDrawObject::HitTest(const WorldRect* /*pRect*/)
{
    return 1;
}

int CDrawObject::HitTestInflated(POINT /*pt*/, SIZE /*size*/)
{
    return 1;
}

int CDrawObject::GetMatrix(WAffineMatrix* /*pOut*/)
{
    return 1;
}

int CDrawObject::Transform(const WAffineMatrix* /*pMatrix*/)
{
    // An empty content has no geometry to change.
    return 1;
}

void CDrawObject::GetBounds(WorldRect* pOut)
{
    *pOut = {0, 0, 0, 0};
}

void CDrawObject::GetVisualBounds(WorldRect* pOut)
{
    // The frame takes its base rectangle from here, so a content without a drawn margin
    // (text, pictures) covers its bounds.
    GetBounds(pOut);
}

int CDrawObject::OnStateChange(int nEvent, CDrawEnv* /*pEnv*/)
{
    switch (nEvent) {
    case 1:
        m_nNotify = 0;
        break;
    case 2:
        m_nNotify = 1;
        break;
    case 5:
        UpdateFromOwner();
        break;
    default:
        break;
    }
    return 1;
}

int CDrawObject::SetFill(WFillHandle* pFill)
{
    delete pFill;
    return 0;
}

int CDrawObject::SetOutline(WOutlineHandle* pOutline)
{
    delete pOutline;
    return 0;
}

void CDrawObject::Serialize(CArchive& ar)
{
    SerializingScope serializing(this);
    WVistObject::Serialize(ar);
}

WORD CDrawObject::RegisterExchangeFormat()
{
    if (!s_nExchangeFormat)
        s_nExchangeFormat =
            static_cast<WORD>(RegisterClipboardFormat("Orvex 32-bit Presentation Exchange Data"));
    return s_nExchangeFormat;
}
