#include "imaging/imgdiffuse.h"

#include "imaging/imgcolorlookup_internal.h"
#include "imaging/imgditherrows.h"

namespace {

int clampByte(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// One row through the diffusion step, left to right or (Reverse) right to left; the direction is
// a template argument so that the inner loop carries no test of it. The three slots a pixel
// reads from the row above slide along with it in registers: each pixel loads one new slot
// and stores one, the slot that no later pixel of the row reads.
template <bool Reverse, typename Source, typename Kernel>
void diffuseRow(const Source& source, Kernel& k, SHORT* const* slots, LONG width, const BYTE* in, BYTE* out,
                bool output, int* left)
{
    constexpr int kChannels = Kernel::kChannels;
    constexpr LONG step = Reverse ? -1 : 1;
    // Forward, pixel x reads slots x, x + 1, x + 2 and writes slot x; backward it reads slots
    // x + 2, x + 1, x and writes slot x + 2. near is the slot written, then the two after it.
    SHORT* near[3];
    int slot0[3], slot1[3], slot2[3];
    for (int c = 0; c < kChannels; ++c) {
        near[c] = slots[c] + (Reverse ? width + 1 : 0);
        slot0[c] = near[c][0];
        slot1[c] = near[c][step];
        slot2[c] = near[c][2 * step];
    }
    int bgr[3], v[3], corrected[3], error[3];
    for (LONG n = 0; n < width; ++n) {
        const LONG x = Reverse ? width - 1 - n : n;
        source.bgr(in, x, bgr);
        k.value(bgr, v);
        for (int c = 0; c < kChannels; ++c) {
            const int sum = 16 * v[c] + 7 * left[c] + slot0[c] + 5 * slot1[c] + 3 * slot2[c];
            // A kernel that clamps before quantising cannot tell a quotient truncated toward zero
            // from a floored one: the two differ only below 0, where both clamp to 0.
            corrected[c] = Kernel::kClamped ? sum >> 4 : sum / 16;
            near[c][0] = static_cast<SHORT>(left[c]);
            near[c] += step;
            slot0[c] = slot1[c];
            slot1[c] = slot2[c];
            // Backward, the last pixel's next slot would lie before the row.
            slot2[c] = !Reverse || n + 1 < width ? near[c][2 * step] : 0;
        }
        LONG result = k.quantise(corrected, error);
        if (output)
            k.write(out, x, result);
        for (int c = 0; c < kChannels; ++c)
            left[c] = error[c];
    }
    for (int c = 0; c < kChannels; ++c)
        slots[c][Reverse ? 1 : width] = static_cast<SHORT>(left[c]);
}

// How a kernel reads, quantises and writes; the diffusion walk below is common to all.
// channels: error rows in use; clamped: whether every use of a corrected value clamps it first; value: the channel values of a source colour; start: the
// error of a pixel quantised on its own (primed kernels); quantise: the output for the
// corrected values and the error of each channel.
template <typename Source, typename Kernel> BOOL diffuse(const ImgDitherRows& a, const Source& source, Kernel& k)
{
    if (a.errors == nullptr)
        return FALSE;
    const LONG width = a.width;
    SHORT* slots[3];
    for (int c = 0; c < 3; ++c)
        slots[c] = a.errors + c * (width + 4);
    auto runRow = [&](LONG row, bool output, bool primedStart) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        int left[3] = {0, 0, 0};
        if (primedStart && width > 0) {
            int bgr[3], v[3];
            source.bgr(in, 0, bgr);
            k.value(bgr, v);
            k.start(v, left);
        }
        if (Kernel::kSerpentine && (row & 1) != 0)
            diffuseRow<true>(source, k, slots, width, in, out, output, left);
        else
            diffuseRow<false>(source, k, slots, width, in, out, output, left);
    };
    return ImgForEachDitherRow(a, [&](LONG row) {
        if (Kernel::kPrimed && row == 0)
            runRow(0, false, false);
        runRow(row, true, Kernel::kPrimed);
    });
}

// Channel values: three of a colour, or one grey.
struct ThreeChannels {
    static constexpr int kChannels = 3;
    void value(const int* bgr, int* v) const
    {
        v[0] = bgr[0];
        v[1] = bgr[1];
        v[2] = bgr[2];
    }
};
struct OneChannel {
    static constexpr int kChannels = 1;
    void value(const int* bgr, int* v) const { v[0] = bgr[0]; }
};

template <typename Channels> struct ThirtyTwoLevel : Channels {
    static constexpr bool kClamped = true;
    static constexpr bool kPrimed = true;
    static constexpr bool kSerpentine = false;
    void start(const int* v, int* left) const
    {
        for (int c = 0; c < Channels::kChannels; ++c)
            left[c] = v[c] & 7;
    }
    LONG quantise(const int* corrected, int* error) const
    {
        LONG packed = 0;
        for (int c = 0; c < Channels::kChannels; ++c) {
            int clamped = clampByte(corrected[c]);
            error[c] = clamped & 7;
            packed |= static_cast<LONG>(clamped & ~7) << (8 * c);
        }
        return packed;
    }
    void write(BYTE* out, LONG x, LONG packed) const
    {
        for (int c = 0; c < Channels::kChannels; ++c)
            out[Channels::kChannels * x + c] = static_cast<BYTE>(packed >> (8 * c));
    }
};

struct ByteWriter {
    void write(BYTE* out, LONG x, LONG index) const { out[x] = static_cast<BYTE>(index); }
};

// Towards the 236-colour table with the ditherer's cube table.
struct CubeBase : ByteWriter {
    static constexpr bool kClamped = true;
    static constexpr bool kPrimed = true;
    static constexpr bool kSerpentine = false;
    const BYTE* cube;
    const BYTE* entries;
    CubeBase(const ImgDitherRows& a) : cube(a.ditherer->data), entries(ImgTableEntries(a.destinationTable)) {}
    LONG cubeIndex(const int* bgr) const { return cube[bgr[2]] + cube[256 + bgr[1]] + cube[512 + bgr[0]]; }
    LONG greyIndex(int grey) const { return cube[768 + grey]; }
};

struct ColourCube : CubeBase, ThreeChannels {
    using CubeBase::CubeBase;
    void errorsAgainst(const int* v, LONG index, int* error) const
    {
        for (int c = 0; c < 3; ++c)
            error[c] = v[c] - entries[3 * index + c];
    }
    void start(const int* v, int* left) const { errorsAgainst(v, cubeIndex(v), left); }
    LONG quantise(const int* corrected, int* error) const
    {
        int v[3] = {clampByte(corrected[0]), clampByte(corrected[1]), clampByte(corrected[2])};
        LONG index = v[0] == v[1] && v[1] == v[2] ? greyIndex(v[0]) : cubeIndex(v);
        errorsAgainst(v, index, error);
        return index;
    }
};

struct GreyCube : CubeBase, OneChannel {
    using CubeBase::CubeBase;
    // The error is taken against the entry's red channel.
    void start(const int* v, int* left) const { left[0] = v[0] - entries[3 * greyIndex(v[0]) + 2]; }
    LONG quantise(const int* corrected, int* error) const
    {
        int v = clampByte(corrected[0]);
        LONG index = greyIndex(v);
        error[0] = v - entries[3 * index + 2];
        return index;
    }
};

struct Vga4 : ThreeChannels {
    static constexpr bool kClamped = false;
    static constexpr bool kPrimed = false;
    static constexpr bool kSerpentine = false;
    LONG bitOffset;
    void start(const int*, int*) const {}
    LONG quantise(const int* corrected, int* error) const
    {
        LONG index = ImgQuantizeVga16(clampByte(corrected[2]), clampByte(corrected[1]), clampByte(corrected[0]));
        int entry[3];
        ImgVga16Entry(index, entry);
        for (int c = 0; c < 3; ++c)
            error[c] = corrected[c] - entry[c];
        return index;
    }
    void write(BYTE* out, LONG x, LONG index) const { ImgPutRowNibble(out, bitOffset, x, static_cast<BYTE>(index)); }
};

// The look-up's find inlined, with the search every processor runs (the AVX2 row is below).
struct Palette : ThreeChannels, ByteWriter {
    static constexpr bool kClamped = true;
    static constexpr bool kPrimed = false;
    static constexpr bool kSerpentine = true;
    ImgColorLookup* lookup;
    const BYTE* entries;
    void start(const int*, int*) const {}
    LONG quantise(const int* corrected, int* error) const
    {
        int v[3] = {clampByte(corrected[0]), clampByte(corrected[1]), clampByte(corrected[2])};
        int e[3];
        LONG index = ImgFindNearestEntry<false>(lookup, static_cast<BYTE>(v[2]), static_cast<BYTE>(v[1]),
                                                static_cast<BYTE>(v[0]), entries, e);
        for (int c = 0; c < 3; ++c)
            error[c] = v[c] - e[c];
        return index;
    }
};

template <bool Colour> struct Mono {
    static constexpr int kChannels = 1;
    static constexpr bool kClamped = false;
    static constexpr bool kPrimed = false;
    static constexpr bool kSerpentine = false;
    LONG bitOffset;
    void value(const int* bgr, int* v) const { v[0] = Colour ? (bgr[0] + 6 * bgr[1] + 3 * bgr[2]) / 10 : bgr[0]; }
    void start(const int*, int*) const {}
    LONG quantise(const int* corrected, int* error) const
    {
        bool set = corrected[0] >= 128;
        error[0] = set ? corrected[0] - 255 : corrected[0];
        return set ? 1 : 0;
    }
    void write(BYTE* out, LONG x, LONG bit) const { ImgPutRowBit(out, bitOffset, x, bit != 0); }
};

template <typename Source> BOOL diffuseToCube(const ImgDitherRows& a, const Source& source)
{
    if (a.ditherer == nullptr || a.destinationTable == nullptr)
        return FALSE;
    ColourCube kernel(a);
    return diffuse(a, source, kernel);
}

template <typename Source> BOOL diffuseToPaletteWith(const ImgDitherRows& a, const Source& source)
{
    Palette kernel;
    kernel.lookup = a.destinationTable->lookup;
    kernel.entries = ImgTableEntries(a.destinationTable);
    return diffuse(a, source, kernel);
}

#if defined(__x86_64__)
// Lanes 0-2 of errors into slot k of the three error rows.
__attribute__((target("avx2"))) inline void storeErrors(SHORT* const* slots, LONG k, __m128i errors)
{
    slots[0][k] = static_cast<SHORT>(_mm_extract_epi16(errors, 0));
    slots[1][k] = static_cast<SHORT>(_mm_extract_epi16(errors, 1));
    slots[2][k] = static_cast<SHORT>(_mm_extract_epi16(errors, 2));
}

// One serpentine row towards a table with a pixel's three channels side by side in the 16-bit
// lanes of a vector register, so that the chain from one pixel to the next (error, corrected
// value, cell, search, entry, error) stays in vector registers but for the cell's address. The
// arithmetic is the diffusion step's: the sums stay within 16 bits (at most 32 x 255 either
// way), an arithmetic shift floors like the kernel's shift, and packing to bytes clamps to 0-255.
// As in the generic row, each pixel writes the error from its left into the one slot that no
// later pixel of the row reads.
template <bool Reverse, typename Source>
__attribute__((target("avx2"))) void diffusePaletteRowAvx2(const Source& source, ImgColorLookup* lookup,
                                                           const BYTE* entries, SHORT* const* slots, LONG width,
                                                           const BYTE* in, BYTE* out)
{
    const char z = static_cast<char>(0x80); // a shuffle lane that reads as 0
    const __m128i spread2 = _mm_setr_epi8(2, z, 2, z, 2, z, 2, z, 2, z, 2, z, 2, z, 2, z);
    const __m128i spread1 = _mm_setr_epi8(1, z, 1, z, 1, z, 1, z, 1, z, 1, z, 1, z, 1, z);
    const __m128i spread0 = _mm_setr_epi8(0, z, 0, z, 0, z, 0, z, 0, z, 0, z, 0, z, 0, z);
    const Cell* cells = lookup->cells.get();
    // All of a pixel's sum but the error from the left is no part of the chain from pixel to
    // pixel: it is formed kAhead pixels early (the slots it reads are not written in between),
    // and the cell it falls in without that error, most often the cell searched, is fetched
    // into the cache while the pixels before it are searched. The cells do not all fit the
    // cache, and the wait for one was the row's largest cost.
    constexpr LONG kAhead = 4;
    short ahead[kAhead][3];
    auto formGiven = [&](LONG n) {
        const LONG x = Reverse ? width - 1 - n : n;
        int bgr[3];
        source.bgr(in, x, bgr);
        short* given = ahead[n % kAhead];
        int key = 0;
        for (int c = 0; c < 3; ++c) {
            const SHORT* slot = slots[c] + x;
            given[c] = static_cast<short>(16 * bgr[c] + (Reverse ? slot[2] : slot[0]) + 5 * slot[1] +
                                          3 * (Reverse ? slot[0] : slot[2]));
            const int level = given[c] < 0 ? 0 : given[c] >= 16 * 256 ? 255 : given[c] >> 4;
            key |= (level >> 3) << (5 * c);
        }
        __builtin_prefetch(cells + key);
    };
    for (LONG n = 0; n < kAhead && n < width; ++n)
        formGiven(n);
    __m128i left = _mm_setzero_si128();
    for (LONG n = 0; n < width; ++n) {
        const LONG x = Reverse ? width - 1 - n : n;
        const short given[3] = {ahead[n % kAhead][0], ahead[n % kAhead][1], ahead[n % kAhead][2]};
        if (n + kAhead < width)
            formGiven(n + kAhead);
        storeErrors(slots, Reverse ? x + 2 : x, left);
        const __m128i sum = _mm_add_epi16(_mm_setr_epi16(given[0], given[1], given[2], 0, 0, 0, 0, 0),
                                          _mm_sub_epi16(_mm_slli_epi16(left, 3), left));
        const __m128i value = _mm_packus_epi16(_mm_srai_epi16(sum, 4), _mm_setzero_si128());
        const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(value));
        const Cell& cell = cells[(packed >> 3 & 0x1F) | (packed >> 6 & 0x3E0) | (packed >> 9 & 0x7C00)];
        const __m128i x2 = _mm_shuffle_epi8(value, spread2), x1 = _mm_shuffle_epi8(value, spread1),
                      x0 = _mm_shuffle_epi8(value, spread0);
        __m128i colour;
        WORD index;
        int found = 0xFFFF;
        if (cell.size - 1 < 8) {
            const __m128i best = _mm_minpos_epu16(ImgBlockSums16(&cell.first, x2, x1, x0));
            colour = ImgPickLaneEntry(best, ImgColumnsC2C1(cell.first), ImgColumnC0(cell.first));
            found = _mm_cvtsi128_si32(best);
            index = cell.first.index[(found >> 16) & 7];
        } else if (cell.size - 1 < 16) {
            // Two blocks: the second's nearest only when strictly nearer, the first's
            // candidates coming first in the entries' order.
            const CandidateBlock& second = lookup->store[cell.more];
            const __m128i bestFirst = _mm_minpos_epu16(ImgBlockSums16(&cell.first, x2, x1, x0));
            const __m128i bestSecond = _mm_minpos_epu16(ImgBlockSums16(&second, x2, x1, x0));
            const __m128i takeFirst = _mm_shuffle_epi8(
                _mm_cmpeq_epi16(_mm_min_epu16(bestFirst, bestSecond), bestFirst), _mm_setzero_si128());
            const __m128i best = _mm_blendv_epi8(bestSecond, bestFirst, takeFirst);
            colour = ImgPickLaneEntry(best,
                                      _mm_blendv_epi8(ImgColumnsC2C1(second), ImgColumnsC2C1(cell.first), takeFirst),
                                      _mm_blendv_epi8(ImgColumnC0(second), ImgColumnC0(cell.first), takeFirst));
            found = _mm_cvtsi128_si32(best);
            const CandidateBlock& chosen =
                (_mm_cvtsi128_si32(bestSecond) & 0xFFFF) < (_mm_cvtsi128_si32(bestFirst) & 0xFFFF) ? second
                                                                                                    : cell.first;
            index = chosen.index[(found >> 16) & 7];
        }
        // Cells not built yet, of more than sixteen candidates, or whose nearest lies too far
        // for 16-bit sums.
        if ((found & 0xFFFF) == 0xFFFF) {
            int e[3];
            index = ImgFindNearestEntry<true>(lookup, static_cast<BYTE>(packed >> 16), static_cast<BYTE>(packed >> 8),
                                              static_cast<BYTE>(packed), entries, e);
            colour = _mm_setr_epi16(static_cast<short>(e[0]), static_cast<short>(e[1]), static_cast<short>(e[2]), 0, 0,
                                    0, 0, 0);
        }
        left = _mm_sub_epi16(_mm_cvtepu8_epi16(value), colour);
        out[x] = static_cast<BYTE>(index);
    }
    storeErrors(slots, Reverse ? 1 : width, left);
}

