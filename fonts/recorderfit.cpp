// The font recorder's curve fitting: each stretch of a contour between two events (corners,
// extrema, changes of turning, ends of straight stretches) becomes a line, the curve already
// there, or one cubic fitted by least squares to all its points, split where one cubic does
// not stay within the tolerance.

#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cmath>

namespace recorder {
namespace {

constexpr int kFitRounds = 4;

struct Point {
    double x;
    double y;
};

Point operator-(Point a, Point b)
{
    return {a.x - b.x, a.y - b.y};
}
Point operator+(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}
Point operator*(double k, Point a)
{
    return {k * a.x, k * a.y};
}
double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

Point at(const RecPoint& p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

RecPoint rounded(Point p, bool control)
{
    return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y)), control, 0};
}

int signOf(int64_t v)
{
    return (v > 0) - (v < 0);
}

Point bezier(const Point c[4], double t)
{
    const double s = 1 - t;
    return s * s * s * c[0] + 3 * s * s * t * c[1] + 3 * s * t * t * c[2] + t * t * t * c[3];
}

Point derivative(const Point c[4], double t)
{
    const double s = 1 - t;
    return 3 * s * s * (c[1] - c[0]) + 6 * s * t * (c[2] - c[1]) + 3 * t * t * (c[3] - c[2]);
}

// The points of a stretch of a contour, from one event to the next (the last stretch ends at
// the contour's first point).
class Run {
public:
    Run(const Contour& contour, size_t from, size_t to) : m_contour(contour), m_from(from), m_count(to - from + 1) {}
    size_t size() const { return m_count; }
    RecPoint operator[](size_t k) const { return m_contour[(m_from + k) % m_contour.size()]; }

private:
    const Contour& m_contour;
    size_t m_from;
    size_t m_count;
};

// The step from the nearest point before (or after) index i at another place.
Point stepAt(const Run& run, size_t i, bool incoming)
{
    const RecPoint p = run[i];
    if (incoming) {
        for (size_t k = i; k-- > 0;)
            if (run[k].x != p.x || run[k].y != p.y)
                return at(p) - at(run[k]);
    } else {
        for (size_t k = i + 1; k < run.size(); ++k)
            if (run[k].x != p.x || run[k].y != p.y)
                return at(run[k]) - at(p);
    }
    return {0, 0};
}

// Where the start tangent (from P0 along a) meets the end tangent (into Pn along b); false
// when they are parallel.
bool tangentsMeet(Point p0, Point a, Point pn, Point b, Point* meet)
{
    const double d = b.y * a.x - b.x * a.y;
    if (d == 0)
        return false;
    const double s = ((pn.x - p0.x) * b.y - (pn.y - p0.y) * b.x) / d;
    *meet = p0 + s * a;
    return true;
}

// A point the fit follows, with its parameter on the fitted cubic, kept in the working room.
struct Sample {
    Even<double> x;
    Even<double> y;
    Even<double> t;
    Even<uint32_t> index; // the run point it stands for (on-curve samples), else 0
    Point p() const { return {x, y}; }
};
static_assert(alignof(Sample) <= kArenaAlign && sizeof(Sample) % kArenaAlign == 0,
              "samples lie one after another in the arena");

// The points of the run from `start` to `end` and the points on its curves at a third and two
// thirds, at most one for each point between them: their number.
size_t samplesOf(const Run& run, size_t start, size_t end, Sample* samples)
{
    const size_t capacity = end - start - 1;
    size_t count = 0;
    for (size_t i = start + 1; i < end; ++i) {
        const RecPoint p = run[i];
        if (!p.control) {
            if (count < capacity)
                samples[count++] = {at(p).x, at(p).y, 0.0, static_cast<uint32_t>(i - start)};
        } else if (i + 2 <= end && run[i + 1].control && count + 2 <= capacity) {
            const Point c[4] = {at(run[i - 1]), at(p), at(run[i + 1]), at(run[i + 2])};
            for (const double t : {1.0 / 3, 2.0 / 3}) {
                const Point b = bezier(c, t);
                samples[count++] = {b.x, b.y, 0.0, 0u};
            }
        }
    }
    return count;
}

