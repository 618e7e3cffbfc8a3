// The font recorder's outline intake: points and curves drawn into a contour, curves split at
// their extrema and inflections, contours oriented, nested and marked with their events.

#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace recorder {
namespace {

constexpr int kFlattenSteps = 8; // per curve, for orientation and nesting only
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

void pushControl(Contour* contour, int32_t x, int32_t y, uint16_t turn)
{
    contour->push_back({x, y, true, turn});
}

// A monotonic quadratic piece, kept as the cubic of the same curve (controls two thirds of
// the way to the quadratic's control); a control on the chord makes a line.
void emitQuadratic(Contour* contour, RecPoint p0, RecPoint c, RecPoint p2)
{
    const int64_t k = cross(c.x - p0.x, c.y - p0.y, p2.x - c.x, p2.y - c.y);
    if (k == 0) {
        AddOnCurve(contour, p2.x, p2.y);
        return;
    }
    const uint16_t turn = k <= 0 ? kTurnOtherWay : kTurnOneWay;
    auto third = [](int32_t end, int32_t control) {
        // Products, not shifts: the coordinates may be negative.
        return static_cast<int32_t>(((int64_t{end} * 65536 + int64_t{control} * 131072) / 3 + 0x8000) >> 16);
    };
    pushControl(contour, third(p0.x, c.x), third(p0.y, c.y), turn);
    pushControl(contour, third(p2.x, c.x), third(p2.y, c.y), turn);
    contour->push_back({p2.x, p2.y, false, 0});
}

void emitCubic(Contour* contour, RecPoint p0, RecPoint c1, RecPoint c2, RecPoint p3)
{
    const int64_t k1 = int64_t{p3.y - c1.y} * (c2.x - p0.x);
    const int64_t k2 = int64_t{p3.x - c1.x} * (c2.y - p0.y);
    if (k1 == k2) {
        AddOnCurve(contour, p3.x, p3.y);
        return;
    }
    const uint16_t turn = k1 - k2 <= 0 ? kTurnOtherWay : kTurnOneWay;
    pushControl(contour, c1.x, c1.y, turn);
    pushControl(contour, c2.x, c2.y, turn);
    contour->push_back({p3.x, p3.y, false, 0});
}

// Walks the split parameters: u, the next piece's parameter in 0.16 relative to what is left,
// for each parameter in turn (a step that truncates to 0 is passed over).
template <typename Split>
void walkSplits(const Splits& splits, Split split)
{
    double previous = 0;
    for (int i = 0; i < splits.count; ++i) {
        const auto u = static_cast<int64_t>((splits.t[i] - previous) / (1 - previous) * 65536);
        if (u == 0)
            continue;
        split(u);
        previous = splits.t[i];
    }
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

void AddOnCurve(Contour* contour, int32_t x, int32_t y)
{
    const RecPoint p = {x, y, false, 0};
    const size_t n = contour->size();
    if (n > 0 && !contour->back().control && samePlace(contour->back(), p))
        return; // duplicate points collapse
    // The middle of three collinear on-curve points goes (the contour's first point waits
    // for the close).
    if (n >= 2 && !(*contour)[n - 1].control && !(*contour)[n - 2].control) {
        const RecPoint& l = (*contour)[n - 1];
        const RecPoint& pv = (*contour)[n - 2];
        if (cross(x - l.x, y - l.y, l.x - pv.x, l.y - pv.y) == 0)
            contour->pop_back();
    }
    contour->push_back(p);
}

void AddQuadratic(Contour* contour, int32_t cx, int32_t cy, int32_t x, int32_t y)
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
    if (splits.count == 0) {
        emitQuadratic(contour, p0, c, p2);
        return;
    }
    auto clamp = [](RecPoint from, RecPoint* control, RecPoint to) {
        control->x = clampBetween(control->x, from.x, to.x);
        control->y = clampBetween(control->y, from.y, to.y);
    };
    walkSplits(splits, [&](int64_t u) {
        const int64_t s = 65536 - u;
        const int64_t a = (s * s + 0x8000) >> 16;
        const int64_t b = (u * u + 0x8000) >> 16;
        const int64_t m = 65536 - a - b;
        const RecPoint split = {weigh(m * c.x + a * p0.x + b * p2.x), weigh(m * c.y + a * p0.y + b * p2.y), false, 0};
        RecPoint first = {weigh(s * p0.x + u * c.x), weigh(s * p0.y + u * c.y), true, 0};
        c = {weigh(s * c.x + u * p2.x), weigh(s * c.y + u * p2.y), true, 0};
        clamp(p0, &first, split);
        emitQuadratic(contour, p0, first, split);
        p0 = split;
    });
    clamp(p0, &c, p2);
    emitQuadratic(contour, p0, c, p2);
}

void AddCubic(Contour* contour, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x, int32_t y)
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
    if (splits.count == 0) {
        emitCubic(contour, p0, c1, c2, p3);
        return;
    }
    auto clamp = [](RecPoint from, RecPoint* k1, RecPoint* k2, RecPoint to) {
        for (RecPoint* k : {k1, k2}) {
            k->x = clampBetween(k->x, from.x, to.x);
            k->y = clampBetween(k->y, from.y, to.y);
        }
    };
    walkSplits(splits, [&](int64_t u) {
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
        emitCubic(contour, p0, first1, first2, split);
        p0 = split;
        c1 = rest1;
        c2 = rest2;
    });
    clamp(p0, &c1, &c2, p3);
    emitCubic(contour, p0, c1, c2, p3);
}