template <typename Source>
__attribute__((target("avx2"))) BOOL diffuseToPaletteAvx2(const ImgDitherRows& a, const Source& source)
{
    if (a.errors == nullptr)
        return FALSE;
    SHORT* slots[3];
    for (int c = 0; c < 3; ++c)
        slots[c] = a.errors + c * (a.width + 4);
    ImgColorLookup* lookup = a.destinationTable->lookup;
    const BYTE* entries = ImgTableEntries(a.destinationTable);
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        if ((row & 1) != 0)
            diffusePaletteRowAvx2<true>(source, lookup, entries, slots, a.width, in, out);
        else
            diffusePaletteRowAvx2<false>(source, lookup, entries, slots, a.width, in, out);
    });
}
#endif

template <typename Source> BOOL diffuseToPalette(const ImgDitherRows& a, const Source& source)
{
    if (!ImgPrepareNearest(a.destinationTable))
        return FALSE;
#if defined(__x86_64__)
    if (ImgLookupHasAvx2())
        return diffuseToPaletteAvx2(a, source);
#endif
    return diffuseToPaletteWith(a, source);
}

template <typename Source> BOOL diffuseToVga4(const ImgDitherRows& a, const Source& source)
{
    Vga4 kernel;
    kernel.bitOffset = a.destinationBitOffset;
    return diffuse(a, source, kernel);
}

