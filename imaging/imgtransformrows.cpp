// Row kernels of the affine transform: one destination row resampled from the source through
// fixed-point numerators. One template walks the three runs of a row; the pixel formats and the
// two ways of dividing by m are its parameters.
#include "imaging/imaging_internal.h"
#include "imaging/imgcolorlookup.h"
#include "imaging/imgtransform.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A numerator divided by m: the quotient truncated toward zero and the remainder's magnitude,
// which is the bilinear weight of the next sample in units of 1/|m|.
struct Split {
    LONG q;
    DWORD r;
};

DWORD magnitude(LONG n)
{
    return n < 0 ? 0u - static_cast<DWORD>(n) : static_cast<DWORD>(n);
}

// m = 16384: division by the constant.
class UnitDivisor {
public:
    explicit UnitDivisor(LONG) {}
    static DWORD size() { return 16384; }
    static DWORD divide(DWORD n) { return n >> 14; }
    static DWORD divideBlend(DWORD n) { return n >> 14; }
    static Split split(LONG n)
    {
        DWORD a = magnitude(n);
        LONG q = static_cast<LONG>(a >> 14);
        return {n < 0 ? -q : q, a & 16383u};
    }
};

// Any other m: the quotient of a 32-bit numerator by |m| as the high half of its product with
// ceil(2^64 / |m|), which is exact for every 32-bit numerator and divisor.
//
// The blends divide numerators of at most 255 |m| by an |m| of at most 2^24, and a product that
// fits 64 bits does there: with |m| <= 2^L, shift k = 8 + 2L and magic ceil(2^k / |m|), the
// magic's excess e over 2^k / |m| (e < |m| in units of 1 / |m|) times the numerator stays below
// 2^k, so the quotient is exact, and the product stays below 255 x 2^k + 255 |m| < 2^64.
class AnyDivisor {
public:
    explicit AnyDivisor(LONG m)
        : m_negative(m < 0), m_size(magnitude(m)), m_magic(m_size > 1 ? ~uint64_t{0} / m_size + 1 : 0)
    {
        if (m_size > 1 && m_size <= kBlendLimit) {
            const int bits = 32 - __builtin_clz(m_size - 1);
            m_blendShift = 8 + 2 * bits;
            m_blendMagic = ((uint64_t{1} << m_blendShift) + m_size - 1) / m_size;
        }
    }
    DWORD size() const { return m_size; }
    DWORD divide(DWORD n) const
    {
        if (m_size == 1)
            return n;
        return static_cast<DWORD>((static_cast<unsigned __int128>(m_magic) * n) >> 64);
    }
    // n at most 255 |m|, as every numerator of a blend is.
    DWORD divideBlend(DWORD n) const
    {
        if (m_blendShift == 0)
            return divide(n);
        return static_cast<DWORD>((uint64_t{n} * m_blendMagic) >> m_blendShift);
    }
    Split split(LONG n) const
    {
        DWORD a = magnitude(n);
        DWORD q = divide(a);
        LONG quotient = static_cast<LONG>(q);
        return {(n < 0) != m_negative ? -quotient : quotient, a - q * m_size};
    }

    // Whether every numerator of a blend (at most 255 |m|) and the blend magic fit 32 bits, so
    // that the blends can divide in the 32 x 32 -> 64-bit lanes of a vector register.
    bool blendsInLanes() const
    {
        return m_blendShift != 0 && m_blendMagic <= UINT32_MAX && uint64_t{255} * m_size <= UINT32_MAX;
    }
    uint64_t blendMagic() const { return m_blendMagic; }
    int blendShift() const { return m_blendShift; }

private:
    static constexpr DWORD kBlendLimit = DWORD{1} << 24;
    bool m_negative;
    DWORD m_size;
    uint64_t m_magic;
    int m_blendShift = 0; // 0 where the blends divide as any numerator
    uint64_t m_blendMagic = 0;
};

