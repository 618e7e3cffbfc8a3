// The font recorder's stems: the near-vertical and near-horizontal edges of each contour,
// paired across the ink into stems whose coordinates become a glyph's control values.

#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cstdlib>

namespace recorder {
namespace {

constexpr size_t kMaxGroup = 10;   // edges kept per side of a stem search round
constexpr size_t kListRoom = 19;   // a pair is added only while fewer values are listed
static_assert(kListRoom + 1 == ControlList::kCapacity, "a control list holds the last pair added");

typedef StemEdge Edge;

// At most N edges, in the order added; those beyond are left out.
template <size_t N>
struct EdgeGroup {
    Edge at[N];
    size_t count = 0;
    Edge* begin() { return at; }
    Edge* end() { return at + count; }
    const Edge* begin() const { return at; }
    const Edge* end() const { return at + count; }
    bool full() const { return count == N; }
    void add(const Edge& e)
    {
        if (!full())
            at[count++] = e;
    }
};

struct Axis {
    bool vertical;
    uint16_t in;
    uint16_t out;
    uint16_t delimiter;
    int32_t across(const RecPoint& p) const { return vertical ? p.x : p.y; }
    int32_t along(const RecPoint& p) const { return vertical ? p.y : p.x; }
};

const Axis kVertical = {true, kInVertical, kOutVertical,
                        static_cast<uint16_t>(kInHorizontal | kOutHorizontal | kClassMask)};
const Axis kHorizontal = {false, kInHorizontal, kOutHorizontal,
                          static_cast<uint16_t>(kInVertical | kOutVertical | kClassMask)};

// The on-curve points of a contour against its drawing direction, from the one at index
// `from` on, wrapping around.
class BackwardOnCurve {
public:
    explicit BackwardOnCurve(const Contour& contour) : m_contour(contour) {}
    // The first on-curve point whose flags meet the mask; false when there is none.
    bool first(uint16_t mask, size_t* at) const
    {
        for (size_t i = m_contour.size(); i-- > 0;)
            if (!m_contour[i].control && (m_contour[i].flags & mask)) {
                *at = i;
                return true;
            }
        return false;
    }
    size_t next(size_t at) const
    {
        do
            at = (at + m_contour.size() - 1) % m_contour.size();
        while (m_contour[at].control);
        return at;
    }
    RecPoint operator[](size_t at) const { return m_contour[at]; }

private:
    const Contour& m_contour;
};

constexpr size_t kMaxEdges = 24; // per contour and axis

// The edges of one contour along an axis, visiting its on-curve points against the drawing
// direction: each edge runs between delimiters (corners or points heading across the axis).
// They are written to `edges` when it is given; their number either way.
size_t collectEdges(const Contour& contour, const Axis& axis, Edge* edges)
{
    const BackwardOnCurve points(contour);
    size_t first = 0;
    if (!points.first(axis.delimiter, &first))
        return 0;
    size_t count = 0;
    int32_t extentStart = axis.along(points[first]);
    bool open = false;
    Edge edge = {};
    auto full = [&count]() { return count == kMaxEdges; };
    auto record = [&]() {
        if (!full()) {
            if (edges)
                edges[count] = edge;
            ++count;
        }
        open = false;
    };
    auto visit = [&](const RecPoint& p) {
        if (open && axis.across(p) != edge.coordinate) {
            edge.end = (edge.end + axis.along(p)) / 2;
            extentStart = edge.end;
            record();
        }
        if (!open) {
            edge = {axis.across(p), axis.along(p), extentStart, 0, (p.flags & kEventExtremum) != 0, false};
            open = true;
        }
        edge.end = axis.along(p);
    };
    size_t i = first;
    do {
        if (points[i].flags & axis.in)
            visit(points[i]);
        i = points.next(i);
        const RecPoint& q = points[i];
        if (q.flags & axis.out)
            visit(q);
        if (q.flags & axis.delimiter) {
            if (open) {
                edge.end = axis.along(q);
                record();
            }
            extentStart = axis.along(q);
        }
    } while (i != first && !full());
    return count;
}

// Sorts a contour's edges by coordinate where they lie, edges of one coordinate keeping their
// order (there are at most 24: an insertion sort, which takes no memory).
void sortByCoordinate(Edge* edges, size_t count)
{
    for (size_t i = 1; i < count; ++i) {
        const Edge edge = edges[i];
        size_t j = i;
        for (; j > 0 && edge.coordinate < edges[j - 1].coordinate; --j)
            edges[j] = edges[j - 1];
        edges[j] = edge;
    }
}

// A contour's edges among those of a stem search: where they start, how many there are and how
// many have been taken.
struct EdgeList {
    Even<uint32_t> first;
    uint16_t count;
    uint16_t taken;
};

// The edges of a set's contours in increasing coordinate: each contour's smallest remaining
// edge competes, the first contour in the set's order winning ties.
class EdgeMerge {
public:
    EdgeMerge(const Edge* edges, EdgeList* lists, size_t count) : m_edges(edges), m_lists(lists), m_count(count) {}
    // The next edge, nullptr when all are taken.
    const Edge* peek() const
    {
        const EdgeList* list = smallest();
        return list ? &m_edges[list->first + list->taken] : nullptr;
    }
    void pop()
    {
        if (EdgeList* list = smallest())
            ++list->taken;
    }

private:
    EdgeList* smallest() const
    {
        EdgeList* best = nullptr;
        for (size_t k = 0; k < m_count; ++k) {
            EdgeList& list = m_lists[k];
            if (list.taken < list.count &&
                (!best || m_edges[list.first + list.taken].coordinate < m_edges[best->first + best->taken].coordinate))
                best = &list;
        }
        return best;
    }

