// Curve piece counts measured on a scaled device context, so that a curve is flattened finely
// enough for the size it has on the device it is drawn on.
#include "foundation/crv_internal.h"

#include "foundation/scaleddc.h"

int CrvBezierPieces(const ScaledDC* dc, const POINT* points, int maximum)
{
    if (!dc)
        return CrvBezierPieces(points, maximum);
    WorldRect bounds;
    CrvBezierBounds(points, &bounds);
    POINT corners[2] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
    SdcLPtoDP(dc, corners, corners, 2);
    return CrvPiecesForRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y, maximum);
}

int CrvFlattenBezierAuto(const ScaledDC* dc, const POINT* points, POINT* out, int maximum)
{
    return CrvFlattenBezier(points, out, CrvBezierPieces(dc, points, maximum));
}
