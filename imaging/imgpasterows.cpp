// The paste kernels (a run of pixels copied or blended from one format into another, one
// template instantiated for each supported pair) and the per-row callback that cuts a row into
// the runs the span masks allow.
#include "imaging/imgpaste.h"

#include "colour/colour.h"
#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgcombine.h"
#include "imaging/imgpixelrun_internal.h"

#include <cstdint>
#include <cstring>

namespace {

using F = ImgPixelFormat;

int blendValue(int d, int s, int coverage)
{
    return (d * (255 - coverage) + s * coverage) / 255;
}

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
        int index = ImgTableIndexOf(ImgTableOf(dx), mixed);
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
            if constexpr (D == F::Bit && S == F::Pal8)
                Px<F::Bit>::set(d, dx, i, ImgEntryIsWhite(bgr));
            else
                Px<D>::write(d, dx, i, bgr);
        }
        return;
    }
    if constexpr (D == S && byteChannels<D>()) {
        // The weighted replace: one mask at full opacity weighs by its bytes as they are;
        // otherwise the weights of a chunk of pixels are formed first.
        if (masks == 1 && opacity == 255) {
            ImgStepRowToward(d, s, mask1, count, Px<D>::bytes);
            return;
        }
        constexpr LONG kChunk = 256;
        BYTE weights[kChunk];
        for (LONG first = 0; first < count; first += kChunk) {
            const LONG pixels = count - first < kChunk ? count - first : kChunk;
            for (LONG i = 0; i < pixels; ++i)
                weights[i] = static_cast<BYTE>(ImgCombineWeight(masks, mask1 != nullptr ? mask1[first + i] : 255,
                                                                mask2 != nullptr ? mask2[first + i] : 255, opacity));
            ImgStepRowToward(d + Px<D>::bytes * first, s + Px<D>::bytes * first, weights, pixels, Px<D>::bytes);
        }
    } else if constexpr (D == S && D == F::Bit) {
        // Bits do not blend: a bit is copied where its masks are not 0.
        for (LONG i = 0; i < count; ++i)
            if (mask1[i] != 0 && (mask2 == nullptr || mask2[i] != 0))
                Px<F::Bit>::set(d, dx, i, Px<F::Bit>::get(s, sx, i));
    } else if (D == S && mask2 != nullptr) {
        // Indices through two masks are copied as they are, whatever the two tables.
        for (LONG i = 0; i < count; ++i)
            if (mask1[i] != 0 && mask2[i] != 0)
                d[i] = s[i];
    } else {
        // Otherwise there is one mask at full opacity: its byte is the coverage.
        for (LONG i = 0; i < count; ++i) {
            BYTE bgr[3];
            Px<S>::read(s, sx, i, bgr);
            blendPixel<D, S>(d, dx, i, bgr, mask1 != nullptr ? mask1[i] : opacity);
        }
    }
}

void noKernel(BYTE*, LONG_PTR, const BYTE*, LONG_PTR, const BYTE*, const BYTE*, BYTE, LONG, DWORD) {}

template <F D, F S> struct PasteKernel {
    static constexpr ImgPasteKernel kernel = pasteKernel<D, S>;
};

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
    ImgPasteKernel kernel = ImgKernelForPair<PasteKernel>(d, s);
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
