// Wide polylines: segment quadrilaterals, bevel and miter joins, the stencil of the stroke's
// bounds and its painting.
#include "imaging/imgstroke.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgdrawpath.h"
#include "imaging/imgellipse.h"
#include "imaging/imgfillstyle.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgrect.h"
#include "imaging/imgstencil.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Quad = std::vector<ImgPoint>; // four corners

LONG roundHalfAway(double value)
{
    return static_cast<LONG>(value < 0 ? value - 0.5 : value + 0.5);
}

// Miter points round half up. Truncating value + 0.5 toward zero would move negative points
// (a stroke before its shift into the stencil) by a pixel against positive ones, so that the
// bounds and the drawing of one stroke disagreed.
LONG half(double value)
{
    return static_cast<LONG>(std::floor(value + 0.5));
}

Quad plainQuad(ImgPoint p, ImgPoint q, LONG width)
{
    Quad quad(4);
    ImgSegmentQuad(quad.data(), p, q, width);
    return quad;
}

// The segments of the polyline and, for the miter style, their corners with the joins applied.
LONG segmentCount(LONG n, DWORD flags)
{
    return (flags & IMG_STROKE_CLOSED) != 0 && n > 2 ? n : n - 1;
}

std::vector<Quad> miterQuads(const ImgPoint* points, LONG n, LONG width, DWORD flags)
{
    const LONG segments = segmentCount(n, flags);
    const bool closed = segments == n;
    std::vector<Quad> quads;
    for (LONG i = 0; i < segments; ++i)
        quads.push_back(plainQuad(points[i], points[(i + 1) % n], width));
    // A join wherever a segment comes in and another goes out: every vertex of a closed
    // polyline, the inner vertices of an open one.
    for (LONG v = closed ? 0 : 1; v < (closed ? n : n - 1); ++v) {
        const LONG in = (v - 1 + segments) % segments, out = v;
        Quad incoming(4), outgoing(4);
        if (ImgMiterJoin(points[(v - 1 + n) % n], points[v], points[(v + 1) % n], incoming.data(), outgoing.data(),
                         width)) {
            quads[in][1] = incoming[1];
            quads[in][2] = incoming[2];
            quads[out][0] = outgoing[0];
            quads[out][3] = outgoing[3];
            continue;
        }
        // Parallel segments: the outgoing quad starts at the incoming end corners, swapped when
        // the direction of travel reverses.
        const ImgPoint a = points[(v - 1 + n) % n], b = points[v], c = points[(v + 1) % n];
        const int64_t dot = int64_t{b.x - a.x} * (c.x - b.x) + int64_t{b.y - a.y} * (c.y - b.y);
        quads[out][0] = dot < 0 ? quads[in][2] : quads[in][1];
        quads[out][3] = dot < 0 ? quads[in][1] : quads[in][2];
    }
    return quads;
}

BOOL fill(ImgPaintContext* context, ImgImage* image, const ImgPoint* corners)
{
    return ImgDrawPolygon(context, image, corners, 4);
}

// The context's fill style and mapping while the stencil is drawn, put back by restore().
class StencilDrawing {
public:
    StencilDrawing(ImgPaintContext* context, ImgGradient* uniform) : m_context(context)
    {
        m_style = ImgSetGradient(context, uniform);
        ImgCopyPaintGeometry(&m_geometry, context);
        ImgSetScale(context, 1, 1, 1, 1);
        const ImgPoint zero{0, 0};
        ImgExchangeOrigin(nullptr, context, &zero);
        ImgExchangeOffset(nullptr, context, &zero);
    }
    ~StencilDrawing() { restore(); }
    void restore()
    {
        if (m_context == nullptr)
            return;
        ImgDestroyGradient(ImgSetGradient(m_context, m_style));
        ImgCopyPaintGeometry(m_context, &m_geometry);
        m_context = nullptr;
    }

private:
    ImgPaintContext* m_context;
    ImgGradient* m_style = nullptr;
    ImgPaintContext m_geometry;
};

} // namespace

void ImgSegmentQuad(ImgPoint* corners, ImgPoint p, ImgPoint q, LONG width)
{
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    LONG ox = 0, oy = 0;
    if (length != 0) {
        ox = roundHalfAway(-dy * (width - 1) / length);
        oy = roundHalfAway(dx * (width - 1) / length);
    }
    const LONG hx = ox >> 1, hy = oy >> 1;
    corners[0] = {p.x + hx, p.y + hy};
    corners[1] = {q.x + hx, q.y + hy};
    corners[2] = {q.x + hx - ox, q.y + hy - oy};
    corners[3] = {p.x + hx - ox, p.y + hy - oy};
}