// The source as the kernels read it. A mask plane that does not cover the source is not read:
// such a source never blends.
class Source {
public:
    explicit Source(const ImgImage* image)
        : width(image->width), height(image->height), stride(image->rowBytes), pixels(image->pixels)
    {
        const ImgMaskPlane* plane = image->mask;
        m_maskCovers = plane == nullptr || (plane->bytes != nullptr && plane->width >= width && plane->height >= height);
        if (plane != nullptr && m_maskCovers) {
            m_mask = plane->bytes;
            m_maskStride = plane->stride;
        }
    }
    const BYTE* row(LONG y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }
    bool contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Whether (x, y) blends with its right and upper neighbours: all three inside (checked runs
    // only) and all three covered by the mask.
    bool blends(LONG x, LONG y, bool checked) const
    {
        if (checked && (x + 1 >= width || y + 1 >= height))
            return false;
        if (!m_maskCovers)
            return false;
        if (m_mask == nullptr)
            return true;
        const BYTE* here = m_mask + static_cast<ptrdiff_t>(y) * m_maskStride + x;
        const BYTE* above = here + m_maskStride;
        return here[1] != 0 && above[0] != 0 && above[1] != 0;
    }

    LONG width;
    LONG height;
    LONG stride;
    const BYTE* pixels;

private:
    bool m_maskCovers = true;
    const BYTE* m_mask = nullptr;
    LONG m_maskStride = 0;
};

// Bilinear blend of one channel from its four samples.
template <class Divisor>
inline BYTE blendChannel(const Divisor& divisor, DWORD fx, DWORD fy, DWORD v00, DWORD v10, DWORD v01, DWORD v11)
{
    const DWORD size = divisor.size();
    DWORD left = divisor.divideBlend((size - fy) * v00 + fy * v01);
    DWORD right = divisor.divideBlend((size - fy) * v10 + fy * v11);
    return static_cast<BYTE>(divisor.divideBlend((size - fx) * left + fx * right));
}

#if defined(__x86_64__)
// The bilinear blend of the four channels of a pixel, two channels to a register in 64-bit lanes:
// the same numerators and the same quotients by the blend magic as blendChannel, with every
// numerator and the magic within 32 bits (AnyDivisor::blendsInLanes), as the lanes multiply.
inline void blendQuadInLanes(BYTE* out, const BYTE* low, const BYTE* high, DWORD fx, DWORD fy,
                             const AnyDivisor& divisor)
{
    const __m128i zero = _mm_setzero_si128();
    // Channels 0 and 1 of a pixel, and 2 and 3, each in a 64-bit lane.
    auto lanes = [&](const BYTE* pixel, __m128i& first, __m128i& second) {
        int bytes;
        std::memcpy(&bytes, pixel, 4);
        const __m128i words = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
        first = _mm_unpacklo_epi32(words, zero);
        second = _mm_unpackhi_epi32(words, zero);
    };
    const __m128i magic = _mm_set1_epi64x(static_cast<long long>(divisor.blendMagic()));
    const __m128i shift = _mm_cvtsi32_si128(divisor.blendShift());
    const DWORD size = divisor.size();
    // (w0 a + w1 b) / |m| in each lane.
    auto blend = [&](__m128i a, __m128i b, __m128i w0, __m128i w1) {
        const __m128i numerator = _mm_add_epi64(_mm_mul_epu32(a, w0), _mm_mul_epu32(b, w1));
        return _mm_srl_epi64(_mm_mul_epu32(numerator, magic), shift);
    };
    __m128i v00a, v00b, v10a, v10b, v01a, v01b, v11a, v11b;
    lanes(low, v00a, v00b);
    lanes(low + 4, v10a, v10b);
    lanes(high, v01a, v01b);
    lanes(high + 4, v11a, v11b);
    const __m128i y0 = _mm_set1_epi64x(size - fy), y1 = _mm_set1_epi64x(fy);
    const __m128i x0 = _mm_set1_epi64x(size - fx), x1 = _mm_set1_epi64x(fx);
    const __m128i a = blend(blend(v00a, v01a, y0, y1), blend(v10a, v11a, y0, y1), x0, x1);
    const __m128i b = blend(blend(v00b, v01b, y0, y1), blend(v10b, v11b, y0, y1), x0, x1);
    // The four quotients, each below 256, from the low halves of the lanes into bytes.
    const __m128i dwords = _mm_unpacklo_epi64(_mm_shuffle_epi32(a, _MM_SHUFFLE(3, 1, 2, 0)),
                                              _mm_shuffle_epi32(b, _MM_SHUFFLE(3, 1, 2, 0)));
    const __m128i words = _mm_packs_epi32(dwords, zero);
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, zero));
    std::memcpy(out, &packed, 4);
}

// The same blend with the four channels in the four 64-bit lanes of one AVX2 register.
__attribute__((target("avx2"))) inline __m256i quadLanes(const BYTE* pixel)
{
    int bytes;
    std::memcpy(&bytes, pixel, 4);
    return _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(bytes));
}

