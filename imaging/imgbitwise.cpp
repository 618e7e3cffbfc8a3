// The bitwise operations as row kernels: each driver walks the pair's rows (the row walks of the
// paste family, with only the destination's selection cutting runs) and hands every run to the
// kernel of its operator for the pair.
#include "imaging/imgbitwise.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpaste.h"
#include "imaging/imgpixelrun_internal.h"
#include "imaging/imgrowconvert.h"

namespace {

using F = ImgPixelFormat;

enum class Logic { And, Or, Xor, AndNot, Not };

template <Logic L> BYTE combine(BYTE d, BYTE s)
{
    switch (L) {
    case Logic::And:
        return static_cast<BYTE>(d & s);
    case Logic::Or:
        return static_cast<BYTE>(d | s);
    case Logic::Xor:
        return static_cast<BYTE>(d ^ s);
    case Logic::AndNot:
        return static_cast<BYTE>(d & ~s);
    case Logic::Not:
        return static_cast<BYTE>(~s);
    }
    return d;
}

// A bit as the operators see it from a colour: a source is bright at 6 green + 3 red + blue of
// 1280 or more (a grey source reads as three equal channels, so 128 or more); NOT sets the bit
// when that sum divided by 10 is 128 or less.
template <Logic L> bool bitFrom(bool bit, const BYTE* bgr)
{
    const int lum = 6 * bgr[1] + 3 * bgr[2] + bgr[0];
    const bool bright = lum >= 1280;
    switch (L) {
    case Logic::And:
        return bit && bright;
    case Logic::Or:
        return bit || bright;
    case Logic::Xor:
        return bit != bright;
    case Logic::AndNot:
        return bit && !bright;
    case Logic::Not:
        return lum / 10 <= 128;
    }
    return bit;
}

// The index a paletted destination takes for a colour; its index stays when the table has
// neither the standard kind nor a look-up, or becomes fallback when that is not -1.
void writeIndex(BYTE* d, LONG_PTR table, LONG i, const BYTE* bgr, int fallback)
{
    int index = ImgTableIndexOf(ImgTableOf(table), bgr);
    if (index < 0)
        index = fallback;
    if (index >= 0)
        d[i] = static_cast<BYTE>(index);
}

// A 1-bit source into a paletted destination: black or white by the operator's rule, or, for
// XOR, the entry's inverted colour; the pixels the rule does not name stay.
template <Logic L> void bitsIntoIndices(BYTE* d, LONG_PTR dx, const BYTE* s, LONG_PTR sx, LONG count)
{
    static const BYTE black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
    for (LONG i = 0; i < count; ++i) {
        const bool bit = Px<F::Bit>::get(s, sx, i);
        if constexpr (L == Logic::Xor) {
            if (bit) {
                BYTE mine[3];
                Px<F::Pal8>::read(d, dx, i, mine);
                const BYTE inverted[3] = {BYTE(255 - mine[0]), BYTE(255 - mine[1]), BYTE(255 - mine[2])};
                writeIndex(d, dx, i, inverted, -1);
            }
        } else if constexpr (L == Logic::Not) {
            writeIndex(d, dx, i, bit ? black : white, 0);
        } else if ((L == Logic::And && !bit) || (L == Logic::AndNot && bit)) {
            writeIndex(d, dx, i, black, 0);
        } else if (L == Logic::Or && bit) {
            writeIndex(d, dx, i, white, 0);
        }
    }
}

// Bits into bits at any pair of bit numbers: a source off bit 0 is aligned into a work row
// first (the run is left as it is when that row cannot be had).
template <Logic L> void bitsIntoBits(BYTE* d, LONG dBit, const BYTE* s, LONG sBit, LONG count)
{
    if (count <= 0)
        return;
    ImgMemOwner<BYTE> work;
    if (sBit != 0) {
        work.reset(static_cast<BYTE*>(ImgMemAlloc(static_cast<size_t>(count + 31) / 8)));
        if (work == nullptr)
            return;
        ImgAlignBits(work.get(), s, sBit, count);
        s = work.get();
    }
    ImgWriteAlignedBits(d, dBit, s, count, combine<L>);
}

template <Logic L, F D, F S>
void logicKernel(BYTE* d, LONG_PTR dx, const BYTE* s, LONG_PTR sx, const BYTE*, const BYTE*, BYTE, LONG count, DWORD)
{
    if constexpr (D == S && D != F::Bit && D != F::Pal8) {
        // One format of whole bytes: every byte with its own.
        const LONG n = count * Px<D>::bytes;
        for (LONG j = 0; j < n; ++j)
            d[j] = combine<L>(d[j], s[j]);
    } else if constexpr (D == F::Bit && S == F::Bit) {
        bitsIntoBits<L>(d, static_cast<LONG>(dx), s, static_cast<LONG>(sx), count);
    } else if constexpr (D == F::Pal8 && S == F::Bit) {
        bitsIntoIndices<L>(d, dx, s, sx, count);
    } else {
        // Across formats the source is read as blue, green, red (a grey byte in each channel, a
        // bit as 0 or 255 in each, an index as its entry).
        for (LONG i = 0; i < count; ++i) {
            BYTE c[3];
            Px<S>::read(s, sx, i, c);
            if constexpr (D == F::Rgb) {
                for (int k = 0; k < 3; ++k)
                    d[3 * i + k] = combine<L>(d[3 * i + k], c[k]);
            } else if constexpr (D == F::Grey) {
                d[i] = static_cast<BYTE>(
                    (6 * combine<L>(d[i], c[1]) + 3 * combine<L>(d[i], c[2]) + combine<L>(d[i], c[0])) / 10);
            } else if constexpr (D == F::Bit) {
                Px<F::Bit>::set(d, dx, i, bitFrom<L>(Px<F::Bit>::get(d, dx, i), c));
            } else if constexpr (D == F::Pal8) {
                BYTE mine[3];
                Px<F::Pal8>::read(d, dx, i, mine);
                const BYTE result[3] = {combine<L>(mine[0], c[0]), combine<L>(mine[1], c[1]),
                                        combine<L>(mine[2], c[2])};
                writeIndex(d, dx, i, result, -1);
            }
        }
    }
}

template <Logic L> struct Family {
    template <F D, F S> struct Kernel {
        static constexpr ImgPasteKernel kernel = logicKernel<L, D, S>;
    };

    static ImgPasteKernel choose(const ImgImage* destination, const ImgImage* source, int, BYTE)
    {
        return ImgKernelForPair<Kernel>(ImgFormatOf(destination), ImgFormatOf(source));
    }
};

// Every run that the destination's selection leaves goes to the operator's kernel for the
// pair; the scaled walks hand their intermediate rows to the kernel for that format.
template <Logic L>
BOOL logicRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
               const ImgRect* sourceRect, LONG maskFlags)
{
    if (destination == nullptr || source == nullptr || destinationRect == nullptr || sourceRect == nullptr)
        return FALSE;
    ImgRowWalk walk = ImgRowWalkFor(destination, source);
    if (walk == nullptr)
        return FALSE;
    return walk(context, destination, destinationRect, source, sourceRect, maskFlags & IMG_MASK_DEST_SPAN,
                Family<L>::choose, ImgPasteRowCallback, ImgPasteRowCallback);
}

} // namespace

BOOL ImgAndRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
                const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect<Logic::And>(context, destination, destinationRect, source, sourceRect, maskFlags);
}

BOOL ImgOrRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
               const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect<Logic::Or>(context, destination, destinationRect, source, sourceRect, maskFlags);
}

BOOL ImgXorRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
                const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect<Logic::Xor>(context, destination, destinationRect, source, sourceRect, maskFlags);
}

BOOL ImgAndNotRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                   const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect<Logic::AndNot>(context, destination, destinationRect, source, sourceRect, maskFlags);
}

BOOL ImgInvertRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                   const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags)
{
    return logicRect<Logic::Not>(context, destination, destinationRect, source, sourceRect, maskFlags);
}
