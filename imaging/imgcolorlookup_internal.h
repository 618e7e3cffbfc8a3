// The inverse colour look-up's record and its find, shared by the look-up and the diffusion
// kernels, which inline the find into their row loops (the find is on the path from one pixel
// to the next). Only the files of the image engine include this.
#pragma once

#include "imaging/imgcolorlookup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Candidates are searched eight at a time: a block holds the colours and entry indices of eight
// candidates of a cell, column by column, in the order of the entries. Lanes beyond a cell's
// candidates repeat its first candidate, which changes no answer.
struct CandidateBlock {
    uint8_t c2[8], c1[8], c0[8];
    uint16_t index[8];
};

// A search key is the squared distance (at most 3 x 255 x 255) above the entry index; the
// smallest key is the answer.
constexpr int kIndexBits = 13;

// A cell's number of candidates (0 until the cell is built), where its blocks after the first
// lie in the look-up's store (a cell of one candidate keeps its index there instead), and its
// first block: one cache line, so that a find reads one line before the store.
struct alignas(64) Cell {
    uint32_t more;
    uint32_t size;
    CandidateBlock first;
};

constexpr int kImgLookupCells = 32 * 32 * 32;

struct ImgFreeDeleter {
    void operator()(void* block) const { std::free(block); }
};

// A cell for each five high bits of c2, c1, c0; blocks after a cell's first sit in one store.
struct ImgColorLookup {
    LONG count = 0;
    std::unique_ptr<Cell[], ImgFreeDeleter> cells;
    std::vector<CandidateBlock> store;
    // Room for building a cell: each entry's least distance to it, and its candidates.
    std::vector<int> nearest;
    std::vector<WORD> candidates;
    // The entries' channels c2, c1, c0 one plane after another, so that the distances to a
    // cell are formed in vector registers; taken from the entries of the first cell built
    // after the look-up was made or emptied.
    std::vector<int> planes;
};

// Builds a cell on its first use (imgcolorlookup.cpp); false when memory ran out.
bool ImgBuildLookupCell(ImgColorLookup& lookup, int cell, const BYTE* entries);

// The nearest of a cell's candidates to (c2, c1, c0), the lowest index winning a tie: each lane
// keeps its smallest key over the blocks, then the lanes are compared.
inline WORD ImgSearchBlocksPortable(const CandidateBlock* first, const CandidateBlock* more, size_t moreBlocks, int c2, int c1,
                          int c0)
{
    using Lanes = int32_t __attribute__((vector_size(32)));
    using Column = uint8_t __attribute__((vector_size(8)));
    using IndexColumn = uint16_t __attribute__((vector_size(16)));
    Lanes best = Lanes{} + INT32_MAX;
    const CandidateBlock* block = first;
    for (size_t i = 0;; ++i) {
        Column colour2, colour1, colour0;
        IndexColumn indices;
        std::memcpy(&colour2, block->c2, sizeof colour2);
        std::memcpy(&colour1, block->c1, sizeof colour1);
        std::memcpy(&colour0, block->c0, sizeof colour0);
        std::memcpy(&indices, block->index, sizeof indices);
        Lanes d2 = __builtin_convertvector(colour2, Lanes) - c2;
        Lanes d1 = __builtin_convertvector(colour1, Lanes) - c1;
        Lanes d0 = __builtin_convertvector(colour0, Lanes) - c0;
        Lanes distance = d2 * d2 + d1 * d1 + d0 * d0;
        Lanes key = distance << kIndexBits | __builtin_convertvector(indices, Lanes);
        best = key < best ? key : best;
        if (i == moreBlocks)
            break;
        block = more + i;
    }
    using Half = int32_t __attribute__((vector_size(16)));
    Half low = {best[0], best[1], best[2], best[3]}, high = {best[4], best[5], best[6], best[7]};
    Half m = low < high ? low : high;
    Half swapped = {m[2], m[3], m[0], m[1]};
    m = m < swapped ? m : swapped;
    int32_t key = std::min(m[0], m[1]);
    return static_cast<WORD>(key & ((1 << kIndexBits) - 1));
}

