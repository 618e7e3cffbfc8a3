// Span kernels and their selection, horizontal and vertical spans, bit and nibble runs, and
// the run look-ups of selections.
#include "imaging/imgspan.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgcombine.h"
#include "imaging/imgmask.h"
#include "imaging/imgpixelkernel.h"
#include "imaging/imgpixelpaint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// ----- kernels ------------------------------------------------------------------------------

int spanNoop(BYTE*, UINT_PTR, const ColorValue*, const BYTE*, const BYTE*, DWORD, LONG, LONG)
{
    return 0;
}

// The weight of pixel i for the variant's masks and opacity (IMG_COMBINE_PURE in variant 0).
template <int Masks, bool Translucent> int weightAt(const BYTE* m1, const BYTE* m2, BYTE opacity, LONG i)
{
    const BYTE o = Translucent ? opacity : BYTE{255};
    return ImgCombineWeight(Masks, Masks >= 1 ? m1[i] : BYTE{0}, Masks >= 2 ? m2[i] : BYTE{0}, o);
}

// Grey, RGB and four-channel runs through the combine arithmetic.
template <int Bytes, int Masks, bool Translucent>
int spanCombine(BYTE* destination, UINT_PTR, const ColorValue* colour, const BYTE* mask1, const BYTE* mask2,
                DWORD opacity, LONG count, LONG combine)
{
    const BYTE o = static_cast<BYTE>(opacity & 0xFF);
    const BYTE* s = colour->comp;
    for (LONG i = 0; i < count; ++i) {
        const int w = weightAt<Masks, Translucent>(mask1, mask2, o, i);
        BYTE* d = destination + Bytes * i;
        if (Bytes == 1)
            ImgCombineGrey(d, s[0], combine, w);
        else if (Bytes == 3)
            ImgCombineRgb(d, s, combine, w);
        else
            ImgCombineQuad(d, s, combine, w);
    }
    return 1;
}

bool colourBit(const ColorValue* colour)
{
    return (colour->comp[0] | colour->comp[1] | colour->comp[2] | colour->comp[3]) != 0;
}

// 1-bit runs: the colour's bit where the masks are not 0; any opacity above 0 paints fully.
template <int Masks, bool Translucent>
int spanBits(BYTE* destination, UINT_PTR aux, const ColorValue* colour, const BYTE* mask1, const BYTE* mask2,
             DWORD opacity, LONG count, LONG)
{
    if (Translucent && (opacity & 0xFF) == 0)
        return 1;
    const int value = colourBit(colour) ? 1 : 0;
    const LONG position = static_cast<LONG>(aux);
    if (Masks == 0) {
        ImgSetBitRun(destination, position, count, value);
        return 1;
    }
    for (LONG i = 0; i < count; ++i)
        if (mask1[i] != 0 && (Masks < 2 || mask2[i] != 0))
            ImgSetBitRun(destination, position + i, 1, value);
    return 1;
}

int spanIndexStore(BYTE* destination, UINT_PTR, const ColorValue* colour, const BYTE*, const BYTE*, DWORD, LONG count,
                   LONG)
{
    if (count > 0)
        std::memset(destination, colour->comp[0], static_cast<size_t>(count));
    return 1;
}

// Paletted, one mask: each covered pixel's entry blended towards the colour's entry, then the
// nearest index. Tables without the cube or a look-up are left as they are.
int spanIndexBlend(BYTE* destination, UINT_PTR aux, const ColorValue* colour, const BYTE* mask1, const BYTE*, DWORD,
                   LONG count, LONG)
{
    const auto* table = reinterpret_cast<const ImgColorTable*>(aux);
    for (LONG i = 0; i < count; ++i) {
        if (mask1[i] == 0)
            continue;
        const int index = ImgBlendIndexInTable(table, destination[i], colour->comp[0], mask1[i]);
        if (index < 0)
            return 1;
        destination[i] = static_cast<BYTE>(index);
    }
    return 1;
}

template <int Bytes> struct CombineRow {
    static constexpr ImgSpanKernel row[6] = {
        spanCombine<Bytes, 0, false>, spanCombine<Bytes, 1, false>, spanCombine<Bytes, 0, true>,
        spanCombine<Bytes, 1, true>,  spanCombine<Bytes, 2, false>, spanCombine<Bytes, 2, true>,
    };
};

