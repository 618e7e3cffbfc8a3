#include "tests/document/contenttestobjects.h"

#include "graphics/affinematrix.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(TestContent, CDrawObject, VERSIONABLE_SCHEMA | 1)

int TestContent::Transform(const WAffineMatrix* pMatrix)
{
    POINT corners[2] = {{m_bounds.left, m_bounds.top}, {m_bounds.right, m_bounds.bottom}};
    pMatrix->TransformPoints(corners, 2);
    SetBounds(WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    return 1;
}

void TestContent::SetBounds(const WorldRect& bounds)
{
    m_bounds = bounds;
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeGeometry, static_cast<WObject*>(this));
}

int TestContent::Draw(CDrawEnv* pEnv)
{
    m_draws.push_back({pEnv->m_nFlags, pEnv->m_pMask, pEnv->m_pRect});
    return 1;
}

WBitmapObject* TestContent::RenderToBitmap(CDrawEnv* pEnv, const RECT* /*pDeviceRect*/, int bBlack)
{
    ++m_nRenders;
    m_bRenderedRect = pEnv->m_pRect != nullptr;
    if (pEnv->m_pRect)
        m_renderedRect = *pEnv->m_pRect;
    m_bRenderedBlack = bBlack;
    return new WBitmapObject;
}
