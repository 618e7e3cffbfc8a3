#include "imaging/imgpixelpaint.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgellipse.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpixelkernel.h"
#include "imaging/imgspan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

WORD modelOfType(DWORD type)
{
    switch (type) {
    case IMG_TYPE_RGB:
    case IMG_TYPE_PALETTED:
        return ClrModelRGB;
    case IMG_TYPE_QUAD:
        return ClrModelCMYK255;
    case IMG_TYPE_GREY:
        return ClrModelGrey;
    case IMG_TYPE_BIT:
        return ClrModelBW;
    default:
        return 0;
    }
}

WORD indexOf(const ColorValue& colour)
{
    return static_cast<WORD>(colour.comp[0] | (colour.comp[1] << 8));
}

DWORD bwValue(const ColorValue& colour)
{
    DWORD value;
    std::memcpy(&value, colour.comp, 4);
    return value;
}

// The pixel's byte in the image's mask plane, or a full byte where the plane does not reach.
const BYTE* maskByteAt(const ImgImage* image, LONG x, LONG y)
{
    static const BYTE kFull = 255;
    const ImgMaskPlane* plane = image->mask;
    if (plane == nullptr || plane->bytes == nullptr || x >= plane->width || y >= plane->height)
        return &kFull;
    return plane->bytes + static_cast<ptrdiff_t>(y) * plane->stride + x;
}

// Paint modes 2-4 on the pixel's bytes: each with the colour's byte of its channel.
void combinePixelBytes(BYTE* pixel, LONG bytes, const ColorValue& colour, DWORD mode)
{
    for (LONG k = 0; k < bytes; ++k) {
        if (mode == 2)
            pixel[k] &= colour.comp[k];
        else if (mode == 3)
            pixel[k] |= colour.comp[k];
        else
            pixel[k] ^= colour.comp[k];
    }
}

// The writers of whole-byte pixels: mode 1 through the pixel kernel, 2-4 on the bytes.
BOOL putBytePixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                  DWORD blendCode, LONG bytes, UINT_PTR aux)
{
    BYTE* pixel = ImgPixelAddress(image, x, y);
    if (paintMode == 1)
        ImgSelectPixelKernel(image, opacity)(pixel, aux, colour, maskByteAt(image, x, y), opacity,
                                             static_cast<LONG>(blendCode));
    else if (paintMode >= 2 && paintMode <= 4 && bytes > 0)
        combinePixelBytes(pixel, bytes, *colour, paintMode);
    return TRUE;
}

} // namespace

void ImgColorToImageModel(ColorValue* out, const ImgImage* image, const ColorValue* colour)
{
    if (out == nullptr || image == nullptr || colour == nullptr)
        return;
    WORD model = modelOfType(image->type);
    if (model == 0)
        return;
    if (colour->model == model) {
        *out = *colour;
        return;
    }
    if (model != ClrModelCMYK255) {
        ClrConvertColor(out, model, colour);
        return;
    }
    // Four-channel pixels take the engine's own RGB to four-ink row conversion, as the pixel
    // converters do, so that drawing never reads the colour-management configuration.
    ColorValue rgb{};
    ClrConvertColor(&rgb, ClrModelRGB, colour);
    BYTE bgr[4] = {rgb.comp[0], rgb.comp[1], rgb.comp[2], 0};
    *out = ColorValue{};
    out->model = ClrModelCMYK255;
    out->paletteType = 5;
    ClrRgbRowsToCmyk(bgr, out->comp, 1, 1);
}

void ImgColorToIndexColor(ColorValue* out, ImgColorTable* table, const ColorValue* colour)
{
    if (out == nullptr || colour == nullptr)
        return;
    WORD index;
    if (colour->model == IMG_MODEL_INDEX) {
        index = indexOf(*colour);
    } else {
        ClrConvertColor(out, ClrModelRGB, colour);
        index = ImgLookupColorIndex(table, out->comp[2], out->comp[1], out->comp[0]);
    }
    *out = ColorValue{};
    out->model = IMG_MODEL_INDEX;
    out->paletteType = 5;
    out->comp[0] = static_cast<BYTE>(index & 0xFF);
    out->comp[1] = static_cast<BYTE>(index >> 8);
}