// One cubic from P0 to Pn along the tangents, fitted to the samples: false when it strays
// more than the tolerance.
bool leastSquares(Point p0, Point t1, double e, Point pn, Point t2, double f, Sample* samples, size_t count,
                  double tolerance, Point curve[4])
{
    const Point chord = pn - p0;
    for (Sample* s = samples; s != samples + count; ++s) {
        const double fx = chord.x != 0 ? (s->x - p0.x) / chord.x : -1;
        const double fy = chord.y != 0 ? (s->y - p0.y) / chord.y : -1;
        s->t = std::clamp(fx < 0 ? fy : fy < 0 ? fx : (fx + fy) / 2, 0.0, 1.0);
    }
    double worst = 0;
    for (int round = 0; round < kFitRounds; ++round) {
        double s11 = 0, s12 = 0, s22 = 0, r1 = 0, r2 = 0;
        for (const Sample* s = samples; s != samples + count; ++s) {
            const double t = s->t;
            const double u = 1 - t;
            const double a = 3 * t * u * u;
            const double b = 3 * t * t * u;
            const Point base = (u * u * u + a) * p0 + (b + t * t * t) * pn;
            const Point r = s->p() - base;
            s11 += a * a * dot(t1, t1);
            s12 += a * b * dot(t1, t2);
            s22 += b * b * dot(t2, t2);
            r1 += a * dot(t1, r);
            r2 += b * dot(t2, r);
        }
        // g a t1 - h b t2 closest to the residuals.
        const double det = s11 * s22 - s12 * s12;
        double g = det != 0 ? (r1 * s22 - r2 * s12) / det : (s11 > 0 ? r1 / s11 : 0);
        double h = det != 0 ? (r1 * s12 - r2 * s11) / det : (s22 > 0 ? -r2 / s22 : 0);
        g = std::clamp(g, 0.0, e);
        h = std::clamp(h, 0.0, f);
        curve[0] = p0;
        curve[1] = p0 + g * t1;
        curve[2] = pn - h * t2;
        curve[3] = pn;
        worst = 0;
        for (Sample* s = samples; s != samples + count; ++s) {
            const double t = s->t;
            const Point error = bezier(curve, t) - s->p();
            worst = std::max({worst, std::fabs(error.x), std::fabs(error.y)});
            const Point d = derivative(curve, t);
            const double speed = dot(d, d);
            if (speed < 1)
                return false;
            s->t = std::clamp(t - dot(error, d) / speed, 0.0, 1.0);
        }
        if (worst <= tolerance)
            return true;
    }
    return worst <= tolerance;
}

// What a part of a run became: the points that follow its first (controls included), or, when
// one cubic does not fit, nothing (a count of 0).
struct Fitted {
    RecPoint points[3];
    size_t count = 0;
};

