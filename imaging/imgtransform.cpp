// The affine transform: matrices, rotation set-up, and the two paths of ImgTransform (the
// general row walk in fixed point and the axis-aligned scaled paste with mirrors).
#include "imaging/imgtransform.h"

#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgoperation.h"
#include "imaging/imgprogress.h"
#include "imaging/imgrect.h"
#include "imaging/imgrectfill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kFixedOne = 16384.0;
constexpr double kCoordinateLimit = 1073741824.0; // 2^30

// Truncation toward zero, held to +-2^30 so that later sums stay in range.
LONG truncateHeld(double value)
{
    return static_cast<LONG>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// value x 16384 truncated toward zero; false when it does not fit 32 bits.
bool toFixed(double value, int64_t* out)
{
    double scaled = value * kFixedOne;
    if (!(scaled > -2147483648.0 && scaled < 2147483648.0))
        return false;
    *out = static_cast<int64_t>(scaled);
    return true;
}

bool fitsLong(int64_t value)
{
    return value > INT32_MIN && value <= INT32_MAX;
}

ImgRect normalised(LONG left, LONG top, LONG right, LONG bottom)
{
    return {std::min(left, right), std::max(top, bottom), std::max(left, right), std::min(top, bottom)};
}

bool intersect(ImgRect* out, const ImgRect& p, const ImgRect& q)
{
    *out = {std::max(p.left, q.left), std::min(p.top, q.top), std::min(p.right, q.right), std::max(p.bottom, q.bottom)};
    return out->left <= out->right && out->bottom <= out->top;
}

// The destination rows the mapped source outline crosses, as one column range a row.
struct ScanState {
    LONG* spans = nullptr; // (first, last) a row from rect.bottom
    ImgRect rect{};
    LONG low = 0;
    LONG high = 0;
};

LONG clampTo(LONG value, LONG low, LONG high)
{
    return std::clamp(value, low, high);
}

void widenRow(ScanState* scan, LONG y, LONG x)
{
    LONG* pair = scan->spans + 2 * static_cast<ptrdiff_t>(y - scan->rect.bottom);
    x = clampTo(x, scan->rect.left, scan->rect.right);
    pair[0] = std::min(pair[0], x);
    pair[1] = std::max(pair[1], x);
}

void scanEdge(ScanState* scan, ImgPoint p1, ImgPoint p2)
{
    const ImgRect& r = scan->rect;
    for (LONG y : {p1.y, p2.y}) {
        LONG held = clampTo(y, r.bottom, r.top);
        scan->low = std::min(scan->low, held);
        scan->high = std::max(scan->high, held);
    }
    if (p1.y == p2.y) {
        if (p1.y >= r.bottom && p1.y <= r.top) {
            widenRow(scan, p1.y, p1.x);
            widenRow(scan, p1.y, p2.x);
        }
        return;
    }
    LONG from = std::max(r.bottom, std::min(p1.y, p2.y));
    LONG to = std::min(r.top, std::max(p1.y, p2.y));
    for (LONG y = from; y <= to; ++y) {
        int64_t x = int64_t{p2.x - p1.x} * (y - p1.y) / (p2.y - p1.y) + p1.x;
        widenRow(scan, y, static_cast<LONG>(x));
    }
}

// The fixed-point walk of the general path: numerators at column 0 of the current row and their
// steps per column and per row.
struct Walk {
    int64_t m;
    int64_t nx, ny;   // at column 0 of the current row
    int64_t dXx, dXy; // per column
    int64_t dYx, dYy; // per row
};

bool setUpWalk(Walk* walk, const ImgMatrix& t, LONG firstRow)
{
    double rowOffset = firstRow - t.ty;
    return toFixed(t.a * t.d - t.c * t.b, &walk->m) && toFixed(t.d, &walk->dXx) && toFixed(-t.c, &walk->dXy) &&
           toFixed(-t.b, &walk->dYx) && toFixed(t.a, &walk->dYy) &&
           toFixed(-t.d * t.tx - t.b * rowOffset, &walk->nx) && toFixed(t.a * rowOffset + t.c * t.tx, &walk->ny);
}

// Every numerator a kernel meets (columns left..right, one step past the last column and row
// included) must fit 32 bits; the extremes of these linear values lie at the corners.
bool walkFits(const Walk& walk, const ImgRect& rect, LONG rows)
{
    for (int64_t X : {int64_t{rect.left}, int64_t{rect.right} + 1})
        for (int64_t Y : {int64_t{0}, int64_t{rows}})
            if (!fitsLong(walk.nx + X * walk.dXx + Y * walk.dYx) || !fitsLong(walk.ny + X * walk.dXy + Y * walk.dYy))
                return false;
    return true;
}

struct Sample {
    int64_t x;
    int64_t y;
};

Sample sampleAt(const Walk& walk, LONG X)
{
    return {(walk.nx + X * walk.dXx) / walk.m, (walk.ny + X * walk.dXy) / walk.m};
}

bool inside(const ImgImage* source, Sample s)
{
    return s.x >= 0 && s.y >= 0 && s.x < source->width && s.y < source->height;
}

BOOL transformGeneral(ImgPaintContext* context, const ImgImage* source, ImgImage* destination, const ImgRect& rect,
                      const ImgMatrix& t, bool bilinear)
{
    Walk walk{};
    int64_t m = 0;
    if (!toFixed(t.a * t.d - t.c * t.b, &m))
        return FALSE;
    ImgTransformKernel kernel = ImgSelectTransformKernel(source, static_cast<LONG>(m), bilinear);
    if (kernel == nullptr)
        return FALSE;
    const LONG rows = rect.top - rect.bottom + 1;
    ScanState scan;
    scan.rect = rect;
    scan.low = rect.top + 1;
    scan.high = rect.bottom - 1;
    scan.spans = static_cast<LONG*>(ImgMemAlloc(sizeof(LONG) * 2 * static_cast<size_t>(rows)));
    if (scan.spans == nullptr)
        return FALSE;
    for (LONG i = 0; i < rows; ++i) {
        scan.spans[2 * i] = rect.right + 1;
        scan.spans[2 * i + 1] = rect.left - 1;
    }
    ImgPoint corners[4];
    ImgTransformCorners(corners, source->width, source->height, &t);
    for (int i = 0; i < 4; ++i)
        scanEdge(&scan, corners[i], corners[(i + 1) % 4]);

    BOOL result = TRUE;
    const LONG touched = scan.high - scan.low + 1;
    if (touched > 0) {
        if (!setUpWalk(&walk, t, scan.low) || !walkFits(walk, rect, touched)) {
            ImgMemFree(scan.spans);
            return FALSE;
        }
        ImgProgress progress;
        ImgProgressInit(&progress, context, touched);
        BYTE* row = destination->pixels + static_cast<ptrdiff_t>(scan.low) * destination->rowBytes;
        for (LONG Y = scan.low; Y <= scan.high; ++Y) {
            if (!ImgProgressStep(&progress)) {
                result = FALSE;
                break;
            }
            const LONG* pair = scan.spans + 2 * static_cast<ptrdiff_t>(Y - rect.bottom);
            // A row only the clamping of an edge beyond the rectangle reached has no span.
            if (pair[0] <= pair[1]) {
                LONG P = std::min(pair[0], rect.right);
                LONG Q = std::max(pair[1], rect.left);
                const LONG S = std::max(P - 1, rect.left);
                const LONG U = std::min(Q + 1, rect.right);
                if (bilinear && P < Q)
                    --Q;
                Sample p = sampleAt(walk, P);
                Sample q = sampleAt(walk, Q);
                if (!inside(source, p) || !inside(source, q)) {
                    P = Q = U;
                } else if (bilinear && P < U) {
                    // The unchecked middle blends with the right and upper neighbours, so both
                    // ends must have theirs inside, whichever way the row runs through the source.
                    if (!inside(source, {p.x + 1, p.y + 1}) || !inside(source, {q.x + 1, q.y + 1}))
                        P = Q = U;
                }
                kernel(row, source, S, U, P, Q, static_cast<LONG>(walk.nx + S * walk.dXx),
                       static_cast<LONG>(walk.ny + S * walk.dXy), static_cast<LONG>(walk.dXx),
                       static_cast<LONG>(walk.dXy), static_cast<LONG>(walk.m));
            }
            walk.nx += walk.dYx;
            walk.ny += walk.dYy;
            row += destination->rowBytes;
        }
    }
    ImgMemFree(scan.spans);
    return result;
}

BOOL transformAxisAligned(ImgPaintContext* context, const ImgImage* source, ImgImage* destination,
                          const ImgRect& limit, const ImgMatrix& t)
{
    if (t.a == 0.0 || t.d == 0.0)
        return FALSE;
    ImgRect D = limit;
    ImgRect S0 = normalised(truncateHeld((D.left - t.tx) / t.a), truncateHeld((D.top - t.ty) / t.d),
                            truncateHeld((D.right - t.tx) / t.a), truncateHeld((D.bottom - t.ty) / t.d));
    ImgRect S;
    if (!intersect(&S, S0, {0, source->height - 1, source->width - 1, 0}))
        return TRUE;
    if (S.left != S0.left || S.top != S0.top || S.right != S0.right || S.bottom != S0.bottom) {
        ImgRect forward = normalised(truncateHeld(S.left * t.a + t.tx), truncateHeld(S.top * t.d + t.ty),
                                     truncateHeld(S.right * t.a + t.tx), truncateHeld(S.bottom * t.d + t.ty));
        // Truncation can carry the clipped area a pixel past the caller's limit; it stays inside.
        if (!intersect(&D, forward, limit))
            return TRUE;
    }
    const LONG width = D.right - D.left + 1;
    const LONG height = D.top - D.bottom + 1;
    const DWORD phases = 1 + (t.a < 0 ? 1 : 0) + (t.d < 0 ? 1 : 0);
    ImgProgressStage stage;
    ImgBeginProgressStage(&stage, context, 1, phases);
    BOOL result = ImgApplyOperation(context, destination, D.left, D.bottom, width, height, source, S.left, S.bottom,
                                    S.right - S.left + 1, S.top - S.bottom + 1, IMG_OP_PASTE);
    ImgNextProgressStage(&stage, 1);
    if (t.a < 0) {
        result &= ImgApplyOperation(context, destination, D.left, D.bottom, width, height, destination, D.left,
                                    D.bottom, width, height, IMG_OP_MIRROR);
        ImgNextProgressStage(&stage, 1);
    }
    if (t.d < 0) {
        result &= ImgApplyOperation(context, destination, D.left, D.bottom, width, height, destination, D.left,
                                    D.bottom, width, height, IMG_OP_FLIP);
        ImgNextProgressStage(&stage, 1);
    }
    ImgEndProgressStage(&stage, context);
    return result;
}

} // namespace

