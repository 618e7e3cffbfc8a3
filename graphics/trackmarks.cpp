// Mark feedback drawn in inverting mode.
#include "graphics/trackmarks.h"

#include "foundation/crv.h"
#include "foundation/scaleddc.h"
#include "graphics/path.h"
#include "platform/gdi/dcscope.h"

namespace {

// A stock pen and brush and the inverting mode for the scope, all three restored after it.
struct InvertScope {
    InvertScope(ScaledDC* pDC, int nPen, int nBrush)
        : pen(pDC->hdc, GetStockObject(nPen)), brush(pDC->hdc, GetStockObject(nBrush)), mode(pDC->hdc, R2_NOT)
    {
    }
    DcSelect pen;
    DcSelect brush;
    DcRop2 mode;
};

bool samePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

void drawLine(ScaledDC* pDC, POINT from, POINT to)
{
    SdcMoveTo(pDC, from.x, from.y, nullptr);
    SdcLineTo(pDC, to.x, to.y);
}

} // namespace

void MarkRectAt(const ScaledDC* pDC, LONG x, LONG y, WorldRect* pRect, int h)
{
    POINT centre = {x, y};
    SdcLPtoDP(pDC, &centre, &centre, 1);
    POINT corners[2] = {{centre.x - h, centre.y - h}, {centre.x + h, centre.y + h}};
    SdcDPtoLP(pDC, corners, corners, 2);
    *pRect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    if (pRect->right == pRect->left)
        pRect->right += 1;
    if (pRect->top == pRect->bottom)
        pRect->top += 1;
}

void DrawSquareMark(ScaledDC* pDC, LONG x, LONG y, int h)
{
    WorldRect r;
    MarkRectAt(pDC, x, y, &r, h);
    SdcRectangle(pDC, r.left, r.top, r.right, r.bottom);
}

void DrawCircleMark(ScaledDC* pDC, LONG x, LONG y, int h)
{
    WorldRect r;
    MarkRectAt(pDC, x, y, &r, h);
    SdcEllipse(pDC, r.left, r.top, r.right, r.bottom);
}

void DrawSolidMark(ScaledDC* pDC, LONG x, LONG y, int h)
{
    InvertScope scope(pDC, NULL_PEN, BLACK_BRUSH);
    DrawSquareMark(pDC, x, y, h);
}

void DrawHollowMark(ScaledDC* pDC, LONG x, LONG y, int h)
{
    InvertScope scope(pDC, BLACK_PEN, NULL_BRUSH);
    DrawSquareMark(pDC, x, y, h);
}

void DrawNodeMark(ScaledDC* pDC, const POINT* pPoints, const BYTE* pTypes, int nCount, int nIndex,
                  int s)
{
    if (!pDC || nIndex < 0 || nIndex >= nCount)
        return;
    const BYTE type = pTypes[nIndex];
    const BYTE kind = CrvNodeKind(type);
    const bool selected = (type & NodeSelected) != 0;
    const POINT at = pPoints[nIndex];
    InvertScope scope(pDC, BLACK_PEN, selected ? BLACK_BRUSH : NULL_BRUSH);

    int h = s;
    switch (kind) {
    case NodeMoveTo:
        h = s + 1;
        break;
    case NodeLineTo:
        if (selected)
            DrawSquareMark(pDC, at.x, at.y, s - 1);
        h = selected ? s + 1 : s;
        break;
    case NodeCurveTo:
        h = s;
        break;
    default: {
        // A control point: a line to its node, the entry before for the first of the pair.
        const bool first = nIndex + 1 < nCount && CrvNodeKind(pTypes[nIndex + 1]) == NodeControl;
        const int nNode = first ? nIndex - 1 : nIndex + 1;
        if (nNode >= 0 && nNode < nCount)
            drawLine(pDC, at, pPoints[nNode]);
        DrawSquareMark(pDC, at.x, at.y, s - 1);
        return;
    }
    }

    // A node on the point of an earlier one (the closing node of a subpath, a break) is marked
    // so that the earlier mark does not cancel it.
    for (int j = nIndex - 1; j >= 0; --j) {
        const BYTE earlier = CrvNodeKind(pTypes[j]);
        if (earlier == NodeControl || !samePoint(pPoints[j], at))
            continue;
        if (earlier == NodeMoveTo) {
            if (kind == NodeMoveTo)
                h -= 1;
        } else if (earlier == NodeLineTo) {
            if (selected) {
                DrawSquareMark(pDC, at.x, at.y, s - 1);
                h = s - 1;
            } else {
                h = s + 1;
            }
        } else if (kind != NodeMoveTo) {
            h += 1;
        }
        break;
    }
    DrawSquareMark(pDC, at.x, at.y, h);
}

void DrawSegmentFeedback(ScaledDC* pDC, const POINT* pPoints, const BYTE* pTypes, int nCount,
                         int nIndex)
{
    if (!pDC || nIndex < 1 || nIndex >= nCount)
        return;
    const BYTE kind = CrvNodeKind(pTypes[nIndex]);
    if (kind == NodeLineTo) {
        InvertScope scope(pDC, BLACK_PEN, NULL_BRUSH);
        drawLine(pDC, pPoints[nIndex - 1], pPoints[nIndex]);
    } else if (kind == NodeCurveTo && nIndex >= 3) {
        POINT flat[33];
        int nPieces = CrvFlattenBezier(&pPoints[nIndex - 3], flat, CrvBezierPieces(pDC, &pPoints[nIndex - 3], 32));
        if (nPieces > 0) {
            InvertScope scope(pDC, BLACK_PEN, NULL_BRUSH);
            SdcPolyline(pDC, flat, nPieces + 1);
        }
    }
}

void DrawPathFeedback(ScaledDC* pDC, const WPath& path)
{
    for (int i = 1; i < path.GetCount(); ++i)
        DrawSegmentFeedback(pDC, path.GetPoints(), path.GetTypes(), path.GetCount(), i);
}

void DrawInsertionMark(ScaledDC* pDC, const POINT* pPoints, const BYTE* pTypes, int nCount,
                       int nSegment, double t, int s)
{
    POINT at;
    if (!pDC || !CrvEvaluateSegment(pPoints, pTypes, nCount, nSegment, t, &at))
        return;
    InvertScope scope(pDC, BLACK_PEN, BLACK_BRUSH);
    DrawCircleMark(pDC, at.x, at.y, s);
}
