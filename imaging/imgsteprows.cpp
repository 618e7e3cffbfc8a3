// The weighted replace of rows of one byte format: every byte of pixel i moves from d toward
// the source's byte s by d + (s - d) x w[i] / 255, truncating toward zero. This is the hot loop
// of a paste through a mask plane, so it runs sixteen or thirty-two bytes at a time where the
// processor allows, each path giving the bytes of the plain loop.
#include "imaging/imaging_internal.h"
#include "imaging/imgcombine.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

void stepPortable(BYTE* d, const BYTE* s, const BYTE* w, LONG count, LONG bytes)
{
    for (LONG i = 0; i < count; ++i)
        for (LONG k = 0; k < bytes; ++k, ++d, ++s)
            *d = ImgStepToward(*s, *d, w[i]);
}

#if defined(__x86_64__)

// |s - d| x w fits 16 unsigned bits; its quotient by 255 is the high half of the product with
// 0x8081 shifted right by 7, exact for every 16-bit value. The quotient is taken from d where
// s lies below it, which truncates toward zero as the plain form does, and it never takes a
// byte past s, so the byte arithmetic cannot wrap.
inline __m128i quotient16(__m128i product)
{
    return _mm_srli_epi16(_mm_mulhi_epu16(product, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

inline __m128i step16(__m128i d, __m128i s, __m128i w)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i up = _mm_subs_epu8(s, d);
    const __m128i distance = _mm_or_si128(up, _mm_subs_epu8(d, s));
    const __m128i downward = _mm_cmpeq_epi8(up, zero);
    const __m128i low = quotient16(_mm_mullo_epi16(_mm_unpacklo_epi8(distance, zero), _mm_unpacklo_epi8(w, zero)));
    const __m128i high = quotient16(_mm_mullo_epi16(_mm_unpackhi_epi8(distance, zero), _mm_unpackhi_epi8(w, zero)));
    const __m128i q = _mm_packus_epi16(low, high);
    // (q xor -1) - (-1) is -q: the step downward.
    return _mm_add_epi8(d, _mm_sub_epi8(_mm_xor_si128(q, downward), downward));
}

inline void step16At(BYTE* d, const BYTE* s, __m128i w)
{
    auto* out = reinterpret_cast<__m128i*>(d);
    _mm_storeu_si128(out, step16(_mm_loadu_si128(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), w));
}

// n bytes, each with a weight of its own.
void stepBytesSse2(BYTE* d, const BYTE* s, const BYTE* w, LONG n)
{
    LONG i = 0;
    for (; i + 16 <= n; i += 16)
        step16At(d + i, s + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i)));
    stepPortable(d + i, s + i, w + i, n - i, 1);
}

// Four bytes a pixel: each weight byte spread over its pixel by two unpacks.
void stepQuadSse2(BYTE* d, const BYTE* s, const BYTE* w, LONG count)
{
    LONG i = 0;
    for (; i + 4 <= count; i += 4) {
        int four;
        __builtin_memcpy(&four, w + i, 4);
        __m128i spread = _mm_cvtsi32_si128(four);
        spread = _mm_unpacklo_epi8(spread, spread);
        step16At(d + 4 * i, s + 4 * i, _mm_unpacklo_epi16(spread, spread));
    }
    stepPortable(d + 4 * i, s + 4 * i, w + i, count - i, 4);
}

// Three bytes a pixel without byte shuffles: the weights are spread into a buffer first.
void stepRgbSse2(BYTE* d, const BYTE* s, const BYTE* w, LONG count)
{
    constexpr LONG kChunk = 256;
    BYTE spread[3 * kChunk];
    for (LONG first = 0; first < count; first += kChunk) {
        const LONG pixels = count - first < kChunk ? count - first : kChunk;
        for (LONG i = 0; i < pixels; ++i)
            spread[3 * i] = spread[3 * i + 1] = spread[3 * i + 2] = w[first + i];
        stepBytesSse2(d + 3 * first, s + 3 * first, spread, 3 * pixels);
    }
}

// The byte of weight each of the 48 bytes of 16 three-byte pixels takes, in three registers.
alignas(16) constexpr char kRgbSpread[3][16] = {
    {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
    {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10},
    {10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15},
};

__attribute__((target("ssse3"))) void stepRgbSsse3(BYTE* d, const BYTE* s, const BYTE* w, LONG count)
{
    const __m128i spread0 = _mm_load_si128(reinterpret_cast<const __m128i*>(kRgbSpread[0]));
    const __m128i spread1 = _mm_load_si128(reinterpret_cast<const __m128i*>(kRgbSpread[1]));
    const __m128i spread2 = _mm_load_si128(reinterpret_cast<const __m128i*>(kRgbSpread[2]));
    LONG i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i weights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i));
        BYTE* out = d + 3 * i;
        const BYTE* in = s + 3 * i;
        step16At(out, in, _mm_shuffle_epi8(weights, spread0));
        step16At(out + 16, in + 16, _mm_shuffle_epi8(weights, spread1));
        step16At(out + 32, in + 32, _mm_shuffle_epi8(weights, spread2));
    }
    stepPortable(d + 3 * i, s + 3 * i, w + i, count - i, 3);
}