void ImgSetMatrix(ImgMatrix* matrix, double a, double b, double tx, double c, double d, double ty)
{
    *matrix = {a, b, tx, c, d, ty};
}

void ImgTranslationMatrix(ImgMatrix* matrix, double tx, double ty)
{
    *matrix = {1.0, 0.0, tx, 0.0, 1.0, ty};
}

void ImgRotationMatrix(ImgMatrix* matrix, double radians)
{
    double c = std::cos(radians);
    double s = std::sin(radians);
    *matrix = {c, -s, 0.0, s, c, 0.0};
}

BOOL ImgRightAngleMatrix(ImgMatrix* matrix, LONG degrees)
{
    switch (degrees) {
    case 0:
    case 360:
        *matrix = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
        return TRUE;
    case 90:
        *matrix = {0.0, -1.0, 0.0, 1.0, 0.0, 0.0};
        return TRUE;
    case 180:
        *matrix = {-1.0, 0.0, 0.0, 0.0, -1.0, 0.0};
        return TRUE;
    case 270:
        *matrix = {0.0, 1.0, 0.0, -1.0, 0.0, 0.0};
        return TRUE;
    default:
        return FALSE;
    }
}

void ImgConcatMatrix(ImgMatrix* output, const ImgMatrix* first, const ImgMatrix* second)
{
    const ImgMatrix f = *first;
    const ImgMatrix s = *second;
    *output = {s.a * f.a + s.b * f.c, s.a * f.b + s.b * f.d, s.a * f.tx + s.b * f.ty + s.tx,
               s.c * f.a + s.d * f.c, s.c * f.b + s.d * f.d, s.c * f.tx + s.d * f.ty + s.ty};
}

