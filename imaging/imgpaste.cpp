#include "imaging/imgpaste.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgcombine.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgprogress.h"

#include <cstring>
#include <functional>
#include <new>
#include <vector>

namespace {

// Source column (from the rectangle's left) of each destination column: with W >= w source
// column i fills floor((i + 1) W / w) - floor(i W / w) columns; with W < w column j shows
// j (w - 1) / (W - 1).
std::vector<LONG> columnMap(LONG w, LONG W)
{
    std::vector<LONG> map(static_cast<size_t>(W));
    if (W >= w) {
        for (LONG i = 0, j = 0; i < w; ++i)
            for (int64_t end = (int64_t{i} + 1) * W / w; j < end; ++j)
                map[static_cast<size_t>(j)] = i;
    } else {
        for (LONG j = 0; j < W; ++j)
            map[static_cast<size_t>(j)] = W == 1 ? 0 : static_cast<LONG>(int64_t{j} * (w - 1) / (W - 1));
    }
    return map;
}

std::vector<LONG> rowMap(LONG S, LONG D)
{
    std::vector<LONG> map;
    map.reserve(static_cast<size_t>(D));
    for (LONG i = 0; i < S && static_cast<LONG>(map.size()) < D; ++i)
        for (LONG n = ImgScaledRowCount(S, D, i); n > 0; --n)
            map.push_back(i);
    return map;
}

// One destination pixel from one source pixel, at full opacity without masks: a copy within
// one format (paletted images on one table), else through the colour.
void pastePixel(ImgImage* destination, LONG x, LONG y, const ImgImage* source, LONG sx, LONG sy,
                ImgPixelFormat dFormat, ImgPixelFormat sFormat)
{
    bool sameFormat = dFormat == sFormat &&
                      (dFormat != ImgPixelFormat::Pal8 || destination->colorTable == source->colorTable);
    if (sameFormat && dFormat == ImgPixelFormat::Bit) {
        ImgWriteIndex(destination, x, y, ImgReadIndex(source, sx, sy));
    } else if (sameFormat) {
        std::memcpy(ImgPixelAddress(destination, x, y), ImgPixelAddress(source, sx, sy),
                    static_cast<size_t>(ImgFormatBytes(dFormat)));
    } else {
        BYTE bgr[3];
        ImgReadBgr(source, sx, sy, bgr);
        ImgWriteBgr(destination, x, y, bgr);
    }
}

int blendValue(int d, int s, int coverage)
{
    return (d * (255 - coverage) + s * coverage) / 255;
}

// One source pixel blended into the destination under a coverage of 0-255: bytes of the same
// format one by one; across formats by the mask-weighted rules (grey results from lum,
// paletted results through the table's colour rule, bits by thresholds on the blend).
void blendPixel(ImgImage* destination, LONG x, LONG y, const ImgImage* source, LONG sx, LONG sy,
                ImgPixelFormat dFormat, ImgPixelFormat sFormat, int coverage)
{
    BYTE* d = ImgPixelAddress(destination, x, y);
    if (dFormat == sFormat && ImgFormatBytes(dFormat) > 0 && dFormat != ImgPixelFormat::Pal8) {
        const BYTE* s = ImgPixelAddress(source, sx, sy);
        for (LONG k = 0; k < ImgFormatBytes(dFormat); ++k)
            d[k] = static_cast<BYTE>(blendValue(d[k], s[k], coverage));
        return;
    }
    BYTE s[3];
    ImgReadBgr(source, sx, sy, s);
    switch (dFormat) {
    case ImgPixelFormat::Grey:
        *d = static_cast<BYTE>(blendValue(*d, ImgGreyOfBgr(s), coverage));
        break;
    case ImgPixelFormat::Rgb:
        for (int k = 0; k < 3; ++k)
            d[k] = static_cast<BYTE>(blendValue(d[k], s[k], coverage));
        break;
    case ImgPixelFormat::Pal8: {
        BYTE mine[3];
        ImgReadBgr(destination, x, y, mine);
        BYTE mixed[3];
        for (int k = 0; k < 3; ++k)
            mixed[k] = static_cast<BYTE>(blendValue(mine[k], s[k], coverage));
        int index = ImgTableIndexOf(destination->colorTable, mixed);
        if (index >= 0)
            *d = static_cast<BYTE>(index);
        break;
    }
    case ImgPixelFormat::Bit: {
        int mine = ImgReadIndex(destination, x, y) ? 255 : 0;
        bool set;
        if (sFormat == ImgPixelFormat::Rgb) {
            int blue = blendValue(mine, s[0], coverage), green = blendValue(mine, s[1], coverage),
                red = blendValue(mine, s[2], coverage);
            set = 6 * green + 3 * red + blue >= 1280;
        } else {
            set = (mine * (255 - coverage) + s[0] * coverage) / 255 >= 128;
        }
        ImgWriteIndex(destination, x, y, set ? 1 : 0);
        break;
    }
    default:
        break;
    }
}

// A pixel of grey, RGB or four channels changed by the source pixel of the same format under
// a combine code other than 0, at the weight of the masks and opacity.
bool combinePixel(ImgImage* destination, LONG x, LONG y, const ImgImage* source, LONG sx, LONG sy,
                  ImgPixelFormat format, LONG code, int weight)
{
    BYTE* d = ImgPixelAddress(destination, x, y);
    const BYTE* s = ImgPixelAddress(source, sx, sy);
    switch (format) {
    case ImgPixelFormat::Grey:
        ImgCombineGrey(d, *s, code, weight);
        return true;
    case ImgPixelFormat::Rgb:
        ImgCombineRgb(d, s, code, weight);
        return true;
    case ImgPixelFormat::Quad:
        ImgCombineQuad(d, s, code, weight);
        return true;
    default:
        return false;
    }
}

// Whether the pair has a kernel for the number of masks and the opacity (the others walk and
// change nothing).
bool kernelExists(ImgPixelFormat dFormat, ImgPixelFormat sFormat, int masks, BYTE opacity)
{
    bool sameFormat = dFormat == sFormat;
    bool byteFormat = sameFormat && (dFormat == ImgPixelFormat::Rgb || dFormat == ImgPixelFormat::Grey ||
                                     dFormat == ImgPixelFormat::Quad);
    if (opacity != 255)
        return byteFormat;
    switch (masks) {
    case 0:
        return true;
    case 1:
        return !(dFormat == ImgPixelFormat::Bit && sFormat == ImgPixelFormat::Pal8);
    default:
        return sameFormat;
    }
}

// A mask plane that covers the image, or NULL.
const ImgMaskPlane* planeOf(const ImgImage* image)
{
    const ImgMaskPlane* plane = image->mask;
    if (plane == nullptr || plane->bytes == nullptr || plane->width < image->width || plane->height < image->height)
        return nullptr;
    return plane;
}

bool hasSpanRows(const ImgImage* image)
{
    return image->spanMask != nullptr && image->spanMask->rows != nullptr;
}

bool sameSize(const ImgRect* a, const ImgRect* b)
{
    return a->right - a->left == b->right - b->left && a->top - a->bottom == b->top - b->bottom;
}

// The paste family: the masks of the flags that the images have take part (a plane that does
// not cover its image fails the paste rather than be read past its end).
BOOL pasteWithMasks(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                    const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || source == nullptr || destinationRect == nullptr || sourceRect == nullptr)
        return FALSE;
    ImgPixelFormat dFormat = ImgFormatOf(destination);
    BYTE opacity = ImgGetOpacity(context);
    const ImgMaskPlane* sourcePlane = nullptr;
    const ImgMaskPlane* destinationPlane = nullptr;
    if ((maskFlags & IMG_MASK_SOURCE_PLANE) != 0 && source->mask != nullptr &&
        (sourcePlane = planeOf(source)) == nullptr)
        return FALSE;
    if ((maskFlags & IMG_MASK_DEST_PLANE) != 0 && destination->mask != nullptr &&
        (destinationPlane = planeOf(destination)) == nullptr)
        return FALSE;
    const ImgSpanMask* sourceSpan =
        (maskFlags & IMG_MASK_SOURCE_SPAN) != 0 && hasSpanRows(source) ? source->spanMask : nullptr;
    // Scaled pastes cannot clip or weight by the source's masks.
    if ((sourcePlane != nullptr || sourceSpan != nullptr) && !sameSize(destinationRect, sourceRect))
        return FALSE;
    int masks = (sourcePlane != nullptr) + (destinationPlane != nullptr);
    LONG spanRowY = -1;
    const BYTE* spanRow = nullptr;
    return ImgWalkPixelPairs(context, destination, destinationRect, source, sourceRect, maskFlags,
                             [&](LONG x, LONG y, const ImgImage* from, LONG sx, LONG sy) {
                                 // The kernel is the one for the pixels actually read (a
                                 // smoothed row has its intermediate format).
                                 ImgPixelFormat sFormat = ImgFormatOf(from);
                                 if (!kernelExists(dFormat, sFormat, masks, opacity))
                                     return;
                                 if (sourceSpan != nullptr) {
                                     if (sy != spanRowY) {
                                         spanRow = ImgSpanRowOf(sourceSpan, sy);
                                         spanRowY = sy;
                                     }
                                     if (!ImgSpanRowContains(spanRow, sx))
                                         return;
                                 }
                                 LONG code = static_cast<LONG>(ImgGetBlendCode(context));
                                 if (code != IMG_COMBINE_REPLACE && sFormat == dFormat) {
                                     BYTE m1 = 255, m2 = 255;
                                     if (sourcePlane != nullptr)
                                         m1 = sourcePlane->bytes[sy * sourcePlane->stride + sx];
                                     if (destinationPlane != nullptr)
                                         (sourcePlane != nullptr ? m2 : m1) =
                                             destinationPlane->bytes[y * destinationPlane->stride + x];
                                     if (combinePixel(destination, x, y, from, sx, sy, dFormat, code,
                                                      ImgCombineWeight(masks, m1, m2, opacity)))
                                         return;
                                 }
                                 if (masks == 0 && opacity == 255) {
                                     pastePixel(destination, x, y, from, sx, sy, dFormat, sFormat);
                                     return;
                                 }
                                 int coverage = opacity;
                                 if (sourcePlane != nullptr)
                                     coverage = coverage * sourcePlane->bytes[sy * sourcePlane->stride + sx] / 255;
                                 if (destinationPlane != nullptr)
                                     coverage =
                                         coverage * destinationPlane->bytes[y * destinationPlane->stride + x] / 255;
                                 blendPixel(destination, x, y, from, sx, sy, dFormat, sFormat, coverage);
                             });
}

} // namespace

