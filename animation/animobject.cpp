#include "animation/animobject.h"

#include "document/frame.h"

IMPLEMENT_DYNAMIC(WAnimObject, WVistObject)

void WAnimObject::GetBoundsAt(WorldRect* pOut, const WTime* /*pTime*/)
{
    *pOut = {0, 0, 0, 0};
    if (m_pFrame)
        m_pFrame->GetRect(pOut, nullptr);
}

void WAnimObject::TransformRectAt(WOffsetScaleRecord* pRecord, const WTime* /*pTime*/)
{
    *pRecord = {0, 0, kFullScale, kFullScale};
}

WAnimObject* WAnimObject::Clone() const
{
    return new WAnimObject;
}
