#include "graphics/graphicimage.h"

#include "graphics/affinematrix.h"
#include "platform/framework/archive.h"
#include "udx/udximage.h"

IMPLEMENT_SERIAL(WGraphicImage, WGraphicObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The bounds' two corners, (left, top) and (right, bottom).
void cornersOf(const WorldRect& bounds, POINT* pCorners)
{
    pCorners[0] = POINT{bounds.left, bounds.top};
    pCorners[1] = POINT{bounds.right, bounds.bottom};
}

} // namespace

WGraphicImage::WGraphicImage(UdxImage* pImage, const WorldRect& rect) : m_pImage(UdxAddRefImage(pImage))
{
    SetBounds(rect);
}

WGraphicImage::~WGraphicImage()
{
    if (m_pImage)
        UdxReleaseImage(m_pImage);
}

WGraphicObject* WGraphicImage::Clone() const
{
    WorldRect bounds;
    GetBounds(&bounds);
    return new WGraphicImage(m_pImage, bounds);
}

int WGraphicImage::Transform(const WAffineMatrix& matrix)
{
    if (!matrix.IsAxisAligned())
        return 0;
    WorldRect bounds;
    GetBounds(&bounds);
    POINT corners[2];
    cornersOf(bounds, corners);
    matrix.TransformPoints(corners, 2);
    SetBounds(WorldRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    return 1;
}

void WGraphicImage::Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord*, const OutlineRecord*)
{
    if (!m_pImage || !pContext)
        return;
    WorldRect bounds;
    GetBounds(&bounds);
    POINT corners[2];
    cornersOf(bounds, corners);
    if (pMatrix)
        pMatrix->TransformPoints(corners, 2);
    UdxDrawImage(pContext, m_pImage, corners);
}