#if defined(__x86_64__)
// The same with AVX2: eight columns widened and searched by whole-register steps.
__attribute__((target("avx2"))) inline WORD ImgSearchBlocksAvx2(const CandidateBlock* first, const CandidateBlock* more,
                                                      size_t moreBlocks, int c2, int c1, int c0)
{
    const __m256i x2 = _mm256_set1_epi32(c2), x1 = _mm256_set1_epi32(c1), x0 = _mm256_set1_epi32(c0);
    __m256i best = _mm256_set1_epi32(INT32_MAX);
    const CandidateBlock* block = first;
    for (size_t i = 0;; ++i) {
        __m256i d2 = _mm256_sub_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(block->c2))), x2);
        __m256i d1 = _mm256_sub_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(block->c1))), x1);
        __m256i d0 = _mm256_sub_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(block->c0))), x0);
        __m256i distance = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(d2, d2), _mm256_mullo_epi32(d1, d1)),
                                            _mm256_mullo_epi32(d0, d0));
        __m256i indices = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block->index)));
        __m256i key = _mm256_or_si256(_mm256_slli_epi32(distance, kIndexBits), indices);
        best = _mm256_min_epi32(best, key);
        if (i == moreBlocks)
            break;
        block = more + i;
    }
    __m128i m = _mm_min_epi32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<WORD>(_mm_cvtsi128_si32(m) & ((1 << kIndexBits) - 1));
}
#endif

#if defined(__x86_64__)
// The squared distances of a block's eight candidates to a colour whose channels c2, c1, c0
// fill the 16-bit lanes of x2, x1, x0, in 16-bit lanes, which are quicker from one pixel to the
// next than 32-bit ones; the squares saturate at 65535.
__attribute__((target("avx2"))) inline __m128i ImgBlockSums16(const CandidateBlock* block, __m128i x2, __m128i x1,
                                                              __m128i x0)
{
    const __m128i d2 = _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(block->c2))), x2);
    const __m128i d1 = _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(block->c1))), x1);
    const __m128i d0 = _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(block->c0))), x0);
    return _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(d2, d2), _mm_mullo_epi16(d1, d1)), _mm_mullo_epi16(d0, d0));
}

__attribute__((target("avx2"))) inline __m128i ImgBlockSums16(const CandidateBlock* block, int c2, int c1, int c0)
{
    return ImgBlockSums16(block, _mm_set1_epi16(static_cast<short>(c2)), _mm_set1_epi16(static_cast<short>(c1)),
                          _mm_set1_epi16(static_cast<short>(c0)));
}

// A block's c2 and c1 columns (bytes 0-7 and 8-15), and its c0 column (bytes 0-7).
__attribute__((target("avx2"))) inline __m128i ImgColumnsC2C1(const CandidateBlock& block)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.c2));
}

__attribute__((target("avx2"))) inline __m128i ImgColumnC0(const CandidateBlock& block)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(block.c0));
}

// The channels c0, c1, c2 in 16-bit lanes 0-2 (the other lanes 0) of the candidate in the lane
// that a search's minimum position names (byte 2 of best), from the block's columns.
__attribute__((target("avx2"))) inline __m128i ImgPickLaneEntry(__m128i best, __m128i c2c1, __m128i c0)
{
    const char z = static_cast<char>(0x80); // a shuffle lane that reads as 0, lane added or not
    const __m128i lane = _mm_shuffle_epi8(best, _mm_set1_epi8(2));
    const __m128i fromC0 = _mm_setr_epi8(0, z, z, z, z, z, z, z, z, z, z, z, z, z, z, z);
    const __m128i fromC2C1 = _mm_setr_epi8(z, z, 8, z, 0, z, z, z, z, z, z, z, z, z, z, z);
    return _mm_or_si128(_mm_shuffle_epi8(c0, _mm_add_epi8(lane, fromC0)),
                        _mm_shuffle_epi8(c2c1, _mm_add_epi8(lane, fromC2C1)));
}

// The lane of the nearest of one block's candidates: the lowest lane of the smallest sum wins,
// as the lowest index does. -1 when that sum saturated (the nearest lies too far for 16 bits);
// the caller then searches in 32 bits.
__attribute__((target("avx2"))) inline int ImgSearchBlockLane16(const CandidateBlock* block, int c2, int c1, int c0)
{
    const int found = _mm_cvtsi128_si32(_mm_minpos_epu16(ImgBlockSums16(block, c2, c1, c0)));
    return (found & 0xFFFF) == 0xFFFF ? -1 : (found >> 16) & 7;
}

