#include "imaging/imgdrawpath.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgclip.h"
#include "imaging/imgfillstyle.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpaintstyle.h"
#include "imaging/imgpixelpaint.h"
#include "imaging/imgrect.h"
#include "imaging/imgscan.h"

#include <algorithm>

#include <cstring>
#include <memory>

namespace {

template <typename T> using MemPtr = ImgMemOwner<T>;

struct ListDeleter {
    void operator()(ImgPolygonList* list) const { ImgDestroyPolygonList(list); }
};

bool hasPixels(const ImgImage* image)
{
    return image != nullptr && image->pixels != nullptr;
}

DWORD kindOf(const ImgPaintContext* context)
{
    return context->fillStyle != nullptr ? context->fillStyle->kind : 0;
}

using LineDrawer = BOOL (*)(ImgPaintContext*, ImgImage*, const ImgPoint*, const ImgPoint*, LONG, LONG,
                            const ColorValue*);

// Smooth lines when the context smooths edges, else plain ones.
LineDrawer lineDrawer(const ImgPaintContext* context)
{
    return context->antiAlias == 1 ? ImgDrawAntialiasedLine : ImgDrawLine;
}

// Lines from each point to the next (and back to the first when closed), each leaving out its
// end pixel; stops at the first failure. The result is that of the last line drawn.
BOOL drawSegments(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n, bool closed,
                  const ColorValue* colour, LineDrawer draw)
{
    BOOL result = TRUE;
    LONG segments = closed ? n : n - 1;
    for (LONG i = 0; i < segments && result; ++i)
        result = draw(context, image, &points[i], &points[i + 1 < n ? i + 1 : 0], 0, 1, colour);
    return result;
}

ColorValue outlineColour(ImgPaintContext* context, ImgImage* image)
{
    ColorValue colour{};
    ImgColorForImage(&colour, image, &context->secondaryColor);
    return colour;
}

// A path flattened, with its point count and one length a sub-path.
struct FlatPath {
    std::unique_ptr<ImgPolygonList, ListDeleter> list;
    MemPtr<LONG> lengths;
    LONG subpaths = 0;
    LONG points = 0;
};

bool flatten(FlatPath& flat, const ImgPaintContext* context, const ImgPath* path)
{
    flat.list.reset(ImgFlattenPath(path, context));
    if (!flat.list || !ImgCountSubpaths(flat.list.get(), &flat.subpaths, &flat.points))
        return false;
    flat.lengths.reset(static_cast<LONG*>(ImgMemAlloc(sizeof(LONG) * flat.subpaths)));
    if (!flat.lengths)
        return false;
    ImgSubpathLengths(flat.list.get(), flat.points, flat.lengths.get());
    return true;
}

} // namespace

void ImgStampCoverage(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, const ImgMaskPlane* plane,
                      const ColorValue* colour)
{
    for (LONG j = 0; j < plane->height; ++j) {
        const BYTE* row = plane->bytes + static_cast<ptrdiff_t>(j) * plane->stride;
        for (LONG i = 0; i < plane->width; ++i) {
            if (row[i] != 0)
                ImgSetPixel(image, x + i, y + j, colour, static_cast<BYTE>(context->opacity * row[i] / 255), 1,
                            context->blendCode);
        }
    }
}

