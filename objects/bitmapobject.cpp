#include "objects/bitmapobject.h"

IMPLEMENT_DYNAMIC(WBitmapObject, CDrawObject)

WBitmapObject::~WBitmapObject()
{
    AttachMask(nullptr);
}

void WBitmapObject::AttachMask(WBitmapObject* pMask)
{
    if (m_pMask && m_pMask != pMask)
        m_pMask->Release();
    m_pMask = pMask;
}