void ImgColorToTableRgb(ColorValue* out, const ImgColorTable* table, const ColorValue* colour)
{
    if (colour->model != IMG_MODEL_INDEX) {
        ClrConvertColor(out, ClrModelRGB, colour);
        return;
    }
    const WORD index = static_cast<WORD>(colour->comp[0] | (colour->comp[1] << 8));
    *out = ColorValue{};
    out->model = ClrModelRGB;
    out->paletteType = 5;
    if (table != nullptr && index < table->count) {
        const BYTE* e = ImgTableEntries(table) + 3 * index;
        out->comp[0] = e[0];
        out->comp[1] = e[1];
        out->comp[2] = e[2];
    }
}

void ImgColorForImage(ColorValue* out, ImgImage* image, const ColorValue* colour)
{
    if (image != nullptr && image->type == IMG_TYPE_PALETTED)
        ImgColorToIndexColor(out, image->colorTable, colour);
    else
        ImgColorToImageModel(out, image, colour);
}

BOOL ImgPutRgbPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                    DWORD blendCode)
{
    return putBytePixel(image, x, y, colour, opacity, paintMode, blendCode, 3, 0);
}

BOOL ImgPutQuadPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                     DWORD blendCode)
{
    return putBytePixel(image, x, y, colour, opacity, paintMode, blendCode, 4, 0);
}

BOOL ImgPutGreyPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                     DWORD blendCode)
{
    return putBytePixel(image, x, y, colour, opacity, paintMode, blendCode, 1, 0);
}

BOOL ImgPutIndexPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                      DWORD blendCode)
{
    // Indices take no byte arithmetic: the other paint modes leave the pixel.
    return putBytePixel(image, x, y, colour, opacity, paintMode, blendCode, 0,
                        reinterpret_cast<UINT_PTR>(image->colorTable));
}

