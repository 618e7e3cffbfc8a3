// The screen context, the tile layout of a scaled display and the plan of one request's
// tiles, and the background around the image.
#include "imaging/imgscreen.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgdither.h"
#include "imaging/imgmemory.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace {

LONG floorDiv(LONG a, LONG b)
{
    LONG q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

LONG gcd(LONG a, LONG b)
{
    while (b != 0) {
        const LONG r = a % b;
        a = b;
        b = r;
    }
    return a;
}

bool isEmpty(const ImgRect& rect)
{
    return rect.right < rect.left || rect.top < rect.bottom;
}

// Whole tiles times a factor, and the factor limited so that the axis's larger term times it
// stays near 80 device pixels.
LONG tileFactor(LONG r, LONG larger)
{
    if (int64_t(larger) * r > 80)
        return std::max<LONG>(1, 80 / larger);
    return r;
}

} // namespace

// ----- the screen context -------------------------------------------------------------------

ImgScreenContext* ImgCreateScreenContext()
{
    void* block = ImgMemAlloc(sizeof(ImgScreenContext));
    if (block == nullptr)
        return nullptr;
    auto* context = new (block) ImgScreenContext();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    ColorValue background{};
    background.model = ClrModelRGB;
    background.paletteType = 5;
    background.comp[0] = GetBValue(face);
    background.comp[1] = GetGValue(face);
    background.comp[2] = GetRValue(face);
    ImgSetScreenBackground(context, &background);
    if (!ImgQueryScreen(context) || !ImgSetScreenColorTable(context) ||
        !ImgSetScreenDitherMode(context, context->depth > 8 ? IMG_DITHER_NEAREST : IMG_DITHER_BAYER)) {
        ImgDestroyScreenContext(context);
        return nullptr;
    }
    return context;
}

BOOL ImgDestroyScreenContext(ImgScreenContext* context)
{
    if (context == nullptr)
        return FALSE;
    const BOOL table = context->colorTable == nullptr || ImgDestroyColorTable(context->colorTable);
    const BOOL ditherer = context->ditherer == nullptr || ImgDestroyDitherer(context->ditherer);
    context->~ImgScreenContext();
    ImgMemFree(context);
    return table && ditherer;
}

BOOL ImgQueryScreen(ImgScreenContext* context)
{
    if (context == nullptr)
        return FALSE;
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (dc == nullptr)
        return FALSE;
    context->screenWidth = GetDeviceCaps(dc, HORZRES);
    context->screenHeight = GetDeviceCaps(dc, VERTRES);
    context->pixelsPerInchX = GetDeviceCaps(dc, LOGPIXELSX);
    context->pixelsPerInchY = GetDeviceCaps(dc, LOGPIXELSY);
    context->bitsPerPlane = GetDeviceCaps(dc, BITSPIXEL);
    context->planes = GetDeviceCaps(dc, PLANES);
    context->depth = context->bitsPerPlane * context->planes;
    if (context->depth > 24)
        context->colourCount = 1 << 24;
    else if (context->depth < 15 && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0)
        context->colourCount = GetDeviceCaps(dc, SIZEPALETTE);
    else
        context->colourCount = 1 << context->depth;
    DeleteDC(dc);
    return TRUE;
}

BOOL ImgSetScreenColorTable(ImgScreenContext* context)
{
    if (context == nullptr)
        return FALSE;
    ImgFreeScreenColorTable(context);
    context->colorTable = context->depth == 4 ? ImgCreateColorTable(IMG_TABLE_STANDARD_16, 16)
                                              : ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236);
    return context->colorTable != nullptr;
}

void ImgFreeScreenColorTable(ImgScreenContext* context)
{
    if (context == nullptr || context->colorTable == nullptr)
        return;
    ImgDestroyColorTable(context->colorTable);
    context->colorTable = nullptr;
}

BOOL ImgSetScreenDitherMode(ImgScreenContext* context, LONG mode)
{
    if (context == nullptr)
        return FALSE;
    if (context->ditherer != nullptr && ImgGetDitherMode(context->ditherer) == mode)
        return TRUE;
    ImgDestroyDitherer(context->ditherer);
    context->ditherer = nullptr;
    LONG kind = IMG_DITHER_TO_TABLE;
    if (context->depth <= 1) {
        kind = IMG_DITHER_TO_BITS;
    } else if (context->depth > 8) {
        kind = IMG_DITHER_TO_DIRECT;
        if (mode == IMG_DITHER_VGA)
            mode = IMG_DITHER_NEAREST;
    }
    context->ditherer = ImgCreateDitherer(mode, context->colorTable, kind);
    return context->ditherer != nullptr;
}

