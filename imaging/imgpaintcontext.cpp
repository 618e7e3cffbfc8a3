#include "imaging/imgpaintcontext.h"

#include "imaging/imgbrush.h"
#include "imaging/imgfillstyle.h"
#include "imaging/imgmemory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

ColorValue rgbColor(BYTE blue, BYTE green, BYTE red)
{
    ColorValue colour{};
    colour.model = 5;
    colour.paletteType = 5;
    colour.comp[0] = blue;
    colour.comp[1] = green;
    colour.comp[2] = red;
    return colour;
}

// Floor of a mapped value, held to 32 bits so that extreme scales cannot overflow.
LONG floorOf(double value)
{
    return static_cast<LONG>(std::clamp(std::floor(value), -2147483648.0, 2147483647.0));
}

// The rounding rule of a ratio kind for a distance d.
LONG mapDistance(LONG kind, double ratio, LONG d)
{
    switch (kind) {
    case 1:
        return d;
    case 2:
        return -d;
    case 3:
        return floorOf((d + 0.5) * ratio);
    case 4:
        return -floorOf((d + 0.5) * ratio);
    case 5:
        return floorOf((-d + 0.5) * ratio);
    case 6:
        return -floorOf((-d + 0.5) * ratio);
    default:
        return 0;
    }
}

void exchangeColor(ColorValue* outOld, ColorValue* field, const ColorValue* newColor)
{
    if (field == nullptr) {
        if (outOld != nullptr && newColor != nullptr)
            *outOld = *newColor;
        return;
    }
    if (outOld != nullptr)
        *outOld = *field;
    if (newColor != nullptr)
        *field = *newColor;
}

void exchangePoint(ImgPoint* outOld, ImgPoint* field, const ImgPoint* newPoint)
{
    if (newPoint == nullptr)
        return;
    if (outOld != nullptr)
        *outOld = *field;
    *field = *newPoint;
}

template <typename T> T exchangeField(T& field, T value)
{
    T previous = field;
    field = value;
    return previous;
}

} // namespace

ImgPaintContext* ImgCreatePaintContext()
{
    void* block = ImgMemAlloc(sizeof(ImgPaintContext));
    if (block == nullptr)
        return nullptr;
    auto* context = new (block) ImgPaintContext;
    context->primaryColor = rgbColor(200, 0, 0);
    context->secondaryColor = rgbColor(0, 255, 255);
    // A new context outlines in green, even-odd, centre 50 %.
    ColorValue green = rgbColor(0, 255, 0);
    ColorValue black = rgbColor(0, 0, 0);
    context->fillStyle = ImgCreateGradient(IMG_FILL_OUTLINE, 1, 1, &green, nullptr, &black, &black, 0, 50, 50, 0,
                                           nullptr, nullptr, 0);
    if (context->fillStyle == nullptr) {
        ImgDestroyPaintContext(context);
        return nullptr;
    }
    return context;
}

BOOL ImgDestroyPaintContext(ImgPaintContext* context)
{
    if (context != nullptr) {
        ImgDestroyBrush(context->brush);
        ImgDestroyGradient(context->fillStyle);
        context->~ImgPaintContext();
        ImgMemFree(context);
    }
    return TRUE;
}

void ImgExchangePrimaryColor(ColorValue* outOld, ImgPaintContext* context, const ColorValue* newColor)
{
    exchangeColor(outOld, context != nullptr ? &context->primaryColor : nullptr, newColor);
}

void ImgExchangeSecondaryColor(ColorValue* outOld, ImgPaintContext* context, const ColorValue* newColor)
{
    exchangeColor(outOld, context != nullptr ? &context->secondaryColor : nullptr, newColor);
}

void ImgGetPrimaryColor(ColorValue* out, const ImgPaintContext* context)
{
    if (out != nullptr && context != nullptr)
        *out = context->primaryColor;
}

void ImgGetSecondaryColor(ColorValue* out, const ImgPaintContext* context)
{
    if (out != nullptr && context != nullptr)
        *out = context->secondaryColor;
}

ImgGradient* ImgSetGradient(ImgPaintContext* context, ImgGradient* style)
{
    return context != nullptr ? exchangeField(context->fillStyle, style) : nullptr;
}

ImgGradient* ImgGetGradient(const ImgPaintContext* context)
{
    return context != nullptr ? context->fillStyle : nullptr;
}

BYTE ImgSetOpacity(ImgPaintContext* context, BYTE opacity)
{
    return context != nullptr ? exchangeField(context->opacity, opacity) : BYTE{255};
}

BYTE ImgGetOpacity(const ImgPaintContext* context)
{
    return context != nullptr ? context->opacity : BYTE{255};
}

DWORD ImgSetPaintMode(ImgPaintContext* context, DWORD mode)
{
    return context != nullptr ? exchangeField(context->paintMode, mode) : 0;
}

