// The paste kernels (a run of pixels copied or blended from one format into another, one
// template instantiated for each supported pair) and the per-row callback that cuts a row into
// the runs the span masks allow.
#include "imaging/imgpaste.h"

#include "colour/colour.h"
#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgcombine.h"

#include <cstdint>
#include <cstring>

namespace {

using F = ImgPixelFormat;

const ImgColorTable* tableOf(LONG_PTR extra)
{
    return reinterpret_cast<const ImgColorTable*>(extra);
}

int blendValue(int d, int s, int coverage)
{
    return (d * (255 - coverage) + s * coverage) / 255;
}

// Pixel i of a run in each format: read as blue, green, red, and written from a colour by the
// format's rule (grey by its formula, a bit by the white threshold, an index as the nearest
// entry of the table). extra is the bit number of pixel 0 or the colour table.
template <F Format> struct Px;

template <> struct Px<F::Rgb> {
    static constexpr LONG bytes = 3;
    static void read(const BYTE* p, LONG_PTR, LONG i, BYTE* bgr) { std::memcpy(bgr, p + 3 * i, 3); }
    static void write(BYTE* p, LONG_PTR, LONG i, const BYTE* bgr) { std::memcpy(p + 3 * i, bgr, 3); }
};

template <> struct Px<F::Quad> {
    static constexpr LONG bytes = 4;
    static void read(const BYTE* p, LONG_PTR, LONG i, BYTE* bgr) { ClrCmykRowsToRgb(p + 4 * i, bgr, 1, 1); }
    static void write(BYTE* p, LONG_PTR, LONG i, const BYTE* bgr)
    {
        BYTE row[4] = {bgr[0], bgr[1], bgr[2], 0};
        ClrRgbRowsToCmyk(row, p + 4 * i, 1, 1);
    }
};

template <> struct Px<F::Grey> {
    static constexpr LONG bytes = 1;
    static void read(const BYTE* p, LONG_PTR, LONG i, BYTE* bgr) { bgr[0] = bgr[1] = bgr[2] = p[i]; }
    static void write(BYTE* p, LONG_PTR, LONG i, const BYTE* bgr) { p[i] = ImgGreyOfBgr(bgr); }
};

template <> struct Px<F::Bit> {
    static constexpr LONG bytes = 0;
    static bool get(const BYTE* p, LONG_PTR extra, LONG i)
    {
        LONG bit = static_cast<LONG>(extra) + i;
        return (p[bit >> 3] & (0x80 >> (bit & 7))) != 0;
    }
    static void set(BYTE* p, LONG_PTR extra, LONG i, bool on)
    {
        LONG bit = static_cast<LONG>(extra) + i;
        BYTE mask = static_cast<BYTE>(0x80 >> (bit & 7));
        p[bit >> 3] = static_cast<BYTE>(on ? p[bit >> 3] | mask : p[bit >> 3] & ~mask);
    }
    static void read(const BYTE* p, LONG_PTR extra, LONG i, BYTE* bgr)
    {
        bgr[0] = bgr[1] = bgr[2] = get(p, extra, i) ? 255 : 0;
    }
    static void write(BYTE* p, LONG_PTR extra, LONG i, const BYTE* bgr) { set(p, extra, i, ImgBgrIsWhite(bgr)); }
};

template <> struct Px<F::Pal8> {
    static constexpr LONG bytes = 1;
    // An index beyond the table reads as black.
    static void read(const BYTE* p, LONG_PTR extra, LONG i, BYTE* bgr)
    {
        const ImgColorTable* table = tableOf(extra);
        bgr[0] = bgr[1] = bgr[2] = 0;
        if (p[i] < table->count)
            std::memcpy(bgr, ImgTableEntries(table) + 3 * p[i], 3);
    }
    static void write(BYTE* p, LONG_PTR extra, LONG i, const BYTE* bgr)
    {
        auto* table = const_cast<ImgColorTable*>(tableOf(extra));
        p[i] = static_cast<BYTE>(ImgLookupColorIndex(table, bgr[2], bgr[1], bgr[0]));
    }
};

// Same format, copied as it is: whole-byte formats (paletted ones on one table) and bits.
template <F D, F S> bool copySame(BYTE* d, LONG_PTR dx, const BYTE* s, LONG_PTR sx, LONG count)
{
    if constexpr (D != S) {
        return false;
    } else if constexpr (D == F::Bit) {
        for (LONG i = 0; i < count; ++i)
            Px<F::Bit>::set(d, dx, i, Px<F::Bit>::get(s, sx, i));
        return true;
    } else {
        if (D == F::Pal8 && dx != sx)
            return false;
        std::memcpy(d, s, static_cast<size_t>(count) * Px<D>::bytes);
        return true;
    }
}

// One source colour blended into destination pixel i under a coverage of 0-255: grey results
// from the grey of the colour, paletted results through the table's colour rule (left alone
// when the table has none), bits by the threshold on the blend.
template <F D, F S> void blendPixel(BYTE* d, LONG_PTR dx, LONG i, const BYTE* s, int c)
{
    if constexpr (D == F::Grey) {
        d[i] = static_cast<BYTE>(blendValue(d[i], ImgGreyOfBgr(s), c));
    } else if constexpr (D == F::Rgb) {
        for (int k = 0; k < 3; ++k)
            d[3 * i + k] = static_cast<BYTE>(blendValue(d[3 * i + k], s[k], c));
    } else if constexpr (D == F::Pal8) {
        BYTE mine[3], mixed[3];
        Px<F::Pal8>::read(d, dx, i, mine);
        for (int k = 0; k < 3; ++k)
            mixed[k] = static_cast<BYTE>(blendValue(mine[k], s[k], c));
        int index = ImgTableIndexOf(tableOf(dx), mixed);
        if (index >= 0)
            d[i] = static_cast<BYTE>(index);
    } else if constexpr (D == F::Bit) {
        int mine = Px<F::Bit>::get(d, dx, i) ? 255 : 0;
        bool set;
        if constexpr (S == F::Rgb)
            set = 6 * blendValue(mine, s[1], c) + 3 * blendValue(mine, s[2], c) + blendValue(mine, s[0], c) >= 1280;
        else
            set = (mine * (255 - c) + s[0] * c) / 255 >= 128;
        Px<F::Bit>::set(d, dx, i, set);
    }
}

template <F Format> constexpr bool byteChannels()
{
    return Format == F::Rgb || Format == F::Grey || Format == F::Quad;
}

template <F D, F S>
void pasteKernel(BYTE* d, LONG_PTR dx, const BYTE* s, LONG_PTR sx, const BYTE* mask1, const BYTE* mask2, BYTE opacity,
                 LONG count, DWORD blendCode)
{
    const int masks = (mask1 != nullptr) + (mask2 != nullptr);
    if constexpr (D == S && byteChannels<D>()) {
        if (blendCode != IMG_COMBINE_REPLACE) {
            for (LONG i = 0; i < count; ++i) {
                int weight = ImgCombineWeight(masks, mask1 != nullptr ? mask1[i] : 255,
                                              mask2 != nullptr ? mask2[i] : 255, opacity);
                if constexpr (D == F::Grey)
                    ImgCombineGrey(d + i, s[i], static_cast<LONG>(blendCode), weight);
                else if constexpr (D == F::Rgb)
                    ImgCombineRgb(d + 3 * i, s + 3 * i, static_cast<LONG>(blendCode), weight);
                else
                    ImgCombineQuad(d + 4 * i, s + 4 * i, static_cast<LONG>(blendCode), weight);
            }
            return;
        }
    }
    if (masks == 0 && opacity == 255) {
        if (copySame<D, S>(d, dx, s, sx, count))
            return;
        for (LONG i = 0; i < count; ++i) {
            BYTE bgr[3];
            Px<S>::read(s, sx, i, bgr);
            Px<D>::write(d, dx, i, bgr);
        }
        return;
    }
    auto coverage = [&](LONG i) {
        int c = opacity;
        if (mask1 != nullptr)
            c = c * mask1[i] / 255;
        if (mask2 != nullptr)
            c = c * mask2[i] / 255;
        return c;
    };
    if constexpr (D == S && byteChannels<D>()) {
        // Bytes of one format blend alike: the coverage of each pixel is spread over its
        // bytes in chunks, so that the byte loop runs in vector registers.
        constexpr LONG n = Px<D>::bytes;
        constexpr LONG kChunk = 256;
        uint16_t spread[kChunk * n];
        for (LONG first = 0; first < count; first += kChunk) {
            const LONG pixels = count - first < kChunk ? count - first : kChunk;
            for (LONG i = 0; i < pixels; ++i)
                for (LONG k = 0; k < n; ++k)
                    spread[n * i + k] = static_cast<uint16_t>(coverage(first + i));
            BYTE* out = d + n * first;
            const BYTE* in = s + n * first;
            for (LONG j = 0; j < n * pixels; ++j)
                out[j] = static_cast<BYTE>(static_cast<uint16_t>(out[j] * (255 - spread[j]) + in[j] * spread[j]) / 255);
        }
    } else {
        for (LONG i = 0; i < count; ++i) {
            BYTE bgr[3];
            Px<S>::read(s, sx, i, bgr);
            blendPixel<D, S>(d, dx, i, bgr, coverage(i));
        }
    }
}

void noKernel(BYTE*, LONG_PTR, const BYTE*, LONG_PTR, const BYTE*, const BYTE*, BYTE, LONG, DWORD) {}

template <F D> ImgPasteKernel kernelFrom(F source)
{
    switch (source) {
    case F::Rgb:
        return D == F::Quad ? nullptr : pasteKernel<D, F::Rgb>;
    case F::Grey:
        return D == F::Quad ? nullptr : pasteKernel<D, F::Grey>;
    case F::Bit:
        return D == F::Quad ? nullptr : pasteKernel<D, F::Bit>;
    case F::Pal8:
        return D == F::Quad ? nullptr : pasteKernel<D, F::Pal8>;
    case F::Quad:
        return D == F::Quad ? pasteKernel<F::Quad, F::Quad> : nullptr;
    default:
        return nullptr;
    }
}

// The pixel pointer of pixel n of a run, its bit number or table beside it.
const BYTE* pixelAt(const BYTE* row, LONG bits, LONG bit, LONG n, LONG_PTR* extra)
{
    if (bits == 1) {
        ImgAdvancePixels(1, n, &row, &bit);
        *extra = bit;
        return row;
    }
    return row + static_cast<ptrdiff_t>(n) * (bits / 8);
}

} // namespace