namespace {

// The smoothed uniform fill of device points: supersampled into bits, reduced to coverage,
// painted through it. Only the part of the polygon's bounds inside the image is sampled.
BOOL fillSmooth(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n)
{
    ImgRect bounds, whole, area;
    ImgRectFromPoints(&bounds, points, n);
    ImgGetRect(&whole, image);
    LONG k = (int64_t{bounds.right} - bounds.left + 1 > 200 || int64_t{bounds.top} - bounds.bottom + 1 > 200) ? 2 : 4;
    // A uniform fill samples only the part of the bounds inside the image; fountains and tiles
    // are laid out over the whole bounds.
    area = bounds;
    if (context->fillStyle->kind == IMG_FILL_UNIFORM && !ImgIntersectRects(&area, &bounds, &whole))
        return TRUE;
    if (int64_t{area.right} - area.left >= IMG_SCAN_MAX_EXTENT || int64_t{area.top} - area.bottom >= IMG_SCAN_MAX_EXTENT)
        return FALSE;
    LONG W = area.right - area.left + 1, H = area.top - area.bottom + 1;

    ImgContextOwner sampler(ImgCreatePaintContext());
    if (!sampler)
        return FALSE;
    ImgGradient* uniform = ImgCreateSetBitFill();
    if (uniform == nullptr)
        return FALSE;
    ImgDestroyGradient(ImgSetGradient(sampler.get(), uniform));
    ImgSetScale(sampler.get(), 1, 1, k, k);
    ImgPoint origin{area.left, area.bottom};
    ImgExchangeOrigin(nullptr, sampler.get(), &origin);

    MemPtr<ImgPoint> samples(static_cast<ImgPoint*>(ImgMemAlloc(sizeof(ImgPoint) * n)));
    ImgImageOwner bits(ImgCreate(IMG_TYPE_BIT, k * W, k * H, 0, 0));
    ImgPlaneOwner plane(ImgCreateMaskPlane(W, H));
    if (!samples || !bits || !plane)
        return FALSE;
    ImgImageOwner view(ImgCreateOnBits(IMG_TYPE_GREY, W, H, 0, 0, plane->bytes));
    if (!view)
        return FALSE;
    ImgMapPoints(samples.get(), sampler.get(), points, n);
    ImgFill(bits.get(), 0);
    std::memset(plane->bytes, 0, static_cast<size_t>(plane->stride) * H);

    if (!ImgScanFillPolygon(sampler.get(), bits.get(), samples.get(), n, nullptr, context->fillStyle->fillRule))
        return FALSE;
    // The smoothed paste averages each k x k block of bits into one coverage byte.
    ImgSetResampleMode(sampler.get(), 2);
    if (!ImgApplyOperation(sampler.get(), view.get(), 0, 0, W, H, bits.get(), 0, 0, k * W, k * H, IMG_OP_PASTE))
        return FALSE;
    if (context->fillStyle->kind != IMG_FILL_UNIFORM) {
        ImgPoint position{area.left, area.bottom};
        ImgRect whole{0, H - 1, W - 1, 0};
        return ImgGradientThroughMasks(context, image, nullptr, plane.get(), &position, &whole);
    }
    ColorValue colour{};
    ImgColorForImage(&colour, image, &context->fillStyle->stopColors[0]);
    ImgStampCoverage(context, image, area.left, area.bottom, plane.get(), &colour);
    return TRUE;
}

// Paints the fill style into a work image of width x height and pastes the area of it onto
// the image at position through the masks lent to the work image (taken back before it goes).
BOOL paintThroughWork(ImgPaintContext* context, ImgImage* image, LONG width, LONG height, ImgSpanMask* spanMask,
                      ImgMaskPlane* plane, const ImgPoint* position, const ImgRect* area)
{
    if (area == nullptr || position == nullptr)
        return FALSE;
    ImgImageOwner work(ImgCreateImageOfSize(image, width, height));
    if (!work)
        return FALSE;
    ImgRect destinationFull, workFull, source, destination;
    ImgGetRect(&destinationFull, image);
    ImgGetRect(&workFull, work.get());
    if (!ImgClipSameSize(&destinationFull, position->x, position->y, area->right - area->left + 1,
                         area->top - area->bottom + 1, &workFull, area->left, area->bottom, &source, &destination))
        return FALSE;
    if (!ImgPaintFillStyle(context, work.get()))
        return FALSE;
    ImgSetSpanMask(work.get(), spanMask);
    ImgSetMask(work.get(), plane);
    BOOL result = ImgPasteAuto(context, image, &destination, work.get(), &source);
    ImgSetSpanMask(work.get(), nullptr);
    ImgSetMask(work.get(), nullptr);
    return result;
}

} // namespace

BOOL ImgDrawPath(ImgPaintContext* context, ImgImage* image, const ImgPath* path)
{
    if (context == nullptr || path == nullptr)
        return FALSE;
    if (kindOf(context) == IMG_FILL_OUTLINE)
        return ImgStrokePath(context, image, path);
    if (ImgPathHasClose(path->count, path->flags) && path->count > 2)
        return ImgFillPath(context, image, path);
    return TRUE;
}