constexpr ImgSpanKernel kBitRow[6] = {
    spanBits<0, false>, spanBits<1, false>, spanBits<0, true>, spanBits<1, true>, spanBits<2, false>, spanBits<2, true>,
};
constexpr ImgSpanKernel kPalettedRow[6] = {spanIndexStore, spanIndexBlend, spanNoop, spanNoop, spanNoop, spanNoop};

const ImgSpanKernel* kernelRow(const ImgImage* image)
{
    switch (ImgFormatOf(image)) {
    case ImgPixelFormat::Grey:
        return CombineRow<1>::row;
    case ImgPixelFormat::Rgb:
        return CombineRow<3>::row;
    case ImgPixelFormat::Quad:
        return CombineRow<4>::row;
    case ImgPixelFormat::Bit:
    case ImgPixelFormat::Pal1: // painted as 1 bit with the index colour
        return kBitRow;
    case ImgPixelFormat::Pal8:
        return kPalettedRow;
    default:
        return nullptr;
    }
}

// ----- spans ----------------------------------------------------------------------------------

// Calls paint(first column, count) for each piece of columns [x0, x0 + w) that the row's
// selection leaves (the whole run without a selection).
template <typename Paint> void forEachPiece(const ImgImage* image, LONG row, LONG x0, LONG w, Paint paint)
{
    const BYTE* record = ImgSpanRowOf(image->spanMask, row);
    if (record == nullptr) {
        paint(x0, w);
        return;
    }
    LONG start = 0, length = 0;
    LONG index = ImgSpanFind(record, x0, &start, &length);
    LONG column = std::max(x0, start);
    const LONG end = x0 + w;
    while (index >= 0 && start < end) {
        const LONG n = std::min(start + length, end) - column;
        if (n > 0)
            paint(column, n);
        LONG delta = 0;
        index = ImgSpanNext(record, &delta, &length, index);
        start += delta;
        column = start;
    }
}

BYTE* rowOf(const ImgImage* image, LONG row)
{
    return image->pixels + static_cast<ptrdiff_t>(row) * image->rowBytes;
}

// The 16-bit index of an index colour.
WORD indexOf(const ColorValue* colour)
{
    return static_cast<WORD>(colour->comp[0] | (colour->comp[1] << 8));
}

// Paint modes 2-4 on whole-byte pixels: each byte with the colour's byte of its channel.
void combineBytes(BYTE* p, LONG bytesPerPixel, LONG count, const ColorValue* colour, DWORD mode)
{
    for (LONG i = 0; i < count; ++i)
        for (LONG c = 0; c < bytesPerPixel; ++c) {
            BYTE& b = p[i * bytesPerPixel + c];
            const BYTE s = colour->comp[c];
            b = static_cast<BYTE>(mode == 2 ? (b & s) : mode == 3 ? (b | s) : (b ^ s));
        }
}

// Paint modes 2-4 on bits: AND with a clear bit clears, OR with a set bit sets, XOR with a set
// bit inverts; the other cases change nothing.
void combineBits(BYTE* row, LONG first, LONG count, bool set, DWORD mode)
{
    if (mode == 2 && !set)
        ImgSetBitRun(row, first, count, 0);
    else if (mode == 3 && set)
        ImgSetBitRun(row, first, count, 1);
    else if (mode == 4 && set)
        ImgXorBitRun(row, first, count);
}

} // namespace

LONG ImgKernelVariant(int masks, BYTE opacity)
{
    const bool opaque = opacity == 255;
    if (masks >= 2)
        return opaque ? IMG_VARIANT_TWO_MASKS : IMG_VARIANT_TWO_MASKS_TRANSLUCENT;
    if (masks == 1)
        return opaque ? IMG_VARIANT_MASK : IMG_VARIANT_MASK_TRANSLUCENT;
    return opaque ? IMG_VARIANT_OPAQUE : IMG_VARIANT_TRANSLUCENT;
}

LONG ImgSpanKernelVariant(const ImgPaintContext* context, const ImgImage* image, BOOL coverage)
{
    const int masks = (coverage ? 1 : 0) + (image != nullptr && image->mask != nullptr ? 1 : 0);
    return ImgKernelVariant(masks, context != nullptr ? context->opacity : BYTE{255});
}

