#include "objects/drawobject.h"

#include "fills/fillhandle.h"
#include "graphics/affinematrix.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CDrawObject, WVistObject, VERSIONABLE_SCHEMA | 1)

int CDrawObject::InitAttributeMap()
{
    if (!AddAttributeKey(KeyFill, 1) || !AddAttributeKey(KeyOutline, 1))
        return 0;
    return WVistObject::InitAttributeMap();
}

void CDrawObject::GetBounds(WorldRect* pOut)
{
    *pOut = {0, 0, 0, 0};
}

void CDrawObject::GetVisualBounds(WorldRect* pOut)
{
    GetBounds(pOut);
}

int CDrawObject::Transform(const WAffineMatrix* /*pMatrix*/)
{
    // An empty content has no geometry to change.
    return 1;
}

int CDrawObject::HitTest(const WorldRect* /*pRect*/)
{
    return 0;
}

int CDrawObject::HitTestInflated(POINT /*pt*/, SIZE /*size*/)
{
    return 0;
}

int CDrawObject::GetMatrix(WAffineMatrix* pOut)
{
    pOut->SetIdentity();
    return 0;
}

int CDrawObject::SetFill(WFillHandle* pFill)
{
    delete pFill;
    return 1;
}

int CDrawObject::SetOutline(WOutlineHandle* pOutline)
{
    delete pOutline;
    return 1;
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

WBitmapObject* CDrawObject::RenderToBitmap(CDrawEnv* /*pEnv*/, const RECT* /*pDeviceRect*/)
{
    return nullptr;
}

WBitmapObject* CDrawObject::RenderToMask(CDrawEnv* /*pEnv*/, const RECT* /*pDeviceRect*/)
{
    return nullptr;
}

CDrawObject* CDrawObject::RenderToMetafile(CDrawEnv* /*pEnv*/, const WorldRect* /*pRect*/)
{
    return nullptr;
}

void CDrawObject::Serialize(CArchive& ar)
{
    SerializingScope serializing(this);
    WVistObject::Serialize(ar);
}