// (w0 a + w1 b) / |m| in each lane.
__attribute__((target("avx2"))) inline __m256i blendLanes(__m256i a, __m256i b, __m256i w0, __m256i w1, __m256i magic,
                                                          __m128i shift)
{
    const __m256i numerator = _mm256_add_epi64(_mm256_mul_epu32(a, w0), _mm256_mul_epu32(b, w1));
    return _mm256_srl_epi64(_mm256_mul_epu32(numerator, magic), shift);
}

__attribute__((target("avx2"))) inline void blendQuadInLanesAvx2(BYTE* out, const BYTE* low, const BYTE* high,
                                                                  DWORD fx, DWORD fy, const AnyDivisor& divisor)
{
    const __m256i magic = _mm256_set1_epi64x(static_cast<long long>(divisor.blendMagic()));
    const __m128i shift = _mm_cvtsi32_si128(divisor.blendShift());
    const DWORD size = divisor.size();
    const __m256i y0 = _mm256_set1_epi64x(size - fy), y1 = _mm256_set1_epi64x(fy);
    const __m256i x0 = _mm256_set1_epi64x(size - fx), x1 = _mm256_set1_epi64x(fx);
    const __m256i left = blendLanes(quadLanes(low), quadLanes(high), y0, y1, magic, shift);
    const __m256i right = blendLanes(quadLanes(low + 4), quadLanes(high + 4), y0, y1, magic, shift);
    const __m256i q = blendLanes(left, right, x0, x1, magic, shift);
    // The four quotients, each below 256, from the low halves of the lanes into bytes.
    const __m128i dwords =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(q, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
    const __m128i words = _mm_packs_epi32(dwords, dwords);
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out, &packed, 4);
}
#endif

// Formats of N whole bytes a pixel (RGB 3, four channels 4, grey and indices 1); every byte
// blends as a channel.
template <int N> struct WholeBytes {
    explicit WholeBytes(const ImgImage*) {}
    bool usable() const { return true; }
    void copy(BYTE* row, LONG X, const Source& source, LONG sx, LONG sy) const
    {
        std::memcpy(row + static_cast<ptrdiff_t>(X) * N, source.row(sy) + static_cast<ptrdiff_t>(sx) * N, N);
    }
    template <class Divisor>
    void blend(BYTE* row, LONG X, const Source& source, Split x, Split y, const Divisor& divisor) const
    {
        const BYTE* low = source.row(y.q) + static_cast<ptrdiff_t>(x.q) * N;
        const BYTE* high = low + source.stride;
        BYTE* out = row + static_cast<ptrdiff_t>(X) * N;
#if defined(__x86_64__)
        if constexpr (N == 4 && std::is_same_v<Divisor, AnyDivisor>) {
            if (divisor.blendsInLanes()) {
                blendQuadInLanes(out, low, high, x.r, y.r, divisor);
                return;
            }
        }
#endif
        for (int c = 0; c < N; ++c)
            out[c] = blendChannel(divisor, x.r, y.r, low[c], low[N + c], high[c], high[N + c]);
    }
};

#if defined(__x86_64__)
// Four channels blended in one AVX2 register where the divisor allows, as WholeBytes<4> beyond.
struct QuadAvx2 : WholeBytes<4> {
    using WholeBytes<4>::WholeBytes;
    __attribute__((target("avx2"))) void blend(BYTE* row, LONG X, const Source& source, Split x, Split y,
                                               const AnyDivisor& divisor) const
    {
        const BYTE* low = source.row(y.q) + static_cast<ptrdiff_t>(x.q) * 4;
        if (divisor.blendsInLanes())
            blendQuadInLanesAvx2(row + static_cast<ptrdiff_t>(X) * 4, low, low + source.stride, x.r, y.r, divisor);
        else
            WholeBytes<4>::blend(row, X, source, x, y, divisor);
    }
};
#endif

// 8-bit indices blended through their table colours and looked up again.
struct PaletteBlend : WholeBytes<1> {
    explicit PaletteBlend(const ImgImage* image) : WholeBytes<1>(image), m_table(image->colorTable) {}
    bool usable() const { return m_table != nullptr && m_table->lookupKind == 1 && m_table->lookup != nullptr; }
    template <class Divisor>
    void blend(BYTE* row, LONG X, const Source& source, Split x, Split y, const Divisor& divisor) const
    {
        const BYTE* low = source.row(y.q) + x.q;
        const BYTE* high = low + source.stride;
        const BYTE* c00 = colour(low[0]);
        const BYTE* c10 = colour(low[1]);
        const BYTE* c01 = colour(high[0]);
        const BYTE* c11 = colour(high[1]);
        BYTE bgr[3];
        for (int c = 0; c < 3; ++c)
            bgr[c] = blendChannel(divisor, x.r, y.r, c00[c], c10[c], c01[c], c11[c]);
        row[X] = static_cast<BYTE>(
            ImgLookupNearestIndex(m_table->lookup, bgr[2], bgr[1], bgr[0], ImgTableEntries(m_table)));
    }

private:
    // An index beyond the table reads as black rather than past the entries.
    const BYTE* colour(BYTE index) const
    {
        static const BYTE black[3] = {0, 0, 0};
        return index < m_table->count ? ImgTableEntries(m_table) + 3 * index : black;
    }
    const ImgColorTable* m_table;
};