void ImgLineFromPoints(ImgLine* line, ImgPoint p, ImgPoint q)
{
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    *line = {length != 0 ? dx / length : 0.0, length != 0 ? dy / length : 0.0, double(p.x), double(p.y)};
}

BOOL ImgIntersectLines(double* outXY, const ImgLine* a, const ImgLine* b)
{
    const double denominator = a->ux * b->uy - a->uy * b->ux;
    if (denominator == 0)
        return FALSE;
    const double s = ((b->x - a->x) * b->uy - (b->y - a->y) * b->ux) / denominator;
    outXY[0] = a->x + s * a->ux;
    outXY[1] = a->y + s * a->uy;
    return TRUE;
}

BOOL ImgMiterJoin(ImgPoint previous, ImgPoint vertex, ImgPoint next, ImgPoint* incoming, ImgPoint* outgoing,
                  LONG width)
{
    ImgSegmentQuad(incoming, previous, vertex, width);
    ImgSegmentQuad(outgoing, vertex, next, width);
    ImgLine inLeft, inRight, outLeft, outRight;
    ImgLineFromPoints(&inLeft, incoming[0], incoming[1]);
    ImgLineFromPoints(&inRight, incoming[3], incoming[2]);
    ImgLineFromPoints(&outLeft, outgoing[0], outgoing[1]);
    ImgLineFromPoints(&outRight, outgoing[3], outgoing[2]);
    const double cross = inLeft.ux * outLeft.uy - inLeft.uy * outLeft.ux;
    double left[2], right[2];
    if (cross == 0 || !ImgIntersectLines(left, &inLeft, &outLeft) || !ImgIntersectLines(right, &inRight, &outRight))
        return FALSE;
    const ImgPoint i0{half(left[0]), half(left[1])}, i1{half(right[0]), half(right[1])};
    // The inner side of the turn: is the outgoing segment long enough to reach past its corner?
    const bool leftInner = cross > 0;
    const ImgLine& innerOut = leftInner ? outLeft : outRight;
    const ImgPoint innerPoint = leftInner ? i0 : i1;
    const ImgPoint farEnd = leftInner ? outgoing[1] : outgoing[2];
    const double t = innerOut.ux != 0 ? (farEnd.x - innerPoint.x) / innerOut.ux : (farEnd.y - innerPoint.y) / innerOut.uy;
    incoming[1] = i0;
    incoming[2] = i1;
    if (t < 0) {
        double cut[2];
        if (ImgIntersectLines(cut, leftInner ? &inLeft : &inRight, leftInner ? &outRight : &outLeft))
            incoming[leftInner ? 1 : 2] = {half(cut[0]), half(cut[1])};
        return TRUE; // the outgoing quad keeps its plain start
    }
    outgoing[0] = i0;
    outgoing[3] = i1;
    return TRUE;
}

BOOL ImgStrokeSegments(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n, LONG width,
                       DWORD flags)
{
    const DWORD style = flags & IMG_JOIN_MASK;
    if (points == nullptr || n < 2 ||
        (style != IMG_JOIN_PLAIN && style != IMG_JOIN_BEVEL && style != IMG_JOIN_ROUND && style != IMG_JOIN_MITER))
        return FALSE;
    const LONG segments = segmentCount(n, flags);
    if (style == IMG_JOIN_ROUND) {
        // A disc of the pen's width at the first point and at the end of every segment.
        ImgMoveTo(context, &points[0]);
        if (!ImgPaintDot(context, image, width, width))
            return FALSE;
        for (LONG i = 0; i < segments; ++i) {
            const ImgPoint& end = points[(i + 1) % n];
            if (!fill(context, image, plainQuad(points[i], end, width).data()))
                return FALSE;
            ImgMoveTo(context, &end);
            if (!ImgPaintDot(context, image, width, width))
                return FALSE;
        }
        return TRUE;
    }
    if (style == IMG_JOIN_MITER) {
        for (const Quad& quad : miterQuads(points, n, width, flags))
            if (!fill(context, image, quad.data()))
                return FALSE;
        return TRUE;
    }
    std::vector<Quad> quads;
    for (LONG i = 0; i < segments; ++i)
        quads.push_back(plainQuad(points[i], points[(i + 1) % n], width));
    auto bevel = [&](const Quad& before, const Quad& after) {
        const ImgPoint join[4] = {before[1], before[2], after[3], after[0]};
        return fill(context, image, join);
    };
    if (style == IMG_JOIN_BEVEL && segments == n && !bevel(quads.back(), quads.front()))
        return FALSE;
    for (LONG i = 0; i < segments; ++i) {
        if (!fill(context, image, quads[i].data()))
            return FALSE;
        if (style == IMG_JOIN_BEVEL && i > 0 && !bevel(quads[i - 1], quads[i]))
            return FALSE;
    }
    return TRUE;
}