ImgSpanKernel ImgSelectSpanKernel(const ImgPaintContext* context, const ImgImage* image, BOOL coverage)
{
    const int masks = (coverage ? 1 : 0) + (image != nullptr && image->mask != nullptr ? 1 : 0);
    return ImgSelectSpanKernelFor(image, masks, context != nullptr ? context->opacity : BYTE{255});
}

ImgSpanKernel ImgSelectSpanKernelFor(const ImgImage* image, int masks, BYTE opacity)
{
    const ImgSpanKernel* row = image != nullptr ? kernelRow(image) : nullptr;
    return row != nullptr ? row[ImgKernelVariant(masks, opacity)] : spanNoop;
}

void ImgSetBitRun(BYTE* row, LONG position, LONG count, int value)
{
    if (count <= 0)
        return;
    BYTE* p = row + position / 8;
    const LONG offset = position % 8;
    auto apply = [value](BYTE& byte, BYTE mask) { byte = static_cast<BYTE>(value ? byte | mask : byte & ~mask); };
    if (offset != 0) {
        const LONG n = std::min<LONG>(count, 8 - offset);
        apply(*p++, static_cast<BYTE>((0xFF >> offset) & (0xFF << (8 - offset - n))));
        count -= n;
    }
    const LONG whole = count / 8;
    if (whole > 0) {
        std::memset(p, value ? 0xFF : 0x00, static_cast<size_t>(whole));
        p += whole;
    }
    if (count % 8 != 0)
        apply(*p, static_cast<BYTE>(0xFF << (8 - count % 8)));
}

void ImgXorBitRun(BYTE* row, LONG position, LONG count)
{
    if (count <= 0)
        return;
    BYTE* p = row + position / 8;
    const LONG offset = position % 8;
    if (offset != 0) {
        const LONG n = std::min<LONG>(count, 8 - offset);
        *p++ ^= static_cast<BYTE>((0xFF >> offset) & (0xFF << (8 - offset - n)));
        count -= n;
    }
    for (; count >= 8; count -= 8)
        *p++ ^= 0xFF;
    if (count > 0)
        *p ^= static_cast<BYTE>(0xFF << (8 - count));
}

void ImgFillNibbleRun(BYTE* row, LONG first, LONG count, BYTE index)
{
    if (count <= 0)
        return;
    const BYTE v = static_cast<BYTE>(index & 0x0F);
    BYTE* p = row + first / 2;
    if (first % 2 != 0) {
        *p = static_cast<BYTE>((*p & 0xF0) | v);
        ++p;
        --count;
    }
    const LONG whole = count / 2;
    if (whole > 0) {
        std::memset(p, v * 17, static_cast<size_t>(whole));
        p += whole;
    }
    if (count % 2 != 0)
        *p = static_cast<BYTE>((*p & 0x0F) | (v << 4));
}

LONG ImgSpanFind(const BYTE* record, LONG x, LONG* outStart, LONG* outLength)
{
    DWORD length = 0;
    std::memcpy(&length, record, 4);
    const LONG n = static_cast<LONG>(length / 2) - 2;
    auto entry = [record](LONG i) {
        WORD v = 0;
        std::memcpy(&v, record + 4 + 2 * i, 2);
        return static_cast<LONG>(v);
    };
    if (n <= 1)
        return -1;
    LONG start = entry(0);
    LONG i = 1;
    for (;;) {
        if (start + entry(i) > x) {
            if (i >= n)
                return -1;
            *outStart = start;
            *outLength = entry(i);
            return i;
        }
        if (i + 1 >= n)
            return -1;
        start += entry(i) + entry(i + 1);
        i += 2;
        if (i >= n)
            return -1;
    }
}

LONG ImgSpanNext(const BYTE* record, LONG* outDelta, LONG* outLength, LONG index)
{
    DWORD length = 0;
    std::memcpy(&length, record, 4);
    const LONG n = static_cast<LONG>(length / 2) - 2;
    auto entry = [record](LONG i) {
        WORD v = 0;
        std::memcpy(&v, record + 4 + 2 * i, 2);
        return static_cast<LONG>(v);
    };
    LONG d = entry(index);
    if (index + 1 >= n)
        return -1;
    d += entry(index + 1);
    if (index + 2 >= n)
        return -1;
    *outDelta = d;
    *outLength = entry(index + 2);
    return index + 2;
}