bool ImgPairSupported(ImgPixelFormat destination, ImgPixelFormat source)
{
    auto common = [](ImgPixelFormat f) {
        return f == ImgPixelFormat::Rgb || f == ImgPixelFormat::Grey || f == ImgPixelFormat::Bit ||
               f == ImgPixelFormat::Pal8;
    };
    if (destination == ImgPixelFormat::Quad || source == ImgPixelFormat::Quad)
        return destination == source;
    return common(destination) && common(source);
}

LONG ImgScaledRowCount(LONG s, LONG d, LONG i)
{
    if (s < 1 || d < 1 || i < 0 || i >= s)
        return 0;
    if (d >= s) {
        auto ceilDiv = [](int64_t a, int64_t b) { return (a + b - 1) / b; };
        return static_cast<LONG>(ceilDiv((int64_t{i} + 1) * d, s) - ceilDiv(int64_t{i} * d, s));
    }
    if (d == 1)
        return i == 0 ? 1 : 0;
    // Source row i is shown when some destination row j has j (s - 1) / (d - 1) == i.
    int64_t j = (int64_t{i} * (d - 1) + (s - 2)) / (s - 1);
    return j < d && j * (s - 1) / (d - 1) == i ? 1 : 0;
}

BOOL ImgWalkPixelPairs(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                       const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags,
                       const std::function<void(LONG x, LONG y, const ImgImage* from, LONG sx, LONG sy)>& visit)
{
    if (destination == nullptr || source == nullptr || destinationRect == nullptr || sourceRect == nullptr)
        return FALSE;
    ImgPixelFormat dFormat = ImgFormatOf(destination);
    if (!ImgPairSupported(dFormat, ImgFormatOf(source)))
        return FALSE;
    const ImgRect& d = *destinationRect;
    const ImgRect& s = *sourceRect;
    LONG W = d.right - d.left + 1, D = d.top - d.bottom + 1;
    LONG w = s.right - s.left + 1, S = s.top - s.bottom + 1;
    if (W <= 0 || D <= 0)
        return TRUE;
    if (w <= 0 || S <= 0)
        return FALSE;
    const ImgSpanMask* span =
        (maskFlags & IMG_MASK_DEST_SPAN) != 0 && destination->spanMask != nullptr && destination->spanMask->rows != nullptr
            ? destination->spanMask
            : nullptr;
    ImgProgress progress;
    ImgProgressInit(&progress, context, D);
    // One destination row from a row of the source image, or of a smoothed row image.
    auto walkRow = [&](LONG r, const ImgImage* from, LONG fromY, const std::vector<LONG>* columns) {
        if (!ImgProgressStep(&progress))
            return false;
        LONG y = d.bottom + r;
        const BYTE* spanRow = span != nullptr ? ImgSpanRowOf(span, y) : nullptr;
        for (LONG j = 0; j < W; ++j) {
            LONG x = d.left + j;
            if (span == nullptr || ImgSpanRowContains(spanRow, x))
                visit(x, y, from, columns != nullptr ? s.left + (*columns)[static_cast<size_t>(j)] : j, fromY);
        }
        return true;
    };
    bool scaled = W != w || D != S;
    if (scaled && context != nullptr && context->resampleMode != 1 && S > 1)
        return ImgSmoothRows(dFormat, source, sourceRect, W, D,
                             [&](LONG r, const ImgImage* rowImage) { return walkRow(r, rowImage, 0, nullptr); });
    std::vector<LONG> columns, rows;
    try {
        columns = columnMap(w, W);
        rows = rowMap(S, D);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (LONG r = 0; r < D; ++r)
        if (!walkRow(r, source, s.bottom + rows[static_cast<size_t>(r)], &columns))
            return FALSE;
    return TRUE;
}

BOOL ImgPasteRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                  const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    return pasteWithMasks(context, destination, destinationRect, source, sourceRect, maskFlags & IMG_MASK_DEST_SPAN);
}

BOOL ImgPasteMasked(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                    const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || destination->mask == nullptr)
        return FALSE;
    return pasteWithMasks(context, destination, destinationRect, source, sourceRect,
                          maskFlags & (IMG_MASK_DEST_SPAN | IMG_MASK_DEST_PLANE));
}

BOOL ImgPasteSelected(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                      const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || source == nullptr || !hasSpanRows(source))
        return FALSE;
    if (destination->mask == nullptr)
        maskFlags &= ~IMG_MASK_DEST_PLANE;
    return pasteWithMasks(context, destination, destinationRect, source, sourceRect,
                          maskFlags & (IMG_MASK_DEST_SPAN | IMG_MASK_SOURCE_SPAN | IMG_MASK_DEST_PLANE));
}

BOOL ImgPasteWithSourceMask(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                            const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || source == nullptr || source->mask == nullptr)
        return FALSE;
    if (destination->mask == nullptr)
        maskFlags &= ~IMG_MASK_DEST_PLANE;
    if (!hasSpanRows(source))
        maskFlags &= ~IMG_MASK_SOURCE_SPAN;
    return pasteWithMasks(context, destination, destinationRect, source, sourceRect, maskFlags);
}
