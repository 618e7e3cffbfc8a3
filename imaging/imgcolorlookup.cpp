#include "imaging/imgcolorlookup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Candidates are searched eight at a time: a block holds the colours and entry indices of eight
// candidates of a cell, column by column, in the order of the entries. Lanes beyond a cell's
// candidates repeat its first candidate, which changes no answer.
struct alignas(64) CandidateBlock {
    int16_t c2[8], c1[8], c0[8];
    uint16_t index[8];
};

// A search key is the squared distance (at most 3 x 255 x 255) above the entry index; the
// smallest key is the answer.
constexpr int kIndexBits = 13;

// A cell's number of candidates (0 until the cell is built) and where its blocks after the
// first lie in the look-up's store; a cell of one candidate keeps its index in place of them.
struct CellSpan {
    uint32_t more;
    uint32_t size;
};

constexpr int kCellCount = 32 * 32 * 32;

int squared(int value)
{
    return value * value;
}

// Smallest and largest squared distance from a component value to the 8 levels of a cell.
void cellDistances(int value, int low, int& nearest, int& farthest)
{
    int high = low + 7;
    nearest = value < low ? squared(low - value) : value > high ? squared(value - high) : 0;
    farthest = std::max(squared(value - low), squared(value - high));
}

} // namespace

// Per cell (five high bits of c2, c1, c0) its span and its first block side by side in two
// tables, so that a find reads both at once; further blocks sit in one store.
struct ImgColorLookup {
    LONG count = 0;
    std::vector<CellSpan> cells;
    std::unique_ptr<CandidateBlock[]> firstBlocks;
    std::vector<CandidateBlock> store;
    // Room for building a cell: each entry's least distance to it, and its candidates.
    std::vector<int> nearest;
    std::vector<WORD> candidates;
};

