// The font recorder's outline intake: points and curves drawn into a contour, curves split at
// their extrema and inflections, contours oriented, nested and marked with their events.

#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace recorder {
namespace {

constexpr double kFirstParameter = 0.001;
constexpr double kLastParameter = 0.999;
constexpr int kMaxSplits = 6;

int64_t cross(int64_t ax, int64_t ay, int64_t bx, int64_t by)
{
    return ax * by - ay * bx;
}

// The two extreme vectors of the box of vectors within 1 of the step (a, b).
void extremes(int32_t a, int32_t b, int32_t v[4])
{
    if (a > 0 && b > 0) {
        v[0] = a + 1, v[1] = b - 1, v[2] = a - 1, v[3] = b + 1;
    } else if (a > 0 && b == 0) {
        v[0] = a - 1, v[1] = -1, v[2] = a - 1, v[3] = 1;
    } else if (a > 0) {
        v[0] = a - 1, v[1] = b - 1, v[2] = a + 1, v[3] = b + 1;
    } else if (a == 0 && b > 0) {
        v[0] = 1, v[1] = b - 1, v[2] = -1, v[3] = b - 1;
    } else if (a == 0) {
        v[0] = -1, v[1] = b + 1, v[2] = 1, v[3] = b + 1;
    } else if (b > 0) {
        v[0] = a + 1, v[1] = b + 1, v[2] = a - 1, v[3] = b - 1;
    } else if (b == 0) {
        v[0] = a + 1, v[1] = 1, v[2] = a + 1, v[3] = -1;
    } else {
        v[0] = a - 1, v[1] = b + 1, v[2] = a + 1, v[3] = b - 1;
    }
}

bool samePlace(const RecPoint& a, const RecPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The split parameters of a curve, ascending, each in [0.001, 0.999).
struct Splits {
    double t[kMaxSplits];
    int count = 0;
    void add(double value)
    {
        if (!(value >= kFirstParameter && value < kLastParameter) || count == kMaxSplits)
            return;
        int at = 0;
        while (at < count && t[at] < value)
            ++at;
        std::copy_backward(t + at, t + count, t + count + 1);
        t[at] = value;
        ++count;
    }
    // The roots of a t^2 + b t + c in the curve's range.
    void addRoots(double a, double b, double c)
    {
        if (a != 0) {
            const double discriminant = b * b - 4 * a * c;
            if (discriminant >= 0) {
                const double root = std::sqrt(discriminant);
                add((root - b) / (2 * a));
                add((-root - b) / (2 * a));
            }
        } else if (b != 0) {
            add(-c / b);
        }
    }
};

int32_t weigh(int64_t sum)
{
    return static_cast<int32_t>((sum + 0x8000) >> 16);
}

bool outside(int32_t v, int32_t a, int32_t b)
{
    return v < std::min(a, b) || v > std::max(a, b);
}

int32_t clampBetween(int32_t v, int32_t a, int32_t b)
{
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

bool pushControl(ContourPoints* contour, int32_t x, int32_t y, uint16_t turn)
{
    return contour->append({x, y, true, turn});
}

// A monotonic quadratic piece, kept as the cubic of the same curve (controls two thirds of
// the way to the quadratic's control); a control on the chord makes a line.
bool emitQuadratic(ContourPoints* contour, RecPoint p0, RecPoint c, RecPoint p2)
{
    const int64_t k = cross(c.x - p0.x, c.y - p0.y, p2.x - c.x, p2.y - c.y);
    if (k == 0)
        return AddOnCurve(contour, p2.x, p2.y);
    const uint16_t turn = k <= 0 ? kTurnOtherWay : kTurnOneWay;
    auto third = [](int32_t end, int32_t control) {
        // Products, not shifts: the coordinates may be negative.
        return static_cast<int32_t>(((int64_t{end} * 65536 + int64_t{control} * 131072) / 3 + 0x8000) >> 16);
    };
    return pushControl(contour, third(p0.x, c.x), third(p0.y, c.y), turn) &&
           pushControl(contour, third(p2.x, c.x), third(p2.y, c.y), turn) && contour->append({p2.x, p2.y, false, 0});
}

bool emitCubic(ContourPoints* contour, RecPoint p0, RecPoint c1, RecPoint c2, RecPoint p3)
{
    const int64_t k1 = int64_t{p3.y - c1.y} * (c2.x - p0.x);
    const int64_t k2 = int64_t{p3.x - c1.x} * (c2.y - p0.y);
    if (k1 == k2)
        return AddOnCurve(contour, p3.x, p3.y);
    const uint16_t turn = k1 - k2 <= 0 ? kTurnOtherWay : kTurnOneWay;
    return pushControl(contour, c1.x, c1.y, turn) && pushControl(contour, c2.x, c2.y, turn) &&
           contour->append({p3.x, p3.y, false, 0});
}

// Walks the split parameters: u, the next piece's parameter in 0.16 relative to what is left,
// for each parameter in turn (a step that truncates to 0 is passed over), while split
// succeeds.
template <typename Split>
bool walkSplits(const Splits& splits, Split split)
{
    double previous = 0;
    for (int i = 0; i < splits.count; ++i) {
        const auto u = static_cast<int64_t>((splits.t[i] - previous) / (1 - previous) * 65536);
        if (u == 0)
            continue;
        if (!split(u))
            return false;
        previous = splits.t[i];
    }
    return true;
}

} // namespace

int CornerClass(int32_t dx, int32_t dy, int32_t ex, int32_t ey)
{
    int32_t d[4];
    int32_t e[4];
    extremes(dx, dy, d);
    extremes(ex, ey, e);
    const int64_t t = cross(d[2], d[3], e[2], e[3]);
    const int64_t u = cross(d[0], d[1], e[2], e[3]);
    const int64_t v = cross(d[0], d[1], e[0], e[1]);
    const int64_t w = cross(d[2], d[3], e[0], e[1]);
    if (t > 0 && u > 0 && v > 0 && w > 0)
        return 1;
    if (t < 0 && u < 0 && v < 0 && w < 0)
        return 2;
    return u < 0 && w > 0 ? 3 : 0;
}

bool AddOnCurve(ContourPoints* contour, int32_t x, int32_t y)
{
    const RecPoint p = {x, y, false, 0};
    const size_t n = contour->size();
    if (n > 0 && !contour->back().control && samePlace(contour->back(), p))
        return true; // duplicate points collapse
    // The middle of three collinear on-curve points goes (the contour's first point waits
    // for the close).
    if (n >= 2) {
        const RecPoint l = contour->at(n - 1);
        const RecPoint pv = contour->at(n - 2);
        if (!l.control && !pv.control && cross(x - l.x, y - l.y, l.x - pv.x, l.y - pv.y) == 0)
            contour->dropLast();
    }
    return contour->append(p);
}

bool AddQuadratic(ContourPoints* contour, int32_t cx, int32_t cy, int32_t x, int32_t y)
{
    RecPoint p0 = contour->back();
    RecPoint c = {cx, cy, true, 0};
    const RecPoint p2 = {x, y, false, 0};
    Splits splits;
    auto extremum = [&splits](int32_t a, int32_t control, int32_t b) {
        const int32_t denominator = a + b - 2 * control;
        if (outside(control, a, b) && denominator != 0)
            splits.add(static_cast<double>(a - control) / denominator);
    };
    extremum(p0.x, c.x, p2.x);
    extremum(p0.y, c.y, p2.y);
    if (splits.count == 0)
        return emitQuadratic(contour, p0, c, p2);
    auto clamp = [](RecPoint from, RecPoint* control, RecPoint to) {
        control->x = clampBetween(control->x, from.x, to.x);
        control->y = clampBetween(control->y, from.y, to.y);
    };
    const bool pieces = walkSplits(splits, [&](int64_t u) {
        const int64_t s = 65536 - u;
        const int64_t a = (s * s + 0x8000) >> 16;
        const int64_t b = (u * u + 0x8000) >> 16;
        const int64_t m = 65536 - a - b;
        const RecPoint split = {weigh(m * c.x + a * p0.x + b * p2.x), weigh(m * c.y + a * p0.y + b * p2.y), false, 0};
        RecPoint first = {weigh(s * p0.x + u * c.x), weigh(s * p0.y + u * c.y), true, 0};
        c = {weigh(s * c.x + u * p2.x), weigh(s * c.y + u * p2.y), true, 0};
        clamp(p0, &first, split);
        const bool emitted = emitQuadratic(contour, p0, first, split);
        p0 = split;
        return emitted;
    });
    clamp(p0, &c, p2);
    return pieces && emitQuadratic(contour, p0, c, p2);
}

bool AddCubic(ContourPoints* contour, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x, int32_t y)
{
    RecPoint p0 = contour->back();
    RecPoint c1 = {c1x, c1y, true, 0};
    RecPoint c2 = {c2x, c2y, true, 0};
    const RecPoint p3 = {x, y, false, 0};
    Splits splits;
    auto extrema = [&splits](int32_t a, int32_t k1, int32_t k2, int32_t b) {
        if (outside(k1, a, b) || outside(k2, a, b))
            splits.addRoots(-a + 3.0 * k1 - 3.0 * k2 + b, 2.0 * (a - 2 * k1 + k2), k1 - a);
    };
    extrema(p0.x, c1.x, c2.x, p3.x);
    extrema(p0.y, c1.y, c2.y, p3.y);
    // Inflections, where the turns at the two inner junctions go opposite ways.
    const int32_t d0x = c1.x - p0.x, d0y = c1.y - p0.y;
    const int32_t d1x = c2.x - c1.x, d1y = c2.y - c1.y;
    const int32_t d2x = p3.x - c2.x, d2y = p3.y - c2.y;
    const int64_t p = cross(d1x, d1y, d0x, d0y);
    const int64_t q = cross(d2x, d2y, d1x, d1y);
    if (p != 0 && q != 0 && (p < 0) != (q < 0) && CornerClass(d1x, d1y, d0x, d0y) != 0 &&
        CornerClass(d2x, d2y, d1x, d1y) != 0) {
        const double l = 2.0 * (p0.x - 2 * c1.x + c2.x);
        const double m = -p0.y + 3.0 * c1.y - 3.0 * c2.y + p3.y;
        const double o = -p0.x + 3.0 * c1.x - 3.0 * c2.x + p3.x;
        const double r = 2.0 * (p0.y - 2 * c1.y + c2.y);
        splits.addRoots(l * m - o * r, 2 * (m * d0x - o * d0y), d0x * r - l * d0y);
    }
    if (splits.count == 0)
        return emitCubic(contour, p0, c1, c2, p3);
    auto clamp = [](RecPoint from, RecPoint* k1, RecPoint* k2, RecPoint to) {
        for (RecPoint* k : {k1, k2}) {
            k->x = clampBetween(k->x, from.x, to.x);
            k->y = clampBetween(k->y, from.y, to.y);
        }
    };
    const bool pieces = walkSplits(splits, [&](int64_t u) {
        const int64_t s = 65536 - u;
        const int64_t a = (s * s + 0x8000) >> 16;
        const int64_t b = (u * u + 0x8000) >> 16;
        const int64_t m = 65536 - a - b;
        const int64_t a3 = (s * a + 0x8000) >> 16;
        const int64_t b3 = (u * b + 0x8000) >> 16;
        const int64_t pw = 3 * b - 3 * b3;
        const int64_t qw = 3 * a - 3 * a3;
        const RecPoint split = {weigh(a3 * p0.x + qw * c1.x + pw * c2.x + b3 * p3.x),
                                weigh(a3 * p0.y + qw * c1.y + pw * c2.y + b3 * p3.y), false, 0};
        RecPoint first1 = {weigh(s * p0.x + u * c1.x), weigh(s * p0.y + u * c1.y), true, 0};
        RecPoint first2 = {weigh(a * p0.x + b * c2.x + m * c1.x), weigh(a * p0.y + b * c2.y + m * c1.y), true, 0};
        const RecPoint rest1 = {weigh(b * p3.x + m * c2.x + a * c1.x), weigh(b * p3.y + m * c2.y + a * c1.y), true, 0};
        const RecPoint rest2 = {weigh(u * p3.x + s * c2.x), weigh(u * p3.y + s * c2.y), true, 0};
        clamp(p0, &first1, &first2, split);
        const bool emitted = emitCubic(contour, p0, first1, first2, split);
        p0 = split;
        c1 = rest1;
        c2 = rest2;
        return emitted;
    });
    clamp(p0, &c1, &c2, p3);
    return pieces && emitCubic(contour, p0, c1, c2, p3);
}

bool CloseContour(ContourPoints* contour)
{
    if (contour->size() > 1 && !contour->back().control && samePlace(contour->back(), contour->at(0)))
        contour->dropLast();
    // A start point in line with its two on-curve neighbours goes: the contour then starts at
    // its second point.
    const size_t n = contour->size();
    if (n >= 3) {
        const RecPoint l = contour->at(0);
        const RecPoint pv = contour->back();
        const RecPoint p = contour->at(1);
        if (!pv.control && !p.control && cross(p.x - l.x, p.y - l.y, l.x - pv.x, l.y - pv.y) == 0)
            contour->dropFirst();
    }
    return contour->size() >= 2;
}

namespace {

// The nearest point before (step -1) or after (step 1) point i at another place.
RecPoint neighbour(const Contour& contour, size_t i, int step)
{
    const size_t n = contour.size();
    const RecPoint at = contour[i];
    size_t j = i;
    for (size_t k = 1; k < n; ++k) {
        j = (j + n + static_cast<size_t>(step)) % n;
        const RecPoint p = contour[j];
        if (!samePlace(p, at))
            return p;
    }
    return at;
}

bool sameSign(int32_t a, int32_t b)
{
    return a != 0 && b != 0 && (a < 0) == (b < 0);
}

// The direction flags of a step, as incoming or outgoing: vertical when x is at most an
// eighth of y, else horizontal when y is at most an eighth of x.
uint16_t directions(int32_t x, int32_t y, bool incoming)
{
    const int32_t ax = std::abs(x);
    const int32_t ay = std::abs(y);
    if (x == 0 || ax <= ay >> 3)
        return incoming ? kInVertical : kOutVertical;
    if (y == 0 || ay <= ax >> 3)
        return static_cast<uint16_t>((incoming ? kInHorizontal : kOutHorizontal) |
                                     (x < 0 ? (incoming ? kInXNegative : kOutXNegative) : 0));
    return 0;
}

// Marks the events of a contour in its drawing order: corners, joints of curves and straight
// stretches, changes of turning direction and extrema. Only the control points' flags are
// read, so each on-curve point is marked where it lies.
void markEvents(Contour* contour)
{
    const size_t n = contour->size();
    for (size_t i = 0; i < n; ++i) {
        const RecPoint l = (*contour)[i];
        if (l.control)
            continue;
        const RecPoint before = (*contour)[(i + n - 1) % n];
        const RecPoint after = (*contour)[(i + 1) % n];
        const RecPoint pv = neighbour(*contour, i, -1);
        const RecPoint p = neighbour(*contour, i, 1);
        const int32_t ex = l.x - pv.x, ey = l.y - pv.y;
        const int32_t dx = p.x - l.x, dy = p.y - l.y;
        const int corner = CornerClass(dx, dy, ex, ey);
        uint16_t event = 0;
        if (corner != 0)
            event = static_cast<uint16_t>(corner << kClassShift);
        else if (before.control != after.control)
            event = kEventJoint;
        else if (before.control && (before.flags & 6) != (after.flags & 6))
            event = kEventTurn;
        else if (!sameSign(ex, dx) || !sameSign(ey, dy))
            event = kEventExtremum;
        if (event != 0)
            event = static_cast<uint16_t>(event | directions(ex, ey, true) | directions(dx, dy, false));
        contour->setFlags(i, event);
    }
}

// The lowest (top false) or highest on-curve point; of equals the one further right.
size_t extremePoint(const Contour& contour, bool top)
{
    size_t best = 0;
    RecPoint b = contour[0];
    for (size_t i = 1; i < contour.size(); ++i) {
        const RecPoint p = contour[i];
        if (p.control)
            continue;
        const bool better = top ? (p.y > b.y || (p.y == b.y && p.x > b.x)) : (p.y < b.y || (p.y == b.y && p.x > b.x));
        if (better) {
            best = i;
            b = p;
        }
    }
    return best;
}

// What the point at the contour's bottom (top: at its top) says of its turning: +1 for
// counter-clockwise, -1 for clockwise, 0 for nothing. A left corner turns counter-clockwise; so
// does moving right along the bottom and left along the top.
int voteAt(const RecPoint& p, bool top)
{
    const int corner = (p.flags & kClassMask) >> kClassShift;
    if (corner == 2)
        return 1;
    if (corner == 1)
        return -1;
    const int leftward = top ? 1 : -1;
    if (p.flags & kOutHorizontal)
        return p.flags & kOutXNegative ? leftward : -leftward;
    if (p.flags & kInHorizontal)
        return p.flags & kInXNegative ? leftward : -leftward;
    return 0;
}

// The contour's turning in drawing order, its events marked: the corners and directions at its
// lowest and highest points decide when both agree (or one is certain and the other silent);
// otherwise the area its points enclose.
bool runsClockwise(const Contour& contour, const GlyphBox& box)
{
    int vote = 0;
    const RecPoint lowest = contour[extremePoint(contour, false)];
    const RecPoint highest = contour[extremePoint(contour, true)];
    if (lowest.y == box.minY)
        vote += voteAt(lowest, false);
    if (highest.y == box.maxY)
        vote += voteAt(highest, true);
    if (vote >= 2)
        return false;
    if (vote <= -2)
        return true;
    int64_t sum = 0;
    RecPoint previous = contour[contour.size() - 1];
    for (const RecPoint p : contour) {
        sum += (int64_t{previous.y} + p.y) * (int64_t{p.x} - previous.x);
        previous = p;
    }
    return sum > 0;
}

// The segment from a to b (a left of x, b at or right of it) passes at or above (x, y).
bool lineAbove(const RecPoint& a, const RecPoint& b, int64_t x, int64_t y)
{
    return (int64_t{b.y} - a.y) * (x - a.x) >= (int64_t{b.x} - a.x) * (y - a.y);
}

// The cubic a, c1, c2, b (a left of x, b at or right of it) passes at or above (x, y): settled
// when its chord and the leg of its control polygon over x agree, else by the half over x.
bool curveAbove(RecPoint a, RecPoint c1, RecPoint c2, RecPoint b, int64_t x, int64_t y)
{
    constexpr int kMaxHalvings = 40; // the halves shrink to a point long before
    for (int round = 0;; ++round) {
        const bool chord = lineAbove(a, b, x, y);
        const bool polygon = c1.x > x ? lineAbove(a, c1, x, y) : c2.x > x ? lineAbove(c1, c2, x, y) : b.y >= y;
        if (chord == polygon || round == kMaxHalvings)
            return chord;
        auto mix = [](int32_t p, int32_t q, int32_t r, int32_t s, int wp, int wq, int wr, int ws, int shift) {
            return static_cast<int32_t>((int64_t{p} * wp + int64_t{q} * wq + int64_t{r} * wr + int64_t{s} * ws +
                                         (int64_t{1} << (shift - 1))) >> shift);
        };
        const RecPoint mid = {mix(a.x, c1.x, c2.x, b.x, 1, 3, 3, 1, 3), mix(a.y, c1.y, c2.y, b.y, 1, 3, 3, 1, 3), false, 0};
        if (x < mid.x) {
            c2 = {mix(a.x, c1.x, c2.x, 0, 1, 2, 1, 0, 2), mix(a.y, c1.y, c2.y, 0, 1, 2, 1, 0, 2), true, 0};
            c1 = {mix(a.x, c1.x, 0, 0, 1, 1, 0, 0, 1), mix(a.y, c1.y, 0, 0, 1, 1, 0, 0, 1), true, 0};
            b = mid;
        } else {
            c1 = {mix(c1.x, c2.x, b.x, 0, 1, 2, 1, 0, 2), mix(c1.y, c2.y, b.y, 0, 1, 2, 1, 0, 2), true, 0};
            c2 = {mix(c2.x, b.x, 0, 0, 1, 1, 0, 0, 1), mix(c2.y, b.y, 0, 0, 1, 1, 0, 0, 1), true, 0};
            a = mid;
        }
    }
}

// The point lies inside the contour: an odd number of its segments pass at or above it.
bool pointInside(const Contour& contour, int32_t x, int32_t y)
{
    const size_t n = contour.size();
    size_t first = 0;
    while (first < n && contour[first].control)
        ++first;
    if (first == n)
        return false;
    int crossings = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (first + k) % n;
        if (contour[i].control)
            continue;
        size_t j = (i + 1) % n;
        while (contour[j].control)
            j = (j + 1) % n;
        const RecPoint start = contour[i];
        const RecPoint end = contour[j];
        if ((start.x < x) == (end.x < x))
            continue; // both ends on one side of the point
        const bool curve = (j + n - i) % n == 3;
        const bool forward = start.x < x;
        const RecPoint& a = forward ? start : end;
        const RecPoint& b = forward ? end : start;
        bool above = false;
        if (curve) {
            const RecPoint c1 = contour[(i + 1) % n];
            const RecPoint c2 = contour[(i + 2) % n];
            above = curveAbove(a, forward ? c1 : c2, forward ? c2 : c1, b, x, y);
        } else {
            above = lineAbove(a, b, x, y);
        }
        crossings += above ? 1 : 0;
    }
    return crossings % 2 == 1;
}

bool boxWithin(const GlyphBox& inner, const GlyphBox& outer)
{
    return inner.minX >= outer.minX && inner.minY >= outer.minY && inner.maxX <= outer.maxX && inner.maxY <= outer.maxY;
}

// Boxes in the order of the tree's lists: by min x, max x, min y, max y.
bool boxBefore(const GlyphBox& a, const GlyphBox& b)
{
    return std::tie(a.minX, a.maxX, a.minY, a.maxY) < std::tie(b.minX, b.maxX, b.minY, b.maxY);
}

// The contour records of the containment tree.
class ContourTree {
public:
    explicit ContourTree(const RecorderArena& arena) : m_arena(arena) {}
    ContourRec& operator[](ArenaRef ref) const { return *ArenaAt<ContourRec>(m_arena, ref); }
    Contour points(ArenaRef ref) const
    {
        const ContourRec& rec = (*this)[ref];
        return Contour(m_arena.base + rec.points, rec.count, true);
    }
    bool inside(ArenaRef point, ArenaRef contour) const
    {
        const ContourRec& p = (*this)[point];
        return pointInside(points(contour), p.highestX, p.highestY);
    }

private:
    const RecorderArena& m_arena;
};

// Files contour n in the containment tree: the contours of a list that lie inside it become its
// children, it goes down into the one it lies inside, else it goes before the last contour of
// the list whose box does not come before its own (by min x, max x, min y, max y), or at the
// end when there is none.
void insertContour(const ContourTree& tree, ArenaLink* topLevel, ArenaRef n)
{
    ContourRec& added = tree[n];
    const GlyphBox box = added.box;
    ArenaLink* link = topLevel;
    ArenaLink* before = nullptr; // the link to the contour it goes before
    while (*link) {
        const ArenaRef other = *link;
        ContourRec& rec = tree[other];
        const GlyphBox otherBox = rec.box;
        if (boxWithin(otherBox, box) && tree.inside(other, n)) {
            *link = rec.link.get();
            ArenaLink* child = &added.children;
            while (*child)
                child = &tree[*child].link;
            rec.link = 0;
            *child = other;
            continue;
        }
        if (boxWithin(box, otherBox) && tree.inside(n, other)) {
            link = &rec.children;
            before = nullptr;
            continue;
        }
        if (!boxBefore(otherBox, box))
            before = link;
        link = &rec.link;
    }
    if (before) {
        added.link = before->get();
        *before = n;
    } else {
        added.link = 0;
        *link = n;
    }
}

// Lists a level of the tree in writing order: each outer contour followed by its holes, then the
// islands inside those holes as outer contours of their own.
void levels(const ContourTree& tree, ArenaRef outers, ArenaLink* table, size_t* count)
{
    for (ArenaRef outer = outers; outer; outer = tree[outer].link) {
        tree[outer].outer = 1;
        table[(*count)++] = outer;
        for (ArenaRef hole = tree[outer].children; hole; hole = tree[hole].link) {
            tree[hole].outer = 0;
            table[(*count)++] = hole;
        }
        for (ArenaRef hole = tree[outer].children; hole; hole = tree[hole].link)
            levels(tree, tree[hole].children, table, count);
    }
}

// The flags of an event seen from the other way round: incoming and outgoing steps change
// places and sign, so the directions swap sides (a horizontal step's x sign flips) and a turn
// one way becomes a turn the other way (corner classes 1 and 2; 3, a reversal, stays).
uint16_t reversedFlags(uint16_t flags)
{
    if (flags == 0)
        return 0;
    static const uint16_t kClassReversed[4] = {0, 2, 1, 3};
    uint16_t out = static_cast<uint16_t>(flags & 0xFF);
    out = static_cast<uint16_t>(out | kClassReversed[(flags & kClassMask) >> kClassShift] << kClassShift);
    if (flags & kInVertical)
        out |= kOutVertical;
    if (flags & kOutVertical)
        out |= kInVertical;
    if (flags & kInHorizontal)
        out = static_cast<uint16_t>(out | kOutHorizontal | (flags & kInXNegative ? 0 : kOutXNegative));
    if (flags & kOutHorizontal)
        out = static_cast<uint16_t>(out | kInHorizontal | (flags & kOutXNegative ? 0 : kInXNegative));
    return out;
}

void reverseRange(Contour* contour, size_t from, size_t to)
{
    for (; from + 1 < to; ++from, --to)
        contour->swap(from, to - 1);
}

// Makes point `first` the contour's first, the others following in order.
void rotateLeft(Contour* contour, size_t first)
{
    reverseRange(contour, 0, first);
    reverseRange(contour, first, contour->size());
    reverseRange(contour, 0, contour->size());
}

// Reverses the drawing direction, keeping the first point first; the events keep their places
// and are seen from the new direction.
void reverseContour(Contour* contour)
{
    reverseRange(contour, 1, contour->size());
    for (size_t i = 0; i < contour->size(); ++i) {
        const RecPoint p = (*contour)[i];
        if (!p.control)
            contour->setFlags(i, reversedFlags(p.flags));
    }
}

// Starts a contour at its first event, where the stretches to be fitted begin.
void startAtEvent(Contour* contour)
{
    for (size_t i = 0; i < contour->size(); ++i) {
        const RecPoint p = (*contour)[i];
        if (!p.control && p.flags != 0) {
            rotateLeft(contour, i);
            return;
        }
    }
}

// The fitted points of a contour in the upper area, each taken in front of the one before.
class UpperPoints : public FittedPoints {
public:
    explicit UpperPoints(RecorderArena* arena) : m_arena(arena) {}
    bool add(const RecPoint& p) override
    {
        const ArenaRef ref = ArenaTakeHigh(m_arena, sizeof(ContourPoint));
        if (!ref)
            return false;
        *ArenaAt<ContourPoint>(*m_arena, ref) = {p.x, p.y, p.flags, p.control};
        m_lowest = ref;
        ++m_count;
        return true;
    }
    ArenaRef lowest() const { return m_lowest; }
    uint32_t count() const { return m_count; }

private:
    RecorderArena* m_arena;
    ArenaRef m_lowest = 0;
    uint32_t m_count = 0;
};

} // namespace

int FileContour(RecorderArena* arena, ArenaRef head, double tolerance, ArenaLink* tree)
{
    const uint32_t n = ArenaAt<ContourHead>(*arena, head)->count;
    Contour drawn(arena->base + head + sizeof(ContourHead), n, false);
    // The stretches between events are fitted in drawing order; the contour's box, extreme
    // points, turning and nesting are those of the fitted points.
    markEvents(&drawn);
    startAtEvent(&drawn);
    const ArenaRef ref = ArenaTakeHigh(arena, sizeof(ContourRec));
    if (!ref)
        return kFrNoMemory;
    UpperPoints points(arena);
    LowerRoom samples(arena);
    const int fitted = FitContour(drawn, tolerance, &samples, &points);
    if (fitted != kFrOk)
        return fitted;
    const Contour contour(arena->base + points.lowest(), points.count(), true);
    GlyphBox box;
    for (const RecPoint p : contour)
        box = {std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
    const RecPoint highest = contour[extremePoint(contour, true)];
    *ArenaAt<ContourRec>(*arena, ref) = {0,         0,         points.lowest(), points.count(),
                                         box,       highest.x, highest.y,       runsClockwise(contour, box),
                                         0};
    insertContour(ContourTree(*arena), tree, ref);
    return kFrOk;
}

int OrderContours(RecorderArena* arena, ArenaRef tree, size_t count, OrderedContours* ordered)
{
    const ContourTree records(*arena);
    const ArenaRef table = count ? ArenaTakeHigh(arena, static_cast<uint32_t>(count * sizeof(ArenaLink))) : 0;
    if (count && !table)
        return kFrNoMemory;
    size_t listed = 0;
    levels(records, tree, ArenaAt<ArenaLink>(*arena, table), &listed);
    *ordered = OrderedContours(arena, table, count);
    for (size_t c = 0; c < count; ++c) {
        // Outer contours are written counter-clockwise, holes clockwise.
        const ContourRec& rec = records[ArenaAt<ArenaLink>(*arena, table)[c]];
        Contour contour = ordered->contour(c);
        if ((rec.outer != 0) == (rec.clockwise != 0))
            reverseContour(&contour);
        rotateLeft(&contour, extremePoint(contour, rec.outer == 0));
    }
    return kFrOk;
}

} // namespace recorder
