// The quadrilateral warp: splitting into patches, rasterising a patch row by row between its
// left and right edge chains, solving the bilinear map's parameters for each destination
// pixel, and the row kernels that sample the source.
#include "imaging/imgwarp.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgrectfill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A line a x + b y + c = 0 through two points. 64-bit: products of quarter-pixel
// coordinates of large images do not fit 32 bits.
struct WarpLine {
    int64_t a = 0;
    int64_t b = 0;
    int64_t c = 0;
};

WarpLine lineThrough(const ImgPoint& p, const ImgPoint& q)
{
    return {int64_t(q.y) - p.y, int64_t(p.x) - q.x, int64_t(q.x) * p.y - int64_t(p.x) * q.y};
}

// x of the line at row y, truncated toward zero; false for a horizontal line.
bool lineXAtY(const WarpLine& line, int64_t y, int64_t* x)
{
    if (line.a == 0)
        return false;
    *x = -(line.b * y + line.c) / line.a;
    return true;
}

// Four corners k0..k3 of a patch, their edge lines, the quadratic coefficient, the row terms
// of the current row and the parameter of a collapsed corner.
struct WarpPatch {
    ImgPoint k[4]{};
    WarpLine edge[4];
    double A = 0.0;
    int64_t R0 = 0, R1 = 0, R2 = 0;
    double collapsed = 100.0;
};

void patchRowTerms(WarpPatch& patch, int64_t y)
{
    const ImgPoint* k = patch.k;
    patch.R0 = k[0].y - y;
    patch.R1 = k[1].y - y;
    patch.R2 = (int64_t(k[1].x) - k[2].x) * patch.R0 + (int64_t(k[3].x) - k[0].x) * patch.R1;
}

// The patch parameter of the point in the current row: where it lies between the edges
// k0->k3 and k1->k2. Solutions outside [0, 1) are clamped, preferring the one that differs
// from the collapsed corner's.
bool solvePatchParameter(const WarpPatch& patch, int64_t x, double* t)
{
    const ImgPoint* k = patch.k;
    const int64_t B = patch.R2 - (int64_t(k[2].y) - k[1].y) * (x - k[0].x) - (int64_t(k[0].y) - k[3].y) * (x - k[1].x);
    const int64_t C = (x - k[1].x) * patch.R0 - (x - k[0].x) * patch.R1;
    const double b = double(B);
    const double c = double(C);
    if (patch.A == 0.0) {
        if (B == 0)
            return false;
        *t = -c / b;
        return true;
    }
    const double D = b * b - 4.0 * patch.A * c;
    if (D < 0.0)
        return false;
    const double root = std::sqrt(D);
    const double t1 = -(b + root) / (2.0 * patch.A);
    if (t1 >= 0.0 && t1 < 1.0) {
        *t = t1;
        return true;
    }
    const double t2 = -(b - root) / (2.0 * patch.A);
    if (t2 >= 0.0 && t2 < 1.0) {
        *t = t2;
        return true;
    }
    auto clampOf = [](double v) { return v <= 0.0 ? 0.0 : 1.0; };
    auto distanceOf = [](double v) { return v < 0.0 ? -v : v - 1.0; };
    const double c1 = clampOf(t1);
    const double c2 = clampOf(t2);
    if (distanceOf(t2) > distanceOf(t1) && c1 != patch.collapsed)
        *t = c1;
    else if (c2 != patch.collapsed)
        *t = c2;
    else
        *t = c1;
    return true;
}

void setupPatch(WarpPatch& patch, const ImgPoint& k0, const ImgPoint& k1, const ImgPoint& k2, const ImgPoint& k3)
{
    patch.k[0] = k0;
    patch.k[1] = k1;
    patch.k[2] = k2;
    patch.k[3] = k3;
    for (int i = 0; i < 4; ++i)
        patch.edge[i] = lineThrough(patch.k[i], patch.k[(i + 1) % 4]);
    patch.A = double((int64_t(k3.x) - k0.x) * (int64_t(k2.y) - k1.y) - (int64_t(k1.x) - k2.x) * (int64_t(k0.y) - k3.y));
    patch.collapsed = 100.0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (patch.k[i].x == patch.k[j].x && patch.k[i].y == patch.k[j].y) {
                patchRowTerms(patch, patch.k[i].y);
                double t = 0.0;
                if (solvePatchParameter(patch, patch.k[i].x, &t))
                    patch.collapsed = t;
                return;
            }
}