bool ImgPasteKernelExists(ImgPixelFormat dFormat, ImgPixelFormat sFormat, int masks, BYTE opacity)
{
    bool byteFormat = dFormat == sFormat && (dFormat == F::Rgb || dFormat == F::Grey || dFormat == F::Quad);
    if (opacity != 255)
        return byteFormat;
    switch (masks) {
    case 0:
        return true;
    case 1:
        return !(dFormat == F::Bit && sFormat == F::Pal8);
    default:
        return dFormat == sFormat;
    }
}

ImgPasteKernel ImgChoosePasteKernel(const ImgImage* destination, const ImgImage* source, int masks, BYTE opacity)
{
    F d = ImgFormatOf(destination), s = ImgFormatOf(source);
    if (!ImgPairSupported(d, s) || !ImgPasteKernelExists(d, s, masks, opacity))
        return noKernel;
    ImgPasteKernel kernel = nullptr;
    switch (d) {
    case F::Rgb:
        kernel = kernelFrom<F::Rgb>(s);
        break;
    case F::Grey:
        kernel = kernelFrom<F::Grey>(s);
        break;
    case F::Bit:
        kernel = kernelFrom<F::Bit>(s);
        break;
    case F::Pal8:
        kernel = kernelFrom<F::Pal8>(s);
        break;
    case F::Quad:
        kernel = kernelFrom<F::Quad>(s);
        break;
    default:
        break;
    }
    return kernel != nullptr ? kernel : noKernel;
}

