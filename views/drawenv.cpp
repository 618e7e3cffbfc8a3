#include "views/drawenv.h"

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
