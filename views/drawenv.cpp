#include "views/drawenv.h"

#include "foundation/worldrect.h"
#include "udx/udx.h"
#include "views/rendercontext.h"

namespace {
LONG s_nConstructed = 0;
}

CDrawEnv::CDrawEnv()
{
    ++s_nConstructed;
}

CDrawEnv::CDrawEnv(CRenderContext* pContext) : CDrawEnv()
{
    m_pRenderContext = pContext;
    if (pContext)
        m_pPipeline = UdxOpen(pContext->GetScaledDC());
}

CDrawEnv::~CDrawEnv()
{
    UdxClose(m_pPipeline);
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
