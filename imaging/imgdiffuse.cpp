#include "imaging/imgdiffuse.h"

#include "imaging/imgcolorlookup_internal.h"
#include "imaging/imgditherrows.h"
#include "imaging/imgmemory.h"

#include <cstring>
#include <type_traits>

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
// The AVX2 rows keep a column's three errors, and the part of its sum that comes from the source
// and the row above, side by side in four 16-bit lanes (the fourth 0), so that a pixel reads and
// writes each with one move. Both rows have a column on each side beyond the image's: the errors'
// are the zeros the sums of the outer pixels take, the sums' are read as the next pixel's of
// the last one, whose look-up is never made.
class PaletteRows {
public:
    explicit PaletteRows(LONG width)
        : m_width(static_cast<size_t>(width)), m_bytes((8 * (m_width + 2) + m_width) * sizeof(SHORT)),
          m_block(static_cast<SHORT*>(ImgMemAlloc(m_bytes)))
    {
        if (m_block != nullptr)
            std::memset(m_block, 0, m_bytes);
    }
    ~PaletteRows() { ImgMemFree(m_block); }
    PaletteRows(const PaletteRows&) = delete;
    PaletteRows& operator=(const PaletteRows&) = delete;

    bool made() const { return m_block != nullptr; }
    // Column x of each row; the keys are the cells the sums alone fall in, column by column.
    SHORT* errors() const { return m_block + 4; }
    SHORT* given() const { return m_block + 4 * (m_width + 2) + 4; }
    WORD* keys() const { return reinterpret_cast<WORD*>(m_block + 8 * (m_width + 2)); }

private:
    size_t m_width;
    size_t m_bytes;
    SHORT* m_block;
};

// The cell number of three channels' levels (0-31) in lanes 0-2: blue, green and red.
inline uint32_t cellOfLevels(int l0, int l1, int l2)
{
    return static_cast<uint32_t>(l0 | l1 << 5 | l2 << 10);
}

// A sum's level in a cell's number: its corrected value (the sum / 16, clamped to 0-255) / 8,
// which is the sum / 128 clamped to 0-31.
__attribute__((target("avx2"))) inline __m128i cellLevels(__m128i sums)
{
    return _mm_min_epi16(_mm_max_epi16(_mm_srai_epi16(sums, 7), _mm_setzero_si128()), _mm_set1_epi16(31));
}

// Each column's sum from its source pixel and the errors of the row above (1/16, 5/16, 3/16 from
// the column before, below and after, mirrored right to left), as the generic row forms it, and
// the cell it falls in before the error from its left is added, which is fetched ahead. Formed
// for the whole row before its pixels are quantised, four colour pixels a step.
template <bool Reverse, typename Source>
__attribute__((target("avx2"))) void formRowSums(const Source& source, const BYTE* in, const SHORT* errors,
                                                 SHORT* given, WORD* keys, LONG width)
{
    LONG x = 0;
    if constexpr (std::is_same_v<Source, ImgRgbSource>) {
        const __m256i before = _mm256_set1_epi16(Reverse ? 3 : 1), after = _mm256_set1_epi16(Reverse ? 1 : 3);
        const __m256i five = _mm256_set1_epi16(5);
        const char z = static_cast<char>(0x80); // a shuffle lane that reads as 0
        const __m128i spread = _mm_setr_epi8(0, 1, 2, z, 3, 4, 5, z, 6, 7, 8, z, 9, 10, 11, z);
        const __m256i weights = _mm256_setr_epi16(1, 32, 1024, 0, 1, 32, 1024, 0, 1, 32, 1024, 0, 1, 32, 1024, 0);
        // 16 bytes are read for four pixels' 12.
        for (; 3 * x + 16 <= 3 * width; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
            const __m256i sixteen = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_shuffle_epi8(pixels, spread)), 4);
            const SHORT* e = errors + 4 * x;
            const __m256i sums = _mm256_add_epi16(
                _mm256_add_epi16(sixteen, _mm256_mullo_epi16(
                                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e - 4)), before)),
                _mm256_add_epi16(
                    _mm256_mullo_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(e)), five),
                    _mm256_mullo_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + 4)), after)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(given + 4 * x), sums);
            // Each pixel's levels weighted into two 32-bit halves, added, and the four packed.
            const __m256i levels = _mm256_min_epi16(
                _mm256_max_epi16(_mm256_srai_epi16(sums, 7), _mm256_setzero_si256()), _mm256_set1_epi16(31));
            const __m256i halves = _mm256_madd_epi16(levels, weights);
            const __m256i cellsOf = _mm256_permutevar8x32_epi32(
                _mm256_add_epi32(halves, _mm256_srli_epi64(halves, 32)), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
            const __m128i four = _mm256_castsi256_si128(cellsOf);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(keys + x), _mm_packus_epi32(four, four));
        }
    }
    for (; x < width; ++x) {
        int bgr[3], level[3];
        source.bgr(in, x, bgr);
        for (int c = 0; c < 3; ++c) {
            const SHORT* e = errors + 4 * x + c;
            const int sum = 16 * bgr[c] + (Reverse ? 3 * e[-4] + 5 * e[0] + e[4] : e[-4] + 5 * e[0] + 3 * e[4]);
            given[4 * x + c] = static_cast<SHORT>(sum);
            level[c] = sum < 0 ? 0 : sum >= 16 * 256 ? 31 : sum >> 7;
        }
        keys[x] = static_cast<WORD>(cellOfLevels(level[0], level[1], level[2]));
    }
}