DWORD ImgGetPaintMode(const ImgPaintContext* context)
{
    return context != nullptr ? context->paintMode : 0;
}

DWORD ImgSetBlendCode(ImgPaintContext* context, DWORD code)
{
    return context != nullptr ? exchangeField(context->blendCode, code) : 0;
}

DWORD ImgGetBlendCode(const ImgPaintContext* context)
{
    return context != nullptr ? context->blendCode : 0;
}

DWORD ImgSetResampleMode(ImgPaintContext* context, DWORD mode)
{
    return context != nullptr ? exchangeField(context->resampleMode, mode) : 0;
}

DWORD ImgGetResampleMode(const ImgPaintContext* context)
{
    return context != nullptr ? context->resampleMode : 0;
}

LONG ImgSetDitherMode(ImgPaintContext* context, DWORD mode)
{
    return context != nullptr ? static_cast<LONG>(exchangeField(context->ditherMode, mode)) : -1;
}

LONG ImgRatioKind(LONG from, LONG to)
{
    if (from == 0 || to == 0)
        return 0;
    if (from == to)
        return 1;
    if (from == -to)
        return 2;
    if (from > 0)
        return to > 0 ? 3 : 4;
    return to > 0 ? 5 : 6;
}

BOOL ImgSetScale(ImgPaintContext* context, LONG fromX, LONG fromY, LONG toX, LONG toY)
{
    if (context == nullptr)
        return FALSE;
    context->scaleFromX = fromX;
    context->scaleFromY = fromY;
    context->scaleToX = toX;
    context->scaleToY = toY;
    context->ratioKindX = ImgRatioKind(fromX, toX);
    context->ratioKindY = ImgRatioKind(fromY, toY);
    auto ratios = [](LONG kind, LONG from, LONG to, double& inverse, double& forward) {
        if (kind < 3) {
            inverse = forward = 1.0;
        } else {
            inverse = std::fabs(static_cast<double>(from) / to);
            forward = std::fabs(static_cast<double>(to) / from);
        }
    };
    ratios(context->ratioKindX, fromX, toX, context->invRatioX, context->ratioX);
    ratios(context->ratioKindY, fromY, toY, context->invRatioY, context->ratioY);
    return context->ratioKindX != 0 && context->ratioKindY != 0;
}

void ImgGetScale(const ImgPaintContext* context, LONG* outFromX, LONG* outFromY, LONG* outToX, LONG* outToY)
{
    if (context == nullptr)
        return;
    if (outFromX != nullptr)
        *outFromX = context->scaleFromX;
    if (outFromY != nullptr)
        *outFromY = context->scaleFromY;
    if (outToX != nullptr)
        *outToX = context->scaleToX;
    if (outToY != nullptr)
        *outToY = context->scaleToY;
}

void ImgExchangeOrigin(ImgPoint* outOld, ImgPaintContext* context, const ImgPoint* newPoint)
{
    if (context != nullptr)
        exchangePoint(outOld, &context->origin, newPoint);
}

void ImgGetOrigin(ImgPoint* out, const ImgPaintContext* context)
{
    if (out != nullptr && context != nullptr)
        *out = context->origin;
}

void ImgExchangeOffset(ImgPoint* outOld, ImgPaintContext* context, const ImgPoint* newPoint)
{
    if (context != nullptr)
        exchangePoint(outOld, &context->offset, newPoint);
}

void ImgGetOffset(ImgPoint* out, const ImgPaintContext* context)
{
    if (out != nullptr && context != nullptr)
        *out = context->offset;
}

BOOL ImgCopyPaintGeometry(ImgPaintContext* target, const ImgPaintContext* source)
{
    if (target == nullptr || source == nullptr)
        return FALSE;
    (void)ImgSetScale(target, source->scaleFromX, source->scaleFromY, source->scaleToX, source->scaleToY);
    target->origin = source->origin;
    target->offset = source->offset;
    return TRUE;
}

BOOL ImgMoveTo(ImgPaintContext* context, const ImgPoint* point)
{
    if (context == nullptr || point == nullptr)
        return FALSE;
    ImgMapPoint(&context->currentPoint, context, point);
    return TRUE;
}

void ImgMapPoint(ImgPoint* out, const ImgPaintContext* context, const ImgPoint* point)
{
    if (out == nullptr || context == nullptr || point == nullptr)
        return;
    ImgPoint result{mapDistance(context->ratioKindX, context->ratioX, point->x - context->origin.x) + context->offset.x,
                    mapDistance(context->ratioKindY, context->ratioY, point->y - context->origin.y) + context->offset.y};
    *out = result;
}