namespace {

void fillBlock(CandidateBlock& block, const WORD* candidates, size_t n, const BYTE* entries)
{
    for (size_t lane = 0; lane < 8; ++lane) {
        const WORD index = candidates[lane < n ? lane : 0];
        const BYTE* e = entries + 3 * index;
        block.c2[lane] = e[2];
        block.c1[lane] = e[1];
        block.c0[lane] = e[0];
        block.index[lane] = index;
    }
}

// An entry can be the nearest for some colour of the cell only when its smallest distance to
// the cell does not exceed the smallest of all entries' largest distances.
void addCell(ImgColorLookup& lookup, int cell, const BYTE* entries)
{
    const LONG count = lookup.count;
    int low2 = (cell >> 10) * 8, low1 = ((cell >> 5) & 31) * 8, low0 = (cell & 31) * 8;
    std::vector<int>& nearest = lookup.nearest;
    nearest.resize(static_cast<size_t>(count));
    int bound = -1;
    for (LONG i = 0; i < count; ++i) {
        const BYTE* e = entries + 3 * i;
        int n2, f2, n1, f1, n0, f0;
        cellDistances(e[2], low2, n2, f2);
        cellDistances(e[1], low1, n1, f1);
        cellDistances(e[0], low0, n0, f0);
        nearest[static_cast<size_t>(i)] = n2 + n1 + n0;
        int farthest = f2 + f1 + f0;
        if (bound < 0 || farthest < bound)
            bound = farthest;
    }
    std::vector<WORD>& candidates = lookup.candidates;
    candidates.clear();
    for (LONG i = 0; i < count; ++i)
        if (nearest[static_cast<size_t>(i)] <= bound)
            candidates.push_back(static_cast<WORD>(i));
    const size_t n = candidates.size();
    const auto more = static_cast<uint32_t>(lookup.store.size());
    for (size_t i = 8; i < n; i += 8) {
        lookup.store.emplace_back();
        fillBlock(lookup.store.back(), candidates.data() + i, n - i, entries);
    }
    fillBlock(lookup.firstBlocks[static_cast<size_t>(cell)], candidates.data(), n, entries);
    lookup.cells[static_cast<size_t>(cell)] = {n == 1 ? candidates[0] : more, static_cast<uint32_t>(n)};
}

// Builds a cell on its first use, away from the finds' path; false when memory ran out (the
// store only grows, and the cell stays unbuilt).
[[gnu::noinline]] bool buildCell(ImgColorLookup& lookup, int cell, const BYTE* entries)
{
    try {
        addCell(lookup, cell, entries);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The nearest of a cell's candidates to (c2, c1, c0), the lowest index winning a tie: each lane
// keeps its smallest key over the blocks, then the lanes are compared.
WORD searchBlocksPortable(const CandidateBlock* first, const CandidateBlock* more, size_t moreBlocks, int c2, int c1,
                          int c0)
{
    using Lanes = int32_t __attribute__((vector_size(32)));
    using Column = int16_t __attribute__((vector_size(16)));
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
__attribute__((target("avx2"))) WORD searchBlocksAvx2(const CandidateBlock* first, const CandidateBlock* more,
                                                      size_t moreBlocks, int c2, int c1, int c0)
{
    auto column = [](const void* values) { return _mm_loadu_si128(static_cast<const __m128i*>(values)); };
    const __m256i x2 = _mm256_set1_epi32(c2), x1 = _mm256_set1_epi32(c1), x0 = _mm256_set1_epi32(c0);
    __m256i best = _mm256_set1_epi32(INT32_MAX);
    const CandidateBlock* block = first;
    for (size_t i = 0;; ++i) {
        __m256i d2 = _mm256_sub_epi32(_mm256_cvtepi16_epi32(column(block->c2)), x2);
        __m256i d1 = _mm256_sub_epi32(_mm256_cvtepi16_epi32(column(block->c1)), x1);
        __m256i d0 = _mm256_sub_epi32(_mm256_cvtepi16_epi32(column(block->c0)), x0);
        __m256i distance = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(d2, d2), _mm256_mullo_epi32(d1, d1)),
                                            _mm256_mullo_epi32(d0, d0));
        __m256i key =
            _mm256_or_si256(_mm256_slli_epi32(distance, kIndexBits), _mm256_cvtepu16_epi32(column(block->index)));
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

// The search the processor runs best.
WORD searchBlocks(const CandidateBlock* first, const CandidateBlock* more, size_t moreBlocks, int c2, int c1, int c0)
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return searchBlocksAvx2(first, more, moreBlocks, c2, c1, c0);
#endif
    return searchBlocksPortable(first, more, moreBlocks, c2, c1, c0);
}

} // namespace

ImgColorLookup* ImgCreateColorLookup(LONG count)
{
    if (count < 1 || count > (1 << kIndexBits))
        return nullptr;
    try {
        auto lookup = std::make_unique<ImgColorLookup>();
        lookup->count = count;
        lookup->cells.assign(kCellCount, CellSpan{0, 0});
        lookup->firstBlocks.reset(new CandidateBlock[kCellCount]);
        return lookup.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void ImgDestroyColorLookup(ImgColorLookup* lookup)
{
    delete lookup;
}

BOOL ImgResetColorLookupCache(ImgColorLookup* lookup)
{
    if (lookup == nullptr)
        return FALSE;
    std::fill(lookup->cells.begin(), lookup->cells.end(), CellSpan{0, 0});
    std::vector<CandidateBlock>().swap(lookup->store);
    return TRUE;
}

WORD ImgLookupNearestIndex(ImgColorLookup* lookup, BYTE c2, BYTE c1, BYTE c0, const BYTE* entries)
{
    if (lookup == nullptr || entries == nullptr)
        return 0;
    const size_t cellIndex = static_cast<size_t>(((c2 >> 3) << 10) | ((c1 >> 3) << 5) | (c0 >> 3));
    const CellSpan& cell = lookup->cells[cellIndex];
    if (cell.size == 0 && !buildCell(*lookup, static_cast<int>(cellIndex), entries))
        return 0;
    if (cell.size == 1)
        return static_cast<WORD>(cell.more);
    return searchBlocks(&lookup->firstBlocks[cellIndex], lookup->store.data() + cell.more, (cell.size - 1) / 8, c2,
                        c1, c0);
}