    const Edge* m_edges;
    EdgeList* m_lists;
    size_t m_count;
};

static_assert(alignof(EdgeList) <= 2 && alignof(Edge) <= 2 && sizeof(EdgeList) % 2 == 0 && sizeof(Edge) % 2 == 0,
              "edges and their lists lie on even boundaries one after another");

// The score of a stem from coordinate a to b: how far the edges there overlap, less a quarter
// of the stem's width; edges opened at extrema count only as far as they face each other.
int64_t pairScore(const EdgeGroup<kMaxGroup>& lows, int32_t a, const EdgeGroup<kMaxGroup>& highs, int32_t b)
{
    int64_t score = 0;
    for (const Edge& r : lows) {
        if (r.coordinate != a)
            continue;
        for (const Edge& s : highs) {
            if (s.coordinate != b)
                continue;
            int64_t h = int64_t{std::min(r.end, s.end)} - ((b - a) >> 2) - std::max(r.start, s.start);
            if (h <= 0)
                continue;
            if (r.extremum && s.extremum)
                h -= std::abs(r.opened - s.opened);
            else if (r.extremum || s.extremum)
                h /= 2;
            if (h > 0)
                score += h;
        }
    }
    return score;
}

// What a stem search leaves: the first low edge and the last high edge of its last round.
struct SearchEnds {
    bool haveLow = false;
    bool haveHigh = false;
    int32_t firstLow = 0;
    int32_t lastHigh = 0;
};

// The stems of one axis over the chosen contours, in increasing coordinate: 0, or kFrNoMemory
// when their edges found no room.
int searchStems(const OrderedContours& set, const ContourRange& which, const Axis& axis, int32_t onePercent,
                WorkingRoom* room, ControlList* list, SearchEnds* found)
{
    size_t total = 0;
    for (size_t c : which)
        total += collectEdges(set.contour(c), axis, nullptr);
    auto* lists = static_cast<EdgeList*>(room->Take(which.size() * sizeof(EdgeList) + total * sizeof(Edge)));
    if (!lists)
        return kFrNoMemory;
    auto* all = reinterpret_cast<Edge*>(lists + which.size());
    size_t k = 0;
    total = 0;
    for (size_t c : which) {
        EdgeList& own = lists[k++];
        Edge* edges = all + total;
        own = {static_cast<uint32_t>(total), static_cast<uint16_t>(collectEdges(set.contour(c), axis, edges)), 0};
        total += own.count;
        const bool outer = set.outer(c);
        const bool clockwise = !outer; // holes are written clockwise
        for (Edge* e = edges; e != edges + own.count; ++e) {
            e->lower = (((e->start < e->end) != outer) != clockwise) != axis.vertical;
            if (e->start > e->end) {
                const int32_t start = e->start;
                e->start = e->end.get();
                e->end = start;
            }
        }
        sortByCoordinate(edges, own.count);
    }
    EdgeMerge edges(all, lists, which.size());
    while (edges.peek() && !edges.peek()->lower)
        edges.pop(); // nothing bounds ink from below yet
    EdgeGroup<kMaxGroup> retained;
    SearchEnds& ends = *found;
    while (edges.peek()) {
        EdgeGroup<kMaxGroup> round;
        for (; edges.peek() && edges.peek()->lower; edges.pop())
            round.add(*edges.peek());
        EdgeGroup<kMaxGroup> lows = retained;
        for (const Edge& e : round)
            lows.add(e);
        EdgeGroup<kMaxGroup> highs;
        for (; edges.peek() && !edges.peek()->lower; edges.pop())
            highs.add(*edges.peek());
        ends.haveLow = true;
        ends.firstLow = lows.at[0].coordinate;
        if (highs.count > 0) {
            ends.haveHigh = true;
            ends.lastHigh = highs.at[highs.count - 1].coordinate;
        }
        int64_t best = 0;
        int32_t bestA = 0;
        int32_t bestB = 0;
        for (const Edge& r : lows)
            for (const Edge& s : highs) {
                if (int64_t{s.coordinate} - r.coordinate < onePercent)
                    continue;
                const int64_t score = pairScore(lows, r.coordinate, highs, s.coordinate);
                if (score > best) {
                    best = score;
                    bestA = r.coordinate;
                    bestB = s.coordinate;
                }
            }
        if (best > 0) {
            if (list->size() < kListRoom)
                list->Append(bestA, bestB);
            retained.count = 0;
        } else {
            retained = round;
        }
    }
    room->GiveBack();
    return kFrOk;
}

} // namespace

int FindStems(const OrderedContours& set, const ContourRange& which, int32_t onePercent, int32_t baselineLimit,
              WorkingRoom* room, ControlLists* stems)
{
    *stems = ControlLists();
    SearchEnds ends;
    const int across = searchStems(set, which, kHorizontal, onePercent, room, &stems->ys, &ends);
    if (across != kFrOk)
        return across;
    // The glyph's top and bottom edges complete the y list.
    ControlList& ys = stems->ys;
    if (ends.haveHigh) {
        const int32_t c = ends.lastHigh;
        if ((ys.empty() || ys.back() < c) && c > 0 && ys.size() < kListRoom)
            ys.Append(c, c);
    }
    if (ends.haveLow) {
        const int32_t c = ends.firstLow;
        if ((ys.empty() || c < ys.front()) && c <= baselineLimit && ys.size() < kListRoom)
            ys.Prepend(c, c);
    }
    SearchEnds upright;
    return searchStems(set, which, kVertical, onePercent, room, &stems->xs, &upright);
}

} // namespace recorder