bool samePoint(const ImgPoint& p, const ImgPoint& q)
{
    return p.x == q.x && p.y == q.y;
}

struct WarpState;
using WarpRowKernel = void (*)(const WarpState& state, LONG first, LONG last, BYTE* row, BYTE* selectionRow,
                               BYTE* maskRow);

// The state of one warp call.
struct WarpState {
    ImgPaintContext* context = nullptr;
    const ImgImage* source = nullptr;
    ImgImage* destination = nullptr;
    const ImgMaskPlane* sourceMask = nullptr;
    const ImgImage* sourceSelection = nullptr;
    ImgImage* destinationSelection = nullptr;
    LONG wholeWeight = 200;
    LONG patchWeight = 100;
    LONG weightDone = 0;
    WarpRowKernel kernel = nullptr;
    int64_t row = 0;
    WarpPatch sourcePatch, U, S;
    bool stopped = false;
};

// The bilinear weights for quarter fractions fx, fy: w00, w10, w01, w11 (they sum to 16).
struct WarpWeights {
    BYTE w[4][4][4];
    WarpWeights()
    {
        for (int fy = 0; fy < 4; ++fy)
            for (int fx = 0; fx < 4; ++fx) {
                w[fy][fx][0] = BYTE((4 - fx) * (4 - fy));
                w[fy][fx][1] = BYTE(fx * (4 - fy));
                w[fy][fx][2] = BYTE(fy * (4 - fx));
                w[fy][fx][3] = BYTE(fx * fy);
            }
    }
};

const WarpWeights& warpWeights()
{
    static const WarpWeights weights;
    return weights;
}

// The source point of a destination point: the parameters of S and U in 16.16 fixed point
// locate one line across the source patch each; their intersection is the point.
bool warpSourcePoint(const WarpState& state, int64_t x, ImgPoint* out)
{
    double sParam = 0.0;
    double uParam = 0.0;
    if (!solvePatchParameter(state.S, x, &sParam) || !solvePatchParameter(state.U, x, &uParam))
        return false;
    const int64_t s = int64_t(sParam * 65536.0);
    const int64_t u = int64_t(uParam * 65536.0);
    const ImgPoint* c = state.sourcePatch.k;
    auto along = [](const ImgPoint& from, const ImgPoint& to, int64_t f) {
        return ImgPoint{LONG(from.x + (((int64_t(to.x) - from.x) * f) >> 16)),
                        LONG(from.y + (((int64_t(to.y) - from.y) * f) >> 16))};
    };
    const ImgPoint G1 = along(c[0], c[1], s);
    const ImgPoint G2 = along(c[3], c[2], s);
    const ImgPoint H1 = along(c[0], c[3], u);
    const ImgPoint H2 = along(c[1], c[2], u);
    if (ImgIntersectSegments(out, &H1, &H2, &G1, &G2, TRUE))
        return true;
    if (samePoint(H1, H2)) {
        *out = H1;
        return true;
    }
    if (samePoint(G1, G2)) {
        *out = G1;
        return true;
    }
    return false;
}

// The source pixel of destination quarter-pixel column x of the state's row, when it lies
// inside the source.
bool sourcePixel(const WarpState& state, LONG x, ImgPoint* quarter)
{
    if (!warpSourcePoint(state, x, quarter))
        return false;
    return quarter->x >= 0 && quarter->y >= 0 && (quarter->x >> 2) < state.source->width &&
           (quarter->y >> 2) < state.source->height;
}