bool CloseContour(Contour* contour)
{
    if (contour->size() > 1 && !contour->back().control && samePlace(contour->back(), contour->front()))
        contour->pop_back();
    // A start point in line with its two on-curve neighbours goes: the contour then starts at
    // its second point.
    const size_t n = contour->size();
    if (n >= 3 && !contour->back().control && !(*contour)[1].control) {
        const RecPoint& l = contour->front();
        const RecPoint& pv = contour->back();
        const RecPoint& p = (*contour)[1];
        if (cross(p.x - l.x, p.y - l.y, l.x - pv.x, l.y - pv.y) == 0)
            contour->erase(contour->begin());
    }
    return contour->size() >= 2;
}

namespace {

// The nearest point before (step -1) or after (step 1) point i at another place.
const RecPoint& neighbour(const Contour& contour, size_t i, int step)
{
    const size_t n = contour.size();
    size_t j = i;
    for (size_t k = 1; k < n; ++k) {
        j = (j + n + static_cast<size_t>(step)) % n;
        if (!samePlace(contour[j], contour[i]))
            return contour[j];
    }
    return contour[i];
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
// stretches, changes of turning direction and extrema.
void markEvents(Contour* contour)
{
    const size_t n = contour->size();
    std::vector<uint16_t> flags(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const RecPoint& l = (*contour)[i];
        if (l.control)
            continue;
        const RecPoint& before = (*contour)[(i + n - 1) % n];
        const RecPoint& after = (*contour)[(i + 1) % n];
        const RecPoint& pv = neighbour(*contour, i, -1);
        const RecPoint& p = neighbour(*contour, i, 1);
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
        flags[i] = event;
    }
    for (size_t i = 0; i < n; ++i)
        if (!(*contour)[i].control)
            (*contour)[i].flags = flags[i];
}

// The contour as a polygon (curves sampled), for area and containment.
std::vector<RecPoint> polygonOf(const Contour& contour)
{
    std::vector<RecPoint> polygon;
    const size_t n = contour.size();
    for (size_t i = 0; i < n; ++i) {
        if (contour[i].control)
            continue;
        const size_t c1 = (i + 1) % n;
        const size_t c2 = (i + 2) % n;
        if (contour[c1].control && contour[c2].control) {
            const RecPoint& p0 = contour[i];
            const RecPoint& p3 = contour[(i + 3) % n];
            for (int s = 0; s < kFlattenSteps; ++s) {
                const double t = static_cast<double>(s) / kFlattenSteps;
                const double u = 1 - t;
                const double x = u * u * u * p0.x + 3 * u * u * t * contour[c1].x + 3 * u * t * t * contour[c2].x +
                                 t * t * t * p3.x;
                const double y = u * u * u * p0.y + 3 * u * u * t * contour[c1].y + 3 * u * t * t * contour[c2].y +
                                 t * t * t * p3.y;
                polygon.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), false, 0});
            }
        } else {
            polygon.push_back(contour[i]);
        }
    }
    return polygon;
}

double signedArea(const std::vector<RecPoint>& polygon)
{
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const RecPoint& a = polygon[i];
        const RecPoint& b = polygon[(i + 1) % polygon.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return area / 2;
}

bool inside(const std::vector<RecPoint>& polygon, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const RecPoint& a = polygon[i];
        const RecPoint& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / static_cast<double>(b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Reverses the drawing direction, keeping the first point first.
void reverseContour(Contour* contour)
{
    std::reverse(contour->begin() + 1, contour->end());
}

// Starts the contour at its lowest on-curve point (outer; of equals the one further right) or
// its highest (hole).
void rotateToStart(Contour* contour, bool outer)
{
    size_t best = 0;
    for (size_t i = 1; i < contour->size(); ++i) {
        const RecPoint& p = (*contour)[i];
        const RecPoint& b = (*contour)[best];
        if (p.control)
            continue;
        const bool better = outer ? (p.y < b.y || (p.y == b.y && p.x > b.x)) : (p.y > b.y || (p.y == b.y && p.x > b.x));
        if (better)
            best = i;
    }
    std::rotate(contour->begin(), contour->begin() + static_cast<long>(best), contour->end());
}

} // namespace

OrderedContours OrderContours(std::vector<Contour> contours, double tolerance)
{
    const size_t n = contours.size();
    std::vector<std::vector<RecPoint>> polygons;
    for (const Contour& c : contours)
        polygons.push_back(polygonOf(c));
    std::vector<int> depth(n, 0);
    std::vector<int> parent(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const double x = contours[i][0].x + 0.25;
        const double y = contours[i][0].y + 0.25;
        for (size_t j = 0; j < n; ++j)
            if (j != i && polygons[j].size() >= 3 && inside(polygons[j], x, y))
                ++depth[i];
    }
    for (size_t i = 0; i < n; ++i) {
        const double x = contours[i][0].x + 0.25;
        const double y = contours[i][0].y + 0.25;
        for (size_t j = 0; j < n; ++j)
            if (j != i && depth[j] == depth[i] - 1 && polygons[j].size() >= 3 && inside(polygons[j], x, y))
                parent[i] = static_cast<int>(j);
    }
    OrderedContours ordered;
    auto place = [&](size_t i) {
        const bool outer = depth[i] % 2 == 0;
        const double area = signedArea(polygons[i]);
        if ((outer && area < 0) || (!outer && area > 0))
            reverseContour(&contours[i]);
        rotateToStart(&contours[i], outer);
        markEvents(&contours[i]);
        FitContour(&contours[i], tolerance);
        ordered.contours.push_back(contours[i]);
        ordered.outer.push_back(outer);
    };
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 != 0)
            continue;
        place(i);
        for (size_t h = 0; h < n; ++h)
            if (depth[h] % 2 != 0 && parent[h] == static_cast<int>(i))
                place(h);
    }
    return ordered;
}

} // namespace recorder