LONG ImgGetScreenDitherMode(const ImgScreenContext* context)
{
    return context != nullptr ? ImgGetDitherMode(context->ditherer) : 0;
}

void ImgSetScreenBackground(ImgScreenContext* context, const ColorValue* colour)
{
    if (context == nullptr || colour == nullptr)
        return;
    ColorValue rgb{};
    ClrConvertColor(&rgb, ClrModelRGB, colour);
    context->background[0] = rgb.comp[0];
    context->background[1] = rgb.comp[1];
    context->background[2] = rgb.comp[2];
}

ImgScreenContext* ImgSetScreenStretchByCpu(ImgScreenContext* context, BOOL value)
{
    if (context != nullptr)
        context->stretchByEngine = value;
    return context;
}

ImgScreenContext* ImgSetScreenShrinkByCpu(ImgScreenContext* context, BOOL value)
{
    if (context != nullptr)
        context->shrinkByEngine = value;
    return context;
}

// ----- the tile layout ------------------------------------------------------------------------

BOOL ImgDisplayTileScale(ImgTileScale* scale, const ImgPaintContext* context, BOOL preferAcross, BOOL preferDown)
{
    LONG fromX = 1, fromY = 1, toX = 1, toY = 1;
    ImgGetScale(context, &fromX, &fromY, &toX, &toY);
    const LONG gx = std::max<LONG>(1, gcd(std::abs(fromX), std::abs(toX)));
    const LONG gy = std::max<LONG>(1, gcd(std::abs(fromY), std::abs(toY)));
    scale->deviceX = fromX / gx;
    scale->sourceX = toX / gx;
    scale->deviceY = fromY / gy;
    scale->sourceY = toY / gy;
    LONG a = std::abs(scale->deviceX), c = std::abs(scale->sourceX);
    LONG b = std::abs(scale->deviceY), d = std::abs(scale->sourceY);
    if (a == 1 && b == 1 && c == 1 && d == 1) {
        scale->oneToOne = 1;
        scale->deviceTileWidth = scale->deviceTileHeight = scale->sourceTileWidth = scale->sourceTileHeight = 1;
        return TRUE;
    }
    scale->oneToOne = 0;
    // A source tile of 32-bit pixels stays within 65535 bytes.
    const LONG limit = LONG(std::max<int64_t>(1, 65535 / (int64_t(d) * 4 * c)));
    auto prefer = [limit](LONG& p, LONG& q, LONG& r, LONG& s) {
        const LONG k = std::min((p + 79) / p, limit);
        p *= k;
        q *= k;
        if (limit / k > 1) {
            r *= limit / k;
            s *= limit / k;
        }
    };
    if (preferAcross) {
        prefer(a, c, b, d);
    } else if (preferDown) {
        prefer(b, d, a, c);
    } else {
        const LONG r = LONG(std::sqrt(double(limit)));
        const LONG across = tileFactor(r, std::max(a, c));
        const LONG down = tileFactor(r, std::max(b, d));
        a *= across;
        c *= across;
        b *= down;
        d *= down;
    }
    scale->deviceTileWidth = a;
    scale->deviceTileHeight = b;
    scale->sourceTileWidth = c;
    scale->sourceTileHeight = d;
    return TRUE;
}

void ImgTileMapPoint(LONG* outX, LONG* outY, const ImgTileScale* scale, LONG x, LONG y)
{
    *outX = LONG(scale->offset.x + int64_t(x - scale->origin.x) * scale->sourceX / scale->deviceX);
    *outY = LONG(scale->offset.y + int64_t(y - scale->origin.y) * scale->sourceY / scale->deviceY);
}

void ImgTileUnmapPoint(LONG* outX, LONG* outY, const ImgTileScale* scale, LONG x, LONG y)
{
    *outX = LONG(scale->origin.x + int64_t(x - scale->offset.x) * scale->deviceX / scale->sourceX);
    *outY = LONG(scale->origin.y + int64_t(y - scale->offset.y) * scale->deviceY / scale->sourceY);
}

