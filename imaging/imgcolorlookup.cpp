#include "imaging/imgcolorlookup_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace {

int squared(int value)
{
    return value * value;
}

// Smallest and largest squared distance from a component value to the 8 levels of a cell
// from low, written without branches so that the loop over the entries runs in vectors.
void cellDistances(int value, int low, int& nearest, int& farthest)
{
    const int high = low + 7;
    nearest = squared(std::max(std::max(low - value, value - high), 0));
    farthest = squared(std::max(value - low, high - value));
}

} // namespace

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

// Cells of more than eight candidates cost the diffusion a second block and a branch it cannot
// foresee, and most of their candidates are beaten everywhere in the cell by another one. Entry
// i is never the answer in the cell when some entry j is nearer at every colour of it, or as
// near with a lower index: d(p, i) - d(p, j) = (ei - ej)(ei + ej - 2p) summed over the channels
// is linear in p, so its least value over the cell lies at the corner taken channel by channel.
// Compared only up to a bound, the cost growing with the square of the candidates.
constexpr size_t kMostCandidatesCompared = 64;

void dropBeatenCandidates(std::vector<WORD>& candidates, const int* const* planes, const int* lows)
{
    auto beats = [&](WORD j, WORD i) {
        int margin = 0;
        for (int c = 0; c < 3; ++c) {
            const int ei = planes[c][i], ej = planes[c][j];
            margin += (ei - ej) * (ei + ej - 2 * (lows[c] + (ei > ej ? 7 : 0)));
        }
        return margin > 0 || (margin == 0 && j < i);
    };
    WORD kept[kMostCandidatesCompared];
    size_t count = 0;
    for (WORD i : candidates)
        if (std::none_of(candidates.begin(), candidates.end(), [&](WORD j) { return j != i && beats(j, i); }))
            kept[count++] = i;
    candidates.assign(kept, kept + count);
}

// An entry can be the nearest for some colour of the cell only when its smallest distance to
// the cell does not exceed the smallest of all entries' largest distances. Also built for AVX2,
// chosen when the program loads, since a diffusion builds most of the cells.
__attribute__((target_clones("avx2", "default"))) void addCell(ImgColorLookup& lookup, int cell, const BYTE* entries)
{
    const LONG count = lookup.count;
    const size_t n = static_cast<size_t>(count);
    if (lookup.planes.empty()) {
        lookup.planes.resize(3 * n);
        for (size_t i = 0; i < n; ++i)
            for (size_t c = 0; c < 3; ++c)
                lookup.planes[c * n + i] = entries[3 * i + 2 - c];
    }
    const int* p2 = lookup.planes.data();
    const int* p1 = p2 + n;
    const int* p0 = p1 + n;
    int low2 = (cell >> 10) * 8, low1 = ((cell >> 5) & 31) * 8, low0 = (cell & 31) * 8;
    std::vector<int>& nearest = lookup.nearest;
    nearest.resize(n);
    int bound = INT32_MAX;
    for (size_t i = 0; i < n; ++i) {
        int n2, f2, n1, f1, n0, f0;
        cellDistances(p2[i], low2, n2, f2);
        cellDistances(p1[i], low1, n1, f1);
        cellDistances(p0[i], low0, n0, f0);
        nearest[i] = n2 + n1 + n0;
        bound = std::min(bound, f2 + f1 + f0);
    }
    std::vector<WORD>& candidates = lookup.candidates;
    candidates.clear();
    for (size_t i = 0; i < n; ++i)
        if (nearest[i] <= bound)
            candidates.push_back(static_cast<WORD>(i));
    if (candidates.size() > 8 && candidates.size() <= kMostCandidatesCompared) {
        const int* planes[3] = {p2, p1, p0};
        const int lows[3] = {low2, low1, low0};
        dropBeatenCandidates(candidates, planes, lows);
    }
    const size_t found = candidates.size();
    const auto more = static_cast<uint32_t>(lookup.store.size());
    for (size_t i = 8; i < found; i += 8) {
        lookup.store.emplace_back();
        fillBlock(lookup.store.back(), candidates.data() + i, found - i, entries);
    }
    Cell& built = lookup.cells[static_cast<size_t>(cell)];
    fillBlock(built.first, candidates.data(), found, entries);
    built.more = found == 1 ? candidates[0] : more;
    built.size = static_cast<uint32_t>(found);
}

} // namespace

// Away from the finds' path: the store only grows, and a cell that fails stays unbuilt.
[[gnu::noinline]] bool ImgBuildLookupCell(ImgColorLookup& lookup, int cell, const BYTE* entries)
{
    try {
        addCell(lookup, cell, entries);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

namespace {

void clearCells(ImgColorLookup& lookup)
{
    for (size_t i = 0; i < static_cast<size_t>(kImgLookupCells); ++i)
        lookup.cells[i].size = 0;
}

} // namespace

namespace {

// The cell table is the size of one large page (2 MB) and is aligned to one, so that the system
// can map it with a single entry of the address cache: the finds of a diffusion jump about it.
Cell* makeCells()
{
    constexpr size_t bytes = sizeof(Cell) * kImgLookupCells;
    void* block = std::aligned_alloc(bytes, bytes);
    if (block != nullptr)
        madvise(block, bytes, MADV_HUGEPAGE);
    return static_cast<Cell*>(block);
}

} // namespace

ImgColorLookup* ImgCreateColorLookup(LONG count)
{
    if (count < 1 || count > (1 << kIndexBits))
        return nullptr;
    try {
        auto lookup = std::make_unique<ImgColorLookup>();
        lookup->count = count;
        lookup->cells.reset(makeCells());
        if (!lookup->cells)
            return nullptr;
        clearCells(*lookup);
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
    clearCells(*lookup);
    std::vector<CandidateBlock>().swap(lookup->store);
    lookup->planes.clear();
    return TRUE;
}

WORD ImgLookupNearestIndex(ImgColorLookup* lookup, BYTE c2, BYTE c1, BYTE c0, const BYTE* entries)
{
    if (lookup == nullptr || entries == nullptr)
        return 0;
    return ImgLookupHasAvx2() ? ImgFindNearest<true>(lookup, c2, c1, c0, entries)
                              : ImgFindNearest<false>(lookup, c2, c1, c0, entries);
}