// Fits the run from `start` to `end` with the start and end steps. When one cubic does not fit,
// *split is the inner on-curve point the fit placed nearest the end (0 for none); kFrNoMemory
// when its samples found no room.
int fitOnce(const Run& run, size_t start, size_t end, Point a, Point b, double tolerance, WorkingRoom* room,
            Fitted* out, size_t* split)
{
    *out = Fitted();
    *split = 0;
    const RecPoint first = run[start];
    const RecPoint last = run[end];
    const size_t length = end - start + 1;
    const Point p0 = at(first), pn = at(last), chord = pn - p0;
    auto crossSign = [&chord](Point v) {
        return signOf(static_cast<int64_t>(std::llround(chord.x * v.y - chord.y * v.x)));
    };
    auto keep = [out](RecPoint p) { out->points[out->count++] = p; };
    if (crossSign(a) == crossSign(b)) {
        keep(last); // straight
        return kFrOk;
    }
    if (length == 4 && run[start + 1].control && run[start + 2].control) {
        keep(run[start + 1]); // the curve already there
        keep(run[start + 2]);
        keep(last);
        return kFrOk;
    }
    if (length == 3 && !run[start + 1].control) {
        keep(run[start + 1]);
        keep(last);
        return kFrOk;
    }
    Point meet;
    if (!tangentsMeet(p0, a, pn, b, &meet) || (std::lround(meet.x) == first.x && std::lround(meet.y) == first.y) ||
        (std::lround(meet.x) == last.x && std::lround(meet.y) == last.y)) {
        keep(last);
        return kFrOk;
    }
    const Point toMeet = meet - p0;
    const Point fromMeet = pn - meet;
    const double e = std::sqrt(dot(toMeet, toMeet));
    const double f = std::sqrt(dot(fromMeet, fromMeet));
    auto* samples = static_cast<Sample*>(room->Take((length - 2) * sizeof(Sample)));
    if (!samples && length > 2)
        return kFrNoMemory;
    const size_t count = samplesOf(run, start, end, samples);
    Point curve[4];
    if (leastSquares(p0, (1 / e) * toMeet, e, pn, (1 / f) * fromMeet, f, samples, count, tolerance, curve)) {
        keep(rounded(curve[1], true));
        keep(rounded(curve[2], true));
        keep(last);
    } else {
        double best = -1;
        for (const Sample* s = samples; s != samples + count; ++s)
            if (s->index > 0 && s->t > best) {
                best = s->t;
                *split = start + s->index;
            }
    }
    room->GiveBack();
    return kFrOk;
}

// Emits the run's points after its first but before its last (the next run's first): fitted
// cubics, lines and the curves it had, shortening a part that does not fit from its end until it
// fits. kFrNoMemory when its samples or points found no room.
int fitRun(const Run& run, double tolerance, WorkingRoom* room, FittedPoints* out)
{
    const size_t last = run.size() - 1;
    auto emit = [&](const RecPoint& p, size_t index) { return index == last || out->add(p); };
    size_t start = 0;
    Point a = stepAt(run, 0, false);
    while (start < last) {
        size_t end = last;
        Point b = stepAt(run, end, true);
        for (;;) {
            Fitted fitted;
            size_t split = 0;
            const int result = fitOnce(run, start, end, a, b, tolerance, room, &fitted, &split);
            if (result != kFrOk)
                return result;
            if (fitted.count > 0) {
                for (size_t k = 0; k < fitted.count; ++k)
                    if (!emit(fitted.points[k], k + 1 == fitted.count ? end : SIZE_MAX))
                        return kFrNoMemory;
                break;
            }
            // End instead at the inner on-curve point the fit placed nearest the end.
            if (split == 0) {
                for (size_t i = start + 1; i <= end; ++i) // as drawn
                    if (!emit(run[i], i))
                        return kFrNoMemory;
                break;
            }
            end = split;
            b = stepAt(run, end, true);
        }
        a = stepAt(run, end, false);
        start = end;
    }
    return kFrOk;
}

bool isEvent(const RecPoint& p)
{
    return !p.control && p.flags != 0;
}

} // namespace

int FitContour(const Contour& contour, double tolerance, WorkingRoom* room, FittedPoints* out)
{
    const size_t n = contour.size();
    size_t events = 0;
    for (const RecPoint p : contour)
        events += isEvent(p) ? 1 : 0;
    if (events < 2 || !isEvent(contour[0])) {
        // The start point is where writing begins: it must stay.
        for (const RecPoint p : contour)
            if (!out->add(p))
                return kFrNoMemory;
        return kFrOk;
    }
    for (size_t from = 0; from < n;) {
        size_t to = from + 1;
        while (to < n && !isEvent(contour[to]))
            ++to;
        if (!out->add(contour[from]))
            return kFrNoMemory;
        const int fitted = fitRun(Run(contour, from, to), tolerance, room, out);
        if (fitted != kFrOk)
            return fitted;
        from = to;
    }
    return kFrOk;
}

} // namespace recorder