BOOL ImgStrokePath(ImgPaintContext* context, ImgImage* image, const ImgPath* path)
{
    if (context == nullptr || !hasPixels(image))
        return FALSE;
    FlatPath flat;
    if (!flatten(flat, context, path))
        return FALSE;
    ColorValue colour = outlineColour(context, image);
    const ImgPoint* points = flat.list->points;
    for (LONG s = 0, start = 0; s < flat.subpaths; start += flat.lengths.get()[s++]) {
        context->currentPoint = points[start];
        // A failing segment ends its sub-path only.
        drawSegments(context, image, points + start, flat.lengths.get()[s], false, &colour, ImgDrawLine);
    }
    return TRUE;
}

BOOL ImgFillPath(ImgPaintContext* context, ImgImage* image, const ImgPath* path)
{
    if (context == nullptr || !hasPixels(image) || context->fillStyle == nullptr)
        return FALSE;
    FlatPath flat;
    if (!flatten(flat, context, path))
        return FALSE;
    if (ImgIsPaintedFill(kindOf(context)))
        return ImgGradientFillPolygon(context, image, flat.list->points, flat.points, flat.lengths.get());
    switch (kindOf(context)) {
    case IMG_FILL_UNIFORM:
        return ImgScanFillPolygon(context, image, flat.list->points, flat.points, flat.lengths.get(),
                                  context->fillStyle->fillRule);
    case IMG_FILL_OUTLINE: {
        BOOL result = TRUE;
        for (LONG s = 0, start = 0; s < flat.subpaths; start += flat.lengths.get()[s++])
            result = ImgOutlinePolygon(context, image, flat.list->points + start, flat.lengths.get()[s]);
        return result;
    }
    default:
        return FALSE;
    }
}

BOOL ImgDrawPolyline(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n)
{
    if (context == nullptr || !hasPixels(image) || points == nullptr || n < 2)
        return FALSE;
    ImgPoint previous;
    ImgMapPoint(&previous, context, &points[0]);
    context->currentPoint = previous;
    ColorValue colour = outlineColour(context, image);
    BOOL result = TRUE;
    for (LONG i = 1; i < n && result; ++i) {
        ImgPoint next;
        ImgMapPoint(&next, context, &points[i]);
        result = lineDrawer(context)(context, image, &previous, &next, 0, 1, &colour);
        previous = next;
    }
    return result;
}

BOOL ImgMapPolygon(ImgPoint* out, const ImgPaintContext* context, const ImgPoint* points, LONG n)
{
    if (out == nullptr || context == nullptr || points == nullptr || n <= 0)
        return FALSE;
    ImgMapPoints(out, context, points, n);
    return points[0].x == points[n - 1].x && points[0].y == points[n - 1].y;
}

BOOL ImgOutlinePolygon(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n)
{
    if (context == nullptr || !hasPixels(image) || n < 0 || (n > 0 && points == nullptr))
        return FALSE;
    if (n == 0)
        return TRUE;
    context->currentPoint = points[0];
    ColorValue colour = outlineColour(context, image);
    if (n == 1) {
        if (points[0].x >= 0 && points[0].y >= 0 && points[0].x < image->width && points[0].y < image->height)
            ImgSetPixel(image, points[0].x, points[0].y, &colour, context->opacity, context->paintMode,
                        context->blendCode);
        return TRUE;
    }
    return drawSegments(context, image, points, n, true, &colour, lineDrawer(context));
}

