#include "objects/drawobject.h"

IMPLEMENT_DYNAMIC(CDrawObject, WVistObject)

int CDrawObject::InitAttributeMap()
{
    if (!AddAttributeKey(KeyFill, 1) || !AddAttributeKey(KeyOutline, 1))
        return 0;
    return WVistObject::InitAttributeMap();
}
