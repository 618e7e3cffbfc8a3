#include "imaging/imgcolorlookup.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

// A candidate entry of a cell and its least squared distance to any colour of the cell.
struct Candidate {
    WORD index;
    int least;
};

struct ImgColorLookup {
    LONG count = 0;
    // Per cell (five high bits of c2, c1, c0): the candidate entries, empty until built.
    std::vector<std::vector<Candidate>> cells;
};

namespace {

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

// An entry can be the nearest for some colour of the cell only when its smallest distance to
// the cell does not exceed the smallest of all entries' largest distances.
std::vector<Candidate> buildCell(int cell, LONG count, const BYTE* entries)
{
    int low2 = (cell >> 10) * 8, low1 = ((cell >> 5) & 31) * 8, low0 = (cell & 31) * 8;
    std::vector<int> nearest(static_cast<size_t>(count));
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
    // Nearest to the cell first: once an entry's least distance to the cell exceeds the best
    // distance found, no later entry can be nearer.
    std::vector<WORD> candidates;
    for (LONG i = 0; i < count; ++i)
        if (nearest[static_cast<size_t>(i)] <= bound)
            candidates.push_back(static_cast<WORD>(i));
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](WORD a, WORD b) { return nearest[a] < nearest[b]; });
    std::vector<Candidate> ordered;
    for (WORD index : candidates)
        ordered.push_back({index, nearest[index]});
    return ordered;
}

} // namespace

ImgColorLookup* ImgCreateColorLookup(LONG count)
{
    if (count < 1)
        return nullptr;
    try {
        auto lookup = std::make_unique<ImgColorLookup>();
        lookup->count = count;
        lookup->cells.resize(kCellCount);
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
    for (auto& cell : lookup->cells)
        std::vector<Candidate>().swap(cell);
    return TRUE;
}

WORD ImgLookupNearestIndex(ImgColorLookup* lookup, BYTE c2, BYTE c1, BYTE c0, const BYTE* entries)
{
    if (lookup == nullptr || entries == nullptr)
        return 0;
    int cellIndex = ((c2 >> 3) << 10) | ((c1 >> 3) << 5) | (c0 >> 3);
    std::vector<Candidate>& cell = lookup->cells[static_cast<size_t>(cellIndex)];
    if (cell.empty()) {
        try {
            cell = buildCell(cellIndex, lookup->count, entries);
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    if (cell.size() == 1)
        return cell[0].index;
    WORD best = 0;
    int bestDistance = -1;
    for (const Candidate& candidate : cell) {
        if (bestDistance >= 0 && candidate.least > bestDistance)
            break;
        const BYTE* e = entries + 3 * candidate.index;
        int distance = squared(e[2] - c2) + squared(e[1] - c1) + squared(e[0] - c0);
        // The lowest index wins a tie, whatever the order of the candidates.
        if (bestDistance < 0 || distance < bestDistance || (distance == bestDistance && candidate.index < best)) {
            best = candidate.index;
            bestDistance = distance;
        }
    }
    return best;
}
