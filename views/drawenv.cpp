#include "views/drawenv.h"

#include "foundation/worldrect.h"

namespace {
LONG s_nConstructed = 0;
}

CDrawEnv::CDrawEnv()
{
    ++s_nConstructed;
}

LONG CDrawEnv::GetConstructedCount()
{
    return s_nConstructed;
}

RECT CDrawEnv::ToDevice(const WorldRect& rect) const
{
    RECT r;
    r.left = rect.left < rect.right ? rect.left : rect.right;
    r.right = rect.left < rect.right ? rect.right : rect.left;
    r.top = rect.top < rect.bottom ? rect.top : rect.bottom;
    r.bottom = rect.top < rect.bottom ? rect.bottom : rect.top;
    return r;
}