// The same thirty-two bytes at a time. The unpacks and the pack work within each half of the
// register alike, so the bytes come back in their places.
__attribute__((target("avx2"))) inline __m256i quotient32(__m256i product)
{
    return _mm256_srli_epi16(_mm256_mulhi_epu16(product, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

__attribute__((target("avx2"))) inline void step32At(BYTE* d, const BYTE* s, __m256i w)
{
    auto* out = reinterpret_cast<__m256i*>(d);
    const __m256i dv = _mm256_loadu_si256(out), sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i up = _mm256_subs_epu8(sv, dv);
    const __m256i distance = _mm256_or_si256(up, _mm256_subs_epu8(dv, sv));
    const __m256i downward = _mm256_cmpeq_epi8(up, zero);
    const __m256i low =
        quotient32(_mm256_mullo_epi16(_mm256_unpacklo_epi8(distance, zero), _mm256_unpacklo_epi8(w, zero)));
    const __m256i high =
        quotient32(_mm256_mullo_epi16(_mm256_unpackhi_epi8(distance, zero), _mm256_unpackhi_epi8(w, zero)));
    const __m256i q = _mm256_packus_epi16(low, high);
    _mm256_storeu_si256(out, _mm256_add_epi8(dv, _mm256_sub_epi8(_mm256_xor_si256(q, downward), downward)));
}

// Where a mask is wholly clear or wholly set over a block of weights, the block's bytes stay as
// they are (weight 0) or take the source's (weight 255, where the step reaches s exactly): the
// edges of a shape's mask are narrow, its inside and outside wide.
enum class Weights { Clear, Set, Mixed };

__attribute__((target("avx2"))) inline Weights weightsOf(__m256i w)
{
    if (_mm256_testz_si256(w, w))
        return Weights::Clear;
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(w, _mm256_set1_epi8(-1))) == -1 ? Weights::Set : Weights::Mixed;
}

__attribute__((target("avx2"))) void stepBytesAvx2(BYTE* d, const BYTE* s, const BYTE* w, LONG n)
{
    LONG i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i));
        switch (weightsOf(weights)) {
        case Weights::Clear:
            break;
        case Weights::Set:
            std::memcpy(d + i, s + i, 32);
            break;
        case Weights::Mixed:
            step32At(d + i, s + i, weights);
            break;
        }
    }
    stepBytesSse2(d + i, s + i, w + i, n - i);
}

__attribute__((target("avx2"))) void stepQuadAvx2(BYTE* d, const BYTE* s, const BYTE* w, LONG count)
{
    LONG i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, w + i, 8);
        if (word == 0)
            continue;
        if (word == ~uint64_t{0}) {
            std::memcpy(d + 4 * i, s + 4 * i, 32);
            continue;
        }
        const __m128i eight = _mm_cvtsi64_si128(static_cast<long long>(word));
        const __m128i doubled = _mm_unpacklo_epi8(eight, eight);
        step32At(d + 4 * i, s + 4 * i,
                 _mm256_set_m128i(_mm_unpackhi_epi16(doubled, doubled), _mm_unpacklo_epi16(doubled, doubled)));
    }
    stepQuadSse2(d + 4 * i, s + 4 * i, w + i, count - i);
}

__attribute__((target("avx2"))) void stepRgbAvx2(BYTE* d, const BYTE* s, const BYTE* w, LONG count)
{
    const __m128i spread0 = _mm_load_si128(reinterpret_cast<const __m128i*>(kRgbSpread[0]));
    const __m128i spread1 = _mm_load_si128(reinterpret_cast<const __m128i*>(kRgbSpread[1]));
    const __m128i spread2 = _mm_load_si128(reinterpret_cast<const __m128i*>(kRgbSpread[2]));
    LONG i = 0;
    for (; i + 32 <= count; i += 32) {
        BYTE* out = d + 3 * i;
        const BYTE* in = s + 3 * i;
        const Weights kind = weightsOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i)));
        if (kind == Weights::Clear)
            continue;
        if (kind == Weights::Set) {
            std::memcpy(out, in, 96);
            continue;
        }
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i + 16));
        step32At(out, in, _mm256_set_m128i(_mm_shuffle_epi8(first, spread1), _mm_shuffle_epi8(first, spread0)));
        step32At(out + 32, in + 32,
                 _mm256_set_m128i(_mm_shuffle_epi8(second, spread0), _mm_shuffle_epi8(first, spread2)));
        step32At(out + 64, in + 64,
                 _mm256_set_m128i(_mm_shuffle_epi8(second, spread2), _mm_shuffle_epi8(second, spread1)));
    }
    stepRgbSsse3(d + 3 * i, s + 3 * i, w + i, count - i);
}

#endif

} // namespace

ImgVectorLevel ImgBestVectorLevel()
{
#if defined(__x86_64__)
    static const ImgVectorLevel level = __builtin_cpu_supports("avx2")    ? ImgVectorLevel::Avx2
                                        : __builtin_cpu_supports("ssse3") ? ImgVectorLevel::Ssse3
                                                                          : ImgVectorLevel::Sse2;
    return level;
#else
    return ImgVectorLevel::Portable;
#endif
}

void ImgStepRowToward(BYTE* dst, const BYTE* src, const BYTE* weight, LONG count, LONG bytes, ImgVectorLevel level)
{
    if (count <= 0)
        return;
#if defined(__x86_64__)
    if (level != ImgVectorLevel::Portable) {
        const bool avx2 = level == ImgVectorLevel::Avx2;
        switch (bytes) {
        case 1:
            (avx2 ? stepBytesAvx2 : stepBytesSse2)(dst, src, weight, count);
            return;
        case 3:
            (avx2 ? stepRgbAvx2 : level == ImgVectorLevel::Ssse3 ? stepRgbSsse3 : stepRgbSse2)(dst, src, weight, count);
            return;
        case 4:
            (avx2 ? stepQuadAvx2 : stepQuadSse2)(dst, src, weight, count);
            return;
        default:
            break;
        }
    }
#endif
    (void)level;
    stepPortable(dst, src, weight, count, bytes);
}