// One bit a pixel, most significant bit first.
struct Bits {
    explicit Bits(const ImgImage*) {}
    bool usable() const { return true; }
    void copy(BYTE* row, LONG X, const Source& source, LONG sx, LONG sy) const
    {
        bool set = (source.row(sy)[sx >> 3] & (0x80 >> (sx & 7))) != 0;
        BYTE bit = static_cast<BYTE>(0x80 >> (X & 7));
        BYTE& out = row[X >> 3];
        out = static_cast<BYTE>(set ? out | bit : out & ~bit);
    }
    template <class Divisor> void blend(BYTE*, LONG, const Source&, Split, Split, const Divisor&) const {}
};

// Four bits a pixel, the high nibble first.
struct Nibbles {
    explicit Nibbles(const ImgImage*) {}
    bool usable() const { return true; }
    void copy(BYTE* row, LONG X, const Source& source, LONG sx, LONG sy) const
    {
        BYTE in = source.row(sy)[sx >> 1];
        BYTE value = static_cast<BYTE>((sx & 1) != 0 ? in & 0x0F : in >> 4);
        BYTE& out = row[X >> 1];
        out = static_cast<BYTE>((X & 1) != 0 ? (out & 0xF0) | value : (out & 0x0F) | (value << 4));
    }
    template <class Divisor> void blend(BYTE*, LONG, const Source&, Split, Split, const Divisor&) const {}
};

// The three runs of a row: S..P checked, P+1..Q-1 unchecked, the rest up to U checked.
template <class Pixel, class Divisor, bool Bilinear>
void sampleRow(BYTE* row, const ImgImage* image, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny, LONG dnx, LONG dny,
               LONG m)
{
    const Pixel pixel(image);
    if (!pixel.usable())
        return;
    const Divisor divisor(m);
    const Source source(image);
    auto column = [&](LONG X, bool checked) {
        Split x = divisor.split(nx);
        Split y = divisor.split(ny);
        nx += dnx;
        ny += dny;
        if (checked && !source.contains(x.q, y.q))
            return;
        if (Bilinear && source.blends(x.q, y.q, checked))
            pixel.blend(row, X, source, x, y, divisor);
        else
            pixel.copy(row, X, source, x.q, y.q);
    };
    LONG X = S;
    for (; X <= P; ++X)
        column(X, true);
    for (; X < Q; ++X)
        column(X, false);
    for (; X <= U; ++X)
        column(X, true);
}

// Bilinear kernels divide by the constant when they can; the results are the same.
template <class Pixel>
void sampleRowBilinear(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny, LONG dnx,
                       LONG dny, LONG m)
{
    if (m == 16384)
        sampleRow<Pixel, UnitDivisor, true>(row, source, S, U, P, Q, nx, ny, dnx, dny, m);
    else
        sampleRow<Pixel, AnyDivisor, true>(row, source, S, U, P, Q, nx, ny, dnx, dny, m);
}

} // namespace

#define IMG_KERNEL(name, body)                                                                                        \
    void name(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny, LONG dnx, LONG dny, \
              LONG m)                                                                                                 \
    {                                                                                                                 \
        body(row, source, S, U, P, Q, nx, ny, dnx, dny, m);                                                           \
    }

IMG_KERNEL(ImgSampleRow24Bilinear, sampleRowBilinear<WholeBytes<3>>)
#if defined(__x86_64__)
// The kernel built for AVX2 as a whole, every call inlined, so that the blend of each pixel runs
// in the loop rather than as a call from code built for the baseline.
__attribute__((target("avx2"), flatten)) void sampleRow32BilinearAvx2(BYTE* row, const ImgImage* source, LONG S, LONG U,
                                                                      LONG P, LONG Q, LONG nx, LONG ny, LONG dnx,
                                                                      LONG dny, LONG m)
{
    sampleRow<QuadAvx2, AnyDivisor, true>(row, source, S, U, P, Q, nx, ny, dnx, dny, m);
}
#endif