void ImgTileMapSize(LONG* outWidth, LONG* outHeight, const ImgTileScale* scale, LONG width, LONG height)
{
    *outWidth = LONG(int64_t(width) * scale->sourceTileWidth / scale->deviceTileWidth);
    *outHeight = LONG(int64_t(height) * scale->sourceTileHeight / scale->deviceTileHeight);
}

void ImgIntersectTileRects(ImgRect* out, const ImgRect* a, const ImgRect* b)
{
    *out = {std::max(a->left, b->left), std::min(a->top, b->top), std::min(a->right, b->right),
            std::max(a->bottom, b->bottom)};
}

void ImgSnapToTiles(const ImgTileScale* scale, LONG* x, LONG* y, LONG* width, LONG* height)
{
    const LONG tw = scale->deviceTileWidth;
    const LONG th = scale->deviceTileHeight;
    const LONG rx = *x - scale->origin.x;
    const LONG ry = *y - scale->origin.y;
    const LONG sx = floorDiv(rx, tw) * tw;
    const LONG sy = floorDiv(ry, th) * th;
    *width = -floorDiv(-(*width + rx - sx), tw) * tw;
    *height = -floorDiv(-(*height + ry - sy), th) * th;
    *x = sx + scale->origin.x;
    *y = sy + scale->origin.y;
}

void ImgTileInnerRect(ImgRect* out, const ImgTileScale* scale, const ImgRect* rect)
{
    LONG x0 = rect->left, y0 = rect->bottom, w0 = 1, h0 = 1;
    ImgSnapToTiles(scale, &x0, &y0, &w0, &h0);
    out->left = x0 + w0;
    out->bottom = y0 + h0;
    LONG x1 = rect->right, y1 = rect->top, w1 = 1, h1 = 1;
    ImgSnapToTiles(scale, &x1, &y1, &w1, &h1);
    out->right = scale->deviceRect.right >= out->left ? x1 - 1 : out->left - 1;
    out->top = scale->deviceRect.top >= out->bottom ? y1 - 1 : out->bottom - 1;
}

// The source rectangle shown by a device rectangle whose topmost screen row is device.bottom.
static ImgRect sourceOfDevice(const ImgTileScale* scale, const ImgRect& device)
{
    LONG sx = 0, sy = 0, sw = 0, sh = 0;
    ImgTileMapPoint(&sx, &sy, scale, device.left, device.bottom);
    ImgTileMapSize(&sw, &sh, scale, device.right - device.left + 1, device.top - device.bottom + 1);
    return {sx, sy, sx + sw - 1, sy - sh + 1};
}

void ImgSetupDisplayGeometry(const ImgPaintContext* context, ImgTileScale* scale, const ImgRect* sourceRect,
                             BOOL preferAcross, BOOL preferDown)
{
    *scale = ImgTileScale{};
    ImgDisplayTileScale(scale, context, preferAcross, preferDown);
    ImgGetOrigin(&scale->origin, context);
    ImgGetOffset(&scale->offset, context);
    scale->sourceRect = *sourceRect;
    LONG dx = 0, dy = 0;
    ImgTileUnmapPoint(&dx, &dy, scale, sourceRect->left, sourceRect->top);
    const LONG width = LONG(int64_t(sourceRect->right - sourceRect->left + 1) * scale->deviceTileWidth /
                            scale->sourceTileWidth);
    const LONG height = LONG(int64_t(sourceRect->top - sourceRect->bottom + 1) * scale->deviceTileHeight /
                             scale->sourceTileHeight);
    scale->deviceRect = {dx, dy + height - 1, dx + width - 1, dy};
    ImgTileInnerRect(&scale->deviceWholeRect, scale, &scale->deviceRect);
    scale->sourceWholeRect = sourceOfDevice(scale, scale->deviceWholeRect);
}

