// Pixels of a run in each of the two-image operations' formats, and the choice of a kernel
// template's member for a format pair: what the paste and the bitwise row kernels share. Only
// the image engine's files include this.
#pragma once

#include "colour/colour.h"
#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgrowwalk.h"

#include <cstring>
#include <type_traits>

// The colour table that a kernel's extra argument carries for a paletted run.
inline const ImgColorTable* ImgTableOf(LONG_PTR extra)
{
    return reinterpret_cast<const ImgColorTable*>(extra);
}

// Pixel i of a run in each format: read as blue, green, red, and written from a colour by the
// format's rule (grey by its formula, a bit by the white threshold, an index as the nearest
// entry of the table). extra is the bit number of pixel 0 or the colour table.
template <ImgPixelFormat Format> struct Px;

template <> struct Px<ImgPixelFormat::Rgb> {
    static constexpr LONG bytes = 3;
    static void read(const BYTE* p, LONG_PTR, LONG i, BYTE* bgr) { std::memcpy(bgr, p + 3 * i, 3); }
    static void write(BYTE* p, LONG_PTR, LONG i, const BYTE* bgr) { std::memcpy(p + 3 * i, bgr, 3); }
};

template <> struct Px<ImgPixelFormat::Quad> {
    static constexpr LONG bytes = 4;
    static void read(const BYTE* p, LONG_PTR, LONG i, BYTE* bgr) { ClrCmykRowsToRgb(p + 4 * i, bgr, 1, 1); }
    static void write(BYTE* p, LONG_PTR, LONG i, const BYTE* bgr)
    {
        BYTE row[4] = {bgr[0], bgr[1], bgr[2], 0};
        ClrRgbRowsToCmyk(row, p + 4 * i, 1, 1);
    }
};

template <> struct Px<ImgPixelFormat::Grey> {
    static constexpr LONG bytes = 1;
    static void read(const BYTE* p, LONG_PTR, LONG i, BYTE* bgr) { bgr[0] = bgr[1] = bgr[2] = p[i]; }
    static void write(BYTE* p, LONG_PTR, LONG i, const BYTE* bgr) { p[i] = ImgGreyOfBgr(bgr); }
};

template <> struct Px<ImgPixelFormat::Bit> {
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

template <> struct Px<ImgPixelFormat::Pal8> {
    static constexpr LONG bytes = 1;
    // An index beyond the table reads as black.
    static void read(const BYTE* p, LONG_PTR extra, LONG i, BYTE* bgr)
    {
        const ImgColorTable* table = ImgTableOf(extra);
        bgr[0] = bgr[1] = bgr[2] = 0;
        if (p[i] < table->count)
            std::memcpy(bgr, ImgTableEntries(table) + 3 * p[i], 3);
    }
    static void write(BYTE* p, LONG_PTR extra, LONG i, const BYTE* bgr)
    {
        auto* table = const_cast<ImgColorTable*>(ImgTableOf(extra));
        p[i] = static_cast<BYTE>(ImgSearchIndex(table, bgr[2], bgr[1], bgr[0]));
    }
};

// Writes count bits from s (starting at bit 0) at bit dBit of d, each destination byte becoming
// op(old byte, source byte) under the mask of the run's bits: the leading bits one by one up to
// a byte boundary, whole bytes each built from two neighbouring source bytes, then the last
// partial byte. Source bytes past the run are never read; destination bits outside it stay.
template <typename Op> void ImgWriteAlignedBits(BYTE* d, LONG dBit, const BYTE* s, LONG count, Op op)
{
    auto sourceByte = [s, count](LONG i) {
        const LONG shift = i & 7;
        int value = s[i >> 3] << shift;
        if (shift != 0 && count - i > 8 - shift)
            value |= s[(i >> 3) + 1] >> (8 - shift);
        return static_cast<BYTE>(value);
    };
    LONG i = 0;
    for (; i < count && ((dBit + i) & 7) != 0; ++i) {
        const BYTE mask = static_cast<BYTE>(0x80 >> ((dBit + i) & 7));
        BYTE& out = d[(dBit + i) >> 3];
        const BYTE in = Px<ImgPixelFormat::Bit>::get(s, 0, i) ? 0xFF : 0x00;
        out = static_cast<BYTE>((out & ~mask) | (op(out, in) & mask));
    }
    BYTE* out = d + ((dBit + i) >> 3);
    for (; count - i >= 8; i += 8, ++out)
        *out = op(*out, sourceByte(i));
    if (i < count) {
        const BYTE keep = static_cast<BYTE>(0xFF >> (count - i));
        *out = static_cast<BYTE>((*out & keep) | (op(*out, sourceByte(i)) & ~keep));
    }
}

// Kernel<D, S>::kernel for the pair (destination D, source S) among RGB, grey, 1-bit and 8-bit
// paletted, and four channels with four channels; NULL for any other pair.
template <template <ImgPixelFormat, ImgPixelFormat> class Kernel>
ImgPasteKernel ImgKernelForPair(ImgPixelFormat destination, ImgPixelFormat source)
{
    using F = ImgPixelFormat;
    auto from = [source](auto d) -> ImgPasteKernel {
        constexpr F D = decltype(d)::value;
        if constexpr (D == F::Quad) {
            return source == F::Quad ? Kernel<F::Quad, F::Quad>::kernel : nullptr;
        } else {
            switch (source) {
            case F::Rgb:
                return Kernel<D, F::Rgb>::kernel;
            case F::Grey:
                return Kernel<D, F::Grey>::kernel;
            case F::Bit:
                return Kernel<D, F::Bit>::kernel;
            case F::Pal8:
                return Kernel<D, F::Pal8>::kernel;
            default:
                return nullptr;
            }
        }
    };
    switch (destination) {
    case F::Rgb:
        return from(std::integral_constant<F, F::Rgb>{});
    case F::Grey:
        return from(std::integral_constant<F, F::Grey>{});
    case F::Bit:
        return from(std::integral_constant<F, F::Bit>{});
    case F::Pal8:
        return from(std::integral_constant<F, F::Pal8>{});
    case F::Quad:
        return from(std::integral_constant<F, F::Quad>{});
    default:
        return nullptr;
    }
}