void ImgSampleRow32BilinearAt(ImgVectorLevel level, BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q,
                              LONG nx, LONG ny, LONG dnx, LONG dny, LONG m)
{
#if defined(__x86_64__)
    if (m != 16384 && level == ImgVectorLevel::Avx2) {
        sampleRow32BilinearAvx2(row, source, S, U, P, Q, nx, ny, dnx, dny, m);
        return;
    }
#endif
    (void)level;
    sampleRowBilinear<WholeBytes<4>>(row, source, S, U, P, Q, nx, ny, dnx, dny, m);
}

void ImgSampleRow32Bilinear(BYTE* row, const ImgImage* source, LONG S, LONG U, LONG P, LONG Q, LONG nx, LONG ny,
                            LONG dnx, LONG dny, LONG m)
{
    ImgSampleRow32BilinearAt(ImgBestVectorLevel(), row, source, S, U, P, Q, nx, ny, dnx, dny, m);
}

IMG_KERNEL(ImgSampleRow8Bilinear, sampleRowBilinear<WholeBytes<1>>)
IMG_KERNEL(ImgSampleRowPaletteBilinear, sampleRowBilinear<PaletteBlend>)
IMG_KERNEL(ImgSampleRow24Nearest, (sampleRow<WholeBytes<3>, AnyDivisor, false>))
IMG_KERNEL(ImgSampleRow24NearestUnit, (sampleRow<WholeBytes<3>, UnitDivisor, false>))
IMG_KERNEL(ImgSampleRow32Nearest, (sampleRow<WholeBytes<4>, AnyDivisor, false>))
IMG_KERNEL(ImgSampleRow32NearestUnit, (sampleRow<WholeBytes<4>, UnitDivisor, false>))
IMG_KERNEL(ImgSampleRow8Nearest, (sampleRow<WholeBytes<1>, AnyDivisor, false>))
IMG_KERNEL(ImgSampleRow8NearestUnit, (sampleRow<WholeBytes<1>, UnitDivisor, false>))
IMG_KERNEL(ImgSampleRow1Nearest, (sampleRow<Bits, AnyDivisor, false>))
IMG_KERNEL(ImgSampleRow1NearestUnit, (sampleRow<Bits, UnitDivisor, false>))
IMG_KERNEL(ImgSampleRow4Nearest, (sampleRow<Nibbles, AnyDivisor, false>))
IMG_KERNEL(ImgSampleRow4NearestUnit, (sampleRow<Nibbles, UnitDivisor, false>))

#undef IMG_KERNEL

ImgTransformKernel ImgSelectTransformKernel(const ImgImage* source, LONG m, BOOL bilinear)
{
    if (source == nullptr || m == 0)
        return nullptr;
    const bool unit = m == 16384;
    const bool blend = bilinear && magnitude(m) <= static_cast<DWORD>(IMG_MAX_BILINEAR_DIVISOR);
    // A bilinear request beyond the divisor limit is refused rather than sampled otherwise.
    const bool refused = bilinear && !blend;
    switch (source->type) {
    case IMG_TYPE_RGB:
        return refused ? nullptr : blend ? ImgSampleRow24Bilinear : unit ? ImgSampleRow24NearestUnit : ImgSampleRow24Nearest;
    case IMG_TYPE_QUAD:
        return refused ? nullptr : blend ? ImgSampleRow32Bilinear : unit ? ImgSampleRow32NearestUnit : ImgSampleRow32Nearest;
    case IMG_TYPE_GREY:
        return refused ? nullptr : blend ? ImgSampleRow8Bilinear : unit ? ImgSampleRow8NearestUnit : ImgSampleRow8Nearest;
    case IMG_TYPE_BIT:
        return unit ? ImgSampleRow1NearestUnit : ImgSampleRow1Nearest;
    case IMG_TYPE_PALETTED:
        switch (source->bitsPerPixel) {
        case 8:
            return refused ? nullptr
                           : blend ? ImgSampleRowPaletteBilinear : unit ? ImgSampleRow8NearestUnit : ImgSampleRow8Nearest;
        case 4:
            return unit ? ImgSampleRow4NearestUnit : ImgSampleRow4Nearest;
        case 1:
            return unit ? ImgSampleRow1NearestUnit : ImgSampleRow1Nearest;
        default:
            return nullptr;
        }
    default:
        return nullptr;
    }
}