BOOL ImgStrokeBounds(ImgRect* out, const ImgPoint* points, LONG n, LONG width, DWORD flags)
{
    if (out == nullptr || points == nullptr || n < 2)
        return FALSE;
    std::vector<ImgPoint> corners;
    for (const Quad& quad : miterQuads(points, n, width, flags))
        corners.insert(corners.end(), quad.begin(), quad.end());
    return ImgRectFromPoints(out, corners.data(), static_cast<LONG>(corners.size()));
}

BOOL ImgStrokePolyline(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n, LONG width,
                       DWORD flags)
{
    if (context == nullptr || image == nullptr || image->pixels == nullptr || points == nullptr || n < 2 || width <= 0)
        return FALSE;
    if (width == 1) {
        if ((flags & IMG_STROKE_CLOSED) == 0)
            return ImgDrawPolyline(context, image, points, n);
        std::vector<ImgPoint> closed(points, points + n);
        closed.push_back(points[0]);
        return ImgDrawPolyline(context, image, closed.data(), n + 1);
    }
    ImgMemOwner<ImgPoint> mapped(static_cast<ImgPoint*>(ImgMemAlloc(sizeof(ImgPoint) * size_t(n))));
    if (!mapped)
        return FALSE;
    ImgMapPolygon(mapped.get(), context, points, n);
    ImgRect bounds;
    if ((flags & IMG_JOIN_MASK) == IMG_JOIN_MITER) {
        ImgStrokeBounds(&bounds, mapped.get(), n, width, flags);
    } else {
        ImgRectFromPoints(&bounds, mapped.get(), n);
        ImgInflateRect(&bounds, width, width);
    }
    const bool smooth = context->antiAlias == 1;
    const int64_t k = !smooth ? 1 : (int64_t{bounds.right} - bounds.left >= 200 || int64_t{bounds.top} - bounds.bottom >= 200) ? 4 : 8;
    const int64_t W = int64_t{bounds.right} - bounds.left + 1, H = int64_t{bounds.top} - bounds.bottom + 1;
    // The stencil must be an image the engine can make; larger strokes are refused.
    if (k * W > INT32_MAX || k * H > INT32_MAX || k * width > INT32_MAX)
        return FALSE;
    for (LONG i = 0; i < n; ++i)
        mapped.get()[i] = {static_cast<LONG>(k * (mapped.get()[i].x - int64_t{bounds.left})),
                           static_cast<LONG>(k * (mapped.get()[i].y - int64_t{bounds.bottom}))};

    ImgGradient* uniform = ImgCreateSetBitFill();
    ImgImageOwner stencil(
        ImgCreate(IMG_TYPE_BIT, static_cast<LONG>(k * W), static_cast<LONG>(k * H), 0, 0));
    ImgPlaneOwner plane(
        smooth ? ImgCreateMaskPlane(static_cast<LONG>(W), static_cast<LONG>(H)) : nullptr);
    ImgImageOwner view(smooth && plane ? ImgWrapMaskPlane(plane.get()) : nullptr);
    ImgContextOwner sampler(smooth ? ImgCreatePaintContext() : nullptr);
    if (uniform == nullptr || !stencil || (smooth && (!plane || !view || !sampler))) {
        ImgDestroyGradient(uniform);
        return FALSE;
    }
    ImgFill(stencil.get(), 0);
    ColorValue colour;
    ImgGetSecondaryColor(&colour, context);

    StencilDrawing drawing(context, uniform);
    const LONG antiAlias = context->antiAlias;
    context->antiAlias = 0;
    BOOL drawn = ImgStrokeSegments(context, stencil.get(), mapped.get(), n, static_cast<LONG>(k * width), flags);
    drawing.restore();
    context->antiAlias = antiAlias;
    if (!smooth) {
        ImgFillStencil(context, image, bounds.left, bounds.bottom, static_cast<LONG>(W), static_cast<LONG>(H),
                       stencil.get(), 0, 0, &colour, 0);
        return drawn;
    }
    // The smoothed paste averages each k x k block of stencil bits into one coverage byte.
    ImgFillMaskPlane(plane.get(), 0);
    ImgSetResampleMode(sampler.get(), 2);
    if (!ImgApplyOperation(sampler.get(), view.get(), 0, 0, static_cast<LONG>(W), static_cast<LONG>(H), stencil.get(),
                           0, 0, static_cast<LONG>(k * W), static_cast<LONG>(k * H), IMG_OP_PASTE))
        return FALSE;
    stencil.reset();
    ColorValue inImage{};
    ImgColorForImage(&inImage, image, &colour);
    ImgStampCoverage(context, image, bounds.left, bounds.bottom, plane.get(), &inImage);
    return TRUE;
}