BOOL ImgPlanTiles(ImgTilePlan* plan, const ImgTileScale* scale, LONG x, LONG y, LONG width, LONG height,
                  const ImgPoint* sourceOffset)
{
    *plan = ImgTilePlan{};
    ImgSnapToTiles(scale, &x, &y, &width, &height);
    const ImgRect snapped{x, y + height - 1, x + width - 1, y};
    const ImgRect snappedSource = sourceOfDevice(scale, snapped);
    ImgIntersectTileRects(&plan->device, &snapped, &scale->deviceRect);
    ImgIntersectTileRects(&plan->source, &snappedSource, &scale->sourceRect);
    if (isEmpty(plan->device) || isEmpty(plan->source))
        return FALSE;

    if (scale->oneToOne) {
        // Bands of at most 10 rows across the whole visible width.
        const LONG rows = plan->device.top - plan->device.bottom + 1;
        const LONG band = std::min<LONG>(rows, 10);
        const LONG wide = plan->device.right - plan->device.left + 1;
        plan->deviceTileWidth = plan->sourceTileWidth = wide;
        plan->deviceTileHeight = plan->sourceTileHeight = band;
        const LONG covered = rows / band * band;
        plan->deviceWhole = {plan->device.left, plan->device.bottom + covered - 1, plan->device.right,
                             plan->device.bottom};
        plan->sourceWhole = {plan->source.left, plan->source.top, plan->source.right, plan->source.top - covered + 1};
    } else {
        plan->deviceTileWidth = scale->deviceTileWidth;
        plan->deviceTileHeight = scale->deviceTileHeight;
        plan->sourceTileWidth = scale->sourceTileWidth;
        plan->sourceTileHeight = scale->sourceTileHeight;
        ImgIntersectTileRects(&plan->deviceWhole, &plan->device, &scale->deviceWholeRect);
        // No whole tile along an axis: the whole part is an empty strip at the clipped
        // rectangle's start, so that the partial strips cover the rest.
        if (plan->deviceWhole.right < plan->deviceWhole.left)
            plan->deviceWhole.left = plan->device.left, plan->deviceWhole.right = plan->device.left - 1;
        if (plan->deviceWhole.top < plan->deviceWhole.bottom)
            plan->deviceWhole.bottom = plan->device.bottom, plan->deviceWhole.top = plan->device.bottom - 1;
        // Whole tiles are grid-aligned, so their source is exact.
        plan->sourceWhole = sourceOfDevice(scale, plan->deviceWhole);
    }
    if (sourceOffset != nullptr) {
        for (ImgRect* r : {&plan->source, &plan->sourceWhole}) {
            r->left -= sourceOffset->x, r->right -= sourceOffset->x;
            r->top -= sourceOffset->y, r->bottom -= sourceOffset->y;
        }
    }
    const LONG wholeWidth = plan->sourceWhole.right - plan->sourceWhole.left + 1;
    const LONG wholeHeight = plan->sourceWhole.top - plan->sourceWhole.bottom + 1;
    plan->columns = wholeWidth > 0 ? wholeWidth / plan->sourceTileWidth : 0;
    plan->rows = wholeHeight > 0 ? wholeHeight / plan->sourceTileHeight : 0;

    const ImgRect& d = plan->device;
    const ImgRect& dw = plan->deviceWhole;
    const ImgRect& s = plan->source;
    const ImgRect& sw = plan->sourceWhole;
    // Left and right strips span the whole rows; the strips before and after them the full width.
    plan->partial[0] = dw.left > d.left;
    plan->partialDevice[0] = {d.left, dw.top, dw.left - 1, dw.bottom};
    plan->partialSource[0] = {s.left, sw.top, std::max(s.left, sw.left - 1), sw.bottom};
    plan->partial[1] = dw.right < d.right;
    plan->partialDevice[1] = {dw.right + 1, dw.top, d.right, dw.bottom};
    plan->partialSource[1] = {std::min(s.right, sw.right + 1), sw.top, s.right, sw.bottom};
    plan->partial[2] = dw.bottom > d.bottom;
    plan->partialDevice[2] = {d.left, dw.bottom - 1, d.right, d.bottom};
    plan->partialSource[2] = {s.left, s.top, s.right, std::min(s.top, sw.top + 1)};
    plan->partial[3] = dw.top < d.top;
    plan->partialDevice[3] = {d.left, d.top, d.right, dw.top + 1};
    plan->partialSource[3] = {s.left, std::max(s.bottom, sw.bottom - 1), s.right, s.bottom};
    plan->origin = scale->origin;
    return TRUE;
}