BOOL ImgPutBitPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                    DWORD blendCode)
{
    BYTE* byte = ImgPixelAddress(image, x, y);
    const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
    const bool set = bwValue(*colour) != 0;
    switch (paintMode) {
    case 1: {
        // A 1-bit paletted image paints as a 1-bit one, its index being the bit.
        ImgSelectPixelKernelFor(ImgPixelFormat::Bit, image->mask != nullptr, opacity)(
            byte, static_cast<UINT_PTR>(x & 7), colour, maskByteAt(image, x, y), opacity, static_cast<LONG>(blendCode));
        break;
    }
    case 2:
        if (!set)
            *byte = static_cast<BYTE>(*byte & ~bit);
        break;
    case 3:
        if (set)
            *byte = static_cast<BYTE>(*byte | bit);
        break;
    case 4:
        if (set)
            *byte = static_cast<BYTE>(*byte ^ bit);
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL ImgSetNibble(ImgImage* image, LONG x, LONG y, const ColorValue* colour)
{
    ImgWriteIndex(image, x, y, static_cast<BYTE>(indexOf(*colour) & 0x0F));
    return TRUE;
}

BOOL ImgSetPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                 DWORD blendCode)
{
    if (image == nullptr || colour == nullptr || x < 0 || y < 0 || x >= image->width || y >= image->height)
        return FALSE;
    if (image->spanMask != nullptr && !ImgSpanMaskContains(image->spanMask, x, y))
        return TRUE;
    const ImgPixelFormat format = ImgFormatOf(image);
    ColorValue converted{};
    ImgColorForImage(&converted, image, colour);
    switch (format) {
    case ImgPixelFormat::Rgb:
        return ImgPutRgbPixel(image, x, y, &converted, opacity, paintMode, blendCode);
    case ImgPixelFormat::Quad:
        return ImgPutQuadPixel(image, x, y, &converted, opacity, paintMode, blendCode);
    case ImgPixelFormat::Grey:
        return ImgPutGreyPixel(image, x, y, &converted, opacity, paintMode, blendCode);
    case ImgPixelFormat::Bit:
        return ImgPutBitPixel(image, x, y, &converted, opacity, paintMode, blendCode);
    case ImgPixelFormat::Pal1:
    case ImgPixelFormat::Pal8: {
        // Paletted pixels always paint (mode 1): the index as a bit value or as the byte.
        const WORD index = indexOf(converted);
        ColorValue value{};
        value.model = format == ImgPixelFormat::Pal1 ? ClrModelBW : ClrModelGrey;
        value.comp[0] = static_cast<BYTE>(index & 0xFF);
        value.comp[1] = format == ImgPixelFormat::Pal1 ? static_cast<BYTE>(index >> 8) : 0;
        return format == ImgPixelFormat::Pal1 ? ImgPutBitPixel(image, x, y, &value, opacity, 1, blendCode)
                                              : ImgPutIndexPixel(image, x, y, &value, opacity, 1, blendCode);
    }
    case ImgPixelFormat::Pal4:
        return ImgSetNibble(image, x, y, &converted);
    default:
        return TRUE;
    }
}

BYTE ImgTestBit(const ImgImage* image, LONG x, LONG y)
{
    return static_cast<BYTE>(*ImgPixelAddress(image, x, y) & (0x80 >> (x & 7)));
}

BYTE ImgGetNibble(const ImgImage* image, LONG x, LONG y)
{
    const BYTE byte = *ImgPixelAddress(image, x, y);
    return static_cast<BYTE>((x & 1) ? byte & 0x0F : byte >> 4);
}

BYTE ImgGetByte(const ImgImage* image, LONG x, LONG y)
{
    return *ImgPixelAddress(image, x, y);
}

ColorValue* ImgGetRgbPixel(ColorValue* out, const ImgImage* image, LONG x, LONG y)
{
    *out = ColorValue{};
    out->model = ClrModelRGB;
    out->paletteType = 5;
    std::memcpy(out->comp, ImgPixelAddress(image, x, y), 3);
    return out;
}

ColorValue* ImgGetQuadPixel(ColorValue* out, const ImgImage* image, LONG x, LONG y)
{
    *out = ColorValue{};
    out->model = ClrModelCMYK255;
    out->paletteType = 5;
    std::memcpy(out->comp, ImgPixelAddress(image, x, y), 4);
    return out;
}

BOOL ImgGetPixel(ColorValue* out, const ImgImage* image, LONG x, LONG y)
{
    if (out == nullptr || image == nullptr)
        return FALSE;
    if (x < 0 || y < 0 || x >= image->width || y >= image->height) {
        *out = ColorValue{};
        out->model = ClrModelRGB;
        out->paletteType = 5;
        return FALSE;
    }
    ColorValue grey{};
    grey.model = ClrModelRGB;
    grey.paletteType = 5;
    switch (ImgFormatOf(image)) {
    case ImgPixelFormat::Rgb: ImgGetRgbPixel(out, image, x, y); break;
    case ImgPixelFormat::Quad: ImgGetQuadPixel(out, image, x, y); break;
    case ImgPixelFormat::Grey:
    case ImgPixelFormat::Bit: {
        const BYTE level = ImgFormatOf(image) == ImgPixelFormat::Grey ? ImgGetByte(image, x, y)
                           : ImgTestBit(image, x, y)                   ? BYTE{255}
                                                                       : BYTE{0};
        grey.comp[0] = grey.comp[1] = grey.comp[2] = level;
        *out = grey;
        break;
    }
    case ImgPixelFormat::Pal1:
    case ImgPixelFormat::Pal4:
    case ImgPixelFormat::Pal8: {
        ColorValue index{};
        index.model = IMG_MODEL_INDEX;
        index.comp[0] = image->bitsPerPixel == 1   ? (ImgTestBit(image, x, y) ? 1 : 0)
                        : image->bitsPerPixel == 4 ? ImgGetNibble(image, x, y)
                                                   : ImgGetByte(image, x, y);
        ImgColorToTableRgb(out, image->colorTable, &index);
        break;
    }
    case ImgPixelFormat::None: break;
    }
    return TRUE;
}

BOOL ImgPickColor(ColorValue* out, ImgPaintContext* context, const ImgImage* image, LONG x, LONG y)
{
    if (out == nullptr)
        return FALSE;
    out->model = 0;
    const ImgPoint point{x, y};
    if (image == nullptr || image->pixels == nullptr || !ImgMoveTo(context, &point))
        return FALSE;
    return ImgGetPixel(out, image, context->currentPoint.x, context->currentPoint.y);
}

BOOL ImgFillRun(const ImgPaintContext* context, ImgImage* image, LONG row, LONG first, LONG length,
                const ColorValue* colour)
{
    ImgPaintRowRun(image, row, first, length, colour, 1, context != nullptr ? context->opacity : BYTE{255},
                   context != nullptr ? static_cast<LONG>(context->blendCode) : 0);
    return TRUE;
}

namespace {

// Walks the steps of a line from one device point to another along its longer axis, leaving
// out skipStart steps at the from end and skipEnd at the to end. Only the steps whose major
// coordinate lies within the image are walked, so that a line with far-away ends costs no
// more than one across the image. plot(major, exact minor) is called for each step.
template <typename Plot>
void walkLine(const ImgImage* image, const ImgPoint* from, const ImgPoint* to, LONG skipStart, LONG skipEnd,
              bool* xMajorOut, Plot plot)
{
    int64_t dx = int64_t{to->x} - from->x, dy = int64_t{to->y} - from->y;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    *xMajorOut = xMajor;
    int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy); // pixels are steps + 1
    int64_t firstStep = std::max<int64_t>(skipStart, 0), lastStep = steps - std::max<int64_t>(skipEnd, 0);
    int64_t majorFrom = xMajor ? from->x : from->y, majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int64_t majorLimit = xMajor ? image->width : image->height;
    firstStep = std::max(firstStep, majorSign > 0 ? -majorFrom : majorFrom - (majorLimit - 1));
    lastStep = std::min(lastStep, majorSign > 0 ? majorLimit - 1 - majorFrom : majorFrom);
    int64_t minorDelta = xMajor ? dy : dx, minorFrom = xMajor ? from->y : from->x;
    for (int64_t i = firstStep; i <= lastStep; ++i) {
        // Numerator and denominator of the ideal minor offset i * minorDelta / steps.
        plot(majorFrom + majorSign * i, minorFrom, i * minorDelta, steps);
    }
}

void plotPixel(ImgImage* image, bool xMajor, int64_t major, int64_t minor, const ColorValue* colour, BYTE opacity,
               DWORD mode, DWORD blend)
{
    int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    if (x >= 0 && y >= 0 && x < image->width && y < image->height)
        ImgSetPixel(image, static_cast<LONG>(x), static_cast<LONG>(y), colour, opacity, mode, blend);
}

void moveAlongSlant(ImgPaintContext* context, const ImgPoint* from, const ImgPoint* to)
{
    int64_t adx = std::llabs(int64_t{to->x} - from->x), ady = std::llabs(int64_t{to->y} - from->y);
    if (context != nullptr && adx != 0 && ady != 0 && adx != ady)
        context->currentPoint = *to;
}

} // namespace