BOOL ImgDrawPolygon(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n)
{
    if (context == nullptr || !hasPixels(image) || n < 0)
        return FALSE;
    if (context->fillStyle == nullptr || n == 0)
        return TRUE;
    if (points == nullptr)
        return FALSE;
    MemPtr<ImgPoint> mapped(static_cast<ImgPoint*>(ImgMemAlloc(sizeof(ImgPoint) * n)));
    if (!mapped)
        return FALSE;
    if (ImgMapPolygon(mapped.get(), context, points, n) && n > 1)
        --n;
    DWORD kind = kindOf(context);
    bool painted = ImgIsPaintedFill(kind);
    if (kind != IMG_FILL_UNIFORM && !painted)
        return ImgOutlinePolygon(context, image, mapped.get(), n);
    if (context->antiAlias != 1)
        return painted ? ImgGradientFillPolygon(context, image, mapped.get(), n, nullptr)
                       : ImgScanFillPolygon(context, image, mapped.get(), n, nullptr, context->fillStyle->fillRule);

    // The supersampled fill runs in plain paint mode without nested smoothing; the coverage
    // transfer carries the caller's paint mode as a blend code.
    DWORD paintMode = context->paintMode, blendCode = context->blendCode;
    context->paintMode = 1;
    context->antiAlias = 0;
    if (paintMode >= 2 && paintMode <= 4)
        context->blendCode = 22 - paintMode; // 2 -> 20, 3 -> 19, 4 -> 18
    BOOL result = fillSmooth(context, image, mapped.get(), n);
    context->blendCode = blendCode;
    context->paintMode = paintMode;
    context->antiAlias = 1;
    return result;
}

BOOL ImgGradientFillPolygon(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n,
                            const LONG* lengths)
{
    if (context == nullptr || !hasPixels(image) || points == nullptr || n <= 0)
        return FALSE;
    // The style is laid out over the polygons' whole bounds.
    ImgRect area;
    ImgRectFromPoints(&area, points, n);
    if (int64_t{area.right} - area.left >= IMG_SCAN_MAX_EXTENT || int64_t{area.top} - area.bottom >= IMG_SCAN_MAX_EXTENT)
        return FALSE;
    LONG W = area.right - area.left + 1, H = area.top - area.bottom + 1;
    ImgImageOwner bits(ImgCreate(IMG_TYPE_BIT, W, H, 0, 0));
    ImgContextOwner white(ImgCreateWhiteFillContext(context));
    MemPtr<ImgPoint> moved(static_cast<ImgPoint*>(ImgMemAlloc(sizeof(ImgPoint) * n)));
    if (!bits || !white || !moved)
        return FALSE;
    ImgFill(bits.get(), 0);
    for (LONG i = 0; i < n; ++i)
        moved.get()[i] = ImgPoint{static_cast<LONG>(std::clamp<int64_t>(int64_t{points[i].x} - area.left, INT32_MIN,
                                                                         INT32_MAX)),
                                  static_cast<LONG>(std::clamp<int64_t>(int64_t{points[i].y} - area.bottom, INT32_MIN,
                                                                         INT32_MAX))};
    BOOL shaped = ImgScanFillPolygon(white.get(), bits.get(), moved.get(), n, lengths, context->fillStyle->fillRule);
    ImgPoint position{area.left, area.bottom};
    ImgRect all{0, H - 1, W - 1, 0};
    BOOL painted = ImgGradientThroughBitmap(context, image, bits.get(), &position, &all);
    return shaped && painted;
}

BOOL ImgGradientThroughBitmap(ImgPaintContext* context, ImgImage* image, const ImgImage* bits,
                              const ImgPoint* position, const ImgRect* area)
{
    if (context == nullptr || !hasPixels(image) || bits == nullptr)
        return FALSE;
    ImgSpanMask* shape = ImgSpanMaskFromImage(bits);
    if (shape == nullptr)
        return FALSE;
    BOOL result = paintThroughWork(context, image, bits->width, bits->height, shape, nullptr, position, area);
    ImgDestroySpanMask(shape);
    return result;
}

BOOL ImgGradientThroughMasks(ImgPaintContext* context, ImgImage* image, ImgSpanMask* spanMask, ImgMaskPlane* plane,
                             const ImgPoint* position, const ImgRect* area)
{
    if (context == nullptr || !hasPixels(image) || (spanMask == nullptr && plane == nullptr))
        return FALSE;
    LONG width = image->width, height = image->height;
    if (spanMask != nullptr) {
        width = std::min(width, spanMask->width);
        height = std::min(height, spanMask->height);
    }
    if (plane != nullptr) {
        width = std::min(width, plane->width);
        height = std::min(height, plane->height);
    }
    return paintThroughWork(context, image, width, height, spanMask, plane, position, area);
}
