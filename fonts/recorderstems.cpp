// The font recorder's stems: the near-vertical and near-horizontal edges of each contour,
// paired across the ink into stems whose coordinates become a glyph's control values.

#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cstdlib>

namespace recorder {
namespace {

constexpr size_t kMaxEdges = 24;   // per contour and axis
constexpr size_t kMaxGroup = 10;   // edges kept per side of a stem search round
constexpr size_t kListRoom = 19;   // a pair is added only while fewer values are listed
static_assert(kListRoom + 1 == ControlList::kCapacity, "a control list holds the last pair added");

struct Edge {
    int32_t coordinate; // x of a vertical edge, y of a horizontal one
    int32_t opened;     // the position along the edge where it was opened
    int32_t start;      // its extent along the edge
    int32_t end;
    bool extremum;      // opened at an extremum
    bool lower;         // it bounds the ink from the lower or left side
};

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

// The edges of one contour along an axis, visiting its on-curve points against the drawing
// direction: each edge runs between delimiters (corners or points heading across the axis).
EdgeGroup<kMaxEdges> collectEdges(const Contour& contour, const Axis& axis)
{
    std::vector<const RecPoint*> points;
    for (auto p = contour.rbegin(); p != contour.rend(); ++p)
        if (!p->control)
            points.push_back(&*p);
    EdgeGroup<kMaxEdges> edges;
    const size_t n = points.size();
    size_t first = 0;
    while (first < n && !(points[first]->flags & axis.delimiter))
        ++first;
    if (first == n)
        return edges;
    int32_t extentStart = axis.along(*points[first]);
    bool open = false;
    Edge edge = {};
    auto record = [&]() {
        edges.add(edge);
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
        if (points[i]->flags & axis.in)
            visit(*points[i]);
        i = (i + 1) % n;
        const RecPoint& q = *points[i];
        if (q.flags & axis.out)
            visit(q);
        if (q.flags & axis.delimiter) {
            if (open) {
                edge.end = axis.along(q);
                record();
            }
            extentStart = axis.along(q);
        }
    } while (i != first && !edges.full());
    return edges;
}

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

// The stems of one axis over the chosen contours, in increasing coordinate.
SearchEnds searchStems(const OrderedContours& set, const std::vector<size_t>& which, const Axis& axis,
                       int32_t onePercent, ControlList* list)
{
    // Every edge in increasing coordinate; ties keep the set's order.
    std::vector<Edge> edges;
    for (size_t c : which) {
        EdgeGroup<kMaxEdges> own = collectEdges(set.contours[c], axis);
        const bool outer = set.outer[c];
        const bool clockwise = !outer; // holes are written clockwise
        for (Edge& e : own) {
            e.lower = (((e.start < e.end) != outer) != clockwise) != axis.vertical;
            if (e.start > e.end)
                std::swap(e.start, e.end);
        }
        std::stable_sort(own.begin(), own.end(),
                         [](const Edge& x, const Edge& y) { return x.coordinate < y.coordinate; });
        edges.insert(edges.end(), own.begin(), own.end());
    }
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& x, const Edge& y) { return x.coordinate < y.coordinate; });
    size_t i = 0;
    while (i < edges.size() && !edges[i].lower)
        ++i; // nothing bounds ink from below yet
    EdgeGroup<kMaxGroup> retained;
    SearchEnds ends;
    while (i < edges.size()) {
        EdgeGroup<kMaxGroup> round;
        for (; i < edges.size() && edges[i].lower; ++i)
            round.add(edges[i]);
        EdgeGroup<kMaxGroup> lows = retained;
        for (const Edge& e : round)
            lows.add(e);
        EdgeGroup<kMaxGroup> highs;
        for (; i < edges.size() && !edges[i].lower; ++i)
            highs.add(edges[i]);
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
    return ends;
}

} // namespace

ControlLists FindStems(const OrderedContours& set, const std::vector<size_t>& which, int32_t onePercent,
                       int32_t baselineLimit)
{
    ControlLists lists;
    const SearchEnds ends = searchStems(set, which, kHorizontal, onePercent, &lists.ys);
    // The glyph's top and bottom edges complete the y list.
    ControlList& ys = lists.ys;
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
    searchStems(set, which, kVertical, onePercent, &lists.xs);
    return lists;
}

} // namespace recorder
