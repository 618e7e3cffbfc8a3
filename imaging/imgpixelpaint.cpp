#include "imaging/imgpixelpaint.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgellipse.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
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

// Coverage of pixel (x, y) at the given opacity: scaled by the mask plane's byte when the
// image has a plane that covers the pixel.
int coverageAt(const ImgImage* image, LONG x, LONG y, BYTE opacity)
{
    const ImgMaskPlane* plane = image->mask;
    if (plane == nullptr || plane->bytes == nullptr || x >= plane->width || y >= plane->height)
        return opacity;
    return opacity * plane->bytes[static_cast<ptrdiff_t>(y) * plane->stride + x] / 255;
}

BYTE blendByte(BYTE d, BYTE s, int coverage)
{
    return static_cast<BYTE>((d * (255 - coverage) + s * coverage) / 255);
}

// Paint mode 1: the colour (in the image's model) weighted by coverage.
void paintPixel(ImgImage* image, ImgPixelFormat format, LONG x, LONG y, const ColorValue& colour, int coverage)
{
    if (coverage <= 0)
        return;
    BYTE* pixel = ImgPixelAddress(image, x, y);
    switch (format) {
    case ImgPixelFormat::Rgb:
    case ImgPixelFormat::Quad:
    case ImgPixelFormat::Grey: {
        LONG bytes = ImgFormatBytes(format);
        for (LONG k = 0; k < bytes; ++k)
            pixel[k] = blendByte(pixel[k], colour.comp[k], coverage);
        break;
    }
    case ImgPixelFormat::Bit: {
        BYTE source = bwValue(colour) != 0 ? 255 : 0;
        BYTE current = ImgReadIndex(image, x, y) ? 255 : 0;
        ImgWriteIndex(image, x, y, blendByte(current, source, coverage) >= 128 ? 1 : 0);
        break;
    }
    case ImgPixelFormat::Pal1:
    case ImgPixelFormat::Pal4:
    case ImgPixelFormat::Pal8: {
        WORD index = indexOf(colour);
        const ImgColorTable* table = image->colorTable;
        if (index >= table->count)
            return;
        if (coverage >= 255 || format == ImgPixelFormat::Pal4) {
            ImgWriteIndex(image, x, y, static_cast<BYTE>(index));
            return;
        }
        BYTE current[3];
        ImgReadBgr(image, x, y, current);
        const BYTE* entry = ImgTableEntries(table) + 3 * index;
        BYTE mixed[3];
        for (int k = 0; k < 3; ++k)
            mixed[k] = blendByte(current[k], entry[k], coverage);
        ImgWriteBgr(image, x, y, mixed);
        break;
    }
    case ImgPixelFormat::None:
        break;
    }
}

// Paint modes 2-4 on the pixel's bytes or bit.
void combinePixel(ImgImage* image, ImgPixelFormat format, LONG x, LONG y, const ColorValue& colour, DWORD mode)
{
    if (format == ImgPixelFormat::Bit) {
        bool set = bwValue(colour) != 0;
        BYTE bit = ImgReadIndex(image, x, y);
        if (mode == 2 && !set)
            bit = 0;
        else if (mode == 3 && set)
            bit = 1;
        else if (mode == 4 && set)
            bit ^= 1;
        ImgWriteIndex(image, x, y, bit);
        return;
    }
    BYTE* pixel = ImgPixelAddress(image, x, y);
    LONG bytes = ImgFormatBytes(format);
    for (LONG k = 0; k < bytes; ++k) {
        if (mode == 2)
            pixel[k] &= colour.comp[k];
        else if (mode == 3)
            pixel[k] |= colour.comp[k];
        else
            pixel[k] ^= colour.comp[k];
    }
}

bool isPaletted(ImgPixelFormat format)
{
    return format == ImgPixelFormat::Pal1 || format == ImgPixelFormat::Pal4 || format == ImgPixelFormat::Pal8;
}

// Calls visit(from, count) for each part of the columns [first, end) that the span-mask row
// selects.
template <typename Visit> void forSelected(const BYTE* row, LONG first, LONG end, Visit visit)
{
    DWORD size;
    std::memcpy(&size, row, 4);
    DWORD entries = size >= 4 ? (size - 4) / 2 : 0;
    int64_t x = 0;
    for (DWORD i = 0; i < entries && x < end; ++i) {
        WORD run;
        std::memcpy(&run, row + 4 + 2 * i, 2);
        if (i % 2 == 1) {
            int64_t a = std::max<int64_t>(x, first), b = std::min<int64_t>(x + run, end);
            if (a < b)
                visit(static_cast<LONG>(a), static_cast<LONG>(b - a));
        }
        x += run;
    }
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

BOOL ImgSetPixel(ImgImage* image, LONG x, LONG y, const ColorValue* colour, BYTE opacity, DWORD paintMode,
                 DWORD blendCode)
{
    if (image == nullptr || colour == nullptr || x < 0 || y < 0 || x >= image->width || y >= image->height)
        return FALSE;
    if (image->spanMask != nullptr && !ImgSpanMaskContains(image->spanMask, x, y))
        return TRUE;
    ImgPixelFormat format = ImgFormatOf(image);
    if (format == ImgPixelFormat::None)
        return TRUE;
    ColorValue converted{};
    ImgColorForImage(&converted, image, colour);
    const bool direct = format == ImgPixelFormat::Rgb || format == ImgPixelFormat::Quad || format == ImgPixelFormat::Grey;
    if (paintMode == 1 && blendCode != 0 && direct) {
        // Combine codes: the span kernel of one pixel, weighted by the opacity and the mask
        // plane's byte when the plane covers the pixel.
        const ImgMaskPlane* plane = image->mask;
        const bool covered = plane != nullptr && plane->bytes != nullptr && x < plane->width && y < plane->height;
        const BYTE* maskByte = covered ? plane->bytes + static_cast<ptrdiff_t>(y) * plane->stride + x : nullptr;
        ImgSelectSpanKernelFor(image, covered ? 1 : 0, opacity)(ImgPixelAddress(image, x, y), 0, &converted, maskByte,
                                                               nullptr, opacity, 1, static_cast<LONG>(blendCode));
    } else if (isPaletted(format) || paintMode == 1)
        paintPixel(image, format, x, y, converted, coverageAt(image, x, y, opacity));
    else if (paintMode >= 2 && paintMode <= 4)
        combinePixel(image, format, x, y, converted, paintMode);
    return TRUE;
}

BOOL ImgFillRun(const ImgPaintContext* context, ImgImage* image, LONG row, LONG first, LONG length,
                const ColorValue* colour)
{
    ImgPixelFormat format = ImgFormatOf(image);
    if (format == ImgPixelFormat::None || colour == nullptr || row < 0 || row >= image->height || length <= 0)
        return TRUE;
    int64_t start = std::max<int64_t>(first, 0);
    int64_t end = std::min<int64_t>(int64_t{first} + length, image->width);
    if (start >= end)
        return TRUE;
    BYTE opacity = context != nullptr ? context->opacity : BYTE{255};
    auto paintRun = [&](LONG from, LONG count) {
        for (LONG x = from; x < from + count; ++x)
            paintPixel(image, format, x, row, *colour, coverageAt(image, x, row, opacity));
    };
    const BYTE* spanRow = ImgSpanRowOf(image->spanMask, row);
    if (spanRow != nullptr)
        forSelected(spanRow, static_cast<LONG>(start), static_cast<LONG>(end), paintRun);
    else
        paintRun(static_cast<LONG>(start), static_cast<LONG>(end - start));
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