int ImgPaintHorizontalSpan(const ImgPaintContext* context, ImgImage* image, LONG row, LONG first, LONG length,
                           const ColorValue* colour)
{
    if (context == nullptr)
        return 0;
    return ImgPaintRowRun(image, row, first, length, colour, context->paintMode, context->opacity,
                          static_cast<LONG>(context->blendCode));
}

int ImgPaintRowRun(ImgImage* image, LONG row, LONG first, LONG length, const ColorValue* colour, DWORD mode,
                   BYTE opacity, LONG combine)
{
    if (image == nullptr || image->pixels == nullptr || colour == nullptr || row < 0 || row >= image->height)
        return 0;
    int64_t start = first, end = int64_t{first} + length;
    start = std::max<int64_t>(start, 0);
    end = std::min<int64_t>(end, image->width);
    if (start >= end)
        return 0;
    const LONG x0 = static_cast<LONG>(start), w = static_cast<LONG>(end - start);
    const ImgPixelFormat format = ImgFormatOf(image);
    BYTE* pixels = rowOf(image, row);
    const BYTE* plane = image->mask != nullptr ? image->mask->bytes + row * image->mask->stride : nullptr;
    switch (format) {
    case ImgPixelFormat::Pal4:
        if (mode != 1)
            return 0;
        forEachPiece(image, row, x0, w, [&](LONG c, LONG n) { ImgFillNibbleRun(pixels, c, n, BYTE(indexOf(colour))); });
        return 1;
    case ImgPixelFormat::Bit:
    case ImgPixelFormat::Pal1: {
        ColorValue bit = *colour;
        if (format == ImgPixelFormat::Pal1) {
            const bool set = indexOf(colour) != 0;
            bit.comp[0] = set ? 1 : 0;
            bit.comp[1] = bit.comp[2] = bit.comp[3] = 0;
        }
        if (mode < 1 || mode > 4)
            return 0;
        if (mode != 1) {
            forEachPiece(image, row, x0, w, [&](LONG c, LONG n) { combineBits(pixels, c, n, colourBit(&bit), mode); });
            return 1;
        }
        const ImgSpanKernel kernel = ImgSelectSpanKernelFor(image, plane != nullptr ? 1 : 0, opacity);
        forEachPiece(image, row, x0, w, [&](LONG c, LONG n) {
            kernel(pixels + c / 8, static_cast<UINT_PTR>(c % 8), &bit, plane != nullptr ? plane + c : nullptr, nullptr,
                   opacity, n, combine);
        });
        return 1;
    }
    case ImgPixelFormat::Grey:
    case ImgPixelFormat::Rgb:
    case ImgPixelFormat::Quad:
    case ImgPixelFormat::Pal8: {
        const LONG bytes = ImgFormatBytes(format);
        if (mode == 1) {
            const ImgSpanKernel kernel = ImgSelectSpanKernelFor(image, plane != nullptr ? 1 : 0, opacity);
            const UINT_PTR aux = format == ImgPixelFormat::Pal8 ? reinterpret_cast<UINT_PTR>(image->colorTable) : 0;
            forEachPiece(image, row, x0, w, [&](LONG c, LONG n) {
                kernel(pixels + c * bytes, aux, colour, plane != nullptr ? plane + c : nullptr, nullptr, opacity, n,
                       combine);
            });
        } else if (mode >= 2 && mode <= 4 && format != ImgPixelFormat::Pal8) {
            forEachPiece(image, row, x0, w,
                         [&](LONG c, LONG n) { combineBytes(pixels + c * bytes, bytes, n, colour, mode); });
        }
        return 1;
    }
    default:
        return 0;
    }
}

int ImgPaintVerticalSpan(const ImgPaintContext* context, ImgImage* image, LONG column, LONG first, LONG length,
                         const ColorValue* colour)
{
    if (context == nullptr || image == nullptr || image->pixels == nullptr || colour == nullptr || column < 0 ||
        column >= image->width)
        return 0;
    const int64_t start = std::max<int64_t>(first, 0);
    const int64_t end = std::min<int64_t>(int64_t{first} + length, image->height);
    if (start >= end || ImgFormatOf(image) == ImgPixelFormat::None)
        return 0;
    for (LONG y = static_cast<LONG>(start); y < static_cast<LONG>(end); ++y)
        ImgSetPixel(image, column, y, colour, context->opacity, context->paintMode, context->blendCode);
    return 1;
}