void ImgTransformCorners(ImgPoint* corners, LONG width, LONG height, const ImgMatrix* matrix)
{
    const double xs[4] = {0.0, 0.0, width - 1.0, width - 1.0};
    const double ys[4] = {0.0, height - 1.0, height - 1.0, 0.0};
    for (int i = 0; i < 4; ++i)
        corners[i] = {truncateHeld(matrix->a * xs[i] + matrix->b * ys[i] + matrix->tx),
                      truncateHeld(matrix->c * xs[i] + matrix->d * ys[i] + matrix->ty)};
}

void ImgRotationSetup(LONG* outWidth, LONG* outHeight, ImgMatrix* outMatrix, LONG width, LONG height, LONG angle,
                      BOOL keepSize)
{
    const LONG turn = angle % 360;
    ImgMatrix rotation;
    if (!ImgRightAngleMatrix(&rotation, turn))
        ImgRotationMatrix(&rotation, turn * 3.14159265 * (1.0 / 180.0));
    ImgMatrix matrix;
    ImgTranslationMatrix(&matrix, -(width / 2), -(height / 2));
    ImgConcatMatrix(&matrix, &matrix, &rotation);
    ImgMatrix shift;
    if (keepSize) {
        ImgTranslationMatrix(&shift, width / 2, height / 2);
        *outWidth = width;
        *outHeight = height;
    } else {
        ImgPoint corners[4];
        ImgTransformCorners(corners, width, height, &matrix);
        ImgRect box;
        ImgRectFromPoints(&box, corners, 4);
        ImgTranslationMatrix(&shift, -box.left, -box.bottom);
        *outWidth = box.right - box.left + 1;
        *outHeight = box.top - box.bottom + 1;
    }
    ImgConcatMatrix(outMatrix, &matrix, &shift);
}

