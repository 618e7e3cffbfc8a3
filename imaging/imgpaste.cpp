#include "imaging/imgpaste.h"

#include "imaging/imaging_internal.h"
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

// One destination pixel from one source pixel.
void pastePixel(ImgImage* destination, LONG x, LONG y, const ImgImage* source, LONG sx, LONG sy,
                ImgPixelFormat dFormat, ImgPixelFormat sFormat, BYTE opacity)
{
    bool sameFormat = dFormat == sFormat &&
                      (dFormat != ImgPixelFormat::Pal8 || destination->colorTable == source->colorTable);
    if (opacity != 255) {
        if (!sameFormat || dFormat == ImgPixelFormat::Bit || dFormat == ImgPixelFormat::Pal8)
            return; // no translucent kernel for the pair: the pixel stays
        BYTE* d = ImgPixelAddress(destination, x, y);
        const BYTE* s = ImgPixelAddress(source, sx, sy);
        for (LONG k = 0; k < ImgFormatBytes(dFormat); ++k)
            d[k] = static_cast<BYTE>((d[k] * (255 - opacity) + s[k] * opacity) / 255);
        return;
    }
    if (sameFormat) {
        if (dFormat == ImgPixelFormat::Bit)
            ImgWriteIndex(destination, x, y, ImgReadIndex(source, sx, sy));
        else
            std::memcpy(ImgPixelAddress(destination, x, y), ImgPixelAddress(source, sx, sy),
                        static_cast<size_t>(ImgFormatBytes(dFormat)));
        return;
    }
    BYTE bgr[3];
    ImgReadBgr(source, sx, sy, bgr);
    ImgWriteBgr(destination, x, y, bgr);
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
                       const std::function<void(LONG x, LONG y, LONG sx, LONG sy)>& visit)
{
    if (destination == nullptr || source == nullptr || destinationRect == nullptr || sourceRect == nullptr)
        return FALSE;
    if (!ImgPairSupported(ImgFormatOf(destination), ImgFormatOf(source)))
        return FALSE;
    const ImgRect& d = *destinationRect;
    const ImgRect& s = *sourceRect;
    LONG W = d.right - d.left + 1, D = d.top - d.bottom + 1;
    LONG w = s.right - s.left + 1, S = s.top - s.bottom + 1;
    if (W <= 0 || D <= 0)
        return TRUE;
    if (w <= 0 || S <= 0)
        return FALSE;
    std::vector<LONG> columns, rows;
    try {
        columns = columnMap(w, W);
        rows = rowMap(S, D);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    const ImgSpanMask* span =
        (maskFlags & IMG_MASK_DEST_SPAN) != 0 && destination->spanMask != nullptr && destination->spanMask->rows != nullptr
            ? destination->spanMask
            : nullptr;
    ImgProgress progress;
    ImgProgressInit(&progress, context, D);
    for (LONG r = 0; r < D; ++r) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        LONG y = d.bottom + r, sy = s.bottom + rows[static_cast<size_t>(r)];
        const BYTE* spanRow = span != nullptr ? ImgSpanRowOf(span, y) : nullptr;
        for (LONG j = 0; j < W; ++j) {
            LONG x = d.left + j;
            if (span == nullptr || ImgSpanRowContains(spanRow, x))
                visit(x, y, s.left + columns[static_cast<size_t>(j)], sy);
        }
    }
    return TRUE;
}

BOOL ImgPasteRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                  const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    ImgPixelFormat dFormat = ImgFormatOf(destination), sFormat = ImgFormatOf(source);
    BYTE opacity = ImgGetOpacity(context);
    return ImgWalkPixelPairs(context, destination, destinationRect, source, sourceRect, maskFlags,
                             [&](LONG x, LONG y, LONG sx, LONG sy) {
                                 pastePixel(destination, x, y, source, sx, sy, dFormat, sFormat, opacity);
                             });
}