// ----- drawing --------------------------------------------------------------------------------

void ImgPaintScreenBackground(const ImgScreenContext* screen, HDC dc, const ImgRect* deviceRect,
                              const ImgRect* covered)
{
    HBRUSH brush = CreateSolidBrush(RGB(screen->background[2], screen->background[1], screen->background[0]));
    if (brush == nullptr)
        return;
    SetBrushOrgEx(dc, 0, 0, nullptr);
    {
        DcSelect select(dc, brush);
        auto band = [dc](LONG left, LONG top, LONG right, LONG bottom) {
            if (right >= left && top >= bottom)
                PatBlt(dc, left, bottom, right - left + 1, top - bottom + 1, PATCOPY);
        };
        const ImgRect& r = *deviceRect;
        if (covered == nullptr) {
            band(r.left, r.top, r.right, r.bottom);
        } else {
            const ImgRect& c = *covered;
            band(r.left, c.bottom - 1, r.right, r.bottom);
            band(r.left, c.top, c.left - 1, c.bottom);
            band(c.right + 1, c.top, r.right, c.bottom);
            band(r.left, r.top, r.right, c.top + 1);
        }
    }
    DeleteObject(brush);
}

BOOL ImgDisplayRect(ImgScreenContext* screen, const ImgPaintContext* context, HDC dc, LONG x, LONG y, LONG width,
                    LONG height, const ImgImage* image, const ImgTileScale* scale, const ImgPoint* sourceOffset)
{
    if (screen == nullptr || image == nullptr || scale == nullptr || width <= 0 || height <= 0)
        return FALSE;
    const ImgRect request{x, y + height - 1, x + width - 1, y};
    ImgTilePlan plan;
    if (!ImgPlanTiles(&plan, scale, x, y, width, height, sourceOffset)) {
        ImgPaintScreenBackground(screen, dc, &request, nullptr);
        return TRUE;
    }
    ImgRect covered{};
    ImgIntersectTileRects(&covered, &plan.device, &request);
    ImgPaintScreenBackground(screen, dc, &request, &covered);
    // The tiles cover the request grown to whole tiles, so that each keeps its exact ratio;
    // the clip keeps what they draw inside the request.
    DcSave save(dc);
    IntersectClipRect(dc, x, y, x + width, y + height);
    return ImgDrawTiles(screen, context, dc, image, &plan);
}

BOOL ImgDisplayImage(ImgScreenContext* screen, HDC dc, const ImgImage* image, const RECT* deviceRect,
                     const ImgRect* sourceRect)
{
    if (screen == nullptr || image == nullptr || deviceRect == nullptr || image->pixels == nullptr)
        return FALSE;
    ImgContextOwner context(ImgCreatePaintContext());
    if (!context)
        return FALSE;
    const LONG W = deviceRect->right - deviceRect->left + 1;
    const LONG H = deviceRect->bottom - deviceRect->top + 1;
    ImgRect source{0, image->height - 1, image->width - 1, 0};
    // A given rectangle is clipped to the image so that nothing outside it is read.
    if (sourceRect != nullptr) {
        const ImgRect whole = source;
        ImgIntersectTileRects(&source, sourceRect, &whole);
    }
    const LONG w = source.right - source.left + 1;
    const LONG h = source.top - source.bottom + 1;
    if (W <= 0 || H <= 0)
        return FALSE;
    if (w <= 0 || h <= 0) {
        const ImgRect request{deviceRect->left, deviceRect->bottom, deviceRect->right, deviceRect->top};
        ImgPaintScreenBackground(screen, dc, &request, nullptr);
        return TRUE;
    }
    ImgSetScale(context.get(), W, H, w, -h);
    const ImgPoint origin{deviceRect->left, deviceRect->top};
    const ImgPoint offset{source.left, source.top};
    ImgExchangeOrigin(nullptr, context.get(), &origin);
    ImgExchangeOffset(nullptr, context.get(), &offset);
    ImgTileScale scale;
    ImgSetupDisplayGeometry(context.get(), &scale, &source, FALSE, FALSE);
    return ImgDisplayRect(screen, context.get(), dc, deviceRect->left, deviceRect->top, W, H, image, &scale, nullptr);
}