bool bitAt(const ImgImage* image, LONG x, LONG y)
{
    return (image->pixels[y * image->rowBytes + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}

void putBit(BYTE* row, LONG x, bool set)
{
    const BYTE bit = BYTE(0x80 >> (x & 7));
    if (set)
        row[x >> 3] |= bit;
    else
        row[x >> 3] &= BYTE(~bit);
}

template <int Bytes> void copyPixelBytes(BYTE* to, const BYTE* from)
{
    for (int i = 0; i < Bytes; ++i)
        to[i] = from[i];
}

// Carries the selection bit and mask-plane byte of source pixel (sx, sy) to column col.
void carryMasksNearest(const WarpState& state, LONG sx, LONG sy, LONG col, BYTE* selectionRow, BYTE* maskRow)
{
    if (selectionRow != nullptr && state.sourceSelection != nullptr)
        putBit(selectionRow, col, bitAt(state.sourceSelection, sx, sy));
    if (maskRow != nullptr && state.sourceMask != nullptr)
        maskRow[col] = state.sourceMask->bytes[sy * state.sourceMask->stride + sx];
}

// Calls sample(destination column, source quarter point) for each destination pixel of
// the run whose source point lies inside the source; the others keep their values.
template <typename Sample> void forEachSample(const WarpState& state, LONG first, LONG last, Sample sample)
{
    for (LONG x = first; x <= last; x += 4) {
        ImgPoint q{};
        if (sourcePixel(state, x, &q))
            sample(x >> 2, q);
    }
}

template <int Bytes>
void warpRowNearest(const WarpState& state, LONG first, LONG last, BYTE* row, BYTE* selectionRow, BYTE* maskRow)
{
    const ImgImage* source = state.source;
    forEachSample(state, first, last, [&](LONG col, const ImgPoint& q) {
        const LONG sx = q.x >> 2;
        const LONG sy = q.y >> 2;
        copyPixelBytes<Bytes>(row + col * Bytes, source->pixels + sy * source->rowBytes + sx * Bytes);
        carryMasksNearest(state, sx, sy, col, selectionRow, maskRow);
    });
}

void warpRow1Nearest(const WarpState& state, LONG first, LONG last, BYTE* row, BYTE* selectionRow, BYTE* maskRow)
{
    forEachSample(state, first, last, [&](LONG col, const ImgPoint& q) {
        const LONG sx = q.x >> 2;
        const LONG sy = q.y >> 2;
        putBit(row, col, bitAt(state.source, sx, sy));
        carryMasksNearest(state, sx, sy, col, selectionRow, maskRow);
    });
}

// The four neighbours of a bilinear sample: (sx, sy), (sx + 1, sy), (sx, sy + 1),
// (sx + 1, sy + 1), a missing one past the last column or row standing for its neighbour on
// the edge; the weights of the quarter fractions.
struct Neighbours {
    LONG x[4];
    LONG y[4];
    const BYTE* w;
    int count; // 4, 2 at the last column or row, 1 at the last pixel
};

Neighbours neighboursOf(const WarpState& state, const ImgPoint& q)
{
    Neighbours n{};
    const LONG sx = q.x >> 2;
    const LONG sy = q.y >> 2;
    const bool lastColumn = sx + 1 >= state.source->width;
    const bool lastRow = sy + 1 >= state.source->height;
    const LONG nx = lastColumn ? sx : sx + 1;
    const LONG ny = lastRow ? sy : sy + 1;
    n.x[0] = sx, n.y[0] = sy;
    n.x[1] = nx, n.y[1] = sy;
    n.x[2] = sx, n.y[2] = ny;
    n.x[3] = nx, n.y[3] = ny;
    n.w = warpWeights().w[q.y & 3][q.x & 3];
    n.count = (lastColumn ? 1 : 2) * (lastRow ? 1 : 2);
    return n;
}

// Whether neighbour i is a pixel of its own rather than a stand-in for another.
bool neighbourExists(const Neighbours& n, int i)
{
    const bool lastColumn = n.x[1] == n.x[0];
    const bool lastRow = n.y[2] == n.y[0];
    return !((i == 1 || i == 3) && lastColumn) && !((i == 2 || i == 3) && lastRow);
}

void carryMasksBilinear(const WarpState& state, const Neighbours& n, LONG col, BYTE* selectionRow, BYTE* maskRow)
{
    if (selectionRow != nullptr && state.sourceSelection != nullptr) {
        bool any = false;
        for (int i = 0; i < 4; ++i)
            any = any || (neighbourExists(n, i) && bitAt(state.sourceSelection, n.x[i], n.y[i]));
        putBit(selectionRow, col, any);
    }
    if (maskRow != nullptr && state.sourceMask != nullptr) {
        const ImgMaskPlane* plane = state.sourceMask;
        UINT sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += UINT(n.w[i]) * plane->bytes[n.y[i] * plane->stride + n.x[i]];
        maskRow[col] = BYTE(sum >> 4);
    }
}

template <int Bytes>
void warpRowBilinear(const WarpState& state, LONG first, LONG last, BYTE* row, BYTE* selectionRow, BYTE* maskRow)
{
    const ImgImage* source = state.source;
    forEachSample(state, first, last, [&](LONG col, const ImgPoint& q) {
        const Neighbours n = neighboursOf(state, q);
        const BYTE* p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = source->pixels + n.y[i] * source->rowBytes + n.x[i] * Bytes;
        BYTE* out = row + col * Bytes;
        for (int ch = 0; ch < Bytes; ++ch)
            out[ch] = BYTE((n.w[0] * p[0][ch] + n.w[1] * p[1][ch] + n.w[2] * p[2][ch] + n.w[3] * p[3][ch]) >> 4);
        carryMasksBilinear(state, n, col, selectionRow, maskRow);
    });
}

// 1-bit bilinear: the weights of the set neighbours against a threshold by how many
// neighbours exist (16 of four, 8 of two, 4 of one).
void warpRow1Bilinear(const WarpState& state, LONG first, LONG last, BYTE* row, BYTE* selectionRow, BYTE* maskRow)
{
    forEachSample(state, first, last, [&](LONG col, const ImgPoint& q) {
        const Neighbours n = neighboursOf(state, q);
        int m = 0;
        for (int i = 0; i < 4; ++i)
            if (neighbourExists(n, i) && bitAt(state.source, n.x[i], n.y[i]))
                m += n.w[i];
        const int threshold = n.count == 4 ? 16 : n.count == 2 ? 8 : 4;
        putBit(row, col, m >= threshold);
        carryMasksBilinear(state, n, col, selectionRow, maskRow);
    });
}

WarpRowKernel selectKernel(ImgPixelFormat format, bool bilinear)
{
    switch (format) {
    case ImgPixelFormat::Quad:
        return bilinear ? warpRowBilinear<4> : warpRowNearest<4>;
    case ImgPixelFormat::Rgb:
        return bilinear ? warpRowBilinear<3> : warpRowNearest<3>;
    case ImgPixelFormat::Grey:
        return bilinear ? warpRowBilinear<1> : warpRowNearest<1>;
    case ImgPixelFormat::Pal8:
        return warpRowNearest<1>;
    case ImgPixelFormat::Bit:
        return bilinear ? warpRow1Bilinear : warpRow1Nearest;
    case ImgPixelFormat::Pal1:
        return warpRow1Nearest;
    default:
        return nullptr;
    }
}

// The x of a chain edge at row y. A horizontal edge (reached only on the patch's top or
// bottom row) gives its leftmost or rightmost end.
int64_t chainX(const WarpLine& line, const ImgPoint& from, const ImgPoint& to, int64_t y, bool left)
{
    int64_t x = 0;
    if (lineXAtY(line, y, &x))
        return x;
    return left ? std::min(from.x, to.x) : std::max(from.x, to.x);
}

// Draws the current destination patch: the rows from its top corner down, each between the
// left chain (edges leaving the top corner, counter-clockwise) and the right chain (edges
// arriving at it), clipped to the destination.
void rasterPatch(WarpState& state)
{
    const bool useU = ImgIsClockwise(state.S.k, 4);
    const WarpPatch& chosen = useU ? state.U : state.S;
    const ImgPoint* k = chosen.k;
    int top = 0;
    int bottom = 0;
    for (int i = 1; i < 4; ++i) {
        if (k[i].y > k[top].y)
            top = i;
        if (k[i].y < k[bottom].y)
            bottom = i;
    }
    ImgImage* dst = state.destination;
    const int64_t yStart = std::min<int64_t>(int64_t(dst->height) * 4 - 1, k[top].y);
    const int64_t yEnd = std::max<int64_t>(k[bottom].y, 0);
    if (yStart < yEnd) {
        state.weightDone += state.patchWeight;
        return;
    }
    const int64_t rows = (yStart >> 2) - (yEnd >> 2) + 1;
    ImgMaskPlane* plane = state.sourceMask != nullptr ? dst->mask : nullptr;
    const int64_t width4 = int64_t(dst->width) * 4;
    int64_t y = yStart;
    for (int64_t done = 0; done < rows && y >= yEnd; ++done, y -= 4) {
        patchRowTerms(state.U, y);
        patchRowTerms(state.S, y);
        // The chains walk from the top corner to the bottom corner and never past it.
        int left = top;
        for (int steps = 0; steps < 3 && (left + 1) % 4 != bottom; ++steps) {
            const int end = (left + 1) % 4;
            const bool flat = chosen.edge[left].a == 0 && chosen.edge[left].b == 0;
            if (!(k[end].y >= y || flat))
                break;
            left = end;
        }
        int right = (top + 3) % 4; // the edge from corner right to corner right + 1 = top
        for (int steps = 0; steps < 3 && right != bottom; ++steps) {
            const bool flat = chosen.edge[right].a == 0 && chosen.edge[right].b == 0;
            if (!(k[right].y >= y || flat))
                break;
            right = (right + 3) % 4;
        }
        int64_t xLeft = chainX(chosen.edge[left], k[left], k[(left + 1) % 4], y, true);
        int64_t xRight = chainX(chosen.edge[right], k[right], k[(right + 1) % 4], y, false);
        xLeft = std::max<int64_t>(xLeft, 0);
        xRight = std::min<int64_t>(xRight, width4 - 1);
        if (xRight >= xLeft && (xRight >> 2) < dst->width) {
            const LONG r = LONG(y >> 2);
            state.row = y;
            BYTE* selectionRow = state.destinationSelection != nullptr
                                     ? state.destinationSelection->pixels + r * state.destinationSelection->rowBytes
                                     : nullptr;
            BYTE* maskRow = plane != nullptr ? plane->bytes + r * plane->stride : nullptr;
            state.kernel(state, LONG(xLeft), LONG(xRight), dst->pixels + r * dst->rowBytes, selectionRow, maskRow);
        }
        ImgPaintContext* context = state.context;
        if (context != nullptr && context->progressProc != nullptr) {
            const LONG reached = LONG(state.patchWeight * (done + 1) / rows) + state.weightDone;
            if (!context->progressProc(reached, state.wholeWeight, context->progressData)) {
                state.stopped = true;
                return;
            }
        }
    }
    state.weightDone += state.patchWeight;
}

// Sets up the three patches (source corners, destination U and its reverse S) and draws.
void drawPatch(WarpState& state, const ImgPoint& s0, const ImgPoint& s1, const ImgPoint& s2, const ImgPoint& s3,
               const ImgPoint& u0, const ImgPoint& u1, const ImgPoint& u2, const ImgPoint& u3)
{
    if (state.stopped)
        return;
    setupPatch(state.sourcePatch, s0, s1, s2, s3);
    setupPatch(state.U, u0, u1, u2, u3);
    setupPatch(state.S, u0, u3, u2, u1);
    rasterPatch(state);
}

// Bow-ties are split at the crossing of their opposite edges, concave quadrilaterals along
// their inner diagonal; a convex one is drawn whole.
void splitQuad(WarpState& state, const ImgPoint* c, const ImgPoint* P)
{
    const ImgPoint M02{(P[0].x + P[2].x) / 2, (P[0].y + P[2].y) / 2};
    const ImgPoint M13{(P[1].x + P[3].x) / 2, (P[1].y + P[3].y) / 2};
    ImgPoint X{};
    if (ImgIntersectSegments(&X, &P[0], &P[1], &P[2], &P[3], FALSE)) {
        ImgPoint S01{}, S23{};
        ImgSplitSourcePoint(&S01, &c[0], &c[1], &X, &P[0], &P[1]);
        ImgSplitSourcePoint(&S23, &c[2], &c[3], &X, &P[2], &P[3]);
        drawPatch(state, c[0], S01, S23, c[3], P[0], X, X, P[3]);
        drawPatch(state, c[1], S01, S23, c[2], P[1], X, X, P[2]);
    } else if (ImgIntersectSegments(&X, &P[3], &P[0], &P[1], &P[2], FALSE)) {
        ImgPoint S12{}, S30{};
        ImgSplitSourcePoint(&S12, &c[1], &c[2], &X, &P[1], &P[2]);
        ImgSplitSourcePoint(&S30, &c[3], &c[0], &X, &P[3], &P[0]);
        drawPatch(state, c[0], c[1], S12, S30, P[0], X, X, P[1]);
        drawPatch(state, c[3], S30, S12, c[2], P[3], X, X, P[2]);
    } else if (!ImgPointInQuad(&M02, &P[0], &P[1], &P[2], &P[3])) {
        drawPatch(state, c[1], c[0], c[0], c[3], P[1], P[0], P[0], P[3]);
        drawPatch(state, c[1], c[2], c[2], c[3], P[1], P[2], P[2], P[3]);
    } else if (!ImgPointInQuad(&M13, &P[0], &P[1], &P[2], &P[3])) {
        drawPatch(state, c[0], c[1], c[1], c[2], P[0], P[1], P[1], P[2]);
        drawPatch(state, c[0], c[3], c[3], c[2], P[0], P[3], P[3], P[2]);
    } else {
        state.wholeWeight = 100;
        drawPatch(state, c[0], c[1], c[2], c[3], P[0], P[1], P[2], P[3]);
    }
}

bool rayCrossesEdge(const ImgPoint& a, const ImgPoint& b, const ImgPoint& point)
{
    if ((int64_t(point.y) - a.y) * (int64_t(point.y) - b.y) >= 0)
        return false;
    WarpLine line = lineThrough(a, b);
    if (line.a < 0)
        line = {-line.a, -line.b, -line.c};
    return line.a * point.x + line.b * point.y + line.c > 0;
}

} // namespace

BOOL ImgPointInQuad(const ImgPoint* point, const ImgPoint* p0, const ImgPoint* p1, const ImgPoint* p2,
                    const ImgPoint* p3)
{
    const ImgPoint* corners[4] = {p0, p1, p2, p3};
    int crossings = 0;
    for (int i = 0; i < 4; ++i)
        crossings += rayCrossesEdge(*corners[i], *corners[(i + 1) % 4], *point) ? 1 : 0;
    return (crossings & 1) != 0;
}

BOOL ImgIntersectSegments(ImgPoint* out, const ImgPoint* p, const ImgPoint* q, const ImgPoint* r,
                          const ImgPoint* s, BOOL force)
{
    const double dx1 = double(q->x) - p->x, dy1 = double(q->y) - p->y;
    const double dx2 = double(s->x) - r->x, dy2 = double(s->y) - r->y;
    const double denominator = dx1 * dy2 - dy1 * dx2;
    if (denominator == 0.0)
        return FALSE;
    const double ex = double(r->x) - p->x, ey = double(r->y) - p->y;
    const double t = (ex * dy2 - ey * dx2) / denominator;
    const double u = (ex * dy1 - ey * dx1) / denominator;
    if (!force && !(t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0))
        return FALSE;
    out->x = LONG(p->x + t * dx1);
    out->y = LONG(p->y + t * dy1);
    return TRUE;
}

void ImgSplitSourcePoint(ImgPoint* out, const ImgPoint* a, const ImgPoint* b, const ImgPoint* x,
                         const ImgPoint* from, const ImgPoint* to)
{
    int64_t f = 0;
    int64_t e = 0;
    if (std::llabs(int64_t(to->y) - from->y) < std::llabs(int64_t(to->x) - from->x)) {
        f = int64_t(x->x) - from->x;
        e = int64_t(to->x) - from->x;
    } else {
        f = int64_t(x->y) - from->y;
        e = int64_t(to->y) - from->y;
    }
    *out = *a;
    if (e == 0)
        return;
    if (b->x != a->x)
        out->x = LONG(a->x + f * (int64_t(b->x) - a->x) / e);
    if (b->y != a->y)
        out->y = LONG(a->y + f * (int64_t(b->y) - a->y) / e);
}

BOOL ImgIsClockwise(const ImgPoint* points, LONG n)
{
    int64_t sum = 0;
    for (LONG i = 0; i < n; ++i) {
        const ImgPoint& p = points[i];
        const ImgPoint& q = points[(i + 1) % n];
        sum += int64_t(p.x) * q.y - int64_t(q.x) * p.y;
    }
    return sum < 0;
}

ImgImage* ImgWarpToQuad(ImgPaintContext* context, ImgImage* destination, const ImgImage* source,
                        const ImgRect* sourceRect, const ImgPoint* points)
{
    if (source == nullptr || sourceRect == nullptr || points == nullptr || source->pixels == nullptr)
        return nullptr;
    const ImgPixelFormat format = ImgFormatOf(source);
    const bool paletted = source->type == IMG_TYPE_PALETTED;
    const bool bilinear = context != nullptr && context->resampleMode == 2 && !paletted;
    WarpState state;
    state.context = context;
    state.source = source;
    state.kernel = selectKernel(format, bilinear);
    if (state.kernel == nullptr)
        return nullptr;

    ImgRect rect{std::min(sourceRect->left, sourceRect->right), std::max(sourceRect->top, sourceRect->bottom),
                 std::max(sourceRect->left, sourceRect->right), std::min(sourceRect->top, sourceRect->bottom)};
    ImgPoint P[4];
    LONG minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 0; i < 4; ++i) {
        P[i] = points[i];
        minX = std::min(minX, P[i].x);
        maxX = std::max(maxX, P[i].x);
        minY = std::min(minY, P[i].y);
        maxY = std::max(maxY, P[i].y);
    }
    // Quarter-pixel products must stay well inside 64 bits.
    constexpr LONG kCoordinateLimit = 1 << 26;
    for (LONG v : {minX, maxX, minY, maxY, rect.left, rect.right, rect.top, rect.bottom})
        if (v <= -kCoordinateLimit || v >= kCoordinateLimit)
            return nullptr;

    const bool hasSelection = source->spanMask != nullptr && source->spanMask->rows != nullptr;
    ImgImageOwner made;
    if (destination == nullptr) {
        made.reset(ImgCreateImageOfSize(source, maxX - minX + 1, maxY - minY + 1));
        if (!made)
            return nullptr;
        made->xResolution = source->xResolution;
        made->yResolution = source->yResolution;
        if (!hasSelection) {
            ImgContextOwner fill(ImgCreatePaintContext());
            ColorValue primary{};
            ImgGetPrimaryColor(&primary, context != nullptr ? context : fill.get());
            if (!fill || !ImgFillArea(fill.get(), made.get(), 0, 0, made->width, made->height, &primary))
                return nullptr;
        }
        for (ImgPoint& p : P) {
            p.x -= minX;
            p.y -= minY;
        }
        destination = made.get();
    } else if (destination->type == IMG_TYPE_PALETTED || ImgFormatOf(destination) != format ||
               destination->pixels == nullptr) {
        return nullptr;
    }
    state.destination = destination;

    if (source->mask != nullptr) {
        state.sourceMask = source->mask;
        if (destination->mask == nullptr) {
            ImgPlaneOwner plane(ImgCreateMaskPlane(destination->width, destination->height));
            if (!plane)
                return nullptr;
            ImgFillMaskPlane(plane.get(), 0);
            ImgSetMask(destination, plane.release());
        }
    }
    ImgImageOwner sourceSelection;
    ImgImageOwner destinationSelection;
    if (hasSelection) {
        sourceSelection.reset(ImgImageFromSpanMask(source->spanMask));
        destinationSelection.reset(ImgCreate(IMG_TYPE_BIT, destination->width, destination->height, 0, 0));
        if (!sourceSelection || !destinationSelection)
            return nullptr;
        ImgFill(destinationSelection.get(), 0);
        state.sourceSelection = sourceSelection.get();
        state.destinationSelection = destinationSelection.get();
    }

    const ImgPoint c[4] = {{rect.left * 4, rect.top * 4},
                           {rect.right * 4, rect.top * 4},
                           {rect.right * 4, rect.bottom * 4},
                           {rect.left * 4, rect.bottom * 4}};
    for (ImgPoint& p : P) {
        p.x *= 4;
        p.y *= 4;
    }
    splitQuad(state, c, P);
    if (state.stopped)
        return nullptr;

    if (destinationSelection) {
        ImgSpanMask* selection = ImgSpanMaskFromImage(destinationSelection.get());
        if (selection == nullptr)
            return nullptr;
        ImgDestroySpanMask(ImgSetSpanMask(destination, selection));
    }
    made.release();
    return destination;
}