BOOL ImgTransform(ImgPaintContext* context, const ImgImage* source, ImgImage* destination, const ImgRect* rect,
                  double a, double b, double tx, double c, double d, double ty)
{
    if (source == nullptr || destination == nullptr || source->type != destination->type)
        return FALSE;
    if (source->pixels == nullptr || destination->pixels == nullptr)
        return FALSE;
    const ImgMatrix t{a, b, tx, c, d, ty};
    for (double value : {a, b, tx, c, d, ty})
        if (!std::isfinite(value))
            return FALSE;
    const bool bilinear = context != nullptr && context->resampleMode == 2;
    const LONG width = destination->width;
    const LONG height = destination->height;
    ImgRect r = rect != nullptr ? *rect : ImgRect{0, height - 1, width - 1, 0};
    if (r.left < 0 || r.bottom < 0 || r.left >= width || r.bottom >= height || r.right < 0 || r.top < 0 ||
        r.right >= width || r.top >= height)
        return FALSE;
    r = normalised(r.left, r.top, r.right, r.bottom);
    // A negative zero counts as zero.
    if (b != 0.0 || c != 0.0)
        return transformGeneral(context, source, destination, r, t, bilinear);
    return transformAxisAligned(context, source, destination, r, t);
}

ImgImage* ImgRotateImage(ImgPaintContext* context, const ImgImage* image, LONG angle, BOOL keepSize)
{
    return ImgRotateImageOnColour(context, image, angle, keepSize, nullptr);
}

ImgImage* ImgRotateImageOnColour(ImgPaintContext* context, const ImgImage* image, LONG angle, BOOL keepSize,
                                 const ColorValue* background)
{
    if (image == nullptr || image->type == IMG_TYPE_PAL16)
        return nullptr;
    LONG width = 0, height = 0;
    ImgMatrix m;
    ImgRotationSetup(&width, &height, &m, image->width, image->height, angle, keepSize);
    ImgImage* turned = ImgCreateImageOfSize(image, width, height);
    if (turned == nullptr)
        return nullptr;
    BOOL filled = TRUE;
    if (background != nullptr) {
        ImgPaintContext* plain = ImgCreatePaintContext();
        filled = plain != nullptr && ImgFillArea(plain, turned, 0, 0, width, height, background);
        ImgDestroyPaintContext(plain);
    } else {
        ImgFill(turned, 0);
    }
    if (!filled || !ImgTransform(context, image, turned, nullptr, m.a, m.b, m.tx, m.c, m.d, m.ty)) {
        ImgDestroy(turned);
        return nullptr;
    }
    return turned;
}