// 7 x each of a block's eight values of a channel.
__attribute__((target("avx2"))) inline __m128i sevenTimes(const uint8_t* column)
{
    const __m128i c = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(column)));
    return _mm_sub_epi16(_mm_slli_epi16(c, 3), c);
}

// The cell numbers of the next pixel, one for each candidate of a block that this pixel may
// take, low bytes in bytes 0-7 and high bytes in 8-15 so that a candidate's lane picks both.
// next2, next1, next0 hold in every lane the next pixel's sum but for the error from its left
// plus 7 x this pixel's value, of which 7 x the candidate's channel is taken.
__attribute__((target("avx2"))) inline __m128i nextCells(const CandidateBlock& block, __m128i next2, __m128i next1,
                                                         __m128i next0)
{
    const __m128i cellsOf = _mm_or_si128(
        _mm_or_si128(cellLevels(_mm_sub_epi16(next0, sevenTimes(block.c0))),
                     _mm_slli_epi16(cellLevels(_mm_sub_epi16(next1, sevenTimes(block.c1))), 5)),
        _mm_slli_epi16(cellLevels(_mm_sub_epi16(next2, sevenTimes(block.c2))), 10));
    return _mm_shuffle_epi8(cellsOf, _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15));
}

// One serpentine row towards a table with a pixel's three channels side by side in the 16-bit
// lanes of a vector register. The arithmetic is the diffusion step's: the sums stay within 16
// bits (at most 32 x 255 either way), an arithmetic shift floors like the kernel's shift, and
// packing to bytes clamps to 0-255. The chain from one pixel to the next runs through the
// search: while a cell's candidates are compared, the cell that the next pixel falls in is
// worked out for each of them, and the lane found picks it, so that the next cell is fetched
// without waiting for this pixel's error and the next pixel's value.
template <bool Reverse>
__attribute__((target("avx2"))) void diffusePaletteRowAvx2(ImgColorLookup* lookup, const BYTE* entries,
                                                           SHORT* errors, const SHORT* given, const WORD* keys,
                                                           LONG width, BYTE* out)
{
    if (width <= 0)
        return;
    const char z = static_cast<char>(0x80); // a shuffle lane that reads as 0
    const __m128i spread2 = _mm_setr_epi8(2, z, 2, z, 2, z, 2, z, 2, z, 2, z, 2, z, 2, z);
    const __m128i spread1 = _mm_setr_epi8(1, z, 1, z, 1, z, 1, z, 1, z, 1, z, 1, z, 1, z);
    const __m128i spread0 = _mm_setr_epi8(0, z, 0, z, 0, z, 0, z, 0, z, 0, z, 0, z, 0, z);
    const __m128i wide2 = _mm_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5);
    const __m128i wide1 = _mm_setr_epi8(2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3, 2, 3);
    const __m128i wide0 = _mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
    const __m128i pickCell = _mm_setr_epi8(0, 8, z, z, z, z, z, z, z, z, z, z, z, z, z, z);
    const Cell* cells = lookup->cells.get();
    constexpr LONG step = Reverse ? -1 : 1;
    // The cell a sum alone falls in is most often not the one its pixel's value falls in, but
    // fetching it ahead still shortens the waits for the cells, which do not all fit the cache.
    constexpr LONG kAhead = 4;
    for (LONG n = 0; n < kAhead && n < width; ++n)
        __builtin_prefetch(cells + keys[Reverse ? width - 1 - n : n]);
    // The first pixel has no error from its left.
    uint32_t cellNumber = keys[Reverse ? width - 1 : 0];
    __m128i left = _mm_setzero_si128();
    for (LONG n = 0; n < width; ++n) {
        const LONG x = Reverse ? width - 1 - n : n;
        if (n + kAhead < width)
            __builtin_prefetch(cells + keys[x + kAhead * step]);
        const __m128i sum = _mm_add_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(given + 4 * x)),
                                          _mm_sub_epi16(_mm_slli_epi16(left, 3), left));
        const __m128i value = _mm_packus_epi16(_mm_srai_epi16(sum, 4), _mm_setzero_si128());
        const __m128i value16 = _mm_cvtepu8_epi16(value);
        const __m128i next = _mm_add_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(given + 4 * (x + step))),
                                           _mm_sub_epi16(_mm_slli_epi16(value16, 3), value16));
        const __m128i next2 = _mm_shuffle_epi8(next, wide2), next1 = _mm_shuffle_epi8(next, wide1),
                      next0 = _mm_shuffle_epi8(next, wide0);
        const Cell& cell = cells[cellNumber];
        const __m128i x2 = _mm_shuffle_epi8(value, spread2), x1 = _mm_shuffle_epi8(value, spread1),
                      x0 = _mm_shuffle_epi8(value, spread0);
        __m128i colour;
        WORD index;
        int found = 0xFFFF;
        if (cell.size - 1 < 8) {
            const __m128i best = _mm_minpos_epu16(ImgBlockSums16(&cell.first, x2, x1, x0));
            colour = ImgPickLaneEntry(best, ImgColumnsC2C1(cell.first), ImgColumnC0(cell.first));
            const __m128i lane = _mm_shuffle_epi8(best, _mm_set1_epi8(2));
            cellNumber = static_cast<uint32_t>(_mm_cvtsi128_si32(
                _mm_shuffle_epi8(nextCells(cell.first, next2, next1, next0), _mm_add_epi8(lane, pickCell))));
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
            const __m128i lane = _mm_shuffle_epi8(best, _mm_set1_epi8(2));
            const __m128i nextOfBoth = _mm_blendv_epi8(nextCells(second, next2, next1, next0),
                                                       nextCells(cell.first, next2, next1, next0), takeFirst);
            cellNumber = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(nextOfBoth, _mm_add_epi8(lane, pickCell))));
            found = _mm_cvtsi128_si32(best);
            const CandidateBlock& chosen =
                (_mm_cvtsi128_si32(bestSecond) & 0xFFFF) < (_mm_cvtsi128_si32(bestFirst) & 0xFFFF) ? second
                                                                                                    : cell.first;
            index = chosen.index[(found >> 16) & 7];
        }
        // Cells not built yet, of more than sixteen candidates, or whose nearest lies too far
        // for 16-bit sums; the next cell follows from the entry found.
        if ((found & 0xFFFF) == 0xFFFF) {
            const auto packed = static_cast<uint32_t>(_mm_cvtsi128_si32(value));
            int e[3];
            index = ImgFindNearestEntry<true>(lookup, static_cast<BYTE>(packed >> 16), static_cast<BYTE>(packed >> 8),
                                              static_cast<BYTE>(packed), entries, e);
            colour = _mm_setr_epi16(static_cast<short>(e[0]), static_cast<short>(e[1]), static_cast<short>(e[2]), 0, 0,
                                    0, 0, 0);
            const __m128i levels = cellLevels(_mm_sub_epi16(next, _mm_sub_epi16(_mm_slli_epi16(colour, 3), colour)));
            cellNumber = cellOfLevels(_mm_extract_epi16(levels, 0), _mm_extract_epi16(levels, 1),
                                      _mm_extract_epi16(levels, 2));
        }
        left = _mm_sub_epi16(value16, colour);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(errors + 4 * x), left);
        out[x] = static_cast<BYTE>(index);
    }
}

template <typename Source>
__attribute__((target("avx2"))) BOOL diffuseToPaletteAvx2(const ImgDitherRows& a, const Source& source)
{
    if (a.errors == nullptr)
        return FALSE;
    const LONG width = a.width;
    PaletteRows rows(width);
    // Without room for its rows the generic row gives the same pixels.
    if (!rows.made())
        return diffuseToPaletteWith(a, source);
    ImgColorLookup* lookup = a.destinationTable->lookup;
    const BYTE* entries = ImgTableEntries(a.destinationTable);
    SHORT* errors = rows.errors();
    SHORT* given = rows.given();
    WORD* keys = rows.keys();
    return ImgForEachDitherRow(a, [&](LONG row) {
        const BYTE* in = a.sourceRow(row);
        BYTE* out = a.destinationRow(row);
        if ((row & 1) != 0) {
            formRowSums<true>(source, in, errors, given, keys, width);
            diffusePaletteRowAvx2<true>(lookup, entries, errors, given, keys, width, out);
        } else {
            formRowSums<false>(source, in, errors, given, keys, width);
            diffusePaletteRowAvx2<false>(lookup, entries, errors, given, keys, width, out);
        }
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