BOOL ImgPasteRowCallback(const ImgOpRowContext* row, BYTE* dst, const BYTE* dstSpan, BYTE* dstMask, const BYTE* src,
                         const BYTE* srcSpan, const BYTE* srcMask)
{
    const LONG_PTR dstTable = reinterpret_cast<LONG_PTR>(row->dstTable);
    const LONG_PTR srcTable = reinterpret_cast<LONG_PTR>(row->srcTable);
    // One kernel call for pixels n .. n + length - 1 of the rectangle's row.
    auto call = [&](LONG n, LONG length) {
        LONG_PTR dExtra = row->dstBits == 8 ? dstTable : 0, sExtra = row->srcBits == 8 ? srcTable : 0;
        BYTE* d = const_cast<BYTE*>(pixelAt(dst, row->dstBits, row->dstBit, n, &dExtra));
        const BYTE* s = pixelAt(src, row->srcBits, row->srcBit, n, &sExtra);
        const BYTE* sourceMask = srcMask != nullptr ? srcMask + n : nullptr;
        const BYTE* destinationMask = dstMask != nullptr ? dstMask + n : nullptr;
        const BYTE* mask1 = sourceMask != nullptr ? sourceMask : destinationMask;
        const BYTE* mask2 = sourceMask != nullptr ? destinationMask : nullptr;
        row->kernel(d, dExtra, s, sExtra, mask1, mask2, row->opacity, length, row->blendCode);
    };
    ImgForEachRun(dstSpan, row->dstSpanX, row->count, [&](LONG n, LONG length) {
        if (srcSpan == nullptr)
            call(n, length);
        else
            ImgForEachRun(srcSpan, row->srcSpanX + n, length, [&](LONG k, LONG part) { call(n + k, part); });
    });
    return TRUE;
}