template <bool Colour, typename Source> BOOL diffuseToMono(const ImgDitherRows& a, const Source& source)
{
    Mono<Colour> kernel{a.destinationBitOffset};
    return diffuse(a, source, kernel);
}

} // namespace

LONG ImgQuantizeVga16(int red, int green, int blue)
{
    bool bright = red > 170 || green > 170 || blue > 170;
    int limit = bright ? 170 : 85;
    return (red > limit) + 2 * (green > limit) + 4 * (blue > limit) + 8 * bright;
}

BOOL ImgDiffuseRgbTo32Level(IMG_DITHER_KERNEL_PARAMS)
{
    ThirtyTwoLevel<ThreeChannels> kernel;
    return diffuse(IMG_DITHER_ROWS, ImgRgbSource{}, kernel);
}

BOOL ImgDiffuseGreyTo32Level(IMG_DITHER_KERNEL_PARAMS)
{
    ThirtyTwoLevel<OneChannel> kernel;
    return diffuse(IMG_DITHER_ROWS, ImgGreySource{}, kernel);
}

BOOL ImgDiffuseRgbToCube(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToCube(IMG_DITHER_ROWS, ImgRgbSource{});
}

BOOL ImgDiffuseIndexedToCube(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToCube(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable));
}

BOOL ImgDiffuseGreyToCube(IMG_DITHER_KERNEL_PARAMS)
{
    ImgDitherRows a = IMG_DITHER_ROWS;
    if (ditherer == nullptr || destinationTable == nullptr)
        return FALSE;
    GreyCube kernel(a);
    return diffuse(a, ImgGreySource{}, kernel);
}

BOOL ImgDiffuseRgbToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToVga4(IMG_DITHER_ROWS, ImgRgbSource{});
}

BOOL ImgDiffuseGreyToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToVga4(IMG_DITHER_ROWS, ImgGreySource{});
}

BOOL ImgDiffuseIndexedToVga4(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToVga4(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable));
}

BOOL ImgDiffuseRgbToPalette(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToPalette(IMG_DITHER_ROWS, ImgRgbSource{});
}

BOOL ImgDiffuseGreyToPalette(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToPalette(IMG_DITHER_ROWS, ImgGreySource{});
}

BOOL ImgDiffuseIndexedToPalette(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToPalette(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable));
}

BOOL ImgDiffuseRgbToMono(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToMono<true>(IMG_DITHER_ROWS, ImgRgbSource{});
}

BOOL ImgDiffuseIndexedToMono(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToMono<true>(IMG_DITHER_ROWS, ImgIndexedSource(sourceTable));
}

BOOL ImgDiffuseGreyToMono(IMG_DITHER_KERNEL_PARAMS)
{
    return diffuseToMono<false>(IMG_DITHER_ROWS, ImgGreySource{});
}