namespace {

// The checks, the walk and the pen move shared by both line drawers; step(major, minor start,
// numerator, denominator, opacity) plots one step.
template <typename Step>
BOOL drawLineWith(ImgPaintContext* context, ImgImage* image, const ImgPoint* from, const ImgPoint* to,
                  LONG skipStart, LONG skipEnd, const ColorValue* colour, Step step)
{
    if (image == nullptr || from == nullptr || to == nullptr || colour == nullptr)
        return FALSE;
    BYTE opacity = context != nullptr ? context->opacity : BYTE{255};
    DWORD mode = context != nullptr ? context->paintMode : 1;
    DWORD blend = context != nullptr ? context->blendCode : 0;
    bool xMajor = true;
    walkLine(image, from, to, skipStart, skipEnd, &xMajor,
             [&](int64_t major, int64_t minorFrom, int64_t num, int64_t den) {
                 step([&](int64_t minor, BYTE scaled) {
                     plotPixel(image, xMajor, major, minor, colour, scaled, mode, blend);
                 },
                      minorFrom, num, den, opacity);
             });
    moveAlongSlant(context, from, to);
    return TRUE;
}

} // namespace

BOOL ImgDrawLine(ImgPaintContext* context, ImgImage* image, const ImgPoint* from, const ImgPoint* to,
                 LONG skipStart, LONG skipEnd, const ColorValue* colour)
{
    return drawLineWith(context, image, from, to, skipStart, skipEnd, colour,
                        [](auto plot, int64_t minorFrom, int64_t num, int64_t den, BYTE opacity) {
                            // The minor coordinate rounds half away from zero along the ideal line.
                            int64_t offset = den == 0 ? 0 : (2 * std::llabs(num) + den) / (2 * den);
                            plot(minorFrom + (num < 0 ? -offset : offset), opacity);
                        });
}