void ImgUnmapPoint(ImgPoint* out, const ImgPaintContext* context, const ImgPoint* point)
{
    if (out == nullptr || context == nullptr || point == nullptr)
        return;
    ImgPoint result{
        mapDistance(context->ratioKindX, context->invRatioX, point->x - context->offset.x) + context->origin.x,
        mapDistance(context->ratioKindY, context->invRatioY, point->y - context->offset.y) + context->origin.y};
    *out = result;
}

void ImgMapRect(ImgRect* outRect, const ImgPaintContext* context, LONG x, LONG y, LONG width, LONG height)
{
    if (outRect == nullptr || context == nullptr)
        return;
    ImgPoint low{x, y}, high{x + width - 1, y + height - 1};
    ImgMapPoint(&low, context, &low);
    ImgMapPoint(&high, context, &high);
    *outRect = ImgRect{std::min(low.x, high.x), std::max(low.y, high.y), std::max(low.x, high.x),
                       std::min(low.y, high.y)};
}

void ImgUnmapRect(ImgRect* outRect, const ImgPaintContext* context, const ImgRect* rect)
{
    if (outRect == nullptr || context == nullptr || rect == nullptr)
        return;
    ImgPoint low{rect->left, rect->bottom}, high{rect->right, rect->top};
    ImgUnmapPoint(&low, context, &low);
    ImgUnmapPoint(&high, context, &high);
    *outRect = ImgRect{low.x, high.y, high.x, low.y};
}

void ImgUnmapRectXYWH(const ImgPaintContext* context, LONG* outX, LONG* outY, LONG* outWidth, LONG* outHeight,
                      const ImgRect* rect)
{
    ImgRect corners{};
    if (context == nullptr || rect == nullptr)
        return;
    ImgUnmapRect(&corners, context, rect);
    if (outX != nullptr)
        *outX = std::min(corners.left, corners.right);
    if (outY != nullptr)
        *outY = std::min(corners.bottom, corners.top);
    if (outWidth != nullptr)
        *outWidth = std::abs(corners.right - corners.left) + 1;
    if (outHeight != nullptr)
        *outHeight = std::abs(corners.top - corners.bottom) + 1;
}

void ImgMapSpan(LONG kind, double ratio, LONG* outLow, LONG* outHigh, LONG low, LONG high)
{
    bool enlarging = ratio >= 1.0;
    switch (kind) {
    case 1:
        *outLow = low;
        *outHigh = high;
        break;
    case 2:
        *outLow = -low;
        *outHigh = -high;
        break;
    case 3:
        *outLow = floorOf(low * ratio);
        *outHigh = enlarging ? floorOf((high + 1) * ratio - 1) : floorOf((high + 1) * ratio);
        break;
    case 4:
        *outHigh = floorOf(-high * ratio);
        *outLow = enlarging ? floorOf((1 - low) * ratio - 1) : floorOf((1 - low) * ratio);
        break;
    case 5:
        *outLow = -floorOf(low * ratio);
        *outHigh = enlarging ? -floorOf((high + 1) * ratio - 1) : -floorOf((high + 1) * ratio);
        break;
    case 6:
        *outHigh = -floorOf(-high * ratio);
        *outLow = enlarging ? -floorOf((1 - low) * ratio - 1) : -floorOf((1 - low) * ratio);
        break;
    default:
        break;
    }
}

void ImgUnmapRectScaled(ImgRect* outRect, const ImgPaintContext* context, const ImgRect* rect)
{
    if (outRect == nullptr || context == nullptr || rect == nullptr)
        return;
    ImgRect result = *rect;
    ImgMapSpan(context->ratioKindX, context->invRatioX, &result.left, &result.right, rect->left - context->offset.x,
               rect->right - context->offset.x);
    ImgMapSpan(context->ratioKindY, context->invRatioY, &result.bottom, &result.top, rect->bottom - context->offset.y,
               rect->top - context->offset.y);
    result.left += context->origin.x;
    result.right += context->origin.x;
    result.bottom += context->origin.y;
    result.top += context->origin.y;
    *outRect = result;
}

LONG ImgScaleWidth(const ImgPaintContext* context, LONG n)
{
    if (context == nullptr || context->ratioKindX == 0)
        return 0;
    return floorOf(n * context->ratioX);
}

LONG ImgScaleHeight(const ImgPaintContext* context, LONG n)
{
    if (context == nullptr || context->ratioKindY == 0)
        return 0;
    return floorOf(n * context->ratioY);
}

BOOL ImgMapPoints(ImgPoint* out, const ImgPaintContext* context, const ImgPoint* in, LONG n)
{
    if (out == nullptr || context == nullptr || in == nullptr || n <= 0)
        return FALSE;
    for (LONG i = 0; i < n; ++i)
        ImgMapPoint(&out[i], context, &in[i]);
    return TRUE;
}