// The same over two blocks, the first's lanes 0-7 and the second's 8-15: the first wins a tie,
// its candidates coming first in the entries' order.
__attribute__((target("avx2"))) inline int ImgSearchTwoBlocksLane16(const CandidateBlock* first,
                                                                    const CandidateBlock* second, int c2, int c1,
                                                                    int c0)
{
    const int a = _mm_cvtsi128_si32(_mm_minpos_epu16(ImgBlockSums16(first, c2, c1, c0)));
    const int b = _mm_cvtsi128_si32(_mm_minpos_epu16(ImgBlockSums16(second, c2, c1, c0)));
    const int found = (a & 0xFFFF) <= (b & 0xFFFF) ? a : b + (8 << 16);
    return (found & 0xFFFF) == 0xFFFF ? -1 : (found >> 16) & 15;
}
#endif

// The nearest entry to (c2, c1, c0); Avx2 picks the search (the caller checks the processor
// once). 0 when the cell cannot be built.
template <bool Avx2>
inline WORD ImgFindNearest(ImgColorLookup* lookup, BYTE c2, BYTE c1, BYTE c0, const BYTE* entries)
{
    const size_t cellIndex = static_cast<size_t>(((c2 >> 3) << 10) | ((c1 >> 3) << 5) | (c0 >> 3));
    const Cell& cell = lookup->cells[cellIndex];
    if (cell.size == 0 && !ImgBuildLookupCell(*lookup, static_cast<int>(cellIndex), entries))
        return 0;
    if (cell.size == 1)
        return static_cast<WORD>(cell.more);
    const CandidateBlock* more = lookup->store.data() + cell.more;
    const size_t moreBlocks = (cell.size - 1) / 8;
#if defined(__x86_64__)
    if constexpr (Avx2)
        return ImgSearchBlocksAvx2(&cell.first, more, moreBlocks, c2, c1, c0);
#endif
    return ImgSearchBlocksPortable(&cell.first, more, moreBlocks, c2, c1, c0);
}

// The same, with the entry's three bytes in colour (byte 0 first). With AVX2 a cell of one to
// sixteen candidates is searched in 16-bit lanes (one candidate too: a branch less on the way
// is quicker than the search it saves), and the entry's bytes are read from the lane beside its
// index rather than after it.
template <bool Avx2>
inline WORD ImgFindNearestEntry(ImgColorLookup* lookup, BYTE c2, BYTE c1, BYTE c0, const BYTE* entries, int* colour)
{
#if defined(__x86_64__)
    if constexpr (Avx2) {
        const Cell& cell = lookup->cells[((c2 >> 3) << 10) | ((c1 >> 3) << 5) | (c0 >> 3)];
        if (cell.size - 1 < 8) {
            const int lane = ImgSearchBlockLane16(&cell.first, c2, c1, c0);
            if (lane >= 0) {
                colour[0] = cell.first.c0[lane];
                colour[1] = cell.first.c1[lane];
                colour[2] = cell.first.c2[lane];
                return cell.first.index[lane];
            }
        } else if (cell.size - 1 < 16) {
            const CandidateBlock* second = lookup->store.data() + cell.more;
            const int lane = ImgSearchTwoBlocksLane16(&cell.first, second, c2, c1, c0);
            if (lane >= 0) {
                const CandidateBlock* block = lane < 8 ? &cell.first : second;
                colour[0] = block->c0[lane & 7];
                colour[1] = block->c1[lane & 7];
                colour[2] = block->c2[lane & 7];
                return block->index[lane & 7];
            }
        }
    }
#endif
    const WORD index = ImgFindNearest<Avx2>(lookup, c2, c1, c0, entries);
    const BYTE* e = entries + 3 * index;
    colour[0] = e[0];
    colour[1] = e[1];
    colour[2] = e[2];
    return index;
}

// Whether the processor runs the AVX2 search.
inline bool ImgLookupHasAvx2()
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
#else
    return false;
#endif
}