namespace {

// Whether any point of the segment lies in the closed rectangle from (-1, -1) to (width,
// height): an end inside, or bounding boxes that meet and rectangle corners on both sides of
// the line (products of differences compared exactly in 128 bits).
bool segmentVisible(const ImgImage* image, const ImgPoint& p, const ImgPoint& q)
{
    const int64_t left = -1, bottom = -1, right = image->width, top = image->height;
    auto inside = [&](const ImgPoint& a) { return a.x >= left && a.x <= right && a.y >= bottom && a.y <= top; };
    if (inside(p) || inside(q))
        return true;
    if (std::max(p.x, q.x) < left || std::min(p.x, q.x) > right || std::max(p.y, q.y) < bottom ||
        std::min(p.y, q.y) > top)
        return false;
    const __int128 dx = int64_t{q.x} - p.x, dy = int64_t{q.y} - p.y;
    int below = 0, above = 0;
    for (int64_t cx : {left, right})
        for (int64_t cy : {bottom, top}) {
            const __int128 cross = dx * (cy - p.y) - dy * (cx - p.x);
            below += cross < 0, above += cross > 0;
        }
    return below < 4 && above < 4;
}

// Paints (x, y) at the context's opacity scaled by the filter entry; entries outside the table,
// negative or 0 paint nothing.
struct FilterPainter {
    ImgImage* image;
    const ColorValue* colour;
    const BYTE* table;
    BYTE opacity;
    DWORD mode;
    DWORD blend;
    void paint(int64_t x, int64_t y, long double index) const
    {
        const int64_t i = static_cast<int64_t>(index);
        if (i < 0 || i >= IMG_LINE_FILTER_ENTRIES || table[i] == 0)
            return;
        if (x >= 0 && y >= 0 && x < image->width && y < image->height)
            ImgSetPixel(image, static_cast<LONG>(x), static_cast<LONG>(y), colour,
                        static_cast<BYTE>(opacity * table[i] / 255), mode, blend);
    }
};

} // namespace

BOOL ImgDrawAntialiasedLine(ImgPaintContext* context, ImgImage* image, const ImgPoint* from, const ImgPoint* to,
                            LONG skipStart, LONG skipEnd, const ColorValue* colour)
{
    if (image == nullptr || from == nullptr || to == nullptr || colour == nullptr)
        return FALSE;
    if (!segmentVisible(image, *from, *to))
        return TRUE;
    ImgPoint a = *from, b = *to;
    LONG trimA = skipStart, trimB = skipEnd;
    if (a.y > b.y) {
        std::swap(a, b);
        std::swap(trimA, trimB);
    }
    if (a.x == b.x || a.y == b.y)
        return ImgDrawLine(context, image, &a, &b, trimA, trimB, colour);
    BYTE* table = nullptr;
    if (!ImgBuildLineFilter(&table, 1)) {
        ImgMemFree(table);
        return FALSE;
    }
    const FilterPainter painter{image, colour, table, context != nullptr ? context->opacity : BYTE{255},
                                context != nullptr ? context->paintMode : 1, context != nullptr ? context->blendCode : 0};
    const int64_t sx = b.x > a.x ? 1 : -1;
    const int64_t dx = std::llabs(int64_t{b.x} - a.x), dy = int64_t{b.y} - a.y;
    if (dx == dy) {
        // The diagonal's pixels at entry 0, their neighbours across at entry 181.
        for (int64_t i = trimA; i <= dy - trimB; ++i) {
            const int64_t x = a.x + sx * i, y = a.y + i;
            painter.paint(x, y, 0);
            if (i != dy - trimB) {
                painter.paint(x + sx, y, 181);
                painter.paint(x, y + 1, 181);
            }
        }
    } else {
        // Gupta-Sproull along the major axis; the minor axis steps by the decision variable.
        const bool xMajor = dx > dy;
        const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
        const long double inverse = 1.0L / (2.0L * std::sqrt(static_cast<long double>(dx * dx + dy * dy)));
        const long double spread = 2.0L * major * inverse;
        int64_t d = 2 * minor - major, v = 0;
        const int64_t east = 2 * minor, northEast = 2 * (minor - major);
        int64_t x = a.x, y = a.y;
        auto stepMinor = [&] {
            if (xMajor)
                ++y;
            else
                x += sx;
        };
        if (trimA != 0) {
            if (d < 0) {
                v = east, d += east;
            } else {
                v = northEast, d += northEast;
                stepMinor();
            }
        }
        for (int64_t i = trimA; i <= major - trimB; ++i) {
            const int64_t px = xMajor ? a.x + sx * i : x, py = xMajor ? y : a.y + i;
            const long double offset = v * inverse;
            painter.paint(px, py, std::fabs(offset * 256));
            if (xMajor) {
                painter.paint(px, py + 1, (spread - offset) * 256);
                painter.paint(px, py - 1, (spread + offset) * 256);
            } else {
                painter.paint(px + sx, py, (spread - offset) * 256);
                painter.paint(px - sx, py, (spread + offset) * 256);
            }
            if (d < 0) {
                v = d + major, d += east;
            } else {
                v = d - major, d += northEast;
                stepMinor();
            }
        }
    }
    ImgMemFree(table);
    moveAlongSlant(context, from, to);
    return TRUE;
}
